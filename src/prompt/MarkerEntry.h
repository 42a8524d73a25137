#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QKeyEvent;
class QLabel;

namespace prompt {

// Going to a story by what the operator types in the prompt window: its number as the running
// order shows it, or its name ("A12"), then Enter. It starts with a letter or a digit while the
// script has markers and the keyboard is not in the script's text; what is typed so far shows at
// the foot of the prompt. Escape or a pause of a few seconds lets it go; the clickers' keys and
// the prompt's own keys keep their rows.
class MarkerEntry : public QObject {
    Q_OBJECT
public:
    static MarkerEntry& instance();

    // A key pressed in the prompt window, before the key table: true when the entry used it up.
    bool keyPressed(const QKeyEvent& key);
    bool active() const { return !m_text.isEmpty(); }
    QString text() const { return m_text; }
    void cancel();

    static constexpr int idleMilliseconds = 4000;

private:
    MarkerEntry();
    void show();
    void enter();

    QString m_text;
    QTimer m_idle;
    QPointer<QLabel> m_label;
};

} // namespace prompt
