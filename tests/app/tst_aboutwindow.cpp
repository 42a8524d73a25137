/*
 * Checks the About window against the running program: its layout, what closes it and what leaves
 * it open, and its two links. Each test builds an AboutFixture, which clears away an earlier
 * window, shows the main window and triggers the About item, so the test starts with frmAbout
 * loaded. The windows are shared instances reached through instance(), so the tests depend on the
 * fixture's clean-up between them. Link clicks end in the fixture's shell hook, which notes the
 * address in opened instead of starting a program.
 */
#include "TestSupport.h"
#include "app/frmAbout.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

using testsupport::ProgramFixture;

namespace {

// The main window shown and its Help menu's About item chosen, as the operator does it.
class AboutFixture : public ProgramFixture {
public:
    // ProgramFixture's constructor has already run, but its reset() unloads just the main and
    // prompt windows. An About window left open would still be loaded when the menu item is
    // triggered, so it has to go here.
    AboutFixture()
    {
        closeAbout();
        frmMain::instance().Show();
        frmMain::instance().mnuAbout().trigger();
    }
    // A derived destructor's body runs before the base destructor, so the About window goes while
    // the main window and the test hooks are still in place.
    ~AboutFixture() { closeAbout(); }

    static void closeAbout()
    {
        frmAbout::instance().Unload();
        // Carries out pending deferred deletions at once; otherwise they would wait for an event
        // loop, and an old window could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window has been the active one, so that losing that place can close it.
    static bool becameActive()
    {
        frmAbout& a = frmAbout::instance();
        // isLoaded() comes first so that form() is not asked for when the window is not loaded.
        return a.isLoaded() && QGuiApplication::focusWindow() == a.form().windowHandle();
    }
};

} // namespace

class tst_AboutWindow : public QObject {
    Q_OBJECT
private slots:
    void helpAboutShowsTheWindow()
    {
        AboutFixture fx;
        frmAbout& a = frmAbout::instance();
        QVERIFY(a.isLoaded());
        QWidget& w = a.form();
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("About Lectavo 2.0"));
        QCOMPARE(w.size(), QSize(550, 298));
        // Equal minimum and maximum sizes keep the operator from resizing the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.windowModality(), Qt::NonModal);
        // A tool window keeps out of the task bar.
        QCOMPARE(w.windowType(), Qt::Tool);
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!w.windowIcon().isNull());

        QCOMPARE(a.Picture1().geometry(), QRect(0, 0, 550, 219));
        QCOMPARE(a.Picture1().pixmap().size(), QSize(550, 218));
        QCOMPARE(a.lblAbout().geometry(), QRect(0, 224, 545, 17));
        QCOMPARE(a.lblAbout().text(), QString::fromUtf8(LECTAVO_NOTICE));
        QVERIFY(a.lblAbout().alignment() & Qt::AlignHCenter);
        QCOMPARE(a.lblSupport().text(), QStringLiteral("Questions & Technical Support"));
        QCOMPARE(a.lblSupport().geometry(), QRect(376, 256, 161, 17));
        QVERIFY(a.lblSupport().alignment() & Qt::AlignRight);
        QCOMPARE(a.cmdClose().text(), QStringLiteral("Close"));
        QCOMPARE(a.cmdClose().geometry(), QRect(232, 264, 81, 25));

