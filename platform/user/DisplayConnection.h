#pragma once
// The seam between the window layer and a real display. A display module
// (loaded only when a display is chosen, see DisplaySelection.h) implements
// DisplayConnection: it shows each top-level window of the layer as a window
// of the desktop, shows the pixels the layer's renderer drew for it, turns
// the desktop's input into InputEvents and runs the display's main loop
// when the thread's queue has nothing to do. The module links nothing of
// the layer: what it needs of it comes through DisplayHost. Every call but
// wake() is made on the display's thread, the one that opened it.
#include "platform/user/InputEvents.h"

#include <string>

// What a top-level window is to the desktop.
enum class TopLevelKind { Overlapped, Popup, Dialog, ToolWindow, Menu, DropDownList };

// The properties of a top-level window the desktop's window takes.
struct TopLevelProperties {
    TopLevelKind kind = TopLevelKind::Overlapped;
    std::u16string title;
    // The window's rectangle on the screen, in the layer's device units.
    RECT rect;
    // The top-level window it stays above and with (transient-for); null for none.
    HWND owner = nullptr;
    bool shown = false;
    // Its owner takes no input while it is up (a modal dialog's disabled owner).
    bool modal = false;
    bool resizable = false;
    // Has a caption and frame of the desktop; menus and drop-down lists have none.
    bool decorated = true;

    bool operator==(const TopLevelProperties&) const = default;
};

// The pixels of a top-level window as the renderer drew them: rows of 32-bit
// 0x00RRGGBB values in native byte order (cairo's RGB24), the top row first.
struct DisplayImage {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The cursors SetCursor shows, by the desktop's names; the last three are
// a drag's: moving, dropping a copy, and a drop that removes.
enum class DisplayCursor { Arrow, IBeam, Wait, Hidden, Move, Copy, NoDrop };

class ClipboardBackend;
class IHostFileDialogSink;

class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    // The connection to the display has closed: the module shows nothing
    // more and hands out no more events. Called on the display's thread.
    virtual void displayLost() = 0;
    // Installs the display's services (the desktop's clipboard, its file
    // chooser) in the layer's seams, as SetClipboardBackend and
    // SetHostFileDialogSink do, and returns what was there (the module
    // holds none of the layer's code). The module puts back what it
    // replaced before it frees them.
    virtual ClipboardBackend* setClipboardBackend(ClipboardBackend* backend) = 0;
    virtual IHostFileDialogSink* setFileDialogSink(IHostFileDialogSink* sink) = 0;
};

class DisplayConnection {
public:
    virtual ~DisplayConnection() = default;
    // Makes or updates the desktop's window of the top-level window.
    virtual void showTopLevel(HWND window, const TopLevelProperties& properties) = 0;
    virtual void destroyTopLevel(HWND window) = 0;
    // The window's pixels changed within `changed` (window coordinates);
    // the module copies what it shows before returning. The desktop's
    // coordinates are the layer's device units: on a screen of scale 2 the
    // display shows each device unit as 2 x 2 of its pixels.
    virtual void present(HWND window, const DisplayImage& image, const RECT& changed) = 0;
    virtual void setCursor(DisplayCursor cursor) = 0;
    // A timer of the layer, known by `key`, runs every `elapse` milliseconds
    // as a timeout of the display's loop, which wakes the waiting queue.
    virtual void startTimer(UINT_PTR key, UINT elapse) = 0;
    virtual void stopTimer(UINT_PTR key) = 0;
    // The next input event when one is waiting; false when none is now.
    virtual bool nextEvent(InputEvent& event) = 0;
    // Runs the display's loop until something happens (an event, a timeout,
    // a wake); returns at once once the display is lost.
    virtual void waitForEvents() = 0;
    // Makes a waiting waitForEvents return; callable from any thread.
    virtual void wake() = 0;
    // Why the display was lost; empty while it is up.
    virtual std::string lostReason() const = 0;
    // How many times the display has drawn a window's pixels on the screen,
    // for a caller that waits until what it presented shows.
    virtual unsigned long long framesDrawn() const = 0;
};

// The symbol a display module exports: opens the display (the environment
// names it) and returns the connection, or null with the reason in `error`.
// `host` outlives the connection.
using DisplayOpenFunction = DisplayConnection* (*)(DisplayHost* host, std::string* error);
constexpr const char* DisplayOpenSymbol = "LumoraOpenDisplay";

// The connection the window layer uses, and the thread that opened it; the
// caller keeps ownership and uninstalls it (null) before freeing it.
void SetActiveDisplay(DisplayConnection* display, DWORD threadId);
DisplayConnection* GetActiveDisplay();
// The active display when the calling thread is its thread, else null.
DisplayConnection* DisplayOfThisThread();
// Wakes the display's loop when `threadId` is the display's thread.
void WakeDisplayOfThread(DWORD threadId);
