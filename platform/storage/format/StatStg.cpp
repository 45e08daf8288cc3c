/*
 * Turns an element into a STATSTG record, with the name as a separate zero-terminated copy that
 * the receiver owns.
 */
#include "platform/storage/format/StatStg.h"

#include "platform/com/TaskMemory.h"
#include "platform/storage/format/Element.h"
#include "platform/storage/interfaces/FileTimes.h"

#include <cstring>

namespace cfb {

LPOLESTR CopyStatName(const std::u16string& name)
{
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (!copy)
        return nullptr;
    // The length comes from the string, and the terminator is written separately into the extra
    // unit allocated above.
    std::memcpy(copy, name.data(), name.size() * sizeof(OLECHAR));
    copy[name.size()] = 0;
    return copy;
}

HRESULT DescribeElement(const Element& element, DWORD statFlag, DWORD mode, STATSTG& stat)
{
    stat = STATSTG{};
    stat.type = element.isStorage ? STGTY_STORAGE : STGTY_STREAM;
    // A storage has no bytes of its own to report, so its size is 0.
    stat.cbSize.QuadPart = element.isStorage ? 0 : element.size;
    stat.ctime = ToFileTime(element.created);
    stat.mtime = ToFileTime(element.modified);
    stat.grfMode = mode;
    stat.clsid = element.clsid;
    stat.grfStateBits = element.stateBits;
    if (!(statFlag & STATFLAG_NONAME)) {
        stat.pwcsName = CopyStatName(element.name);
        // On this failure the other fields are already filled and pwcsName is null.
        if (!stat.pwcsName)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace cfb
