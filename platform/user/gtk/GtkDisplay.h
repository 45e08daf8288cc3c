#pragma once
// The GTK 4 display: each top-level window of the layer is a GtkWindow
// holding one GtkDrawingArea that shows the pixels the layer's renderer
// drew for it (its children are in those pixels), the desktop's input
// becomes InputEvents queued until the layer asks, and the layer's wait for
// input runs GLib's main context. Only the thread that opened it may call
// it; wake() is the one call for any thread. When the display connection
// closes (the X server ends) it tells its host once, shows nothing more
// and hands out no more events.
#include "platform/user/DisplayConnection.h"
#include "platform/user/gtk/GdkInputMapping.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

class ClipboardBackend;
class IHostFileDialogSink;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkIMContext GtkIMContext;
typedef struct _GdkDisplay GdkDisplay;
typedef struct _GdkEvent GdkEvent;
typedef struct _cairo_surface cairo_surface_t;

class GtkDisplay final : public DisplayConnection {
public:
    // Opens the display the environment names; null with the reason in
    // `error` when none opens.
    static std::unique_ptr<GtkDisplay> open(DisplayHost& host, std::string& error);
    ~GtkDisplay() override;
    GtkDisplay(const GtkDisplay&) = delete;
    GtkDisplay& operator=(const GtkDisplay&) = delete;

    void showTopLevel(HWND window, const TopLevelProperties& properties) override;
    void destroyTopLevel(HWND window) override;
    void present(HWND window, const DisplayImage& image, const RECT& changed) override;
    void setCursor(DisplayCursor cursor) override;
    void startTimer(UINT_PTR key, UINT elapse) override;
    void stopTimer(UINT_PTR key) override;
    bool nextEvent(InputEvent& event) override;
    void waitForEvents() override;
    void wake() override;
    std::string lostReason() const override { return m_lost; }
    unsigned long long framesDrawn() const override { return m_framesDrawn; }

    GdkDisplay* gdkDisplay() const { return m_display; }
    // The desktop's window of a top-level window; null for one it does not show.
    GtkWindow* gtkWindowOf(HWND window) const;
    // Marks the display lost (once) and tells the host.
    void lose(const std::string& reason);

private:
    struct Surface {
        GtkDisplay* display = nullptr;
        HWND handle = nullptr;
        GtkWidget* window = nullptr;
        GtkWidget* area = nullptr;
        GtkIMContext* input = nullptr;
        cairo_surface_t* image = nullptr;
        TopLevelProperties shown;
        // The drawing area's size as GTK last gave it, so a size the layer
        // was told of is not handed back to GTK as a new request.
        SIZE allocated;
        bool made = false;
    };

    GtkDisplay(DisplayHost& host, GdkDisplay* display);
    Surface& make(HWND window);
    void apply(Surface& surface, const TopLevelProperties& properties);
    void place(Surface& surface, const RECT& rect);
    void queue(const InputEvent& event) { m_events.push_back(event); }

    static void drawSurface(GtkWidget* area, void* cr, int width, int height, void* data);
    static int onPointer(void* controller, GdkEvent* event, void* data);
    static int onKeyPressed(void* controller, unsigned keyval, unsigned keycode, unsigned state, void* data);
    static void onKeyReleased(void* controller, unsigned keyval, unsigned keycode, unsigned state, void* data);
    static void onCommit(GtkIMContext* context, const char* text, void* data);
    static int onCloseRequest(GtkWidget* window, void* data);
    static void onActive(GtkWidget* window, void* property, void* data);
    static void onResize(GtkWidget* area, int width, int height, void* data);
    static int onTimeout(void* data);
    static void onDisplayClosed(GdkDisplay* display, int error, void* data);

    void keyEvent(void* controller, unsigned keyval, unsigned keycode, unsigned state, bool pressed, Surface& surface);

    DisplayHost& m_host;
    GdkDisplay* m_display;
    std::map<HWND, std::unique_ptr<Surface>> m_surfaces;
    std::deque<InputEvent> m_events;
    std::map<UINT_PTR, unsigned> m_timeouts;
    gdkinput::PointerMapper m_pointer;
    const char* m_cursorName = "default";
    std::string m_lost;
    unsigned long long m_framesDrawn = 0;
    // The desktop's clipboard and file chooser, installed in the layer
    // while the display is open, and what they replaced there.
    std::unique_ptr<ClipboardBackend> m_clipboard;
    ClipboardBackend* m_clipboardBefore = nullptr;
    std::unique_ptr<IHostFileDialogSink> m_fileChooser;
    IHostFileDialogSink* m_fileChooserBefore = nullptr;
};
