// Feeds arbitrary bytes to the formula expert's reading of entered values:
// the first byte picks the field value type, the rest is UTF-8 text. A
// value that reads must write a formula text in both syntaxes and a
// display text, and its copy must equal it.
#include "formula/expert/FLFormulaExpertInfo.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static constexpr int32_t Types[] = {4, 6, 7, 8, 9, 10, 11, 15, 12};
    const int32_t fieldType = Types[data[0] % (sizeof Types / sizeof Types[0])];
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    std::unique_ptr<FormulaExpertValue> value = MakeFormulaExpertValueFromText(text, fieldType);
    if (!value)
        return 0;
    CString written;
    for (uint32_t syntax : {0u, 1u}) {
        value->getFormulaText(written, syntax);
        if (written.IsEmpty() && value->getValueType() != FLType::String)
            __builtin_trap();
    }
    CString shown;
    value->getDisplayText(shown);
    std::unique_ptr<FormulaExpertValue> copy(value->clone());
    if (!copy || !copy->isEqual(value.get()))
        __builtin_trap();
    (void)ParseFormulaExpertLiteral(text, value->getValueType());
    return 0;
}
