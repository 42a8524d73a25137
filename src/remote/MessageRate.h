#pragma once

#include <QtGlobal>

namespace remote {

// How many messages a client may send: `perSecond` on average, and never more at a time than the
// time since its messages were last read allows. Messages the program could not read while it was
// busy arrive together when it reads again; they count for the time they waited, so an honest
// client's backlog is not taken for a burst.
class MessageRate {
public:
    explicit MessageRate(int perSecond) : m_perSecond(perSecond), m_allowance(perSecond) {}

    // One message read at `nowMs`: false when the client sends more than its rate.
    bool admit(qint64 nowMs);

private:
    int m_perSecond;
    double m_allowance;
    qint64 m_lastMs = -1;
};

} // namespace remote
