/*
 * Holds an ordered list of named values and moves it to and from records and the legacy archive
 * form. The items are owned by position in m_items, where a slot may be empty, and m_byName points
 * into them without owning them. Changes must therefore keep the two in step: an item's name entry
 * has to go before the item does. Only setItem adds name entries; items placed by setAt or moved
 * in by appendFrom can be reached by position but not by findByName.
 */
#include "analysis/olap/members/RDOlapFieldInfoList.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNAMIC(RDOlapFieldInfoList, CSObject)

RDOlapFieldInfoList* RDOlapFieldInfoList::create()
{
    return new (std::nothrow) RDOlapFieldInfoList;
}

// Null means either an index out of range or an empty slot within it, so callers that walk the
// list must test each result.
const RDOlapFieldInfo* RDOlapFieldInfoList::getItem(int32_t index) const
{
    return index >= 0 && index < getCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

// When several items set by setItem share a name, the entry leads to the one set last.
const RDOlapFieldInfo* RDOlapFieldInfoList::findByName(const CString& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

// Grows but never shrinks; the added slots are empty. Lack of memory comes back as false instead
// of an exception.
bool RDOlapFieldInfoList::growTo(size_t count)
{
    try {
        if (m_items.size() < count)
            m_items.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RDOlapFieldInfoList::setItem(int32_t index, const CString& name, uint32_t value)
{
    if (index < 0)
        return false;
    try {
        auto item = std::make_unique<RDOlapFieldInfo>();
        item->value = value;
        item->name = name;
        // The plain pointer is taken now because item is null once it has been moved into the
        // list.
        RDOlapFieldInfo* kept = item.get();
        if (!setAt(index, std::move(item)))
            return false;
        // This must follow setAt, which erases the replaced item's entry. Replacing "A" by another
        // "A" in the same slot first removes the old entry and then adds the new one. If adding
        // fails for lack of memory, false comes back with the item already in its slot.
        m_byName[name] = kept;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Takes ownership of the item. An index past the end fills the gap with empty slots: index 4 in an
// empty list gives five slots, the first four empty.
bool RDOlapFieldInfoList::setAt(int32_t index, std::unique_ptr<RDOlapFieldInfo> item)
{
    if (index < 0 || !growTo(static_cast<size_t>(index) + 1))
        return false;
    std::unique_ptr<RDOlapFieldInfo>& slot = m_items[static_cast<size_t>(index)];
    // The earlier item goes, and with it its place in the name index.
    if (slot) {
        // The pointer is compared as well as the name because names can repeat. With "X" set in
        // slot 0 and then in slot 2, the entry belongs to slot 2, and replacing slot 0 must leave
        // it in place.
        const auto named = m_byName.find(slot->name);
        if (named != m_byName.end() && named->second == slot.get())
            m_byName.erase(named);
    }
    slot = std::move(item);
    return true;
}

void RDOlapFieldInfoList::clear()
{
    // The name entries point to the items, so they go first.
    m_byName.clear();
    m_items.clear();
}

uint32_t RDOlapFieldInfoList::appendFrom(RDOlapFieldInfoList& other)
{
    // Appending a list to itself would add to the vector while walking it, so this leaves the list
    // unchanged.
    if (&other == this)
        return 0;
    try {
        // Reserving the full size first means the moves below cannot run out of memory halfway, so
        // on failure both lists are as they were.
        m_items.reserve(m_items.size() + other.m_items.size());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    } catch (const std::length_error&) {
        return ReportError(Status::MemoryFull);
    }
    for (auto& item : other.m_items)
        m_items.push_back(std::move(item));
    // Moving left null slots behind and name entries for items now owned here, so both are
    // emptied.
    other.m_items.clear();
    other.m_byName.clear();
    return 0;
}

bool RDOlapFieldInfoList::equals(const RDOlapFieldInfoList& other) const
{
    if (getCount() != other.getCount())
        return false;
    for (int32_t i = 0; i < getCount(); ++i) {
        const RDOlapFieldInfo* mine = getItem(i);
        const RDOlapFieldInfo* theirs = other.getItem(i);
        // Two empty slots match, and an empty slot differs from any item, even one with an empty
        // name and the value 0.
        if (!mine || !theirs) {
            if (mine != theirs)
                return false;
            continue;
        }
        if (mine->value != theirs->value || mine->name != theirs->name)
            return false;
    }
    return true;
}

bool RDOlapFieldInfoList::assign(const RDOlapFieldInfoList& other)
{
    if (&other == this)
        return true;
    // The old items go before the new ones are known to fit, so false can leave this list partly
    // filled.
    clear();
    // Growing to the full size first keeps empty slots at the end, which the loop skips; without
    // it the counts could differ and equals would fail.
    if (!growTo(other.m_items.size()))
        return false;
    for (int32_t i = 0; i < other.getCount(); ++i) {
        const RDOlapFieldInfo* item = other.getItem(i);
        if (item && !setItem(i, item->name, item->value))
            return false;
    }
    return true;
}

// One member is enough to make the whole record wide, since the version holds for the count and
// for each value alike.
bool RDOlapFieldInfoList::needsWideForm() const
{
    if (m_items.size() > NarrowCountLimit)
        return true;
    for (const auto& item : m_items) {
        if (item && item->value > NarrowValueLimit)
            return true;
    }
    return false;
}

uint32_t RDOlapFieldInfoList::store(CSRecordArchive& archive)
{
    const bool wide = needsWideForm();
    if (uint32_t status = archive.beginRecord(RecordTag, wide ? WideVersion : NarrowVersion, 4))
        return status;
    const uint32_t count = static_cast<uint32_t>(m_items.size());
    if (uint32_t status = wide ? archive.writeDword(count) : archive.writeWord(static_cast<uint16_t>(count)))
        return status;
    for (const auto& item : m_items) {
        // An empty slot is written as an empty name with the value 0, which keeps the positions of
        // the items after it. On loading it comes back as an actual item.
        const CString name = item ? item->name : CString();
        const uint32_t value = item ? item->value : 0;
        if (uint32_t status = archive.writeString(name))
            return status;
        if (uint32_t status = wide ? archive.writePackedLong(value) : archive.writePackedWord(value))
            return status;
    }
    return archive.endRecord();
}

// Expects an empty list: items are placed from position 0 and nothing is removed, so reading 3
// members into a list of 5 would keep the last 2. A failure partway leaves the members read so
// far.
uint32_t RDOlapFieldInfoList::loadRecord(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint16_t version = WideVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    const bool wide = version >= WideVersion;
    uint32_t count = 0;
    uint32_t status = 0;
    if (wide) {
        status = archive.readDword(count);
    } else {
        uint16_t narrow = 0;
        status = archive.readWord(narrow);
        count = narrow;
    }
    if (status)
        return status;
    // The count comes from the file, so it is checked before memory is set aside and before the
    // index is cast to a signed number.
    if (count > MaxMembers)
        return ReportError(Status::InvalidTlvRecord);
    // Each member takes at least two bytes: a count the record cannot hold
    // grows nothing ahead.
    if (count > 0 && !growTo(std::min<size_t>(count, archive.bytesLeftInRecord() / 2)))
        return ReportError(Status::MemoryFull);
    // Slots not prepared above are added by setAt as members arrive. With a count of 12 and 20
    // bytes left, 10 slots are prepared and the other two wait for their members to be read.
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<RDOlapFieldInfo> item(new (std::nothrow) RDOlapFieldInfo);
        if (!item)
            return ReportError(Status::MemoryFull);
        if ((status = archive.readString(item->name)))
            return status;
        if (wide) {
            int32_t value = 0;
            status = archive.readPackedLong(value);
            item->value = static_cast<uint32_t>(value);
        } else {
            uint16_t value = 0;
            status = archive.readPackedWord(value);
            item->value = value;
        }
        if (status)
            return status;
        if (!setAt(static_cast<int32_t>(i), std::move(item)))
            return ReportError(Status::MemoryFull);
    }
    byteCount += length;
    return archive.endRecordRead();
}

uint32_t RDOlapFieldInfoList::storeLegacyMembers(CSArchive& archive) const
{
    // The loader takes the count as an unsigned word, so the same 16 bits serve above 32,767:
    // 40,000 is written as -25,536 and read back as 40,000.
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_items.size())))
        return status;
    for (const auto& item : m_items) {
        if (uint32_t status = archive.writeStringSafe(item ? item->name : CString()))
            return status;
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(item ? item->value : 0)))
            return status;
    }
    return 0;
}

// Both ways place member i in slot i; byName decides whether the name is also entered for
// findByName. As in loadRecord, earlier items beyond the count stay, and a failure leaves the
// members already read.
uint32_t RDOlapFieldInfoList::loadLegacyMembers(CSArchive& archive, bool byName)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        CString name;
        int32_t value = 0;
        if (uint32_t status = archive.readStringSafe(name))
            return status;
        if (uint32_t status = archive.readShortAsLongSafe(value))
            return status;
        bool stored = false;
        if (byName) {
            stored = setItem(i, name, static_cast<uint32_t>(value));
        } else {
            std::unique_ptr<RDOlapFieldInfo> item(new (std::nothrow) RDOlapFieldInfo);
            if (item) {
                item->name = name;
                item->value = static_cast<uint32_t>(value);
                stored = setAt(i, std::move(item));
            }
        }
        if (!stored)
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Adds the version word that serialize expects. Callers with a version of their own in front use
// storeLegacyMembers directly.
uint32_t RDOlapFieldInfoList::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
        return status;
    return storeLegacyMembers(archive);
}

uint32_t RDOlapFieldInfoList::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return status;
    return loadLegacyMembers(archive, false);
}
