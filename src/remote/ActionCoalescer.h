#pragma once

#include "remote/RemoteProtocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace remote {

// What became of an action: done, or refused with a sentence saying why.
struct ActionReply {
    bool ok = true;
    QString message;
};

// A toolbar or mirror change lays the whole script out again; many of them in a row, from many
// clients, would keep the prompt from moving. So they are merged: a change is made at once when
// the last of its kind was made long enough ago (ten times as long as that one took, at least a
// fifth of a second), otherwise it waits, and a later change of the same kind merges with it: the
// last state wins, a toggle turning the state left by those before it. Each is answered as it
// comes, after the check that it could be made now. Speed changes pass a waiting change (the
// layout does not touch them); any other action first lets the waiting changes be made, so that
// what depends on the layout sees them in the order they came.
class ActionCoalescer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ActionReply(const Command&)>;

    static constexpr qint64 shortestSpacingMs = 200;
    static constexpr int spacingOverCost = 10;

    // `run` makes an action; `check` says whether it would be made now, without making it.
    ActionCoalescer(Handler run, Handler check, QObject* parent = nullptr);

    ActionReply submit(const Command& command);
    // Makes the waiting changes now.
    void flush();

    static bool merges(const QString& action);

private:
    struct Kind {
        QString action;
        // What waits: a state to set, or a number of toggles (an even number changes nothing).
        std::optional<bool> set;
        bool toggled = false;
        bool waiting = false;
        QElapsedTimer sinceLast;
        qint64 spacingMs = shortestSpacingMs;
        QTimer timer;
    };
    Kind& kindOf(const QString& action);
    void merge(Kind& kind, const Command& command);
    ActionReply make(Kind& kind, const Command& command);
    void makeWaiting(Kind& kind);

    Handler m_run;
    Handler m_check;
    Kind m_toolbar;
    Kind m_mirror;
};

} // namespace remote
