// Feeds arbitrary bytes, read as UTF-8 text, to the split of a selection
// into its top-level conditions. A selection always stays within itself,
// and it yields no more conditions than its text has characters.
#include "data/sources/source/DSSelectionScope.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const size_t conditions = SelectionConditions(text).size();
    if (conditions > static_cast<size_t>(text.GetLength()))
        __builtin_trap();
    if (!SelectionStaysWithin(text, text))
        __builtin_trap();
    if (!SelectionStaysWithin(CString(), text))
        __builtin_trap();
    return 0;
}
