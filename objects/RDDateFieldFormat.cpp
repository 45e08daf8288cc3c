/*
 * Gives the base class the record tags and category of the date format, and edits one packed word
 * directly in the kept instance bytes.
 */
#include "objects/RDDateFieldFormat.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/ConditionFormulas.h"

IMPLEMENT_DYNCREATE(RDDateFieldFormat, RDRecordedFieldFormat)

const RecordedFormatKind RDDateFieldFormat::Kind = {RecordTag, 4, InstanceRecordTag, 2, PageRecordTag, 0x7FFF7FFF,
    ConditionFormulaCategory::DateField};

RDDateFieldFormat::RDDateFieldFormat() : RDRecordedFieldFormat(Kind) {}

uint32_t RDDateFieldFormat::setWindowsDefaultType(int32_t type)
{
    // Works on a copy, so a refused call leaves the kept record unchanged.
    std::vector<uint8_t> bytes = getInstanceBytes();
    size_t position = 0;
    // Five packed words come first: one byte below 0x80, else two.
    for (int32_t word = 0; word < 5 && position < bytes.size(); ++word)
        position += (bytes[position] & 0x80) ? 2 : 1;
    // A type up to 0x7F fits in one packed byte.
    if (position >= bytes.size() || type < 0 || type > 0x7F)
        return ReportError(Status::NotSupported);
    const size_t width = (bytes[position] & 0x80) ? 2 : 1;
    if (position + width > bytes.size())
        return ReportError(Status::NotSupported);
    // The old word is removed at its own width: bytes 81 05 replaced by type 1 become the single
    // byte 01, and what follows moves up.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(position),
        bytes.begin() + static_cast<std::ptrdiff_t>(position + width));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(position), static_cast<uint8_t>(type));
    setInstanceBytes(bytes);
    return 0;
}
