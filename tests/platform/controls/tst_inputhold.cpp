// The input hold keeps the operator's keys while work runs an event loop of its own, and hands
// them on in their order when it ends. The keys come in as the window system brings them: to the
// window first, through the toolkit's window-system interface, as real X input does.
#include "platform/Activation.h"
#include "platform/InputHold.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <qpa/qwindowsysteminterface.h>

namespace {

using Keys = QList<QPair<int, int>>; // key and modifiers, pressed and released one after the other

void press(QWindow* window, int key, Qt::KeyboardModifiers modifiers = {})
{
    const QString text = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(modifiers & Qt::ControlModifier)
                             ? QString(QChar(key)).toLower()
                             : QString();
    using Interface = QWindowSystemInterface;
    Interface::handleKeyEvent<Interface::SynchronousDelivery>(window, QEvent::KeyPress, key, modifiers, text);
    Interface::handleKeyEvent<Interface::SynchronousDelivery>(window, QEvent::KeyRelease, key, modifiers, text);
}

void press(QWindow* window, const Keys& keys)
{
    for (const auto& [key, modifiers] : keys)
        press(window, key, Qt::KeyboardModifiers(modifiers));
}

// A window with a script editor that has the focus, and a menu item's shortcut on Ctrl+S.
struct EditorWindow {
    QWidget window;
    QPlainTextEdit* editor = new QPlainTextEdit(QStringLiteral("abc\ndef"), &window);
    QAction* save = new QAction(QStringLiteral("Save"), &window);
    QPushButton* button = new QPushButton(QStringLiteral("Open"), &window);

    EditorWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(button);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        window.addAction(save);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        editor->setFocus();
        editor->moveCursor(QTextCursor::Start);
    }
    QWindow* handle() const { return window.windowHandle(); }
};

} // namespace

class tst_InputHold : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::followActiveWindows(); }

    void keysAreKeptAndDeliveredInOrder_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("expected");
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("letters") << Keys{{Qt::Key_X, 0}, {Qt::Key_Y, 0}} << QStringLiteral("xyabc\ndef");
        QTest::newRow("Ctrl+End, then letters")
            << Keys{{Qt::Key_End, ctrl}, {Qt::Key_X, 0}, {Qt::Key_Y, 0}} << QStringLiteral("abc\ndefxy");
        QTest::newRow("a letter, Ctrl+End, a letter")
            << Keys{{Qt::Key_X, 0}, {Qt::Key_End, ctrl}, {Qt::Key_Y, 0}} << QStringLiteral("xabc\ndefy");
        QTest::newRow("Down, End, Backspace")
            << Keys{{Qt::Key_Down, 0}, {Qt::Key_End, 0}, {Qt::Key_Backspace, 0}} << QStringLiteral("abc\nde");
    }
    void keysAreKeptAndDeliveredInOrder()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, expected);
        EditorWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        {
            platform::InputHold hold;
            press(w.handle(), keys);
            QCOMPARE(w.editor->toPlainText(), QStringLiteral("abc\ndef"));
        }
        QTRY_COMPARE(w.editor->toPlainText(), expected);
        // Delivered once: nothing more comes.
        QTest::qWait(50);
        QCOMPARE(w.editor->toPlainText(), expected);
        // Keys pressed after the hold come after the held ones.
        press(w.handle(), Qt::Key_Z);
        QCOMPARE(w.editor->toPlainText().count(QLatin1Char('z')), 1);
    }

    // A menu item's shortcut does not act during the hold; the key acts on it once the hold ends.
    void aShortcutActsAfterTheHold()
    {
        EditorWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy saved(w.save, &QAction::triggered);
        {
            platform::InputHold hold;
            press(w.handle(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(saved.count(), 0);
        }
        QTRY_COMPARE(saved.count(), 1);
        // Once: time for a second to come, were it to.
        QTest::qWait(50);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(w.editor->toPlainText(), QStringLiteral("abc\ndef"));
    }

    // A click during the hold would start another operation: it is dropped, not kept.
    void clicksAreDropped()
    {
        EditorWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy clicked(w.button, &QPushButton::clicked);
        const QPoint centre = w.button->mapTo(&w.window, w.button->rect().center());
        {
            platform::InputHold hold;
            QTest::mouseClick(w.handle(), Qt::LeftButton, {}, centre);
        }
        // Not delivered later either: time for it to come, were it to.
        QTest::qWait(50);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(w.handle(), Qt::LeftButton, {}, centre);
        QCOMPARE(clicked.count(), 1);
    }

    // The work's own dialog: Escape (its Cancel) and clicks act on it; the other keys pressed
    // while it has the keyboard, Space and Enter among them, are kept for the window that gets
    // the keyboard back after it.
    void theAllowedDialogTakesEscapeAndClicksOnly()
    {
        EditorWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        int cancels = 0;
        {
            platform::InputHold hold;
            auto dialog = std::make_unique<QDialog>();
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog.get());
            QObject::connect(cancel, &QPushButton::clicked, [&cancels] { ++cancels; });
            auto* escape = new QShortcut(QKeySequence::Cancel, dialog.get());
            QObject::connect(escape, &QShortcut::activated, [&cancels] { ++cancels; });
            hold.allow(dialog.get());
            dialog->show();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            cancel->setFocus();
            QWindow* window = dialog->windowHandle();
            press(window, Keys{{Qt::Key_Space, 0}, {Qt::Key_Return, 0}, {Qt::Key_End, int(Qt::ControlModifier)}, {Qt::Key_Q, 0}});
            QCOMPARE(cancels, 0);
            press(window, Qt::Key_Escape);
            QCOMPARE(cancels, 1);
            QTest::mouseClick(window, Qt::LeftButton, {}, cancel->mapTo(dialog.get(), cancel->rect().center()));
            QCOMPARE(cancels, 2);
        }
        QCOMPARE(w.editor->toPlainText(), QStringLiteral("abc\ndef"));
        QTRY_COMPARE(w.editor->toPlainText(), QStringLiteral(" \nabc\ndefq"));
        QCOMPARE(cancels, 2);
    }
};

QTEST_MAIN(tst_InputHold)
#include "tst_inputhold.moc"
