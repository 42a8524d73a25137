// The prompt's screen on a desktop of two screens of different sizes: the offscreen platform
// reads them from two_screens.json ("Operator" 1024 x 768 primary, "Rig" 1280 x 720 right of it).
#include "ScriptFixture.h"
#include "operator/frmOperator.h"
#include "prompt/Rig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

// The offscreen platform takes a new list of screens through its native interface; screens
// missing from the list are removed as a desktop removes an unplugged monitor.
void setScreens(const QJsonArray& screens)
{
    // The platform plugin hands out its function as an untyped pointer looked up by name, so the
    // cast below must match the plugin's own signature exactly; the compiler cannot check it.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    void* function = native ? native->nativeResourceForIntegration("setConfiguration") : nullptr;
    // A failed QVERIFY2 returns from this helper, not from the test that called it. The failure is
    // still recorded, and the null pointer is never called.
    QVERIFY2(function, "the offscreen platform offers no setConfiguration");
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    reinterpret_cast<SetConfiguration>(function)(QJsonObject{{QStringLiteral("screens"), screens}}, native);
}

QJsonObject screenJson(const QString& name, int x, int width, int height)
{
    // The y of 0 lines the screens up along their top edges, so x alone places them side by side.
    return {{QStringLiteral("name"), name},   {QStringLiteral("x"), x},           {QStringLiteral("y"), 0},
            {QStringLiteral("width"), width}, {QStringLiteral("height"), height}, {QStringLiteral("logicalDpi"), 96}};
}

// Rig starts at x = 1024, where Operator's 1024 pixels end. The order matters: the removal test
// keeps element 0, the primary screen, as the one that remains.
const QJsonArray bothScreens{screenJson(QStringLiteral("Operator"), 0, 1024, 768),
                             screenJson(QStringLiteral("Rig"), 1024, 1280, 720)};

// Finds a menu item by the screen name in its data, because the caption also carries the size and
// the primary mark. Returns null when the screen is not listed, so callers check the result before
// relying on it.
QAction* screenItem(const QString& name)
{
    for (QAction* item : frmMain::instance().mnuPromptScreen().actions()) {
        if (item->data().toString() == name)
            return item;
    }
    return nullptr;
}

} // namespace

