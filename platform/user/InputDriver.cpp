/*
 * Plays scripted user actions as input events, handed out one at a time. The queueing methods and
 * readScript only append steps to m_steps; nextEvent takes a step once m_events is empty, and
 * expand turns it into events for the window active at that moment. A step can therefore address a
 * dialog that an earlier step opened, provided the caller handles each event before it asks for
 * the next. Picks send messages to their control during expansion, and a look runs its callback
 * there, so both come after the events of earlier steps have been handed out.
 */
#include "platform/user/InputDriver.h"

#include "platform/base/Utf.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct DriverKeyName {
    std::string_view name;
    int key;
};

// Script names are compared exactly, case included: "Enter" is known, "enter" is not. Letters,
// digits and F1 to F12 are worked out in keyOfName and need no row here.
constexpr DriverKeyName driverKeyNames[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},     {"Space", VK_SPACE},  {"Back", VK_BACK},
    {"Delete", VK_DELETE}, {"Left", VK_LEFT},    {"Right", VK_RIGHT}, {"Up", VK_UP},        {"Down", VK_DOWN},
    {"Home", VK_HOME},    {"End", VK_END},       {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}};

// The whole text must be one decimal number that fits an int. "-3" passes; an empty text, "12x",
// "+5" and " 5" give none, which is how script errors are noticed.
std::optional<int> driverNumber(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "X,Y" as two numbers.
std::optional<POINT> driverPair(std::string_view text)
{
    // The first comma divides the pair, and each side must be a number by itself, so "10, 20"
    // fails on its space and "1,2,3" on "2,3".
    size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    std::optional<int> x = driverNumber(text.substr(0, comma));
    std::optional<int> y = driverNumber(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return POINT{*x, *y};
}

// The list box's and combo box's messages the pick step sends, as the
// controls' library numbers them (it lies above this layer).
constexpr UINT driverListFindExact = 0x01A2;
constexpr UINT driverListGetTopIndex = 0x018E;
constexpr UINT driverListSetTopIndex = 0x0197;
constexpr UINT driverListGetItemRect = 0x0198;
constexpr UINT driverComboFindExact = 0x0158;
constexpr UINT driverComboGetSelection = 0x0147;
constexpr UINT driverComboSetSelection = 0x014E;
constexpr WORD driverComboSelectionChanged = 1;
constexpr WORD driverComboSelectionEndOk = 9;
// The tree view's: the next item, the item's label rectangle, scrolling it
// into view, and its text through the tree's item record laid out here.
constexpr UINT driverTreeGetNextItem = 0x110A;
constexpr UINT driverTreeGetItemRect = 0x1104;
constexpr UINT driverTreeEnsureVisible = 0x1114;
constexpr UINT driverTreeGetItem = 0x113E;
constexpr WPARAM driverTreeRoot = 0x0000;
constexpr WPARAM driverTreeNext = 0x0001;
constexpr WPARAM driverTreeChild = 0x0004;
constexpr UINT driverTreeTextMask = 0x0001;
// The tree reads and writes this record through a raw pointer in a message, so the order and types
// of the fields are fixed. The fields the driver does not use must stay to keep the others in
// place.
struct DriverTreeItem {
    UINT mask = 0;
    void* item = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    char16_t* text = nullptr;
    int textMax = 0;
    int image = 0;
    int selectedImage = 0;
    int children = 0;
    LPARAM data = 0;
};

// The time the next step's events are stamped from, one clock for every
// driver, so that a press of one never pairs with a press of one before.
std::atomic<DWORD> driverClock{1};

// Compares the class name without regard to case by setting bit 0x20 on both sides. A class name
// too long for the buffer is cut to 15 characters, which is still longer than any name asked for
// here, so it cannot match by being cut.
bool driverClassIs(HWND window, std::u16string_view name)
{
    char16_t className[16] = {};
    int length = GetClassNameW(window, className, 16);
    if (length != static_cast<int>(name.size()))
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if ((className[i] | 0x20) != (name[i] | 0x20))
            return false;
    return true;
}

// The character a key press gives, as a display's key translation makes
// it: Backspace, Tab, Enter and Escape their control characters without
// Control or Alt, a letter or digit typed with Alt its own (as WM_SYSCHAR,
// which the dialogs' mnemonics answer); 0 for none.
char16_t pressedKeyCharacter(int key, bool shift, bool control, bool alt)
{
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    // These four virtual key codes equal their control characters (Tab is 9 in both), so the key
    // itself is the answer.
    if (!control && !alt && (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE))
        return static_cast<char16_t>(key);
    // Alt+R gives 'r' and Alt+Shift+R gives 'R'. A letter pressed without Alt gives no character
    // here; text is entered through type steps.
    if (alt && !control && (letter || digit))
        return static_cast<char16_t>(letter && !shift ? key - 'A' + 'a' : key);
    return 0;
}

} // namespace

// Only queues the text; which window receives it is settled when nextEvent reaches the step.
void InputDriver::type(std::u16string text)
{
    m_steps.push_back(TypeStep{std::move(text)});
}

void InputDriver::key(int virtualKey, bool shift, bool control, bool alt)
{
    m_steps.push_back(KeyStep{virtualKey, shift, control, alt});
}

// The control is looked up when the step is expanded, so it need not exist yet when the click is
// queued.
void InputDriver::click(int controlId)
{
    m_steps.push_back(ClickStep{controlId, POINT{}, true});
}

// The point is in client coordinates of the window active when the step runs, the same space a
// click by id is converted to.
void InputDriver::clickAt(POINT point)
{
    m_steps.push_back(ClickStep{0, point, false});
}

void InputDriver::doubleClick(int controlId)
{
    m_steps.push_back(ClickStep{controlId, POINT{}, true, true});
}

void InputDriver::doubleClickAt(POINT point)
{
    m_steps.push_back(ClickStep{0, point, false, true});
}

void InputDriver::close()
{
    m_steps.push_back(CloseStep{});
}

void InputDriver::size(SIZE size)
{
    m_steps.push_back(SizeStep{size});
}

// The text names the item exactly as the control stores it. What is done with it depends on the
// control's class and is decided in expandPick.
void InputDriver::pick(int controlId, std::u16string text)
{
    m_steps.push_back(PickStep{controlId, std::move(text)});
}

// Queues the press alone; the button stays down until a releaseAt is queued, with any moves
// between them forming the drag.
void InputDriver::pressAt(POINT point)
{
    m_steps.push_back(PointerStep{InputEventKind::ButtonDown, point});
}

void InputDriver::releaseAt(POINT point)
{
    m_steps.push_back(PointerStep{InputEventKind::ButtonUp, point});
}

void InputDriver::moveTo(POINT point)
{
    m_steps.push_back(PointerStep{InputEventKind::MouseMove, point});
}

void InputDriver::dragAndLook(POINT from, POINT to, int moves, std::function<void()> look)
{
    pressAt(from);
    // At least one move is made, so the pointer reaches `to` even when `moves` is zero or
    // negative.
    const int count = std::max(moves, 1);
    // Multiplying before dividing spreads the rounding and puts the last move exactly on `to`.
    // From x 10 to x 40 in three moves the pointer stops at 20, 30 and 40.
    for (int step = 1; step <= count; ++step)
        moveTo(POINT{from.x + (to.x - from.x) * step / count, from.y + (to.y - from.y) * step / count});
    // The callback runs when nextEvent reaches this step, with the drag still in progress. No
    // release is queued here; the caller adds one to end the drag.
    m_steps.push_back(LookStep{std::move(look)});
}

void InputDriver::rightClickAt(POINT point)
{
    m_steps.push_back(PointerStep{InputEventKind::ButtonDown, point, MouseButton::Right});
    m_steps.push_back(PointerStep{InputEventKind::ButtonUp, point, MouseButton::Right});
}

void InputDriver::deactivate()
{
    m_steps.push_back(ApplicationStep{false});
}

void InputDriver::activate()
{
    m_steps.push_back(ApplicationStep{true});
}

// The root of the focused window takes the input. Without a focus it is the first visible
// top-level window from the top of the stacking order, and null when none is visible.
HWND InputDriver::activeWindow()
{
    if (HWND focus = GetFocus())
        return GetAncestor(focus, GA_ROOT);
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

namespace {

// The control with the id among the window's children, else the first shown
// descendant with it, as a page of a sheet holds its controls.
HWND driverControl(HWND window, int controlId)
{
    // A direct child wins even when it is hidden; the visibility test applies only to the search
    // below.
    if (HWND control = GetDlgItem(window, controlId))
        return control;
    // Searched level by level, so the control nearest the window wins when an id occurs more than
    // once. A hidden child is skipped with everything beneath it, which keeps the pages of a sheet
    // that are not shown out of the search.
    std::vector<HWND> level{window};
    while (!level.empty()) {
        std::vector<HWND> next;
        for (HWND parent : level) {
            for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (!IsWindowVisible(child))
                    continue;
                if (GetDlgCtrlID(child) == controlId)
                    return child;
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

// The first item in pre-order, from `item` on, whose text is `text`.
void* driverTreeFind(HWND tree, void* item, const std::u16string& text)
{
    // The loop walks the siblings and the recursion their children, each item being tested before
    // its children. A null item, as for a leaf's missing child, ends the search at once.
    for (; item; item = reinterpret_cast<void*>(SendMessageW(tree, driverTreeGetNextItem, driverTreeNext,
                     reinterpret_cast<LPARAM>(item)))) {
        char16_t shown[260] = {};
        DriverTreeItem record;
        record.mask = driverTreeTextMask;
        record.item = item;
        record.text = shown;
        // The buffer's size with its terminator, so a text of more than 259 characters cannot be
        // found.
        record.textMax = 260;
        if (SendMessageW(tree, driverTreeGetItem, 0, reinterpret_cast<LPARAM>(&record)) && text == shown)
            return item;
        auto* child = reinterpret_cast<void*>(SendMessageW(tree, driverTreeGetNextItem, driverTreeChild,
            reinterpret_cast<LPARAM>(item)));
        if (void* found = driverTreeFind(tree, child, text))
            return found;
    }
    return nullptr;
}

// Where a person clicks the tree's item of the text, scrolled into view; none when there is none.
std::optional<RECT> driverTreeLabel(HWND tree, const std::u16string& text)
{
    void* root = reinterpret_cast<void*>(SendMessageW(tree, driverTreeGetNextItem, driverTreeRoot, 0));
    void* item = driverTreeFind(tree, root, text);
    if (!item)
        return std::nullopt;
    // Must come before the rectangle is asked for, because scrolling moves the label.
    SendMessageW(tree, driverTreeEnsureVisible, 0, reinterpret_cast<LPARAM>(item));
    // The rectangle asked for carries the item in its first bytes.
    RECT label{};
    // The rectangle is both input and output of the message: the item's handle goes in where the
    // coordinates come back. Copying the bytes avoids writing a pointer through a RECT.
    std::memcpy(static_cast<void*>(&label), &item, sizeof item);
    if (!SendMessageW(tree, driverTreeGetItemRect, TRUE, reinterpret_cast<LPARAM>(&label)))
        return std::nullopt;
    return label;
}

} // namespace

void InputDriver::expandPick(HWND window, const PickStep& step)
{
    HWND control = driverControl(window, step.controlId);
    if (!control)
        return;
    // Points into the step's own text, so the step must outlive the messages sent below; nextEvent
    // holds a copy for that time.
    auto text = reinterpret_cast<LPARAM>(step.text.c_str());
    // A press and release at the point of the control.
    const auto click = [&](POINT point) {
        // The point comes in the control's coordinates and is mapped to the window's, since the
        // event is addressed to the top-level window as any other click is.
        InputEvent event;
        event.window = window;
        event.point = point;
        MapWindowPoints(control, window, &event.point, 1);
        event.kind = InputEventKind::ButtonDown;
        m_events.push_back(event);
        event.kind = InputEventKind::ButtonUp;
        m_events.push_back(event);
    };
    if (driverClassIs(control, u"ComboBox")) {
        // Its list is never dropped down here: the choice is made as the
        // click on the list's item would make it.
        LRESULT index = SendMessageW(control, driverComboFindExact, static_cast<WPARAM>(-1), text);
        // No item with the text leaves the control and the focus untouched, and the step gives no
        // events.
        if (index < 0)
            return;
        SetFocus(control);
        // Picking the item already selected still takes the focus but tells the parent nothing, as
        // nothing changed.
        if (SendMessageW(control, driverComboGetSelection, 0, 0) == index)
            return;
        SendMessageW(control, driverComboSetSelection, static_cast<WPARAM>(index), 0);
        // A click on an item tells of the change and then of the choice ended.
        for (WORD code : {driverComboSelectionChanged, driverComboSelectionEndOk})
            if (HWND parent = GetParent(control))
                SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(step.controlId), code),
                             reinterpret_cast<LPARAM>(control));
        return;
    }
    if (driverClassIs(control, u"SysTreeView32")) {
        std::optional<RECT> label = driverTreeLabel(control, step.text);
        if (label)
            click(POINT{(label->left + label->right) / 2, (label->top + label->bottom) / 2});
        return;
    }
    if (!driverClassIs(control, u"ListBox"))
        return;
    LRESULT index = SendMessageW(control, driverListFindExact, static_cast<WPARAM>(-1), text);
    if (index < 0)
        return;
    RECT item;
    RECT client;
    GetClientRect(control, &client);
    SendMessageW(control, driverListGetItemRect, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Scrolled into view first, as a person would scroll to it: to the top
    // when above, else by as many lines as it lies below.
    if (item.top < 0 || item.bottom > client.bottom) {
        LONG line = std::max<LONG>(1, item.bottom - item.top);
        LRESULT top = SendMessageW(control, driverListGetTopIndex, 0, 0);
        // The distance below is rounded up to whole lines. With lines of 16, a client bottom of
        // 100 and an item bottom of 144, (44 + 15) / 16 scrolls by 3 lines, which brings the
        // bottom to 96.
        LRESULT wanted = item.top < 0 ? index : top + (item.bottom - client.bottom + line - 1) / line;
        SendMessageW(control, driverListSetTopIndex, static_cast<WPARAM>(wanted), 0);
        // Asked again because scrolling moved the item.
        SendMessageW(control, driverListGetItemRect, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    // The middle of the item's visible part: an item taller than the list is cut to the client
    // area first, so that the click still lands inside it.
    click(POINT{(item.left + item.right) / 2,
        (std::max<LONG>(item.top, 0) + std::min(item.bottom, client.bottom)) / 2});
}

void InputDriver::expand(const Step& step)
{
    HWND window = activeWindow();
    InputEvent event;
    event.window = window;
    if (const auto* typed = std::get_if<TypeStep>(&step)) {
        event.kind = InputEventKind::Character;
        // One event for each UTF-16 unit, so a character outside the basic plane arrives as two
        // events, its surrogates in order.
        for (char16_t character : typed->text) {
            event.character = character;
            m_events.push_back(event);
        }
    } else if (const auto* pressed = std::get_if<KeyStep>(&step)) {
        // Modifiers go down before the key and come up after it in reverse order.
        // Control+Shift+Tab presses Control, Shift, Tab and releases Tab, Shift, Control, so the
        // modifiers are held for as long as the key is.
        std::vector<int> keys;
        if (pressed->alt)
            keys.push_back(VK_MENU);
        if (pressed->control)
            keys.push_back(VK_CONTROL);
        if (pressed->shift)
            keys.push_back(VK_SHIFT);
        keys.push_back(pressed->key);
        event.kind = InputEventKind::KeyDown;
        for (int key : keys) {
            event.key = key;
            m_events.push_back(event);
        }
        if (const char16_t character =
                pressedKeyCharacter(pressed->key, pressed->shift, pressed->control, pressed->alt)) {
            // The character comes between the key's press and its release, and keeps the key code
            // of the press.
            InputEvent typed = event;
            typed.kind = InputEventKind::Character;
            typed.character = character;
            m_events.push_back(typed);
        }
        event.kind = InputEventKind::KeyUp;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            event.key = *it;
            m_events.push_back(event);
        }
    } else if (const auto* clicked = std::get_if<ClickStep>(&step)) {
        event.point = clicked->point;
        if (clicked->byId) {
            RECT rect;
            HWND control = driverControl(window, clicked->controlId);
            // A control that cannot be found makes the step produce no events; the driver goes on
            // with the next step and reports nothing.
            if (!control || !GetWindowRect(control, &rect))
                return;
            event.point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            // GetWindowRect answers in screen coordinates, while the events carry points relative
            // to the window.
            ScreenToClient(window, &event.point);
        }
        // Two full pairs of press and release make a double click; their time stamps, one
        // millisecond apart, bring them within the double-click time.
        for (int presses = clicked->twice ? 2 : 1; presses > 0; --presses) {
            event.kind = InputEventKind::ButtonDown;
            m_events.push_back(event);
            event.kind = InputEventKind::ButtonUp;
            m_events.push_back(event);
        }
    } else if (std::holds_alternative<CloseStep>(step)) {
        event.kind = InputEventKind::Close;
        m_events.push_back(event);
    } else if (const auto* sized = std::get_if<SizeStep>(&step)) {
        event.kind = InputEventKind::Size;
        event.size = sized->size;
        m_events.push_back(event);
    } else if (const auto* picked = std::get_if<PickStep>(&step)) {
        expandPick(window, *picked);
    } else if (const auto* application = std::get_if<ApplicationStep>(&step)) {
        event.kind = application->active ? InputEventKind::Activate : InputEventKind::Deactivate;
        m_events.push_back(event);
    } else if (const auto* pointer = std::get_if<PointerStep>(&step)) {
        event.kind = pointer->kind;
        event.point = pointer->point;
        event.button = pointer->button;
        m_events.push_back(event);
    } else if (const auto* looking = std::get_if<LookStep>(&step)) {
        if (looking->look)
            looking->look();
    }
}

InputDriver::~InputDriver()
{
    // Covers events already expanded but not handed out. Steps still waiting in m_steps have made
    // no events and are simply dropped.
    for (const InputEvent& event : m_events)
        ReleaseUndeliveredKey(event);
}

bool InputDriver::nextEvent(InputEvent& event)
{
    // Steps that give no events, such as a look or a click on a control not found, are passed over
    // until one gives some or the steps run out.
    while (m_events.empty() && !m_steps.empty()) {
        // Copied and removed before it is expanded, because expansion runs a callback or window
        // code that may queue further steps on this driver.
        Step step = m_steps.front();
        m_steps.pop_front();
        expand(step);
        // A millisecond between a step's events, more than the double-click
        // time between steps.
        DWORD time = driverClock.fetch_add(static_cast<DWORD>(m_events.size()) + GetDoubleClickTime() + 1);
        for (InputEvent& made : m_events)
            made.time = time++;
    }
    // False means that both queues are empty. Steps added later make the driver go on from there.
    if (m_events.empty())
        return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

int InputDriver::keyOfName(std::string_view name)
{
    for (const DriverKeyName& known : driverKeyNames)
        if (known.name == name)
            return known.key;
    // Letters and digits are their own virtual key codes, and only capital letters are accepted. A
    // lone "F" is caught here as the letter, before the function keys.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    if (name.size() >= 2 && name[0] == 'F') {
        std::optional<int> number = driverNumber(name.substr(1));
        // The F keys have consecutive codes, so F5 is VK_F1 + 4. F0 and F13 fall through to 0,
        // which callers take as unknown.
        if (number && *number >= 1 && *number <= 12)
            return VK_F1 + *number - 1;
    }
    return 0;
}

bool InputDriver::readScript(std::istream& script, std::string& error)
{
    // Steps gather here and join m_steps only once the whole script has been read, so a script
    // with an error adds none of its steps.
    std::deque<Step> read;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        // Drops the carriage return that getline leaves on lines ended by CR LF; otherwise it
        // would become part of the last argument.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string_view text = line;
        if (text.empty() || text[0] == '#')
            continue;
        size_t space = text.find(' ');
        std::string_view command = text.substr(0, space);
        // Everything after the first space, further spaces included, so "type" can enter text with
        // spaces in it.
        std::string_view argument = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (command == "type") {
            read.push_back(TypeStep{FromUtf8(argument)});
        } else if (command == "key") {
            bool shift = false;
            bool alt = false;
            bool control = false;
            // Takes prefixes off in any order until none is left: "Shift+Control+Tab" sets both
            // flags and leaves "Tab" as the key's name.
            for (bool more = true; more;) {
                more = false;
                if (argument.starts_with("Shift+")) {
                    shift = more = true;
                    argument.remove_prefix(6);
                } else if (argument.starts_with("Control+")) {
                    control = more = true;
                    argument.remove_prefix(8);
                } else if (argument.starts_with("Alt+")) {
                    alt = more = true;
                    argument.remove_prefix(4);
                }
            }
            int key = keyOfName(argument);
            if (!key)
                return fail("unknown key \"" + std::string(argument) + "\"");
            read.push_back(KeyStep{key, shift, control, alt});
        } else if (command == "tab" && argument.empty()) {
            read.push_back(KeyStep{VK_TAB, false, false});
        } else if (command == "shift-tab" && argument.empty()) {
            read.push_back(KeyStep{VK_TAB, true, false});
        } else if (command == "click" || command == "double-click") {
            const bool twice = command == "double-click";
            // A pair is tried first and a control id second. "120,45" clicks at a point, while
            // "120" fails as a pair for want of a comma and is taken as an id.
            if (std::optional<POINT> point = driverPair(argument))
                read.push_back(ClickStep{0, *point, false, twice});
            else if (std::optional<int> id = driverNumber(argument))
                read.push_back(ClickStep{*id, POINT{}, true, twice});
            else
                return fail("\"" + std::string(command) + "\" needs a control id or X,Y");
        } else if (command == "pick") {
            size_t gap = argument.find(' ');
            std::optional<int> id = driverNumber(argument.substr(0, gap));
            // The item's text is everything after the second space and may hold spaces itself; an
            // empty text is refused.
            if (!id || gap == std::string_view::npos || gap + 1 == argument.size())
                return fail("\"pick\" needs a control id and an item's text");
            read.push_back(PickStep{*id, FromUtf8(argument.substr(gap + 1))});
        } else if (command == "press" || command == "release" || command == "move") {
            std::optional<POINT> point = driverPair(argument);
            if (!point)
                return fail("\"" + std::string(command) + "\" needs X,Y");
            InputEventKind kind = command == "press" ? InputEventKind::ButtonDown
                : command == "release"               ? InputEventKind::ButtonUp
                                                     : InputEventKind::MouseMove;
            read.push_back(PointerStep{kind, *point});
        } else if (command == "right-click") {
            std::optional<POINT> point = driverPair(argument);
            if (!point)
                return fail("\"right-click\" needs X,Y");
            read.push_back(PointerStep{InputEventKind::ButtonDown, *point, MouseButton::Right});
            read.push_back(PointerStep{InputEventKind::ButtonUp, *point, MouseButton::Right});
        } else if ((command == "deactivate" || command == "activate") && argument.empty()) {
            read.push_back(ApplicationStep{command == "activate"});
        } else if (command == "close" && argument.empty()) {
            read.push_back(CloseStep{});
        } else if (command == "size") {
            std::optional<POINT> extent = driverPair(argument);
            // A size of zero is accepted; a negative one is an error in the script.
            if (!extent || extent->x < 0 || extent->y < 0)
                return fail("\"size\" needs W,H");
            read.push_back(SizeStep{SIZE{extent->x, extent->y}});
        } else {
            return fail("unknown step \"" + std::string(command) + "\"");
        }
    }
    // Added after any steps already waiting, so scripts and direct calls can be mixed and play in
    // the order they were queued.
    m_steps.insert(m_steps.end(), read.begin(), read.end());
    return true;
}
