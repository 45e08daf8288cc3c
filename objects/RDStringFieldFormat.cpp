#include "objects/RDStringFieldFormat.h"

#include "foundation/records/CSRecordArchive.h"
#include "fields/ConditionFormulas.h"
#include "objects/FormatRecords.h"

IMPLEMENT_DYNCREATE(RDStringFieldFormat, RDRecordedFieldFormat)

const RecordedFormatKind RDStringFieldFormat::Kind = {RecordTag, 2, InstanceRecordTag, 1, PageRecordTag, 0x007F007F,
    ConditionFormulaCategory::StringField};

RDStringFieldFormat::RDStringFieldFormat() : RDRecordedFieldFormat(Kind) {}

int32_t RDStringFieldFormat::indentAt(int32_t index) const
{
    const std::vector<uint8_t>& bytes = getInstanceBytes();
    if (bytes.empty())
        return 0;
    // The word-wrap word is packed: one byte below 0x80, else two.
    const size_t start = ((bytes[0] & 0x80) ? 2 : 1) + 4 * static_cast<size_t>(index);
    if (bytes.size() < start + 4)
        return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | bytes[start + i];
    return static_cast<int32_t>(value);
}

int32_t RDStringFieldFormat::getFirstLineIndent() const
{
    return indentAt(0);
}

int32_t RDStringFieldFormat::getLeftIndent() const
{
    return indentAt(1);
}

int32_t RDStringFieldFormat::getRightIndent() const
{
    return indentAt(2);
}

uint32_t RDStringFieldFormat::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(0))
        return status;
    if (uint32_t status = archive.writePackedWord(getLeftIndent()))
        return status;
    if (uint32_t status = archive.writePackedWord(getRightIndent()))
        return status;
    if (uint32_t status = archive.writeLong(getFirstLineIndent()))
        return status;
    return archive.endRecord();
}
