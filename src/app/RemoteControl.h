#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace remote {
class RemoteServer;
}
namespace prompt {
class PromptView;
} // namespace prompt

// The network remote as the program runs it: the server started from the stored settings, its
// actions run through the prompt's action table, its state pushed on every change and, while the
// prompt scrolls, at most ten times a second.
class RemoteControl : public QObject {
    Q_OBJECT
public:
    static RemoteControl& instance();

    // The prompt whose state the remote sends, handed at start-up.
    void watch(prompt::PromptView& prompt);

    // Starts the server when the settings say it is on. Called once at start-up.
    void startFromSettings();
    // Switches it on or off, on the loopback address alone or on every address; stored at once.
    void setEnabled(bool on);
    void setNetwork(bool network);
    // A new pairing code: every client paired with the old one is dropped.
    void newCode();

    bool listening() const { return m_server != nullptr; }
    // Why the server is not listening although it is switched on ("" otherwise).
    QString problem() const { return m_problem; }
    // What a phone opens, the pairing token in the fragment.
    QUrl pageAddress() const;
    int pairedClients() const;

    // Pushes the state to paired clients when it has changed, unless a push went out less than a
    // tenth of a second ago: the timer sends that change on its next tick.
    void pushState();

signals:
    void statusChanged();

private:
    RemoteControl();
    ~RemoteControl() override;
    void restart();

    QPointer<prompt::PromptView> m_prompt;
    std::unique_ptr<remote::RemoteServer> m_server;
    QString m_problem;
    QTimer m_pushTimer; // while clients are paired: the state of a running prompt
    QElapsedTimer m_sinceLastPush;
};
