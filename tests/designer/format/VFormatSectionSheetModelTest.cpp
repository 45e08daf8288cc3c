// The section expert's list on a report of two groups: the entries its
// areas give, the list edits with the buttons they leave, and what OK's
// command then makes of the report.
#include "designer/format/VFormatSectionSheetModel.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "commands/sections/RDFormatSectionCommand.h"
#include "designer/format/VSectionOptionsPageModel.h"
#include "report/sections/RDAreaPair.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace formateditortest;

// Tests build the model from the report, edit its list and compare the entries. The report stays
// as it was until commit() collects the changes and executes one command, so many tests check the
// list first and the report afterwards.
class VFormatSectionSheetModelTest : public FormatEditorTest {
protected:
    RDReportDefinition& definition() { return report.definition(); }
    RDArea* area(uint32_t kind, bool header) { return report.section(kind, header)->getArea(); }
    RDArea* detailArea() { return report.detail()->getArea(); }
    RDArea* pageFooterArea() { return area(RDAreaPairCode::PageKind, false); }
    // Appends a section: the index passed is the current count, so an area with one section (index
    // 0) gets the new one at index 1. The section joins the report with insertSection. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    RDSection* addSection(RDArea* target)
    {
        RDSection* made = target->getOwner()->createSection(target->isHeader(),
            static_cast<uint16_t>(target->getSectionCount()));
        EXPECT_EQ(definition().insertSection(made), Status::Ok);
        return made;
    }
    // `initial` is a section's index in the report, not a row of the list. A failed ASSERT here
    // leaves this helper but does not by itself end the calling test.
    void build(int32_t initial = 0) { ASSERT_EQ(model.buildSectionList(definition(), initial), Status::Ok); }
    std::vector<std::u16string> texts() const
    {
        std::vector<std::u16string> all;
        for (int32_t i = 0; i < model.getEntryCount(); ++i)
            all.push_back(model.getEntryText(i).GetString());
        return all;
    }
    // Returns the first row that belongs to the area, or -1 if there is none. For an area of
    // several sections that is the area entry, so the tests reach its sections at the result plus
    // 1, plus 2 and so on.
    int32_t indexOfArea(const RDArea* target) const
    {
        for (int32_t i = 0; i < model.getEntryCount(); ++i)
            if (model.getEntry(i)->getArea() == target)
                return i;
        return -1;
    }
    // Runs OK's command on the report.
    void commit()
    {
        // The command is given the addresses of members of this local, which stays alive
        // throughout executeCommand and is gone when commit() returns.
        SectionExpertChanges changes;
        model.collectChanges(changes);
        ASSERT_EQ(document->executeCommand(new RDFormatSectionCommand(document,
                      RDFormatSectionCommand::FormatSectionNameId, &changes.optionChanges, &changes.structuralEdits,
                      changes.multipleColumns, changes.multiColumnInfo)),
            Status::Ok);
    }

    VFormatSectionSheetModel model;
};

TEST_F(VFormatSectionSheetModelTest, EveryOneSectionAreaIsOneJoinedEntryInReportOrder)
{
    build();
    // Four header and footer pairs and the details make nine entries. Footers run in the reverse
    // order of their headers, so group 2 closes before group 1.
    const std::vector<std::u16string> expected = {u"Report Header", u"Page Header", u"Group Header #1",
        u"Group Header #2", u"Details", u"Group Footer #2", u"Group Footer #1", u"Page Footer", u"Report Footer"};
    // An ASSERT, since the loop indexes `expected` by entry and more than nine entries would read
    // past its end.
    ASSERT_EQ(model.getEntryCount(), 9);
    for (int32_t i = 0; i < model.getEntryCount(); ++i) {
        EXPECT_TRUE(model.getEntry(i)->isJoinedEntry()) << i;
        // rfind with position 0 tests for a prefix, so an entry may carry more text after the
        // area's name.
        EXPECT_EQ(std::u16string(model.getEntryText(i).GetString()).rfind(expected[i], 0), 0u)
            << "entry " << i << " reads " << std::string(model.getEntryText(i).ToUtf8());
    }
    EXPECT_TRUE(model.getEntry(4)->isDetailEntry());
    EXPECT_EQ(model.getSelected(), 0);
}

