// The group commands run through the document's command history: a group
// inserted innermost (with its name field when the new-object option asks
// for one), deleted with its sections and summaries, reordered, changed as
// a whole set and given new top-N settings; undo gives back the report's
// records exactly, redo those after the command.
#include "commands/groups/RDChangeTopNCommand.h"
#include "commands/groups/RDDeleteGroupAreaPairCommand.h"
#include "commands/groups/RDEditSummaryCommand.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDMultiGroupChangesCommand.h"
#include "commands/groups/RDReorderGroupAreaPairCommand.h"
#include "commands/groups/RDSummaryObjectPlacement.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "report/fields/RDSortField.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <functional>

using namespace objectcommandstest;

namespace {

// Drives each command through the document's history against a report that starts with two groups,
// index 0 the outer and index 1 the inner. Two independent views of the report are compared: the
// raw records, which also catch a change of order, and the text from layout(), which ignores the
// order of the field manager's lists. runAndCheckUndo() takes both views before the command and
// after it, then walks through undo and redo. The other helpers look up group sections, place
// summaries in footers and count field objects, so that tests can check details afterwards.
class GroupCommandsTest : public ObjectCommandsTest {
protected:
    RDReportDefinition& definition() { return report.definition(); }
    // The group index is 0-based from the outermost, and `header` false gives the footer. An index
    // is a position, not an identity: after a group is deleted or reordered, the same number can
    // give another group's section, so look the section up again.
    RDSection* groupSection(int32_t group, bool header)
    {
        return report.section(RDAreaPairCode::GroupKind, header, group);
    }
    // A formula stands for a database field, which a report without a
    // database cannot store.
    RDFieldDefinition* freight() { return report.report.addFormula(u"Freight", u"2"); }
    // A sum of freight over group `group` (0-based), shown in its footer.
    RDFieldObject* placeSummary(int32_t group, int16_t percentageGroup = -1, int16_t percentageFlag = 0)
    {
        // Stays null if the lookup below fails. The check there is an EXPECT because gtest's
        // ASSERT macros need a function returning void, so a failure is reported but the field is
        // still placed.
        RDSummaryFieldDefinition* summary = nullptr;
        RDSummaryFieldOptions options;
        options.percentageGroup = percentageGroup;
        options.percentageFlag = percentageFlag;
        EXPECT_EQ(findOrAddSummaryField(&definition(), definition().getGroupAreaPair(group), freight(), 0, nullptr, 0,
                      options, summary),
            Status::Ok);
        return placeField(groupSection(group, false), RECT{0, 0, 900, 220}, summary);
    }
    // The groups, sections and objects as text: a deleted group's summaries
    // and derived formulas come back at the end of the field manager's
    // lists, so the report's records differ in their order alone.
    std::string layout()
    {
        // Equal text means equal group order and settings, section order, heights and visibility,
        // and equal object names and bounds. The group sort fields and the wording of text objects
        // are not in it, so a test that depends on those needs the records or a check of its own.
        std::string text;
        for (int32_t n = 0; n < definition().getNGroups(); ++n) {
            const RDGroupAreaPair* pair = definition().getGroupAreaPair(n);
            const RDGroupOptions& options = pair->getGroupOptions();
            text += "group " + std::to_string(pair->getAreaPairCode().getGroupIndex()) + " "
                + options.getConditionField()->getFormulaName().ToUtf8() + " sort "
                + std::to_string(options.getSortDirection()) + " top " + std::to_string(options.getTopN())
                + " repeat " + std::to_string(pair->getRepeatGroupHeader()) + " keep "
                + std::to_string(pair->getKeepGroupTogether()) + "\n";
        }
        const RDSectionList& sections = definition().getSections();
        for (int32_t i = 0; i < sections.getSize(); ++i) {
            const RDSection* section = sections.section(i);
            text += "section " + section->getAbbreviation().ToUtf8() + " height " + std::to_string(section->getHeight())
                + " shown " + std::to_string(section->getSectionOptions().visible) + "\n";
            for (int32_t k = 0; k < section->getObjectCount(); ++k) {
                RDReportObject* object = section->getObject(k);
                const RECT bounds = object->getBounds();
                text += "  " + CString(object->getName()).ToUtf8() + " " + std::to_string(bounds.left) + " "
                    + std::to_string(bounds.top) + " " + std::to_string(bounds.right) + " "
                    + std::to_string(bounds.bottom);
                // Field objects add the formula form of what they show, so a summary swapped for
                // another in the same place still changes the text. Other objects give their name
                // and bounds alone.
                if (const auto* field = dynamic_cast<const RDFieldObject*>(object))
                    text += " " + field->getFieldDefinition()->getFormulaForm().ToUtf8();
                text += "\n";
            }
        }
        return text;
    }
    // Executes the command, checks that undo and redo give the layout, and
    // with `wholeReport` the report's records, before and after it, and
    // leaves it performed.
    void runAndCheckUndo(CSCommand* command, bool wholeReport = true)
    {
        // Taken before the command runs, so anything a test set up directly on the report belongs
        // to the state that undo must restore.
        const Bytes before = report.records();
        const std::string laidOut = layout();
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        const Bytes after = report.records();
        const std::string changed = layout();
        // A command that leaves the layout alone fails here, since the undo check would then pass
        // without proving anything. Commands expected to change nothing are therefore run without
        // this helper.
        EXPECT_NE(changed, laidOut);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(layout(), laidOut);
        if (wholeReport) {
            EXPECT_EQ(report.records(), before);
        }
        // The redo result is compared with the first run, not just with success, so a command that
        // keeps stale state after its undo is caught.
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(layout(), changed);
        if (wholeReport) {
            EXPECT_EQ(report.records(), after);
        }
    }
    static int32_t groupCommandsFieldObjects(const RDSection* section)
    {
        // A null section gives 0, because the loop condition tests it first. A count of 0
        // therefore does not by itself show that the section exists.
        int32_t count = 0;
        for (int32_t i = 0; section && i < section->getObjectCount(); ++i)
            count += section->getObject(i)->isFieldObject() ? 1 : 0;
        return count;
    }
};

void groupCommandsSetInsertGroupName(DWORD value)
{
    const CString path = CString(ProductSettingsKey) + u"\\NewObject";
    HKEY key = nullptr;
    // Opens the key if it is there and creates it, with any missing parents, if not. On failure
    // the ASSERT returns before the null handle is used; the write below is an EXPECT, so that the
    // handle still gets closed.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.GetString(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"InsertGroupName", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                  sizeof(value)),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(GroupCommandsTest, AnInsertedGroupIsTheInnermostAndUndoRemovesIt)
{
    RDFormulaFieldDefinition* field = report.report.addFormula(u"Extra", u"7");
    // The option is off without a registry value: no name field.
    runAndCheckUndo(new RDInsertGroupAreaPairCommand(document, RDGroupOptions(field, 0, 1), 1, 0, 1));
    ASSERT_EQ(definition().getNGroups(), 3);
    // With two groups at 0 and 1 beforehand, the innermost place is index 2.
    RDGroupAreaPair* inserted = definition().getGroupAreaPair(2);
    EXPECT_EQ(inserted->getGroupOptions().getConditionField(), field);
    EXPECT_EQ(inserted->getRepeatGroupHeader(), 1);
    EXPECT_EQ(groupCommandsFieldObjects(groupSection(2, true)), 0);
    // Execute, undo and redo of a single command end with the history standing on its first entry,
    // index 0.
    EXPECT_EQ(document->getCommandHistory().getCurrentIndex(), 0);
    // The helper leaves the command performed, so this is a second undo of it, following the redo.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(definition().getNGroups(), 2);
}

TEST_F(GroupCommandsTest, WithTheInsertGroupNameOptionTheGroupHeaderShowsTheGroupName)
{
    groupCommandsSetInsertGroupName(1);
    RDFormulaFieldDefinition* field = report.report.addFormula(u"Extra", u"7");
    runAndCheckUndo(new RDInsertGroupAreaPairCommand(document, RDGroupOptions(field, 0, 1), 0, 0, 1));
    RDSection* header = groupSection(2, true);
    ASSERT_EQ(header->getObjectCount(), 1);
    auto* object = dynamic_cast<RDFieldObject*>(header->getObject(0));
    ASSERT_NE(object, nullptr);
    // The type of the definition is checked, since a count of one object would also accept some
    // other field in the header.
    EXPECT_NE(dynamic_cast<const RDGroupNameFieldDefinition*>(object->getFieldDefinition()), nullptr);
    // A group made without asking for the name field gets none.
    ASSERT_EQ(document->executeCommand(new RDInsertGroupAreaPairCommand(document, RDGroupOptions(field, 0, 1), 0, 0,
                  0)),
        Status::Ok);
    // The option is still 1 here and only the request is 0. The report now has four groups, so the
    // new innermost one is index 3; its condition field is the same as that of group 2, which is
    // accepted.
    EXPECT_EQ(groupSection(3, true)->getObjectCount(), 0);
}

TEST_F(GroupCommandsTest, DeletingAGroupRemovesItsSectionsAndSummariesAndUndoBringsThemBack)
{
    RDGroupAreaPair* outer = definition().getGroupAreaPair(0);
    // Set straight on the pair, not through a command, so it can only come back after the delete
    // if the undo restores the pair's own settings.
    outer->setRepeatGroupHeader(1);
    placeText(groupSection(0, true), RECT{0, 0, 600, 200}, u"Country");
    placeSummary(0);
    // A summary of the outer group with its percentage in the inner group's footer.
    placeSummary(1, 1, 1);
    // Remembered before the delete because the inner group moves from index 1 to 0; its condition
    // field is what identifies it afterwards.
    RDFieldDefinitionInterface* innerField = definition().getGroupAreaPair(1)->getGroupOptions().getConditionField();
    runAndCheckUndo(new RDDeleteGroupAreaPairCommand(document, outer), false);
    ASSERT_EQ(definition().getNGroups(), 1);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getConditionField(), innerField);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getAreaPairCode().getGroupIndex(), 0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_EQ(definition().getNGroups(), 2);
    // The pair is fetched again by index instead of through `outer`, so the check does not depend
    // on undo putting back the same object.
    EXPECT_EQ(definition().getGroupAreaPair(0)->getRepeatGroupHeader(), 1);
    EXPECT_EQ(groupSection(0, true)->getObjectCount(), 1);
    EXPECT_EQ(groupCommandsFieldObjects(groupSection(0, false)), 1);
    EXPECT_EQ(definition().getGroupAreaPair(1)->getAreaPairCode().getGroupIndex(), 1);
}

TEST_F(GroupCommandsTest, ADeleteWhosePairIndexNoLongerNamesAGroupIsRefused)
{
    // Built while the inner group is still at index 1, but run after the outer group is gone and
    // the inner one has moved to 0.
    auto* stale = new RDDeleteGroupAreaPairCommand(document, definition().getGroupAreaPair(1));
    ASSERT_EQ(document->executeCommand(new RDDeleteGroupAreaPairCommand(document, definition().getGroupAreaPair(0))),
        Status::Ok);
    // Taken after the first delete, so the comparison covers the refused command alone.
    const Bytes before = report.records();
    // The inner group's old index now names the detail pair.
    EXPECT_EQ(document->executeCommand(stale), Status::NotSupported);
    EXPECT_EQ(report.records(), before);
    EXPECT_EQ(definition().getNGroups(), 1);
}

TEST_F(GroupCommandsTest, ReorderingTwiceWithUndoInBetweenRestoresTheFirstOrder)
{
    RDGroupAreaPair* outer = definition().getGroupAreaPair(0);
    RDGroupAreaPair* inner = definition().getGroupAreaPair(1);
    const Bytes first = report.records();
    // The second round builds a new command on the state the first undo left, which shows that the
    // undo restored a state the reorder can start from again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(document->executeCommand(new RDReorderGroupAreaPairCommand(document, {inner, outer})), Status::Ok);
        // Pointers are compared: a reorder moves the existing pairs and does not rebuild them, so
        // both stay valid through the rounds.
        EXPECT_EQ(definition().getGroupAreaPair(0), inner);
        EXPECT_EQ(definition().getGroupAreaPair(1), outer);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), first);
        EXPECT_EQ(definition().getGroupAreaPair(0), outer);
    }
    // The list has the right length, 2, but names the inner group twice and leaves the outer one
    // out, so it is no ordering of the groups.
    EXPECT_EQ(document->executeCommand(new RDReorderGroupAreaPairCommand(document, {inner, inner})),
        Status::NotSupported);
}

