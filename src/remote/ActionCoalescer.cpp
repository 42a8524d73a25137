/*
 * Runs remote commands through one handler, holding back closely spaced toolbar and mirror
 * changes. Submitting a command either runs it at once or folds it into the waiting state of its
 * kind, which a single-shot timer or a flush later turns into one command. Both kinds share the
 * same code but keep separate state, timer and spacing.
 */
#include "remote/ActionCoalescer.h"

#include <QStringList>
#include <algorithm>

namespace remote {

namespace {

// The actions that leave the layout alone.
bool passesWaitingChanges(const QString& action)
{
    static const QStringList speedActions = {QStringLiteral("speed"),   QStringLiteral("faster"),  QStringLiteral("slower"),
                                             QStringLiteral("forward"), QStringLiteral("reverse"), QStringLiteral("stop")};
    return speedActions.contains(action);
}

std::optional<bool> stateOf(const Command& command)
{
    return command.action == QLatin1String("toolbar") ? command.hidden : command.on;
}

} // namespace

ActionCoalescer::ActionCoalescer(Handler run, Handler check, QObject* parent)
    : QObject(parent), m_run(std::move(run)), m_check(std::move(check))
{
    m_toolbar.action = QStringLiteral("toolbar");
    m_mirror.action = QStringLiteral("mirror");
    for (Kind* kind : {&m_toolbar, &m_mirror}) {
        kind->timer.setSingleShot(true);
        connect(&kind->timer, &QTimer::timeout, this, [this, kind] { makeWaiting(*kind); });
    }
}

bool ActionCoalescer::merges(const QString& action)
{
    return action == QLatin1String("toolbar") || action == QLatin1String("mirror");
}

ActionCoalescer::Kind& ActionCoalescer::kindOf(const QString& action)
{
    // Anything but toolbar lands on mirror, so call this only for actions that `merges` accepts.
    return action == QLatin1String("toolbar") ? m_toolbar : m_mirror;
}

ActionReply ActionCoalescer::submit(const Command& command)
{
    if (!merges(command.action)) {
        if (!passesWaitingChanges(command.action))
            flush();
        return m_run(command);
    }
    Kind& kind = kindOf(command.action);
    // Before the first change the clock is invalid; counting that as a full spacing lets it run at
    // once.
    const qint64 since = kind.sinceLast.isValid() ? kind.sinceLast.elapsed() : kind.spacingMs;
    if (!kind.waiting && since >= kind.spacingMs)
        return make(kind, command);
    const ActionReply possible = m_check(command);
    if (!possible.ok)
        return possible;
    merge(kind, command);
    // A running timer is left alone, so a steady stream of changes cannot postpone the run. With a
    // spacing of 200 and 50 ms gone, it waits 150.
    if (!kind.timer.isActive())
        kind.timer.start(int(std::max<qint64>(0, kind.spacingMs - since)));
    return possible;
}

void ActionCoalescer::merge(Kind& kind, const Command& command)
{
    const std::optional<bool> state = stateOf(command);
    if (state) {
        kind.set = state;
        kind.toggled = false;
    } else if (kind.set) {
        // On then toggle leaves off; without a known state only the parity of the toggles is kept.
        kind.set = !*kind.set;
    } else {
        kind.toggled = !kind.toggled;
    }
    kind.waiting = true;
}

ActionReply ActionCoalescer::make(Kind& kind, const Command& command)
{
    QElapsedTimer took;
    took.start();
    const ActionReply reply = m_run(command);
    // A run of 35 ms gives a spacing of 350, one of 12 ms gives 200, counted from the run's end.
    kind.spacingMs = std::max(shortestSpacingMs, spacingOverCost * took.elapsed());
    kind.sinceLast.start();
    return reply;
}

void ActionCoalescer::makeWaiting(Kind& kind)
{
    // After a flush, a timer still running would cut short the wait of the next change.
    kind.timer.stop();
    if (!kind.waiting)
        return;
    Command command;
    command.action = kind.action;
    const bool change = kind.set || kind.toggled;
    if (kind.action == QLatin1String("toolbar"))
        command.hidden = kind.set;
    else
        command.on = kind.set;
    kind.set.reset();
    kind.toggled = false;
    kind.waiting = false;
    // Toggled an even number of times: nothing to do. A change refused now (the prompt was
    // closed meanwhile) is dropped, as it would have been had it come now.
    if (change)
        make(kind, command);
}

void ActionCoalescer::flush()
{
    makeWaiting(m_toolbar);
    makeWaiting(m_mirror);
}

} // namespace remote
