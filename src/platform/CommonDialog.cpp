#include "platform/CommonDialog.h"

#include "platform/Activation.h"
#include "platform/AppError.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

namespace {
CommonDialog::Answerer& answerer()
{
    static CommonDialog::Answerer a;
    return a;
}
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

void CommonDialog::ShowOpen(QWidget* owner) { show(Mode::Open, owner); }
void CommonDialog::ShowSave(QWidget* owner) { show(Mode::Save, owner); }

void CommonDialog::show(Mode mode, QWidget* owner)
{
    std::optional<QString> chosen;
    if (answerer()) {
        chosen = answerer()(mode, Filter, FileName);
    } else {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(mode == Mode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Replacing an existing file is the operator's explicit choice here: no second question.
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
    FileName = *chosen;
}

} // namespace platform
