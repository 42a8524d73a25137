#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace osc {
class OscServer;
}
namespace prompt {
class PromptView;
} // namespace prompt

// OSC as the program runs it: the server started from the stored settings (off unless the
// operator switched it on), its messages run as actions in the order they came, and the state sent
// back to subscribers on every change and, while the prompt scrolls, at most ten times a second.
class OscControl : public QObject {
    Q_OBJECT
public:
    static OscControl& instance();

    // The prompt whose state the subscribers are sent, handed at start-up.
    void watch(prompt::PromptView& prompt);

    // Starts the server when the settings say it is on. Called at start-up.
    void startFromSettings();
    void setEnabled(bool on);
    bool listening() const { return m_server != nullptr; }
    quint16 port() const;
    QString problem() const { return m_problem; }

    void pushState();

signals:
    void statusChanged();

private:
    OscControl();
    ~OscControl() override;
    void restart();

    QPointer<prompt::PromptView> m_prompt;
    std::unique_ptr<osc::OscServer> m_server;
    QString m_problem;
    QJsonObject m_sent; // the state as the subscribers last had it
    QTimer m_pushTimer;
    QElapsedTimer m_sinceLastPush;
};
