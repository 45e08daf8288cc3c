// The OLAP fields of the field manager: finding or making dimension,
// generation and grid summary fields, and their records.
#include "fields/manager/RDFieldManager.h"

#include "fields/olap/RDOlapCubeInfoIndex.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/document/ReportStatus.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <memory>
#include <new>

namespace {

// Gives the find-or-make methods below one outer status, with the underlying cause passed along
// inside it.
uint32_t olapFieldFailed(uint32_t cause)
{
    return ReportError(ReportStatus::OlapFieldFailed, cause);
}

} // namespace

// A null field is given NoKind and so fails the kind test like a field that is not OLAP: both
// answer false. False also comes back for an OLAP field missing from its list, where remove gives
// a negative position.
bool RDFieldManager::removeOlapField(RDFieldDefinition* field)
{
    const int32_t kind = field ? field->getFieldKind() : RDFieldDefinition::NoKind;
    if (kind != RDFieldDefinition::OlapDimensionKind && kind != RDFieldDefinition::OlapGenerationKind
        && kind != RDFieldDefinition::OlapGridSummaryKind)
        return false;
    return kindList(kind).remove(field, true) >= 0;
}

void RDFieldManager::deleteOlapFields()
{
    // The manager is going: a dimension losing its last use must not ask it
    // to delete what the lists delete anyway.
    for (int32_t kind : {RDFieldDefinition::OlapGenerationKind, RDFieldDefinition::OlapDimensionKind}) {
        // Both lists lose their manager before either is emptied, because deleting a generation
        // can take the last use off a dimension that is still in the other list.
        CSObjectArray& list = kindList(kind);
        for (int32_t i = 0; i < list.getSize(); ++i)
            static_cast<RDFieldDefinition*>(list.getAt(i))->setFieldManager(nullptr);
    }
    // Generations go before dimensions because each one points at its dimension. Grid summary
    // fields are not touched here.
    kindList(RDFieldDefinition::OlapGenerationKind).deleteAll();
    kindList(RDFieldDefinition::OlapDimensionKind).deleteAll();
}

// A dimension is known by its cube and its key, the unique name when one is given and the plain
// name otherwise. On success the field belongs to the manager's list and the caller only borrows
// it; on failure it is null.
uint32_t RDFieldManager::findOrCreateDimensionField(RDOlapCubeInfo* cubeInfo, const CString& dimensionName,
    const CString* uniqueName, RDOlapDimensionFieldDefinition*& field)
{
    field = nullptr;
    const CString& key = uniqueName ? *uniqueName : dimensionName;
    const CSObjectArray& list = kindList(RDFieldDefinition::OlapDimensionKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* dimension = static_cast<RDOlapDimensionFieldDefinition*>(list.getAt(i));
        const RDOlapCubeInfo* cube = dimension->getCubeInfo();
        // The same pointer matches, and so do two null cubes. Different objects match when they
        // are equivalent, but a null cube never matches a real one.
        const bool sameCube = cube == cubeInfo || (cube && cubeInfo && cube->isEquivalentTo(*cubeInfo));
        if (sameCube && dimension->getKey() == key) {
            field = dimension;
            return 0;
        }
    }
    // Held here until the list has the field, so that each failure return below deletes it.
    std::unique_ptr<RDOlapDimensionFieldDefinition> made(
        new (std::nothrow) RDOlapDimensionFieldDefinition(this, cubeInfo, dimensionName, uniqueName));
    if (!made)
        return olapFieldFailed(ReportError(Status::MemoryFull));
    // Refreshed before it is added, so that a dimension whose source fails never enters the list,
    // where a later search would find it.
    if (uint32_t status = made->refreshFromSource())
        return olapFieldFailed(status);
    if (!addField(made.get()))
        return olapFieldFailed(ReportError(Status::MemoryFull));
    field = made.release();
    return 0;
}

