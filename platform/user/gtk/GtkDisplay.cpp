/*
 * Shows the layer's top-level windows as GTK windows and queues what the desktop sends back as
 * InputEvents. Each window has a Surface, which holds its widgets, its input method context and a
 * copy of its pixels, and which is the data pointer of its signal handlers. GTK callbacks append
 * to one event queue, which nextEvent drains, turning the main context only when the queue is
 * empty. The layer pushes properties and images the other way through showTopLevel and present.
 * Once the connection is lost, a stored reason turns most calls into no-ops.
 */
#include "platform/user/gtk/GtkDisplay.h"

#include "platform/user/ClipboardBackend.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/gtk/GtkClipboard.h"
#include "platform/user/gtk/GtkFileChooser.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The display whose X connection the process-wide handlers below report on.
GtkDisplay* gtkDisplayWatched = nullptr;

// Xlib calls this when the connection breaks (the server ended). Returning,
// with the exit handler below, keeps the process alive: the layer cancels
// its loops and the command ends in its own way.
int gtkDisplayIoError(Display*)
{
    if (gtkDisplayWatched)
        gtkDisplayWatched->lose("the X server closed the connection");
    return 0;
}

void gtkDisplayIoExit(Display*, void*) {}

// Gives an empty string when the conversion fails, as it does for an unpaired surrogate; g_free
// accepts the null of that case.
std::string gtkUtf8Of(const std::u16string& text)
{
    gchar* converted =
        g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()), static_cast<glong>(text.size()), nullptr,
                        nullptr, nullptr);
    std::string utf8 = converted ? converted : "";
    g_free(converted);
    return utf8;
}

// The names are string literals, so the pointer can be kept in m_cursorName without a copy.
const char* gtkCursorName(DisplayCursor cursor)
{
    switch (cursor) {
    case DisplayCursor::IBeam:
        return "text";
    case DisplayCursor::Wait:
        return "wait";
    case DisplayCursor::Hidden:
        return "none";
    case DisplayCursor::Move:
        return "move";
    case DisplayCursor::Copy:
        return "copy";
    case DisplayCursor::NoDrop:
        return "no-drop";
    case DisplayCursor::Arrow:
        break;
    }
    return "default";
}

} // namespace

std::unique_ptr<GtkDisplay> GtkDisplay::open(DisplayHost& host, std::string& error)
{
    // Unlike gtk_init, this reports a failure instead of ending the process, so the caller gets a
    // message.
    if (!gtk_init_check()) {
        const char* named = g_getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as unset: with WAYLAND_DISPLAY empty and DISPLAY
        // ":0", the message names ":0".
        if (!named || !*named)
            named = g_getenv("DISPLAY");
        error = std::string("GTK cannot open the display ") + (named && *named ? named : "(none named)");
        return nullptr;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        error = "GTK has no default display";
        return nullptr;
    }
    std::unique_ptr<GtkDisplay> opened(new GtkDisplay(host, display));
    // Set before the handlers are installed, as the X error handler carries no data pointer and
    // finds the display through this.
    gtkDisplayWatched = opened.get();
    if (GDK_IS_X11_DISPLAY(display)) {
        XSetIOErrorHandler(gtkDisplayIoError);
        XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), gtkDisplayIoExit, nullptr);
    }
    g_signal_connect(display, "closed", G_CALLBACK(onDisplayClosed), opened.get());
    // The desktop's clipboard and file chooser serve the layer while the display is open.
    GtkDisplay* made = opened.get();
    // The backend installed before is remembered only when this one replaces it, which is the
    // condition the destructor uses to put it back.
    opened->m_clipboard = MakeGtkClipboard();
    if (opened->m_clipboard)
        opened->m_clipboardBefore = host.setClipboardBackend(opened->m_clipboard.get());
    // The chooser asks for the owner's window at the time it needs it, so windows made later are
    // found too. It holds a plain pointer to this display, which owns it.
    opened->m_fileChooser = MakeGtkFileChooser([made](HWND owner) { return made->gtkWindowOf(owner); });
    if (opened->m_fileChooser)
        opened->m_fileChooserBefore = host.setFileDialogSink(opened->m_fileChooser.get());
    return opened;
}