TEST_F(VFormatSectionSheetModelTest, TheInitialSectionIsSelectedByItsPlaceInTheReport)
{
    RDSection* second = addSection(detailArea());
    // The section's index in the report differs from its row, because the split details area has a
    // row of its own above its sections. The model has to translate one into the other.
    build(definition().getSectionIndex(second));
    EXPECT_EQ(model.getSelectedEntry()->getSection(), second);
    EXPECT_TRUE(model.getSelectedEntry()->isSectionEntry());
}

TEST_F(VFormatSectionSheetModelTest, InsertingIntoAOneSectionPageFooterSplitsItAndDeletingJoinsItAgain)
{
    build();
    // Row 7 of the nine. The insert turns that one row into three: the area at 7, section a at 8
    // and section b at 9, which makes 11 entries.
    const int32_t footer = indexOfArea(pageFooterArea());
    model.setSelected(footer);
    // An area has to keep a section, so its single one cannot be deleted.
    EXPECT_FALSE(model.canDelete());
    ASSERT_EQ(model.insertSection(), Status::Ok);
    EXPECT_EQ(model.getEntryCount(), 11);
    EXPECT_TRUE(model.getEntry(footer)->isAreaEntry());
    EXPECT_EQ(model.getEntry(footer + 1)->getSectionNumber(), 0);
    EXPECT_EQ(model.getEntry(footer + 2)->getSectionNumber(), 1);
    // The inserted section is not in the report yet; until the command runs, its list entry owns
    // it.
    EXPECT_TRUE(model.getEntry(footer + 2)->ownsSection());
    EXPECT_EQ(model.getSelected(), footer + 2);
    const std::vector<std::u16string> all = texts();
    EXPECT_EQ(all[footer], u"Page Footer");
    // Section rows are indented by four spaces and lettered by number: 0 is a, 1 is b, 2 is c.
    EXPECT_EQ(all[footer + 1], u"    Page Footer a");
    EXPECT_EQ(all[footer + 2], u"    Page Footer b");
    EXPECT_TRUE(model.canDelete());
    EXPECT_TRUE(model.canMoveUp());
    EXPECT_FALSE(model.canMoveDown());
    // A merge takes in the section below the selected one, and the last section has none.
    EXPECT_FALSE(model.canMerge());

    ASSERT_EQ(model.deleteSection(), Status::Ok);
    EXPECT_EQ(model.getEntryCount(), 9);
    // With one section left, the area and section rows fold into one joined entry at the old row,
    // which becomes the selection.
    EXPECT_TRUE(model.getEntry(footer)->isJoinedEntry());
    EXPECT_EQ(model.getSelected(), footer);
    // The list keeps a log of edits and does not compare the start with the end. An insert and the
    // delete that undoes it remain as two actions, and the structure counts as changed.
    ASSERT_EQ(model.getActions().getSize(), 2);
    EXPECT_EQ(model.getActions().action(0)->getKind(), RVEditSectionAction::Insert);
    EXPECT_EQ(model.getActions().action(1)->getKind(), RVEditSectionAction::Delete);
    EXPECT_EQ(model.getActions().action(1)->getSectionNumber(), 1);
    EXPECT_TRUE(model.isStructureChanged());
    // Both actions are carried out on the report in order, and the footer ends with its one
    // section again.
    commit();
    EXPECT_EQ(pageFooterArea()->getSectionCount(), 1);
}

