/*
 * Keeps a moving three-record view (previous, current, next) over a data source and answers field
 * values for report output from it. Moving fills the next record through readInto, which also
 * derives where groups start and end; the current record then learns its group end from the next
 * one. Record, page and group numbers are stored as print-time values on the current record, so
 * they are set after the view has moved. A saved set of marks lets moveToRecord rebuild the same
 * view later. Missing records and records past the end mostly give an empty answer with Status::Ok
 * rather than an error. A separate reference-managed list of font faces is built on demand and
 * kept by the context.
 */
#include "data/records/DSDataContext.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/records/DSPrintValueSnapshot.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "data/state/FormulaDependencyFlags.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/DSFieldManagerInterface.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDReportObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"

#include <array>
#include <cstring>
#include <new>
#include <string>

namespace {

// The bytes of a parameter's value in the layout of `type`; false when the
// type has no such form.
bool parameterValueBytes(const RDPromptingVarFieldDefinition::Value& value, int32_t type, std::vector<uint8_t>& bytes)
{
    // Cleared first, so a type without a layout leaves the buffer empty rather than holding an
    // earlier value.
    bytes.clear();
    auto put = [&bytes](const void* data, size_t size) {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    };
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency: {
        // Parameter values keep numbers in hundredths already.
        put(&value.number, 8);
        return true;
    }
    case DSValueType::Boolean: {
        // Any non-zero integer becomes exactly 1, and the flag takes two bytes: a stored 5 gives
        // the 16-bit value 1.
        const uint16_t flag = value.integer != 0 ? 1 : 0;
        put(&flag, 2);
        return true;
    }
    case DSValueType::Int8:
    case DSValueType::UInt8:
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Date:
    case DSValueType::Time: {
        // The leading bytes of the integer are taken, which on this little-endian platform are its
        // low bytes. A type for which FixedValueSize gives 0 falls back to four bytes.
        const uint32_t size = FixedValueSize(type);
        put(&value.integer, size ? size : 4);
        return true;
    }
    case DSValueType::DateTime:
        // Eight bytes in a fixed order, the date part first and the time part after it.
        put(&value.integer, 4);
        put(&value.timePart, 4);
        return true;
    case DSValueType::String: {
        // The size is counted in UTF-16 units and the terminator is appended separately, so a text
        // of two units gives 2 * 2 + 2 = 6 bytes and an empty text still gives 2.
        const std::u16string& text = value.text.str();
        put(text.data(), text.size() * 2);
        const char16_t terminator = 0;
        put(&terminator, 2);
        return true;
    }
    default:
        return false;
    }
}

// A cached value of `field` over a parameter's value; none for null.
uint32_t parameterDataValue(
    RDFieldDefinition* field, const RDPromptingVarFieldDefinition::Value* value, DSCachedDataValue*& made)
{
    // A null result together with Status::Ok means "no value". It arises for a missing value, a
    // null one, and a field type that parameterValueBytes has no layout for, so callers must test
    // the pointer as well as the status.
    made = nullptr;
    if (!value || value->isNull)
        return Status::Ok;
    std::vector<uint8_t> bytes;
    if (!parameterValueBytes(*value, field->getValueType(), bytes))
        return Status::Ok;
    return DSCachedDataValue::make(field, bytes.data(), made);
}

// A number's four bytes as a special value holds them; on the stack, since
// every record read sets two of them.
std::array<uint8_t, 4> u32Bytes(uint32_t value)
{
    // The bytes keep the machine's own order, because the number is copied as it lies in memory.
    std::array<uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

// Callback for EnumFontFamiliesExW; data carries the RDFontEnumeration that build passed in.
// Returning non-zero keeps the enumeration going, so an entry without a font description is
// skipped and does not end it.
int32_t enumerateFont(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD fontType, LPARAM data)
{
    auto* list = reinterpret_cast<RDFontEnumeration*>(data);
    if (!logFont)
        return 1;
    list->addFont(CString(reinterpret_cast<const char16_t*>(logFont->lfFaceName)), logFont->lfPitchAndFamily,
        logFont->lfCharSet, fontType);
    return 1;
}

// Ranks of the font types when a face is found twice.
int32_t typeRank(uint32_t fontType)
{
    // The flags are tested from the best type down, so a font with several bits set gets its
    // highest rank. With none of the three bits it ranks 0 and cannot replace a face already
    // listed.
    if (fontType & RDFontEnumeration::TrueTypeType)
        return 3;
    if (fontType & RDFontEnumeration::DeviceType)
        return 2;
    if (fontType & RDFontEnumeration::RasterType)
        return 1;
    return 0;
}

} // namespace

// ---- the interface ----

void DSDataContextInterface::releaseReference()
{
    // An object on which no reference is counted is left alone here, so one whose lifetime is
    // managed another way is not deleted by this call. Otherwise the last release deletes it,
    // which requires that it was made with new.
    if (m_references == 0)
        return;
    if (--m_references == 0)
        delete this;
}

void ClearRecordMarks(DSRecordMarks& marks) { marks = DSRecordMarks(); }

// ---- the font list ----

uint32_t RDFontEnumeration::build()
{
    // Both containers are emptied together, since m_byName points into the items that m_items
    // owns.
    m_items.clear();
    m_byName.clear();
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return ReportError(Status::NotSupported);
    LOGFONTW wanted {};
    // DEFAULT_CHARSET asks for fonts of every character set, so one face can be reported several
    // times. addFont folds those repeats into one item.
    wanted.lfCharSet = DEFAULT_CHARSET;
    uint32_t status = Status::Ok;
    try {
        (void)EnumFontFamiliesExW(dc, &wanted, &enumerateFont, reinterpret_cast<LPARAM>(this), 0);
        finish();
    } catch (const std::bad_alloc&) {
        // A half-built list is dropped as a whole, and control still reaches DeleteDC below, so
        // the device context is released on this path too.
        m_items.clear();
        m_byName.clear();
        status = ReportError(Status::MemoryFull);
    }
    (void)DeleteDC(dc);
    return status;
}

