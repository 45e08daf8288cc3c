// The highlighting expert's "Value of:" list on the field objects of the
// orders cross-tab sample: a row heading offers its enclosing row groups
// only, its own selected; a summary cell "this field" and every group.
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/gridobject/RDGridObject.h"
#include "designer/format/HighlightingDialogModel.h"
#include "fields/objects/RDFieldObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/support/TemporaryFolder.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Opens a fresh copy of the sample, takes the grid definition of its one cross-tab and feeds
// single field objects from it to the highlighting dialog's model, without showing a dialog. SetUp
// has to point the resource handle at this module before anything else and TearDown puts the old
// one back, since that handle is shared by the process. The helper starts a new model for each
// object and hands back the listed texts together with the index selected at first.
class HighlightingGridSubjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved as the very first step: GoogleTest calls TearDown even when a later assertion in
        // SetUp fails, and it must find the right handle to restore.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-crosstab.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
        RDReportDefinition* definition = m_document.getReportDefinition();
        // Index 0 below stands for the cross-tab only because there is exactly one.
        ASSERT_EQ(definition->getCrossTabObjectCount(), 1);
        auto* grid = dynamic_cast<RDGridObject*>(definition->getCrossTabObjectAt(0));
        ASSERT_NE(grid, nullptr);
        m_grid = grid->getDefinition();
        ASSERT_NE(m_grid, nullptr);
    }
    void TearDown() override { AfxSetResourceHandle(m_previousResources); }
    // Returns the texts in list order and writes the selected index to defaultSubject, so the
    // index has to be checked after this call.
    std::vector<std::u16string> subjects(RDFieldObject& object, int32_t& defaultSubject)
    {
        HighlightingDialogModel model(object, object.getHighlightingItemList());
        // The model must be started with the report before its entries are read.
        EXPECT_EQ(model.start(m_document.getReportDefinition()), 0u);
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < model.getCount(); ++i)
            texts.push_back(model.getText(i).GetString());
        defaultSubject = model.getDefaultSubject();
        return texts;
    }

    HINSTANCE m_previousResources = nullptr;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
    // Points into m_document and is valid while the report is open.
    RDGridObjectDefinition* m_grid = nullptr;
};

TEST_F(HighlightingGridSubjectsTest, ARowHeadingOffersOnlyItsEnclosingRowGroups)
{
    // Row 0 is the grand total's, the country's row follows it.
    ASSERT_EQ(m_grid->getRowGroupingCount(), 2);
    auto* heading = dynamic_cast<RDFieldObject*>(m_grid->getRowGrouping(1)->getHeading());
    ASSERT_NE(heading, nullptr);
    int32_t defaultSubject = -1;
    // The country is the outermost real row group, so the list holds that one entry, without "this
    // field" or the column's date group.
    EXPECT_EQ(subjects(*heading, defaultSubject), std::vector<std::u16string>{u"customers.country"});
    EXPECT_EQ(defaultSubject, 0) << "its own group is selected";
}

TEST_F(HighlightingGridSubjectsTest, ASummaryCellOffersThisFieldAndEveryGroup)
{
    RDGridCell* cell = m_grid->getCellAt(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_GT(cell->getSummaryCount(), 0);
    auto* summary = dynamic_cast<RDFieldObject*>(cell->getSummaryObject(0));
    ASSERT_NE(summary, nullptr);
    int32_t defaultSubject = -1;
    // The order counts as well: the field itself, then the row group, then the column group. Index
    // 0 is therefore "this field" here, but the group in the heading test.
    const std::vector<std::u16string> expected = {u"this field", u"customers.country", u"orders.order_date"};
    EXPECT_EQ(subjects(*summary, defaultSubject), expected);
    EXPECT_EQ(defaultSubject, 0);
}

} // namespace
