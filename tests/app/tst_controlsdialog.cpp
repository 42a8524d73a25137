/*
 * Drives the controls dialog and its key capture window through clicks and key presses, then
 * checks the resulting bindings on the running prompt. A modal window holds up the call that opens
 * it, so the reaction is queued with whenModal first and runs from inside that window's event
 * loop. Results come back through captured locals. The bindings live in the shared
 * Bindings::instance(), which both tests read to see whether anything was changed.
 */
#include "../prompt/ScriptFixture.h"
#include "app/frmControls.h"
#include "prompt/Bindings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

using prompt::Bindings;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
// The enabled timer is taken as the sign that the prompt is moving.
bool scrolling() { return thePrompt().Timer().Enabled(); }

// Runs `act` on the modal window of that name as soon as it is up (it may open one of its own).
void whenModal(const QString& name, std::function<void(QWidget&)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, name, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // The name matters when windows are stacked: a poll started inside frmControls for
        // frmInputCapture passes over frmControls until the capture is on top.
        if (!modal || modal->objectName() != name)
            return;
        // Stopped before act runs, because act may open another modal window whose event loop
        // would fire this timer again. deleteLater, not delete, because the running lambda belongs
        // to the timer's connection.
        poll->stop();
        poll->deleteLater();
        act(*modal);
    });
    poll->start();
}

template <typename T> T& child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    // A reference cannot be null, so a wrong name ends the run here with that name in the message.
    if (!found)
        qFatal("no %s", name);
    return *found;
}

// Looks the input up by the text in column 0, since a row number may not hold once the table is
// filled again; -1 when no row matches.
int rowOf(QTableWidget& list, const QString& input)
{
    for (int i = 0; i < list.rowCount(); ++i)
        if (list.item(i, 0)->text() == input)
            return i;
    return -1;
}

// One string per row in table order, such as "Key/F1 forward", so comparing two lists also
// compares the order of rows.
QStringList tableText(QTableWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i)
        rows << list.item(i, 0)->text() + QLatin1Char(' ') + list.item(i, 1)->text();
    return rows;
}

// Presses `key` into the capture window once it waits.
void pressWhenAsked(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    whenModal(QStringLiteral("frmInputCapture"), [key, modifiers](QWidget& capture) {
        QVERIFY(child<QLabel>(capture, "lblPressNow").text() == QStringLiteral("press the key, pedal or button now"));
        QTest::keyClick(&capture, key, modifiers);
    });
}

} // namespace

