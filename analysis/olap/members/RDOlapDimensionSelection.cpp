/*
 * Creates, counts, compares, copies, stores and loads the selection of one dimension. The record
 * form writes the selection's own record, then the member list's record, then an empty closing
 * record, and loadRecord reads them back in that order. Two older archive forms exist beside it:
 * storeLegacy pairs with serialize and starts with a version word, while storeLegacyBody pairs
 * with loadLegacyBody and has none, so the caller must know which one it faces. Lifetime rests on
 * the reference count, and the creators differ in the count they hand out, which decides who has
 * to call release.
 */
#include "analysis/olap/members/RDOlapDimensionSelection.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDOlapDimensionSelection, CSObject, 1)
IMPLEMENT_DYNAMIC(RDOlapDimensionSelectionListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDOlapDimensionSelectionList, RDOlapDimensionSelectionListBase)
IMPLEMENT_SERIAL(RDOlapDimensionHierarchy, CSObject, 1)
IMPLEMENT_DYNAMIC(RDOlapDimensionHierarchyList, CSObjectArray)

RDOlapDimensionSelection* RDOlapDimensionSelection::create()
{
    // The count starts at 0 here, so the selection belongs to no holder until addReference or
    // addSelection counts it.
    return new (std::nothrow) RDOlapDimensionSelection;
}

RDOlapDimensionSelection* RDOlapDimensionSelection::createNamed(const CString& name)
{
    RDOlapDimensionSelection* selection = create();
    if (selection) {
        selection->m_dimensionName = name;
        selection->m_referenceCount = 1;
    }
    return selection;
}

uint32_t RDOlapDimensionSelection::createFromRecord(CSRecordArchive& archive, RDOlapDimensionSelection*& selection)
{
    selection = nullptr;
    std::unique_ptr<RDOlapDimensionSelection> made(create());
    if (!made)
        return ReportError(Status::MemoryFull);
    // On failure the unique_ptr destroys the half-read selection directly, whatever its count, and
    // the caller's pointer stays null.
    if (uint32_t status = made->loadRecord(archive))
        return status;
    // The count is still 0 here, unlike in createFromLegacy: adding the selection to a list makes
    // it 1, and the list's release then destroys it.
    selection = made.release();
    return 0;
}

uint32_t RDOlapDimensionSelection::createFromLegacy(CSArchive& archive, RDOlapDimensionSelection*& selection)
{
    selection = nullptr;
    std::unique_ptr<RDOlapDimensionSelection> made(create());
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadLegacyBody(archive))
        return status;
    // The caller holds this one count. If it also adds the selection to a list the count becomes
    // 2, and the caller must release its own before the list's release can destroy the selection.
    made->m_referenceCount = 1;
    selection = made.release();
    return 0;
}

void RDOlapDimensionSelection::release()
{
    // The count is unsigned, so lowering it from 0 would wrap to a huge number. With this test,
    // releasing a selection that nobody counted destroys it as well.
    if (m_referenceCount > 0)
        --m_referenceCount;
    if (m_referenceCount == 0)
        delete this;
}

// The name, the selection value and the reference count stay as they were.
void RDOlapDimensionSelection::reset()
{
    m_firstIndex = -1;
    m_secondIndex = -1;
    m_members.clear();
}

bool RDOlapDimensionSelection::equals(const RDOlapDimensionSelection& other) const
{
    return m_dimensionName == other.m_dimensionName && m_firstIndex == other.m_firstIndex
        && m_secondIndex == other.m_secondIndex && m_selectionValue == other.m_selectionValue
        && m_members.equals(other.m_members);
}

// The reference count is left alone, as it belongs to the holders of this object. When false comes
// back the indexes and the value are already replaced and the member list may be only partly
// filled.
bool RDOlapDimensionSelection::assign(const RDOlapDimensionSelection& other)
{
    m_firstIndex = other.m_firstIndex;
    m_secondIndex = other.m_secondIndex;
    m_selectionValue = other.m_selectionValue;
    return m_members.assign(other.m_members);
}