// Takes one enumerated font and keeps one item per face name. The name index is not touched here;
// finish builds it once the enumeration has ended.
void RDFontEnumeration::addFont(
    const CString& faceName, uint8_t pitchAndFamily, uint8_t characterSet, uint32_t fontType)
{
    if (characterSet == MacCharacterSet)
        return;
    // A fixed-pitch list drops other faces here, so neither m_items nor find can yield them.
    if (m_fixedPitchOnly && (pitchAndFamily & FIXED_PITCH) == 0)
        return;
    for (std::unique_ptr<Item>& item : m_items) {
        if (item->faceName != faceName)
            continue;
        // A better type replaces the stored one and an equal or lower one is ignored. A face seen
        // first as raster (rank 1) and then as TrueType (rank 3) ends as TrueType; in the opposite
        // order the second sighting changes nothing.
        if (typeRank(fontType) > typeRank(item->fontType)) {
            item->pitchAndFamily = pitchAndFamily;
            item->fontType = fontType;
        }
        return;
    }
    auto item = std::make_unique<Item>();
    item->faceName = faceName;
    item->pitchAndFamily = pitchAndFamily;
    item->fontType = fontType;
    m_items.push_back(std::move(item));
}

// Indexes the items by face name. The map holds plain pointers, which stay valid while m_items
// grows because each item is allocated on its own, but not once build clears the list.
void RDFontEnumeration::finish()
{
    m_byName.clear();
    for (std::unique_ptr<Item>& item : m_items)
        m_byName[item->faceName] = item.get();
}

// Gives null for an unknown face. The item still belongs to the list, so the pointer lasts only
// until the list is rebuilt or deleted.
const RDFontEnumeration::Item* RDFontEnumeration::find(const CString& faceName) const
{
    const auto found = m_byName.find(faceName);
    return found == m_byName.end() ? nullptr : found->second;
}

