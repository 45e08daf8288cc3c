/*
 * Puts an OLAP grid over the Sales cube into the report header and, for the chart sample, a bar
 * chart fed by that grid into the report footer. BuildSalesOlap sets up the cube and its
 * connection first, adds the grid to the section, and then fills the grid's model with a row, a
 * column, a summary field, a query view and a slice before it lays out the heading. addFirstLevel
 * and addSlice look up their dimension fields on that same cube. BuildSalesOlapChart runs
 * BuildSalesOlap and then fetches the finished grid from the definition.
 */
#include "tools/reportsamples/OlapSamples.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "database/olap/OlapViewChain.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tools/reportsamples/DatabaseSamples.h"

#include <memory>
#include <new>
#include <type_traits>

namespace {

// The first level of `dimension` as a row or a column of `model`.
template <typename Group>
uint32_t addFirstLevel(RDFieldManager& fields, RDOlapCubeInfo* cube, RDOlapGridDefinition& model,
    const char16_t* dimension)
{
    const CString name(dimension);
    // The dimension is looked up by its plain name together with the bracketed form, so Time is
    // passed with [Time].
    const CString matching = CString(u"[") + name + CString(u"]");
    RDOlapDimensionFieldDefinition* dimensionField = nullptr;
    if (uint32_t status = fields.findOrCreateDimensionField(cube, name, &matching, dimensionField))
        return status;
    RDOlapGenerationFieldDefinition* level = nullptr;
    if (uint32_t status = fields.findOrCreateGenerationField(dimensionField, 1, level))
        return status;
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(name);
    auto group = std::unique_ptr<Group>(new (std::nothrow) Group(&model, 0));
    if (!selection || !group) {
        // Either allocation may have failed alone. The group frees itself, but the selection is
        // reference counted and needs its release here.
        if (selection)
            selection->release();
        return ReportError(Status::MemoryFull);
    }
    group->setGenerationField(level);
    group->setSelection(selection);
    // Gives up the reference that createNamed returned; the local pointer must not be used after
    // this.
    selection->release();
    uint32_t status = 0;
    // The template serves rows and columns with one body; a Group other than RDOlapGridRow is
    // added as a column.
    if constexpr (std::is_same_v<Group, RDOlapGridRow>)
        status = model.addRow(group.get());
    else
        status = model.addColumn(group.get());
    if (status)
        return status;
    // The model has the group only after a zero status; until then the unique_ptr deletes it on
    // return.
    group.release();
    return 0;
}

// A condition fixing `dimension` to `member` for the whole grid.
uint32_t addSlice(RDFieldManager& fields, RDOlapCubeInfo* cube, RDOlapGridDefinition& model,
    const char16_t* dimension, const char16_t* member, RDOlapDimensionFieldDefinition*& dimensionField)
{
    const CString name(dimension);
    const CString matching = CString(u"[") + name + CString(u"]");
    // The field goes back through the caller's reference, because BuildSalesOlap needs it again
    // for the heading.
    if (uint32_t status = fields.findOrCreateDimensionField(cube, name, &matching, dimensionField))
        return status;
    auto condition = std::unique_ptr<RDOlapGridQualifyDimCondition>(new (std::nothrow) RDOlapGridQualifyDimCondition);
    // The member name is used as given, so the caller writes the brackets itself, as in
    // [Beverages].
    if (!condition || !condition->setMemberName(CString(member), 1))
        return ReportError(Status::MemoryFull);
    condition->setDimension(dimensionField);
    if (!model.getQualifyDimConditions().add(condition.get()))
        return ReportError(Status::MemoryFull);
    // The list of conditions holds the pointer from here on, so ownership is let go only after add
    // has succeeded.
    condition.release();
    return 0;
}

} // namespace

