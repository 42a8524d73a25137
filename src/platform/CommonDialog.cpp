#include "platform/CommonDialog.h"

#include "document/AppError.h"
#include "platform/Activation.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>

namespace platform {

namespace {

// Icons and type names from the name and kind of each entry alone. The desktop's provider looks
// inside a file whose name does not tell its type, and reading some files never ends (/proc/kmsg,
// a device): a folder holding one would hang the dialog, and the program with it.
class IconsByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Drive");
        if (info.isDir())
            return QStringLiteral("Folder");
        if (!info.isFile())
            return QStringLiteral("Special file");
        const QMimeType byName = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return byName.isDefault() || byName.comment().isEmpty() ? QStringLiteral("File") : byName.comment();
    }
};

CommonDialog::Answerer& answerer()
{
    static CommonDialog::Answerer a;
    return a;
}

// A file dialog that takes its file-name completions with it as it closes. Return in the name
// field accepts the dialog even while the completion list is open, and the list, a popup holding
// the keyboard, stayed open until the dialog was destroyed: the keys pressed meanwhile (Alt+P
// right after an Open, while the script loads) went to that list and were lost.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void done(int result) override
    {
        for (QCompleter* completer : findChildren<QCompleter*>())
            if (completer->popup() && completer->popup()->isVisible())
                completer->popup()->hide();
        QFileDialog::done(result);
    }
};
} // namespace

void CommonDialog::setAnswererForTesting(Answerer a) { answerer() = std::move(a); }

QString CommonDialog::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        const QString description = parts[i].trimmed();
        entries << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? patterns : description, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

QString CommonDialog::withDefaultExtension(const QString& name, const QString& extension)
{
    if (extension.isEmpty() || name.isEmpty())
        return name;
    const qsizetype nameStart = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
    if (nameStart >= name.size() || name.indexOf(QLatin1Char('.'), nameStart + 1) > nameStart)
        return name;
    return name + QLatin1Char('.') + extension;
}

void CommonDialog::ShowOpen(QWidget* owner) { show(Mode::Open, owner); }
void CommonDialog::ShowSave(QWidget* owner) { show(Mode::Save, owner); }

void CommonDialog::show(Mode mode, QWidget* owner)
{
    std::optional<QString> chosen;
    if (answerer()) {
        chosen = answerer()(mode, Filter, FileName);
    } else {
        IconsByName icons; // outlives the dialog, which uses it to the end
        FileDialog dialog(owner);
        dialog.setIconProvider(&icons);
        dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(mode == Mode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The caller asks before replacing a file, once the name is complete, and knows which file
        // is the script's own and needs no question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (const QString filters = qtFilter(Filter); !filters.isEmpty())
            dialog.setNameFilters(filters.split(QStringLiteral(";;")));
        if (!FileName.isEmpty())
            dialog.selectFile(FileName);
        if (execDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (!chosen) {
        if (CancelError)
            throw AppError(errors::Cancelled, QStringLiteral("Cancel was selected."));
        return;
    }
    FileName = mode == Mode::Save ? withDefaultExtension(*chosen, DefaultExt) : *chosen;
}

} // namespace platform
