#pragma once
// The event source of a process without a screen: a driver that a test or a
// script fills with steps (type a text, press a key, tab, click a control by
// its id or a point, pick a list's item by its text, press, move and release
// the button for a drag, close, size), handing out their events one by one. A
// step is turned into events when its turn comes, on the window active
// then: the top-level window of the focus, else the topmost shown
// top-level window.
#include "platform/user/InputEvents.h"

#include <deque>
#include <functional>
#include <istream>
#include <string>
#include <variant>

class InputDriver : public EventSource {
public:
    InputDriver() = default;
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;
    // The releases of keys and buttons it pressed and never handed out are
    // counted as made.
    ~InputDriver() override;

    // Each character as a WM_CHAR.
    void type(std::u16string text);
    // A key pressed and released, with Shift, Control or Alt held around it
    // when asked; the press gives the character a display's translation
    // gives, as the keyboard does: Backspace, Tab, Enter and Escape their
    // control characters, a letter or digit pressed with Alt its own (as
    // WM_SYSCHAR).
    void key(int virtualKey, bool shift = false, bool control = false, bool alt = false);
    void tab(bool shift = false) { key(VK_TAB, shift); }
    // The left button pressed and released in the middle of the control
    // with the id in the active window (or, when none of its children has
    // it, a shown descendant such as a sheet's page control); a click on no
    // control when none has it.
    void click(int controlId);
    // The left button pressed and released at the point, in client
    // coordinates of the active window.
    void clickAt(POINT point);
    // Two clicks in quick succession, on the control with the id or at the
    // point: a double click. Presses of separate steps are stamped further
    // apart than GetDoubleClickTime(), so they never make one.
    void doubleClick(int controlId);
    void doubleClickAt(POINT point);
    void close();
    void size(SIZE size);
    // Chooses the item with the whole text (compared without case) of the
    // list box or combo box with the id in the active window, as a click on
    // it would: a list box is scrolled to show it and clicked on it; a combo
    // box takes the focus, selects it and tells its parent (CBN_SELCHANGE)
    // when that changed. Nothing happens for no such control or item.
    void pick(int controlId, std::u16string text);
    // The left button pressed, or released, or the mouse moved, at the
    // point in client coordinates of the active window (outside it too), as
    // a drag is made of.
    void pressAt(POINT point);
    void releaseAt(POINT point);
    void moveTo(POINT point);
    // A drag stopped before its release, to be looked at on its way: the
    // left button pressed at `from`, the mouse moved to `to` in `moves` even
    // steps (at least one), and, with the button still down, `look` called
    // when its turn comes, after the window handled every event before it.
    // The steps added after it release the button or cancel the drag.
    void dragAndLook(POINT from, POINT to, int moves, std::function<void()> look);
    // The right button pressed and released at the point (client
    // coordinates of the active window), as a drag is cancelled with.
    void rightClickAt(POINT point);
    // The application loses the activation, as when the user turns to
    // another one, and gains it back on the active window.
    void deactivate();
    void activate();

    bool nextEvent(InputEvent& event) override;
    bool exhausted() const override { return m_steps.empty() && m_events.empty(); }

    // Adds the steps of a script, one a line: "type TEXT", "key NAME" (a key
    // name as "Enter", "Escape", "Tab", "Space", "Left" ... "F1" or a single
    // letter or digit, after "Shift+", "Control+" or "Alt+" when held), "tab",
    // "shift-tab", "click ID", "click X,Y", "double-click ID", "double-click
    // X,Y", "close", "size W,H", "pick ID
    // TEXT", "press X,Y", "release X,Y", "move X,Y", "right-click X,Y",
    // "deactivate", "activate"; blank lines
    // and lines starting with # are skipped. False, with the line's number
    // and what is wrong in `error`, for a line it does not understand, and
    // then no step of the script is added.
    bool readScript(std::istream& script, std::string& error);

    // The virtual key of a key name of the scripts; 0 for a name it does not know.
    static int keyOfName(std::string_view name);

private:
    struct TypeStep {
        std::u16string text;
    };
    struct KeyStep {
        int key;
        bool shift;
        bool control;
        bool alt = false;
    };
    struct ClickStep {
        int controlId;
        POINT point;
        bool byId;
        bool twice = false;
    };
    struct CloseStep {};
    struct SizeStep {
        SIZE size;
    };
    struct PickStep {
        int controlId;
        std::u16string text;
    };
    struct PointerStep {
        InputEventKind kind;
        POINT point;
        MouseButton button = MouseButton::Left;
    };
    struct ApplicationStep {
        bool active;
    };
    struct LookStep {
        std::function<void()> look;
    };
    using Step = std::variant<TypeStep, KeyStep, ClickStep, CloseStep, SizeStep, PickStep, PointerStep,
        ApplicationStep, LookStep>;

    static HWND activeWindow();
    void expand(const Step& step);
    void expandPick(HWND window, const PickStep& step);

    std::deque<Step> m_steps;
    std::deque<InputEvent> m_events;
};