TEST_F(VFormatSectionSheetModelTest, InsertOnATwoSectionAreaEntryPutsTheNewSectionFirstInTheListAndTheReport)
{
    RDSection* first = report.detail();
    RDSection* second = addSection(detailArea());
    build();
    const int32_t details = indexOfArea(detailArea());
    ASSERT_TRUE(model.getEntry(details)->isAreaEntry());
    model.setSelected(details);
    EXPECT_TRUE(model.canInsert());
    EXPECT_FALSE(model.canDelete()) << "an area entry offers only Insert";
    EXPECT_FALSE(model.canMoveDown());
    // With the area entry selected, the new section takes number 0 and the two old ones move on to
    // 1 and 2. This is recorded as InsertFirst, a kind apart from the Insert logged for the page
    // footer above.
    ASSERT_EQ(model.insertSection(), Status::Ok);
    EXPECT_EQ(model.getSelected(), details + 1);
    EXPECT_TRUE(model.getEntry(details + 1)->ownsSection());
    EXPECT_EQ(model.getEntry(details + 1)->getSectionNumber(), 0);
    EXPECT_EQ(model.getEntry(details + 2)->getSection(), first);
    EXPECT_EQ(model.getEntry(details + 2)->getSectionNumber(), 1);
    EXPECT_EQ(model.getEntry(details + 3)->getSectionNumber(), 2);
    EXPECT_EQ(model.getActions().action(0)->getKind(), RVEditSectionAction::InsertFirst);
    EXPECT_EQ(model.getEntryText(details + 1), CString(u"    Details a"));
    EXPECT_EQ(model.getEntryText(details + 3), CString(u"    Details c"));

    // The new section takes a page break before, which the report is to show
    // on the section that comes first.
    model.getEntry(details + 1)->getOptions().setNewPageBefore(1);
    // The test stands in for the options page here: it writes to the entry's options and then
    // marks the entry as modified itself.
    model.getEntry(details + 1)->setModified(true);
    commit();
    ASSERT_EQ(detailArea()->getSectionCount(), 3);
    // Section 0 is neither of the two old ones, so it must be the inserted one.
    EXPECT_NE(detailArea()->getSection(0), first);
    EXPECT_NE(detailArea()->getSection(0), second);
    EXPECT_EQ(detailArea()->getSection(1), first);
    EXPECT_EQ(detailArea()->getSection(2), second);
    // The option has to follow its entry to the new section. Had it gone by the old numbering, it
    // would have landed on `first`.
    EXPECT_EQ(detailArea()->getSection(0)->getSectionOptions().newPageBefore, 1);
    EXPECT_EQ(first->getSectionOptions().newPageBefore, 0);
    // One undo takes back the whole command, so the report has its two sections again with `first`
    // in front.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(detailArea()->getSectionCount(), 2);
    EXPECT_EQ(detailArea()->getSection(0), first);
}

TEST_F(VFormatSectionSheetModelTest, AMergeKeepsTheLowerPageBreakAfterAndResetAndTheUpperOtherOptions)
{
    RDSection* upper = report.detail();
    RDSection* lower = addSection(detailArea());
    // Keep together is 1 above and 0 below, page break after is 0 above and 1 below. The values
    // differ so that the merged entry shows which section each came from.
    RDSectionOptions upperOptions = upper->getSectionOptions();
    upperOptions.setKeepTogether(1);
    upperOptions.setSuppressBlankSection(1);
    upperOptions.setNewPageAfter(0);
    ASSERT_EQ(upper->setSectionOptions(upperOptions), Status::Ok);
    RDSectionOptions lowerOptions = lower->getSectionOptions();
    lowerOptions.setKeepTogether(0);
    lowerOptions.setNewPageAfter(1);
    lowerOptions.setResetPageNumberAfter(1);
    ASSERT_EQ(lower->setSectionOptions(lowerOptions), Status::Ok);
    build();
    const int32_t details = indexOfArea(detailArea());
    // The upper section is the one selected, as the merge pulls the lower one into it.
    model.setSelected(details + 1);
    EXPECT_TRUE(model.canMerge());
    EXPECT_TRUE(model.canMoveDown());
    EXPECT_FALSE(model.canMoveUp());
    ASSERT_EQ(model.mergeSection(), Status::Ok);
    ASSERT_TRUE(model.getEntry(details)->isJoinedEntry());
    EXPECT_TRUE(model.getEntry(details)->isDetailEntry());
    EXPECT_EQ(model.getSelected(), details);
    const RDSectionOptions& merged = model.getEntry(details)->getOptions();
    EXPECT_EQ(merged.newPageAfter, 1);
    EXPECT_EQ(merged.resetPageNumberAfter, 1);
    EXPECT_EQ(merged.keepTogether, 1);
    EXPECT_EQ(merged.suppressBlankSection, 1);
    // The merge marks the entry itself, without help from the test, so that the combined options
    // are part of what commit() collects.
    EXPECT_TRUE(model.getEntry(details)->isModified());
    commit();
    ASSERT_EQ(detailArea()->getSectionCount(), 1);
    const RDSectionOptions& result = detailArea()->getSection(0)->getSectionOptions();
    EXPECT_EQ(result.keepTogether, 1);
    EXPECT_EQ(result.suppressBlankSection, 1);
    // The break may be stored on the area or on its section. A sum of 1 means exactly one of them
    // holds it: 0 would be a lost break, 2 a doubled one.
    EXPECT_EQ(detailArea()->getAreaOptions().newPageAfter + result.newPageAfter, 1)
        << "the page break after the lower section stays with the area";
    EXPECT_EQ(detailArea()->getAreaOptions().resetPageNumberAfter + result.resetPageNumberAfter, 1);
}

