#pragma once

// Reads the real message box that an action shows, as it stands on screen, and closes it with the
// Return key as the operator would.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace testsupport {

struct ShownMessageBox {
    bool shown = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText; // of the label that shows the text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool waitCursor = false; // the wait cursor was up while the box was on screen
    bool closedByReturn = false;
};

template <class Action> ShownMessageBox readMessageBoxOf(Action&& action)
{
    ShownMessageBox seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove(QLatin1Char('&'));
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.text = label->text();
            seen.format = label->textFormat();
        }
        const QCursor* cursor = QGuiApplication::overrideCursor();
        seen.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
        QTest::keyClick(box, Qt::Key_Return);
        seen.closedByReturn = !box->isVisible();
        if (!seen.closedByReturn)
            box->reject(); // never leave the test hanging in the box's own loop
    });
    poll.start();
    action();
    return seen;
}

} // namespace testsupport