uint32_t RDOlapDimensionSelection::store(CSRecordArchive& archive)
{
    // The value alone sets the version of this record; the member list chooses the width of its
    // own record by itself. A value of 32,767 still goes out narrow and 32,768 goes out wide.
    const bool wide = m_selectionValue > RDOlapFieldInfoList::NarrowValueLimit;
    if (uint32_t status = archive.beginRecord(RecordTag, wide ? WideVersion : NarrowVersion, 2))
        return status;
    // Each step runs only while status is 0, so the first failure skips the remaining writes and
    // is the one returned.
    uint32_t status = archive.writeString(m_dimensionName);
    status = status ? status : archive.writeShort(m_firstIndex);
    status = status ? status : archive.writeShort(m_secondIndex);
    status = status ? status
                    : (wide ? archive.writePackedLong(m_selectionValue) : archive.writePackedWord(m_selectionValue));
    status = status ? status : archive.endRecord();
    // The member record follows this one rather than nesting inside it, so endRecord has to come
    // first.
    status = status ? status : m_members.store(archive);
    status = status ? status : archive.beginRecord(EndTag, NarrowVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDOlapDimensionSelection::loadRecord(CSRecordArchive& archive)
{
    // The version goes in as the wide one, and its value after findRecord chooses between the
    // packed long and the packed word below. Reading the wrong width would misplace whatever
    // follows.
    uint16_t version = WideVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t status = archive.readString(m_dimensionName);
    status = status ? status : archive.readShort(m_firstIndex);
    status = status ? status : archive.readShort(m_secondIndex);
    if (!status) {
        if (version >= WideVersion) {
            int32_t value = 0;
            status = archive.readPackedLong(value);
            m_selectionValue = static_cast<uint32_t>(value);
        } else {
            uint16_t value = 0;
            status = archive.readPackedWord(value);
            m_selectionValue = value;
        }
    }
    status = status ? status : archive.endRecordRead();
    // This is a running total of bytes, not a number of members: the list adds its record's length
    // to it, so it must start at 0.
    uint32_t members = 0;
    status = status ? status : m_members.loadRecord(archive, members);
    if (status)
        return status;
    version = NarrowVersion;
    if ((status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length)))
        return status;
    return archive.endRecordRead();
}

// Handles loading alone; storeLegacy is the writing side and produces the version with the member
// list.
uint32_t RDOlapDimensionSelection::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, LegacyMembersVersion, version))
        return status;
    int32_t value = 0;
    uint32_t status = archive.readStringSafe(m_dimensionName);
    status = status ? status : archive.readShortSafe(m_firstIndex);
    status = status ? status : archive.readShortSafe(m_secondIndex);
    status = status ? status : archive.readShortAsLongSafe(value);
    if (status)
        return status;
    m_selectionValue = static_cast<uint32_t>(value);
    // In this version the member list brings its own version word, which its serialize reads. The
    // other form goes on to the hierarchies below.
    if (version == LegacyMembersVersion)
        return m_members.serialize(archive);
    // Owns the hierarchies that were read and deletes them on each way out of this function.
    RDOlapDimensionHierarchyList hierarchies;
    if ((status = hierarchies.serializeOwned(archive, RUNTIME_CLASS(RDOlapDimensionHierarchy))))
        return status;
    for (int32_t i = 0; i < hierarchies.getSize(); ++i) {
        // The list's form can hold a null element, which carries no members.
        RDOlapDimensionHierarchy* hierarchy = hierarchies.hierarchy(i);
        // appendFrom moves the members out, so deleting the hierarchies afterwards does not touch
        // them. Hierarchies with 2 and 3 members give a list of 5, in that order.
        if (hierarchy && (status = m_members.appendFrom(hierarchy->getMembers())))
            return status;
    }
    return 0;
}

uint32_t RDOlapDimensionSelection::storeLegacy(CSArchive& archive) const
{
    uint32_t status = archive.writeWordSafe(LegacyMembersVersion);
    status = status ? status : archive.writeStringSafe(m_dimensionName);
    status = status ? status : archive.writeShortSafe(m_firstIndex);
    status = status ? status : archive.writeShortSafe(m_secondIndex);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_selectionValue));
    return status ? status : m_members.storeLegacy(archive);
}

// With no version word in front, the order and width of these fields are all that loadLegacyBody
// has to go by; change both together.
uint32_t RDOlapDimensionSelection::storeLegacyBody(CSArchive& archive) const
{
    uint32_t status = archive.writeStringSafe(m_dimensionName);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_firstIndex));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_secondIndex));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_selectionValue));
    return status ? status : m_members.storeLegacyMembers(archive);
}

uint32_t RDOlapDimensionSelection::loadLegacyBody(CSArchive& archive)
{
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t value = 0;
    uint32_t status = archive.readStringSafe(m_dimensionName);
    status = status ? status : archive.readWordSafe(first);
    status = status ? status : archive.readWordSafe(second);
    status = status ? status : archive.readWordSafe(value);
    if (status)
        return status;
    // The indexes travel as unsigned words: an index of -1 is written as 65,535, and this cast
    // turns it back into -1.
    m_firstIndex = static_cast<int16_t>(first);
    m_secondIndex = static_cast<int16_t>(second);
    m_selectionValue = value;
    return m_members.loadLegacyMembers(archive, false);
}

RDOlapDimensionSelectionList::~RDOlapDimensionSelectionList()
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (RDOlapDimensionSelection* held = selection(i))
            held->release();
    }
    // The pointers may refer to destroyed selections by now, so they are dropped before the base
    // class destructor runs.
    setSize(0);
}

bool RDOlapDimensionSelectionList::addSelection(RDOlapDimensionSelection* selection)
{
    // The count goes up after add has succeeded, so a failed add leaves nothing to undo. A
    // selection added twice is counted twice, matching the two releases in the destructor.
    if (!selection || !add(selection))
        return false;
    selection->addReference();
    return true;
}

// Works in both directions, unlike the selection's own serialize. The empty name is written
// because the loading branch expects a string between the version and the members.
uint32_t RDOlapDimensionHierarchy::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        uint32_t status = archive.writeWordSafe(LegacyVersion);
        status = status ? status : archive.writeStringSafe(CString());
        return status ? status : m_members.storeLegacyMembers(archive);
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    // The string must be read even though it is dropped, or the member count would be taken from
    // the wrong place.
    CString discarded;
    if (uint32_t status = archive.readStringSafe(discarded))
        return status;
    return m_members.loadLegacyMembers(archive, true);
}
