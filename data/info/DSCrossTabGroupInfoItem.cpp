/*
 * Records the groupings, area pair, validation code and identifier byte of a cross-tab, and later
 * tells whether the cross-tab still has the same place and groupings. The record form refers to
 * the cross-tab by its index in the catalog's list of analysis objects, and loading looks it up
 * there again; an older form without records can be read but is not written. The item registers as
 * a dependent of the cross-tab, so the pointer can become null during its life, and the stored
 * copies then answer instead.
 */
#include "data/info/DSCrossTabGroupInfoItem.h"

#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/info/InfoItemStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDAreaPair.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(DSCrossTabGroupInfoItem, CSAssociationItem)

namespace {

// More groupings than any cross-tab can hold mark a damaged record.
constexpr uint16_t MaxGroupings = 1024;

// The grouping at `index` differs from its item by settings, group sort or
// naming formula.
bool groupingDiffers(const DSGroupInfoItem* item, const RDGroupOptions* options, const CSObArray& changedFields)
{
    // A grouping that cannot be compared because one side is missing counts as different.
    if (!item || !options)
        return true;
    return item->compareSettings(*options, changedFields) != 0 || item->compareGroupSort(*options) != 0
        || item->compareSecondFormula(*options, changedFields) != 0;
}

} // namespace

DSCrossTabGroupInfoItem::~DSCrossTabGroupInfoItem()
{
    holdCrossTab(nullptr);
}

// Moves the registration along with the pointer. Without the equality test, holding the same
// cross-tab again would remove and add the item for nothing.
void DSCrossTabGroupInfoItem::holdCrossTab(DSCrossTabSource* crossTab)
{
    if (m_crossTab == crossTab)
        return;
    if (m_crossTab)
        m_crossTab->removeDependent(this);
    m_crossTab = crossTab;
    if (m_crossTab)
        m_crossTab->addDependent(this);
}

// Null stands for a missing cross-tab, a grouping that could not be built and lack of memory
// alike. The cross-tab has to be held before buildGroupings runs, which reads m_crossTab without a
// null test.
DSCrossTabGroupInfoItem* DSCrossTabGroupInfoItem::create(DSCrossTabSource* crossTab)
{
    std::unique_ptr<DSCrossTabGroupInfoItem> item(new (std::nothrow) DSCrossTabGroupInfoItem);
    if (!item || !crossTab)
        return nullptr;
    // Registered even outside a section, so that the item never points
    // to a cross-tab that went.
    item->holdCrossTab(crossTab);
    // Outside a section the pair stays null; hasChanged answers changed for such a cross-tab by
    // its section test.
    if (crossTab->getSection())
        item->m_areaPair = crossTab->getAreaPair();
    item->m_identifierByte = crossTab->getIdentifierByte();
    if (item->buildGroupings() != Status::Ok)
        return nullptr;
    // An invalid definition does not stop the creation: its code is kept and stored with the item.
    item->m_validationCode = crossTab->validateDefinition();
    return item.release();
}

// One lambda fills both lists, with the accessor for the options passed in. Columns are read
// first, and a failure there leaves the rows unread; create then discards the whole item.
uint32_t DSCrossTabGroupInfoItem::buildGroupings()
{
    const auto build = [](DSGroupingInfo& groups, int32_t count, auto optionsAt) -> uint32_t {
        for (int32_t i = 0; i < count; ++i) {
            const RDGroupOptions* options = optionsAt(i);
            if (!options)
                return ReportError(Status::NotSupported);
            DSGroupInfoItem* made = DSGroupInfoItem::create(*options);
            // The list takes the new item over only when add succeeds. Deleting null does nothing,
            // so one branch serves a failed create and a failed add.
            if (!made || !groups.add(made)) {
                delete made;
                return ReportError(Status::MemoryFull);
            }
        }
        return Status::Ok;
    };
    const DSCrossTabSource* crossTab = m_crossTab;
    uint32_t status = build(m_columnGroups, crossTab->getColumnGroupingCount(),
        [crossTab](int32_t i) { return crossTab->getColumnGroupOptions(i); });
    if (status == Status::Ok)
        status = build(m_rowGroups, crossTab->getRowGroupingCount(),
            [crossTab](int32_t i) { return crossTab->getRowGroupOptions(i); });
    return status;
}

// The live cross-tab has precedence; the copy answers once it has gone or when loading did not
// find it.
uint8_t DSCrossTabGroupInfoItem::getIdentifierByte() const
{
    return m_crossTab ? m_crossTab->getIdentifierByte() : m_identifierByte;
}