GtkDisplay::GtkDisplay(DisplayHost& host, GdkDisplay* display) : m_host(host), m_display(display) {}

GtkDisplay::~GtkDisplay()
{
    // The host gets its earlier sinks back before the members are destroyed, so it is never left
    // with a pointer to a freed one.
    if (m_fileChooser)
        m_host.setFileDialogSink(m_fileChooserBefore);
    if (m_clipboard)
        m_host.setClipboardBackend(m_clipboardBefore);
    // From here a broken connection finds no display to report to.
    if (gtkDisplayWatched == this)
        gtkDisplayWatched = nullptr;
    for (auto& [key, id] : m_timeouts)
        g_source_remove(id);
    // A lost display takes no more requests: its windows are left as they are.
    if (m_lost.empty()) {
        // destroyTopLevel erases its entry, so begin() moves on each time; a range loop would be
        // left with an invalid iterator.
        while (!m_surfaces.empty())
            destroyTopLevel(m_surfaces.begin()->first);
        g_signal_handlers_disconnect_by_data(m_display, this);
    }
}

// Null for a window that has no surface here.
GtkWindow* GtkDisplay::gtkWindowOf(HWND window) const
{
    auto found = m_surfaces.find(window);
    return found == m_surfaces.end() ? nullptr : GTK_WINDOW(found->second->window);
}

// m_lost is both the reason and the flag, so a reason must not be empty. The first one stays and
// the host is told once, even if the X error handler and the "closed" signal both report the same
// break. Events still queued are discarded.
void GtkDisplay::lose(const std::string& reason)
{
    if (!m_lost.empty())
        return;
    m_lost = reason;
    m_events.clear();
    m_host.displayLost();
}

void GtkDisplay::onDisplayClosed(GdkDisplay*, int error, void* data)
{
    static_cast<GtkDisplay*>(data)->lose(error ? "the display connection broke" : "the display was closed");
}

GtkDisplay::Surface& GtkDisplay::make(HWND handle)
{
    auto& slot = m_surfaces[handle];
    // Allocated on its own, because the callbacks below keep its address, which has to stay the
    // same while other windows come and go in the map.
    slot = std::make_unique<Surface>();
    Surface& surface = *slot;
    surface.display = this;
    surface.handle = handle;
    surface.window = gtk_window_new();
    surface.area = gtk_drawing_area_new();
    // A drawing area does not take focus by default, and the grabs in onPointer and onActive need
    // it to.
    gtk_widget_set_focusable(surface.area, TRUE);
    gtk_window_set_child(GTK_WINDOW(surface.window), surface.area);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(surface.area),
                                   reinterpret_cast<GtkDrawingAreaDrawFunc>(drawSurface), &surface, nullptr);
    // setCursor reaches only the windows that exist when it is called; a new one picks up the
    // current cursor here.
    gtk_widget_set_cursor_from_name(surface.area, m_cursorName);

    GtkEventController* pointer = gtk_event_controller_legacy_new();
    g_signal_connect(pointer, "event", G_CALLBACK(onPointer), &surface);
    gtk_widget_add_controller(surface.area, pointer);

    // Keys reach the window first, so that GTK's own key handling (focus
    // moves, mnemonics) never sees them: the layer's dialogs do their own.
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), &surface);
    g_signal_connect(keys, "key-released", G_CALLBACK(onKeyReleased), &surface);
    gtk_widget_add_controller(surface.window, keys);

    // The context is not attached to the key controller: keyEvent passes keys to it by hand, after
    // deciding whether the key already gave a character.
    surface.input = gtk_im_multicontext_new();
    gtk_im_context_set_client_widget(surface.input, surface.area);
    g_signal_connect(surface.input, "commit", G_CALLBACK(onCommit), &surface);

    g_signal_connect(surface.window, "close-request", G_CALLBACK(onCloseRequest), &surface);
    g_signal_connect(surface.window, "notify::is-active", G_CALLBACK(onActive), &surface);
    g_signal_connect(surface.area, "resize", G_CALLBACK(onResize), &surface);
    surface.made = true;
    return surface;
}