void RDFontEnumeration::releaseUse()
{
    // The zero test comes first so that the unsigned count cannot wrap. A list on which addUse was
    // not called is therefore deleted by its first release, unlike releaseReference above, which
    // ignores a count of zero.
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

// ---- construction ----

DSDataContext::DSDataContext() = default;

DSDataContext::DSDataContext(DSDataSource* dataSource) { setDataSource(dataSource); }

// Opens a context on records that already exist and shares them with whoever else holds them.
// Position and group counter are not derived from neighbouring records, so openAtCurrentPosition
// copies both afterwards.
DSDataContext::DSDataContext(std::shared_ptr<DSContextRecord> current, DSDataSource* dataSource,
    std::shared_ptr<DSContextRecord> previous, std::shared_ptr<DSContextRecord> next)
    : m_previous(std::move(previous))
    , m_current(std::move(current))
    , m_next(std::move(next))
{
    // Assigned directly instead of through setDataSource, which would release the three records
    // just taken over and set the position back to 0.
    m_dataSource = dataSource;
    if (m_dataSource)
        m_dataSource->registerContext(this);
    // A record that has not been given an index yet leaves the position at its initial value.
    if (m_current && m_current->getIndex() != DSContextRecord::NoIndex)
        m_position = m_current->getIndex();
}

DSDataContext::~DSDataContext()
{
    // The records go first, while the context is still registered with their data source;
    // setDataSource(nullptr) then ends that registration.
    releaseRecords();
    setRunningTotaller(nullptr);
    setDataSource(nullptr);
    if (m_fontList)
        m_fontList->releaseUse();
}

void DSDataContext::setDataSource(DSDataSource* dataSource)
{
    // Setting the same source again changes nothing: the records, position and group counter are
    // all kept.
    if (dataSource == m_dataSource)
        return;
    // The records were read from the old source, so they are dropped before the context leaves it.
    releaseRecords();
    if (m_dataSource)
        m_dataSource->unregisterContext(this);
    m_dataSource = dataSource;
    if (m_dataSource)
        m_dataSource->registerContext(this);
    m_position = 0;
    m_groupCounter = 0;
    // Forces deriveGroupMarks to look up the levels and ranges anew, since the remembered ones
    // describe the old source's groups.
    m_groupsKnown = false;
}

void DSDataContext::releaseRecords()
{
    m_previous.reset();
    m_current.reset();
    m_next.reset();
}

FLFormulaState* DSDataContext::getFormulaState() const
{
    return m_dataSource ? m_dataSource->getFormulaState() : nullptr;
}

uint32_t DSDataContext::getUniqueId() const { return m_dataSource ? m_dataSource->getUniqueId() : 0; }

int32_t DSDataContext::getParameterCount() const
{
    DSDataSourceParameters* parameters = m_dataSource ? m_dataSource->getParameters() : nullptr;
    return parameters ? parameters->getNumberOfParameters(false, false) : 0;
}

// Turns a failed allocation into a null pointer, which callers must check; they report it as
// MemoryFull.
std::shared_ptr<DSContextRecord> DSDataContext::makeRecord() const
{
    try {
        return std::make_shared<DSContextRecord>(m_dataSource);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- groups ----

uint16_t DSDataContext::groupLevelCount()
{
    if (!m_dataSource)
        return 0;
    // Levels count from 1, and counting stops at the first level without records. With records at
    // levels 1 and 2 and none at 3 the answer is 2. It stays below CounterCount, so a level can be
    // used directly as an index.
    uint16_t levels = 0;
    while (levels + 1 < DSTotalsAccess::CounterCount && m_dataSource->getRecordCount(levels + 1) > 0)
        ++levels;
    return levels;
}

// Works out which group levels start or end at a record. Level 1 is the outermost, and the loop
// runs outwards in, so the first level that matches is the one recorded. If a record starts groups
// at levels 2 and 3, groupStartLevel is 2.
DSRecordGroupMarks DSDataContext::deriveGroupMarks(uint32_t index)
{
    static_assert(GroupLevelSlots == DSTotalsAccess::CounterCount);
    DSRecordGroupMarks marks;
    if (!m_dataSource) {
        m_groupsKnown = false;
        return marks;
    }
    uint64_t changes = 0;
    const bool counted = m_dataSource->getGroupsChangeCount(changes);
    // The remembered ranges hold only while the source reports the same change count. If it cannot
    // report one, m_groupsKnown stays false and the ranges are looked up afresh on the next call
    // as well.
    if (!counted || !m_groupsKnown || changes != m_groupsChanges) {
        m_groupsKnown = counted;
        m_groupsChanges = changes;
        m_knownLevels = groupLevelCount();
        m_knownGroups.fill(KnownGroup());
    }
    for (uint16_t level = 1; level <= m_knownLevels; ++level) {
        // Each level's group is looked up once for both of its ends, and
        // again only for a record outside it.
        KnownGroup& known = m_knownGroups[level];
        // Most records lie inside their group of each level, at neither
        // end.
        if (known.holds(index) && index != known.first && index - known.first != known.count - 1)
            continue;
        // Copied before known may be reset below. For a record at either end of its remembered
        // group these values are used without another lookup.
        uint32_t start = known.first;
        uint32_t count = known.count;
        bool grouped = known.holds(index);
        if (!grouped) {
            known = KnownGroup();
            grouped = groupRange(level, index, start, count);
            // The range is remembered only if it really contains the record, so a later record is
            // not matched against a range that does not fit.
            if (const KnownGroup found{start, count}; grouped && found.holds(index))
                known = found;
        }
        // Without a range the record counts as a group of its own, both first and last. With a
        // range starting at 10 and holding 5 records, 10 is the start and 10 + 5 - 1 = 14 the end.
        const uint32_t first = grouped ? start : index;
        const uint32_t last = grouped ? start + count - 1 : index;
        if (first == index && !marks.groupStart) {
            marks.groupStart = true;
            marks.groupStartLevel = level;
        }
        if (last == index && !marks.groupEnd) {
            marks.groupEnd = true;
            marks.groupEndLevel = level;
        }
    }
    return marks;
}

// Finds a group's record range in two steps, from the position to a group path and from the path
// to first and count. An empty path or an empty range counts as failure, so after true a caller
// may compute first + count - 1 without going below first.
bool DSDataContext::groupRange(uint16_t level, uint32_t index, uint32_t& first, uint32_t& count)
{
    first = 0;
    count = 0;
    if (!m_dataSource)
        return false;
    GroupPath path;
    if (m_dataSource->getGroupPathOfPosition(level, index, path) != Status::Ok || path.getCount() == 0)
        return false;
    return m_dataSource->getGroupRecordRange(path, first, count) == Status::Ok && count != 0;
}

// Falls back to the record itself when no range is found, so the result can be used as an index
// without a separate error check.
uint32_t DSDataContext::getGroupStartRecord(uint16_t level, uint32_t index)
{
    uint32_t first = 0;
    uint32_t count = 0;
    return groupRange(level, index, first, count) ? first : index;
}

// The same fallback matters to look-ahead: an unknown group gives back the index itself, which
// readNext and moveToRecord take as nothing to skip.
uint32_t DSDataContext::getGroupEndRecord(uint16_t level, uint32_t index)
{
    uint32_t first = 0;
    uint32_t count = 0;
    return groupRange(level, index, first, count) ? first + count - 1 : index;
}

uint32_t DSDataContext::getGroupRecordCount(uint16_t level)
{
    // Zero stands for no record, no group and a failed lookup alike; callers cannot tell them
    // apart here.
    if (!m_dataSource || !m_current || m_current->isPastEnd())
        return 0;
    GroupPath path;
    if (m_dataSource->getGroupPathOfPosition(level, m_current->getIndex(), path) != Status::Ok || path.getCount() == 0)
        return 0;
    uint32_t first = 0;
    uint32_t count = 0;
    if (m_dataSource->getGroupRecordRange(path, first, count) != Status::Ok)
        return 0;
    return count;
}

// Gives -1 without a current record and 0 when the record starts no group; otherwise it is the
// outermost level that starts at it.
int32_t DSDataContext::getCurrentGroupLevel() const
{
    if (!m_current)
        return -1;
    const DSRecordGroupMarks& marks = m_current->getMarks();
    return marks.groupStart ? marks.groupStartLevel : 0;
}

DSRecordGroupMarks DSDataContext::getGroupMarks() const
{
    return m_current ? m_current->getMarks() : DSRecordGroupMarks();
}

void DSDataContext::setGroupMarks(const DSRecordGroupMarks& marks)
{
    if (m_current)
        m_current->marks() = marks;
}

// Makes the current record start and end everything at once. With groups present both ends are
// marked at level 1, which covers the inner levels too; without groups the flags are set with
// level 0.
void DSDataContext::markAllGroups(uint16_t levels)
{
    if (!m_current)
        return;
    DSRecordGroupMarks& marks = m_current->marks();
    marks.groupStart = true;
    marks.groupStartLevel = levels ? 1 : 0;
    marks.groupEnd = true;
    marks.groupEndLevel = levels ? 1 : 0;
}

// Tells whether look-ahead may jump from this record to its group's end. The record must start a
// group at lookAheadLevel or further out and must not end one there. For level 2, a start at 1
// with an end at 3 allows the jump, while a start at 1 with an end at 2, or a start at 3, does
// not.
bool DSDataContext::skipsGroup(const DSContextRecord& record, uint16_t lookAheadLevel)
{
    const DSRecordGroupMarks& marks = record.getMarks();
    if (!marks.groupStart || marks.groupStartLevel > lookAheadLevel)
        return false;
    return !marks.groupEnd || marks.groupEndLevel > lookAheadLevel;
}

// Completes the current record's group end from the record after it, which catches ends that the
// group ranges alone do not show, such as when records between the two were passed over. It needs
// m_next in place.
void DSDataContext::updateGroupEnd()
{
    if (!m_current || m_current->isPastEnd() || !m_next)
        return;
    DSRecordGroupMarks& marks = m_current->marks();
    if (m_next->isPastEnd()) {
        // The last record closes the outermost group and with it the inner ones. In a report
        // without groups no end is marked.
        const uint16_t levels = groupLevelCount();
        if (levels > 0) {
            marks.groupEnd = true;
            marks.groupEndLevel = 1;
        }
        return;
    }
    const DSRecordGroupMarks& next = m_next->getMarks();
    // The end may only move outwards. An end known at level 3 becomes 2 if the next record starts
    // a level 2 group, but an end at 1 stays as it is.
    if (next.groupStart && (!marks.groupEnd || next.groupStartLevel < marks.groupEndLevel)) {
        marks.groupEnd = true;
        marks.groupEndLevel = next.groupStartLevel;
    }
}

// ---- moving ----

uint32_t DSDataContext::readInto(
    DSContextRecord& record, uint32_t index, CSStatusSink* sink, bool applyGroupSelection, bool forward)
{
    // m_windowEnd is exclusive, and NoIndex there means the window has no end. Reading at or
    // beyond it is not an error: the record is marked past the end and the status is Ok.
    const bool windowed = m_windowEnd != DSContextRecord::NoIndex;
    if (!m_dataSource || (windowed && index >= m_windowEnd)) {
        record.setPastEnd(true);
        return Status::Ok;
    }
    // Goes in as the wanted index and comes back as the one actually read, which can differ when
    // the group selection passes records over. Index and marks below are therefore taken from
    // number, not from index.
    uint32_t number = index;
    bool pastEnd = false;
    // Forward, a number past the window's last record is past the end;
    // backward, one before its first.
    const uint32_t limit
        = forward ? (windowed ? m_windowEnd - 1 : 0xFFFFFFFFu) : (m_windowFirst > 0 ? m_windowFirst - 1 : 0);
    if (const uint32_t status
        = m_dataSource->readRecord(number, record, pastEnd, sink, applyGroupSelection, limit, forward))
        return status;
    record.setIndex(number);
    record.setPastEnd(pastEnd);
    if (!pastEnd) {
        record.marks() = deriveGroupMarks(number);
        // A group whose first records the selection skipped starts at the
        // record read: the reading carried its start there.
        const uint16_t carried = record.getGroupStartLevel();
        DSRecordGroupMarks& marks = record.marks();
        // A start carried over from skipped records wins only if it is further out: a carried 1
        // replaces a derived 2, a carried 3 does not. Zero means nothing was carried.
        if (carried != 0 && (!marks.groupStart || carried < marks.groupStartLevel)) {
            marks.groupStart = true;
            marks.groupStartLevel = carried;
        }
    }
    return Status::Ok;
}

// Rebuilds the view from saved marks. The order matters: the record number needs a current record,
// the next record is chosen from the current one's marks, and the formula state is restored once
// all of that is in place. A failure part way leaves the records read so far in the context.
uint32_t DSDataContext::moveToRecord(const DSRecordMarks& marks, CSStatusSink* sink, bool applyGroupSelection,
    bool useLookAhead, uint16_t lookAheadLevel, bool dontUpdateTotaller)
{
    releaseRecords();
    m_position = marks.position;
    m_groupCounter = marks.groupCounter;
    // 1. The previous record, when marked.
    if (marks.previous.index != DSContextRecord::NoIndex) {
        std::shared_ptr<DSContextRecord> previous = makeRecord();
        if (!previous)
            return ReportError(Codes::MoveFailed, ReportError(Status::MemoryFull));
        if (const uint32_t status = readInto(*previous, marks.previous.index, sink, applyGroupSelection, true))
            return ReportError(Codes::MoveFailed, status);
        // The saved marks replace the derived ones, because updateGroupEnd or look-ahead may have
        // changed them after the original read.
        previous->marks() = marks.previous.groups;
        m_previous = std::move(previous);
    }
    // 2. The current one (from the start when unmarked).
    std::shared_ptr<DSContextRecord> current = makeRecord();
    if (!current)
        return ReportError(Codes::MoveFailed, ReportError(Status::MemoryFull));
    const bool currentMarked = marks.current.index != DSContextRecord::NoIndex;
    const uint32_t currentIndex = currentMarked ? marks.current.index : 0;
    if (const uint32_t status = readInto(*current, currentIndex, sink, applyGroupSelection, true))
        return ReportError(Codes::MoveFailed, status);
    if (currentMarked && !current->isPastEnd())
        current->marks() = marks.current.groups;
    m_current = std::move(current);
    // Past the end there is nothing to number and no next record to read, so m_next stays empty
    // and the formula state is not restored.
    if (m_current->isPastEnd())
        return Status::Ok;
    // The position counts from 0 and the printed record number from 1.
    if (const uint32_t status = setRecordNumberValue(m_position + 1))
        return ReportError(Codes::MoveFailed, status);
    // 4. The next one, or the end of the current group with look-ahead.
    std::shared_ptr<DSContextRecord> next = makeRecord();
    if (!next)
        return ReportError(Codes::MoveFailed, ReportError(Status::MemoryFull));
    next->setReadAhead(true);
    uint32_t nextIndex = m_current->getIndex() + 1;
    bool skipped = false;
    // A marked next record wins over look-ahead, so the view returns to the same neighbour as when
    // it was saved. A mark equal to the current one is ignored, as it would put the same record in
    // both places.
    if (marks.next.index != DSContextRecord::NoIndex && marks.next.index != marks.current.index) {
        nextIndex = marks.next.index;
    } else if (useLookAhead && skipsGroup(*m_current, lookAheadLevel)) {
        const uint32_t end = getGroupEndRecord(m_current->getMarks().groupStartLevel, m_current->getIndex());
        if (end > m_current->getIndex()) {
            nextIndex = end;
            skipped = true;
        }
    }
    if (const uint32_t status = readInto(*next, nextIndex, sink, applyGroupSelection, true))
        return ReportError(Codes::MoveFailed, status);
    if (skipped && !next->isPastEnd()) {
        // The record at the group's end takes over the group start of the record jumped from. When
        // it becomes current, it is then still treated as starting that group although the records
        // between were not read.
        next->marks().groupStart = m_current->getMarks().groupStart;
        next->marks().groupStartLevel = m_current->getMarks().groupStartLevel;
    }
    // Tested against the index that was asked for, so saved marks are applied only where the
    // marked record was the one requested.
    if (marks.next.index != DSContextRecord::NoIndex && marks.next.index == nextIndex && !next->isPastEnd())
        next->marks() = marks.next.groups;
    m_next = std::move(next);
    // A current record restored from marks already has its final group end; one read from the
    // start still has to learn it.
    if (!currentMarked)
        updateGroupEnd();
    // 5. The group number; 6. the data source takes the context's state.
    if (const uint32_t status = setGroupNumberValue(m_groupCounter + 1))
        return ReportError(Codes::MoveFailed, status);
    if (!dontUpdateTotaller) {
        if (const uint32_t status = m_dataSource ? m_dataSource->restoreFormulaState(*this) : Status::Ok)
            return ReportError(Codes::MoveFailed, status);
    }
    return Status::Ok;
}

// Advances the view by one step and fills the empty place. If the read fails, the move has already
// happened: the old next record is current and m_next is empty. When reuse is given it must not be
// held elsewhere, since it is overwritten.
uint32_t DSDataContext::readNext(
    CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel, std::shared_ptr<DSContextRecord> reuse)
{
    // 1. Each record moves up by one.
    m_previous = std::move(m_current);
    // Moving out of a shared pointer leaves it empty, so m_next is null from here until the new
    // record is stored. Another call after the end thus makes m_current null while the position
    // still advances.
    m_current = std::move(m_next);
    ++m_position;
    if (!m_current)
        return Status::Ok;
    // 2. Past the end the reading stops.
    if (m_current->isPastEnd()) {
        m_next.reset();
        return Status::Ok;
    }
    // 3. A group start counts.
    if (m_current->getMarks().groupStart)
        ++m_groupCounter;
    if (const uint32_t status = setGroupNumberValue(m_groupCounter + 1))
        return status;
    // 4. The next record: the end of the current group when look-ahead
    // skips it.
    std::shared_ptr<DSContextRecord> next = std::move(reuse);
    if (next) {
        // Read from the same data source, it keeps its buffers for the read.
        if (next->getDataSource() == m_dataSource)
            next->resetKeepingBuffers();
        else
            next->reset();
        next->setDataSource(m_dataSource);
        next->marks() = DSRecordGroupMarks();
        next->setPastEnd(false);
    } else {
        next = makeRecord();
    }
    if (!next)
        return ReportError(Status::MemoryFull);
    // Marks the record as read ahead of the current one, before any of its values are fetched.
    next->setReadAhead(true);
    // A reference, not a copy: updateGroupEnd below changes the group end seen through it, while
    // the group start used after the read stays the same.
    const DSRecordGroupMarks& currentMarks = m_current->getMarks();
    // Narrows the jump to the level that starts here. With look-ahead level 3 and a record that
    // starts level 1 but ends level 2, the test runs with level 1 and allows the jump to the end
    // of the level 1 group; with 3 it would refuse.
    uint16_t level = lookAheadLevel;
    if (currentMarks.groupStart && currentMarks.groupStartLevel < 0xFFFF
        && (!useLookAhead || currentMarks.groupStartLevel < lookAheadLevel))
        level = currentMarks.groupStartLevel;
    uint32_t nextIndex = m_current->getIndex() + 1;
    bool skipped = false;
    if (useLookAhead && skipsGroup(*m_current, level)) {
        const uint32_t end = getGroupEndRecord(currentMarks.groupStartLevel, m_current->getIndex());
        // A group of one record, or one without a known range, has its end at the record itself.
        // The plain next index is then kept, so the view cannot read the same record again.
        if (end > m_current->getIndex()) {
            nextIndex = end;
            skipped = true;
        }
    }
    // 5. Read it; the current record learns its group end from it.
    if (const uint32_t status = readInto(*next, nextIndex, sink, false, true))
        return status;
    // Stored before the two updates below, since updateGroupEnd reads m_next and the running
    // totals are handed the whole context.
    m_next = std::move(next);
    updateGroupEnd();
    if (const uint32_t status = updateRunningTotaller())
        return status;
    if (skipped && !m_next->isPastEnd()) {
        // After a jump the position follows the current record's own index, so the record number
        // set below is that index plus 1.
        m_position = m_current->getIndex();
        m_next->marks().groupStart = currentMarks.groupStart;
        m_next->marks().groupStartLevel = currentMarks.groupStartLevel;
    }
    // 6. The record number.
    return setRecordNumberValue(m_position + 1);
}

uint32_t DSDataContext::readNextRecord(CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel)
{
    if (const uint32_t status = readNext(sink, useLookAhead, lookAheadLevel, nullptr))
        return ReportError(Codes::ReadNextFailed, status);
    return Status::Ok;
}

// Moves on like readNextRecord, but first evaluates the print-time formulas on the current record.
// Their values are stored in that record and go with it when it becomes the previous one.
uint32_t DSDataContext::readNextRecordReusing(CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel)
{
    if (m_current && !m_current->isPastEnd() && m_dataSource && m_dataSource->getReportState()) {
        const std::vector<RDFieldDefinition*> formulas = m_dataSource->getPrintTimeFormulas();
        for (RDFieldDefinition* formula : formulas) {
            if (const uint32_t status = evaluateFormula(formula))
                return ReportError(Codes::CompareFailed, status);
        }
    }
    return readNextRecordIntoPrevious(sink, useLookAhead, lookAheadLevel);
}

uint32_t DSDataContext::readNextRecordIntoPrevious(CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel)
{
    // The old previous record is read again as the new next one; another
    // holder keeps it otherwise. It is taken out, not shared: readNext
    // replaces the previous record first thing.
    std::shared_ptr<DSContextRecord> reuse;
    // A count of 1 means this context is the sole holder. A context from openAtCurrentPosition
    // shares the records and raises the count, in which case a new record is made and the shared
    // one stays untouched.
    if (m_previous.use_count() == 1)
        reuse = std::move(m_previous);
    if (const uint32_t status = readNext(sink, useLookAhead, lookAheadLevel, std::move(reuse)))
        return ReportError(Codes::ReadNextFailed, status);
    return Status::Ok;
}

void DSDataContext::getRecordMarks(DSRecordMarks& marks) const
{
    ClearRecordMarks(marks);
    auto mark = [](const std::shared_ptr<DSContextRecord>& record, DSRecordMark& out) {
        // A missing record or one past the end keeps the cleared mark, so moveToRecord does not
        // try to go back to it.
        if (!record || record->isPastEnd())
            return;
        out.index = record->getIndex();
        out.groups = record->getMarks();
    };
    mark(m_previous, marks.previous);
    mark(m_current, marks.current);
    mark(m_next, marks.next);
    marks.position = m_position;
    marks.groupCounter = m_groupCounter;
}

void DSDataContext::setRecordWindow(uint32_t first, uint32_t count)
{
    m_windowFirst = first;
    // The comparison is arranged so that first + count cannot overflow. A window from 10 with 5
    // records ends at 15, exclusive, so 14 is the last record; a count too large for the range
    // gives an open end.
    m_windowEnd = count >= DSContextRecord::NoIndex - first ? DSContextRecord::NoIndex : first + count;
}

// A context without a data source counts as unable to move, as does one whose source was halted or
// cancelled.
bool DSDataContext::cannotMove() const
{
    return !m_dataSource || m_dataSource->isHaltRequested() || m_dataSource->isCancelled();
}

// ---- values ----

uint32_t DSDataContext::getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, int32_t which, bool& owned)
{
    // A null value with Status::Ok means there is no value now. When owned comes back true, the
    // caller holds a reference and must release it; otherwise the value belongs to a record or to
    // the source.
    value = nullptr;
    owned = false;
    if (!m_dataSource || !field)
        return Status::Ok;
    // Parameters are let through before the report state is checked, because their values do not
    // come from records. Past this check every other kind of field can rely on state being
    // non-null.
    const bool parameter = field->isParameterField();
    DSReportState* state = m_dataSource->getReportState();
    if (!parameter && (!state || !state->isUpToDate()))
        return Status::Ok;
    // While the data source holds, only formulas tied to the order of the
    // records answer.
    if (m_dataSource->getHoldFlag() && field->isFormulaField() && !FormulaDependencyFlags::of(field).any())
        return Status::Ok;
    // A constant field: the parameter's first value (its first default
    // without one), or the constant record's.
    if (parameter)
        return parameterFieldValue(field, value, owned);
    if (field->isBeforeReadingRecords())
        return constantFieldValue(field, value);
    // A running total: the formatter's totals so far, made for the caller.
    if (field->isRunningTotalField())
        return runningTotalValue(field, value, which, owned);
    // Any other field: the chosen record's value; a recurring one only once
    // a record is saved (the time is asked only then).
    if (!m_dataSource->isUnicodeConverted())
        return Status::Ok;
    if (m_dataSource->getRecordsSaved() == 0 && state->getEvaluationTime(field) == 1)
        return Status::Ok;
    DSContextRecord* record = which == PreviousRecord ? m_previous.get()
        : which == NextRecord                         ? m_next.get()
                                                      : m_current.get();
    if (!record || record->isPastEnd())
        return Status::Ok;
    if (const uint32_t status = record->getFieldValue(field, value))
        return ReportError(Codes::FieldValueFailed, status);
    return Status::Ok;
}

uint32_t DSDataContext::parameterFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool& owned)
{
    // A field of another class gives no value instead of an error.
    const auto* definition = dynamic_cast<RDPromptingVarFieldDefinition*>(field);
    if (!definition)
        return Status::Ok;
    DSDataSourceParameters* parameters = m_dataSource->getParameters();
    const RDPromptingVarFieldDefinition::Value* given
        = parameters ? parameters->getParameterValue(definition->getNumber()) : nullptr;
    // Declared outside the condition because given may point to it until parameterDataValue has
    // finished.
    RDPromptingVarFieldDefinition::Value byDefault;
    if ((!given || given->isNull) && definition->getDefaultValue(0, byDefault))
        given = &byDefault;
    DSCachedDataValue* made = nullptr;
    if (const uint32_t status = parameterDataValue(field, given, made))
        return ReportError(Codes::FieldValueFailed, status);
    // This is the caller's reference, the one announced through owned.
    if (made)
        made->addRef();
    value = made;
    owned = made != nullptr;
    return Status::Ok;
}

uint32_t DSDataContext::constantFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value)
{
    DSConstantRecord* constants = m_dataSource->getConstantRecord();
    if (!constants)
        return Status::Ok;
    if (const uint32_t status = constants->getFieldValue(field, value))
        return ReportError(Codes::FieldValueFailed, status);
    return Status::Ok;
}

