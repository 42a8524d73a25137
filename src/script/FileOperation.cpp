/*
 * Turns failures of file work into messages the operator can read. runFileOperation is the outer
 * boundary, where exceptions end; loadScriptFile throws on, with the file's name added where it
 * was lacking, so it needs such a boundary around it.
 */
#include "script/FileOperation.h"

#include "document/AppError.h"
#include "platform/RichTextBox.h"
#include "platform/Shell.h"

#include <QDir>
#include <new>

namespace script {

void runFileOperation(const std::function<void()>& steps)
{
    QString description;
    try {
        steps();
        return;
    } catch (const platform::AppError& e) {
        if (e.number == platform::errors::Cancelled)
            return;
        description = e.description;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler must stand before the general one
        // to keep its own message.
        description = QStringLiteral("There is not enough memory to finish this.");
    } catch (const std::exception& e) {
        description = QStringLiteral("Something unexpected went wrong: %1.").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        description = QStringLiteral("Something unexpected went wrong.");
    }
    platform::messageBox(description, platform::MessageIcon::Stop, QStringLiteral("Error"));
}

void loadScriptFile(platform::RichTextBox& script, const QString& path, const platform::ScriptRewrite& rewrite)
{
    const QString shown = QDir::toNativeSeparators(path);
    try {
        script.loadFile(path, rewrite);
    } catch (const platform::AppError& e) {
        // The operator must learn which file failed, whatever part of the loading noticed it.
        if (e.number == platform::errors::Cancelled || e.description.contains(shown) || e.description.contains(path))
            throw;
        // The number is kept, so a caller can still tell errors apart by it.
        throw platform::AppError(e.number, QStringLiteral("Cannot open %1: %2").arg(shown, e.description));
    }
}

} // namespace script