// Matches the dimension by pointer, not by key, so the caller should pass the object the manager
// lists, such as the one findOrCreateDimensionField gives. Asking twice for generation 2 of one
// dimension gives the same field; asking for generation 3 makes another. The generation number is
// not checked here.
uint32_t RDFieldManager::findOrCreateGenerationField(RDOlapDimensionFieldDefinition* dimension, int16_t generation,
    RDOlapGenerationFieldDefinition*& field)
{
    field = nullptr;
    const CSObjectArray& list = kindList(RDFieldDefinition::OlapGenerationKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* level = static_cast<RDOlapGenerationFieldDefinition*>(list.getAt(i));
        if (level->getDimension() == dimension && level->getGeneration() == generation) {
            field = level;
            return 0;
        }
    }
    std::unique_ptr<RDOlapGenerationFieldDefinition> made(
        new (std::nothrow) RDOlapGenerationFieldDefinition(nullptr, dimension, generation));
    if (!made || !addField(made.get()))
        return olapFieldFailed(ReportError(Status::MemoryFull));
    field = made.release();
    return 0;
}

// The first field in the list serves every caller; one is made only when the list is empty. That
// is why the stored form needs just a yes or no instead of a count.
uint32_t RDFieldManager::getOlapGridSummaryField(RDOlapGridSummaryFieldDefinition*& field)
{
    field = nullptr;
    CSObjectArray& list = kindList(RDFieldDefinition::OlapGridSummaryKind);
    if (list.getSize() > 0) {
        field = static_cast<RDOlapGridSummaryFieldDefinition*>(list.getAt(0));
        return 0;
    }
    std::unique_ptr<RDOlapGridSummaryFieldDefinition> made(new (std::nothrow) RDOlapGridSummaryFieldDefinition(this));
    if (!made || !addField(made.get()))
        return olapFieldFailed(ReportError(Status::MemoryFull));
    field = made.release();
    return 0;
}

// Writes no counts: store has already put them in the manager's own record. The order of kinds
// here must stay that of loadOlapFields, which reads by those counts alone.
uint32_t RDFieldManager::storeOlapFields(CSRecordArchive& archive) const
{
    for (int32_t kind : {RDFieldDefinition::OlapDimensionKind, RDFieldDefinition::OlapGenerationKind,
             RDFieldDefinition::OlapGridSummaryKind}) {
        const CSObjectArray& list = kindList(kind);
        for (int32_t i = 0; i < list.getSize(); ++i) {
            if (uint32_t status = static_cast<RDFieldDefinition*>(list.getAt(i))->store(archive))
                return status;
        }
    }
    return 0;
}

// The cube list is dereferenced for each dimension, so it must be set when dimensions is not zero;
// loadRecords checks this before it calls. After a failure, the fields added so far stay in the
// manager's lists.
uint32_t RDFieldManager::loadOlapFields(CSRecordArchive& archive, uint16_t dimensions, uint16_t generations,
    bool gridSummary)
{
    for (uint16_t i = 0; i < dimensions; ++i) {
        RDOlapDimensionFieldDefinition* field = nullptr;
        uint32_t status = ReadNewFieldDefinition(field, [&](RDOlapDimensionFieldDefinition& made) {
            return made.loadDimensionRecord(archive, this, *m_olapCubes);
        });
        if (status)
            return status;
        // The list owns the field only once addField succeeds; until then it must be deleted here.
        if (!addField(field)) {
            delete field;
            return ReportError(Status::MemoryFull);
        }
    }
    for (uint16_t i = 0; i < generations; ++i) {
        RDOlapGenerationFieldDefinition* field = nullptr;
        uint32_t status = ReadNewFieldDefinition(field, [&](RDOlapGenerationFieldDefinition& made) {
            return made.loadGenerationRecord(archive, this);
        });
        if (status)
            return status;
        if (!addField(field)) {
            delete field;
            return ReportError(Status::MemoryFull);
        }
    }
    if (!gridSummary)
        return 0;
    RDOlapGridSummaryFieldDefinition* field = nullptr;
    uint32_t status = ReadNewFieldDefinition(field, [&](RDOlapGridSummaryFieldDefinition& made) {
        return made.loadSummaryRecord(archive, this);
    });
    if (status)
        return status;
    if (!addField(field)) {
        delete field;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}
