/*
 * Sends synthetic mouse events to the control's viewport and checks what its MouseDown, MouseUp
 * and SelChange signals report, and when. Each test builds its own ShownBox holding one line of
 * text, so no state passes between tests. EventLog writes each signal as a string together with
 * the selection at that moment, so comparing one list checks order, arguments and state at once.
 * Later tests run a nested event loop inside the MouseDown handler, and one of them destroys the
 * control there.
 */
#include "RichTextBoxFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Tests select characters 6 to 10, "world", by start 6 and length 5, so changing the opening words
// breaks them.
const QString kLine = QStringLiteral("Hello world, a line of the script");

// The handlers capture this, so a log must stay in place for as long as the watched box can
// signal.
struct EventLog {
    QStringList entries;

    void watch(platform::RichTextBox& box)
    {
        // The slot runs directly inside the emission, so the selection it reads is the one in
        // force when the signal is sent, not a later one.
        QObject::connect(&box, &platform::RichTextBox::MouseDown, &box, [this, &box](int button, int shift, int x, int y) {
            entries << QStringLiteral("down %1 %2 %3,%4 sel=%5+%6")
                           .arg(button)
                           .arg(shift)
                           .arg(x)
                           .arg(y)
                           .arg(box.SelStart())
                           .arg(box.SelLength());
        });
        QObject::connect(&box, &platform::RichTextBox::MouseUp, &box, [this, &box](int button, int shift, int x, int y) {
            entries << QStringLiteral("up %1 %2 %3,%4 sel=%5+%6")
                           .arg(button)
                           .arg(shift)
                           .arg(x)
                           .arg(y)
                           .arg(box.SelStart())
                           .arg(box.SelLength());
        });
        QObject::connect(&box, &platform::RichTextBox::SelChange, &box, [this, &box] {
            entries << QStringLiteral("selchange sel=%1+%2").arg(box.SelStart()).arg(box.SelLength());
        });
    }
};

} // namespace

class tst_RichTextBoxMouse : public QObject {
    Q_OBJECT
private slots:
    void leftClickOrder()
    {
        ShownBox box;
        box->setPlainText(kLine);
        box->setSelStart(0);
        const QPoint at(150, 20);
        // The expected caret is asked of the control itself, so the test does not depend on the
        // font's widths.
        const int caret = box->cursorForPosition(at).position();
        // With the caret at 0 the click would move nothing, and the states before and after it
        // could not be told apart.
        QVERIFY(caret > 0);
        // Watching starts after the text and caret are set, so their changes stay out of the log.
        EventLog log;
        log.watch(*box);
        QTest::mousePress(box->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
        // MouseDown before the control moves the caret, MouseUp after.
        const QStringList expected = {QStringLiteral("down 1 0 150,20 sel=0+0"), QStringLiteral("selchange sel=%1+0").arg(caret),
                                      QStringLiteral("up 1 0 150,20 sel=%1+0").arg(caret)};
        QCOMPARE(log.entries, expected);
    }

    void releaseSeesTheSelectionADragMade()
    {
        ShownBox box;
        box->setPlainText(kLine);
        // Stays -1 if MouseUp never arrives, which fails the check below.
        int lengthAtRelease = -1;
        connect(box.box.get(), &platform::RichTextBox::MouseUp, this, [&] { lengthAtRelease = box->SelLength(); });
        QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(5, 20));
        QTest::mouseMove(box->viewport(), QPoint(200, 20));
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(lengthAtRelease > 3);
        // Equal lengths show that the selection was already final when MouseUp was sent.
        QCOMPARE(box->SelLength(), lengthAtRelease);
    }

