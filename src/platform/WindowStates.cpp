/*
 * Switches a desktop state of a top-level window on or off by speaking to the X server directly.
 * setWindowState turns the state into an atom, then goes one of two ways by visibility: a hidden
 * window has its own state list rewritten, a visible one sends a request to the root window.
 * Without an X connection, or in a build without XCB, the call changes nothing.
 */
#include "platform/WindowStates.h"

#include <QGuiApplication>
#include <QWidget>

#if LECTAVO_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace platform {

#if LECTAVO_HAVE_XCB
namespace {

// The 0 asks the server to create the name if it has none yet. A failed request brings no reply
// and so gives XCB_ATOM_NONE, which the caller has to test for. The reply is malloc'ed by XCB and
// is freed here.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name, std::size_t length)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(length), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// N counts the closing null of the literal, which must not be sent: "_NET_WM_STATE" has N = 14 and
// sends 13 bytes.
template <std::size_t N> xcb_atom_t internAtom(xcb_connection_t* connection, const char (&name)[N])
{
    return internAtom(connection, name, N - 1);
}

// A window not yet on screen carries its states in its _NET_WM_STATE property, which the window
// manager reads when it maps the window (Qt adds its own states to what it finds there).
void setStateInProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t state, bool on)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> states;
    // A window without the property answers with another type, so its list starts empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(first, first + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    std::free(reply);
    const bool present = std::find(states.begin(), states.end(), state) != states.end();
    if (present == on)
        return;
    if (on)
        states.push_back(state);
    else
        std::erase(states, state);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

// A window on screen asks the window manager to add or remove the state.
void requestState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t state, bool on)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = property;
    message.data.data32[0] = on ? 1 : 0; // add or remove
    message.data.data32[1] = state;
    message.data.data32[3] = 1; // from an ordinary application
    // The window manager listens on the root window under these two masks, so the message goes
    // there and not to the window it names.
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

const char* atomName(WindowState state)
{
    switch (state) {
    case WindowState::SkipTaskBar:
        return "_NET_WM_STATE_SKIP_TASKBAR";
    case WindowState::Above:
        break;
    }
    return "_NET_WM_STATE_ABOVE";
}

} // namespace
#endif

void setWindowState(QWidget& window, WindowState state, bool on)
{
#if LECTAVO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // winId creates the native window if there is none yet, so a state can be set before the first
    // showing.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = internAtom(connection, "_NET_WM_STATE");
    const char* name = atomName(state);
    const xcb_atom_t atom = internAtom(connection, name, std::strlen(name));
    if (property == XCB_ATOM_NONE || atom == XCB_ATOM_NONE)
        return;
    if (window.isVisible())
        requestState(connection, id, property, atom, on);
    else
        setStateInProperty(connection, id, property, atom, on);
    // XCB buffers requests on the client's side; without the flush this one could wait there until
    // something else is sent.
    xcb_flush(connection);
#else
    (void)window;
    (void)state;
    (void)on;
#endif
}

} // namespace platform
