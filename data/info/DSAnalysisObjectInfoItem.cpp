/*
 * Takes a snapshot of what an analysis object was computed from and later tells whether the object
 * still fits it. The snapshot is filled from the live object, compared with it on demand, and
 * carried through a record archive, where the object is written as section and object index and
 * found again through the installed catalog. The item does not own the object but registers as its
 * dependent, so that it can drop the pointer when the object goes; the layer copies and the grid
 * info are its own.
 */
#include "data/info/DSAnalysisObjectInfoItem.h"

#include "data/info/DSValueGridDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(DSAnalysisObjectInfoItem, CSAssociationItem)

namespace {

// More layers than any map holds mark a damaged record.
constexpr uint32_t MaxLayers = 1024;

} // namespace

// Deregisters first, so that the object keeps no pointer to a destroyed item. The layers are raw
// pointers and need the explicit delete.
DSAnalysisObjectInfoItem::~DSAnalysisObjectInfoItem()
{
    holdObject(nullptr);
    clearLayers();
}

void DSAnalysisObjectInfoItem::clearLayers()
{
    for (DSAnalysisLayer* layer : m_layers)
        delete layer;
    m_layers.clear();
}

// Keeps pointer and registration in step: off the old object, on to the new one. Null only lets
// go, and the same object again changes nothing, so the item is not registered twice.
void DSAnalysisObjectInfoItem::holdObject(DSAnalysisObjectSource* object)
{
    if (object == m_object)
        return;
    if (m_object)
        m_object->removeDependent(this);
    m_object = object;
    if (m_object)
        m_object->addDependent(this);
}

// The cast gives null both for a null pair and for a pair that is no group's, so both answer
// NoGroupLevel.
uint16_t DSAnalysisObjectInfoItem::groupLevelOf(const RDAreaPair* pair)
{
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair);
    return group ? static_cast<uint16_t>(group->getLevel()) : NoGroupLevel;
}

uint32_t DSAnalysisObjectInfoItem::create(DSAnalysisObjectSource* object, DSAnalysisObjectInfoItem*& outItem)
{
    outItem = nullptr;
    if (!object || !object->getSection())
        return ReportError(Status::NotSupported);
    // Until the release at the end this pointer owns the half-built item, so each early return
    // destroys it, which also deregisters it from the object and deletes the layers copied so far.
    std::unique_ptr<DSAnalysisObjectInfoItem> item(new (std::nothrow) DSAnalysisObjectInfoItem);
    if (!item)
        return ReportError(Status::MemoryFull);
    item->holdObject(object);
    item->m_areaPair = object->getAreaPair();
    item->m_groupLevel = groupLevelOf(item->m_areaPair);
    item->m_definitionKind = object->getDefinitionKind();
    if (object->hasLayers()) {
        for (const DSAnalysisLayer* layer : object->getLayers()) {
            DSAnalysisLayer* copy = layer ? layer->copy() : nullptr;
            if (!copy)
                return ReportError(Status::MemoryFull);
            // Nobody owns the copy until push_back has succeeded, so a throw has to delete it
            // here.
            try {
                item->m_layers.push_back(copy);
            } catch (const std::bad_alloc&) {
                delete copy;
                return ReportError(Status::MemoryFull);
            }
        }
    }
    // An object without a grid definition still gets a grid info, of BaseKind and not initialised
    // from anything, so a created item has m_gridInfo set in either case.
    DSValueGridDefinition* grid = object->getGridDefinition();
    const uint32_t kind = grid ? DSValueGridInfoItemBase::kindForDefinition(grid->getKind())
                               : DSValueGridInfoItemBase::BaseKind;
    item->m_gridInfo.reset(DSValueGridInfoItemBase::createOfKind(kind));
    if (!item->m_gridInfo)
        return ReportError(Status::MemoryFull);
    bool stringGroup = false;
    if (grid) {
        if (const uint32_t status = item->m_gridInfo->initFromDefinition(*grid, stringGroup))
            return status;
    }
    item->m_hasStringGroup = stringGroup ? 1 : 0;
    outItem = item.release();
    return Status::Ok;
}

void DSAnalysisObjectInfoItem::hasChanged(const CSObArray& changedFields, bool& outGroupingChanged,
    bool& outValuesChanged)
{
    // Both start as changed, so that the early return below reports a full change for an object
    // that went, moved or changed its kind.
    outGroupingChanged = true;
    outValuesChanged = true;
    if (!m_object || m_object->getAreaPair() != m_areaPair || groupLevelOf(m_object->getAreaPair()) != m_groupLevel
        || m_object->getDefinitionKind() != m_definitionKind)
        return;
    DSValueGridDefinition* grid = m_object->getGridDefinition();
    if (grid && m_gridInfo) {
        outGroupingChanged = m_gridInfo->hasGroupingChanged(*grid, changedFields);
        // A changed grouping implies changed values, and the second test is then skipped. Equal
        // groupings with other values give false and true.
        outValuesChanged = outGroupingChanged || m_gridInfo->hasChanged(*grid, changedFields);
    } else {
        // One of the two is missing here: no grid definition answers unchanged twice, a grid
        // without info changed twice.
        outGroupingChanged = grid != nullptr;
        outValuesChanged = grid != nullptr;
    }
    // Layers can only turn an answer to changed, so they are skipped when both are changed
    // already. They are compared by position, and the size test keeps the index inside both lists.
    if ((!outGroupingChanged || !outValuesChanged) && m_object->hasLayers()) {
        const std::vector<const DSAnalysisLayer*>& layers = m_object->getLayers();
        bool same = layers.size() == m_layers.size();
        for (size_t i = 0; same && i < layers.size(); ++i)
            same = layers[i] && m_layers[i]->equals(*layers[i]);
        if (!same) {
            outGroupingChanged = true;
            outValuesChanged = true;
        }
    }
}

