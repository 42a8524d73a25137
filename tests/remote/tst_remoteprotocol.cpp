/*
 * Tests the messages of a remote control, the rules that pace and admit its clients, and the
 * merging of bursts of state changes. Most tests are table driven: a function ending in _data
 * fills the rows, and QTest runs its namesake once per row, fetching columns by name, so names and
 * types must agree between the two. The throttle and message rate take the time as an argument, so
 * their tests never wait, while the coalescer tests run on the real clock against a fake prompt
 * that records what reached it. Objects that keep state are built inside the test function that
 * uses them, so no test relies on another having run.
 */
#include "remote/ActionCoalescer.h"
#include "remote/AuthThrottle.h"
#include "remote/HostRule.h"
#include "remote/MessageRate.h"
#include "remote/PairingToken.h"
#include "remote/RemoteProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace remote;

// QTest stores table cells by meta type, so the optional types used as columns are declared here,
// at global scope and ahead of their first use.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<bool>)

class tst_RemoteProtocol : public QObject {
    Q_OBJECT
private slots:
    // An empty optional in a row means the key was absent from the JSON. That must stay distinct
    // from 0 and false, because an absent state is a toggle to the action that receives it.
    void actionMessages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<int>>("value");
        QTest::addColumn<std::optional<int>>("delta");
        QTest::addColumn<std::optional<bool>>("hidden");
        QTest::addColumn<std::optional<bool>>("on");
        // Typed empties are needed because a cell's type is taken from the value streamed in; a
        // bare std::nullopt would not match a column of optional int or bool.
        const std::optional<int> noInt;
        const std::optional<bool> noBool;
        QTest::newRow("plain") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"id\":7}") << "faster" << noInt << noInt
                               << noBool << noBool;
        QTest::newRow("value") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":-53}") << "speed"
                               << std::optional(-53) << noInt << noBool << noBool;
        // JSON does not separate integers from fractions, so 2.0 counts as the whole number 2. Its
        // counterpart is the 2.5 row in badMessages_data, which must be refused.
        QTest::newRow("whole number written as a fraction")
            << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"delta\":2.0}") << "speed" << noInt << std::optional(2)
            << noBool << noBool;
        // This row carries two more demands: "type" need not be the first key, and a false must
        // arrive as a present value, not as an absent one.
        QTest::newRow("hidden") << QByteArray("{\"action\":\"toolbar\",\"type\":\"action\",\"hidden\":false}") << "toolbar"
                                << noInt << noInt << std::optional(false) << noBool;
        QTest::newRow("on") << QByteArray("{\"type\":\"action\",\"action\":\"mirror\",\"on\":true}") << "mirror" << noInt << noInt
                            << noBool << std::optional(true);
    }
    void actionMessages()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, action);
        QFETCH(std::optional<int>, value);
        QFETCH(std::optional<int>, delta);
        QFETCH(std::optional<bool>, hidden);
        QFETCH(std::optional<bool>, on);
        const ClientMessage message = parseClientMessage(text);
        // The pointer refers into message, so the parse result has to stay in a named local for as
        // long as parsed is used.
        const auto* parsed = std::get_if<ActionMessage>(&message);
        QVERIFY(parsed);
        QCOMPARE(parsed->command.action, action);
        QCOMPARE(parsed->command.value, value);
        QCOMPARE(parsed->command.delta, delta);
        QCOMPARE(parsed->command.hidden, hidden);
        QCOMPARE(parsed->command.on, on);
    }

    // keepsId tells whether the error can still name the request it answers. It is false where no
    // object could be read, where the text is too large, and where the id itself is at fault; the
    // rows that keep it all use id 3, which badMessages relies on.
    void badMessages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsId");
        QTest::newRow("not JSON") << QByteArray("faster") << "malformed JSON" << false;
        QTest::newRow("cut short") << QByteArray("{\"type\":\"action\",\"action\":\"fas") << "malformed JSON" << false;
        QTest::newRow("an array") << QByteArray("[\"action\",\"faster\"]") << "object was expected" << false;
        QTest::newRow("empty") << QByteArray() << "malformed JSON" << false;
        // The padding makes the text too long but leaves it well-formed JSON. "pad" is no known
        // parameter either, so expecting "too large" also fixes the order: size is reported before
        // content.
        QTest::newRow("too large") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"pad\":\"") +
                                          QByteArray(4100, 'x') + QByteArray("\"}")
                                   << "too large" << false;
        QTest::newRow("unknown type") << QByteArray("{\"type\":\"jump\",\"id\":3}") << "unknown message type" << true;
        QTest::newRow("no type") << QByteArray("{\"action\":\"faster\",\"id\":3}") << "unknown message type" << true;
        QTest::newRow("action not a string")
            << QByteArray("{\"type\":\"action\",\"action\":5,\"id\":3}") << "unknown action" << true;
        QTest::newRow("action with odd characters")
            << QByteArray("{\"type\":\"action\",\"action\":\"../etc\",\"id\":3}") << "unknown action" << true;
        QTest::newRow("action name too long")
            << QByteArray("{\"type\":\"action\",\"action\":\"") + QByteArray(40, 'a') + QByteArray("\",\"id\":3}")
            << "unknown action" << true;
        QTest::newRow("fraction") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":2.5,\"id\":3}")
                                  << "whole number" << true;
        QTest::newRow("number as text") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":\"20\",\"id\":3}")
                                        << "whole number" << true;
        // 1e300 is whole, so a test for a fraction alone would let it through. The range has to be
        // checked before conversion, since turning a double that does not fit into an int is
        // undefined in C++.
        QTest::newRow("beyond int") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":1e300,\"id\":3}")
                                    << "whole number" << true;
        QTest::newRow("boolean as number") << QByteArray("{\"type\":\"action\",\"action\":\"mirror\",\"on\":1,\"id\":3}")
                                           << "true or false" << true;
        QTest::newRow("unknown parameter") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"by\":2,\"id\":3}")
                                           << "unknown parameter" << true;
        // The text "7" is not taken as the number 7. With no usable id to send back, the error
        // carries none.
        QTest::newRow("id not a number") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"id\":\"7\"}")
                                         << "id must be a number" << false;
        QTest::newRow("hello without token") << QByteArray("{\"type\":\"hello\",\"id\":3}") << "needs a token" << true;
    }
    void badMessages()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QFETCH(bool, keepsId);
        const ClientMessage parsed = parseClientMessage(text);
        const auto* bad = std::get_if<BadMessage>(&parsed);
        QVERIFY(bad);
        // Matching a part of the message leaves the rest of the wording free to change; on failure
        // the full message is printed.
        QVERIFY2(bad->message.contains(message), qPrintable(bad->message));
        // A failed QCOMPARE returns from the test function, so the dereference below is not
        // reached with an empty id.
        QCOMPARE(bad->id.has_value(), keepsId);
        if (keepsId)
            QCOMPARE(*bad->id, 3.0);
    }

    void hello()
    {
        const ClientMessage parsed = parseClientMessage("{\"type\":\"hello\",\"token\":\"abc\"}");
        // Checked before std::get, which would throw on another alternative and end the run
        // instead of failing this one test.
        QVERIFY(std::holds_alternative<Hello>(parsed));
        QCOMPARE(std::get<Hello>(parsed).token, QStringLiteral("abc"));
    }

    // Here the action name comes separately from the body, so the body holds nothing but
    // parameters. An empty or blank body therefore means an action without any, and "type" is
    // refused as a parameter that does not exist.
    void actionBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("blank") << QByteArray(" \r\n") << true;
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("value") << QByteArray("{\"value\": 20}") << true;
        QTest::newRow("envelope keys are parameters here") << QByteArray("{\"type\":\"action\"}") << false;
        QTest::newRow("malformed") << QByteArray("{\"value\": ") << false;
        // The object is valid and trailing spaces are legal JSON, so size alone can refuse it: 11
        // characters plus 4096 spaces make 4107.
        QTest::newRow("too large") << QByteArray("{\"value\":1}") + QByteArray(4096, ' ') << false;
    }
    void actionBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        const auto parsed = parseActionBody(QStringLiteral("speed"), body);
        QCOMPARE(std::holds_alternative<Command>(parsed), ok);
    }

    // Replies are parsed back before comparing, so key order and spacing do not matter, while a
    // missing or additional key still fails. The expected objects stand in parentheses because the
    // preprocessor would otherwise split the macro arguments at the commas inside the braces.
    void repliesCarryTheId()
    {
        QCOMPARE(QJsonDocument::fromJson(okReply(7)).object(), (QJsonObject{{"type", "ok"}, {"id", 7}}));
        // Without an id the key is left out altogether; an "id" of null would fail this
        // comparison.
        QCOMPARE(QJsonDocument::fromJson(errorReply(QStringLiteral("no"), std::nullopt)).object(),
                 (QJsonObject{{"type", "error"}, {"message", "no"}}));
        QCOMPARE(QJsonDocument::fromJson(stateMessage({{"speed", 3}})).object(), (QJsonObject{{"type", "state"}, {"speed", 3}}));
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("presented");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "0123456789abcdef0123456789abcdef"
                              << "0123456789abcdef0123456789abcdef" << true;
        QTest::newRow("last character differs") << "0123456789abcdef0123456789abcdee"
                                                << "0123456789abcdef0123456789abcdef" << false;
        // Together with the next row this tests unequal lengths both ways, 16 against 32
        // characters and 33 against 32, so comparing just the shared part would not pass.
        QTest::newRow("a prefix") << "0123456789abcdef"
                                  << "0123456789abcdef0123456789abcdef" << false;
        QTest::newRow("longer") << "0123456789abcdef0123456789abcdef0"
                                << "0123456789abcdef0123456789abcdef" << false;
        // Equality is not enough here: if no token has been set, a client presenting an empty one
        // must still be turned away.
        QTest::newRow("empty against empty") << ""
                                             << "" << false;
        QTest::newRow("case matters") << "0123456789ABCDEF0123456789abcdef"
                                      << "0123456789abcdef0123456789abcdef" << false;
    }
    void tokens()
    {
        QFETCH(QString, presented);
        QFETCH(QString, expected);
        QFETCH(bool, match);
        QCOMPARE(tokensMatch(presented, expected), match);
    }

    // A hundred tokens form 4950 pairs. Against 128 random bits a chance repeat is negligible, so
    // a repeat here points at the generator.
    void newTokensAreLongAndDifferent()
    {
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const QString token = newPairingToken();
            QCOMPARE(token.size(), 32); // 128 bits in hex
            QVERIFY(!seen.contains(token));
            seen.insert(token);
        }
    }

    // Wrong tokens: a few answered at once, then one a second from one source; the schedule is
    // the same for an IPv4 address seen as IPv4-mapped IPv6, and others are not held up by it.
    void throttlePacesOneSource()
    {
        // failed() takes the current time and returns when the answer may go out: the same time
        // for at once, a later one for a wait, or nothing when no answer will be given.
        AuthThrottle t;
        const QHostAddress a(QStringLiteral("192.0.2.1"));
        const QHostAddress mappedA(QStringLiteral("::ffff:192.0.2.1"));
        const QHostAddress b(QStringLiteral("192.0.2.2"));
        // Odd and even turns use the two spellings of one address, so the free answers are used up
        // only if both draw on the same allowance.
        for (int i = 0; i < AuthThrottle::freePerSource; ++i)
            QCOMPARE(t.failed(i % 2 ? a : mappedA, 1000), std::optional<qint64>(1000));
        QCOMPARE(t.failed(a, 1000), std::optional<qint64>(1000 + AuthThrottle::sourceIntervalMs));
        // The clock has not moved, so waits queue behind one another: the second wrong token past
        // the free ones is due two intervals on, not one.
        QCOMPARE(t.failed(mappedA, 1000), std::optional<qint64>(1000 + 2 * AuthThrottle::sourceIntervalMs));
        QCOMPARE(t.waiting(), 2);
        QCOMPARE(t.failed(b, 1000), std::optional<qint64>(1000));
        // A bounded number waits; beyond it a wrong token goes unanswered.
        for (int i = 2; i < AuthThrottle::waitingPerSource; ++i)
            QVERIFY(t.failed(a, 1000).value() > 1000);
        QCOMPARE(t.failed(a, 1000), std::nullopt);
        // Handing out one answer frees one place with no time passing. The next failure takes it,
        // so the source is again at waitingPerSource, which is why the loop below releases exactly
        // that many to reach zero.
        t.released(a);
        QVERIFY(t.failed(a, 1000).has_value());
        // Once the answers are out and the pace has come back, the source starts afresh.
        for (int i = 0; i < AuthThrottle::waitingPerSource; ++i)
            t.released(a);
        QCOMPARE(t.waiting(), 0);
        // By now neither source has an answer waiting and 59 seconds have passed, so both a and b
        // can be dropped.
        t.forgetOld(60000);
        QCOMPARE(t.sourcesRemembered(), 0);
        QCOMPARE(t.failed(a, 60000), std::optional<qint64>(60000));
    }

    // Many sources together are paced like one, and an IPv6 /64 is one source.
    void throttlePacesAllSources_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("IPv4 addresses") << QStringLiteral("10.1.%1.%2");
        QTest::newRow("one IPv6 /64") << QStringLiteral("2001:db8::%1:%2");
    }
    void throttlePacesAllSources()
    {
        QFETCH(QString, pattern);
        AuthThrottle t;
        int atOnce = 0;
        qint64 latest = 0;
        int unanswered = 0;
        for (int i = 0; i < 200; ++i) {
            // The time is 0 in every call, so a result of 0 means at once and a larger one is the
            // wait itself in milliseconds.
            const std::optional<qint64> at = t.failed(QHostAddress(pattern.arg(i / 100).arg(i % 100 + 1)), 0);
            if (!at)
                ++unanswered;
            else if (*at == 0)
                ++atOnce;
            else
                latest = std::max(latest, *at);
        }
        // An upper bound, because the rows meet different limits: the IPv4 row spreads over many
        // sources, while the IPv6 row is held to what a single source may have.
        QVERIFY2(atOnce <= AuthThrottle::freeOverall, qPrintable(QString::number(atOnce)));
        QVERIFY(unanswered > 0);
        QVERIFY(latest <= AuthThrottle::longestWaitMs);
        // Whatever waits goes out no faster than the whole server's pace.
        QVERIFY(t.waiting() <= latest / AuthThrottle::overallIntervalMs);
        // Each call has one of three outcomes and nothing is released in between, so the three
        // counts must add up to the number of calls.
        QCOMPARE(atOnce + unanswered + t.waiting(), 200);
    }

    void sourceOfAnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("source");
        QTest::newRow("IPv4") << "127.1.2.3"
                              << "127.1.2.3";
        // The mapped form has to be recognised before the /64 rule applies. Its upper 64 bits are
        // zero, so otherwise every IPv4 client seen this way would fall into ::/64 and share one
        // allowance, along with the loopback address.
        QTest::newRow("IPv4-mapped") << "::ffff:127.1.2.3"
                                     << "127.1.2.3";
        QTest::newRow("IPv6") << "2001:db8:1:2:aaaa:bbbb:cccc:dddd"
                              << "2001:db8:1:2::/64";
        QTest::newRow("IPv6 loopback") << "::1"
                                       << "::/64";
    }
    void sourceOfAnAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, source);
        QCOMPARE(AuthThrottle::sourceOf(QHostAddress(address)), source);
    }

    // Requests name this computer by an address or its own name; a WebSocket may come from the
    // remote's own page, or from a program that names no page.
    void hostRule_data()
    {
        // The two answers are separate: the first judges the host alone, the second whether the
        // origin matches that host. A foreign host with no origin thus gives false and true, and a
        // request has to pass both.
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<bool>("hostAllowed");
        QTest::addColumn<bool>("originAllowed");
        QTest::newRow("address and own page")
            << QByteArray("127.0.0.1:7420") << QByteArray("http://127.0.0.1:7420") << true << true;
        QTest::newRow("no origin") << QByteArray("192.168.1.20:7420") << QByteArray() << true << true;
        QTest::newRow("IPv6") << QByteArray("[::1]:7420") << QByteArray("http://[::1]:7420") << true << true;
        // Host names compare without regard to case, and a port left out on both sides counts as
        // equal.
        QTest::newRow("localhost, default port") << QByteArray("LocalHost") << QByteArray("http://localhost") << true << true;
        QTest::newRow("foreign host") << QByteArray("evil.example") << QByteArray() << false << true;
        QTest::newRow("foreign host, own port") << QByteArray("evil.example:7420") << QByteArray() << false << true;
        QTest::newRow("no host") << QByteArray() << QByteArray("http://127.0.0.1") << false << false;
        QTest::newRow("foreign page") << QByteArray("127.0.0.1:7420") << QByteArray("http://evil.example") << true << false;
        QTest::newRow("other port") << QByteArray("127.0.0.1:7420") << QByteArray("http://127.0.0.1:8080") << true << false;
        QTest::newRow("https page") << QByteArray("127.0.0.1:7420") << QByteArray("https://127.0.0.1:7420") << true << false;
        // Browsers send the literal text null for a page with an opaque origin. It is not an
        // absent header, so the allowance for programs that name no page must not cover it.
        QTest::newRow("sandboxed page") << QByteArray("127.0.0.1:7420") << QByteArray("null") << true << false;
        QTest::newRow("unclosed bracket") << QByteArray("[::1:7420") << QByteArray("http://[::1]:7420") << false << false;
    }
    void hostRule()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, origin);
        QFETCH(bool, hostAllowed);
        QFETCH(bool, originAllowed);
        // The qualification is needed because the fetched locals have the same names as the
        // functions and hide them.
        QCOMPARE(remote::hostAllowed(hostOfHeader(host)), hostAllowed);
        QCOMPARE(remote::originAllowed(origin, host), originAllowed);
    }

    // Fifty messages a second on average; a backlog read late counts for the time it waited.
    void messageRate()
    {
        // The steady messages end at 59900 ms, so the read at 67000 ms follows a gap of 7.1
        // seconds in which about seventy came due. A plain limit of fifty in any one second would
        // refuse the last twenty of them.
        MessageRate steady(50);
        for (int i = 0; i < 600; ++i) // ten seconds of ten a second
            QVERIFY(steady.admit(i * 100));
        for (int i = 0; i < 70; ++i) // seven seconds' worth, read at once after a stall
            QVERIFY(steady.admit(67000));
        QVERIFY(steady.admit(67100));

        MessageRate flood(50);
        int admitted = 0;
        for (int i = 0; i < 1000; ++i) // a thousand a second for a second
            admitted += flood.admit(i) ? 1 : 0;
        // The bounds leave room for a burst on top of the average: at least the fifty that one
        // second earns, at most twice that, out of a thousand offered.
        QVERIFY2(admitted <= 100, qPrintable(QString::number(admitted)));
        QVERIFY(admitted >= 50);
    }
};

