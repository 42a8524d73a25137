#pragma once

#include <QApplication>

// The program's application object. A failure that escapes an event handler is reported to the
// operator instead of ending the program: a live prompt must never go down over one bad action.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // The program's name and version, which --version prints and the desktop knows it by.
    static void setIdentity();

    bool notify(QObject* receiver, QEvent* event) override;
};
