// The design view's sample values of fields.
#include "formatting/values/PFFormattedFieldValue.h"

#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/FieldSampleText.h"

#include <cstring>

namespace {

// A sample of each integer, number and currency type, in the layout the
// formatted value reads (numbers and currencies as hundredths).
bool sampleNumber(int32_t valueType, uint64_t& storage)
{
    switch (valueType) {
    case 0: storage = static_cast<uint64_t>(static_cast<int8_t>(55)); return true;
    case 1: storage = 55; return true;
    case 2:
    case 3: storage = 5555; return true;
    case 4:
    case 5: storage = 55555; return true;
    case 6:
    case 7: {
        const double hundredths = 555556.0;
        static_assert(sizeof(hundredths) == sizeof(storage));
        std::memcpy(&storage, &hundredths, sizeof(storage));
        return true;
    }
    default: return false;
    }
}

} // namespace

uint32_t PFFormattedFieldValue::formatSampleText(int32_t valueType, uint32_t length,
    const RDReportObjectFormatInstance& objectFormat, const RDFieldFormat& format)
{
    uint64_t number = 0;
    if (sampleNumber(valueType, number))
        return this->format(valueType, static_cast<uint32_t>(objectFormat.getHorAlignment()), 0, &number, format, 1);
    const uint32_t alignment
        = objectFormat.getHorAlignment() != 0 ? static_cast<uint32_t>(objectFormat.getHorAlignment()) : 1;
    return formatString(FieldSampleText(valueType, length), objectFormat, format, alignment);
}