namespace {

// An action table of two settings and a speed, counting what is made.
struct FakePrompt {
    // layouts counts the toolbar and mirror changes made, and made lists the actions in the order
    // they were carried out. Speed adds to the list but not to layouts. Clearing shown makes
    // check() refuse everything except speed.
    bool toolbarHidden = false;
    bool mirrored = false;
    int speed = 0;
    bool shown = true;
    int layouts = 0;
    QStringList made;

    ActionReply run(const Command& c)
    {
        // Refusal comes before any bookkeeping, so a refused command leaves no trace in made or
        // layouts.
        if (!check(c).ok)
            return check(c);
        made << c.action;
        if (c.action == QLatin1String("toolbar")) {
            // An absent state is a toggle, resolved against the state at the moment the change is
            // made, not when it was asked for.
            toolbarHidden = c.hidden.value_or(!toolbarHidden);
            ++layouts;
        } else if (c.action == QLatin1String("mirror")) {
            mirrored = c.on.value_or(!mirrored);
            ++layouts;
        } else if (c.action == QLatin1String("speed")) {
            speed = c.value.value_or(speed);
        }
        return {};
    }
    ActionReply check(const Command& c) const
    {
        if (!shown && c.action != QLatin1String("speed"))
            return {false, QStringLiteral("the prompt is not shown")};
        return {};
    }
};

// Puts the state into the field its action reads; for toolbar and mirror, no state means a toggle.
// Any other action gets the value 7 and ignores state.
Command command(const char* action, std::optional<bool> state = std::nullopt)
{
    Command c;
    c.action = QString::fromLatin1(action);
    if (c.action == QLatin1String("toolbar"))
        c.hidden = state;
    else if (c.action == QLatin1String("mirror"))
        c.on = state;
    else
        c.value = 7;
    return c;
}

} // namespace

