#pragma once
// The seam through which input reaches the windows: an event source hands
// out keys, characters, mouse buttons, moves and wheel turns, focus
// changes, close requests and size changes, and one routine of the layer,
// DeliverInputEvent, turns each into the window messages. A thread's queue
// asks the source for the next event whenever no posted message waits, so
// each event's messages are handled before the next event comes.
#include "platform/user/Messages.h"

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
// The clipboard keys of edits: Control+Insert copies, Shift+Insert pastes.
constexpr int VK_INSERT = 0x2D;
constexpr int VK_F1 = 0x70;

// Tool tips, list boxes and combo boxes: the mouse buttons as keys, the
// double clicks and the non-client mouse messages a tip is told of, and
// the key that drops a combo box's list.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_F4 = 0x73;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;

enum class InputEventKind {
    KeyDown, KeyUp, Character, ButtonDown, ButtonUp, MouseMove, Wheel, Focus, Close, Size,
    // A real display's: the pointer left `window` (WM_MOUSELEAVE to a
    // window tracking the mouse's leave), and `window` became the desktop's
    // active window again (the application is active again and the focus
    // goes back into it unless it is there).
    Leave, Activate,
    // Another application was chosen: this one loses the activation.
    Deactivate,
};
enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    // The top-level window the pointer events happen in; the window gaining
    // the focus, asked to close or sized. Keys, characters and wheel turns go
    // to the window with the focus.
    HWND window = nullptr;
    // The virtual key of a key event.
    int key = 0;
    char16_t character = 0;
    MouseButton button = MouseButton::Left;
    // Client coordinates of `window`.
    POINT point;
    // Multiples of WHEEL_DELTA, away from the user positive.
    int wheelDelta = 0;
    // The new size of a sized window.
    SIZE size;
    // When a button was pressed, in milliseconds of the source's clock; 0
    // for a source that keeps none, whose presses never make double clicks.
    DWORD time = 0;
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // The next event when one is waiting; false when there is none now.
    virtual bool nextEvent(InputEvent& event) = 0;
    // Whether the source will never have another event, so that a modal
    // loop waiting for input would wait for ever. A source whose events come
    // from elsewhere wakes the waiting thread with WakeThreadQueue.
    virtual bool exhausted() const = 0;
};

// Installs the source (null: none) for the process and returns the previous
// one; the caller keeps ownership and uninstalls it before freeing it.
EventSource* SetEventSource(EventSource* source);
EventSource* GetEventSource();

// Turns the event into window messages, posted to the queue of the window
// they are for: keys and characters (WM_KEYDOWN, WM_KEYUP, WM_CHAR) and
// wheel turns (WM_MOUSEWHEEL) to the focus window, buttons and moves to the
// window holding the capture or else to the deepest shown child under the
// point (nothing for a disabled one), WM_CLOSE to a window asked to close;
// a focus change calls SetFocus and a size change SetWindowPos. A press of
// the button pressed last, on the same window, within GetDoubleClickTime()
// of it and within SM_CXDOUBLECLK by SM_CYDOUBLECLK around it, is a double
// click (WM_LBUTTONDBLCLK …) for a window whose class has CS_DBLCLKS; the
// press after a double click starts afresh.
void DeliverInputEvent(const InputEvent& event);

// Counts a key or button up whose release was never delivered (a source
// freed while a window it closed left the release waiting), so that the next
// source's keys do not come with it held.
void ReleaseUndeliveredKey(const InputEvent& release);
// The queue's: delivers the source's next event; false when it has none.
bool DeliverNextInputEvent();

// The most milliseconds between the presses of a double click: 500 until
// SetDoubleClickTime sets another (0 puts back 500).
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT milliseconds);

// Whether the key is down (the high bit of the answer) as the delivered
// events left it.
SHORT GetKeyState(int key);
