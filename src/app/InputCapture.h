#pragma once

#include "prompt/ControlInput.h"

#include <QDialog>
#include <optional>

class QLabel;

// The small modal window that waits for the input to bind: "press the key, pedal or button now".
// Every key is taken as it comes, Escape and Tab included (they can be bound too); the Cancel
// button, by the mouse, leaves without one. A MIDI note or control change is taken as well.
class InputCapture : public QDialog {
    Q_OBJECT
public:
    explicit InputCapture(QWidget* parent);

    // Shows the window modally; the input pressed, or nothing when cancelled.
    static std::optional<prompt::ControlInput> capture(QWidget* parent);

    std::optional<prompt::ControlInput> input() const { return m_input; }

    // A MIDI message heard while the window waits.
    void heard(const prompt::ControlInput& input);

protected:
    bool event(QEvent* event) override;

private:
    std::optional<prompt::ControlInput> m_input;
};
