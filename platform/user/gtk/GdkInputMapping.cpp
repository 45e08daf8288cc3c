#include "platform/user/gtk/GdkInputMapping.h"

#include <cmath>

namespace gdkinput {

namespace {

struct KeyvalKey {
    unsigned keyval;
    int virtualKey;
};

// GDK key values (X key symbols) of the keys that are no letter or digit,
// and their virtual keys.
constexpr KeyvalKey gdkNamedKeys[] = {
    {0xff08, VK_BACK},     // BackSpace
    {0xff09, VK_TAB},      // Tab
    {0xfe20, VK_TAB},      // ISO_Left_Tab, Tab with Shift
    {0xff0d, VK_RETURN},   // Return
    {0xff8d, VK_RETURN},   // KP_Enter
    {0xff1b, VK_ESCAPE},   // Escape
    {0x0020, VK_SPACE},    // space
    {0xffe1, VK_SHIFT},    // Shift_L
    {0xffe2, VK_SHIFT},    // Shift_R
    {0xffe3, VK_CONTROL},  // Control_L
    {0xffe4, VK_CONTROL},  // Control_R
    {0xffe9, VK_MENU},     // Alt_L
    {0xffea, VK_MENU},     // Alt_R
    {0xff7e, VK_MENU},     // Mode_switch, AltGr on some keyboards
    {0xfe03, VK_MENU},     // ISO_Level3_Shift, AltGr
    {0xff13, 0x13},        // Pause: VK_PAUSE
    {0xffe5, 0x14},        // Caps_Lock: VK_CAPITAL
    {0xff55, VK_PRIOR},    // Page_Up
    {0xff56, VK_NEXT},     // Page_Down
    {0xff57, VK_END},      // End
    {0xff50, VK_HOME},     // Home
    {0xff51, VK_LEFT},     // Left
    {0xff52, VK_UP},       // Up
    {0xff53, VK_RIGHT},    // Right
    {0xff54, VK_DOWN},     // Down
    {0xff61, 0x2C},        // Print: VK_SNAPSHOT
    {0xff63, 0x2D},        // Insert: VK_INSERT
    {0xffff, VK_DELETE},   // Delete
    {0xff67, 0x5D},        // Menu: VK_APPS
    {0xff95, VK_HOME},     // KP_Home
    {0xff96, VK_LEFT},     // KP_Left
    {0xff97, VK_UP},       // KP_Up
    {0xff98, VK_RIGHT},    // KP_Right
    {0xff99, VK_DOWN},     // KP_Down
    {0xff9a, VK_PRIOR},    // KP_Page_Up
    {0xff9b, VK_NEXT},     // KP_Page_Down
    {0xff9c, VK_END},      // KP_End
    {0xff9e, 0x2D},        // KP_Insert: VK_INSERT
    {0xff9f, VK_DELETE},   // KP_Delete
    {0xffaa, 0x6A},        // KP_Multiply: VK_MULTIPLY
    {0xffab, 0x6B},        // KP_Add: VK_ADD
    {0xffad, 0x6D},        // KP_Subtract: VK_SUBTRACT
    {0xffae, 0x6E},        // KP_Decimal: VK_DECIMAL
    {0xffaf, 0x6F},        // KP_Divide: VK_DIVIDE
    {0xff7f, 0x90},        // Num_Lock: VK_NUMLOCK
    {0xff14, 0x91},        // Scroll_Lock: VK_SCROLL
    {0x003b, 0xBA},        // semicolon: VK_OEM_1
    {0x003d, 0xBB},        // equal: VK_OEM_PLUS
    {0x002c, 0xBC},        // comma: VK_OEM_COMMA
    {0x002d, 0xBD},        // minus: VK_OEM_MINUS
    {0x002e, 0xBE},        // period: VK_OEM_PERIOD
    {0x002f, 0xBF},        // slash: VK_OEM_2
    {0x0060, 0xC0},        // grave: VK_OEM_3
    {0x005b, 0xDB},        // bracketleft: VK_OEM_4
    {0x005c, 0xDC},        // backslash: VK_OEM_5
    {0x005d, 0xDD},        // bracketright: VK_OEM_6
    {0x0027, 0xDE},        // apostrophe: VK_OEM_7
    {0x003c, 0xE2},        // less, the key beside left Shift: VK_OEM_102
};

// F1 to F24 follow one another in both numberings.
constexpr unsigned gdkKeyF1 = 0xffbe;
constexpr unsigned gdkKeyF24 = 0xffd5;
// KP_0 to KP_9, and VK_NUMPAD0 to VK_NUMPAD9.
constexpr unsigned gdkKeyKp0 = 0xffb0;
constexpr unsigned gdkKeyKp9 = 0xffb9;
constexpr int gdkVirtualNumpad0 = 0x60;

int gdkVirtualKeyOf(unsigned keyval)
{
    if (keyval >= 'a' && keyval <= 'z')
        return static_cast<int>(keyval - 'a' + 'A');
    if ((keyval >= 'A' && keyval <= 'Z') || (keyval >= '0' && keyval <= '9'))
        return static_cast<int>(keyval);
    if (keyval >= gdkKeyF1 && keyval <= gdkKeyF24)
        return VK_F1 + static_cast<int>(keyval - gdkKeyF1);
    if (keyval >= gdkKeyKp0 && keyval <= gdkKeyKp9)
        return gdkVirtualNumpad0 + static_cast<int>(keyval - gdkKeyKp0);
    for (const KeyvalKey& named : gdkNamedKeys)
        if (named.keyval == keyval)
            return named.virtualKey;
    return 0;
}

// Decodes one UTF-8 sequence at `at`; false (and `at` past the bad byte) for a broken one.
bool gdkNextCodePoint(std::string_view text, size_t& at, char32_t& code)
{
    auto lead = static_cast<unsigned char>(text[at++]);
    int more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (more < 0)
        return false;
    code = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    return code >= smallest[more] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

} // namespace

int VirtualKeyOfKeyval(unsigned keyval, unsigned unshifted)
{
    // Letters, digits and punctuation are known by the key's own symbol;
    // keys beyond them (the keypad with Num Lock, the function keys) by what they give now.
    if (unshifted && unshifted < 0x100)
        if (const int key = gdkVirtualKeyOf(unshifted))
            return key;
    return gdkVirtualKeyOf(keyval);
}

char16_t CharacterOfKey(int virtualKey, unsigned state)
{
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const bool digit = virtualKey >= '0' && virtualKey <= '9';
    const bool control = (state & ControlMask) != 0;
    const bool alt = (state & AltMask) != 0;
    if (!control && !alt && (virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN ||
                             virtualKey == VK_ESCAPE))
        return static_cast<char16_t>(virtualKey);
    if (control && !alt)
        return letter ? static_cast<char16_t>(virtualKey - 'A' + 1) : 0;
    if (alt && !control && (letter || digit))
        return static_cast<char16_t>(letter && !(state & ShiftMask) ? virtualKey - 'A' + 'a' : virtualKey);
    return 0;
}

void AppendKeyEvents(unsigned keyval, unsigned unshifted, unsigned state, bool pressed, HWND window,
                     std::deque<InputEvent>& events)
{
    const int key = VirtualKeyOfKeyval(keyval, unshifted);
    if (!key)
        return;
    InputEvent event;
    event.kind = pressed ? InputEventKind::KeyDown : InputEventKind::KeyUp;
    event.window = window;
    event.key = key;
    events.push_back(event);
    if (!pressed)
        return;
    if (const char16_t character = CharacterOfKey(key, state)) {
        event.kind = InputEventKind::Character;
        event.character = character;
        events.push_back(event);
    }
}

void AppendCommittedText(std::string_view utf8, HWND window, std::deque<InputEvent>& events)
{
    InputEvent event;
    event.kind = InputEventKind::Character;
    event.window = window;
    for (size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        if (!gdkNextCodePoint(utf8, at, code))
            continue;
        if (code >= 0x10000) {
            event.character = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            events.push_back(event);
            event.character = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            event.character = static_cast<char16_t>(code);
        }
        events.push_back(event);
    }
}

void PointerMapper::append(const PointerFacts& facts, HWND window, std::deque<InputEvent>& events)
{
    InputEvent event;
    event.window = window;
    event.point = POINT{static_cast<LONG>(std::floor(facts.x)), static_cast<LONG>(std::floor(facts.y))};
    switch (facts.kind) {
    case PointerKind::Press:
    case PointerKind::Release:
        if (facts.button < 1 || facts.button > 3)
            return;
        event.kind = facts.kind == PointerKind::Press ? InputEventKind::ButtonDown : InputEventKind::ButtonUp;
        event.time = facts.time;
        event.button = facts.button == 1 ? MouseButton::Left : facts.button == 2 ? MouseButton::Middle
                                                                                  : MouseButton::Right;
        break;
    case PointerKind::Motion:
    case PointerKind::Enter:
        event.kind = InputEventKind::MouseMove;
        break;
    case PointerKind::Leave:
        event.kind = InputEventKind::Leave;
        break;
    case PointerKind::Scroll: {
        event.kind = InputEventKind::Wheel;
        if (facts.direction == ScrollDirection::Up || facts.direction == ScrollDirection::Down) {
            event.wheelDelta = facts.direction == ScrollDirection::Up ? WHEEL_DELTA : -WHEEL_DELTA;
            break;
        }
        if (facts.direction != ScrollDirection::Smooth)
            return;
        // GDK counts towards the user, the layer away from them.
        m_smoothRest -= facts.dy * WHEEL_DELTA;
        const double whole = std::trunc(m_smoothRest / WHEEL_DELTA) * WHEEL_DELTA;
        if (whole == 0)
            return;
        m_smoothRest -= whole;
        event.wheelDelta = static_cast<int>(whole);
        break;
    }
    }
    events.push_back(event);
}

} // namespace gdkinput