    void buttonAndShiftCodes_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        // The shift code is a sum of bits: Shift 1, Ctrl 2, Alt 4, so all three give 7. The button
        // codes are 1 left, 2 right and 4 middle.
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << 1 << 0;
        QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << 2 << 0;
        QTest::newRow("middle") << Qt::MiddleButton << Qt::KeyboardModifiers() << 4 << 0;
        QTest::newRow("left with Shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1;
        QTest::newRow("right with Ctrl") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 2;
        QTest::newRow("left with Alt") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << 4;
        QTest::newRow("right with all three")
            << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 2 << 7;
    }
    void buttonAndShiftCodes()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        ShownBox box;
        box->setPlainText(kLine);
        QSignalSpy downs(box.box.get(), &platform::RichTextBox::MouseDown);
        QSignalSpy ups(box.box.get(), &platform::RichTextBox::MouseUp);
        QTest::mousePress(box->viewport(), button, modifiers, QPoint(30, 25));
        // Released one pixel away from the press, so a signal that repeats the other's position is
        // caught.
        QTest::mouseRelease(box->viewport(), button, modifiers, QPoint(31, 26));
        QCOMPARE(downs.count(), 1);
        QCOMPARE(ups.count(), 1);
        QCOMPARE(downs.at(0), (QVariantList{code, shift, 30, 25}));
        QCOMPARE(ups.at(0), (QVariantList{code, shift, 31, 26}));
    }

    void rightButtonLeavesTheSelectionAlone()
    {
        ShownBox box;
        box->setPlainText(kLine);
        box->setSelStart(6);
        box->setSelLength(5);
        EventLog log;
        log.watch(*box);
        QTest::mousePress(box->viewport(), Qt::RightButton, {}, QPoint(250, 20));
        QTest::mouseRelease(box->viewport(), Qt::RightButton, {}, QPoint(250, 20));
        // A double click with the left button would select a word; with the right one "world" must
        // stay selected.
        QTest::mouseDClick(box->viewport(), Qt::RightButton, {}, QPoint(250, 20));
        QCOMPARE(box->SelText(), QStringLiteral("world"));
        QVERIFY(!log.entries.join(QLatin1Char('|')).contains(QStringLiteral("selchange")));
        QCOMPARE(log.entries.first(), QStringLiteral("down 2 0 250,20 sel=6+5"));
    }

    // The prompt opens its formatting dialog, modally, from the right button's press.
    void modalDialogFromMouseDown()
    {
        ShownBox box;
        box->setPlainText(kLine);
        box->setSelStart(6);
        box->setSelLength(5);
        QString seenInDialog;
        connect(box.box.get(), &platform::RichTextBox::MouseDown, this, [&](int button) {
            // Without this test the left click at the end would open the dialog again.
            if (button != platform::vbRightButton)
                return;
            QDialog dialog;
            // Queued before exec() blocks, the timer fires inside the dialog's own loop, while the
            // press is still being handled.
            QTimer::singleShot(0, &dialog, [&] {
                seenInDialog = box->SelText();
                dialog.accept();
            });
            dialog.exec();
        });
        QSignalSpy ups(box.box.get(), &platform::RichTextBox::MouseUp);
        QTest::mousePress(box->viewport(), Qt::RightButton, {}, QPoint(250, 20));
        // The press returns only once the dialog has closed, so the text is already filled in; it
        // would be empty had the handler not run.
        QCOMPARE(seenInDialog, QStringLiteral("world"));
        QTest::mouseRelease(box->viewport(), Qt::RightButton, {}, QPoint(250, 20));
        QCOMPARE(ups.count(), 1);
        QCOMPARE(box->SelText(), QStringLiteral("world"));
        // The control still works as before.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 20));
        QCOMPARE(box->SelLength(), 0);
    }

    // A window closed while its dialog is open takes the control with it.
    void controlDestroyedDuringMouseDown()
    {
        ShownBox box;
        box->setPlainText(kLine);
        // Ownership leaves the fixture here, because the control is deleted by deleteLater() and
        // must not be deleted twice. The QPointer turns null when that happens.
        QPointer<platform::RichTextBox> control = box.box.release();
        connect(control.data(), &platform::RichTextBox::MouseDown, this, [&] {
            QDialog dialog;
            QTimer::singleShot(0, &dialog, [&] {
                // The dialog's loop carries out the deletion, so the control goes while its own
                // MouseDown is still on the stack. The second timer closes the dialog on a later
                // pass.
                control->deleteLater();
                QTimer::singleShot(0, &dialog, &QDialog::accept);
            });
            dialog.exec();
        });
        QWidget* viewport = control->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(20, 20));
        // The viewport went with the control, so no release is sent and only the QPointer is
        // looked at.
        QVERIFY(control.isNull());
    }

    void noContextMenu()
    {
        ShownBox box;
        box->setPlainText(kLine);
        QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
        bool menuShown = false;
        // Should a menu open, it runs its own loop: close it from there and note it.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        // An interval of 0 fires on each pass of whichever loop is running, a menu's own included,
        // so an open menu cannot hang the test.
        closer.start(0);
        QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(30, 20), box->viewport()->mapToGlobal(QPoint(30, 20)));
        QApplication::sendEvent(box->viewport(), &byMouse);
        QContextMenuEvent byKeyboard(QContextMenuEvent::Keyboard, QPoint(30, 20), box->viewport()->mapToGlobal(QPoint(30, 20)));
        QApplication::sendEvent(box->viewport(), &byKeyboard);
        QCoreApplication::processEvents();
        QVERIFY(!menuShown);
        // Catches a menu that is still open and that the timer has not yet seen.
        QVERIFY(!QApplication::activePopupWidget());
    }
};

QTEST_MAIN(tst_RichTextBoxMouse)
#include "tst_richtextbox_mouse.moc"
