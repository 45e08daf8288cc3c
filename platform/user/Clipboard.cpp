#include "platform/user/Clipboard.h"

#include <map>
#include <mutex>

namespace {

struct ClipboardContents {
    std::mutex lock;
    std::map<UINT, std::vector<uint8_t>> blocks;
};

ClipboardContents& contents()
{
    static ClipboardContents* clipboard = new ClipboardContents;
    return *clipboard;
}

} // namespace

void EmptyClipboard()
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    clipboard.blocks.clear();
}

bool SetClipboardBytes(UINT format, const void* bytes, size_t size)
{
    if (format == 0 || (!bytes && size > 0))
        return false;
    const auto* first = static_cast<const uint8_t*>(bytes);
    std::vector<uint8_t> block(first, first + size);
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    clipboard.blocks[format] = std::move(block);
    return true;
}

bool GetClipboardBytes(UINT format, std::vector<uint8_t>& bytes)
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    auto found = clipboard.blocks.find(format);
    if (found == clipboard.blocks.end()) {
        bytes.clear();
        return false;
    }
    bytes = found->second;
    return true;
}

bool IsClipboardFormatAvailable(UINT format)
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    return clipboard.blocks.count(format) != 0;
}

UINT CountClipboardFormats()
{
    ClipboardContents& clipboard = contents();
    std::lock_guard guard(clipboard.lock);
    return static_cast<UINT>(clipboard.blocks.size());
}
