/*
 * Ties a chart or map to its shared definition, to the area pair it follows and to the data
 * layer's managers. Changes of section, definition or pair numbering end in the value grid being
 * handed the pair, which is how it learns its group level. Work on instances and grids goes from
 * the report definition through the document to its data-source manager, and any link of that
 * chain may be absent. The methods differ in whether a gap is an error or simply means no work.
 */
#include "analysis/object/RDAnalysisObject.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDAnalysisObject, RDGraphicObject)

namespace {

DSDataSourceManager* dataSourceManagerOf(const RDReportDefinition* report)
{
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    return document ? document->getDataSourceManager() : nullptr;
}

// Null both without a manager and when the manager's object does not offer these operations, so
// callers need one test for the two cases.
DSObjectInstanceOperations* instancesOf(DSDataSourceManager* manager)
{
    return manager ? dynamic_cast<DSObjectInstanceOperations*>(manager->getObjectInstanceManager()) : nullptr;
}

DSObjectGridOperations* gridsOf(DSDataSourceManager* manager)
{
    return manager ? dynamic_cast<DSObjectGridOperations*>(manager->getGridManager()) : nullptr;
}

} // namespace

RDAnalysisObject::RDAnalysisObject(RDSection* section, RDAnalysisObjectDefinition* definition)
    : RDGraphicObject(section)
{
    // The definition comes first because setAreaPair passes the pair to the value grid found
    // through it; the other way round the grid would not be told.
    setDefinition(definition);
    setAreaPair(section ? section->getAreaPair() : nullptr);
}

// The instances go first, while the report and the definition can still be reached. Inside a
// destructor the virtual call runs this class's discardInstances, not a subclass's.
RDAnalysisObject::~RDAnalysisObject()
{
    // The managers may be gone with the document already; nothing to report.
    (void)discardInstances(0);
    // The pair is let go without telling the value grid: another object
    // may share the definition, and its grid keeps its groups.
    if (m_areaPair)
        m_areaPair->removeDependent(this);
    m_areaPair = nullptr;
    setDefinition(nullptr);
}

void RDAnalysisObject::setDefinition(RDAnalysisObjectDefinition* definition)
{
    // Setting the held definition again must not touch its count.
    if (definition == m_definition)
        return;
    // The new definition is counted before the old one is released, in case the old one holds the
    // last other reference to it.
    if (definition)
        definition->addReference();
    if (m_definition)
        m_definition->release();
    m_definition = definition;
}

// setDefinition alone tells the new value grid nothing about the pair, hence the second step.
void RDAnalysisObject::replaceDefinition(RDAnalysisObjectDefinition* definition)
{
    setDefinition(definition);
    takeSectionAreaPair();
}

RDValueGridDefinitionBase* RDAnalysisObject::getValueGridDefinition() const
{
    return m_definition ? m_definition->getValueGridDefinition() : nullptr;
}

uint32_t RDAnalysisObject::getValueGridKind() const
{
    const RDValueGridDefinitionBase* grid = getValueGridDefinition();
    // The value matches none of the kinds 0, 2 and 3, so without a grid the detail, cross-tab and
    // OLAP tests are all false; a 0 here would pass for the detail kind.
    return grid ? grid->getKind() : 0xFFFFFFFF;
}

void RDAnalysisObject::setAreaPair(RDAreaPair* pair)
{
    // A pair of another kind is ignored and the held one stays: an object moved from a group
    // header to a page header still follows the group. Null passes this test and lets the held
    // pair go.
    if (pair && pair->getKind() != RDAreaPairCode::ReportKind && pair->getKind() != RDAreaPairCode::GroupKind)
        return;
    if (pair == m_areaPair)
        return;
    if (m_areaPair)
        m_areaPair->removeDependent(this);
    m_areaPair = pair;
    if (pair)
        pair->addDependent(this);
    // The grid is told of null as well, so it does not keep a pair the object has left.
    if (RDValueGridDefinitionBase* grid = getValueGridDefinition())
        grid->setAreaPair(pair);
}

