#include "app/OscControl.h"

#include "app/OscCommands.h"
#include "osc/OscServer.h"
#include "osc/OscSettings.h"
#include "prompt/Actions.h"
#include "prompt/PromptSnapshot.h"
#include "prompt/PromptView.h"

namespace {

constexpr int pushIntervalMs = 100;

void runOscMessage(const osc::Message& message)
{
    // Datagrams are read on the user-interface thread as they arrive, so actions run in the order
    // they were sent. A message that names no action, or has the wrong arguments, changes nothing.
    if (const std::optional<prompt::ActionRequest> request = oscActionRequest(message))
        prompt::Actions::instance().invoke(*request);
}

} // namespace

OscControl& OscControl::instance()
{
    static OscControl* control = new OscControl; // lives for the whole run
    return *control;
}

OscControl::OscControl()
{
    m_pushTimer.setInterval(pushIntervalMs);
    connect(&m_pushTimer, &QTimer::timeout, this, &OscControl::pushState);
    connect(&prompt::Actions::instance(), &prompt::Actions::Invoked, this, &OscControl::pushState);
}

OscControl::~OscControl() = default;

void OscControl::watch(prompt::PromptView& prompt) { m_prompt = &prompt; }

void OscControl::startFromSettings()
{
    if (osc::readOscSettings().enabled)
        restart();
}

void OscControl::setEnabled(bool on)
{
    osc::writeOscEnabled(on);
    restart();
}

quint16 OscControl::port() const { return m_server ? m_server->port() : 0; }

void OscControl::restart()
{
    m_server.reset();
    m_pushTimer.stop();
    m_problem.clear();
    m_sent = {};
    const osc::OscSettings settings = osc::readOscSettings();
    if (settings.enabled) {
        auto server = std::make_unique<osc::OscServer>(runOscMessage);
        if (server->start(settings.port, settings.network, settings.allowed, &m_problem)) {
            connect(server.get(), &osc::OscServer::subscribed, this, [this](const QHostAddress& address, quint16 port) {
                // A newcomer gets everything at once; the others only what changes from here on.
                const QJsonObject state = prompt::promptSnapshot(m_prompt);
                m_server->sendTo(address, port, oscStateMessages(state));
                m_pushTimer.start();
            });
            m_server = std::move(server);
        }
    }
    emit statusChanged();
}

void OscControl::pushState()
{
    constexpr int earlyTickMs = 10;
    if (!m_server || m_server->subscriberCount() == 0)
        return;
    if (m_sinceLastPush.isValid() && m_sinceLastPush.elapsed() < pushIntervalMs - earlyTickMs && sender() == &m_pushTimer)
        return;
    const QJsonObject state = prompt::promptSnapshot(m_prompt);
    const std::vector<osc::Message> changes = oscStateMessages(state, m_sent);
    if (changes.empty())
        return;
    m_server->sendToSubscribers(changes);
    m_sent = state;
    m_sinceLastPush.start();
}