        QCOMPARE(a.lblURL().text(), QString::fromUtf8(LECTAVO_SUPPORT_URL));
        QCOMPARE(a.lblEmail().text(), QString::fromUtf8(LECTAVO_SUPPORT_EMAIL));
        QVERIFY(a.lblURL().alignment() & Qt::AlignHCenter);
        QVERIFY(a.lblEmail().alignment() & Qt::AlignRight);
        for (QLabel* link : {static_cast<QLabel*>(&a.lblURL()), static_cast<QLabel*>(&a.lblEmail())}) {
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QVERIFY(link->font().underline());
            QCOMPARE(link->font().pointSizeF(), 8.25);
            QCOMPARE(link->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            // The whole address shows, however long the build's address is.
            QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(link->text()));
            QVERIFY(w.rect().contains(link->geometry()));
        }
        // Each link keeps its design anchor: the web address its centre, the e-mail its right edge.
        QCOMPARE(a.lblURL().geometry().center().x(), QRect(200, 240, 145, 17).center().x());
        // QRect counts its last pixel as inside, so right() is left + width - 1, here 392 + 145 -
        // 1 = 536. By the same count the web address's centre is (200 + 344) / 2 = 272.
        QCOMPARE(a.lblEmail().geometry().right(), QRect(392, 272, 145, 17).right());
    }

    void closeButtonClosesAndTheNextShowingIsNew()
    {
        AboutFixture fx;
        frmAbout& a = frmAbout::instance();
        // A QPointer turns null when its widget is destroyed, which tells a deleted window from
        // one that is merely hidden.
        const QPointer<QWidget> first = &a.form();
        QTest::mouseClick(&a.cmdClose(), Qt::LeftButton);
        QVERIFY(!a.isLoaded());
        // isLoaded() must be false at once, but the widget itself may be deleted later from the
        // event loop, hence the retry.
        QTRY_VERIFY(first.isNull());
        frmMain::instance().mnuAbout().trigger();
        QVERIFY(a.isLoaded());
        QVERIFY(a.form().isVisible());
    }

    void theCloseBoxCloses()
    {
        AboutFixture fx;
        frmAbout::instance().form().close();
        QVERIFY(!frmAbout::instance().isLoaded());
    }

    void escapeAndEnterDoNotClose()
    {
        AboutFixture fx;
        frmAbout& a = frmAbout::instance();
        QVERIFY(!a.cmdClose().isDefault());
        // With the focus on Close, the keys go to the very button they might press; the last
        // Escape goes to the window itself.
        a.cmdClose().setFocus();
        QTest::keyClick(&a.cmdClose(), Qt::Key_Escape);
        QTest::keyClick(&a.cmdClose(), Qt::Key_Return);
        QTest::keyClick(&a.cmdClose(), Qt::Key_Enter);
        QTest::keyClick(&a.form(), Qt::Key_Escape);
        QVERIFY(a.isLoaded());
    }

    void activatingTheMainWindowClosesIt()
    {
        AboutFixture fx;
        // Activation arrives from the window system some time after Show. Without this wait the
        // About window might never have held the focus that it is to lose.
        QTRY_VERIFY(AboutFixture::becameActive());
        frmMain::instance().form().activateWindow();
        QTRY_VERIFY(!frmAbout::instance().isLoaded());
    }

    void anotherProgramTakingTheFocusLeavesItOpen()
    {
        AboutFixture fx;
        QTRY_VERIFY(AboutFixture::becameActive());
        // What the desktop reports when the operator switches to another program, and back.
        emit qApp->focusWindowChanged(nullptr);
        QVERIFY(frmAbout::instance().isLoaded());
        // Just the signal is emitted. The real focus stays where it was, so the activateWindow()
        // below is a true change of focus.
        emit qApp->focusWindowChanged(frmAbout::instance().form().windowHandle());
        QVERIFY(frmAbout::instance().isLoaded());
        // From there a click on the main window still closes it.
        frmMain::instance().form().activateWindow();
        QTRY_VERIFY(!frmAbout::instance().isLoaded());
    }

    void linksOpenThroughTheShell_data()
    {
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("expected");
        QTest::newRow("web address") << false << QString::fromUtf8(LECTAVO_SUPPORT_URL);
        QTest::newRow("e-mail address") << true << QStringLiteral("mailto:") + QString::fromUtf8(LECTAVO_SUPPORT_EMAIL);
    }
    void linksOpenThroughTheShell()
    {
        QFETCH(bool, email);
        QFETCH(QString, expected);
        AboutFixture fx;
        frmAbout& a = frmAbout::instance();
        platform::Label& link = email ? a.lblEmail() : a.lblURL();
        QTest::mouseClick(&link, Qt::LeftButton);
        // Comparing the whole vector checks the address and also that one click opens it once.
        QCOMPARE(fx.opened, std::vector<QString>{expected});
        QVERIFY(a.isLoaded());
        QVERIFY(a.form().isVisible());

        // Without a program to open it nothing is shown and the window stays.
        fx.opened.clear();
        // Takes the place of the fixture's hook, which reports success. The fixture's destructor
        // removes this one too, so the reference to fx does not outlive fx.
        platform::setShellOpenForTesting([&fx](const QString& url) {
            fx.opened.push_back(url);
            return false;
        });
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(fx.opened, std::vector<QString>{expected});
        QVERIFY(fx.messages.empty());
        QVERIFY(a.isLoaded());
        QVERIFY(a.form().isVisible());
    }

    void aPressDraggedOffALinkOpensNothing()
    {
        AboutFixture fx;
        platform::Label& link = frmAbout::instance().lblURL();
        QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
        // The link's design height is 17, so y = 40 lies below it. QTest still delivers the
        // release to the label, as happens when a real drag ends outside the widget that was
        // pressed.
        QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(5, 40));
        QVERIFY(fx.opened.empty());
        QTest::mouseClick(&link, Qt::RightButton);
        QVERIFY(fx.opened.empty());
    }

    void exitClosesIt()
    {
        AboutFixture fx;
        frmMain::instance().Exit();
        QVERIFY(!frmAbout::instance().isLoaded());
    }
};

QTEST_MAIN(tst_AboutWindow)
#include "tst_aboutwindow.moc"
