/*
 * Saves and restores a list of sort fields whose fields are summaries of a value grid. A field is
 * written as its index in the grid, not as a field of its own; the callers supply the functions
 * that turn a field into an index and back. Both the record form and the legacy form put the count
 * first, then all indexes, then the sort fields in the same order. Loading appends to the list it
 * is given, and a failure midway leaves the entries already added.
 */
#include "analysis/valuegrid/ValueGridSortList.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDSortField.h"

#include <memory>
#include <vector>

namespace ValueGridSortList {
namespace {

// The index of every sort field's field; 14596 for one outside the grid.
uint32_t indexesOf(const RDSortFieldList& list, const SummaryIndexOf& indexOf, std::vector<int16_t>& indexes)
{
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const RDSortField* sort = list.field(i);
        const RDFieldDefinitionInterface* field = sort ? sort->getField() : nullptr;
        // A missing sort field, one without a field and one whose field the grid does not know all
        // end as a negative index and the same error.
        const int32_t index = field ? indexOf(field->asFieldDefinition()) : -1;
        if (index < 0)
            return ReportError(Status::NotSupported);
        indexes.push_back(static_cast<int16_t>(index));
    }
    return 0;
}

// Runs `write` with the sort field's field cleared, then puts it back.
template <typename Write> uint32_t withFieldCleared(RDSortField& sort, Write&& write)
{
    RDFieldDefinitionInterface* field = sort.getField();
    // The extra use keeps the field alive while the sort field does not refer to it.
    if (field)
        field->addUse();
    sort.setField(nullptr);
    const uint32_t status = write();
    // The status is kept rather than returned at once, so the field is put back even when writing
    // failed.
    sort.setField(field);
    if (field)
        field->releaseUse();
    return status;
}

uint32_t appendSorted(RDSortFieldList& list, RDSortField* sort, RDFieldDefinition* field)
{
    // Ownership is taken at once, so the sort field is freed if the list refuses it; it is
    // released only after add has succeeded.
    std::unique_ptr<RDSortField> owned(sort);
    owned->setField(field);
    if (!list.add(owned.get()))
        return ReportError(Status::MemoryFull);
    owned.release();
    return 0;
}

} // namespace

uint32_t store(CSRecordArchive& archive, const RDSortFieldList& list, const SummaryIndexOf& indexOf)
{
    std::vector<int16_t> indexes;
    // All indexes are found before the first write, so a field outside the grid fails with the
    // archive untouched.
    if (uint32_t status = indexesOf(list, indexOf, indexes))
        return status;
    uint32_t status = archive.beginRecord(RecordTag, 0x700, 4);
    // Each step runs only while the status is 0, so the first failure is the one returned. Sorts
    // on summaries 2 and 0 write the count 2, the indexes 2 and 0, and then the two sort fields,
    // all inside one record.
    status = status ? status : archive.writeWord(static_cast<uint16_t>(list.getSize()));
    for (size_t i = 0; !status && i < indexes.size(); ++i)
        status = archive.writeShort(indexes[i]);
    for (int32_t i = 0; !status && i < list.getSize(); ++i) {
        RDSortField& sort = *list.field(i);
        status = withFieldCleared(sort, [&] { return sort.store(archive); });
    }
    status = status ? status : archive.endRecord();
    status = status ? status : archive.beginRecord(EndTag, 0x700, 1);
    return status ? status : archive.endRecord();
}

uint32_t load(CSRecordArchive& archive, RDSortFieldList& list, int32_t summaryCount, const SummaryAt& summaryAt)
{
    uint16_t version = 0x700;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(RecordTag, version, StopTag, length);
    // Without this record there is no sorting to read: the error raised by the search is cleared
    // and the list stays as it was.
    if (status == Status::TslvRecordNotFound) {
        ClearCurrentError();
        return 0;
    }
    if (status)
        return status;
    uint16_t count = 0;
    if ((status = archive.readWord(count)))
        return status;
    std::vector<int16_t> indexes;
    for (uint16_t i = 0; i < count; ++i) {
        int16_t index = 0;
        if ((status = archive.readShort(index)))
            return status;
        // Checked while reading, so summaryAt is called only with indexes inside the grid.
        if (index < 0 || index >= summaryCount)
            return ReportError(Status::NotSupported);
        indexes.push_back(index);
    }
    // The nth index belongs to the nth sort field, so both must be read in the order in which they
    // were written.
    for (int16_t index : indexes) {
        RDSortField* sort = nullptr;
        if ((status = RDSortField::createSortFieldFromRecord(archive, sort)))
            return status;
        if ((status = appendSorted(list, sort, summaryAt(index))))
            return status;
    }
    if ((status = archive.endRecordRead()))
        return status;
    version = 0x700;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)))
        return status;
    return archive.endRecordRead();
}

uint32_t storeLegacy(CSArchive& archive, const RDSortFieldList& list, const SummaryIndexOf& indexOf)
{
    std::vector<int16_t> indexes;
    if (uint32_t status = indexesOf(list, indexOf, indexes))
        return status;
    // No record surrounds this form, so the count alone tells the reader where the list ends.
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(list.getSize()));
    for (size_t i = 0; !status && i < indexes.size(); ++i)
        status = archive.writeWordSafe(static_cast<uint16_t>(indexes[i]));
    for (int32_t i = 0; !status && i < list.getSize(); ++i) {
        RDSortField& sort = *list.field(i);
        status = withFieldCleared(sort, [&] { return sort.storeSortFieldLegacy(archive); });
    }
    return status;
}

uint32_t loadLegacy(CSArchive& archive, RDReportDefinition* report, RDSortFieldList& list, int32_t summaryCount,
    const SummaryAt& summaryAt)
{
    int16_t count = 0;
    if (uint32_t status = archive.readShortSafe(count))
        return status;
    // The count is signed in this form, so a negative one is refused here instead of passing for
    // an empty list.
    if (count < 0)
        return ReportError(Status::NotSupported);
    std::vector<int16_t> indexes;
    for (int16_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        if (uint32_t status = archive.readWordSafe(index))
            return status;
        // The index is read unsigned and needs no test below 0: a stored -1 arrives as 65535 and
        // is refused by the upper limit of a grid with fewer summaries.
        if (index >= summaryCount)
            return ReportError(Status::NotSupported);
        indexes.push_back(static_cast<int16_t>(index));
    }
    for (int16_t index : indexes) {
        RDSortField* sort = nullptr;
        if (uint32_t status = RDSortField::loadSortFieldLegacy(archive, report, sort))
            return status;
        if (uint32_t status = appendSorted(list, sort, summaryAt(index)))
            return status;
    }
    return 0;
}

} // namespace ValueGridSortList
