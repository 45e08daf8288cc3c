#include "platform/user/Clipboard.h"

#include "platform/user/ClipboardBackend.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/ClipboardMimeTypes.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace {

struct ClipboardContents {
    std::mutex lock;
    // What this process put on the clipboard; with a backend, what it offers the desktop.
    std::map<UINT, std::vector<uint8_t>> blocks;
    bool open = false;
    HWND openOwner = nullptr;
    // Blocks changed while open, not yet handed to the backend.
    bool pending = false;
    ClipboardLimits limits;
};

ClipboardContents& contents()
{
    static ClipboardContents* clipboard = new ClipboardContents;
    return *clipboard;
}

std::atomic<ClipboardBackend*> installedClipboardBackend{nullptr};

// What the blocks look like on the desktop: the formats that travel, each
// under the first of its MIME types, within the size limit.
std::vector<ClipboardOffer> clipboardOffersOf(const std::map<UINT, std::vector<uint8_t>>& blocks, size_t limit)
{
    std::vector<ClipboardOffer> offers;
    for (const auto& [format, bytes] : blocks) {
        std::vector<std::string> types = ClipboardMimeTypesOfFormat(format);
        if (types.empty())
            continue;
        ClipboardOffer offer{types.front(), format == CF_UNICODETEXT ? std::vector<uint8_t>() : bytes};
        if (format == CF_UNICODETEXT) {
            std::string text = ClipboardTextToDesktop(bytes);
            offer.bytes.assign(text.begin(), text.end());
        }
        if (offer.bytes.size() <= limit)
            offers.push_back(std::move(offer));
    }
    return offers;
}

// Hands the blocks to the backend. Called without the lock: a backend may
// run the display's main context, whose handlers may use the clipboard.
void publishClipboard()
{
    ClipboardBackend* backend = installedClipboardBackend.load();
    if (!backend)
        return;
    ClipboardContents& clipboard = contents();
    std::vector<ClipboardOffer> offers;
    bool none;
    {
        std::lock_guard guard(clipboard.lock);
        clipboard.pending = false;
        none = clipboard.blocks.empty();
        offers = clipboardOffersOf(clipboard.blocks, clipboard.limits.maxBlockBytes);
    }
    // A process whose blocks all stay in it still takes the clipboard, so
    // that it reads them back from itself.
    if (none)
        backend->empty();
    else
        backend->set(offers);
}

// Whether a change is to reach the backend now, not at CloseClipboard.
bool changedClipboard(ClipboardContents& clipboard)
{
    if (clipboard.open) {
        clipboard.pending = true;
        return false;
    }
    return true;
}

// The backend to ask, or null when the process's own blocks answer: none
// installed, a change still held open, or the desktop holds what we set.
ClipboardBackend* clipboardDesktopToAsk()
{
    ClipboardBackend* backend = installedClipboardBackend.load();
    if (!backend)
        return nullptr;
    {
        ClipboardContents& clipboard = contents();
        std::lock_guard guard(clipboard.lock);
        if (clipboard.pending)
            return nullptr;
    }
    return backend->ownsContent() ? nullptr : backend;
}

// The formats the desktop offers, each once, in its order.
std::vector<UINT> clipboardDesktopFormats(ClipboardBackend& backend)
{
    std::vector<std::string> types = backend.offeredTypes();
    const size_t most = GetClipboardLimits().maxOfferedTypes;
    if (types.size() > most)
        types.resize(most);
    std::vector<UINT> formats;
    for (const std::string& type : types) {
        UINT format = ClipboardFormatOfMimeType(type);
        if (format && std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    }
    return formats;
}

std::vector<UINT> clipboardLocalFormats()
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    std::vector<UINT> formats;
    for (const auto& entry : clipboard.blocks)
        formats.push_back(entry.first);
    return formats;
}

std::vector<UINT> clipboardAvailableFormats()
{
    ClipboardBackend* backend = clipboardDesktopToAsk();
    return backend ? clipboardDesktopFormats(*backend) : clipboardLocalFormats();
}

} // namespace

BOOL OpenClipboard(HWND owner)
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    if (clipboard.open && clipboard.openOwner != owner)
        return FALSE;
    clipboard.open = true;
    clipboard.openOwner = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardContents& clipboard = contents();
    bool pending;
    {
        std::lock_guard guard(clipboard.lock);
        if (!clipboard.open)
            return FALSE;
        clipboard.open = false;
        clipboard.openOwner = nullptr;
        pending = clipboard.pending;
    }
    if (pending)
        publishClipboard();
    return TRUE;
}

void EmptyClipboard()
{
    ClipboardContents& clipboard = contents();
    bool now;
    {
        std::lock_guard guard(clipboard.lock);
        clipboard.blocks.clear();
        now = changedClipboard(clipboard);
    }
    if (now)
        publishClipboard();
}

bool SetClipboardBytes(UINT format, const void* bytes, size_t size)
{
    if (format == 0 || (!bytes && size > 0))
        return false;
    const auto* first = static_cast<const uint8_t*>(bytes);
    std::vector<uint8_t> block(first, first + size);
    ClipboardContents& clipboard = contents();
    bool now;
    {
        std::lock_guard guard(clipboard.lock);
        if (size > clipboard.limits.maxBlockBytes)
            return false;
        clipboard.blocks[format] = std::move(block);
        now = changedClipboard(clipboard);
    }
    if (now)
        publishClipboard();
    return true;
}

bool GetClipboardBytes(UINT format, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (ClipboardBackend* backend = clipboardDesktopToAsk()) {
        std::vector<std::string> types = ClipboardMimeTypesOfFormat(format);
        if (types.empty())
            return false;
        const ClipboardLimits limits = GetClipboardLimits();
        std::vector<uint8_t> read;
        if (backend->read(types, limits, read) != ClipboardReadStatus::Read)
            return false;
        bytes = format == CF_UNICODETEXT ? ClipboardTextFromDesktop(read) : std::move(read);
        if (bytes.size() > limits.maxBlockBytes) {
            bytes.clear();
            return false;
        }
        return true;
    }
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    auto found = clipboard.blocks.find(format);
    if (found == clipboard.blocks.end())
        return false;
    bytes = found->second;
    return true;
}

bool IsClipboardFormatAvailable(UINT format)
{
    std::vector<UINT> formats = clipboardAvailableFormats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

UINT CountClipboardFormats()
{
    return static_cast<UINT>(clipboardAvailableFormats().size());
}

UINT EnumClipboardFormats(UINT format)
{
    std::vector<UINT> formats = clipboardAvailableFormats();
    if (format == 0)
        return formats.empty() ? 0 : formats.front();
    auto found = std::find(formats.begin(), formats.end(), format);
    if (found == formats.end() || found + 1 == formats.end())
        return 0;
    return *(found + 1);
}

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend)
{
    ClipboardContents& clipboard = contents();
    {
        std::lock_guard guard(clipboard.lock);
        clipboard.blocks.clear();
        clipboard.pending = false;
    }
    return installedClipboardBackend.exchange(backend);
}

ClipboardBackend* GetClipboardBackend()
{
    return installedClipboardBackend.load();
}

const ClipboardLimits& GetClipboardLimits()
{
    return contents().limits;
}

void SetClipboardLimits(const ClipboardLimits& limits)
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    clipboard.limits = limits;
}
