// Inserting an OLAP grid through the document's history: the new grid
// stands in the section with the parameters and conditions it was given,
// undo takes it out of the section and the report's OLAP grids, redo
// brings it back with its parameters.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "commands/analysis/RDInsertOlapGridObjectCommand.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/analysis/olapview/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace {

// Lays one grid on the sales cube and binds it, so that a test can take a viewpoint, conditions
// and a layout from a working grid and hand them to the insert command. The tests find the
// inserted grid by its index in the section and fetch it anew after redo, because redo pastes the
// grid from its copy form and the pointer from before the undo must not be used again.
class OlapGridInsertTest : public olapviewtest::OlapGridFixture {
protected:
    void SetUp() override
    {
        OlapGridFixture::SetUp();
        // Redo pastes the grid back from its copy form.
        installOlapGridObjectKind();
        source = grid({{u"Time", selection(u"Time", 0)}}, {{u"Geography", selection(u"Geography", 0)}});
        ASSERT_EQ(RefreshOlapGrid(&cube, source), Status::Ok);
    }
    // The grid in the section at `index`, or none.
    RDOlapGridObject* gridAt(int32_t index) const
    {
        // An index equal to the count gives null instead of reaching past the end, and an object
        // of another kind gives null through the cast.
        return index < section->getObjectCount() ? dynamic_cast<RDOlapGridObject*>(section->getObject(index))
                                                 : nullptr;
    }

    RDOlapGridObject* source = nullptr;
};

TEST_F(OlapGridInsertTest, UndoRemovesTheGridAndRedoBringsItBackWithItsParameters)
{
    IUnknown* viewpoint = nullptr;
    RDOlapGridRowColumnParameterList parameters;
    RDOlapGridQualifyDimConditionList conditions;
    // The viewpoint comes back with a reference that the caller owns, which is why it is adopted
    // right below.
    ASSERT_EQ(source->getOlapGridDefinition()->getViewpointState(viewpoint, parameters, conditions), Status::Ok);
    const ComPtr<IUnknown> view = ComPtr<IUnknown>::adopt(viewpoint);
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(1, CString(u"Time"), nullptr)));
    VGridObjectLayoutDesc layout;
    ASSERT_EQ(source->getOlapGridDefinition()->fillLayoutFromDefinition(layout), Status::Ok);
    // The count before the insert is also the index at which the new object lands, as objects are
    // appended.
    const int32_t before = section->getObjectCount();
    auto* command = new RDInsertOlapGridObjectCommand(report.document, cube, view.get(), parameters, conditions,
        layout, nullptr, section, RECT{300, 200, 300, 200});
    // Both lists are emptied after the command is built and before it runs, so the command has to
    // live on what it took at construction. The single parameter found after the insert and again
    // after the redo depends on that.
    parameters.deleteAll();
    conditions.destroyAll();
    ASSERT_EQ(report.document->executeCommand(command), Status::Ok);

    RDOlapGridObject* inserted = gridAt(before);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->getTopLeft().x, 300);
    EXPECT_EQ(inserted->getTopLeft().y, 200);
    EXPECT_EQ(inserted->getOlapGridDefinition()->getRowColumnParameters().getSize(), 1);
    // One row (column) per generation of each dimension on the view's axes.
    const int32_t rowCount = inserted->getRowCount();
    const int32_t columnCount = inserted->getColumnCount();
    EXPECT_GT(rowCount, 0);
    EXPECT_GT(columnCount, 0);
    EXPECT_NE(inserted->getSectionHeading(), nullptr) << "the insert builds the section heading";
    // Counted with the new grid already in, so undo must give one less and redo the same number
    // again.
    const int32_t grids = report.definition->getOlapGridObjectCount();
    CString name;
    ASSERT_TRUE(report.document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Insert OLAP Grid"));

    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    EXPECT_EQ(section->getObjectCount(), before);
    EXPECT_EQ(report.definition->getOlapGridObjectCount(), grids - 1);

    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    RDOlapGridObject* back = gridAt(before);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getOlapGridDefinition()->getRowColumnParameters().getSize(), 1);
    EXPECT_EQ(back->getRowCount(), rowCount);
    EXPECT_EQ(back->getColumnCount(), columnCount);
    EXPECT_EQ(report.definition->getOlapGridObjectCount(), grids);
    // The commands go while the grids and the cube still stand; the teardown clears those next.
    report.document->clearCommandHistory();
}

TEST_F(OlapGridInsertTest, AnOptionRecordNamingAMissingConditionInsertsNothing)
{
    OlapGridOptionRecord options;
    // The conditions handed over are an empty list, so a reference to 2 has nothing to name.
    options.conditionReferences = {2};
    VGridObjectLayoutDesc layout;
    const int32_t before = section->getObjectCount();
    auto* command = new RDInsertOlapGridObjectCommand(report.document, cube, nullptr,
        RDOlapGridRowColumnParameterList(), RDOlapGridQualifyDimConditionList(), layout, &options, section,
        RECT{0, 0, 0, 0});
    // The refusal has to come before the section is touched: the count below must equal the one
    // taken first.
    EXPECT_EQ(report.document->executeCommand(command), Status::NotSupported);
    EXPECT_EQ(section->getObjectCount(), before);
}

} // namespace
