#include "app/DisplayGuard.h"

#include <QByteArray>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

DisplayGuard* active = nullptr;
QByteArray programName; // kept apart from Qt's, which needs the application object

} // namespace

DisplayGuard::DisplayGuard(const char* argv0)
{
    active = this;
    // The name the program was started by, as the other command-line messages use it.
    programName = QFileInfo(QString::fromLocal8Bit(argv0 ? argv0 : "lectavo")).fileName().toLocal8Bit();
    m_previous = qInstallMessageHandler(&DisplayGuard::handle);
}

DisplayGuard::~DisplayGuard()
{
    qInstallMessageHandler(m_previous);
    active = nullptr;
    // The display is open: what the toolkit said meanwhile is shown as it would have been.
    for (const Held& h : m_held) {
        const QByteArray category = h.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.isEmpty() ? nullptr : category.constData());
        qt_message_output(h.type, context, h.message);
    }
}

QString DisplayGuard::failureLine(const QString& name)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    QString which;
    if (!display.isEmpty())
        which = QLatin1Char(' ') + display;
    else if (!wayland.isEmpty())
        which = QLatin1Char(' ') + wayland;
    else
        which = QStringLiteral(" (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return name + QStringLiteral(": cannot open the display") + which;
}

void DisplayGuard::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        // The toolkit gives up when no windowing system answers; it aborts once this returns.
        const QByteArray line = failureLine(QString::fromLocal8Bit(programName)).toLocal8Bit() + '\n';
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (active)
        active->m_held.push_back({type, QString::fromUtf8(context.category ? context.category : ""), message});
}
