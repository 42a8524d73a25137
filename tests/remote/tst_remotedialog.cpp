// The Remote Control dialog and the server it runs inside the program.
#include "RemoteClient.h"
#include "TestSupport.h"
#include "app/RemoteControl.h"
#include "app/frmRemote.h"
#include "remote/RemoteSettings.h"
#include "state/Preferences.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using Module1::AppState;
using remotetest::Client;
using testsupport::ProgramFixture;

// Switches the remote off while the test's settings file is still the one in use.
struct RemoteOffAfterwards {
    // Declared after the fixture in each test, so it runs before the fixture goes, also when a
    // failed check returns early. The dialog is unloaded first, then the server is stopped.
    ~RemoteOffAfterwards()
    {
        frmRemote::instance().Unload();
        RemoteControl::instance().setEnabled(false);
    }
};

// Here the program's windows run inside the test process, and the waits in Client keep the event
// loop going for them too.
class tst_RemoteDialog : public QObject {
    Q_OBJECT
    quint16 port = 0;

    // Reads the value by its name in the file instead of through the program's own settings
    // functions. A key that was not written gives an empty string.
    QString storedRemote(ProgramFixture& fx, const QString& key)
    {
        QSettings s(fx.settingsPath, QSettings::IniFormat);
        return s.value(QStringLiteral("Remote/") + key).toString();
    }

private slots:
    // Runs before each test, so every one gets a port of its own choosing.
    void init() { port = remotetest::freePort(); }

    void switchedOnFromTheMenu()
    {
        ProgramFixture fx;
        RemoteOffAfterwards off;
        // Has to be stored before the remote is switched on: the expected address and the clients
        // below use this port.
        remote::writeRemotePort(port);
        frmMain::instance().Show();
        frmMain::instance().mnuRemoteControl().trigger();
        frmRemote& dialog = frmRemote::instance();
        // Opening the dialog alone switches nothing on and shows no address.
        QVERIFY(dialog.form().isVisible());
        QVERIFY(!dialog.chkEnabled().isChecked());
        QVERIFY(!RemoteControl::instance().listening());
        QVERIFY(dialog.lblAddress().text().isEmpty());

        dialog.chkEnabled().click();

        QVERIFY(RemoteControl::instance().listening());
        QCOMPARE(storedRemote(fx, QStringLiteral("Enabled")), QStringLiteral("True"));
        QCOMPARE(storedRemote(fx, QStringLiteral("Network")), QString()); // never asked for
        const QString token = storedRemote(fx, QStringLiteral("Token"));
        QCOMPARE(token.size(), 32);
        // The address on screen is this computer's own, without the pairing code; the QR code has it.
        QCOMPARE(dialog.lblAddress().text(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
        QVERIFY(!dialog.lblAddress().text().contains(token));
        QVERIFY(!dialog.picCode().pixmap().isNull());
        QVERIFY(dialog.lblToken().text().isEmpty());
        dialog.cmdShowCode().click();
        QVERIFY(dialog.lblToken().text().contains(token));

        Client phone(port);
        QVERIFY(phone.open());
        QVERIFY(phone.hello(token));
        // The phone having its state does not mean that the label has been updated yet, so this
        // one is polled.
        QTRY_VERIFY(dialog.lblStatus().text().contains(QStringLiteral("1 device")));

        // Off again: the port is given back.
        dialog.chkEnabled().click();
        QVERIFY(!RemoteControl::instance().listening());
        QVERIFY(phone.waitClosed());
        // A new client proves that the port no longer accepts connections, beyond the paired one
        // having been dropped.
        Client late(port);
        QVERIFY(!late.open());
    }

    void newCodeDropsThePaired()
    {
        ProgramFixture fx;
        RemoteOffAfterwards off;
        remote::writeRemotePort(port);
        frmMain::instance().Show();
        frmRemote& dialog = frmRemote::instance();
        dialog.Show();
        dialog.chkEnabled().click();
        const QString oldToken = storedRemote(fx, QStringLiteral("Token"));
        Client phone(port);
        QVERIFY(phone.open());
        QVERIFY(phone.hello(oldToken));
        QTRY_COMPARE(RemoteControl::instance().pairedClients(), 1);

        // Asked first, No the default: the code and the paired phone stay.
        dialog.cmdNewCode().click();
        // No answer was queued, so the question is recorded and taken as No.
        QCOMPARE(fx.questions.size(), size_t(1));
        QVERIFY2(fx.questions.back().text.contains(QStringLiteral("1 device")), qPrintable(fx.questions.back().text));
        QCOMPARE(storedRemote(fx, QStringLiteral("Token")), oldToken);
        // Runs the full 300 ms when all is well: the phone has to stay connected throughout.
        QVERIFY(!phone.waitClosed(300));
        QCOMPARE(RemoteControl::instance().pairedClients(), 1);

        // Queued before the click, because the question is asked and answered while the click is
        // handled.
        fx.answers.push_back(true);
        dialog.cmdNewCode().click();

        const QString newToken = storedRemote(fx, QStringLiteral("Token"));
        QVERIFY(newToken != oldToken);
        QCOMPARE(newToken.size(), 32);
        QVERIFY(phone.waitClosed());
        Client withOld(port);
        // Connecting works without a valid code; the refusal comes only with the hello.
        QVERIFY(withOld.open());
        QVERIFY(!withOld.hello(oldToken));
        Client withNew(port);
        QVERIFY(withNew.open());
        QVERIFY(withNew.hello(newToken));
    }

    void portInUseIsReported()
    {
        ProgramFixture fx;
        RemoteOffAfterwards off;
        QTcpServer squatter;
        // Keeps the port occupied until the test ends, so the server cannot bind it.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, port));
        remote::writeRemotePort(port);
        frmMain::instance().Show();
        frmRemote& dialog = frmRemote::instance();
        dialog.Show();
        dialog.chkEnabled().click();
        QVERIFY(!RemoteControl::instance().listening());
        // The box shows what was asked for, not whether the server runs; the status text names the
        // port that failed.
        QVERIFY(dialog.chkEnabled().isChecked());
        QVERIFY2(dialog.lblStatus().text().contains(QString::number(port)), qPrintable(dialog.lblStatus().text()));
    }

    void clickerKeysMenuItem()
    {
        ProgramFixture fx;
        RemoteOffAfterwards off;
        frmMain::instance().Show();
        QAction& item = frmMain::instance().mnuClickerKeys();
        QCOMPARE(item.text(), QStringLiteral("&Clicker Keys"));
        QVERIFY(!item.isChecked());
        QVERIFY(!AppState.ClickerKeysOn);
        // Tells a preference never written from one stored as "False".
        QCOMPARE(fx.storedPreference(prefs::clickerKey), QStringLiteral("<absent>"));
        item.trigger();
        QVERIFY(AppState.ClickerKeysOn);
        QCOMPARE(fx.storedPreference(prefs::clickerKey), QStringLiteral("True"));
        // The next run starts with it on.
        ProgramFixture::reset();
        frmMain::instance().Show();
        QVERIFY(AppState.ClickerKeysOn);
        QVERIFY(frmMain::instance().mnuClickerKeys().isChecked());
        frmMain::instance().mnuClickerKeys().trigger();
        // Switching off stores "False"; it does not remove the key.
        QCOMPARE(fx.storedPreference(prefs::clickerKey), QStringLiteral("False"));
    }
};

// Sets up a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_RemoteDialog)
#include "tst_remotedialog.moc"
