/*
 * Offers and reads the desktop clipboard through GDK, turning GDK's asynchronous reads into one
 * blocking call. A read first picks a type on offer, then opens a stream and fetches it in chunks,
 * each callback starting the next step, while the caller turns the default main context until the
 * shared read state is finished. The end of data, an error, the size limit or the timeout can
 * finish it, and the first of these decides the status. The state is reference counted because a
 * callback may still arrive after the caller has left.
 */
#include "platform/user/gtk/GtkClipboard.h"

#include "platform/user/ClipboardBackend.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

namespace {

// The bytes one asynchronous read step asks for.
constexpr gsize GtkClipboardReadChunk = 64 * 1024;

// One read of the desktop clipboard. The GIO callbacks may come after the
// caller stopped waiting (it timed out), so each holds a reference of its own.
struct GtkClipboardRead {
    // Owned by this state and passed to each step, so that cancelling it reaches whichever
    // operation is in flight.
    GCancellable* cancellable = g_cancellable_new();
    size_t limit = 0;
    std::vector<uint8_t> bytes;
    bool finished = false;
    ClipboardReadStatus status = ClipboardReadStatus::Failed;

    ~GtkClipboardRead() { g_object_unref(cancellable); }
    // The first result wins. After a timeout the cancelled operation still calls back with an
    // error, and its Failed must not replace TimedOut. Cancelling after a completed read has
    // nothing left to stop.
    void finish(ClipboardReadStatus result)
    {
        if (finished)
            return;
        finished = true;
        status = result;
        g_cancellable_cancel(cancellable);
    }
};

using GtkClipboardReadRef = std::shared_ptr<GtkClipboardRead>;

// Takes over `read` and hands it to the callback, which owns it from then on.
void readNextGtkClipboardChunk(GInputStream* stream, GtkClipboardReadRef* read);

void gtkClipboardChunkRead(GObject* source, GAsyncResult* result, gpointer data)
{
    // Takes back the reference allocated for this step. Every path that does not release it to
    // another step frees it on return.
    std::unique_ptr<GtkClipboardReadRef> read(static_cast<GtkClipboardReadRef*>(data));
    auto* stream = G_INPUT_STREAM(source);
    GError* error = nullptr;
    GBytes* chunk = g_input_stream_read_bytes_finish(stream, result, &error);
    GtkClipboardRead& state = **read;
    if (!chunk) {
        g_clear_error(&error);
        state.finish(ClipboardReadStatus::Failed);
    } else if (state.finished) {
        g_bytes_unref(chunk);
    } else {
        gsize size = 0;
        const auto* first = static_cast<const uint8_t*>(g_bytes_get_data(chunk, &size));
        // An empty chunk is the stream's end, so an empty clipboard item also ends as Read, with
        // no bytes.
        if (size == 0) {
            // The room left is worked out by subtraction, which cannot overflow as a sum of sizes
            // could. With a limit of 100 and 80 bytes held, a chunk of 20 fits and one of 21 gives
            // TooLarge.
            state.finish(ClipboardReadStatus::Read);
        } else if (size > state.limit - std::min(state.limit, state.bytes.size())) {
            state.finish(ClipboardReadStatus::TooLarge);
        } else {
            // Copied before the unref, since `first` points into the chunk's own memory.
            state.bytes.insert(state.bytes.end(), first, first + size);
            g_bytes_unref(chunk);
            // The stream's reference and the read's both pass to the next step, hence the return
            // that skips the unref below.
            readNextGtkClipboardChunk(stream, read.release());
            return;
        }
        g_bytes_unref(chunk);
    }
    g_object_unref(stream);
}

void readNextGtkClipboardChunk(GInputStream* stream, GtkClipboardReadRef* read)
{
    g_input_stream_read_bytes_async(
        stream, GtkClipboardReadChunk, G_PRIORITY_DEFAULT, (*read)->cancellable, gtkClipboardChunkRead, read);
}

void gtkClipboardStreamOpened(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<GtkClipboardReadRef> read(static_cast<GtkClipboardReadRef*>(data));
    GError* error = nullptr;
    GInputStream* stream = gdk_clipboard_read_finish(GDK_CLIPBOARD(source), result, nullptr, &error);
    if (!stream) {
        g_clear_error(&error);
        (*read)->finish(ClipboardReadStatus::Failed);
        return;
    }
    // The caller gave up while the stream was being opened, so it is closed unread.
    if ((*read)->finished) {
        g_object_unref(stream);
        return;
    }
    readNextGtkClipboardChunk(stream, read.release());
}

gboolean gtkClipboardReadTimedOut(gpointer data)
{
    static_cast<GtkClipboardRead*>(data)->finish(ClipboardReadStatus::TimedOut);
    return G_SOURCE_REMOVE;
}

// Runs what the main context has ready, without waiting: what the display
// said of the clipboard's owner and its formats since last asked.
void runPendingGtkEvents()
{
    GMainContext* context = g_main_context_default();
    // Bounded, so that sources which stay ready cannot hold the caller here for ever.
    for (int i = 0; i < 1000 && g_main_context_pending(context); ++i)
        g_main_context_iteration(context, FALSE);
}

class GtkClipboardBackend : public ClipboardBackend {
public:
    explicit GtkClipboardBackend(GdkClipboard* clipboard) : m_clipboard(GDK_CLIPBOARD(g_object_ref(clipboard))) {}
    ~GtkClipboardBackend() override { g_object_unref(m_clipboard); }
    GtkClipboardBackend(const GtkClipboardBackend&) = delete;
    GtkClipboardBackend& operator=(const GtkClipboardBackend&) = delete;

