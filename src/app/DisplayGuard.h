#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// While a guard lives (around the construction of the application object), a toolkit that cannot
// reach the windowing system ends the program with one line, "lectavo: cannot open the display
// ...", and exit code 1, in place of its own abort with advice to reinstall. The toolkit's other
// messages of that time are held back and passed on once the guard ends, that is once the display
// is open.
class DisplayGuard {
public:
    // argv0: the name the program was started by, for the failure line.
    explicit DisplayGuard(const char* argv0);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The line printed when the display cannot be opened, for the display the environment names.
    static QString failureLine(const QString& programName);

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    struct Held {
        QtMsgType type;
        QString category;
        QString message;
    };
    QtMessageHandler m_previous = nullptr;
    std::vector<Held> m_held;
};
