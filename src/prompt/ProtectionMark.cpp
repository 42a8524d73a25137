/*
 * Shows a red label on the prompt's form while the recovery copy is not protecting the script and
 * the toolbar is visible. The label is made at the first need, then hidden and shown again.
 * Besides the calls from outside, each protectionChanged signal runs the update again.
 */
#include "prompt/ProtectionMark.h"

#include "prompt/frmPrompt.h"
#include "script/ScriptSession.h"
#include "state/AppState.h"

#include <QLabel>
#include <QPointer>

using Module1::AppState;

namespace prompt {

namespace {

QPointer<QLabel> theMark; // on the prompt's form while it is loaded and the mark was needed

QLabel& markOn(QWidget& form)
{
    // The QPointer turns null when the form deletes its child label, so a form made anew gets a
    // new mark.
    if (!theMark || theMark->parentWidget() != &form) {
        auto* mark = new QLabel(&form);
        mark->setObjectName(QStringLiteral("lblProtection"));
        mark->setText(QStringLiteral("NOT\nPROTECTED"));
        mark->setAlignment(Qt::AlignCenter);
        mark->setAutoFillBackground(true);
        QPalette alarm = mark->palette();
        alarm.setColor(QPalette::Window, QColor(200, 0, 0));
        alarm.setColor(QPalette::WindowText, Qt::white);
        mark->setPalette(alarm);
        QFont font = mark->font();
        font.setBold(true);
        font.setPixelSize(11);
        mark->setFont(font);
        mark->setFixedSize(protectionMarkWidth, protectionMarkHeight);
        // A sign, not a control: clicks and the keyboard pass it by.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setFocusPolicy(Qt::NoFocus);
        theMark = mark;
    }
    return *theMark;
}

} // namespace

void updateProtectionMark()
{
    frmPrompt& prompt = frmPrompt::instance();
    const script::RecoveryKeeper& protection = prompt.scriptSession().recovery();
    // The static initialiser connects once, however often this runs, and before the loaded check,
    // so that a first call without a window still starts the watching.
    static const bool watching = [&protection] {
        QObject::connect(&protection, &script::RecoveryKeeper::protectionChanged, [] { updateProtectionMark(); });
        return true;
    }();
    (void)watching;
    if (!prompt.isLoaded()) {
        return;
    }
    const bool shown = !protection.isProtected() && !AppState.ToolbarHidden;
    if (!shown && !theMark)
        return;
    QLabel& mark = markOn(prompt.form());
    if (shown) {
        mark.setToolTip(protection.problem());
        // On a screen 1920 wide the mark starts at 1841 and, being 73 wide, leaves 6 pixels at the
        // right.
        mark.move(AppState.ScreenWidth - protectionMarkFromRight, protectionMarkTop);
        mark.raise();
    }
    mark.setVisible(shown);
}

} // namespace prompt
