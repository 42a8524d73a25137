#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The common file dialog: a filter in "Description|*.ext|Description|*.ext" form, a file name that
// stays from one showing to the next, and cancel reported as AppError 32755 when CancelError is set
// (otherwise a cancel leaves FileName as it was).
class CommonDialog {
public:
    enum class Mode { Open, Save };

    bool CancelError = false;
    QString Filter;
    QString FileName;
    // Save: the extension (without its dot) a name chosen without one is given.
    QString DefaultExt;

    void ShowOpen(QWidget* owner = nullptr);
    void ShowSave(QWidget* owner = nullptr);

    // "RTF Files|*.rtf|Text Files|*.txt" → "RTF Files (*.rtf);;Text Files (*.txt)"
    static QString qtFilter(const QString& filter);

    // Test seam: answers the dialog instead of a person. Return the chosen path, or nothing to
    // cancel. An empty function returns to the real dialog.
    using Answerer = std::function<std::optional<QString>(Mode, const QString& filter, const QString& fileName)>;
    static void setAnswererForTesting(Answerer answerer);

    // `name` with ".`extension`" added when its file name has none ("talk" → "talk.rtf"; "talk.txt",
    // "a.b/talk.bak" stay). A leading dot alone (".notes") is no extension.
    static QString withDefaultExtension(const QString& name, const QString& extension);

private:
    void show(Mode mode, QWidget* owner);
};

} // namespace platform