    // An offer of no types replaces whatever the clipboard held.
    bool empty() override { return set({}); }

    bool set(const std::vector<ClipboardOffer>& offers) override
    {
        std::vector<GdkContentProvider*> providers;
        for (const ClipboardOffer& offer : offers) {
            GBytes* bytes = g_bytes_new(offer.bytes.data(), offer.bytes.size());
            providers.push_back(gdk_content_provider_new_for_bytes(offer.mimeType.c_str(), bytes));
            // The provider keeps its own reference to the bytes, and g_bytes_new copied them, so
            // the offers need not outlive this call.
            g_bytes_unref(bytes);
        }
        // The union takes the providers' references.
        GdkContentProvider* content = gdk_content_provider_new_union(providers.data(), providers.size());
        const bool taken = gdk_clipboard_set_content(m_clipboard, content);
        g_object_unref(content);
        return taken;
    }

    ClipboardReadStatus read(const std::vector<std::string>& mimeTypes, const ClipboardLimits& limits,
        std::vector<uint8_t>& bytes) override
    {
        bytes.clear();
        const std::string* wanted = offeredOf(mimeTypes);
        if (!wanted)
            return ClipboardReadStatus::NotOffered;
        auto read = std::make_shared<GtkClipboardRead>();
        read->limit = limits.maxBlockBytes;
        const char* types[] = {wanted->c_str(), nullptr};
        gdk_clipboard_read_async(m_clipboard, types, G_PRIORITY_DEFAULT, read->cancellable, gtkClipboardStreamOpened,
            new GtkClipboardReadRef(read));
        // The raw pointer is enough here: the source has either fired and removed itself or is
        // removed below before `read` goes out of scope.
        const guint timeout = g_timeout_add(limits.readTimeoutMilliseconds, gtkClipboardReadTimedOut, read.get());
        GMainContext* context = g_main_context_default();
        // Blocks for one dispatch at a time. Other sources of the default context run here too, so
        // the display's own callbacks may be called during a read.
        while (!read->finished)
            g_main_context_iteration(context, TRUE);
        // A timeout that fired has already removed its source, and its id must not be removed
        // again.
        if (read->status != ClipboardReadStatus::TimedOut)
            g_source_remove(timeout);
        if (read->status == ClipboardReadStatus::Read)
            bytes = std::move(read->bytes);
        return read->status;
    }

    std::vector<std::string> offeredTypes() override
    {
        // The formats GDK holds are only as new as the events dispatched so far.
        runPendingGtkEvents();
        std::vector<std::string> types;
        gsize count = 0;
        const char* const* names = gdk_content_formats_get_mime_types(gdk_clipboard_get_formats(m_clipboard), &count);
        for (gsize i = 0; i < count; ++i)
            types.emplace_back(names[i]);
        return types;
    }

    bool ownsContent() override { return gdk_clipboard_is_local(m_clipboard); }

private:
    // The first of the types the clipboard offers now; null for none.
    const std::string* offeredOf(const std::vector<std::string>& mimeTypes)
    {
        std::vector<std::string> offered = offeredTypes();
        // The caller's order is the preference: asked for A then B, a clipboard that lists B
        // before A still gives A. The result points into `mimeTypes`, not into the local list, so
        // it lives as long as the caller's vector.
        for (const std::string& type : mimeTypes)
            if (std::find(offered.begin(), offered.end(), type) != offered.end())
                return &type;
        return nullptr;
    }

    GdkClipboard* m_clipboard;
};

} // namespace

std::unique_ptr<ClipboardBackend> MakeGtkClipboard()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return nullptr;
    // The display keeps its own reference to the clipboard; the backend adds one for its lifetime.
    return std::make_unique<GtkClipboardBackend>(gdk_display_get_clipboard(display));
}