// The validation code and the identifier byte play no part in the answer. The area pair is
// compared by address.
bool DSCrossTabGroupInfoItem::hasChanged(const DSCrossTabSource* crossTab, const CSObArray& changedFields) const
{
    if (!crossTab || !crossTab->getSection() || crossTab->getAreaPair() != m_areaPair)
        return true;
    // Besides finding added or removed groupings, this keeps the loops in range, since they index
    // the cross-tab's options by the item's own sizes. 2 stored columns against 3 now is a change
    // at once.
    if (crossTab->getColumnGroupingCount() != m_columnGroups.getSize()
        || crossTab->getRowGroupingCount() != m_rowGroups.getSize())
        return true;
    for (int32_t i = 0; i < m_columnGroups.getSize(); ++i) {
        // The cast relies on the lists holding nothing but DSGroupInfoItem, the one type the
        // functions here add.
        if (groupingDiffers(static_cast<const DSGroupInfoItem*>(m_columnGroups.getAt(i)),
                crossTab->getColumnGroupOptions(i), changedFields))
            return true;
    }
    for (int32_t i = 0; i < m_rowGroups.getSize(); ++i) {
        if (groupingDiffers(static_cast<const DSGroupInfoItem*>(m_rowGroups.getAt(i)),
                crossTab->getRowGroupOptions(i), changedFields))
            return true;
    }
    return false;
}

bool DSCrossTabGroupInfoItem::matchesKey(const CString&) const
{
    return false;
}

// A null key matches nothing, not even an item whose cross-tab has gone.
bool DSCrossTabGroupInfoItem::matches(const CSObject* key) const
{
    return key && key == static_cast<const CSObject*>(m_crossTab);
}

// Once the pointer is cleared, store falls back to m_storedCrossTabIndex and to the copied
// identifier byte.
void DSCrossTabGroupInfoItem::update(CSObject* sender, int32_t hint, void* data)
{
    CSAssociationItem::update(sender, hint, data);
    if (hint == 2 && sender && sender == static_cast<CSObject*>(m_crossTab)) {
        // The cross-tab removes its dependants itself while it goes.
        m_crossTab = nullptr;
    }
}

// Writes a record with the count, each grouping's own records and an empty end record. The status
// in the loop condition ends the list at the first failure, and no end record follows then.
uint32_t DSCrossTabGroupInfoItem::storeGrouping(CSRecordArchive& archive, const DSGroupingInfo& groups)
{
    uint32_t status = archive.beginRecord(GroupingTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(groups.getSize()));
    if (status == Status::Ok)
        status = archive.endRecord();
    for (int32_t i = 0; status == Status::Ok && i < groups.getSize(); ++i)
        status = static_cast<DSGroupInfoItem*>(groups.getAt(i))->store(archive);
    if (status == Status::Ok)
        status = archive.beginRecord(GroupingEndTag, RecordVersion, 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSCrossTabGroupInfoItem::store(CSRecordArchive& archive)
{
    const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog();
    // The index from the last load is the fallback, so an item loaded without a catalog writes
    // back the index it was read with: 3 stays 3, and 0xFFFF, which means none, becomes -1. With a
    // catalog and a live cross-tab the present position replaces it.
    int32_t crossTabIndex = m_storedCrossTabIndex == 0xFFFF ? -1 : m_storedCrossTabIndex;
    if (catalog && m_crossTab)
        crossTabIndex = catalog->getAnalysisObjectIndex(definition, m_crossTab);
    const int32_t pairIndex = definition && m_areaPair ? definition->getAreaPairIndex(m_areaPair) : -1;
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(crossTabIndex));
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(pairIndex));
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_rowGroups.getSize()));
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_columnGroups.getSize()));
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(m_validationCode));
    // Has to stay the last field, because load recognises a record without it by having no bytes
    // left.
    if (status == Status::Ok)
        status = archive.writeByte(getIdentifierByte());
    if (status == Status::Ok)
        status = archive.endRecord();
    // Rows go before columns, as load reads them, although buildGroupings takes the columns first.
    if (status == Status::Ok)
        status = storeGrouping(archive, m_rowGroups);
    if (status == Status::Ok)
        status = storeGrouping(archive, m_columnGroups);
    if (status == Status::Ok)
        status = archive.beginRecord(EndTag, RecordVersion, 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSCrossTabGroupInfoItem::loadGrouping(CSRecordArchive& archive, uint16_t expected, DSGroupingInfo& groups)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(GroupingTag, version, StopTag, length))
        return status;
    uint16_t count = 0;
    uint32_t status = archive.readWord(count);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    // The count is stored twice, in the main record and here. 2 expected and 3 found marks a
    // damaged record. As load has limited the expected count, this one is limited too.
    if (count != expected)
        return ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSGroupInfoItem> item(new (std::nothrow) DSGroupInfoItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        if ((status = item->load(archive)) != Status::Ok)
            return status;
        if (!groups.add(item.get()))
            return ReportError(Status::MemoryFull);
        // Ownership is given up only after add has succeeded; before that, a failure lets the
        // pointer delete the item.
        item.release();
    }
    version = RecordVersion;
    if ((status = archive.findRecord(GroupingEndTag, version, StopTag, length)) != Status::Ok)
        return status;
    return archive.endRecordRead();
}

