/*
 * Fakes key presses on an X server and times when one given window repaints, maps or unmaps. The
 * constructor settles the key code of each character once, binding spare codes where needed, and
 * subscribes to the window's events on the same connection; later calls only look the codes up.
 * Key events are merely queued by press, so type, clearField and typeAndWatch flush them. Both
 * typeAndWatch and waitStill end in watch, which reads events until the window falls quiet or the
 * time limit runs out.
 */
#include "KeyDriver.h"

#include <poll.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

using Clock = std::chrono::steady_clock;
using Milliseconds = KeyDriver::Milliseconds;

namespace {

// How long the first change after a measured key may take to come: a key whose work outlasts the
// quiet before anything changes has not been still yet.
constexpr Milliseconds first_change_within{1000};

// Unicode characters have keysyms of their own (X11's keysymdef.h), below ASCII's are its codes.
KeySym keysymOf(char32_t character) {
    // U'a' gives 0x61, U'熊' (U+718A) gives 0x0100718A.
    return character < 0x80 ? static_cast<KeySym>(character)
                            : static_cast<KeySym>(0x01000000u | character);
}

}  // namespace

void KeyDriver::DisplayCloser::operator()(Display* closed) const {
    XCloseDisplay(closed);
}

KeyDriver::KeyDriver(const std::string& display_name, unsigned long watched_window,
                     const std::u32string& characters)
    : display(XOpenDisplay(display_name.c_str())), watched(watched_window) {
    if (!display) {
        throw std::runtime_error("cannot open display " + display_name);
    }
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor) ||
        !XDamageQueryExtension(display.get(), &damage_event_base, &error_base)) {
        throw std::runtime_error("the X server lacks XTest or XDamage");
    }
    control_keycode = XKeysymToKeycode(display.get(), XK_Control_L);
    backspace_keycode = XKeysymToKeycode(display.get(), XK_BackSpace);

    int first = 0;
    int last = 0;
    XDisplayKeycodes(display.get(), &first, &last);
    int per_keycode = 0;
    KeySym* mapping = XGetKeyboardMapping(display.get(), static_cast<KeyCode>(first),
                                          last - first + 1, &per_keycode);
    std::vector<unsigned> spare;
    for (int code = first; code <= last; ++code) {
        bool empty = true;
        for (int k = 0; k < per_keycode; ++k) {
            // The mapping holds per_keycode keysyms for each code, starting at `first`; a code is
            // spare only if all of its columns are empty.
            empty = empty && mapping[(code - first) * per_keycode + k] == NoSymbol;
        }
        if (empty) {
            spare.push_back(static_cast<unsigned>(code));
        }
    }
    XFree(mapping);
    for (const char32_t character : characters) {
        // A repeated character must not use up a second spare code.
        if (keycodes.count(character) != 0) {
            continue;
        }
        const KeySym keysym = keysymOf(character);
        // Zero means no key has the keysym. Characters beyond ASCII skip the lookup and take a
        // spare code.
        unsigned code = character < 0x80 ? XKeysymToKeycode(display.get(), keysym) : 0;
        if (code == 0) {
            if (spare.empty()) {
                throw std::runtime_error("no spare key code left");
            }
            code = spare.back();
            spare.pop_back();
            // The same keysym with and without Shift.
            KeySym both[] = {keysym, keysym};
            XChangeKeyboardMapping(display.get(), static_cast<int>(code), 2, both, 1);
        }
        keycodes[character] = code;
    }
    // Raw rectangles are reported at each modification, so the damage need not be subtracted
    // before the next event comes.
    damage = XDamageCreate(display.get(), watched, XDamageReportRawRectangles);
    XSelectInput(display.get(), watched, StructureNotifyMask);
    // Returns only once the server has processed the new mapping and the subscriptions, so no key
    // can overtake them.
    XSync(display.get(), False);
}

KeyDriver::~KeyDriver() {
    if (damage != 0) {
        XDamageDestroy(display.get(), damage);
    }
}

unsigned KeyDriver::keycodeOf(char32_t character) const {
    const auto found = keycodes.find(character);
    if (found == keycodes.end()) {
        throw std::logic_error("a character not announced to the key driver");
    }
    return found->second;
}

void KeyDriver::press(unsigned keycode) {
    XTestFakeKeyEvent(display.get(), keycode, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), keycode, False, CurrentTime);
}

void KeyDriver::type(const std::u32string& text) {
    for (const char32_t character : text) {
        press(keycodeOf(character));
    }
    XFlush(display.get());
}

void KeyDriver::clearField() {
    XTestFakeKeyEvent(display.get(), control_keycode, True, CurrentTime);
    // U'a' must be among the constructor's characters even if no text contains it, or keycodeOf
    // throws.
    press(keycodeOf(U'a'));
    XTestFakeKeyEvent(display.get(), control_keycode, False, CurrentTime);
    press(backspace_keycode);
    XFlush(display.get());
}

KeyDriver::Changes KeyDriver::typeAndWatch(char32_t key, Milliseconds quiet, Milliseconds most) {
    // Whatever came before the key is not its doing.
    XSync(display.get(), False);
    while (XPending(display.get()) > 0) {
        XEvent event;
        XNextEvent(display.get(), &event);
    }
    const Clock::time_point pressed = Clock::now();
    press(keycodeOf(key));
    XFlush(display.get());
    // With a quiet of 80 ms the first change may take 1000 ms, and each later one 80 ms after the
    // one before.
    return watch(pressed, std::max(quiet, first_change_within), quiet, most);
}

void KeyDriver::waitStill(Milliseconds quiet, Milliseconds most) {
    watch(Clock::now(), quiet, quiet, most);
}

KeyDriver::Changes KeyDriver::watch(Clock::time_point from, Milliseconds first_within,
                                    Milliseconds quiet, Milliseconds most) {
    Changes changes;
    const Clock::time_point end = from + std::chrono::duration_cast<Clock::duration>(most);
    Clock::time_point still_until =
        from + std::chrono::duration_cast<Clock::duration>(first_within);
    pollfd connection{ConnectionNumber(display.get()), POLLIN, 0};
    for (;;) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point until = std::min(still_until, end);
        // Checked before reading events, so a window that never stops repainting still ends at
        // `most`. With no change at all, count stays 0 and both times stay -1.
        if (now >= until) {
            return changes;
        }
        // Events Xlib has already read from the socket would not wake poll, so its own queue is
        // asked first.
        if (XPending(display.get()) == 0) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            // The cast drops fractions: with 0.4 ms left, poll(0) would spin, so one is added.
            poll(&connection, 1, static_cast<int>(wait.count()) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display.get(), &event);
        const bool changed = event.type == damage_event_base + XDamageNotify ||
                             event.type == MapNotify || event.type == UnmapNotify;
        if (!changed) {
            continue;
        }
        const Clock::time_point seen = Clock::now();
        if (changes.count++ == 0) {
            changes.first = seen - from;
        }
        changes.last = seen - from;
        // Each change restarts the quiet: with 80 ms, changes at 12 and 40 ms give first 12, last
        // 40 and a return at about 120.
        still_until = seen + std::chrono::duration_cast<Clock::duration>(quiet);
    }
}
