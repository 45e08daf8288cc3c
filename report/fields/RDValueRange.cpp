/*
 * Saves, loads, copies and compares the named ranges of a specified order together with the option
 * for the remaining records. A list has three stored forms: tagged records, a legacy form that
 * leaves the ranges to the array's own serialization, and a legacy form that writes each range in
 * place. Every loader empties the list before it adds the stored ranges, so nothing is merged with
 * earlier content. The first nonzero status ends the work and goes to the caller; a load that
 * fails midway leaves a partly filled list, which still owns the ranges it has.
 */
#include "report/fields/RDValueRange.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDValueRange, CSObject, 1)
IMPLEMENT_DYNAMIC(RDValueRangeArray, CSObjectArray)
IMPLEMENT_SERIAL(RDValueRangeList, CSObject, 1)

namespace {

// The option is an int32_t in memory but a 16-bit word in the legacy archive. Reading into a local
// word first leaves the caller's option unchanged when the read fails. Both legacy forms keep the
// option after the ranges, while the record form has it before the count.
uint32_t readOthersOption(CSArchive& archive, int32_t& option)
{
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    option = word;
    return 0;
}

} // namespace

BOOL RDValueRange::isEqual(const CSObject* other) const
{
    // The cast gives null for a null pointer as well as for an object of another class, so both
    // compare as unequal.
    auto* range = dynamic_cast<const RDValueRange*>(other);
    return range && range->name == name && range->condition == condition;
}

uint32_t RDValueRange::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = archive.writeString(name))
        return status;
    if (uint32_t status = archive.writeString(condition))
        return status;
    return archive.endRecord();
}

uint32_t RDValueRange::read(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The texts carry no labels inside the record, so they must be read in the order in which
    // store writes them: name, then condition.
    if (uint32_t status = archive.readString(name))
        return status;
    if (uint32_t status = archive.readString(condition))
        return status;
    return archive.endRecordRead();
}

uint32_t RDValueRange::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        if (uint32_t status = archive.writeStringSafe(name))
            return status;
        return archive.writeStringSafe(condition);
    }
    // The version word comes first and is checked before either text is read, so an unaccepted
    // version leaves both texts as they were.
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    return archive.readStringSafe(condition);
}

void RDValueRangeArray::removeRangeAt(int32_t index)
{
    // Negative indexes are ignored too, so a caller may pass a "not found" result of -1.
    if (index < 0 || index >= getSize())
        return;
    deleteAt(index);
}

bool RDValueRangeList::copyFrom(const RDValueRangeList& other)
{
    // The old ranges go first, so a false return does not restore them: the list then has the new
    // option and the ranges copied up to the failure.
    ranges.deleteAll();
    othersOption = other.othersOption;
    for (int32_t i = 0; i < other.ranges.getSize(); ++i) {
        if (!addRange(other.ranges.range(i)->name, other.ranges.range(i)->condition))
            return false;
    }
    return true;
}

bool RDValueRangeList::addRange(const CString& name, const CString& condition)
{
    auto* range = new (std::nothrow) RDValueRange(name, condition);
    // The array owns a range only once add has succeeded. Until then it must be deleted here; when
    // the allocation itself failed, the delete acts on null and does nothing.
    if (!range || !ranges.add(range)) {
        delete range;
        return false;
    }
    return true;
}

BOOL RDValueRangeList::isEqual(const CSObject* other) const
{
    auto* list = dynamic_cast<const RDValueRangeList*>(other);
    // Equal sizes are established before the loop, which uses one index for both lists. The same
    // ranges in a different order therefore count as different.
    if (!list || list->othersOption != othersOption || list->ranges.getSize() != ranges.getSize())
        return FALSE;
    for (int32_t i = 0; i < ranges.getSize(); ++i) {
        if (!ranges.range(i)->isEqual(list->ranges.range(i)))
            return FALSE;
    }
    return TRUE;
}

uint32_t RDValueRangeList::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writePackedWord(othersOption))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(ranges.getSize())))
        return status;
    // The list record is closed before the ranges are written, so they follow it as records of
    // their own and are not nested in it. A list of two ranges gives the tags 231, 233, 233, 232.
    if (uint32_t status = archive.endRecord())
        return status;
    for (int32_t i = 0; i < ranges.getSize(); ++i) {
        if (uint32_t status = ranges.range(i)->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDValueRangeList::read(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t option = 0;
    uint16_t count = 0;
    if (uint32_t status = archive.readPackedWord(option))
        return status;
    if (uint32_t status = archive.readWord(count))
        return status;
    // The option is taken over only after both values were read. The old ranges stay until the
    // record has been closed, so a failure up to there does not lose them.
    othersOption = option;
    if (uint32_t status = archive.endRecordRead())
        return status;
    ranges.deleteAll();
    for (uint16_t i = 0; i < count; ++i) {
        // The unique_ptr deletes the range on each early return below. It lets go only after add
        // has succeeded; releasing earlier would leak the range on failure, and not releasing
        // would delete an object the array owns.
        std::unique_ptr<RDValueRange> range(new (std::nothrow) RDValueRange);
        if (!range)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = range->read(archive))
            return status;
        if (!ranges.add(range.get()))
            return ReportError(Status::MemoryFull);
        range.release();
    }
    // The second search starts from the expected version again, whatever the first call left in
    // the variable.
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDValueRangeList::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        if (uint32_t status = ranges.serialize(archive))
            return status;
        return archive.writeWordSafe(othersOption);
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    ranges.deleteAll();
    if (uint32_t status = ranges.serialize(archive))
        return status;
    // The array loads its elements as general objects, while range() casts them without a check,
    // so the class is verified here. A null element fails the test as well, and deleting null does
    // nothing.
    for (int32_t i = 0; i < ranges.getSize(); ++i) {
        if (!dynamic_cast<RDValueRange*>(ranges.getAt(i))) {
            delete ranges.getAt(i);
            ranges.removeAt(i);
            return ReportError(Status::BadVersion);
        }
    }
    return readOthersOption(archive, othersOption);
}

uint32_t RDValueRangeList::serializeByReference(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(ranges.getSize())))
            return status;
        // Each range is written in place: a zero word for "present", the class version, then the
        // range's own legacy form. A list with one range gives 0x500, 1, 0, 1, 0x500, name,
        // condition, others option.
        for (int32_t i = 0; i < ranges.getSize(); ++i) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0)))
                return status;
            if (uint32_t status = archive.writeWordSafe(RDValueRange::ClassVersion))
                return status;
            if (uint32_t status = ranges.range(i)->serialize(archive))
                return status;
        }
        return archive.writeWordSafe(othersOption);
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    ranges.deleteAll();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t none = 0;
        uint16_t classVersion = 0;
        if (uint32_t status = archive.readWordSafe(none))
            return status;
        // A nonzero word stands for an absent range, and nothing more is read for it, not even a
        // class version. The list can thus end up with fewer ranges than the stored count.
        if (none != 0)
            continue;
        // This word has to be consumed so that the range's own version word is next; its value
        // does not influence the loading.
        if (uint32_t status = archive.readWordSafe(classVersion))
            return status;
        std::unique_ptr<RDValueRange> range(new (std::nothrow) RDValueRange);
        if (!range)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = range->serialize(archive))
            return status;
        if (!ranges.add(range.get()))
            return ReportError(Status::MemoryFull);
        range.release();
    }
    return readOthersOption(archive, othersOption);
}
