/*
 * Pins the numeric key codes and the modifier mask that the platform layer derives from Qt input.
 * Both tests are table-driven: QTest runs a slot once per row of the _data slot that shares its
 * name, and the slot fetches the columns by name. Key codes are checked through an overload taking
 * a whole event and, away from the keypad, through a second one taking the bare key.
 */
#include "platform/Keys.h"

#include <QKeyEvent>
#include <QTest>

class tst_Keys : public QObject {
    Q_OBJECT
private slots:
    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("code");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
        QTest::newRow("A") << int(Qt::Key_A) << none << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << none << 90;
        QTest::newRow("Ctrl+S: the letter, whatever is held")
            << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ControlModifier) << 83;
        QTest::newRow("0") << int(Qt::Key_0) << none << 48;
        QTest::newRow("9") << int(Qt::Key_9) << none << 57;
        // Qt reports the shifted character as the key, so Key_Exclam has to be mapped back to the
        // digit it shares a key with: 49, not 33, the ASCII value of the exclamation mark.
        QTest::newRow("Shift+1 is still the 1 key") << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 49;
        QTest::newRow("Shift+8 is still the 8 key") << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 56;
        // Only the keypad flag tells these keys from the main ones: Key_0 is 96 here and 48 above,
        // and Key_Asterisk is 106 here but 56 with Shift.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 96;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << keypad << 105;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 106;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 107;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 109;
        QTest::newRow("keypad .") << int(Qt::Key_Period) << keypad << 110;
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << 111;
        // Not every keypad key has a code of its own: Enter gives 13 like Return, and Home gives
        // 36 with or without the flag.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 13;
        QTest::newRow("keypad Home is Home") << int(Qt::Key_Home) << keypad << 36;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 27;
        // Function keys count up from 112, so Fn gives 111 + n: F5 is 116 and F24 is 135.
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 112;
        QTest::newRow("F5") << int(Qt::Key_F5) << none << 116;
        QTest::newRow("F6") << int(Qt::Key_F6) << none << 117;
        QTest::newRow("F7") << int(Qt::Key_F7) << none << 118;
        QTest::newRow("F8") << int(Qt::Key_F8) << none << 119;
        QTest::newRow("F9") << int(Qt::Key_F9) << none << 120;
        QTest::newRow("F12") << int(Qt::Key_F12) << none << 123;
        QTest::newRow("F24") << int(Qt::Key_F24) << none << 135;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 8;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 9;
        // Qt sends Shift+Tab as a key of its own, Key_Backtab, which must come out as the same 9
        // as Tab.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 9;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << 13;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << none << 16;
        QTest::newRow("Control") << int(Qt::Key_Control) << none << 17;
        QTest::newRow("Alt") << int(Qt::Key_Alt) << none << 18;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << 32;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 33;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 34;
        QTest::newRow("End") << int(Qt::Key_End) << none << 35;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 36;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 37;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 38;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 39;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 40;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << none << 45;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 46;
        QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << none << 20;
        QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << none << 144;
        // Punctuation does not follow ASCII as letters and digits do: the semicolon is 186, not
        // 59.
        QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << none << 186;
        QTest::newRow("minus") << int(Qt::Key_Minus) << none << 189;
        QTest::newRow("comma") << int(Qt::Key_Comma) << none << 188;
        QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << none << 222;
        QTest::newRow("a key without a code") << int(Qt::Key_Launch0) << none << 0;
    }
    void virtualKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCOMPARE(platform::virtualKeyCode(event), code);
        // The bare-key overload gets no modifiers and cannot tell keypad 0 from the main 0, so
        // keypad rows are left out. Shifted rows stay in: Key_Exclam must give 49 even without the
        // Shift flag.
        if (!(modifiers & Qt::KeypadModifier))
            QCOMPARE(platform::virtualKeyCode(key), code);
    }

    void shiftMask_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("mask");
        QTest::newRow("none") << Qt::KeyboardModifiers() << 0;
        QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
        QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
        QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << 4;
        // The mask adds one bit per modifier, Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift is 2 + 1 =
        // 3.
        QTest::newRow("Ctrl+Shift") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 3;
        QTest::newRow("all three") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << 7;
        QTest::newRow("keypad and meta are not counted") << Qt::KeyboardModifiers(Qt::KeypadModifier | Qt::MetaModifier) << 0;
    }
    void shiftMask()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, mask);
        QCOMPARE(platform::shiftMask(modifiers), mask);
    }
};

QTEST_MAIN(tst_Keys)
#include "tst_keys.moc"
