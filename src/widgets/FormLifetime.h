#pragma once

#include <QObject>
#include <memory>

namespace widgets {

// Every window keeps its widgets in a std::unique_ptr while it is loaded and unloads them this one
// way: hidden at once, cut off from the window object's handlers, and deleted only when control is
// back in the event loop. A window may therefore unload from inside one of its own events (a
// button, the close box, deactivation), and nothing of the old widgets reaches the handlers once a
// new loading has made new ones.
template <typename Form> void unloadForm(std::unique_ptr<Form>& form, QObject& handlers)
{
    if (!form)
        return;
    form->hide();
    form->disconnect(&handlers);
    for (QObject* child : form->template findChildren<QObject*>())
        child->disconnect(&handlers);
    form.release()->deleteLater();
}

} // namespace widgets
