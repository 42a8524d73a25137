#pragma once

#include <QObject>

class QWidget;

namespace platform {
class RichTextBox;
class Shape;
} // namespace platform

namespace prompt {

class ScrollEngine;

// What the capabilities beside the prompt window may know of it: whether it is loaded and on the
// screen, its script control, its reader cue, its scroll engine, and what it tells of itself. The
// start-up wiring hands the window to each of them under this face, so that none of them reaches
// for the window itself, and a test can hand them a stand-in instead.
//
// The widgets exist while the window is loaded; reaching one loads the window (hidden) when it is
// not. `Loaded` tells that the widgets were made anew, for those who watch a widget of theirs.
class PromptView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isLoaded() const = 0;
    virtual bool isVisible() const = 0;
    virtual QWidget& form() = 0;
    virtual platform::RichTextBox& script() = 0;
    virtual platform::Shape& readerCue() = 0;
    // The engine lives as long as the view, loaded or not.
    virtual ScrollEngine& engine() = 0;
    // While the prompt is shown, its keys act from `window` as well whenever that window is
    // active (a window that stands beside the prompt, such as the Operator View).
    virtual void takeKeysFrom(QWidget& window) = 0;

signals:
    // The widgets were made (the first use, or again after the window was unloaded).
    void Loaded();
    // Show has put the prompt on the screen, laid out for reading; Hide is about to take it off.
    void Shown();
    void Hiding();
    // The window came onto the screen or went off it, however: shown and hidden by the program,
    // or minimised and restored by the desktop.
    void VisibilityChanged(bool visible);
    // Top sent the script back to its start: the reading starts over.
    void SentToTop();
    // Mirroring was switched (Ctrl+M in the prompt, or the main window's menu).
    void MirrorChanged(bool on);

protected:
    ~PromptView() override = default;
};

} // namespace prompt
