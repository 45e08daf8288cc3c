// The section expert clicked through as a person would: entries picked in
// its list, option boxes and list buttons clicked, then OK or Cancel, and
// what its changes then make of the report.
#include "designer/format/VFormatSectionSheet.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "commands/sections/RDFormatSectionCommand.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <string>

namespace {

using namespace formateditortest;

// A script drives the sheet: it picks a row of list 15 by its text, clicks controls by id, and
// ends with 1 for OK or 2 for Cancel. The sheet gathers edits in its model, and the report changes
// when the test calls commit() afterwards.
class VFormatSectionSheetTest : public FormatEditorTest {
protected:
    RDReportDefinition& definition() { return report.definition(); }
    // The list text of the entry of `area` in a model like the sheet's.
    std::string entryText(const RDArea* area)
    {
        // A second model built from the same report gives the same texts as the sheet's list, so
        // this has to be called while the report is still as the sheet read it. The first entry of
        // the area wins, and an area without an entry gives an empty string.
        VFormatSectionSheetModel model;
        EXPECT_EQ(model.buildSectionList(definition(), 0), Status::Ok);
        for (int32_t i = 0; i < model.getEntryCount(); ++i)
            if (model.getEntry(i)->getArea() == area)
                return std::string(model.getEntryText(i).ToUtf8());
        return std::string();
    }
    // Returns the command's status and leaves the ASSERT to the caller, where a failure ends the
    // test itself.
    uint32_t commit(VFormatSectionSheet& sheet)
    {
        SectionExpertChanges changes;
        sheet.model().collectChanges(changes);
        return document->executeCommand(new RDFormatSectionCommand(document,
            RDFormatSectionCommand::FormatSectionNameId, &changes.optionChanges, &changes.structuralEdits,
            changes.multipleColumns, changes.multiColumnInfo));
    }
};

TEST_F(VFormatSectionSheetTest, NewPageBeforeClickedOnTheGroupHeaderReachesTheReportOnOk)
{
    RDArea* group = groupHeader()->getArea();
    VFormatSectionSheet sheet;
    ASSERT_EQ(sheet.buildSectionList(definition(), 0), Status::Ok);
    const std::string steps = "pick 15 " + entryText(group) + "\nclick 16894\nclick 1\n";
    ASSERT_EQ(runModal(sheet, steps.c_str()), IDOK);
    ASSERT_EQ(commit(sheet), Status::Ok);
    // The group header is a joined entry, standing for the area and its one section, and its page
    // break is stored with the area.
    EXPECT_EQ(group->getAreaOptions().newPageBefore, 1);
    EXPECT_EQ(report.detail()->getArea()->getAreaOptions().newPageBefore, 0);
}

TEST_F(VFormatSectionSheetTest, InsertAndMergeInThePageFooterThenCancelLeaveTheReportAlone)
{
    RDArea* footer = report.section(RDAreaPairCode::PageKind, false)->getArea();
    VFormatSectionSheet sheet;
    ASSERT_EQ(sheet.buildSectionList(definition(), 0), Status::Ok);
    // Button 11 is clicked twice and each click records an action, then 2 cancels.
    const std::string steps = "pick 15 " + entryText(footer) + "\nclick 11\nclick 11\nclick 2\n";
    ASSERT_EQ(runModal(sheet, steps.c_str()), IDCANCEL);
    // Cancel does not empty the model's log, so the caller has to go by the dialog's result before
    // it applies the changes.
    EXPECT_EQ(sheet.model().getActions().getSize(), 2);
    EXPECT_EQ(footer->getSectionCount(), 1);
}

TEST_F(VFormatSectionSheetTest, InsertedSectionsReachTheReportWithTheirPlaceInTheList)
{
    RDArea* footer = report.section(RDAreaPairCode::PageKind, false)->getArea();
    // Kept from before the edit, to tell the old section from the new one by its pointer.
    RDSection* old = footer->getSection(0);
    VFormatSectionSheet sheet;
    ASSERT_EQ(sheet.buildSectionList(definition(), 0), Status::Ok);
    // Insert splits the footer and selects its new section b; up moves it
    // above a.
    const std::string steps = "pick 15 " + entryText(footer) + "\nclick 11\nclick 13\nclick 1\n";
    ASSERT_EQ(runModal(sheet, steps.c_str()), IDOK);
    ASSERT_EQ(commit(sheet), Status::Ok);
    ASSERT_EQ(footer->getSectionCount(), 2);
    // After Insert the old section is number 0 and the new one 1. Button 13 swaps them, so the
    // report ends with the new section at 0 and the old one at 1.
    EXPECT_EQ(footer->getSection(1), old);
}

TEST_F(VFormatSectionSheetTest, MultipleColumnsOnTheDetailsBringsTheLayoutPage)
{
    VFormatSectionSheet sheet;
    ASSERT_EQ(sheet.buildSectionList(definition(), 0), Status::Ok);
    const std::string steps = "pick 15 " + entryText(report.detail()->getArea()) + "\nclick 16899\nclick 1\n";
    ASSERT_EQ(runModal(sheet, steps.c_str()), IDOK);
    // The choice is kept by the model and not by one entry, since it concerns the whole report;
    // the command stores it as the report kind checked below.
    EXPECT_TRUE(sheet.model().isMultipleColumns());
    EXPECT_EQ(sheet.GetPageCount(), 3) << "Common, Color and Layout";
    ASSERT_EQ(commit(sheet), Status::Ok);
    EXPECT_EQ(definition().getReportKind(), VFormatSectionSheetModel::MultipleColumns);
}

} // namespace