int32_t RDAnalysisObject::getAreaPairLevel() const
{
    return m_areaPair ? m_areaPair->getLevel() : -1;
}

void RDAnalysisObject::update(CSObject* sender, int32_t hint, void* data)
{
    // Both sides are compared as CSObject pointers. Notices from other senders belong to the base
    // class; those from the pair end here, whatever their hint.
    if (!m_areaPair || sender != static_cast<CSObject*>(m_areaPair)) {
        RDGraphicObject::update(sender, hint, data);
        return;
    }
    if (hint == 2) {
        // The pair is going away: it is forgotten, not told.
        m_areaPair = nullptr;
        return;
    }
    if (hint == RDAreaPair::RenumberedHint) {
        // The pair is the same object with a new level, so setAreaPair would return early; the
        // grid is told directly.
        if (RDValueGridDefinitionBase* grid = getValueGridDefinition())
            grid->setAreaPair(m_areaPair);
    }
}

void RDAnalysisObject::setSection(RDSection* section)
{
    // Taken from the argument, since the base class is given the new section only in the next
    // step. A null section drops the pair.
    setAreaPair(section ? section->getAreaPair() : nullptr);
    RDGraphicObject::setSection(section);
}

void RDAnalysisObject::visitFieldReferences(RDFieldReferenceVisitor& visitor)
{
    RDGraphicObject::visitFieldReferences(visitor);
    if (m_definition)
        m_definition->visitFieldDefinitions(visitor, false, false, false);
}

void RDAnalysisObject::visitGroupFields(RDFieldReferenceVisitor& visitor, bool flag) const
{
    if (m_definition)
        m_definition->visitGroupFields(visitor, flag);
}

bool RDAnalysisObject::isDataReadyForSection() const
{
    const RDSection* section = getSection();
    if (!section)
        return false;
    const RDArea* area = section->getArea();
    // A section without an area falls through and is judged like a header, by the value grid's
    // answer.
    if (area && !area->isHeader())
        return true;
    const RDValueGridDefinitionBase* grid = getValueGridDefinition();
    return grid && grid->isDataReadyInHeader();
}

bool RDAnalysisObject::usesOlapData() const
{
    const auto* grid = dynamic_cast<const RDOlapValueGridDefinition*>(getValueGridDefinition());
    // An OLAP value grid is not enough: it must have a grid object, and that object must report
    // itself as an OLAP one.
    return grid && grid->getGridObject() && grid->getGridObject()->isOlapGridObject();
}

bool RDAnalysisObject::canAccumulateWhileReading() const
{
    return m_definition && m_definition->canAccumulateWhileReading();
}

bool RDAnalysisObject::hasHighlightingItems() const
{
    return m_definition && m_definition->hasHighlightingItems();
}

CSObArray* RDAnalysisObject::getHighlightingItems() const
{
    return m_definition ? m_definition->getHighlightingItems() : nullptr;
}

uint32_t RDAnalysisObject::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return status;
    // The base class's records are written between begin and end, so they lie inside record 179,
    // and loadRecord reads them back in the same place.
    if (uint32_t status = RDGraphicObject::storeRecord(archive))
        return status;
    return archive.endRecord();
}

uint32_t RDAnalysisObject::loadRecord(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = RDGraphicObject::readRecord(archive))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Added to the caller's running total, and only once the whole record has been read; a failed
    // load leaves the total as it was.
    byteCount += length;
    return 0;
}

// ---- instances ----

uint32_t RDAnalysisObject::passToInstances(int32_t value)
{
    DSObjectInstanceOperations* instances = instancesOf(dataSourceManagerOf(getReportDefinition()));
    // Passing a value on needs a receiver, so a gap anywhere in the chain is an error here, unlike
    // in discardInstances.
    if (!instances)
        return ReportError(Status::NotSupported);
    return instances->passToInstances(this, value);
}

