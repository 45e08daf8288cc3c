/*
 * Holds, stores and reads back the value grid behind an analysis object, and hands out the
 * definition's number. Most calls go straight to the grid and give a neutral answer when there is
 * none, while storing without a grid is an error. Both loaders build a complete grid first and
 * then pass it to setValueGridDefinition, which destroys the old one and gives the new one the
 * number. References are resolved in a separate call after loading.
 */
#include "analysis/object/RDAnalysisObjectDefinition.h"

#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDAnalysisObjectDefinition, CSObject)

namespace {

// The model is used from one thread at a time (the automation lock), so a
// plain counter serves; it starts at 1 and never goes down.
uint16_t g_nextId = 1;

} // namespace

RDAnalysisObjectDefinition::RDAnalysisObjectDefinition(RDReportDefinition* definition)
    : m_reportDefinition(definition), m_id(g_nextId++)
{
}

RDAnalysisObjectDefinition::~RDAnalysisObjectDefinition()
{
    delete m_valueGrid;
}

uint16_t RDAnalysisObjectDefinition::peekNextId()
{
    return g_nextId;
}

void RDAnalysisObjectDefinition::release()
{
    // The test keeps the unsigned count from wrapping below 0. After two addReference calls the
    // first release leaves 1 and the second destroys the object; a definition that was never
    // counted is destroyed by its first release. It must therefore live on the heap, and the
    // caller must not use the pointer after the last release.
    if (m_referenceCount > 0)
        --m_referenceCount;
    if (m_referenceCount == 0)
        delete this;
}

void RDAnalysisObjectDefinition::setValueGridDefinition(RDValueGridDefinitionBase* grid)
{
    // Without this return, setting the grid already held would delete it and then keep the dead
    // pointer. A null grid is accepted and leaves the definition empty.
    if (grid == m_valueGrid)
        return;
    delete m_valueGrid;
    m_valueGrid = grid;
    if (grid)
        grid->setOwnerId(m_id);
}

uint32_t RDAnalysisObjectDefinition::getValueGridKind() const
{
    // 0 cannot stand for "no grid" because it is the detail kind: isDetailKind would then answer
    // true for an empty definition.
    return m_valueGrid ? m_valueGrid->getKind() : 0xFFFFFFFF;
}

uint16_t RDAnalysisObjectDefinition::getValueGridLevel() const
{
    return m_valueGrid ? m_valueGrid->getLevel() : 0;
}

void RDAnalysisObjectDefinition::visitGroupFields(RDFieldReferenceVisitor& visitor, bool flag) const
{
    if (m_valueGrid)
        m_valueGrid->visitGroupFields(visitor, flag);
}

void RDAnalysisObjectDefinition::visitFieldDefinitions(
    RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas)
{
    if (m_valueGrid)
        m_valueGrid->visitFieldDefinitions(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

bool RDAnalysisObjectDefinition::canAccumulateWhileReading() const
{
    // A missing grid and a missing item list both count as no objection, so an empty definition
    // answers true.
    if (m_valueGrid && !m_valueGrid->canAccumulateWhileReading())
        return false;
    const CSObArray* items = getHighlightingItems();
    if (!items)
        return true;
    for (int32_t i = 0; i < items->getSize(); ++i) {
        // Highlighting items answer for themselves through the chart
        // definition that lists them; the base lists none.
        if (!items->getAt(i))
            return false;
    }
    return true;
}

uint32_t RDAnalysisObjectDefinition::resolveReferences()
{
    return m_valueGrid ? m_valueGrid->resolveReferences() : 0;
}

uint32_t RDAnalysisObjectDefinition::loadLegacyValueGrid(CSArchive& archive)
{
    int32_t kind = 0;
    if (uint32_t status = archive.readShortAsLongSafe(kind))
        return status;
    RDValueGridDefinitionBase* grid = nullptr;
    if (uint32_t status = createValueGridDefinition(static_cast<uint32_t>(kind), m_reportDefinition, grid))
        return status;
    // The new grid is not yet owned by the definition, so a failed read deletes it here and the
    // earlier grid stays in place.
    if (uint32_t status = grid->loadLegacy(archive)) {
        delete grid;
        return status;
    }
    setValueGridDefinition(grid);
    return 0;
}

uint32_t RDAnalysisObjectDefinition::storeLegacyValueGrid(CSArchive& archive)
{
    if (!m_valueGrid)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_valueGrid->getKind())))
        return status;
    return m_valueGrid->storeLegacy(archive);
}

uint32_t RDAnalysisObjectDefinition::store(CSRecordArchive& archive)
{
    if (!m_valueGrid)
        return ReportError(Status::NotSupported);
    // The status chain stops at the first failure: once status is non-zero, the later writes are
    // not evaluated. The order of level, kind and number has to match loadRecord.
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeWord(m_valueGrid->getLevel());
    status = status ? status : archive.writePackedWord(m_valueGrid->getKind());
    if (status)
        return status;
    // A failure here is reported under its own code, with the archive's status passed along as
    // detail.
    if (uint32_t written = archive.writeWord(m_id))
        return ReportError(IdNotWritten, written, CString());
    status = archive.endRecord();
    status = status ? status : m_valueGrid->store(archive);
    status = status ? status : archive.beginRecord(EndTag, RecordVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDAnalysisObjectDefinition::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Done before the grid is created, since createValueGridDefinition below is given this report
    // definition.
    if (RDReportDefinition* definition = RecordFormat::reportDefinition(archive))
        m_reportDefinition = definition;
    // Both values are read only to move past them: the grid's class is chosen from the tag of the
    // record that follows.
    uint16_t level = 0;
    uint16_t kind = 0;
    uint32_t status = archive.readWord(level);
    status = status ? status : archive.readPackedWord(kind);
    // A record that ends after the kind carries no number; the definition then keeps the one its
    // constructor took.
    if (!status && archive.bytesLeftInRecord() >= 2) {
        uint16_t id = 0;
        if (!(status = archive.readWord(id))) {
            m_id = id;
            // With the counter at 5, a loaded 9 moves it to 10, while a loaded 3 leaves it at 5.
            // 0xFFFF is left out because adding 1 would wrap the counter to 0.
            if (g_nextId <= id && id < 0xFFFF)
                g_nextId = static_cast<uint16_t>(id + 1);
        }
    }
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    uint16_t tag = 0;
    if ((status = RecordFormat::readKindHeader(archive, tag, length)))
        return status;
    uint32_t gridKind = 0;
    switch (tag) {
    case 287:
        gridKind = RDValueGridDefinitionBase::GroupKind;
        break;
    case 290:
        gridKind = RDValueGridDefinitionBase::CrossTabKind;
        break;
    case 292:
        gridKind = RDValueGridDefinitionBase::OlapKind;
        break;
    case 294:
        gridKind = RDValueGridDefinitionBase::DetailKind;
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    RDValueGridDefinitionBase* grid = nullptr;
    if ((status = createValueGridDefinition(gridKind, m_reportDefinition, grid)))
        return status;
    if ((status = grid->loadRecord(archive, length))) {
        delete grid;
        return status;
    }
    // The number was read earlier, so the grid is told the loaded one. Failures up to here keep
    // the previous grid; a failure to find the end record below returns an error with the new grid
    // already installed.
    setValueGridDefinition(grid);
    version = RecordVersion;
    if ((status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length)))
        return status;
    return archive.endRecordRead();
}