// The first call for a handle makes its window; later calls change what differs from the last
// properties.
void GtkDisplay::showTopLevel(HWND handle, const TopLevelProperties& properties)
{
    if (!m_lost.empty())
        return;
    auto found = m_surfaces.find(handle);
    Surface& surface = found == m_surfaces.end() ? make(handle) : *found->second;
    apply(surface, properties);
}

void GtkDisplay::apply(Surface& surface, const TopLevelProperties& properties)
{
    const TopLevelProperties before = surface.shown;
    // A surface still in its initial state has every property set, since comparing with the
    // defaults would skip values GTK may hold differently. A window that stays hidden, untitled
    // and with a zero rectangle counts as new again, which merely repeats the settings.
    const bool first = !before.shown && before.title.empty() && before.rect == RECT{};
    // Stored before any GTK call, because onResize compares the allocation with this rectangle to
    // tell the layer's own resize from the user's.
    surface.shown = properties;
    GtkWindow* window = GTK_WINDOW(surface.window);
    if (first || before.title != properties.title)
        gtk_window_set_title(window, gtkUtf8Of(properties.title).c_str());
    if (first || before.decorated != properties.decorated)
        gtk_window_set_decorated(window, properties.decorated);
    if (first || before.resizable != properties.resizable)
        gtk_window_set_resizable(window, properties.resizable);
    if (first || before.modal != properties.modal)
        gtk_window_set_modal(window, properties.modal);
    if (first || before.owner != properties.owner) {
        // The owner needs its surface before the windows it owns are applied; an unknown or null
        // owner gives no transient parent.
        auto owner = m_surfaces.find(properties.owner);
        gtk_window_set_transient_for(window, owner == m_surfaces.end() ? nullptr : GTK_WINDOW(owner->second->window));
    }
    // An empty or inverted rectangle still gives a window of at least 1 x 1.
    const int width = std::max<int>(properties.rect.right - properties.rect.left, 1);
    const int height = std::max<int>(properties.rect.bottom - properties.rect.top, 1);
    // Compared with the size GTK last allocated, not with the previous rectangle. If the user
    // drags a window from 300 to 320 wide, onResize records 320, and when the layer answers with a
    // rectangle 320 wide nothing is set again.
    if (first || width != surface.allocated.cx || height != surface.allocated.cy) {
        // A fixed window is as large as its area; a resizable one starts at
        // the size and may be made smaller or larger by the user.
        gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(surface.area), properties.resizable ? 1 : width);
        gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(surface.area), properties.resizable ? 1 : height);
        gtk_window_set_default_size(window, width, height);
    }
    if (properties.shown && !before.shown) {
        gtk_window_present(window);
        // Placed after presenting, since place needs the GdkSurface that a window has only once
        // realised. A move made while hidden takes effect here as well.
        place(surface, properties.rect);
    } else if (!properties.shown && before.shown) {
        gtk_widget_set_visible(surface.window, FALSE);
    } else if (properties.shown && !(before.rect.left == properties.rect.left && before.rect.top == properties.rect.top)) {
        place(surface, properties.rect);
    }
}

void GtkDisplay::place(Surface& surface, const RECT& rect)
{
    // Only X11 lets a program place its windows; elsewhere the desktop does.
    if (!GDK_IS_X11_DISPLAY(m_display))
        return;
    // Null before the window is realised; there is nothing to move then.
    GdkSurface* gdkSurface = gtk_native_get_surface(GTK_NATIVE(surface.window));
    if (!gdkSurface)
        return;
    XMoveWindow(gdk_x11_display_get_xdisplay(m_display), gdk_x11_surface_get_xid(gdkSurface), rect.left, rect.top);
}

