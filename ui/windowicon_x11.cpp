#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

#include "ui/application.h"
#include "ui/windowicon.h"

// The window icon where Qt's platform may be X11 (Linux): written by the
// program itself on X11, through Qt on the other platforms (Wayland,
// offscreen).

namespace ui {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<quint16>(name.size()), name.constData());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Writes `pictures` to the X11 window's _NET_WM_ICON: for each size its
// width, its height and its pixels, the largest first.
void putOnX11Window(xcb_connection_t* connection, xcb_window_t window,
                    const IconPictures& pictures) {
    const xcb_atom_t property = internAtom(connection, QByteArrayLiteral("_NET_WM_ICON"));
    if (property == XCB_ATOM_NONE) {
        return;
    }
    // The longest request the server takes, in 4-byte units, less the six
    // that a ChangeProperty request's own fields take. A size that would not
    // fit is left out, as Qt leaves out an icon too big for the server.
    const std::size_t longest = xcb_get_maximum_request_length(connection);
    const std::size_t room = longest > 6 ? longest - 6 : 0;
    // One size's part of the property, in one request each, so that a window
    // manager reading the property between two requests finds whole sizes.
    // Largest first, the memory made for the first holds every other.
    std::vector<quint32> part;
    auto mode = XCB_PROP_MODE_REPLACE;
    for (const int size : pictures.sizes()) {
        const std::size_t length = 2 + std::size_t(size) * std::size_t(size);
        if (size <= 0 || length > room) {
            continue;
        }
        part.resize(length);
        part[0] = quint32(size);
        part[1] = quint32(size);
        if (!pictures.draw(size, part.data() + 2)) {
            continue;
        }
        xcb_change_property(connection, mode, window, property, XCB_ATOM_CARDINAL, 32,
                            quint32(length), part.data());
        mode = XCB_PROP_MODE_APPEND;
    }
    xcb_flush(connection);
}

} // namespace

void putProgramIcon(QWidget& window) {
    // The offscreen platform answers for X11 too, with no connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        putOnX11Window(connection, static_cast<xcb_window_t>(window.winId()),
                       IconPictures::program());
    } else {
        window.setWindowIcon(programIcon());
    }
}

} // namespace ui