uint32_t RDAnalysisObject::discardInstances(int32_t value)
{
    const RDReportDefinition* report = getReportDefinition();
    // No report or no document is an error, while a document without a manager has nothing to
    // discard and gives 0.
    if (!report || !report->getDocument())
        return ReportError(Status::NotSupported);
    DSDataSourceManager* manager = dataSourceManagerOf(report);
    if (!manager)
        return 0;
    if (DSObjectInstanceOperations* instances = instancesOf(manager)) {
        // The value concerns the instances alone; the grids are dropped whatever it is. If this
        // step fails, the grids stay.
        if (uint32_t status = instances->discardInstances(this, value))
            return status;
    }
    if (DSObjectGridOperations* grids = gridsOf(manager))
        return grids->discardGrids(this);
    return 0;
}

// Shared body of the two resets. keepValid reaches only the instance manager; withGrids decides
// whether the computed grids are discarded as well.
uint32_t RDAnalysisObject::resetWith(bool keepValid, bool withGrids)
{
    const RDReportDefinition* report = getReportDefinition();
    if (!report || !report->getDocument())
        return ReportError(Status::NotSupported);
    DSDataSourceManager* manager = dataSourceManagerOf(report);
    if (!manager)
        return 0;
    if (DSObjectInstanceOperations* instances = instancesOf(manager)) {
        if (uint32_t status = instances->resetInstances(this, keepValid))
            return status;
    }
    DSObjectGridOperations* grids = withGrids ? gridsOf(manager) : nullptr;
    return grids ? grids->discardGrids(this) : 0;
}

uint32_t RDAnalysisObject::resetInstances(bool keepValid)
{
    return resetWith(keepValid, true);
}

uint32_t RDAnalysisObject::resetInstancesOnly(bool keepValid)
{
    return resetWith(keepValid, false);
}

uint32_t RDAnalysisObject::storeInstances(CSArchive& archive)
{
    DSObjectInstanceOperations* instances = instancesOf(dataSourceManagerOf(getReportDefinition()));
    if (!instances)
        return ReportError(Status::NotSupported);
    return instances->storeInstances(this, archive);
}

uint32_t RDAnalysisObject::restoreInstances(CSArchive& archive)
{
    DSObjectInstanceOperations* instances = instancesOf(dataSourceManagerOf(getReportDefinition()));
    if (!instances)
        return ReportError(Status::NotSupported);
    return instances->restoreInstances(this, archive);
}

uint32_t RDAnalysisObject::attachGridData(RDReportDocument* document, const CString& key, bool& done)
{
    // Other kinds have nothing to attach and count as done. For the OLAP kind the answer turns
    // false until the values have been taken over, so each error return leaves it false.
    done = true;
    if (!isOlapKind())
        return 0;
    done = false;
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    DSObjectInstanceOperations* instances = instancesOf(manager);
    DSObjectGridOperations* grids = gridsOf(manager);
    // The values are looked up by key and object in the given document, not in the object's own
    // report. Finding none is reported like a missing manager.
    void* values = grids ? grids->findOlapGridValues(key, this) : nullptr;
    if (!instances || !values)
        return ReportError(Status::NotSupported);
    if (uint32_t status = instances->takeOlapGridValues(key, this, values, isChartObject()))
        return status;
    done = true;
    return 0;
}

void RDAnalysisObject::takeSectionAreaPair()
{
    // The object may hold the pair already (placed before its definition
    // was read): the new value grid is told it all the same.
    RDSection* section = getSection();
    // May change nothing, either because the pair is held already or because its kind is refused.
    setAreaPair(section ? section->getAreaPair() : nullptr);
    // Hands over the held pair, not the section's: in a page section the grid gets the pair the
    // object kept.
    if (RDValueGridDefinitionBase* grid = getValueGridDefinition())
        grid->setAreaPair(getAreaPair());
}
