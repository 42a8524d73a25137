#include "app/InputCapture.h"

#include "app/MidiControl.h"
#include "platform/Keys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Modifier keys alone are no input: they wait for the key they go with.
bool isModifierAlone(int code) { return code == 16 || code == 17 || code == 18 || code == 91 || code == 20; }

} // namespace

InputCapture::InputCapture(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInputCapture"));
    setWindowTitle(QStringLiteral("Bind"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("press the key, pedal or button now"), this);
    prompt->setObjectName(QStringLiteral("lblPressNow"));
    layout->addWidget(prompt);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The keyboard belongs to the input being bound: the button answers the mouse alone.
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A pedal pressed or a button of the MIDI device is taken as well as a key.
    connect(&MidiControl::instance(), &MidiControl::heard, this, &InputCapture::heard);
}

std::optional<prompt::ControlInput> InputCapture::capture(QWidget* parent)
{
    InputCapture dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.input();
}

void InputCapture::heard(const prompt::ControlInput& input)
{
    if (m_input)
        return;
    m_input = input;
    accept();
}

bool InputCapture::event(QEvent* event)
{
    // Caught before shortcuts and focus moves see the key.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = platform::virtualKeyCode(*key);
        if (event->type() == QEvent::KeyPress && code != 0 && !isModifierAlone(code) && !m_input) {
            m_input = prompt::ControlInput::key(code, platform::shiftMask(key->modifiers()));
            accept();
        }
        event->accept();
        return true;
    }
    return QDialog::event(event);
}
