// Reads arbitrary bytes, as UTF-8 text and as UTF-16 units (two bytes
// each, low byte first), as the text that names a field. No report is
// behind the environment, so no field is ever found: every text must be
// refused with a status, and the finder must stay usable for the next.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/finders/FLFieldFinder.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "foundation/errors/ErrorReporting.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void findIn(FLFormulaFieldFinder& finder, const CString& text)
{
    RDFieldDefinition* field = nullptr;
    const uint32_t status = finder.findFields(text, field);
    if (field) {
        field->releaseHold();
        __builtin_trap();
    }
    if (status == 0)
        __builtin_trap();
    ClearCurrentError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FieldManagerFormulaInterface environment(nullptr);
    FLFormulaFieldFinder finder(&environment);
    findIn(finder, CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    findIn(finder, CString(units));
    return 0;
}