// The coalescer gets two callbacks, one that makes a change and one that only asks whether it
// could be made now. Both capture the prompt by reference, so each test declares the prompt first
// and it outlives the coalescer. A held-back change is made later, so tests that look for one wait
// with calls that keep events running.
class tst_ActionCoalescer : public QObject {
    Q_OBJECT
private slots:
    // A burst of changes: the first is made at once, the rest merge and the last state wins,
    // a toggle turning the state the changes before it left.
    void lastStateWins_data()
    {
        QTest::addColumn<QList<int>>("toolbar"); // 0 false, 1 true, 2 toggle
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("layouts");
        // The toolbar starts visible. Here 1 is made at once, then 0 and 1 merge into 1, which is
        // still carried out although it equals the current state, hence two layouts.
        QTest::newRow("set, set") << QList<int>{1, 0, 1} << true << 2;
        QTest::newRow("set, toggle") << QList<int>{1, 1, 2} << false << 2;
        // The first toggle hides the toolbar and the other two cancel out, so nothing is left to
        // make and the count stays at 1. A fourth toggle, as in the next row, leaves one over and
        // brings a second layout.
        QTest::newRow("toggles, even") << QList<int>{2, 2, 2} << true << 1;
        QTest::newRow("toggles, odd") << QList<int>{2, 2, 2, 2} << false << 2;
        // 0 is made at once; the waiting 1 is then turned three times, to 0, 1 and 0, so false is
        // what gets made.
        QTest::newRow("toggle after set") << QList<int>{0, 1, 2, 2, 2} << false << 2;
    }
    void lastStateWins()
    {
        QFETCH(QList<int>, toolbar);
        QFETCH(bool, hidden);
        QFETCH(int, layouts);
        FakePrompt prompt;
        ActionCoalescer c([&](const Command& x) { return prompt.run(x); }, [&](const Command& x) { return prompt.check(x); });
        for (int v : toolbar)
            QVERIFY(c.submit(command("toolbar", v == 2 ? std::nullopt : std::optional<bool>(v == 1))).ok);
        // No events have run since the first submit, so whatever followed it must still be held
        // back.
        QCOMPARE(prompt.layouts, 1);
        // Where the prompt already holds the expected state, as in "set, set", this passes at
        // once; the wait below then gives the second layout time to happen.
        QTRY_COMPARE_WITH_TIMEOUT(prompt.toolbarHidden, hidden, 2000);
        // And no later change comes: time for one to come, were it to.
        QTest::qWait(int(ActionCoalescer::shortestSpacingMs) * 2);
        QCOMPARE(prompt.layouts, layouts);
        QCOMPARE(prompt.toolbarHidden, hidden);
    }