uint32_t BuildSalesOlap(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    auto* fields = definition ? static_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    RDSection* header = definition ? definition->getSection(RDSectionOptions::ReportKind, 0, 0, true) : nullptr;
    // All that the build depends on is checked before the cube or the grid is made, so this
    // failure leaves the report as it was.
    if (!fields || !header || !definition->getOlapCubeManager())
        return ReportError(Status::NotSupported);
    // The stand-in's server is the cube description.
    const CString cubeFile = CString::FromUtf8(LUMORA_SAMPLE_CUBE);
    RDOlapCubeInfo* cube = nullptr;
    if (!definition->getOlapCubeManager()->findOrCreate(nullptr, nullptr,
            {u"LMOLAP", nullptr, nullptr, cubeFile.GetString(), u"Sales", nullptr, nullptr}, cube))
        return ReportError(Status::MemoryFull);
    // The cube reads its members and values from the sample database. Both
    // are named from the report's own folder, which an opened report may
    // always read: the sample runs with no data folders configured.
    const CString connection(u"DATASOURCE=\"cubes/sales.xml\";DATABASE=\"database/sample.sqlite\"");
    // The connection is set before the grid is created on the cube.
    if (uint32_t status = cube->setPlainConnectionString(connection))
        return status;

    RDOlapGridObject* grid = RDOlapGridObject::createNew(header, cube, new (std::nothrow) RDOlapGridStyle, nullptr,
        nullptr, nullptr);
    if (!grid)
        return ReportError(Status::MemoryFull);
    // A negative result means that the section did not take the grid, so it is deleted here. Once
    // it is added, later failures just return and leave it to the section.
    if (header->addObject(grid) < 0) {
        delete grid;
        return ReportError(Status::MemoryFull);
    }
    RDOlapGridDefinition* model = grid->getOlapGridDefinition();
    if (uint32_t status = addFirstLevel<RDOlapGridRow>(*fields, cube, *model, u"Time"))
        return status;
    if (uint32_t status = addFirstLevel<RDOlapGridColumn>(*fields, cube, *model, u"Geography"))
        return status;
    if (uint32_t status = model->ensureSummaryField(*fields))
        return status;
    // The ComPtr drops this function's reference on return; the model is given the plain pointer.
    ComPtr<IOlapView> viewpoint;
    if (uint32_t status = CreateOlapQueryView(viewpoint))
        return status;
    model->setViewpoint(viewpoint.get());

    RDOlapDimensionFieldDefinition* product = nullptr;
    if (uint32_t status = addSlice(*fields, cube, *model, u"Product", u"[Beverages]", product))
        return status;

    std::unique_ptr<RDOlapGridSectionHeadingObject> made;
    if (uint32_t status = RDOlapGridSectionHeadingObject::createForGrid(grid, made))
        return status;
    // The plain pointer is taken before the move, since made is null afterwards and the layout
    // still has to be applied.
    RDOlapGridSectionHeadingObject* heading = made.get();
    grid->setSectionHeading(std::move(made));
    // The heading above the grid names the slice.
    RDOlapSectHeadLayout layout;
    layout.placement = RDOlapGridHeading::Above;
    // The layout is new and its list empty, so adding the one dimension must give a count of 1;
    // another result is a failed add.
    if (layout.dimensions.add(product->asFieldDefinition()) != 1)
        return ReportError(Status::MemoryFull);
    // The layout is applied last, when the heading belongs to the grid and the slice it names
    // exists.
    return heading->applyLayout(layout, true);
}

uint32_t BuildSalesOlapChart(RDReportDocument& document)
{
    if (uint32_t status = BuildSalesOlap(document))
        return status;
    RDReportDefinition* definition = document.getReportDefinition();
    // The report must hold exactly one grid, the one just built. With none or several, grid is
    // null and the check below ends the build.
    auto* grid = definition->getOlapGridObjectCount() == 1
        ? dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0))
        : nullptr;
    RDSection* footer = definition->getSection(RDSectionOptions::ReportKind, 0, 0, false);
    if (!grid || !footer)
        return ReportError(Status::NotSupported);
    auto valueGrid = std::unique_ptr<RDOlapValueGridDefinition>(new (std::nothrow) RDOlapValueGridDefinition(definition));
    if (!valueGrid)
        return ReportError(Status::MemoryFull);
    // The grid's years, its first row dimension at its top level.
    valueGrid->setGridObject(grid);
    // Names and levels belong together by index: Time goes with level 1, and the blank second name
    // with 0.
    valueGrid->setDimensionNames({CString(u"Time"), CString()});
    valueGrid->setDimensionLevels({1, 0});
    // The titles are passed by address; static storage keeps them alive after this function
    // returns.
    static constexpr SampleChartTitles titles{u"Net sales by year", u"Year", u"Net sales"};
    return AddSampleBarChart(*definition, footer, std::move(valueGrid), 120, false, &titles);
}