void GtkDisplay::destroyTopLevel(HWND handle)
{
    auto found = m_surfaces.find(handle);
    if (found == m_surfaces.end())
        return;
    // Taken out of the map first, so that anything GTK calls during the teardown no longer finds
    // this handle, while the Surface itself lives to the end of the function.
    std::unique_ptr<Surface> surface = std::move(found->second);
    m_surfaces.erase(found);
    // Events already queued for it find no window in the layer and are dropped there.
    if (m_lost.empty()) {
        // The handlers go before the objects they are connected to, as destroying the window can
        // emit signals whose data is this Surface.
        g_signal_handlers_disconnect_by_data(surface->input, surface.get());
        g_signal_handlers_disconnect_by_data(surface->window, surface.get());
        g_signal_handlers_disconnect_by_data(surface->area, surface.get());
        // The input method context must let go of the area before the window, and the area with
        // it, is destroyed.
        gtk_im_context_set_client_widget(surface->input, nullptr);
        gtk_window_destroy(GTK_WINDOW(surface->window));
        g_object_unref(surface->input);
    }
    // The image is plain memory of cairo's and needs no display, so it is freed after a loss too.
    if (surface->image)
        cairo_surface_destroy(surface->image);
}

void GtkDisplay::present(HWND handle, const DisplayImage& image, const RECT& changed)
{
    auto found = m_surfaces.find(handle);
    if (!m_lost.empty() || found == m_surfaces.end() || !image.data)
        return;
    Surface& surface = *found->second;
    // Only the changed part is copied, unless the image has a new size: the new surface has none
    // of the old pixels, so the whole image is taken.
    RECT copied = changed;
    if (!surface.image || cairo_image_surface_get_width(surface.image) != image.width ||
        cairo_image_surface_get_height(surface.image) != image.height) {
        if (surface.image)
            cairo_surface_destroy(surface.image);
        surface.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
        copied = RECT{0, 0, image.width, image.height};
    }
    // The right and bottom edges are clamped from the already clamped left and top, so a rectangle
    // outside the image becomes empty rather than negative. In an image 100 wide, -10 to 130
    // becomes 0 to 100, or 400 bytes a row, and 150 to 170 becomes 100 to 100, or none.
    copied.left = std::clamp<LONG>(copied.left, 0, image.width);
    copied.right = std::clamp<LONG>(copied.right, copied.left, image.width);
    copied.top = std::clamp<LONG>(copied.top, 0, image.height);
    copied.bottom = std::clamp<LONG>(copied.bottom, copied.top, image.height);
    // Cairo requires the flush before its pixels are written directly and the dirty mark after, or
    // it may draw from stale contents.
    cairo_surface_flush(surface.image);
    unsigned char* target = cairo_image_surface_get_data(surface.image);
    const int stride = cairo_image_surface_get_stride(surface.image);
    const size_t bytes = static_cast<size_t>(copied.right - copied.left) * 4;
    // Copied row by row because the source and the cairo surface may pad their rows differently.
    for (LONG row = copied.top; row < copied.bottom; ++row)
        std::memcpy(target + row * stride + copied.left * 4, image.data + row * image.stride + copied.left * 4, bytes);
    cairo_surface_mark_dirty(surface.image);
    gtk_widget_queue_draw(surface.area);
}

void GtkDisplay::drawSurface(GtkWidget*, void* context, int, int, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    // Before the first present there is nothing to draw, and such a draw is not counted as a
    // frame.
    if (!surface.image)
        return;
    auto* cr = static_cast<cairo_t*>(context);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface.image, 0, 0);
    // On a screen of scale 2 each device unit becomes 2 x 2 whole pixels of
    // its colour, never a blend of its neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    ++surface.display->m_framesDrawn;
}

void GtkDisplay::setCursor(DisplayCursor cursor)
{
    // Kept for windows made later, which take it in make.
    m_cursorName = gtkCursorName(cursor);
    if (!m_lost.empty())
        return;
    for (auto& [handle, surface] : m_surfaces)
        gtk_widget_set_cursor_from_name(surface->area, m_cursorName);
}

int GtkDisplay::onTimeout(void*)
{
    // The timeout's work is to end the loop's wait: the layer's timer table
    // says which WM_TIMER is due.
    return G_SOURCE_CONTINUE;
}