    // Speed changes pass a waiting change; anything else lets it be made first.
    void orderWhereItMatters()
    {
        FakePrompt prompt;
        ActionCoalescer c([&](const Command& x) { return prompt.run(x); }, [&](const Command& x) { return prompt.check(x); });
        c.submit(command("mirror", true));
        c.submit(command("mirror", false));
        // The second mirror change is still waiting here. Speed goes ahead of it, whereas "top"
        // further down forces it out first, so mirror appears before top in the list.
        c.submit(command("speed"));
        QCOMPARE(prompt.made, (QStringList{"mirror", "speed"}));
        c.submit(command("top"));
        QCOMPARE(prompt.made, (QStringList{"mirror", "speed", "mirror", "top"}));
        QCOMPARE(prompt.mirrored, false);
    }

    // A change that could not be made now is refused at once and merges with nothing.
    void refusedAtOnce()
    {
        FakePrompt prompt;
        ActionCoalescer c([&](const Command& x) { return prompt.run(x); }, [&](const Command& x) { return prompt.check(x); });
        QVERIFY(c.submit(command("toolbar", true)).ok);
        prompt.shown = false;
        // Coming right after the first change, this one would normally be held back and reported
        // as ok. The check callback lets submit refuse it while the caller can still be told why.
        const ActionReply refused = c.submit(command("toolbar", false));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("the prompt is not shown"));
        // Nothing is made later either: time for it to be made, were it to.
        QTest::qWait(int(ActionCoalescer::shortestSpacingMs) * 2);
        QCOMPARE(prompt.toolbarHidden, true);
        QCOMPARE(prompt.layouts, 1);
    }
};

int main(int argc, char* argv[])
{
    // The coalescer tests wait for later events, which need an application object to exist first.
    QCoreApplication app(argc, argv);
    tst_RemoteProtocol protocol;
    tst_ActionCoalescer coalescer;
    // A single bar runs both classes even when one fails, where a double bar would skip the second
    // after a failure. The result is zero only if both passed.
    return QTest::qExec(&protocol, argc, argv) | QTest::qExec(&coalescer, argc, argv);
}

#include "tst_remoteprotocol.moc"