uint32_t DSCrossTabGroupInfoItem::load(CSRecordArchive& archive)
{
    // Without this, loading into a used item would append the groupings to the old ones.
    m_rowGroups.deleteItems();
    m_columnGroups.deleteItems();
    holdCrossTab(nullptr);
    m_areaPair = nullptr;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    int16_t crossTabIndex = -1;
    int16_t pairIndex = -1;
    uint16_t rowCount = 0;
    uint16_t columnCount = 0;
    int16_t validation = 0;
    uint32_t status = archive.readShort(crossTabIndex);
    if (status == Status::Ok)
        status = archive.readShort(pairIndex);
    if (status == Status::Ok)
        status = archive.readWord(rowCount);
    if (status == Status::Ok)
        status = archive.readWord(columnCount);
    if (status == Status::Ok)
        status = archive.readShort(validation);
    // A record that ends before this byte leaves m_identifierByte as it was.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readByte(m_identifierByte);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    if (rowCount > MaxGroupings || columnCount > MaxGroupings)
        return ReportError(Status::InvalidTlvRecord);
    const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    // A negative index means no pair. With 5 area pairs, 4 is the last one accepted and 5 is
    // refused.
    if (pairIndex >= 0) {
        if (!definition || pairIndex >= definition->getAreaPairCount())
            return ReportError(Status::InvalidTlvRecord);
        m_areaPair = definition->getAreaPair(pairIndex);
    }
    m_validationCode = static_cast<uint16_t>(validation);
    // Kept even when the lookup below finds nothing, so that store can write it again.
    m_storedCrossTabIndex = crossTabIndex >= 0 ? static_cast<uint16_t>(crossTabIndex) : 0xFFFF;
    // The index counts analysis objects of all kinds, so the cast gives null for one that is no
    // cross-tab. That and an index outside the list leave the item without a cross-tab but do not
    // fail the load.
    if (const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog(); catalog && crossTabIndex >= 0)
        holdCrossTab(dynamic_cast<DSCrossTabSource*>(catalog->getAnalysisObjectAt(definition, crossTabIndex)));
    if ((status = loadGrouping(archive, rowCount, m_rowGroups)) != Status::Ok)
        return status;
    if ((status = loadGrouping(archive, columnCount, m_columnGroups)) != Status::Ok)
        return status;
    version = RecordVersion;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)) != Status::Ok)
        return status;
    return archive.endRecordRead();
}

// Here the count stands directly before the items, without tags or an end marker. No earlier count
// exists to compare it with, so the limit is tested here.
uint32_t DSCrossTabGroupInfoItem::loadLegacyGrouping(CSArchive& archive, DSGroupingInfo& groups)
{
    uint16_t count = 0;
    uint32_t status = archive.readWordSafe(count);
    if (status == Status::Ok && count > MaxGroupings)
        status = ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        std::unique_ptr<DSGroupInfoItem> item(new (std::nothrow) DSGroupInfoItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        if ((status = item->loadLegacy(archive, true)) != Status::Ok)
            return status;
        if (!groups.add(item.get()))
            return ReportError(Status::MemoryFull);
        item.release();
    }
    return status;
}

// The older layout has the area pair index last, after both groupings, and holds neither a
// validation code nor an identifier byte.
uint32_t DSCrossTabGroupInfoItem::loadLegacy(CSArchive& archive, bool resolveReferences)
{
    m_rowGroups.deleteItems();
    m_columnGroups.deleteItems();
    holdCrossTab(nullptr);
    m_areaPair = nullptr;
    uint16_t version = 0;
    uint32_t status = archive.readWordSafe(version);
    if (status == Status::Ok && (version < RecordFormat::LegacyVersion || version > NewestLegacyVersion))
        return ReportError(Status::BadVersion);
    int16_t crossTabIndex = -1;
    if (status == Status::Ok)
        status = archive.readShortSafe(crossTabIndex);
    const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    // Without resolveReferences the index is read but not looked up, and the cross-tab stays null.
    // The area pair is resolved in either case.
    if (status == Status::Ok && resolveReferences && crossTabIndex >= 0) {
        const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog();
        CSObject* object = catalog ? catalog->getAnalysisObjectAt(definition, crossTabIndex) : nullptr;
        // Stricter than load: an index that leads to no object is a damaged record. An object that
        // is no cross-tab still passes and is held as null.
        if (!object)
            status = ReportError(Status::InvalidTlvRecord);
        else
            holdCrossTab(dynamic_cast<DSCrossTabSource*>(object));
    }
    if (status == Status::Ok)
        status = loadLegacyGrouping(archive, m_rowGroups);
    if (status == Status::Ok)
        status = loadLegacyGrouping(archive, m_columnGroups);
    int16_t pairIndex = -1;
    if (status == Status::Ok)
        status = archive.readShortSafe(pairIndex);
    if (status == Status::Ok && pairIndex >= 0) {
        if (!definition || pairIndex >= definition->getAreaPairCount())
            status = ReportError(Status::InvalidTlvRecord);
        else
            m_areaPair = definition->getAreaPair(pairIndex);
    }
    // BadVersion goes out unchanged, so that the caller can tell an unsupported version from
    // damaged data. Other failures that reach this point are reported as CrossTabInfoLegacyFailed
    // with the status as cause.
    if (status == Status::Ok || status == Status::BadVersion)
        return status;
    return ReportError(InfoItemStatus::CrossTabInfoLegacyFailed, status);
}
