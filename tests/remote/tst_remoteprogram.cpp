// The remote control of the real program, over real sockets on the loopback address: the program
// runs as its own process, the test is its client.
#include "RemoteClient.h"
#include "prompt/Timing.h"
#include "remote/AuthThrottle.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace remotetest;

namespace {

const QString token = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

QJsonObject withValue(int v) { return {{"value", v}}; }

} // namespace

class tst_RemoteProgram : public QObject {
    Q_OBJECT
    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<Client> client;

    // A program whose prompt shows a long script, with one paired client, as each test starts.
    void freshProgram(bool network = false)
    {
        client.reset();
        program = std::make_unique<RunningProgram>(token, network);
        QVERIFY2(program->start(QStringLiteral(LECTAVO_PROGRAM)), qPrintable(program->failure()));
        client = std::make_unique<Client>(program->port());
        QVERIFY(client->open());
        QVERIFY(client->hello(token));
        // The script named on the command line is still loading as the server starts to answer;
        // until it is in, Show is refused for want of a script.
        Reply shown;
        QVERIFY(QTest::qWaitFor(
            [&] {
                shown = client->act("show");
                return shown.ok || !shown.message.contains(QStringLiteral("no script is loaded"));
            },
            20000));
        QVERIFY2(shown.ok, qPrintable(shown.message));
        QVERIFY(client->waitForState([](const QJsonObject& s) { return s["shown"].toBool(); }));
    }

    QJsonObject stateNow() { return httpRequest(program->port(), "GET", "/api/state", "", token).json(); }

    // The state at each speed, standing where the prompt stands now.
    QList<QJsonObject> statesAtSpeeds(const QList<int>& speeds)
    {
        QList<QJsonObject> states;
        for (int v : speeds) {
            if (!client->act("speed", withValue(v)).ok)
                return {};
            states << stateNow();
        }
        return states;
    }

private slots:
    void cleanup()
    {
        client.reset();
        program.reset();
    }