TEST_F(GroupCommandsTest, AGroupSetEqualToTheGroupsMakesNoChildAndChangesNothing)
{
    const RDGroupOptions first(definition().getGroupAreaPair(0)->getGroupOptions());
    const RDGroupOptions second(definition().getGroupAreaPair(1)->getGroupOptions());
    // One pair of flags per entry, in the entries' order: first repeat group header, then keep
    // group together. Both are 0 here, matching what the two groups already have.
    CSDWordPairArray flags;
    ASSERT_TRUE(flags.addPair(0, 0));
    ASSERT_TRUE(flags.addPair(0, 0));
    const Bytes before = report.records();
    auto* command = new RDMultiGroupChangesCommand(document, {&first, &second}, flags);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    // The command is read after its run, so it must outlive executeCommand(). A set with nothing
    // to do still succeeds, with 0 children.
    EXPECT_EQ(command->getChildCount(), 0);
    EXPECT_EQ(report.records(), before);
}

TEST_F(GroupCommandsTest, AGroupSetDeletesInsertsChangesAndReordersAsOneStep)
{
    RDGroupAreaPair* inner = definition().getGroupAreaPair(1);
    RDGroupOptions kept(inner->getGroupOptions());
    kept.setSortDirection(RDGroupOptions::Descending);
    RDFormulaFieldDefinition* extra = report.report.addFormula(u"Extra", u"7");
    const RDGroupOptions added(extra, 0, 0);
    // The new group first, then the kept one: the outer group goes, the
    // kept one sorts descending, and the new one is put outermost.
    CSDWordPairArray flags;
    ASSERT_TRUE(flags.addPair(1, 0));
    ASSERT_TRUE(flags.addPair(0, 1));
    auto* command = new RDMultiGroupChangesCommand(document, {&added, &kept}, flags);
    runAndCheckUndo(command, false);
    // One child for each kind of step: delete the outer group, insert the new one, change the kept
    // one, reorder. From outer, inner the groups end as extra, inner.
    EXPECT_EQ(command->getChildCount(), 4);
    ASSERT_EQ(definition().getNGroups(), 2);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getConditionField(), extra);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getRepeatGroupHeader(), 1);
    // The kept entry is applied to the existing pair; a delete followed by a new insert would give
    // another pointer.
    EXPECT_EQ(definition().getGroupAreaPair(1), inner);
    EXPECT_EQ(inner->getGroupOptions().getSortDirection(), RDGroupOptions::Descending);
    EXPECT_EQ(inner->getKeepGroupTogether(), 1);
}

