/*
 * Calls the message parser, the reply builders, the token functions and the throttle directly,
 * with no server or socket between. Qt Test fills a table from each slot ending in _data, then
 * runs the slot of the same name once per row; QFETCH finds a column by its name and needs the
 * type it was added with. The parsers answer with a variant, so a test first settles which
 * alternative came back and then looks inside it. The slots share no state: whatever a test needs
 * it builds itself, so they may run alone or in any order.
 */
#include "remote/AuthThrottle.h"
#include "remote/PairingToken.h"
#include "remote/RemoteProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace remote;

// The test table keeps its cells by meta type, so the optionals used as columns are declared to Qt
// here, outside any namespace as the macro demands.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<bool>)

class tst_RemoteProtocol : public QObject {
    Q_OBJECT
private slots:
    void actionMessages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<int>>("value");
        QTest::addColumn<std::optional<int>>("delta");
        QTest::addColumn<std::optional<bool>>("hidden");
        QTest::addColumn<std::optional<bool>>("on");
        // Typed empties: a bare std::nullopt would not have the column's type, which the table
        // checks as the row is filled.
        const std::optional<int> noInt;
        const std::optional<bool> noBool;
        QTest::newRow("plain") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"id\":7}") << "faster" << noInt << noInt << noBool << noBool;
        QTest::newRow("value") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":-53}") << "speed" << std::optional(-53) << noInt << noBool << noBool;
        // JSON has one number type, so 2.0 counts as the whole number 2; the 2.5 among the bad
        // messages does not.
        QTest::newRow("whole number written as a fraction") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"delta\":2.0}") << "speed" << noInt << std::optional(2) << noBool << noBool;
        // The type stands second here, as the order of keys must not matter, and false has to
        // arrive as a value, distinct from a parameter left out.
        QTest::newRow("hidden") << QByteArray("{\"action\":\"toolbar\",\"type\":\"action\",\"hidden\":false}") << "toolbar" << noInt << noInt << std::optional(false) << noBool;
        QTest::newRow("on") << QByteArray("{\"type\":\"action\",\"action\":\"mirror\",\"on\":true}") << "mirror" << noInt << noInt << noBool << std::optional(true);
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
        const auto* parsed = std::get_if<ActionMessage>(&message);
        // get_if gives null for any other alternative; QVERIFY then leaves the test before the
        // pointer is used.
        QVERIFY(parsed);
        QCOMPARE(parsed->command.action, action);
        // Whole optionals are compared, so a parameter the message lacks must come back empty: for
        // the plain row a value of 0 would fail.
        QCOMPARE(parsed->command.value, value);
        QCOMPARE(parsed->command.delta, delta);
        QCOMPARE(parsed->command.hidden, hidden);
        QCOMPARE(parsed->command.on, on);
    }

    void badMessages_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Only a fragment of the error text, looked for with contains(), so the wording around it
        // may change.
        QTest::addColumn<QString>("message");
        // Whether the error still carries the sender's id. It can only where the text parsed as an
        // object and the id is a number.
        QTest::addColumn<bool>("keepsId");
        QTest::newRow("not JSON") << QByteArray("faster") << "malformed JSON" << false;
        QTest::newRow("cut short") << QByteArray("{\"type\":\"action\",\"action\":\"fas") << "malformed JSON" << false;
        QTest::newRow("an array") << QByteArray("[\"action\",\"faster\"]") << "object was expected" << false;
        QTest::newRow("empty") << QByteArray() << "malformed JSON" << false;
        // The padding alone is over 4096 bytes. The pad key is unknown too, but the complaint has
        // to be about the size.
        QTest::newRow("too large") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"pad\":\"") + QByteArray(4100, 'x') + QByteArray("\"}") << "too large" << false;
        QTest::newRow("unknown type") << QByteArray("{\"type\":\"jump\",\"id\":3}") << "unknown message type" << true;
        QTest::newRow("no type") << QByteArray("{\"action\":\"faster\",\"id\":3}") << "unknown message type" << true;
        QTest::newRow("action not a string") << QByteArray("{\"type\":\"action\",\"action\":5,\"id\":3}") << "unknown action" << true;
        QTest::newRow("action with odd characters") << QByteArray("{\"type\":\"action\",\"action\":\"../etc\",\"id\":3}") << "unknown action" << true;
        QTest::newRow("action name too long") << QByteArray("{\"type\":\"action\",\"action\":\"") + QByteArray(40, 'a') + QByteArray("\",\"id\":3}") << "unknown action" << true;
        QTest::newRow("fraction") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":2.5,\"id\":3}") << "whole number" << true;
        QTest::newRow("number as text") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":\"20\",\"id\":3}") << "whole number" << true;
        // A whole number as a double, yet far outside int; converting it without a range check
        // would be undefined behaviour.
        QTest::newRow("beyond int") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":1e300,\"id\":3}") << "whole number" << true;
        QTest::newRow("boolean as number") << QByteArray("{\"type\":\"action\",\"action\":\"mirror\",\"on\":1,\"id\":3}") << "true or false" << true;
        QTest::newRow("unknown parameter") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"by\":2,\"id\":3}") << "unknown parameter" << true;
        QTest::newRow("id not a number") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"id\":\"7\"}") << "id must be a number" << false;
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
        QVERIFY2(bad->message.contains(message), qPrintable(bad->message));
        QCOMPARE(bad->id.has_value(), keepsId);
        // Each row that keeps its id sends 3.
        if (keepsId)
            QCOMPARE(*bad->id, 3.0);
    }

    void hello()
    {
        const ClientMessage parsed = parseClientMessage("{\"type\":\"hello\",\"token\":\"abc\"}");
        QVERIFY(std::holds_alternative<Hello>(parsed));
        QCOMPARE(std::get<Hello>(parsed).token, QStringLiteral("abc"));
    }

    void actionBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        // No body means no parameters, so it passes here, while an empty message over the socket
        // is malformed JSON.
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("blank") << QByteArray(" \r\n") << true;
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("value") << QByteArray("{\"value\": 20}") << true;
        // The action's name comes separately, as the first argument of parseActionBody, so type
        // and action have no role in a body and are refused as parameters.
        QTest::newRow("envelope keys are parameters here") << QByteArray("{\"type\":\"action\"}") << false;
        QTest::newRow("malformed") << QByteArray("{\"value\": ") << false;
        // Valid JSON of 11 bytes with 4096 blanks after it, 4107 in all: only the size can make it
        // fail.
        QTest::newRow("too large") << QByteArray("{\"value\":1}") + QByteArray(4096, ' ') << false;
    }
    void actionBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        const auto parsed = parseActionBody(QStringLiteral("speed"), body);
        QCOMPARE(std::holds_alternative<Command>(parsed), ok);
    }

    void repliesCarryTheId()
    {
        // Compared as parsed objects, so neither the order of keys nor the spacing matters.
        QCOMPARE(QJsonDocument::fromJson(okReply(7)).object(), (QJsonObject{{"type", "ok"}, {"id", 7}}));
        // Without an id the key is left out altogether; an id of null would make the objects
        // differ.
        QCOMPARE(QJsonDocument::fromJson(errorReply(QStringLiteral("no"), std::nullopt)).object(),
                 (QJsonObject{{"type", "error"}, {"message", "no"}}));
        // The state's fields lie beside the type, not in an object of their own.
        QCOMPARE(QJsonDocument::fromJson(stateMessage({{"speed", 3}})).object(), (QJsonObject{{"type", "state"}, {"speed", 3}}));
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("presented");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "0123456789abcdef0123456789abcdef" << "0123456789abcdef0123456789abcdef" << true;
        QTest::newRow("last character differs") << "0123456789abcdef0123456789abcdee" << "0123456789abcdef0123456789abcdef" << false;
        QTest::newRow("a prefix") << "0123456789abcdef" << "0123456789abcdef0123456789abcdef" << false;
        QTest::newRow("longer") << "0123456789abcdef0123456789abcdef0" << "0123456789abcdef0123456789abcdef" << false;
        // Equal strings that still must not match: where no token is set, presenting none must not
        // let anyone in.
        QTest::newRow("empty against empty") << "" << "" << false;
        QTest::newRow("case matters") << "0123456789ABCDEF0123456789abcdef" << "0123456789abcdef0123456789abcdef" << false;
    }
    void tokens()
    {
        QFETCH(QString, presented);
        QFETCH(QString, expected);
        QFETCH(bool, match);
        QCOMPARE(tokensMatch(presented, expected), match);
    }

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

    void throttle()
    {
        // The throttle is told the time in milliseconds with each call, so the test crosses long
        // pauses without waiting.
        AuthThrottle t;
        const QHostAddress a(QStringLiteral("192.0.2.1"));
        const QHostAddress mappedA(QStringLiteral("::ffff:192.0.2.1"));
        const QHostAddress b(QStringLiteral("192.0.2.2"));
        for (int i = 0; i < AuthThrottle::freeFailures - 1; ++i) {
            t.failed(a, 0);
            QVERIFY(t.mayTry(a, 0));
        }
        // The failure numbered freeFailures is the first to start a pause; the ones before it cost
        // nothing.
        t.failed(a, 0);
        QVERIFY(!t.mayTry(a, 0));
        QVERIFY(!t.mayTry(mappedA, 500)); // the same peer over IPv6
        QVERIFY(t.mayTry(b, 0));          // others are not held up
        // The pause ends at exactly its length, not a millisecond later.
        QVERIFY(t.mayTry(a, AuthThrottle::firstPauseMs));
        t.failed(a, 1000); // each further failure doubles the pause
        QVERIFY(!t.mayTry(a, 1000 + AuthThrottle::firstPauseMs));
        QVERIFY(t.mayTry(a, 1000 + 2 * AuthThrottle::firstPauseMs));
        // With the one at 1000 these make 21 failures past the first pause; doubling each time
        // would give over two million times that pause, so the cap must hold.
        for (int i = 0; i < 20; ++i)
            t.failed(a, 5000);
        QVERIFY(!t.mayTry(a, 5000 + AuthThrottle::longestPauseMs - 1));
        QVERIFY(t.mayTry(a, 5000 + AuthThrottle::longestPauseMs));
        t.succeeded(a);
        // Had the success not cleared the count, this failure would start another longest pause.
        t.failed(a, 200000);
        QVERIFY(t.mayTry(a, 200000)); // a success starts the count afresh
    }

    void throttleForgetsOnlyWhatIsLongOver()
    {
        AuthThrottle t;
        const QHostAddress a(QStringLiteral("192.0.2.1"));
        for (int i = 0; i < AuthThrottle::freeFailures - 1; ++i)
            t.failed(a, 1000);
        // One failure short of a pause. The next one brings it on only if forgetOld kept the
        // count, which is what the refusal below shows.
        t.forgetOld(2000); // recent failures still count
        t.failed(a, 2000);
        QVERIFY(!t.mayTry(a, 2000));
        // Three longest pauses after the last failure the record is dropped, so the failure that
        // follows counts as a first one and brings no pause.
        t.forgetOld(2000 + 3 * AuthThrottle::longestPauseMs);
        t.failed(a, 2000 + 3 * AuthThrottle::longestPauseMs);
        QVERIFY(t.mayTry(a, 2000 + 3 * AuthThrottle::longestPauseMs));
    }
};

QTEST_GUILESS_MAIN(tst_RemoteProtocol)
#include "tst_remoteprotocol.moc"