    // Every action and what it does to the prompt, seen in the state the program pushes.
    void everyAction_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QJsonArray>("parameters");
        QTest::addColumn<QJsonObject>("expected");
        const auto row = [](const char* name, QStringList actions, QJsonArray params, QJsonObject expected) {
            QTest::newRow(name) << actions << params << expected;
        };
        row("forward starts", {"speed", "forward"}, {withValue(-7), QJsonObject()}, {{"scrolling", true}, {"speed", 1}});
        row("forward again stops", {"forward", "forward"}, {QJsonObject(), QJsonObject()}, {{"scrolling", false}, {"speed", 10}});
        // From the end: at the top a reverse run stops again on its next tick.
        row("reverse starts at -1", {"end", "speed", "reverse"}, {QJsonObject(), withValue(20), QJsonObject()},
            {{"scrolling", true}, {"speed", -1}});
        row("stop", {"forward", "stop"}, {QJsonObject(), QJsonObject()}, {{"scrolling", false}});
        row("faster", {"speed", "faster"}, {withValue(20), QJsonObject()}, {{"speed", 21}});
        row("slower", {"speed", "slower"}, {withValue(20), QJsonObject()}, {{"speed", 19}});
        row("speed delta", {"speed", "speed"}, {withValue(20), QJsonObject{{"delta", -30}}}, {{"speed", -10}});
        row("toolbar hidden", {"toolbar"}, {QJsonObject{{"hidden", true}}}, {{"toolbarHidden", true}});
        row("toolbar toggles", {"toolbar", "toolbar"}, {QJsonObject{{"hidden", true}}, QJsonObject()},
            {{"toolbarHidden", false}});
        row("mirror on", {"mirror"}, {QJsonObject{{"on", true}}}, {{"mirrored", true}});
        row("end then top", {"end", "top"}, {QJsonObject(), QJsonObject()}, {{"position", 0.0}});
        row("close", {"close"}, {QJsonObject()}, {{"shown", false}, {"scrolling", false}});
        row("close then show", {"close", "show"}, {QJsonObject(), QJsonObject()}, {{"shown", true}});
    }
    void everyAction()
    {
        QFETCH(QStringList, actions);
        QFETCH(QJsonArray, parameters);
        QFETCH(QJsonObject, expected);
        freshProgram();
        for (int i = 0; i < actions.size(); ++i) {
            const Reply reply = client->act(actions[i], parameters[i].toObject());
            QVERIFY2(reply.ok, qPrintable(actions[i] + QStringLiteral(": ") + reply.message));
        }
        QVERIFY2(client->waitForState([&](const QJsonObject& s) {
            for (auto it = expected.begin(); it != expected.end(); ++it)
                if (s.value(it.key()) != it.value())
                    return false;
            return true;
        }),
                 qPrintable(client->lastStateText()));
    }

    // The running order over the WebSocket: markers set by name at the reading height, the state's
    // stories with their targets, going to one by name and by index and to the previous one,
    // while stopped and while the run goes on at its speed.
    void storiesOverTheRemote()
    {
        freshProgram();
        QVERIFY(client->act("setMarker", QJsonObject{{"name", "Open"}}).ok);
        // A third of the way down, at full speed, for the middle story.
        QVERIFY(client->act("speed", withValue(53)).ok);
        QVERIFY(client->act("forward").ok);
        QVERIFY2(client->waitForState([](const QJsonObject& s) { return s["paragraph"].toInt() > 100; }),
                 qPrintable(client->lastStateText()));
        QVERIFY(client->act("stop").ok);
        QVERIFY(client->act("speed", withValue(10)).ok);
        QVERIFY(client->act("setMarker", QJsonObject{{"name", "Middle"}}).ok);
        QVERIFY(client->act("end").ok);
        QVERIFY(client->act("setMarker", QJsonObject{{"name", "Close [0:30]"}}).ok);
        QVERIFY2(client->waitForState([](const QJsonObject& s) { return s["markers"].toArray().size() == 3; }),
                 qPrintable(client->lastStateText()));
        const QJsonArray markers = stateNow()["markers"].toArray();
        QCOMPARE(markers[0].toObject()["name"].toString(), QStringLiteral("Open"));
        QCOMPARE(markers[0].toObject()["target"], QJsonValue(QJsonValue::Null));
        QCOMPARE(markers[2].toObject()["name"].toString(), QStringLiteral("Close"));
        QCOMPARE(markers[2].toObject()["target"].toDouble(), 30.0);
        QVERIFY(markers[0].toObject()["seconds"].toDouble() > 0);
        const int middleParagraph = markers[1].toObject()["paragraph"].toInt();
        QVERIFY(middleParagraph > markers[0].toObject()["paragraph"].toInt());
        QVERIFY(markers[2].toObject()["paragraph"].toInt() > middleParagraph);
        const auto atStory = [](int index, int paragraph) {
            return [index, paragraph](const QJsonObject& s) {
                return s["marker"] == QJsonValue(index) && s["paragraph"].toInt() == paragraph;
            };
        };

        QVERIFY(client->act("marker", QJsonObject{{"name", "open"}}).ok);
        const int openParagraph = markers[0].toObject()["paragraph"].toInt();
        QVERIFY2(client->waitForState(atStory(0, openParagraph)), qPrintable(client->lastStateText()));
        QVERIFY(client->act("forward").ok);
        QVERIFY(client->act("marker", QJsonObject{{"index", 1}}).ok);
        QVERIFY2(client->waitForState([&](const QJsonObject& s) {
            return atStory(1, middleParagraph)(s) && s["scrolling"].toBool() && s["speed"].toInt() == 10;
        }),
                 qPrintable(client->lastStateText()));
        QVERIFY(client->act("previousMarker").ok);
        QVERIFY2(
            client->waitForState([&](const QJsonObject& s) { return atStory(0, openParagraph)(s) && s["scrolling"].toBool(); }),
            qPrintable(client->lastStateText()));
        QVERIFY(client->act("stop").ok);
        QVERIFY(client->act("removeMarker").ok);
        QVERIFY2(client->waitForState([](const QJsonObject& s) { return s["markers"].toArray().size() == 2; }),
                 qPrintable(client->lastStateText()));

        // Requests that make no sense change nothing and say why.
        const Reply both = client->act("marker", QJsonObject{{"name", "Close"}, {"index", 0}});
        QVERIFY(!both.ok);
        QVERIFY2(both.message.contains(QStringLiteral("either an index or a name")), qPrintable(both.message));
        QVERIFY(!client->act("marker", QJsonObject{{"index", 5}}).ok);
        QVERIFY(!client->act("marker", QJsonObject{{"name", "Sport"}}).ok);
        QVERIFY(!client->act("marker", QJsonObject{{"name", 12}}).ok);
        QVERIFY(!client->act("nextMarker", QJsonObject{{"name", "Close"}}).ok);
        QVERIFY(!client->act("setMarker", QJsonObject{{"name", QString(300, QLatin1Char('x'))}}).ok);
        QCOMPARE(stateNow()["markers"].toArray().size(), 2);
    }

    // End brings the end mark into view: the view stands at the end of its range, with one of the
    // last paragraphs at the reading height.
    void endShowsTheLastParagraphs()
    {
        freshProgram();
        QVERIFY(client->act("end").ok);
        QVERIFY2(client->waitForState([](const QJsonObject& s) {
            return s["position"].toDouble() > 0.95 && s["paragraph"].toInt() > s["paragraphs"].toInt() - 12;
        }),
                 qPrintable(client->lastStateText()));
    }

    // While the prompt scrolls the phone sees it move, ten times a second at most.
    void statePushesWhileScrolling()
    {
        freshProgram();
        QVERIFY(client->act("speed", withValue(50)).ok);
        QVERIFY(client->act("forward").ok);
        client->clearStates();
        QTest::qWait(2000);
        const QList<QJsonObject> states = client->states();
        QVERIFY2(states.size() >= 8 && states.size() <= 22, qPrintable(QString::number(states.size())));
        QVERIFY(states.last()["position"].toDouble() > states.first()["position"].toDouble());
        QVERIFY(states.last()["paragraph"].toInt() > 0);
        QVERIFY(states.last()["paragraphs"].toInt() >= 300);
        // The clock runs and the time left runs down.
        for (qsizetype i = 1; i < states.size(); ++i) {
            QVERIFY(states[i]["elapsed"].toDouble() > states[i - 1]["elapsed"].toDouble());
            QVERIFY(states[i]["left"].toDouble() < states[i - 1]["left"].toDouble());
        }
        // And when it stops, that shows too.
        QVERIFY(client->act("stop").ok);
        QVERIFY(client->waitForState([](const QJsonObject& s) { return !s["scrolling"].toBool(); }));
    }

    // The reading time in the state: the time left and the words per minute follow from the
    // prompt's own layout, its position and its speed, as the timing works them out; at speed 0
    // there are none. Elapsed counts scrolling time only.
    void readingTime()
    {
        freshProgram();
        const QList<int> speeds = {1, 7, 33, 50, 51, 53, -10, -52};
        // Once the script is laid out on the prompt's screen, the view stands at the top.
        QVERIFY2(
            client->waitForState([](const QJsonObject& s) { return s["paragraphs"].toInt() >= 300 && s["position"] == 0.0; }),
            qPrintable(client->lastStateText()));
        QJsonObject top = stateNow();
        QCOMPARE(top["elapsed"].toDouble(), 0.0);

        // Speed 1 moves one pixel per 50 ms tick: its time left from the top is the scroll range.
        QVERIFY(client->act("speed", withValue(1)).ok);
        const std::int32_t range = std::int32_t(std::llround(stateNow()["left"].toDouble() * prompt::pixelsPerSecond(1)));
        QVERIFY2(range > 10000, qPrintable(QString::number(range)));
        const auto expectedLeft = [&](const QJsonObject& s) {
            prompt::ScrollState at;
            at.position = std::int32_t(std::llround(s["position"].toDouble() * range));
            at.scrollMaximum = range;
            at.sliderValue = s["speed"].toInt();
            return *prompt::secondsLeft(at);
        };
        // The words per minute over the pixels per second: the words per pixel at the reading height.
        const auto wordsPerPixel = [](const QJsonObject& s) {
            return s["wpm"].toDouble() / 60 / prompt::pixelsPerSecond(s["speed"].toInt());
        };
        // The states at every speed where the prompt stands; what does not fit, if anything.
        QList<QJsonObject> states;
        const auto misfitAtEverySpeed = [&]() -> QString {
            states = statesAtSpeeds(speeds);
            if (states.size() != speeds.size())
                return QStringLiteral("a speed was refused");
            for (const QJsonObject& s : std::as_const(states))
                if (!s["left"].isDouble() || !s["wpm"].isDouble() || std::abs(s["left"].toDouble() - expectedLeft(s)) > 1e-9 ||
                    std::abs(wordsPerPixel(s) - wordsPerPixel(states.first())) > 1e-9 * wordsPerPixel(states.first()))
                    return QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact));
            return QString();
        };
        QString misfit = misfitAtEverySpeed();
        QVERIFY2(misfit.isEmpty(), qPrintable(QStringLiteral("at the top: ") + misfit));
        QVERIFY(client->act("speed", withValue(0)).ok);
        top = stateNow();
        QVERIFY2(top["left"].isNull() && top["wpm"].isNull(), qPrintable(client->lastStateText()));

        // A run at 4000 px a second, well into the script, where its paragraphs wrap alike; elapsed
        // lies between the moments the run surely went on and those it surely did not, and the
        // text moved no faster than the speed.
        QVERIFY(client->act("speed", withValue(52)).ok);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(client->act("forward").ok);
        const double started = clock.nsecsElapsed() / 1e9;
        QVERIFY2(client->waitForState([](const QJsonObject& s) { return s["paragraph"].toInt() >= 20; }, 20000),
                 qPrintable(client->lastStateText()));
        const double stopping = clock.nsecsElapsed() / 1e9;
        QVERIFY(client->act("stop").ok);
        const double stopped = clock.nsecsElapsed() / 1e9;
        const QJsonObject mid = stateNow();
        const double elapsed = mid["elapsed"].toDouble();
        QVERIFY2(elapsed >= stopping - started - 0.01 && elapsed <= stopped + 0.01,
                 qPrintable(QStringLiteral("%1 s, run between %2 and %3 s").arg(elapsed).arg(stopping - started).arg(stopped)));
        const double moved = mid["position"].toDouble() * range;
        QVERIFY2(moved <= elapsed * prompt::pixelsPerSecond(52) + 8, qPrintable(QString::number(moved)));

        // Standing still the clock stands too, at any speed.
        misfit = misfitAtEverySpeed();
        QVERIFY2(misfit.isEmpty(), qPrintable(QStringLiteral("after the run: ") + misfit));
        for (const QJsonObject& s : std::as_const(states))
            QCOMPARE(s["elapsed"].toDouble(), elapsed);

        // The words per pixel at the reading height are the script's: twelve words a paragraph,
        // over the pixels between the paragraphs at the reading height at the top and at the end.
        // The lines within a quarter page of the reading height hold a dozen words or so, one more
        // or less as the lines fall: within 15 %.
        const double wordsPerPixelHere = wordsPerPixel(states.first());
        QVERIFY(client->act("end").ok);
        const QJsonObject end = stateNow();
        QVERIFY2(end["position"].toDouble() > 0.99, qPrintable(client->lastStateText()));
        const int paragraphsPassed = end["paragraph"].toInt() - top["paragraph"].toInt();
        const double scriptWordsPerPixel = 12.0 * paragraphsPassed / (end["position"].toDouble() * range);
        QVERIFY2(std::abs(wordsPerPixelHere / scriptWordsPerPixel - 1) < 0.15,
                 qPrintable(QStringLiteral("%1 words per pixel at the reading height, %2 over the script")
                                .arg(wordsPerPixelHere)
                                .arg(scriptWordsPerPixel)));
        // At the end the reading height stands below the script's last words; no words pass there.
        misfit = misfitAtEverySpeed();
        QVERIFY2(misfit.isEmpty(), qPrintable(QStringLiteral("at the end: ") + misfit));
        QCOMPARE(states.first()["wpm"].toDouble(), 0.0);
        // Top starts the clock over.
        QVERIFY(client->act("top").ok);
        QCOMPARE(stateNow()["elapsed"].toDouble(), 0.0);
    }

    // Toolbar and mirror changes faster than the prompt should lay the script out are merged, each
    // answered at once: the prompt ends in the state the last of them asked for, toggles counted.
    void mergedChangesEndInTheLastState()
    {
        freshProgram();
        const QList<QJsonObject> toolbar = {{{"hidden", true}}, {}, {{"hidden", false}}, {}, {}, {{"hidden", true}}, {}};
        const QList<QJsonObject> mirror = {{}, {{"on", false}}, {}, {{"on", true}}, {}, {}, {}};
        for (qsizetype i = 0; i < toolbar.size(); ++i) {
            QVERIFY(client->act("toolbar", toolbar[i]).ok);
            QVERIFY(client->act("mirror", mirror[i]).ok);
            QVERIFY(client->act("speed", withValue(int(i))).ok);
        }
        // Hidden, then toggled: shown. On, then toggled three times: off.
        QVERIFY2(client->waitForState([](const QJsonObject& s) {
            return !s["toolbarHidden"].toBool() && !s["mirrored"].toBool() && s["speed"].toInt() == 6;
        }),
                 qPrintable(client->lastStateText()));
        // And stays there once the merged changes are made.
        QTest::qWait(500);
        const QJsonObject state = stateNow();
        QCOMPARE(state["toolbarHidden"].toBool(), false);
        QCOMPARE(state["mirrored"].toBool(), false);
    }

    void http()
    {
        freshProgram();
        HttpReply r = httpRequest(program->port(), "POST", "/api/speed", "{\"value\": 20}", token);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()["type"].toString(), QStringLiteral("ok"));
        r = httpRequest(program->port(), "POST", "/api/faster", "", token);
        QCOMPARE(r.status, 200);
        r = httpRequest(program->port(), "GET", "/api/state", "", token);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()["speed"].toInt(), 21);
        QCOMPARE(r.json()["shown"].toBool(), true);
        // The phone page needs no token, and loads nothing from elsewhere.
        r = httpRequest(program->port(), "GET", "/", "", QString());
        QCOMPARE(r.status, 200);
        QVERIFY(r.header("Content-Type").startsWith("text/html"));
        QVERIFY(r.header("Content-Security-Policy").contains("default-src 'none'"));
        QVERIFY(r.body.contains("<title>Lectavo Remote</title>"));
        static const QRegularExpression outside(QStringLiteral("(src|href)\\s*=\\s*[\"']?(https?:)?//"));
        QVERIFY(!QString::fromUtf8(r.body).contains(outside));
    }

    void badRequests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown action") << QByteArray("POST") << QByteArray("/api/jump") << QByteArray() << 404;
        QTest::newRow("files are not offered") << QByteArray("POST") << QByteArray("/api/save") << QByteArray() << 404;
        QTest::newRow("value out of range") << QByteArray("POST") << QByteArray("/api/speed") << QByteArray("{\"value\":54}")
                                            << 400;
        QTest::newRow("malformed JSON") << QByteArray("POST") << QByteArray("/api/speed") << QByteArray("{\"value\":") << 400;
        QTest::newRow("wrong type") << QByteArray("POST") << QByteArray("/api/mirror") << QByteArray("{\"on\":\"yes\"}") << 400;
        QTest::newRow("over 4 KB") << QByteArray("POST") << QByteArray("/api/faster") << QByteArray(5000, ' ') << 413;
        QTest::newRow("state is read only") << QByteArray("POST") << QByteArray("/api/state") << QByteArray() << 405;
        QTest::newRow("actions are posted") << QByteArray("GET") << QByteArray("/api/faster") << QByteArray() << 405;
        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/etc/passwd") << QByteArray() << 404;
    }
    void badRequests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        freshProgram();
        QVERIFY(client->act("speed", withValue(20)).ok);
        const HttpReply r = httpRequest(program->port(), method, path, body, token);
        QCOMPARE(r.status, status);
        const HttpReply state = httpRequest(program->port(), "GET", "/api/state", "", token);
        QCOMPARE(state.json()["speed"].toInt(), 20);
        QCOMPARE(state.json()["mirrored"].toBool(), false);
    }

    void badMessages_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("hasId");
        QTest::newRow("malformed JSON") << QByteArray("{\"type\":\"action\",") << false;
        QTest::newRow("unknown action") << QByteArray("{\"type\":\"action\",\"action\":\"jump\",\"id\":5}") << true;
        QTest::newRow("out of range") << QByteArray("{\"type\":\"action\",\"action\":\"speed\",\"value\":-54,\"id\":5}") << true;
        QTest::newRow("over 4 KB") << QByteArray("{\"type\":\"action\",\"action\":\"faster\",\"id\":5,\"x\":\"") +
                                          QByteArray(5000, 'x') + "\"}"
                                   << false;
        QTest::newRow("unknown type") << QByteArray("{\"type\":\"shutdown\",\"id\":5}") << true;
        QTest::newRow("not for the remote") << QByteArray("{\"type\":\"action\",\"action\":\"clear\",\"id\":5}") << true;
    }
    void badMessages()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, hasId);
        freshProgram();
        QVERIFY(client->act("speed", withValue(20)).ok);
        const Reply reply = client->sendRaw(message);
        QVERIFY(!reply.ok);
        QVERIFY(!reply.message.isEmpty());
        QCOMPARE(reply.id.has_value(), hasId);
        // The connection stays, and nothing changed.
        const HttpReply state = httpRequest(program->port(), "GET", "/api/state", "", token);
        QCOMPARE(state.json()["speed"].toInt(), 20);
        QVERIFY(client->act("faster").ok);
    }

    void tokenRules()
    {
        freshProgram();
        QCOMPARE(httpRequest(program->port(), "GET", "/api/state", "", QString()).status, 401);
        QCOMPARE(
            httpRequest(program->port(), "POST", "/api/faster", "", QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f1")).status,
            401);
        Client wrong(program->port());
        QVERIFY(wrong.open());
        QVERIFY(!wrong.hello(QStringLiteral("guess")));
        QVERIFY(wrong.waitClosed());
        // Whoever says nothing is dropped after five seconds.
        Client silent(program->port());
        QVERIFY(silent.open());
        QVERIFY(silent.waitClosed(8000));
        // Guessing on is slowed down: beyond the few answered at once, wrong tokens are answered late...
        for (int i = 0; i < remote::AuthThrottle::freePerSource; ++i)
            httpRequest(program->port(), "GET", "/api/state", "", QStringLiteral("nope"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(httpRequest(program->port(), "GET", "/api/state", "", QStringLiteral("nope")).status, 401);
        QVERIFY2(clock.elapsed() >= 500, qPrintable(QString::number(clock.elapsed())));
        // ...but the right token is answered at once, over HTTP and the WebSocket alike.
        QCOMPARE(httpRequest(program->port(), "GET", "/api/state", "", token).status, 200);
        Client meanwhile(program->port());
        QVERIFY(meanwhile.open());
        QVERIFY(meanwhile.hello(token));
        // Those already paired were never disturbed.
        QVERIFY(client->act("faster").ok);
    }

    void originOfTheConnectingPage()
    {
        freshProgram();
        // A client from a foreign page is refused, one from the page's own origin is not.
        Client foreign(program->port(), QStringLiteral("http://evil.example"));
        QVERIFY(foreign.open() == false || foreign.waitClosed());
        Client own(program->port(), QStringLiteral("http://127.0.0.1:%1").arg(program->port()));
        QVERIFY(own.open());
        QVERIFY(own.hello(token));
    }

    void connectionLimit()
    {
        freshProgram();
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 1; i < 16; ++i) { // the fixture's client is the first
            clients.push_back(std::make_unique<Client>(program->port()));
            QVERIFY(clients.back()->open());
            QVERIFY(clients.back()->hello(token));
        }
        Client seventeenth(program->port());
        QVERIFY(seventeenth.open());
        QVERIFY(!seventeenth.hello(token));
        QVERIFY(seventeenth.waitClosed());
        // A request with the token is still answered: HTTP has places of its own.
        QCOMPARE(httpRequest(program->port(), "GET", "/api/state", "", token).status, 200);
        // One leaves, another may come: once the program has seen the socket close, which a busy
        // machine may take seconds to get to.
        clients.pop_back();
        QVERIFY(QTest::qWaitFor(
            [&] {
                Client next(program->port());
                return next.open() && next.hello(token);
            },
            30000));
        QVERIFY(client->act("faster").ok);
    }

    // With Network "False" nothing but the loopback address listens; with "True" every address.
    void listensOnLoopbackOnly_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("this computer only") << false;
        QTest::newRow("the set's network") << true;
    }
    void listensOnLoopbackOnly()
    {
        QFETCH(bool, network);
        freshProgram(network);
        const QStringList listeners = listeningAddresses(program->port());
        QVERIFY(!listeners.isEmpty());
        for (const QString& address : listeners) {
            const bool loopback = QHostAddress(address).isLoopback();
            QVERIFY2(network ? !loopback : loopback, qPrintable(listeners.join(QLatin1Char(' '))));
        }
    }
};

QTEST_GUILESS_MAIN(tst_RemoteProgram)
#include "tst_remoteprogram.moc"
