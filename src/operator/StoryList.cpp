/*
 * Shows the stories as list rows and reports a click as the index of its story. The rows are the
 * only state: display() fits their number to the stories, then rewrites just the text and weight
 * that differ. Row and story indexes therefore agree, which storyChosen() relies on.
 */
#include "operator/StoryList.h"

#include "prompt/Timing.h"

namespace {

const QString none = QStringLiteral("–");

} // namespace

StoryList::StoryList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lstStories"));
    setAccessibleName(QStringLiteral("Running order"));
    // Choosing a story must not take the keyboard from the prompt, where the talent's keys work.
    setFocusPolicy(Qt::NoFocus);
    // Clicks still arrive without selection; the bold row follows the reading height, not the last
    // click.
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    // Read at a glance across a control room, as the figures above it are.
    QFont larger = font();
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    setFont(larger);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit storyChosen(row(item)); });
}

QString StoryList::rowText(int index, const prompt::Story& story, std::optional<int> onAir)
{
    // With story 2 on air, index 2 gets the arrow and index 3 "next"; with none on air, index 0 is
    // next. When the last story is on air, no row is next.
    const QString mark = onAir && *onAir == index            ? QStringLiteral("\u25B6 ")
                         : (onAir ? *onAir + 1 : 0) == index ? QStringLiteral("next ")
                                                             : QString();
    // Title and time go in through one arg() call, so a "%4" inside a title is not taken for the
    // time's place.
    QString text = QStringLiteral("%1%2  %3   %4")
                       .arg(mark)
                       .arg(index + 1)
                       .arg(story.marker.title, story.seconds ? prompt::durationText(*story.seconds) : none);
    if (story.marker.target) {
        text += QStringLiteral("   [%1]").arg(prompt::durationText(*story.marker.target));
        if (story.seconds)
            text += QStringLiteral(" ") + prompt::overUnderText(*story.seconds, *story.marker.target);
    }
    return text;
}

void StoryList::display(const std::vector<prompt::Story>& stories, std::optional<int> onAir)
{
    const int rows = int(stories.size());
    // takeItem() hands the item to the caller, hence the delete.
    while (count() > rows)
        delete takeItem(count() - 1);
    while (count() < rows)
        addItem(QString());
    for (int i = 0; i < rows; ++i) {
        QListWidgetItem* it = item(i);
        const QString text = rowText(i, stories[std::size_t(i)], onAir);
        if (it->text() != text)
            it->setText(text);
        // Compared first, like the text, because display() runs at every refresh of the operator's
        // window.
        const bool bold = onAir && *onAir == i;
        if (it->font().bold() != bold) {
            QFont font = it->font();
            font.setBold(bold);
            it->setFont(font);
        }
    }
    setVisible(rows > 0);
}
