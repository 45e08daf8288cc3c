// Feeds arbitrary bytes, read as UTF-8 text, to the rewrite of an ADO
// connection text for the data-shape provider and to the test of a
// data-shape command. A rewritten text holds the given one after the
// provider's prefix, with at most "Data " put in, and rewriting it again
// changes nothing.
#include "database/devenv/DBDataShapeText.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)IsDataShapeCommand(text);
    const CString shaped = DataShapeConnectionText(text);
    if (shaped != text) {
        constexpr int Prefix = 21; // "Provider=MSDataShape;"
        const int grown = shaped.GetLength() - text.GetLength();
        if (grown != Prefix && grown != Prefix + 5)
            __builtin_trap();
        if (shaped.Left(Prefix) != CString(u"Provider=MSDataShape;"))
            __builtin_trap();
    }
    if (DataShapeConnectionText(shaped) != shaped)
        __builtin_trap();
    return 0;
}