void GtkDisplay::startTimer(UINT_PTR key, UINT elapse)
{
    // A key has one timer. Without this, restarting it would overwrite the old source's id and
    // leave that source firing with nothing to remove it by.
    stopTimer(key);
    m_timeouts[key] = g_timeout_add(elapse, reinterpret_cast<GSourceFunc>(onTimeout), this);
}

// A key without a timer is ignored. The source repeats until it is removed here or by the
// destructor.
void GtkDisplay::stopTimer(UINT_PTR key)
{
    auto found = m_timeouts.find(key);
    if (found == m_timeouts.end())
        return;
    g_source_remove(found->second);
    m_timeouts.erase(found);
}

// The context is turned only while the queue is empty, so events from one iteration are handed out
// in order before more are fetched. False means nothing is ready now, or that the display was
// lost.
bool GtkDisplay::nextEvent(InputEvent& event)
{
    // What the desktop sent since the last look, without waiting; bounded,
    // as a busy display would otherwise keep the layer from its own messages.
    for (int looks = 0; m_events.empty() && m_lost.empty() && looks < 64 && g_main_context_pending(nullptr); ++looks)
        g_main_context_iteration(nullptr, FALSE);
    if (m_events.empty())
        return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

void GtkDisplay::waitForEvents()
{
    // Blocks for one dispatch at most, and not at all when an event is queued or the display is
    // lost, as nothing might end the wait then. It may return without an event, after a timer or
    // wake, so the caller has to ask nextEvent again.
    if (m_lost.empty() && m_events.empty())
        g_main_context_iteration(nullptr, TRUE);
}

void GtkDisplay::wake()
{
    // A wake that comes just before waitForEvents blocks is not lost: GLib makes the next
    // iteration return at once.
    g_main_context_wakeup(nullptr);
}

int GtkDisplay::onPointer(void*, GdkEvent* event, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    gdkinput::PointerFacts facts;
    switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
        facts.kind = gdkinput::PointerKind::Press;
        facts.button = gdk_button_event_get_button(event);
        // Brings the focus back to the area, the widget the input method context is bound to.
        gtk_widget_grab_focus(surface.area);
        break;
    case GDK_BUTTON_RELEASE:
        facts.kind = gdkinput::PointerKind::Release;
        facts.button = gdk_button_event_get_button(event);
        break;
    case GDK_MOTION_NOTIFY:
        facts.kind = gdkinput::PointerKind::Motion;
        break;
    case GDK_ENTER_NOTIFY:
        facts.kind = gdkinput::PointerKind::Enter;
        break;
    case GDK_LEAVE_NOTIFY:
        facts.kind = gdkinput::PointerKind::Leave;
        break;
    case GDK_SCROLL:
        facts.kind = gdkinput::PointerKind::Scroll;
        switch (gdk_scroll_event_get_direction(event)) {
        case GDK_SCROLL_UP:
            facts.direction = gdkinput::ScrollDirection::Up;
            break;
        case GDK_SCROLL_DOWN:
            facts.direction = gdkinput::ScrollDirection::Down;
            break;
        case GDK_SCROLL_LEFT:
            facts.direction = gdkinput::ScrollDirection::Left;
            break;
        case GDK_SCROLL_RIGHT:
            facts.direction = gdkinput::ScrollDirection::Right;
            break;
        case GDK_SCROLL_SMOOTH: {
            double dx = 0;
            facts.direction = gdkinput::ScrollDirection::Smooth;
            // Sideways movement is read because the call returns both, then dropped.
            gdk_scroll_event_get_deltas(event, &dx, &facts.dy);
            break;
        }
        }
        break;
    default:
        // Other event types are left for GTK to pass on.
        return FALSE;
    }
    // The event is in the surface's coordinates; the area's may lie inside
    // a frame the toolkit draws.
    double x = 0;
    double y = 0;
    gdk_event_get_position(event, &x, &y);
    facts.time = gdk_event_get_time(event);
    double originX = 0;
    double originY = 0;
    // With an origin of (12, 40), an event at (112, 90) is at (100, 50) in the window widget,
    // which is then translated into the area's coordinates.
    gtk_native_get_surface_transform(GTK_NATIVE(surface.window), &originX, &originY);
    gtk_widget_translate_coordinates(surface.window, surface.area, x - originX, y - originY, &facts.x, &facts.y);
    surface.display->m_pointer.append(facts, surface.handle, surface.display->m_events);
    return TRUE;
}

