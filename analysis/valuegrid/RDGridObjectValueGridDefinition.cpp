/*
 * Links a value grid to one grid object of the report and keeps that link valid while the object
 * changes or goes away. Setting the object registers the grid as its dependent and notes its
 * number; the object's notices then reach update, which hands them to the hooks of the derived
 * class. After reading there is at first just a number and a flag, put in by setStoredGridObject,
 * and resolveReferences has to run later to turn them into a pointer.
 */
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/valuegrid/ValueGridWarnings.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"

RDGridObjectValueGridDefinition::~RDGridObjectValueGridDefinition()
{
    if (m_gridObject)
        m_gridObject->removeDependent(this);
}

void RDGridObjectValueGridDefinition::setGridObject(RDGridObject* grid)
{
    // Setting the same object again neither registers the grid twice nor calls a hook.
    if (grid == m_gridObject)
        return;
    if (m_gridObject)
        m_gridObject->removeDependent(this);
    m_gridObject = grid;
    m_hasGridObject = grid ? 1 : 0;
    if (grid) {
        grid->addDependent(this);
        m_gridIndex = grid->getGridNumber8();
    } else {
        // m_gridIndex keeps its last number here; the cleared flag is what says there is no
        // object.
        gridObjectLost();
    }
}

uint8_t RDGridObjectValueGridDefinition::storedGridIndex() const
{
    // Asks the object itself, so a number changed since setGridObject is the one written.
    return m_gridObject ? m_gridObject->getGridNumber8() : 0;
}

void RDGridObjectValueGridDefinition::setStoredGridObject(uint8_t gridIndex, bool hasGridObject)
{
    m_gridIndex = gridIndex;
    m_hasGridObject = hasGridObject ? 1 : 0;
}

void RDGridObjectValueGridDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (!m_gridObject || sender != static_cast<CSObject*>(m_gridObject))
        return;
    if (hint == 2) {
        // The object is going away: it is not touched again.
        m_gridObject = nullptr;
        // With the flag cleared too, a later resolveReferences returns at once instead of
        // searching for the old number.
        m_hasGridObject = 0;
        gridObjectLost();
        return;
    }
    gridObjectChanged(hint, data);
}

uint32_t RDGridObjectValueGridDefinition::resolveReferences()
{
    if (m_gridObject || !m_hasGridObject)
        return 0;
    RDReportDefinition* report = getReportDefinition();
    const int32_t count = report ? getReportGridObjectCount(*report) : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* grid = dynamic_cast<RDGridObject*>(getReportGridObjectAt(*report, i));
        if (!grid)
            return ReportError(Status::NotSupported);
        // The first object with the number wins, and setGridObject registers the grid before the
        // hook runs.
        if (grid->getGridNumber8() == m_gridIndex) {
            setGridObject(grid);
            gridObjectFound();
            return 0;
        }
    }
    // No object of that number: the chart stays without data rather than
    // showing another object's.
    m_hasGridObject = 0;
    ValueGridWarnings::objectNotFound(getGridObjectKindName(), m_gridIndex);
    return 0;
}

void RDGridObjectValueGridDefinition::visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool, bool, bool)
{
    if (m_gridObject)
        m_gridObject->visitFieldReferences(visitor);
}

uint32_t RDGridObjectValueGridDefinition::storeEndRecord(CSRecordArchive& archive, uint16_t endTag)
{
    const uint32_t status = archive.beginRecord(endTag, RecordVersion, 4);
    return status ? status : archive.endRecord();
}

uint32_t RDGridObjectValueGridDefinition::skipToEndRecord(CSRecordArchive& archive, uint16_t endTag)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(endTag, version, StopTag, length))
        return status;
    return archive.endRecordRead();
}
