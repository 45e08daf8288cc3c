/*
 * Keeps one batch's cursor, sorted order, equal marks and pass count, and saves and loads them as
 * one record. Lookups go from a sorted place to a stored position through the order; the filter is
 * tested by stored position, while the equal marks are indexed by sorted place. Advancing steps
 * over places that fail the filter, so the cursor ends on a passing record or at the record count.
 * The data view fills the read-ahead fields, and a new order or a load here marks them stale.
 */
#include "data/view/DSBatchView.h"

#include "data/view/DSDataFilter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

IMPLEMENT_DYNAMIC(DSBatchView, CSObject)

uint32_t DSBatchView::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeWord(batchNumber);
    if (status == Status::Ok)
        status = archive.writeDword(firstRecord);
    if (status == Status::Ok)
        status = archive.writeShort(position);
    if (status == Status::Ok)
        status = archive.writeShort(recordCount);
    if (status == Status::Ok)
        status = archive.writeShort(passCount);
    // No entry count is written: setOrder takes only an empty order or one of recordCount entries,
    // so this flag and the record count tell load how many words follow.
    if (status == Status::Ok)
        status = archive.writeShort(hasOrder() ? 1 : 0);
    for (size_t entry = 0; status == Status::Ok && entry < order.size(); ++entry)
        status = archive.writeWord(order[entry]);
    if (status == Status::Ok)
        status = archive.writeShort(hasEqualBits() ? 1 : 0);
    // Raw bytes, whatever the archive's byte-string form.
    for (size_t byte = 0; status == Status::Ok && byte < equalBits.size(); ++byte)
        status = archive.writeByte(equalBits[byte]);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSBatchView::load(CSRecordArchive& archive)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (const uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    if (tag != RecordTag)
        return ReportError(Status::InvalidTlvRecord);
    if (version > RecordVersion)
        return ReportError(Status::BadVersion);
    // Fields go into a local view first, so the failing returns below leave this one untouched.
    DSBatchView read;
    int16_t withOrder = 0;
    int16_t withEqualBits = 0;
    uint32_t status = archive.readWord(read.batchNumber);
    if (status == Status::Ok)
        status = archive.readDword(read.firstRecord);
    if (status == Status::Ok)
        status = archive.readShort(read.position);
    if (status == Status::Ok)
        status = archive.readShort(read.recordCount);
    if (status == Status::Ok)
        status = archive.readShort(read.passCount);
    if (status == Status::Ok)
        status = archive.readShort(withOrder);
    if (status == Status::Ok) {
        // The counts bound what follows before any room is taken for it.
        const int16_t count = read.recordCount;
        // Position runs from -1 (before the first) to count (at the end), and a pass count of -1
        // means not yet counted. An order takes two bytes an entry, so 1000 records need 2000
        // bytes left in the record.
        if (count < 0 || count > MostRecords || read.position < -1 || read.position > count
            || read.passCount < -1 || read.passCount > count
            || (withOrder && uint64_t(count) * 2 > archive.bytesLeftInRecord()))
            return ReportError(Status::InvalidTlvRecord);
        try {
            if (withOrder)
                read.order.resize(static_cast<size_t>(count));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    for (size_t entry = 0; status == Status::Ok && entry < read.order.size(); ++entry) {
        status = archive.readWord(read.order[entry]);
        // The range check also makes the entry a valid index into `seen` below.
        if (status == Status::Ok && read.order[entry] >= static_cast<uint16_t>(read.recordCount))
            return ReportError(Status::InvalidTlvRecord);
    }
    // A record that ends after the order is accepted and loads without equal bits.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        status = archive.readShort(withEqualBits);
        if (status == Status::Ok && withEqualBits) {
            const uint32_t bytes = (static_cast<uint32_t>(read.recordCount) + 7) / 8;
            if (bytes > archive.bytesLeftInRecord())
                return ReportError(Status::InvalidTlvRecord);
            try {
                read.equalBits.resize(bytes);
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
            for (uint32_t byte = 0; status == Status::Ok && byte < bytes; ++byte)
                status = archive.readByte(read.equalBits[byte]);
        }
    }
    // A field cut short by the end of the record or file counts as an invalid record; the read's
    // own status is passed along.
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    if (status != Status::Ok)
        return status;
    // There are as many entries as records and each is in range, so without a repeat they cover
    // every position. For three records, 0, 2, 0 is refused at the second 0. A single entry can
    // only be 0 and needs no test.
    if (read.order.size() > 1) {
        // An order names every stored position once.
        std::vector<uint8_t> seen(read.order.size(), 0);
        for (const uint16_t entry : read.order) {
            if (seen[entry])
                return ReportError(Status::InvalidTlvRecord);
            seen[entry] = 1;
        }
    }
    // Comes before the fields are taken over, because it can still fail.
    if (const uint32_t left = archive.skipRestOfRecord())
        return left;
    batchNumber = read.batchNumber;
    firstRecord = read.firstRecord;
    position = read.position;
    recordCount = read.recordCount;
    passCount = read.passCount;
    loaded = 0;
    aheadCount = 0;
    order = std::move(read.order);
    equalBits = std::move(read.equalBits);
    currentPlace = -1;
    return Status::Ok;
}

void DSBatchView::resetPosition()
{
    // What was read ahead stays: it is of the sorted places, whose order
    // has not changed.
    position = -1;
    loaded = 0;
    currentPlace = -1;
}

uint32_t DSBatchView::storedPositionAt(uint32_t place) const
{
    return place < order.size() ? order[place] : place;
}

bool DSBatchView::passesAt(uint32_t place) const
{
    return !filter || filter->testBit(batchNumber, storedPositionAt(place));
}

void DSBatchView::advance()
{
    // With four records of which 0 and 3 pass, calls move the cursor from -1 to 0, then 3, then 4,
    // where it stays.
    if (position < recordCount)
        ++position;
    while (filter && position < recordCount && !passesAt(static_cast<uint32_t>(position)))
        ++position;
}

bool DSBatchView::setOrder(std::vector<uint16_t> newOrder)
{
    if (!newOrder.empty()) {
        if (newOrder.size() != static_cast<size_t>(recordCount))
            return false;
        for (const uint16_t entry : newOrder)
            if (entry >= static_cast<uint16_t>(recordCount))
                return false;
    }
    order = std::move(newOrder);
    // What was read ahead was in the old order.
    aheadCount = 0;
    currentPlace = -1;
    return true;
}

bool DSBatchView::setEqualBits(std::vector<uint8_t> bits)
{
    if (!bits.empty() && bits.size() != (static_cast<size_t>(recordCount) + 7) / 8)
        return false;
    equalBits = std::move(bits);
    return true;
}

void DSBatchView::setFilter(DSDataFilter* viewFilter)
{
    filter = viewFilter;
    passCount = -1;
}

int16_t DSBatchView::getPassCount()
{
    if (!filter)
        return recordCount;
    // Without cached counts the bits are counted on each call, so changes made directly in the
    // filter are seen. With them, whoever changes a bit must set passCount back to -1, as the data
    // view's setPass does.
    if (passCount >= 0 && filter->countsCached())
        return passCount;
    const auto counted = static_cast<int16_t>(filter->countBatch(batchNumber, static_cast<uint32_t>(recordCount)));
    if (filter->countsCached())
        passCount = counted;
    return counted;
}

bool DSBatchView::isEqualToPrevious() const
{
    if (equalBits.empty() || position <= 0 || position >= recordCount)
        return false;
    const auto place = static_cast<uint32_t>(position);
    // The mark compares neighbours in sorted order. If the neighbour fails the filter, advance
    // skipped it and the cursor came from another record, about which the mark says nothing.
    if (!passesAt(place - 1))
        return false;
    return (equalBits[place / 8] & (1u << (place % 8))) != 0;
}

int16_t DSBatchView::currentItem() const
{
    if (position < 0 || position >= recordCount)
        return -1;
    return static_cast<int16_t>(itemAt(static_cast<uint16_t>(position)));
}

uint16_t DSBatchView::itemAt(uint16_t place) const
{
    return place < order.size() ? order[place] : place;
}

void DSBatchView::setIndexTable(const uint16_t* table)
{
    if (!table || recordCount <= 0) {
        (void)setOrder({});
        return;
    }
    // Reads recordCount entries, so the caller's table must hold at least that many.
    setIndexTable(std::vector<uint16_t>(table, table + recordCount));
}

void DSBatchView::setIndexTable(std::vector<uint16_t> table)
{
    // A refused table leaves the old order in place, so a second call drops it.
    if (!setOrder(std::move(table)))
        (void)setOrder({});
}

void DSBatchView::setItemMarks(std::vector<uint8_t> marks)
{
    if (!setEqualBits(std::move(marks)))
        (void)setEqualBits({});
}