bool DSAnalysisObjectInfoItem::matchesKey(const CString&) const
{
    return false;
}

// Compares addresses. The null test keeps an item whose object has gone from matching a null key.
bool DSAnalysisObjectInfoItem::matches(const CSObject* key) const
{
    return key && key == static_cast<const CSObject*>(m_object);
}

// Hint 2 from the held object means that it is going. The pointer is cleared directly, since
// holdObject would call removeDependent on the object in the middle of that. From then on
// hasChanged answers changed twice.
void DSAnalysisObjectInfoItem::update(CSObject* sender, int32_t hint, void* data)
{
    CSAssociationItem::update(sender, hint, data);
    if (hint == 2 && sender && sender == static_cast<CSObject*>(m_object))
        m_object = nullptr;
}

// The first failure skips all later writes and is returned. An index that cannot be determined is
// -1 and goes out as 0xFFFF. The order of the fields is the one load reads, so the two have to
// change together.
uint32_t DSAnalysisObjectInfoItem::store(CSRecordArchive& archive)
{
    const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    RDSection* section = m_object ? m_object->getSection() : nullptr;
    const int32_t sectionIndex = definition && section ? definition->getSectionIndex(section) : -1;
    const int32_t objectIndex = m_object ? m_object->getIndexInSection() : -1;
    const int32_t pairIndex = definition && m_areaPair ? definition->getAreaPairIndex(m_areaPair) : -1;
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(m_groupLevel);
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(m_hasStringGroup));
    if (status == Status::Ok)
        status = archive.writePackedWord(m_definitionKind);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(sectionIndex));
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(objectIndex));
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(pairIndex));
    if (status == Status::Ok)
        status = archive.writePackedWord(m_gridInfo ? m_gridInfo->getKind() : DSValueGridInfoItemBase::BaseKind);
    if (status == Status::Ok)
        status = archive.writeDword(static_cast<uint32_t>(m_layers.size()));
    if (status == Status::Ok)
        status = archive.endRecord();
    for (size_t i = 0; status == Status::Ok && i < m_layers.size(); ++i)
        status = m_layers[i]->store(archive);
    if (status == Status::Ok && m_gridInfo)
        status = m_gridInfo->store(archive);
    if (status == Status::Ok)
        status = archive.beginRecord(EndTag, RecordVersion, 0);
    return status == Status::Ok ? archive.endRecord() : status;
}

uint32_t DSAnalysisObjectInfoItem::load(CSRecordArchive& archive)
{
    holdObject(nullptr);
    clearLayers();
    m_gridInfo.reset();
    m_areaPair = nullptr;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(RecordTag, version, StopTag, length);
    uint16_t sectionIndex = 0;
    uint16_t objectIndex = 0;
    uint16_t pairIndex = 0;
    uint32_t gridKind = 0;
    uint32_t layerCount = 0;
    if (status == Status::Ok)
        status = archive.readWord(m_groupLevel);
    int16_t stringGroup = 0;
    if (status == Status::Ok)
        status = archive.readShort(stringGroup);
    m_hasStringGroup = stringGroup != 0 ? 1 : 0;
    if (status == Status::Ok)
        status = archive.readPackedWord(m_definitionKind);
    if (status == Status::Ok)
        status = archive.readWord(sectionIndex);
    if (status == Status::Ok)
        status = archive.readWord(objectIndex);
    if (status == Status::Ok)
        status = archive.readWord(pairIndex);
    if (status == Status::Ok)
        status = archive.readPackedWord(gridKind);
    if (status == Status::Ok)
        status = archive.readDword(layerCount);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    // 0xFFFF is what store writes for no pair. With 5 area pairs, 0 to 4 are accepted and 5 marks
    // a damaged record.
    if (pairIndex != 0xFFFF) {
        if (!definition || pairIndex >= definition->getAreaPairCount())
            return ReportError(Status::InvalidTlvRecord);
        m_areaPair = definition->getAreaPair(pairIndex);
    }
    if (layerCount > MaxLayers)
        return ReportError(Status::InvalidTlvRecord);
    // Finding no object is no error by itself: m_object stays null, and only a record with layers
    // then fails below. An index stored from -1 comes back as 65535 and so does not equal a live
    // -1.
    if (const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog(); catalog && definition) {
        for (DSAnalysisObjectSource* object : catalog->getAnalysisObjects(definition)) {
            RDSection* section = object->getSection();
            if (section && definition->getSectionIndex(section) == sectionIndex
                && object->getIndexInSection() == objectIndex) {
                holdObject(object);
                break;
            }
        }
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        // Layers are read by the object they belong to.
        if (!m_object)
            return ReportError(Status::InvalidTlvRecord);
        DSAnalysisLayer* layer = nullptr;
        if ((status = m_object->loadLayer(archive, layer)) != Status::Ok)
            return status;
        try {
            m_layers.push_back(layer);
        } catch (const std::bad_alloc&) {
            delete layer;
            return ReportError(Status::MemoryFull);
        }
    }
    m_gridInfo.reset(DSValueGridInfoItemBase::createOfKind(gridKind));
    // Null has two causes, told apart by the kind: for kind 4 it is reported as MemoryFull, for
    // kind 9 as InvalidTlvRecord.
    if (!m_gridInfo)
        return ReportError(gridKind >= 1 && gridKind <= 6 ? Status::MemoryFull : Status::InvalidTlvRecord);
    if ((status = m_gridInfo->load(archive)) != Status::Ok)
        return status;
    version = RecordVersion;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)) != Status::Ok)
        return status;
    return archive.endRecordRead();
}