uint32_t DSDataContext::runningTotalValue(RDFieldDefinition* field, DSFieldDataValue*& value, int32_t which,
    bool& owned)
{
    // The total for the next record does not exist yet, so it gives no value, as does a context
    // without a totaller.
    if (which == NextRecord || !m_runningTotals)
        return Status::Ok;
    DSCachedDataValue* total = nullptr;
    if (const uint32_t status = m_runningTotals->getRunningTotalValue(field, which == CurrentRecord, total))
        return ReportError(Codes::FieldValueFailed, status);
    value = total;
    owned = total != nullptr;
    return Status::Ok;
}

// Appends to values without clearing it, and a missing value is added as a null entry. The entries
// carry a reference for the caller. On failure those already appended remain in the vector and are
// still the caller's to free.
uint32_t DSDataContext::getFieldValues(RDFieldDefinition* field, std::vector<DSCachedDataValue*>& values, int32_t which)
{
    const auto* definition = dynamic_cast<RDPromptingVarFieldDefinition*>(field);
    DSDataSourceParameters* parameters = m_dataSource ? m_dataSource->getParameters() : nullptr;
    DSPromptingVarValue* parameter
        = definition && parameters ? parameters->findParameter(definition->getNumber()) : nullptr;
    // Only a parameter with several values or with ranges is expanded here. Two discrete values
    // and one range give four entries: the two values, then the range's start and end. A single
    // value goes through getFieldValue below.
    if (parameter && (parameter->getNumberOfValues() > 1 || parameter->getNumberOfRanges() > 0)) {
        auto append = [&](const RDPromptingVarFieldDefinition::Value* one) -> uint32_t {
            DSCachedDataValue* made = nullptr;
            if (const uint32_t status = parameterDataValue(field, one, made))
                return status;
            if (made)
                made->addRef();
            try {
                values.push_back(made);
            } catch (const std::bad_alloc&) {
                delete made;
                return ReportError(Status::MemoryFull);
            }
            return Status::Ok;
        };
        for (int32_t i = 0; i < parameter->getNumberOfValues(); ++i) {
            if (const uint32_t status = append(parameter->getNthDiscreteValue(i)))
                return ReportError(Codes::FieldValueFailed, status);
        }
        for (int32_t i = 0; i < parameter->getNumberOfRanges(); ++i) {
            const RDPromptingVarFieldDefinition::Value* start = nullptr;
            const RDPromptingVarFieldDefinition::Value* end = nullptr;
            uint8_t flags = 0;
            // A range that cannot be fetched is left out entirely, so starts and ends stay paired.
            if (!parameter->getNthRange(i, start, end, flags))
                continue;
            if (const uint32_t status = append(start))
                return ReportError(Codes::FieldValueFailed, status);
            if (const uint32_t status = append(end))
                return ReportError(Codes::FieldValueFailed, status);
        }
        return Status::Ok;
    }
    DSFieldDataValue* value = nullptr;
    bool owned = false;
    if (const uint32_t status = getFieldValue(field, value, which, owned))
        return status;
    DSCachedDataValue* copy = nullptr;
    if (value) {
        const void* bytes = nullptr;
        if (owned) {
            // The reference passes straight into the list. The cast relies on parameterFieldValue
            // and runningTotalValue being the sources of owned values, and both make a
            // DSCachedDataValue.
            copy = static_cast<DSCachedDataValue*>(value);
        } else if (value->getValuePointer(bytes) == Status::Ok) {
            // A value that still belongs to a record is turned into a cached one for the list,
            // since records are reread as the context moves.
            if (const uint32_t status = DSCachedDataValue::make(field, bytes, copy))
                return ReportError(Codes::FieldValueFailed, status);
            copy->addRef();
        }
    }
    try {
        values.push_back(copy);
    } catch (const std::bad_alloc&) {
        delete copy;
        return ReportError(Codes::FieldValueFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

// Resolves each name to a field and collects its values for the current record. An unknown name
// ends the work with an error; entries added for earlier names stay in list.
uint32_t DSDataContext::createValueList(
    const std::vector<CString>& items, const RDFieldManagerInterface& fields, std::vector<DSNamedValue>& list)
{
    for (const CString& name : items) {
        RDFieldDefinitionInterface* found = fields.findFieldForFormula(name);
        RDFieldDefinition* field = found ? found->asFieldDefinition() : nullptr;
        if (!field)
            return ReportError(Codes::ValueListFailed, ReportError(Status::NotSupported));
        std::vector<DSCachedDataValue*> values;
        // The status is checked only after the values have been handed to named, so values
        // collected before a failure are released along with it.
        const uint32_t status = getFieldValues(field, values, CurrentRecord);
        try {
            DSNamedValue named;
            named.name = name;
            named.values.reserve(values.size());
            for (DSCachedDataValue*& value : values) {
                named.values.emplace_back(value);
                // Cleared once named has taken the value, so the handler below does not free it a
                // second time.
                value = nullptr;
            }
            if (status == Status::Ok)
                list.push_back(std::move(named));
        } catch (const std::bad_alloc&) {
            for (DSCachedDataValue* value : values)
                delete value;
            return ReportError(Codes::ValueListFailed, ReportError(Status::MemoryFull));
        }
        if (status)
            return ReportError(Codes::ValueListFailed, status);
    }
    return Status::Ok;
}

// Two missing values count as equal and one missing value as different. On the first record, which
// has no previous one, a field with a value is therefore not the same.
uint32_t DSDataContext::isSameAsPrevious(RDFieldDefinition* field, bool& same)
{
    same = false;
    DSFieldDataValue* current = nullptr;
    DSFieldDataValue* previous = nullptr;
    bool currentOwned = false;
    bool previousOwned = false;
    uint32_t status = getFieldValue(field, current, CurrentRecord, currentOwned);
    if (status == Status::Ok)
        status = getFieldValue(field, previous, PreviousRecord, previousOwned);
    if (status == Status::Ok) {
        if (!current && !previous)
            same = true;
        else if (current && previous) {
            bool equal = false;
            status = current->isEqualValue(previous, equal);
            same = status == Status::Ok && equal;
        }
    }
    // Reached on failures as well, so a value fetched before the second lookup failed is still
    // released.
    if (currentOwned)
        current->release();
    if (previousOwned)
        previous->release();
    return status ? ReportError(Codes::CompareFailed, status) : Status::Ok;
}

// Reads straight from the given record, or from the current one if none is given. The checks of
// getFieldValue are bypassed, and a failure comes back unwrapped.
uint32_t DSDataContext::getRecordValue(RDFieldDefinition* field, DSFieldDataValue*& value, DSRecord* record)
{
    value = nullptr;
    DSRecord* from = record ? record : m_current.get();
    if (!from || !field)
        return Status::Ok;
    return from->getFieldValue(field, value);
}

// Evaluates one formula against the current record and stores the result there as a print-time
// value. A formula without an offset item has no place in the record, so its result is dropped
// without an error.
uint32_t DSDataContext::evaluateFormula(RDFieldDefinition* formula)
{
    if (!m_dataSource || !m_current || m_current->isPastEnd() || !formula)
        return Status::Ok;
    const void* bytes = nullptr;
    if (const uint32_t status = m_dataSource->evaluatePrintTimeFormula(formula, *m_current, bytes))
        return status;
    DSFieldOffsetItem* item = nullptr;
    if (const uint32_t status = m_dataSource->getFieldOffsetItem(formula, item))
        return status;
    return item ? m_current->setPrintValue(formula, bytes, item) : Status::Ok;
}

uint32_t DSDataContext::evaluateFormulaList(const RDSection* section)
{
    DSReportState* state = m_dataSource ? m_dataSource->getReportState() : nullptr;
    if (!state || !m_current || m_current->isPastEnd())
        return Status::Ok;
    // Done before evaluating, so that states left from an earlier pass over the same record do not
    // carry into this one.
    m_current->resetEarlyPrintStates();
    // The report state wraps a failure in 29737 itself.
    return state->evaluateSectionFormulas(section, *this);
}

// Makes a second context on the same records, position and group counter. The records are shared,
// not read again, and the running totaller is not passed on, so moving the copy adds nothing to
// this context's totals.
uint32_t DSDataContext::openAtCurrentPosition(std::unique_ptr<DSDataContextInterface>& made)
{
    made.reset();
    DSDataContext* copy = new (std::nothrow) DSDataContext(m_current, m_dataSource, m_previous, m_next);
    if (!copy)
        return ReportError(Status::MemoryFull);
    copy->m_position = m_position;
    copy->m_groupCounter = m_groupCounter;
    // The count is worked back from the end. A window from 10 to 15 passes 5, and an open end
    // passes exactly the count that setRecordWindow turns into an open end again.
    copy->setRecordWindow(m_windowFirst, m_windowEnd - m_windowFirst);
    made.reset(copy);
    return Status::Ok;
}

// ---- grids ----

uint32_t DSDataContext::getCrossTabGrid(CSObject* gridObject, CSObject*& grid)
{
    grid = nullptr;
    auto* crossTab = dynamic_cast<const RDReportObject*>(gridObject);
    if (!m_dataSource || !crossTab)
        return ReportError(Status::NotSupported);
    // Having no current record is an ordinary state: the grid stays null and the status is Ok,
    // unlike an object of the wrong class above.
    if (!m_current || m_current->isPastEnd())
        return Status::Ok;
    return m_dataSource->buildCrossTabGrid(crossTab, grid, *this);
}

uint32_t DSDataContext::getChartValues(int32_t gridKind, CSObject* analysisObject, CSObject*& values)
{
    (void)gridKind;
    (void)analysisObject;
    values = nullptr;
    // A kind outside 0 to 3 answers 14596; so do the kinds themselves while
    // neither the data source's value grids nor the grid manager's are
    // built.
    return ReportError(Status::NotSupported);
}

// ---- special values ----

uint32_t DSDataContext::setSpecialValue(uint32_t kind, const void* bytes)
{
    // Keeps the number of remembered slots equal to the number of kinds; a kind beyond them is
    // still found through the lookup without a slot.
    static_assert(SpecialFieldKinds == RDSpecialVarFieldDefinition::KindCount);
    if (!m_dataSource || !m_current || m_current->isPastEnd())
        return Status::Ok;
    RDFieldDefinition* field = kind < m_specialFieldSlots.size()
        ? m_dataSource->findUsedSpecialField(kind, m_specialFieldSlots[kind])
        : m_dataSource->findUsedSpecialField(kind);
    // Most kinds on most records are not used: the rest is out of line.
    return field ? storeSpecialValue(field, bytes) : Status::Ok;
}

uint32_t DSDataContext::storeSpecialValue(RDFieldDefinition* field, const void* bytes)
{
    DSFieldOffsetItem* item = nullptr;
    if (const uint32_t status = m_dataSource->getFieldOffsetItem(field, item))
        return status;
    // The record makes its print-time values on the first one set.
    return item ? m_current->setPrintValue(field, bytes, item) : Status::Ok;
}

// The wrapper behind the record, page and group numbers. They differ just in the kind and in the
// code a failure is wrapped in.
uint32_t DSDataContext::setNumberValue(uint32_t kind, uint32_t number, uint32_t failure)
{
    const std::array<uint8_t, 4> bytes = u32Bytes(number);
    if (const uint32_t status = setSpecialValue(kind, bytes.data()))
        return ReportError(failure, status);
    return Status::Ok;
}

uint32_t DSDataContext::setRecordNumberValue(uint32_t number)
{
    return setNumberValue(RDSpecialVarFieldDefinition::RecordNumber, number, Codes::RecordNumberFailed);
}

uint32_t DSDataContext::setPageNumberValue(uint32_t number)
{
    return setNumberValue(RDSpecialVarFieldDefinition::PageNumber, number, Codes::PageNumberFailed);
}

uint32_t DSDataContext::setGroupNumberValue(uint32_t number)
{
    return setNumberValue(RDSpecialVarFieldDefinition::GroupNumber, number, Codes::GroupNumberFailed);
}

// A negative page count means the total is not known, and the text then names the page alone. Page
// 3 with a count of 12 gives "Page 3 of 12" from the built-in format, and with a count of -1 "Page
// 3".
CString DSDataContext::makePageText(int32_t pageCount, uint32_t pageNumber)
{
    const bool known = pageCount >= 0;
    CString format;
    // The text comes from the string resources; the built-in English format is used when loading
    // fails.
    if (!format.LoadString(known ? PageOfCountText : PageText))
        format = CString(known ? u"Page %1l of %2l" : u"Page %1l");
    std::u16string text = format.str();
    auto put = [&text](const std::u16string& token, uint32_t value) {
        const size_t at = text.find(token);
        // A format that lacks the token is left as it is, so a translated text may omit a number.
        // The first occurrence alone is replaced.
        if (at == std::u16string::npos)
            return;
        const std::string digits = std::to_string(value);
        text.replace(at, token.size(), std::u16string(digits.begin(), digits.end()));
    };
    put(u"%1l", pageNumber);
    if (known)
        put(u"%2l", static_cast<uint32_t>(pageCount));
    return CString(text.c_str());
}

uint32_t DSDataContext::setPageValues(int32_t pageCount, uint32_t pageNumber)
{
    // An unknown count is stored as the four bytes of the negative number, not as zero.
    const std::array<uint8_t, 4> count = u32Bytes(static_cast<uint32_t>(pageCount));
    if (const uint32_t status = setPageNumberValue(pageNumber))
        return ReportError(Codes::PageValuesFailed, status);
    if (const uint32_t status = setSpecialValue(RDSpecialVarFieldDefinition::TotalPageCount, count.data()))
        return ReportError(Codes::PageValuesFailed, status);
    // A local copy, because the pointer passed on the next line must stay valid during the call.
    const std::u16string text = makePageText(pageCount, pageNumber).str();
    if (const uint32_t status = setSpecialValue(RDSpecialVarFieldDefinition::PageNOfM, text.c_str()))
        return ReportError(Codes::PageValuesFailed, status);
    return Status::Ok;
}

// ---- the running totals ----

void DSDataContext::setRunningTotaller(DSContextRunningTotals* totals)
{
    if (totals == m_runningTotals)
        return;
    // The new totaller is held before the old one is let go, and the member already points to the
    // new one when the old is released.
    if (totals)
        totals->addContextUse();
    DSContextRunningTotals* before = m_runningTotals;
    m_runningTotals = totals;
    if (before)
        before->releaseContextUse();
}

uint32_t DSDataContext::updateRunningTotaller()
{
    if (!m_runningTotals || !m_current || m_current->isPastEnd())
        return Status::Ok;
    return m_runningTotals->accumulateRecord(*this);
}

// ---- the fonts ----

RDFontEnumeration* DSDataContext::getFontList(bool fixedPitchOnly)
{
    // The context keeps one list, for one setting of the flag. Asking with the other value drops
    // the present list, so a caller that wants to keep an earlier pointer needs a use of its own.
    if (m_fontList && m_fontList->isFixedPitchOnly() == fixedPitchOnly)
        return m_fontList;
    if (m_fontList) {
        m_fontList->releaseUse();
        m_fontList = nullptr;
    }
    auto* list = new (std::nothrow) RDFontEnumeration(fixedPitchOnly);
    if (!list)
        return nullptr;
    list->addUse();
    if (list->build() != Status::Ok) {
        // This gives back the one use taken above and so deletes the list. m_fontList is still
        // null, and the next call tries again.
        list->releaseUse();
        return nullptr;
    }
    m_fontList = list;
    return m_fontList;
}

// ---- the print-time state ----

uint32_t DSDataContext::getRecordSnapshot(std::unique_ptr<DSPrintValueSnapshot>& snapshot)
{
    // Emptied first, so the caller has no old snapshot left when there is no current record.
    snapshot.reset();
    if (!m_current)
        return ReportError(Status::NotSupported);
    return m_current->makePrintSnapshot(snapshot);
}

// Puts the print-time values back into whichever record is current now, so the caller must not
// have moved on in between.
uint32_t DSDataContext::restoreRecordSnapshot(const DSPrintValueSnapshot& snapshot)
{
    if (!m_current)
        return ReportError(Status::NotSupported);
    return m_current->restorePrintSnapshot(snapshot);
}
