#include "platform/spooler/DevMode.h"

#include "platform/spooler/PrinterNames.h"

#include <cstring>

namespace {

constexpr size_t headerUnits = sizeof(DEVNAMES) / sizeof(WCHAR);

// The zero-terminated text at `offset` WCHARs into a block of `units` WCHARs.
bool textAt(const BYTE* bytes, size_t units, WORD offset, std::u16string& out)
{
    if (offset < headerUnits || offset >= units)
        return false;
    std::u16string text;
    for (size_t at = offset; at < units; ++at) {
        WCHAR c;
        std::memcpy(&c, bytes + at * sizeof(WCHAR), sizeof c);
        if (c == u'\0') {
            out = std::move(text);
            return true;
        }
        text.push_back(c);
    }
    return false;
}

} // namespace

HGLOBAL CreateDevNames(const char16_t* driver, const char16_t* device, const char16_t* output, WORD flags,
                       size_t spareBytes)
{
    if (!driver || !device || !output)
        return nullptr;
    std::u16string_view names[] = {driver, device, output};
    WORD offsets[3] = {};
    size_t next = headerUnits;
    for (size_t index = 0; index < 3; ++index) {
        if (next > 0xFFFF)
            return nullptr;
        offsets[index] = static_cast<WORD>(next);
        next += names[index].size() + 1;
    }
    HGLOBAL block = GlobalAlloc(GHND, next * sizeof(WCHAR) + spareBytes);
    if (!block)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    DEVNAMES header{offsets[0], offsets[1], offsets[2], flags};
    std::memcpy(bytes, &header, sizeof header);
    for (size_t index = 0; index < 3; ++index)
        std::memcpy(bytes + offsets[index] * sizeof(WCHAR), names[index].data(), names[index].size() * sizeof(WCHAR));
    GlobalUnlock(block);
    return block;
}

bool ReadDevNames(HGLOBAL block, DevNamesText& out)
{
    if (!block)
        return false;
    size_t size = GlobalSize(block);
    if (size < sizeof(DEVNAMES))
        return false;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return false;
    DEVNAMES header;
    std::memcpy(&header, bytes, sizeof header);
    size_t units = size / sizeof(WCHAR);
    DevNamesText text;
    text.flags = header.wDefault;
    bool complete = textAt(bytes, units, header.wDriverOffset, text.driver) &&
                    textAt(bytes, units, header.wDeviceOffset, text.device) &&
                    textAt(bytes, units, header.wOutputOffset, text.output);
    GlobalUnlock(block);
    if (complete)
        out = std::move(text);
    return complete;
}
