/*
 * Checks promptLayout as a plain calculation: a screen size, the toolbar and cue states and a cue
 * height go in, and rectangles and visibility flags come out. The _data methods fill tables of
 * rows, and the test of the same name fetches a row's columns by name and compares the result with
 * them. No state is carried from one test to the next, so they can run in any order or alone.
 */
#include "prompt/PromptLayout.h"

#include <QTest>

using prompt::promptLayout;

// The prompt window's geometry for every combination of toolbar and cue, on two screen sizes,
// without building a single widget. Expected rectangles are written out as numbers.
class tst_PromptLayout : public QObject {
    Q_OBJECT
private slots:
    void script_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<bool>("cueOn");
        QTest::addColumn<QRect>("script");
        QTest::addColumn<int>("sliderLeft");
        // The script ends at 20 + 1176 = 1196, and the slider stands at 1280 - 64 = 1216.
        QTest::newRow("1280x800 cue on, toolbar shown") << QSize(1280, 800) << false << true << QRect(20, 0, 1176, 800) << 1216;
        QTest::newRow("1280x800 cue off, toolbar shown") << QSize(1280, 800) << false << false << QRect(0, 0, 1196, 800) << 1216;
        QTest::newRow("1280x800 cue on, toolbar hidden") << QSize(1280, 800) << true << true << QRect(20, 0, 1280, 800) << 1324;
        // Hidden, the slider is parked beyond the right edge at 1280 + 44 = 1324. Without the cue
        // the script is 17 pixels wider than the screen.
        QTest::newRow("1280x800 cue off, toolbar hidden") << QSize(1280, 800) << true << false << QRect(0, 0, 1297, 800) << 1324;
        QTest::newRow("1024x768 cue on, toolbar shown") << QSize(1024, 768) << false << true << QRect(20, 0, 920, 768) << 960;
        QTest::newRow("1024x768 cue off, toolbar hidden") << QSize(1024, 768) << true << false << QRect(0, 0, 1041, 768) << 1068;
    }
    void script()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, toolbarHidden);
        QFETCH(bool, cueOn);
        QFETCH(QRect, script);
        QFETCH(int, sliderLeft);
        // The marker's place depends on the cue height, so it is left to readerCue().
        const auto l = promptLayout({screen, toolbarHidden, cueOn, 8});
        QCOMPARE(l.script, script);
        QCOMPARE(l.slider, QRect(sliderLeft, 24, 41, 225));
        QCOMPARE(l.toolbarVisible, !toolbarHidden);
        QCOMPARE(l.cueVisible, cueOn);
        // With the toolbar shown the script ends 5 pixels short of the button column.
        if (!toolbarHidden)
            QCOMPARE(l.buttons[0].left() - (l.script.right() + 1), 5);
    }

    void toolbarColumns()
    {
        const auto l = promptLayout({QSize(1280, 800), false, true, 0});
        // The buttons stand in pairs: 32 pixels from the first to the second of a pair, 40 from
        // there to the next pair.
        const int tops[] = {272, 304, 344, 376, 416, 448, 488, 520, 560};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(l.buttons[i], QRect(1201, tops[i], 73, 25));
        QCOMPARE(l.lblReverse, QRect(1216, 8, 41, 17));
        QCOMPARE(l.lblForward, QRect(1216, 248, 41, 17));
        // Hidden, the labels keep their column (they are invisible, not moved).
        QCOMPARE(promptLayout({QSize(1280, 800), true, true, 0}).lblForward, QRect(1216, 248, 41, 17));
    }

    void readerCue_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("cueHeight");
        QTest::addColumn<QRect>("marker");
        // A step is a sixteenth of the screen height, and the product is rounded after
        // multiplying: 1050 / 16 * 5 = 328.125 gives 328.
        QTest::newRow("top of the screen") << QSize(1024, 768) << 0 << QRect(0, 0, 20, 33);
        QTest::newRow("48 pixels a step on 768") << QSize(1024, 768) << 1 << QRect(0, 48, 20, 33);
        QTest::newRow("768, step 15") << QSize(1024, 768) << 15 << QRect(0, 720, 20, 33);
        QTest::newRow("800, step 3 rounds 150") << QSize(1280, 800) << 3 << QRect(0, 150, 20, 33);
        QTest::newRow("1050, step 5 rounds 328.125 down") << QSize(1680, 1050) << 5 << QRect(0, 328, 20, 33);
        QTest::newRow("1050, step 7 rounds 459.375 down") << QSize(1680, 1050) << 7 << QRect(0, 459, 20, 33);
        // An exact half goes up. Rounding halves to the even number would give 62 here.
        QTest::newRow("1000, step 1 rounds 62.5 up") << QSize(1280, 1000) << 1 << QRect(0, 63, 20, 33);
    }
    void readerCue()
    {
        QFETCH(QSize, screen);
        QFETCH(int, cueHeight);
        QFETCH(QRect, marker);
        const auto l = promptLayout({screen, false, true, cueHeight});
        QCOMPARE(l.readerCue, marker);
        QCOMPARE(l.cueBackground, QRect(0, 0, 21, screen.height() + 1));
    }
};

// No application object is created, so a widget built in this test would abort it.
QTEST_APPLESS_MAIN(tst_PromptLayout)
#include "tst_promptlayout.moc"
