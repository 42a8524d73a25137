#include "prompt/MarkerEntry.h"

#include "platform/Keys.h"
#include "platform/Shell.h"
#include "prompt/Actions.h"
#include "prompt/Bindings.h"
#include "prompt/PromptMarkers.h"
#include "prompt/frmPrompt.h"
#include "script/Markers.h"
#include "state/AppState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

using Module1::AppState;

namespace prompt {

namespace {

// A name is a line of a running order.
constexpr qsizetype maxTyped = 60;

bool keyboardInScript()
{
    frmPrompt& prompt = frmPrompt::instance();
    const QWidget* focus = QApplication::focusWidget();
    return focus && prompt.isLoaded() && (focus == &prompt.RichTextBox1() || prompt.RichTextBox1().isAncestorOf(focus));
}

} // namespace

MarkerEntry& MarkerEntry::instance()
{
    static MarkerEntry* entry = new MarkerEntry; // lives for the whole run
    return *entry;
}

MarkerEntry::MarkerEntry()
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, &MarkerEntry::cancel);
}

bool MarkerEntry::keyPressed(const QKeyEvent& key)
{
    const int shift = platform::shiftMask(key.modifiers());
    const auto row = Bindings::instance().forKey(platform::virtualKeyCode(key), shift, AppState.ClickerKeysOn);
    // A clicker's keys are the presenter's, and keys the operator bound are theirs, whatever is
    // being typed.
    if (row && row->usedUp)
        return false;
    if (active()) {
        switch (key.key()) {
        case Qt::Key_Escape:
            cancel();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enter();
            return true;
        case Qt::Key_Backspace:
            m_text.chop(1);
            show();
            return true;
        default:
            break;
        }
        if (row)
            return false; // the prompt's own keys act as always
        const QString typed = key.text();
        if ((shift & ~platform::vbShiftMask) != 0 || typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        if (m_text.size() < maxTyped)
            m_text += typed;
        show();
        return true;
    }
    if (row || (shift & ~platform::vbShiftMask) != 0 || keyboardInScript())
        return false;
    const QString typed = key.text();
    if (typed.size() != 1 || !typed.at(0).isLetterOrNumber())
        return false;
    // A script without markers keeps every key as it always was.
    if (PromptMarkers::instance().markers().empty())
        return false;
    m_text = typed;
    show();
    return true;
}

void MarkerEntry::cancel()
{
    m_text.clear();
    m_idle.stop();
    if (m_label)
        m_label->hide();
}

void MarkerEntry::show()
{
    if (m_text.isEmpty()) {
        cancel();
        return;
    }
    m_idle.start();
    frmPrompt& prompt = frmPrompt::instance();
    if (!prompt.isLoaded())
        return;
    if (!m_label) {
        // A child of the window rather than of the script's view, so that the view's scrolling
        // does not carry it along; it stands over the script only while the operator types.
        m_label = new QLabel(&prompt.form());
        m_label->setObjectName(QStringLiteral("markerEntry"));
        m_label->setAccessibleName(QStringLiteral("Go to story"));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setStyleSheet(QStringLiteral("QLabel { background: #202020; color: #ffd040; padding: 6px 12px; }"));
        QFont font = m_label->font();
        font.setPointSize(20);
        font.setBold(true);
        m_label->setFont(font);
    }
    m_label->setText(QStringLiteral("Go to: %1").arg(m_text));
    m_label->adjustSize();
    const QRect script = prompt.RichTextBox1().geometry();
    m_label->move(script.left() + 30, script.bottom() - m_label->height() - 30);
    m_label->raise();
    m_label->show();
}

void MarkerEntry::enter()
{
    const QString typed = m_text;
    cancel();
    const std::optional<int> index = script::findTypedMarker(PromptMarkers::instance().markers(), typed);
    if (!index) {
        platform::beep();
        return;
    }
    Actions::instance().invoke(QStringLiteral("marker"), ActionSource::Key, ActionParameters::markerIndex(*index));
}

} // namespace prompt