TEST_F(GroupCommandsTest, AGroupSetThatCannotBeAppliedLeavesTheReportAsItWas)
{
    const RDGroupOptions first(definition().getGroupAreaPair(0)->getGroupOptions());
    RDFormulaFieldDefinition* extra = report.report.addFormula(u"Extra", u"7");
    const RDGroupOptions added(extra, 0, 0);
    // Flags for one entry of two: refused before anything changes.
    CSDWordPairArray flags;
    ASSERT_TRUE(flags.addPair(0, 0));
    // Taken once the formula has been added, as that alone alters the records.
    const Bytes before = report.records();
    EXPECT_EQ(document->executeCommand(new RDMultiGroupChangesCommand(document, {&first, &added}, flags)),
        Status::NotSupported);
    // This is the telling check. The set would replace the inner group with the new one, so the
    // group count is 2 whether or not it was applied.
    EXPECT_EQ(report.records(), before);
    EXPECT_EQ(definition().getNGroups(), 2);
}

TEST_F(GroupCommandsTest, TopNKeepsTheEntriesSortFieldsButThoseInOriginalOrder)
{
    RDFieldObject* shown = placeSummary(0);
    auto* summary = dynamic_cast<RDFieldDefinitionInterface*>(shown->getFieldDefinition());
    ASSERT_NE(summary, nullptr);
    RDGroupOptions options(definition().getGroupAreaPair(0)->getGroupOptions());
    options.setGroupSortOptions(3, 1, 0);
    RDTopNGroupSettings entry;
    entry.options = &options;
    // Two entries go in and one is stored: descending is kept, while original order means no
    // sorting and is dropped.
    entry.sortFields = {{summary, RDSortField::Descending}, {summary, RDSortField::OriginalOrder}};
    runAndCheckUndo(new RDChangeTopNCommand(document, {entry}));
    ASSERT_EQ(definition().getNGroupSortFields(), 1);
    EXPECT_EQ(definition().getGroupSortField(0)->getDirection(), RDSortField::Descending);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getTopN(), 3);

    // An entry without sort fields takes the group's entries away.
    RDGroupOptions unsorted(definition().getGroupAreaPair(0)->getGroupOptions());
    unsorted.setGroupSortOptions(0, 0, 0);
    RDTopNGroupSettings none;
    none.options = &unsorted;
    // The layout differs through the top number, which goes from 3 to 0; the removed sort field
    // does not show there and is checked through the records and the count below.
    runAndCheckUndo(new RDChangeTopNCommand(document, {none}));
    EXPECT_EQ(definition().getNGroupSortFields(), 0);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getTopN(), 0);
}

TEST_F(GroupCommandsTest, AnEditedSummaryTakesTheNewOperationAtItsGroupAndUndoGivesBackTheOld)
{
    RDFieldObject* object = placeSummary(1);
    RDSummarySettings settings;
    settings.summarisedField = freight();
    settings.operation = 1;
    // The summary starts with operation 0 from placeSummary() and is given 1. The records are left
    // out of the comparison, the layout is not.
    runAndCheckUndo(new RDEditSummaryCommand(document, RDEditSummaryCommand::ChangeSummaryNameId, object, settings),
        false);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getOperation(), 1);
    EXPECT_EQ(summary->getAreaPair(), definition().getGroupAreaPair(1));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Fetched again from the object, because undo may make it show a different definition from the
    // one read above.
    summary = dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getOperation(), 0);
    // A field object that shows no summary is refused.
    RDFieldObject* plain = placeField(report.detail(), RECT{0, 0, 900, 220}, freight());
    EXPECT_EQ(document->executeCommand(
                  new RDEditSummaryCommand(document, RDEditSummaryCommand::ChangeSummaryNameId, plain, settings)),
        Status::NotSupported);
}

} // namespace