class tst_ControlsDialog : public QObject {
    Q_OBJECT
private slots:
    // Opened from the Prompt menu, modal: F6's binding moved to F1 by pressing F1; the prompt then
    // starts on F1 and not on F6, after a restart too; Defaults gives the original table back.
    void rebindByPressing()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        QStringList defaults;
        bool ran = false;
        // Queued before trigger() below. The checks after trigger() rely on this handler having
        // finished by then, which also keeps the locals captured by reference alive.
        whenModal(QStringLiteral("frmControls"), [&](QWidget& dialog) {
            auto& list = child<QTableWidget>(dialog, "lstBindings");
            defaults = tableText(list);
            const int f6 = rowOf(list, QStringLiteral("Key/F6"));
            QVERIFY(f6 >= 0);
            // Selecting the row loads its action into the combo box, and Change then works on that
            // row.
            list.selectRow(f6);
            QCOMPARE(child<QComboBox>(dialog, "cboAction").currentText(), QStringLiteral("forward"));
            pressWhenAsked(Qt::Key_F1);
            QTest::mouseClick(&child<QPushButton>(dialog, "cmdChange"), Qt::LeftButton);
            // The old key keeps its row and reads "none"; it does not vanish from the table.
            QCOMPARE(list.item(rowOf(list, QStringLiteral("Key/F6")), 1)->text(), QStringLiteral("none"));
            QCOMPARE(list.item(rowOf(list, QStringLiteral("Key/F1")), 1)->text(), QStringLiteral("forward"));
            // The table filled again keeps its last column stretched to the edge.
            const QHeaderView& header = *list.horizontalHeader();
            QCOMPARE(header.sectionViewportPosition(2) + header.sectionSize(2), list.viewport()->width());
            // Adding: Ctrl+F1 five steps faster.
            child<QComboBox>(dialog, "cboAction").setCurrentText(QStringLiteral("speed"));
            child<QLineEdit>(dialog, "txtParameters").setText(QStringLiteral("delta=5"));
            pressWhenAsked(Qt::Key_F1, Qt::ControlModifier);
            QTest::mouseClick(&child<QPushButton>(dialog, "cmdAdd"), Qt::LeftButton);
            QCOMPARE(list.item(rowOf(list, QStringLiteral("Key/Ctrl+F1")), 1)->text(), QStringLiteral("speed delta=5"));
            ran = true;
            QTest::mouseClick(&child<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
        });
        frmMain::instance().mnuControls().trigger();
        QVERIFY(ran);
        QVERIFY(!defaults.isEmpty());

        for (const bool restarted : {false, true}) {
            if (restarted) {
                // The second pass stands for a fresh start: reset, load the preferences, then show
                // the window, in that order.
                ProgramFixture::reset();
                Module1::LoadPreferences();
                frmMain::instance().Show();
            }
            showPromptWith(paragraphs(300));
            // Set anew in each pass, because the first one leaves the slider at 15.
            thePrompt().Slider().setValue(10);
            thePrompt().Slider().setFocus();
            // F6 is tried while the prompt stands still; after F1 the prompt would already be
            // moving and the check would prove nothing.
            QTest::keyClick(&thePrompt().Slider(), Qt::Key_F6);
            QVERIFY(!scrolling());
            QTest::keyClick(&thePrompt().Slider(), Qt::Key_F1);
            QVERIFY(scrolling());
            QTest::keyClick(&thePrompt().Slider(), Qt::Key_F1, Qt::ControlModifier);
            // 10 plus delta=5 gives 15, so Ctrl+F1 is told apart from plain F1.
            QCOMPARE(thePrompt().Slider().value(), 15);
            thePrompt().cmdClose_Click();
        }

        // Cleared so that the first dialog's success cannot stand in for this one.
        ran = false;
        whenModal(QStringLiteral("frmControls"), [&](QWidget& dialog) {
            auto& list = child<QTableWidget>(dialog, "lstBindings");
            QTest::mouseClick(&child<QPushButton>(dialog, "cmdDefaults"), Qt::LeftButton);
            // The whole table is compared, so an added row left behind fails as well.
            QCOMPARE(tableText(list), defaults);
            ran = true;
            QTest::mouseClick(&child<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
        });
        frmMain::instance().mnuControls().trigger();
        QVERIFY(ran);
        // The table could look right on its own, so the bindings behind it are checked too.
        QVERIFY(Bindings::instance().changes().empty());
    }

    // Cancel binds nothing; an action whose parameters do not suit is refused with a sentence.
    void cancelAndRefusal()
    {
        ProgramFixture fx;
        frmControls dialog;
        dialog.show();
        // The dialog is shown with show() here, so the capture is the only modal window, and
        // cmdAdd_Click() is called directly.
        whenModal(QStringLiteral("frmInputCapture"),
                  [](QWidget& capture) { QTest::mouseClick(&child<QPushButton>(capture, "cmdCancel"), Qt::LeftButton); });
        dialog.cmdAdd_Click();
        QVERIFY(Bindings::instance().changes().empty());
        dialog.cboAction().setCurrentText(QStringLiteral("speed"));
        dialog.txtParameters().setText(QStringLiteral("delta=500"));
        // A key really is pressed this time, so the refusal comes from the parameters: delta=5 is
        // accepted in the test above, delta=500 is not.
        pressWhenAsked(Qt::Key_F2);
        dialog.cmdAdd_Click();
        QVERIFY(Bindings::instance().changes().empty());
        QVERIFY(dialog.lblStatus().text().contains(QStringLiteral("speed delta=500")));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_ControlsDialog)
#include "tst_controlsdialog.moc"
