// Reads arbitrary bytes as the records of an OLAP grid's model, in order
// until one fails: the OLAP fields (123, 124, 125) against a cube list of
// one cube, a qualify-dimension condition (228 and its selection), a
// row/column parameter (364), a save info (355, 356), a row (212 ... 213),
// a column (208 ... 209) and a cell (217 ... 218) of a grid of one counted
// row and column. Every input must end with a status, never a crash or a
// leak; a stored position outside its list fails the read.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "fields/olap/RDOlapCubeInfoIndex.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/fuzz/FuzzReportHost.h"
#include "tests/fuzz/analysis/FuzzGridOwner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class OneCube : public RDOlapCubeInfoIndex {
public:
    int32_t getCubeInfoCount() const override { return 1; }
    RDOlapCubeInfo* getCubeInfoAt(int32_t index) const override { return index == 0 ? &cube : nullptr; }
    mutable RDOlapCubeInfo cube;
};

template <typename Field, typename Read>
bool readField(RDFieldManager& manager, Read read)
{
    Field* field = nullptr;
    if (ReadNewFieldDefinition(field, read))
        return false;
    if (!manager.addField(field)) {
        delete field;
        return false;
    }
    return true;
}

void readModel(CSRecordArchive& archive, RDFieldManager& manager, const OneCube& cubes)
{
    if (!readField<RDOlapDimensionFieldDefinition>(manager, [&](RDOlapDimensionFieldDefinition& made) {
            return made.loadDimensionRecord(archive, &manager, cubes);
        }))
        return;
    if (!readField<RDOlapGenerationFieldDefinition>(manager, [&](RDOlapGenerationFieldDefinition& made) {
            return made.loadGenerationRecord(archive, &manager);
        }))
        return;
    auto* generation = static_cast<RDOlapGenerationFieldDefinition*>(
        manager.getField(RDFieldDefinition::OlapGenerationKind, 0));
    if (!generation->getDimension() || generation->getDimension()->getCubeInfo() != &cubes.cube)
        std::abort();
    if (!readField<RDOlapGridSummaryFieldDefinition>(manager, [&](RDOlapGridSummaryFieldDefinition& made) {
            return made.loadSummaryRecord(archive, &manager);
        }))
        return;
    RDOlapGridQualifyDimCondition* condition = nullptr;
    if (RDOlapGridQualifyDimCondition::loadCondition(archive, condition))
        return;
    std::unique_ptr<RDOlapGridQualifyDimCondition> ownedCondition(condition);
    if ((condition->getUsesMemberFields() != 0) != (condition->getMemberFields().getSize() > 0))
        std::abort();
    RDOlapGridRowColumnParameter* parameter = nullptr;
    if (RDOlapGridRowColumnParameter::loadParameter(archive, parameter))
        return;
    std::unique_ptr<RDOlapGridRowColumnParameter> ownedParameter(parameter);
    RDOlapDimensionSelectionSaveInfo* saveInfo = nullptr;
    if (RDOlapDimensionSelectionSaveInfo::createFromRecords(archive, saveInfo))
        return;
    std::unique_ptr<RDOlapDimensionSelectionSaveInfo> ownedInfo(saveInfo);

    fuzzgrid::FuzzOwner owner;
    RDOlapGridDefinition grid(nullptr);
    grid.setOwner(&owner);
    auto* row = new RDOlapGridRow;
    auto* column = new RDOlapGridColumn;
    if (grid.appendLoadedRow(row) || grid.appendLoadedColumn(column))
        return;
    if (row->loadFromRecords(archive, &grid) || column->loadFromRecords(archive, &grid))
        return;
    auto* cell = new RDOlapGridCell;
    if (grid.appendLoadedCell(cell))
        return;
    const uint32_t status = cell->loadFromRecords(archive, &grid);
    // A cell is attached to both groups or to none.
    if ((cell->getRow() == nullptr) != (cell->getColumn() == nullptr))
        std::abort();
    if (!status && cell->getSummaryCount() != (cell->getObject() ? 1 : 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzhost::startHost();
    OneCube cubes;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    auto* manager = static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    manager->setOlapCubeIndex(&cubes);
    {
        std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
        if (archive) {
            archive->setShortLengthsAllowed(true);
            readModel(*archive, *manager, cubes);
        }
    }
    // The fields go before the cube list they use.
    document.reset();
    return 0;
}