class tst_PromptScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so a run started without the two-screen configuration is skipped
    // instead of failing on geometry.
    void init()
    {
        if (QGuiApplication::screens().size() != 2)
            QSKIP("needs the two screens of two_screens.json (QT_QPA_PLATFORM=offscreen:configfile=...)");
    }

    void theDesktopsScreensAreListed()
    {
        // An invalid size is passed instead of a fixed one, and the sizes expected below are those
        // of the platform's own screens.
        ProgramFixture fx{QSize()};
        const QList<platform::ScreenInfo> screens = platform::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0].name, QStringLiteral("Operator"));
        QCOMPARE(screens[0].size, QSize(1024, 768));
        QVERIFY(screens[0].primary);
        QCOMPARE(screens[1].name, QStringLiteral("Rig"));
        QCOMPARE(screens[1].size, QSize(1280, 720));
        QVERIFY(!screens[1].primary);

        frmMain::instance().Show();
        QStringList captions;
        for (QAction* item : frmMain::instance().mnuPromptScreen().actions()) {
            QVERIFY(item->isCheckable());
            // The check mark is folded into the caption as " *", so one comparison of the list
            // covers order, wording and which screen is chosen. With nothing stored, that is the
            // primary.
            captions << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
        }
        QCOMPARE(captions, QStringList({QStringLiteral("Operator (1024 x 768, primary) *"), QStringLiteral("Rig (1280 x 720)")}));
    }

    void choosingAScreenMovesTheShownPromptAndStoresIt()
    {
        ProgramFixture fx{QSize()};
        frmMain::instance().Show();
        showPromptWith(paragraphs(50));
        frmPrompt& p = frmPrompt::instance();
        QCOMPARE(p.form().geometry(), QRect(0, 0, 1024, 768));

        QAction* rig = screenItem(QStringLiteral("Rig"));
        QVERIFY(rig);
        rig->trigger();
        QCOMPARE(fx.storedPreference(QStringLiteral("PromptScreen")), QStringLiteral("Rig"));
        QVERIFY(rig->isChecked());
        QVERIFY(!screenItem(QStringLiteral("Operator"))->isChecked());
        QTRY_COMPARE(p.form().geometry(), QRect(1024, 0, 1280, 720));
        QCOMPARE(p.form().screen()->name(), QStringLiteral("Rig"));
        // ReadScreenSize measures the chosen screen and the layout follows it.
        QCOMPARE(AppState.ScreenWidth, 1280);
        QCOMPARE(int(AppState.ScreenHeight), 720);
        QCOMPARE(p.RichTextBox1().geometry(), QRect(20, 0, 1280 - 104, 720));
        QCOMPARE(p.cmdScroll().x(), 1280 - 79);
        QCOMPARE(p.sliderGeometry().x(), 1280 - 64);
        QCOMPARE(p.cueBackground().height(), 721);
    }

    void theStoredScreenIsUsedWhenThePromptIsShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Rig") << "Rig" << QRect(1024, 0, 1280, 720);
        QTest::newRow("Operator") << "Operator" << QRect(0, 0, 1024, 768);
        QTest::newRow("absent: the primary") << "" << QRect(0, 0, 1024, 768);
        // The stored name matches no screen, so the prompt falls back to the primary's rectangle
        // at the origin.
        QTest::newRow("a screen that is not there: the primary") << "Projector" << QRect(0, 0, 1024, 768);
    }
    void theStoredScreenIsUsedWhenThePromptIsShown()
    {
        QFETCH(QString, stored);
        QFETCH(QRect, geometry);
        ProgramFixture fx{QSize()};
        // Without a name the preference is left unwritten, and the last comparison then expects it
        // to be still absent after the prompt was shown.
        if (!stored.isEmpty())
            fx.storePreference(QStringLiteral("PromptScreen"), stored);
        frmMain::instance().Show();
        showPromptWith(paragraphs(50));
        frmPrompt& p = frmPrompt::instance();
        QTRY_COMPARE(p.form().geometry(), geometry);
        QCOMPARE(AppState.ScreenWidth, geometry.width());
        QCOMPARE(int(AppState.ScreenHeight), geometry.height());
        QCOMPARE(p.RichTextBox1().width(), geometry.width() - 104);
        // Falling back to the primary happens silently: the operator gets no message about the
        // missing screen.
        QVERIFY(fx.messages.empty());
        // A missing screen is not written over: it applies again when it is back.
        QCOMPARE(fx.storedPreference(QStringLiteral("PromptScreen")), stored.isEmpty() ? QStringLiteral("<absent>") : stored);
    }

    void aScreenRemovedUnderThePromptSendsItToThePrimary()
    {
        ProgramFixture fx{QSize()};
        fx.storePreference(QStringLiteral("PromptScreen"), QStringLiteral("Rig"));
        frmMain::instance().Show();
        showPromptWith(paragraphs(400));
        frmPrompt& p = frmPrompt::instance();
        Module1::SetToolbarHidden(true);
        QTRY_COMPARE(p.form().geometry(), QRect(1024, 0, 1280, 720));
        p.Slider().setValue(20);
        p.cmdScroll_Click();
        QVERIFY(p.Timer().Enabled());
        const QString script = p.RichTextBox1().Text();

        setScreens(QJsonArray{bothScreens[0]});
        QTRY_COMPARE(p.form().geometry(), QRect(0, 0, 1024, 768));
        QVERIFY(p.isVisible());
        QCOMPARE(AppState.ScreenWidth, 1024);
        QCOMPARE(int(AppState.ScreenHeight), 768);
        // Laid out again for the smaller screen, the toolbar still hidden, the run going on.
        QCOMPARE(p.RichTextBox1().geometry(), QRect(20, 0, 1024, 768));
        QCOMPARE(p.sliderGeometry().x(), 1024 + 44);
        QCOMPARE(p.cueBackground().height(), 769);
        QVERIFY(p.Timer().Enabled());
        QCOMPARE(p.cmdScroll().text(), frmPrompt::stopScrollCaption);
        QCOMPARE(p.RichTextBox1().Text(), script);
        QVERIFY(screenItem(QStringLiteral("Operator"))->isChecked() || !screenItem(QStringLiteral("Rig")));
        QCOMPARE(fx.storedPreference(QStringLiteral("PromptScreen")), QStringLiteral("Rig"));
        p.stopScrollDirectly();
    }

    // Two monitors of one model report one name: the menu tells them apart by place and size,
    // ticks the one chosen alone, and the choice names the one it means.
    void screensOfOneNameAreToldApart()
    {
        ProgramFixture fx{QSize()};
        // The offscreen platform keeps screens by name: the second of a name is added on its own.
        setScreens(QJsonArray{bothScreens[0], screenJson(QStringLiteral("Twin"), 2304, 1920, 1080)});
        setScreens(QJsonArray{bothScreens[0], screenJson(QStringLiteral("Twin"), 1024, 1280, 720),
                              screenJson(QStringLiteral("Twin"), 2304, 1920, 1080)});
        QTRY_COMPARE(QGuiApplication::screens().size(), 3);
        frmMain::instance().Show();
        emit frmMain::instance().mnuPromptScreen().aboutToShow();
        const QList<QAction*> items = frmMain::instance().mnuPromptScreen().actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[1]->text(), QStringLiteral("Twin (1920 x 1080 at 2304, 0)"));
        QCOMPARE(items[2]->text(), QStringLiteral("Twin (1280 x 720 at 1024, 0)"));
        showPromptWith(paragraphs(50));
        frmPrompt& p = frmPrompt::instance();

        items[2]->trigger();
        // The second of the name: the name alone would find the first.
        QCOMPARE(fx.storedPreference(QStringLiteral("PromptScreen")), QStringLiteral("Twin@1024,0 1280x720"));
        QTRY_COMPARE(p.form().geometry(), QRect(1024, 0, 1280, 720));
        QVERIFY(items[2]->isChecked());
        QVERIFY(!items[1]->isChecked());
        QVERIFY(!items[0]->isChecked());

        // The next start finds the same one.
        ProgramFixture::reset();
        frmMain::instance().Show();
        showPromptWith(paragraphs(50));
        QTRY_COMPARE(frmPrompt::instance().form().geometry(), QRect(1024, 0, 1280, 720));
        int ticked = 0;
        for (QAction* item : frmMain::instance().mnuPromptScreen().actions())
            ticked += item->isChecked() ? 1 : 0;
        QCOMPARE(ticked, 1);
    }

    // The Operator View never stands under the full-screen prompt: it takes a screen the prompt
    // leaves free, follows when the prompt moves, and on one screen waits for a second.
    void theOperatorViewTakesAScreenThePromptLeavesFree()
    {
        ProgramFixture fx{QSize()};
        fx.storePreference(QStringLiteral("OperatorView"), QStringLiteral("True"));
        frmMain::instance().Show();
        showPromptWith(paragraphs(50));
        frmPrompt& p = frmPrompt::instance();
        frmOperator& view = frmOperator::instance();
        QAction& item = frmMain::instance().mnuOperatorView();
        // The defaults: the prompt on the primary screen, where the main window stands as well.
        QTRY_COMPARE(p.form().screen()->name(), QStringLiteral("Operator"));
        QVERIFY(view.isVisible());
        QCOMPARE(view.form().screen()->name(), QStringLiteral("Rig"));
        QVERIFY(QRect(1024, 0, 1280, 720).contains(view.form().geometry()));
        QCOMPARE(item.text(), QStringLiteral("&Operator View"));

        // The prompt sent to the view's screen: the view leaves it.
        screenItem(QStringLiteral("Rig"))->trigger();
        QTRY_COMPARE(p.form().screen()->name(), QStringLiteral("Rig"));
        QTRY_COMPARE(view.form().screen()->name(), QStringLiteral("Operator"));
        QVERIFY(QRect(0, 0, 1024, 768).contains(view.form().geometry()));

        // One screen left: nowhere to stand but under the prompt, so not at all; the item says why.
        setScreens(QJsonArray{bothScreens[0]});
        QTRY_COMPARE(p.form().screen()->name(), QStringLiteral("Operator"));
        QTRY_VERIFY(!view.isVisible());
        QVERIFY(p.isVisible());
        QTRY_COMPARE(item.text(), QStringLiteral("&Operator View (needs a second screen)"));
        QVERIFY(item.isChecked());
        // Switched off and on again meanwhile, it still waits.
        item.trigger();
        item.trigger();
        QVERIFY(!view.isVisible());

        // A second screen connected: the view appears there by itself.
        setScreens(bothScreens);
        QTRY_VERIFY(view.isVisible());
        QVERIFY(view.form().screen() != p.form().screen());
        QTRY_COMPARE(item.text(), QStringLiteral("&Operator View"));
        p.cmdClose_Click();
        view.Unload();
    }

    void cleanup()
    {
        if (QGuiApplication::screens().size() != 2)
            setScreens(bothScreens);
    }
};

QTEST_MAIN(tst_PromptScreens)
#include "tst_promptscreens.moc"
