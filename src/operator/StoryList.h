#pragma once

#include "prompt/PromptMarkers.h"

#include <QListWidget>
#include <optional>
#include <vector>

// The running order beside the script in the Operator View: a row for each story with its number,
// name, read time at the prompt's speed and, where its name sets a target, how far over or under
// it runs. The story on air (at the reading height) is marked, and the one that follows it; a
// click on a row goes there.
class StoryList : public QListWidget {
    Q_OBJECT
public:
    explicit StoryList(QWidget* parent = nullptr);

    // Brings the rows up to date; a row's text is set only when it changes.
    void display(const std::vector<prompt::Story>& stories, std::optional<int> onAir);

    // The text of a row, as display() writes it.
    static QString rowText(int index, const prompt::Story& story, std::optional<int> onAir);

signals:
    void storyChosen(int index);
};