TEST_F(VFormatSectionSheetModelTest, MovingASectionExchangesNumbersAndTheReportFollows)
{
    RDSection* first = report.detail();
    RDSection* second = addSection(detailArea());
    build();
    const int32_t details = indexOfArea(detailArea());
    model.setSelected(details + 2);
    // The two sections swap numbers 1 and 0, and the selection moves with the section from row
    // details + 2 to details + 1.
    ASSERT_EQ(model.moveSectionUp(), Status::Ok);
    EXPECT_EQ(model.getSelected(), details + 1);
    EXPECT_EQ(model.getSelectedEntry()->getSection(), second);
    EXPECT_EQ(model.getSelectedEntry()->getSectionNumber(), 0);
    EXPECT_EQ(model.getEntry(details)->getSection(), second) << "the area entry names the first section";
    EXPECT_EQ(model.moveSectionUp(), Status::NotSupported) << "the first section cannot rise";
    commit();
    EXPECT_EQ(detailArea()->getSection(0), second);
    EXPECT_EQ(detailArea()->getSection(1), first);
}

TEST_F(VFormatSectionSheetModelTest, AReadOnlyAreaOffersNoEditAndAReadOnlySectionNoMerge)
{
    RDSection* first = report.detail();
    addSection(detailArea());
    // The lock is put on the report's section before build(), so the model reads it as part of the
    // stored options.
    RDSectionOptions locked = first->getSectionOptions();
    locked.setReadOnly(1);
    ASSERT_EQ(first->setSectionOptions(locked), Status::Ok);
    build();
    const int32_t details = indexOfArea(detailArea());
    model.setSelected(details + 1);
    // The lock on one section rules out merging it but leaves moving and inserting open. The
    // area's lock, set below, closes those as well.
    EXPECT_FALSE(model.canMerge());
    EXPECT_TRUE(model.canMoveDown());
    EXPECT_TRUE(model.canInsert());
    // Set on the list entry alone, with no rebuild: the can... answers are worked out from the
    // current options when asked.
    model.getSelectedEntry()->getOptions().setAreaReadOnly(1);
    EXPECT_FALSE(model.canInsert());
    EXPECT_FALSE(model.canDelete());
    EXPECT_FALSE(model.canMoveDown());
    // The edit refuses by itself too, so the rule does not depend on a disabled button.
    EXPECT_EQ(model.insertSection(), Status::NotSupported);
}

TEST_F(VFormatSectionSheetModelTest, OnlyTheDetailsEntryOffersMultipleColumns)
{
    build();
    VSectionOptionsPageModel page;
    int32_t offering = 0;
    for (int32_t i = 0; i < model.getEntryCount(); ++i) {
        // One page model is loaded with the entries in turn, so loadEntry has to clear what the
        // last one showed; otherwise the footers listed after the details would still offer the
        // box.
        page.loadEntry(*model.getEntry(i), model);
        if (page.isShown(VSectionOptionsPageModel::MultipleColumnsBox)) {
            ++offering;
            EXPECT_EQ(model.getEntry(i)->getArea(), detailArea());
            EXPECT_TRUE(page.isEnabled(VSectionOptionsPageModel::MultipleColumnsBox));
        }
    }
    // Without this count the test would pass even if no entry offered the box, as the checks
    // inside the branch would not run.
    EXPECT_EQ(offering, 1);
}

} // namespace
