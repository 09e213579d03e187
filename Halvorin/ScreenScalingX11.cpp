#include "ScreenScaling.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

struct ReplyFreer {
    void operator()(xcb_get_property_reply_t* reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, ReplyFreer>;

// xrdb loads a few kilobytes; a desktop's database far beyond this bound is not read past it, and
// Xft.dpi would then have to sit at its very end to be missed.
constexpr uint32_t most_resource_words = 1 << 18;

xcb_window_t rootWindow(xcb_connection_t* connection, int screen_number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screens.rem > 0; xcb_screen_next(&screens), --screen_number) {
        if (screen_number == 0) {
            return screens.data->root;
        }
    }
    return XCB_WINDOW_NONE;
}

// The resource database the desktop keeps on the screen's root window, which Qt reads Xft.dpi from.
QByteArray serverResources(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, most_resource_words);
    const PropertyReply reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8 || reply->type != XCB_ATOM_STRING) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Read as Qt's X11 platform reads it, so that this finds a density exactly when Qt takes one from
// the desktop: a line "Xft.dpi:\t" and a positive whole number, the last such line counting.
bool setsXftDpi(const QByteArray& resources) {
    const QByteArray key = QByteArrayLiteral("Xft.dpi:\t");
    int dpi = 0;
    for (const QByteArray& line : resources.split('\n')) {
        bool whole = false;
        const int value = line.startsWith(key) ? line.mid(key.size()).toInt(&whole) : 0;
        if (whole) {
            dpi = value;
        }
    }
    return dpi > 0;
}

}  // namespace

// Asks the server Qt's X11 platform will connect to, before it does: one round trip on a local
// socket. Where Qt is told to use another platform on a machine with an X server, this reads the
// server all the same, and at worst leaves a size-derived density unfollowed there too.
bool desktopLeavesDensityUnset() {
    int screen_number = 0;
    const Connection connection(xcb_connect(nullptr, &screen_number));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return false;
    }
    const xcb_window_t root = rootWindow(connection.get(), screen_number);
    return root != XCB_WINDOW_NONE && !setsXftDpi(serverResources(connection.get(), root));
}
