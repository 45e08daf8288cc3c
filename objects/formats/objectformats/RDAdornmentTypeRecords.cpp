// The stored forms of a designed border: record 237, the legacy form and
// the option copies, each with the condition formulas after the values.
#include "objects/formats/objectformats/RDAdornmentType.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <new>

uint32_t RDAdornmentType::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 2, RDAdornmentTypeFormulaList::StorageOrder);
}

uint32_t RDAdornmentType::readAdornmentType(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    // The store method hands over the same StorageOrder list. A reference returns to the slot it
    // came from only while both sides use that order.
    for (int32_t slot : RDAdornmentTypeFormulaList::StorageOrder) {
        if (uint32_t status = readFormulaReference(archive, slot))
            return status;
    }
    return archive.endRecordRead();
}

// On failure format is null and the partly read object is deleted, so the caller has nothing to
// clean up. On success the caller takes over the new object.
uint32_t RDAdornmentType::loadAdornmentType(CSRecordArchive& archive, RDAdornmentType*& format)
{
    format = nullptr;
    auto* made = new (std::nothrow) RDAdornmentType;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readAdornmentType(archive)) {
        delete made;
        return status;
    }
    format = made;
    return 0;
}

// The values must be read before the formulas, because the archive is read in sequence and the
// formula part starts where the values end.
uint32_t RDAdornmentType::serialize(CSArchive& archive)
{
    if (uint32_t status = RDAdornmentTypeInstance::serialize(archive))
        return status;
    return readArchivedFormulas(archive, RDAdornmentTypeFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDAdornmentType::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = writeLegacyValues(archive))
        return status;
    // This version word stands between the complete values part and the formula places.
    if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
        return status;
    // A formula's legacy object form can only be read, so the clipboard
    // form carries the values and an empty place for each formula.
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        if (uint32_t status = archive.writeObjectSafe(nullptr))
            return status;
    return 0;
}

// The layout must match readOptionValues: values first, then the formulas in StorageOrder, with
// FormulaCount of them on both sides.
uint32_t RDAdornmentType::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDAdornmentTypeInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, RDAdornmentTypeFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDAdornmentType::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDAdornmentTypeInstance::readOptionValues(archive, fields))
        return status;
    // The field manager serves both steps, the values above and the formulas here.
    return readFormulaValues(archive, fields, RDAdornmentTypeFormulaList::StorageOrder, FormulaCount);
}
