#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

// Xlib's types, without its macros in every file that drives keys.
struct _XDisplay;
using Display = _XDisplay;

// Presses keys on an X server as a keyboard would (XTest), from a connection of its own, and
// watches one window change on the server: each repaint that reaches it (XDamage), and its
// mapping and unmapping. Characters no key types are given a spare key code first, so Chinese is
// typed one key per character, without an input method.
class KeyDriver {
public:
    using Milliseconds = std::chrono::duration<double, std::milli>;
    // When a watched window changed after a key, counted from just before the key was pressed.
    struct Changes {
        Milliseconds first{-1};
        Milliseconds last{-1};
        int count = 0;
    };

    // `characters` are every one the driver will type; the server's keyboard mapping is changed
    // for those no key types. Throws std::runtime_error if the server lacks XTest or XDamage.
    KeyDriver(const std::string& display_name, unsigned long watched_window,
              const std::u32string& characters);
    ~KeyDriver();
    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;

    void type(const std::u32string& text);
    // Ctrl+A, then Backspace: the field's text gone as a user takes it away.
    void clearField();
    // Presses `key` and follows the watched window until it has been still for `quiet` after a
    // change (the first may take up to a second), or for `most` in all.
    Changes typeAndWatch(char32_t key, Milliseconds quiet, Milliseconds most);
    // Lets what earlier keys started settle: returns once the window has been still for `quiet`.
    void waitStill(Milliseconds quiet, Milliseconds most);

private:
    struct DisplayCloser {
        void operator()(Display* display) const;
    };

    void press(unsigned keycode);
    unsigned keycodeOf(char32_t character) const;
    // Until still for `quiet` after a change, or for `first_within` before any.
    Changes watch(std::chrono::steady_clock::time_point from, Milliseconds first_within,
                  Milliseconds quiet, Milliseconds most);

    std::unique_ptr<Display, DisplayCloser> display;
    unsigned long watched;
    unsigned long damage = 0;
    int damage_event_base = 0;
    std::map<char32_t, unsigned> keycodes;
    unsigned control_keycode = 0;
    unsigned backspace_keycode = 0;
};
