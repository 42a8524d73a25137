#include "app/RemoteControl.h"

#include "prompt/Actions.h"
#include "prompt/PromptSnapshot.h"
#include "prompt/PromptView.h"
#include "remote/RemoteServer.h"
#include "remote/RemoteSettings.h"

namespace {

// Ten pushes a second at most while the prompt scrolls.
constexpr int pushIntervalMs = 100;

prompt::ActionRequest remoteRequest(const remote::Command& command)
{
    prompt::ActionParameters parameters;
    parameters.value = command.value;
    parameters.delta = command.delta;
    parameters.hidden = command.hidden;
    parameters.on = command.on;
    parameters.index = command.index;
    parameters.name = command.name;
    return {command.action, parameters, prompt::ActionSource::Remote};
}

remote::RemoteServer::Reply runRemoteAction(const remote::Command& command)
{
    // Messages are handled on the user-interface thread as they arrive, so actions run in the
    // order they came in (toolbar and mirror changes that come too fast merged, the last winning).
    const prompt::ActionResult result = prompt::Actions::instance().invoke(remoteRequest(command));
    return {result.ok, result.message};
}

remote::RemoteServer::Reply checkRemoteAction(const remote::Command& command)
{
    const prompt::ActionResult result = prompt::Actions::instance().check(remoteRequest(command));
    return {result.ok, result.message};
}

} // namespace

RemoteControl& RemoteControl::instance()
{
    static RemoteControl* control = new RemoteControl; // lives for the whole run
    return *control;
}

RemoteControl::RemoteControl()
{
    m_pushTimer.setInterval(pushIntervalMs);
    connect(&m_pushTimer, &QTimer::timeout, this, &RemoteControl::pushState);
    // Any action, whoever invoked it, shows on the phones at once.
    connect(&prompt::Actions::instance(), &prompt::Actions::Invoked, this, &RemoteControl::pushState);
}

RemoteControl::~RemoteControl() = default;

void RemoteControl::startFromSettings()
{
    if (remote::readRemoteSettings().enabled)
        restart();
}

void RemoteControl::setEnabled(bool on)
{
    remote::writeRemoteEnabled(on);
    restart();
}

void RemoteControl::setNetwork(bool network)
{
    remote::writeRemoteNetwork(network);
    restart();
}

void RemoteControl::newCode()
{
    const QString token = remote::renewPairingToken();
    if (m_server)
        m_server->setToken(token);
    emit statusChanged();
}

void RemoteControl::watch(prompt::PromptView& prompt) { m_prompt = &prompt; }

void RemoteControl::restart()
{
    m_server.reset();
    m_pushTimer.stop();
    m_problem.clear();
    const remote::RemoteSettings settings = remote::readRemoteSettings();
    if (settings.enabled) {
        auto server = std::make_unique<remote::RemoteServer>(runRemoteAction, checkRemoteAction,
                                                             [this] { return prompt::promptSnapshot(m_prompt); });
        if (server->start(settings.port, settings.network, &m_problem)) {
            server->setToken(remote::pairingToken());
            connect(server.get(), &remote::RemoteServer::pairedClientsChanged, this, [this](int count) {
                if (count > 0)
                    m_pushTimer.start();
                else
                    m_pushTimer.stop();
                emit statusChanged();
            });
            m_server = std::move(server);
        }
    }
    emit statusChanged();
}

QUrl RemoteControl::pageAddress() const
{
    const remote::RemoteSettings settings = remote::readRemoteSettings();
    return remote::pageAddress(m_server ? m_server->port() : settings.port, settings.network, remote::pairingToken());
}

int RemoteControl::pairedClients() const { return m_server ? m_server->pairedClients() : 0; }

void RemoteControl::pushState()
{
    // A timer tick may come a little early; it must not be skipped for that.
    constexpr int earlyTickMs = 10;
    if (!m_server || (m_sinceLastPush.isValid() && m_sinceLastPush.elapsed() < pushIntervalMs - earlyTickMs))
        return;
    if (m_server->pushState())
        m_sinceLastPush.start();
}
