#pragma once
// How the desktop's input becomes the window layer's InputEvents, kept free
// of a live display (and of GTK's headers) so that it is tested without one:
// the GTK display hands over a key value, a pointer event or a committed
// text as plain numbers, and gets back the events to queue. Key values and
// modifier bits are GDK's own numbers (the X key symbols).
#include "platform/user/InputEvents.h"

#include <cstdint>
#include <deque>
#include <string_view>

namespace gdkinput {

// GDK's modifier bits, as a key or pointer event's state carries them.
constexpr unsigned ShiftMask = 1u << 0;
constexpr unsigned ControlMask = 1u << 2;
constexpr unsigned AltMask = 1u << 3;

// The virtual key of a key value, 0 for a key the layer has none for.
// `unshifted` is what the same physical key gives without modifiers (GDK's
// translation at level 0), so that Shift+1 ("exclam") is still the key '1'
// and a punctuation key keeps its one virtual key; 0 when not known.
int VirtualKeyOfKeyval(unsigned keyval, unsigned unshifted);

// The character a key gives that no input method commits, as the
// platform's translation of keys makes it: Backspace, Tab, Enter and Escape
// their control characters, a letter typed with Control its control
// character (Control+C is 3), a letter or digit typed with Alt its own (as
// WM_SYSCHAR); 0 for none.
char16_t CharacterOfKey(int virtualKey, unsigned state);

// The events of one key pressed or released in `window`: the key, and for a
// press the character of CharacterOfKey when there is one. A key
// without a virtual key gives nothing.
void AppendKeyEvents(unsigned keyval, unsigned unshifted, unsigned state, bool pressed, HWND window,
                     std::deque<InputEvent>& events);

// A text the input method committed, as a character event per UTF-16 unit
// (a character beyond the basic plane as its surrogate pair); bytes that are
// not UTF-8 are passed over.
void AppendCommittedText(std::string_view utf8, HWND window, std::deque<InputEvent>& events);

enum class PointerKind { Press, Release, Motion, Scroll, Enter, Leave };
// GDK's scroll directions; Smooth carries its steps in `dy`.
enum class ScrollDirection { Up, Down, Left, Right, Smooth };

// One pointer event of a top-level window, in its coordinates (the layer's
// device units).
struct PointerFacts {
    PointerKind kind = PointerKind::Motion;
    // GDK's numbering: 1 left, 2 middle, 3 right.
    unsigned button = 1;
    double x = 0;
    double y = 0;
    ScrollDirection direction = ScrollDirection::Up;
    // Smooth scrolling's steps, towards the user positive (GDK's sign).
    double dy = 0;
    // The event's time in milliseconds (GDK's); 0 when it has none.
    uint32_t time = 0;
};

// Turns pointer events into InputEvents. A double click comes as its two
// presses with their times, from which the layer makes WM_LBUTTONDBLCLK for
// a class that asks for double clicks. Entering the window is a move to
// where the pointer came in. Smooth scrolling is added up until it makes a
// whole notch.
class PointerMapper {
public:
    // Appends the events of `facts` in `window`; buttons other than the
    // three and sideways scrolling give none.
    void append(const PointerFacts& facts, HWND window, std::deque<InputEvent>& events);

private:
    double m_smoothRest = 0;
};

} // namespace gdkinput