void GtkDisplay::keyEvent(void* controller, unsigned keyval, unsigned keycode, unsigned state, bool pressed,
                          Surface& surface)
{
    GdkEvent* event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(controller));
    unsigned unshifted = 0;
    // Without a current event the layout is unknown, so `unshifted` stays 0 and the input method
    // is not asked below.
    if (event)
        gdk_display_translate_key(m_display, keycode, static_cast<GdkModifierType>(0),
                                  static_cast<int>(gdk_key_event_get_layout(event)), &unshifted, nullptr, nullptr,
                                  nullptr);
    // The growth of the queue tells what the key gave. From 3 events, a plain letter makes 4 and
    // goes on to the input method, while Control+C makes 5, the key and its character, and stops
    // here. A key that adds nothing, having no virtual key, goes to the input method as well.
    const size_t before = m_events.size();
    gdkinput::AppendKeyEvents(keyval, unshifted, state, pressed, surface.handle, m_events);
    // A key that gave its own character (Control or Alt held, Enter,
    // Backspace) is not the input method's too; any other may compose text.
    const bool ownCharacter = m_events.size() > before + 1;
    // Releases are passed on too, since input methods follow both. Text committed during this call
    // lands behind the key's own event, which is already queued.
    if (event && !ownCharacter)
        gtk_im_context_filter_keypress(surface.input, event);
}

int GtkDisplay::onKeyPressed(void* controller, unsigned keyval, unsigned keycode, unsigned state, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    surface.display->keyEvent(controller, keyval, keycode, state, true, surface);
    return TRUE;
}

void GtkDisplay::onKeyReleased(void* controller, unsigned keyval, unsigned keycode, unsigned state, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    surface.display->keyEvent(controller, keyval, keycode, state, false, surface);
}

void GtkDisplay::onCommit(GtkIMContext*, const char* text, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    // A null text becomes an empty one, as a string_view cannot be made from a null pointer.
    gdkinput::AppendCommittedText(text ? text : "", surface.handle, surface.display->m_events);
}

int GtkDisplay::onCloseRequest(GtkWidget*, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    // Nothing is closed here; the window stays until destroyTopLevel is called for it.
    InputEvent event;
    event.kind = InputEventKind::Close;
    event.window = surface.handle;
    surface.display->queue(event);
    // The layer decides: a dialog's Cancel runs and destroys the window.
    return TRUE;
}

void GtkDisplay::onActive(GtkWidget* window, void*, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    // Losing activation is told only to the input method; no event is queued for it.
    if (!gtk_window_is_active(GTK_WINDOW(window))) {
        gtk_im_context_focus_out(surface.input);
        return;
    }
    gtk_im_context_focus_in(surface.input);
    gtk_widget_grab_focus(surface.area);
    InputEvent event;
    event.kind = InputEventKind::Activate;
    event.window = surface.handle;
    surface.display->queue(event);
}

void GtkDisplay::onResize(GtkWidget*, int width, int height, void* data)
{
    auto& surface = *static_cast<Surface*>(data);
    const int wanted = surface.shown.rect.right - surface.shown.rect.left;
    const int wantedHeight = surface.shown.rect.bottom - surface.shown.rect.top;
    // Recorded before the early return, because apply needs the real allocation even when it
    // matches the wanted size.
    surface.allocated = SIZE{width, height};
    // Only a size the layer did not ask for is reported. For a rectangle from 10 to 310, a width
    // of 300 with the wanted height is silent, while 320 queues a Size event.
    if (width == wanted && height == wantedHeight)
        return;
    InputEvent event;
    event.kind = InputEventKind::Size;
    event.window = surface.handle;
    event.size = SIZE{width, height};
    surface.display->queue(event);
}
