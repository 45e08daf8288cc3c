#include "foundation/utilities/HtmlClipboardFormat.h"

#include "platform/user/ClipboardFormats.h"

#include <atomic>

UINT GetHtmlClipboardFormat()
{
    // Every thread registers the same name and gets the same number, so a
    // race only repeats the registration.
    static std::atomic<UINT> format{0};
    UINT known = format.load(std::memory_order_relaxed);
    if (known == 0) {
        known = RegisterClipboardFormatW(u"HTML Format");
        format.store(known, std::memory_order_relaxed);
    }
    return known;
}
