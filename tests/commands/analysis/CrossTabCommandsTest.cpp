// Formatting a cross-tab as the cross-tab expert does, through the
// document's history: a new description rebuilds the grid, undo gives back
// the objects' formats, group sorts follow their summaries, a replaced
// group is reported before and after; a grid style styles each row, column
// and cell by its level and adds nothing where the objects match it.
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "commands/analysis/GridStyleFollowUps.h"
#include "commands/analysis/RDChangeCrossTabObjectCommand.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/text/RDTextObject.h"
#include "report/editing/RDChangeData.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace objectcommandstest;

namespace {

// Runs cross-tab format changes through the document's command history and checks the live grid
// after execute, undo and redo. The usual path is to fill a description from the grid, edit it,
// wrap it in a command and execute that on the document. A change rebuilds what the cross-tab
// holds, so headings, labels, cells and summaries are asked for again after a step, and a pointer
// from before it serves at most for comparing addresses. Formats and groupings set directly on the
// grid stay outside the history, so one undo takes back one description change and leaves them in
// place.
class CrossTabCommandsTest : public ObjectCommandsTest {
protected:
    // The base set-up has to run first, since the report and its header section come from it. The
    // tests count on what the helper builds: one row group, one column group and one summing
    // summary, which makes two rows by two columns, with number 0 the grand total and number 1 the
    // group.
    void SetUp() override
    {
        ObjectCommandsTest::SetUp();
        grid = crossTab(reportHeader(), RECT{0, 0, 4000, 1500});
    }

    RDCrossTabDefinition& definition() const { return *grid->getCrossTabDefinition(); }
    RDFieldDefinition* field(const char16_t* table, const char16_t* name, int32_t type)
    {
        return report.report.addDatabaseField(table, name, type);
    }
    // Groupings are added to the one the fixture has, so a count of 3 gives four groups and, with
    // the grand total, five rows. The count may be at most 4, the length of the name list. A
    // failed ASSERT leaves just this helper and not the calling test, which is why a caller that
    // depends on the size checks the row count itself.
    void addRowGroupings(int32_t count)
    {
        const char16_t* names[] = {u"city", u"postal", u"street", u"phone"};
        for (int32_t n = 0; n < count; ++n)
            ASSERT_EQ(definition().addRowGrouping(field(u"customers", names[n], RDFieldDefinition::StringType)),
                Status::Ok);
    }
    // The column counterpart, with the same limit of four names: a count of 3 gives five columns.
    void addColumnGroupings(int32_t count)
    {
        const char16_t* names[] = {u"year", u"quarter", u"month", u"week"};
        for (int32_t n = 0; n < count; ++n)
            ASSERT_EQ(definition().addColumnGrouping(field(u"orders", names[n], RDFieldDefinition::StringType)),
                Status::Ok);
    }
    // Uses EXPECT because ASSERT needs a function that returns nothing. After a failed fill the
    // test is marked failed but still goes on with the description it gets.
    std::unique_ptr<CrossTabDescription> described() const
    {
        auto description = std::make_unique<CrossTabDescription>();
        EXPECT_EQ(grid->fillDescription(*description), Status::Ok);
        return description;
    }
    // Gives null both when the grid has no such cell and when the summary's object is not a field
    // object. The object belongs to the grid as it stands now, so call this again after an
    // execute, undo or redo.
    RDFieldObject* cellObject(int32_t row, int32_t column, int32_t summary = 0) const
    {
        RDGridCell* cell = grid->getCell(row, column);
        return cell ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(summary)) : nullptr;
    }
    // Field objects hold their colour in a font colour and text objects hold it directly, so the
    // kind is tried first. The object must be one of these two kinds, as the result of the second
    // cast is used without a check.
    static uint32_t colourOf(const RDReportObject* object)
    {
        if (const auto* field = dynamic_cast<const RDFieldObject*>(object))
            return field->getFontColour()->getColour();
        return dynamic_cast<const RDTextObject*>(object)->getTextColour();
    }
    uint32_t execute(CSCommand* command) { return document->executeCommand(command); }
    // The command goes to the document as a raw pointer. The formula test frees its descriptions
    // after executing and still undoes and redoes, so the command must not come to depend on the
    // caller's description once it has run.
    RDChangeCrossTabMultipleCommand* formatWith(const CrossTabDescription& description)
    {
        return new RDChangeCrossTabMultipleCommand(document, grid, description);
    }
    // Entries whose text and field parts take colours base + 2n and
    // base + 2n + 1.
    static TextAndFieldLabelInGridFmtArray labelStyles(int32_t count, uint32_t base)
    {
        TextAndFieldLabelInGridFmtArray styles;
        for (int32_t n = 0; n < count; ++n) {
            auto entry = std::make_unique<TextAndFieldLabelInGridFmt>();
            // Text and field parts get different colours so that a test can tell from one colour
            // both the entry and the part it came from. With a count of 3 and base 0x10 the texts
            // take 0x10, 0x12, 0x14 and the fields 0x11, 0x13, 0x15.
            entry->textPart.colour = base + 2 * static_cast<uint32_t>(n);
            entry->fieldPart.colour = base + 2 * static_cast<uint32_t>(n) + 1;
            styles.push_back(std::move(entry));
        }
        return styles;
    }
    // The options an object already has: its colour, alignment and border.
    static std::unique_ptr<ObjectInGridFmtOptions> matching(const RDReportObject& object)
    {
        auto options = std::make_unique<ObjectInGridFmtOptions>();
        options->colour = colourOf(&object);
        options->horizontalAlignment = object.getObjectFormat()->getHorizontalAlignment();
        dynamic_cast<const RDAdornmentTypeInstance*>(object.getAdornmentType())->toBorderAttributes(options->border);
        return options;
    }

    // This pointer is used across execute and undo without being fetched again, so a change has to
    // keep the cross-tab object itself and rebuild only what is inside it.
    RDCrossTabObject* grid = nullptr;
};

TEST_F(CrossTabCommandsTest, ADescriptionChangeAndItsUndoGiveBackTheCellObjectsFormatsWithHighlightingAndFonts)
{
    RDFieldObject* object = cellObject(1, 1);
    ASSERT_NE(object, nullptr);
    // Colour, font and highlighting are set on the object directly, before the description is
    // filled. The single undo below therefore takes back only the change of operation, and these
    // formats must turn up on the object the undo rebuilds.
    ASSERT_EQ(object->setTextColour(0x0000FF), Status::Ok);
    LogicalFont* serif = report.definition().getFontManager()->getFont(u"Liberation Serif", 0x20, 2, 280, 0, 0, 0, 700);
    ASSERT_NE(serif, nullptr);
    ASSERT_EQ(object->changeTextFont(serif), Status::Ok);
    ASSERT_EQ(object->addHighlightingItem(new CurrentFieldHighlightingItem()), Status::Ok);

    auto description = described();
    description->summarizedFields[0].operation = RDSummaryFieldDefinitionBase::CountOperation;
    ASSERT_EQ(execute(formatWith(*description)), Status::Ok);
    // Looks the summary up at every call, because the change and its undo may each put another
    // summary field in its place.
    auto summaryOf = [this] { return dynamic_cast<RDSummaryFieldDefinitionBase*>(definition().getSummaryField(0)); };
    EXPECT_EQ(summaryOf()->getOperation(), RDSummaryFieldDefinitionBase::CountOperation);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(summaryOf()->getOperation(), RDSummaryFieldDefinitionBase::SumOperation);
    RDFieldObject* restored = cellObject(1, 1);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(colourOf(restored), 0x0000FFu);
    ASSERT_NE(restored->getFieldFont(), nullptr);
    EXPECT_EQ(restored->getFieldFont()->getFace()->getName(), CString(u"Liberation Serif"));
    EXPECT_EQ(restored->getFieldFont()->getSize(), 280);
    EXPECT_EQ(restored->getFieldFont()->getWeight(), 700);
    EXPECT_EQ(restored->getHighlightingItemList().getSize(), 1);

    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(summaryOf()->getOperation(), RDSummaryFieldDefinitionBase::CountOperation);
    CString name;
    // After the redo the command must be back on the undo side of the history, under its own name.
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Format Cross-Tab"));
}

TEST_F(CrossTabCommandsTest, ATopNGroupSortFollowsItsSummaryWhenReorderedAndIsResetWhenItGoes)
{
    // Added behind the fixture's summary, the quantity becomes summary number 1, which is the
    // number the sort key below refers to.
    ASSERT_EQ(definition().addSummary(field(u"order_lines", u"quantity", RDFieldDefinition::NumberType), 0, nullptr,
                  0, 0, 0),
        Status::Ok);
    auto description = described();
    ASSERT_EQ(description->summarizedFields.size(), 2u);
    RDGroupOptions& sorted = description->rowGroups[0]->options;
    ASSERT_TRUE(sorted.getSortKeys().addPair(RDGroupOptions::Descending, 1));
    sorted.setGroupSortOptions(3, 1, 0);
    ASSERT_EQ(execute(formatWith(*description)), Status::Ok);

    auto sortOf = [this] { return definition().getRowGroupCondition(0); };
    // Reads the first sort key of the group as it is now, as a pair of direction and summary
    // number. The number of keys is checked separately, since a second key would not show here.
    auto keyOf = [&sortOf] {
        DWORD direction = 0;
        DWORD summary = 0;
        sortOf()->getSortKeys().getAt(0, direction, summary);
        return std::pair<DWORD, DWORD>{direction, summary};
    };
    ASSERT_EQ(sortOf()->getSortKeys().getSize(), 1);
    EXPECT_EQ(keyOf(), (std::pair<DWORD, DWORD>{RDGroupOptions::Descending, 1}));

    // The quantity moves to the front: the sort follows it to number 0.
    auto swapped = described();
    // Only the summaries trade places; the sort key in the description is left as it was filled.
    // The step from number 1 to number 0 thus has to be made by the command.
    std::swap(swapped->summarizedFields[0], swapped->summarizedFields[1]);
    ASSERT_EQ(execute(formatWith(*swapped)), Status::Ok);
    ASSERT_EQ(sortOf()->getSortKeys().getSize(), 1);
    EXPECT_EQ(keyOf(), (std::pair<DWORD, DWORD>{RDGroupOptions::Descending, 0}));
    EXPECT_EQ(sortOf()->getTopN(), 3);

    // Without the quantity the group is sorted by no summary and cut nowhere.
    auto removed = described();
    // The quantity stands at number 0 since the swap, so this removes the summary the group is
    // sorted by. The other summary then moves up to number 0, and a key left behind would quietly
    // sort by it, hence the check that no key remains.
    removed->summarizedFields.erase(removed->summarizedFields.begin());
    ASSERT_EQ(execute(formatWith(*removed)), Status::Ok);
    EXPECT_EQ(sortOf()->getSortKeys().getSize(), 0);
    EXPECT_EQ(sortOf()->getTopN(), 0);
    EXPECT_EQ(sortOf()->getDiscardOthers(), 0);
    EXPECT_EQ(sortOf()->getTopNPercent(), 0.0);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Undo returns to the state after the swap, so the key names summary 0 and not the 1 it had at
    // first.
    EXPECT_EQ(keyOf(), (std::pair<DWORD, DWORD>{RDGroupOptions::Descending, 0}));
    EXPECT_EQ(sortOf()->getTopN(), 3);
}

TEST_F(CrossTabCommandsTest, AReplacedRowGroupIsReportedRemovedBeforeAndChangedAfterAndTheOtherWayOnUndo)
{
    RDFieldDefinition* country = definition().getRowGroupCondition(0)->getConditionField()
        ? static_cast<RDFieldDefinition*>(definition().getRowGroupCondition(0)->getConditionField())
        : nullptr;
    RDFieldDefinition* city = field(u"customers", u"city", RDFieldDefinition::StringType);
    auto description = described();
    description->rowGroups[0]->options = RDGroupOptions(city, 0, 0);
    // The objects the records name, while they live.
    std::vector<std::pair<int32_t, const RDReportObject*>> named;
    // The hook hears every hint the view gets and keeps the two kinds under test. A record of
    // another type is stored with a null object, so it fails the comparison instead of going
    // unnoticed. The stored pointers are compared as addresses and not followed, since a removed
    // heading may be gone by then.
    report.view.inspect = [&named](int32_t hint, CObject* record) {
        if (hint != RDChangeCrossTabObjectCommand::ObjectRemovedHint
            && hint != RDChangeCrossTabObjectCommand::GroupChangedHint)
            return;
        const auto* data = dynamic_cast<RDChangeObjectData*>(record);
        named.push_back({hint, data ? data->getObject() : nullptr});
    };
    const auto removed = RDChangeCrossTabObjectCommand::ObjectRemovedHint;
    const auto changed = RDChangeCrossTabObjectCommand::GroupChangedHint;
    const auto row = RDChangeCrossTabObjectCommand::RowGroupKind;
    using Named = std::vector<std::pair<int32_t, const RDReportObject*>>;

    const RDReportObject* oldHeading = grid->getRow(1)->getHeading();
    ASSERT_EQ(execute(new RDChangeCrossTabMultipleCommand(document, grid, *description, 1, row, 1, row, 1)),
        Status::Ok);
    EXPECT_EQ(definition().getRowGroupCondition(0)->getConditionField(), city);
    const RDReportObject* newHeading = grid->getRow(1)->getHeading();
    // Comparing the whole list checks order and number too: the old heading is reported removed
    // first, then the new one changed, and an additional report of either kind would fail.
    EXPECT_EQ(named, (Named{{removed, oldHeading}, {changed, newHeading}}));

    // Emptied so that the list below holds the reports of the undo alone.
    named.clear();
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(definition().getRowGroupCondition(0)->getConditionField(), country);
    EXPECT_EQ(named, (Named{{removed, newHeading}, {changed, grid->getRow(1)->getHeading()}}));
    // The hook refers to a list local to this test, so it must be taken off before the list goes
    // out of scope.
    report.view.inspect = nullptr;
}

TEST_F(CrossTabCommandsTest, UndoAfterTheSummarizedFormulaWasDeletedAndMadeAgainFindsTheNewFormulaByName)
{
    RDFieldDefinition* bonus = report.report.addFormula(u"Bonus", u"2");
    ASSERT_NE(bonus, nullptr);
    auto withBonus = described();
    CrossTabDescription::SummaryEntry entry;
    entry.field = bonus;
    entry.operation = RDSummaryFieldDefinitionBase::SumOperation;
    withBonus->summarizedFields.push_back(entry);
    const size_t summaries = withBonus->summarizedFields.size();
    ASSERT_EQ(execute(formatWith(*withBonus)), Status::Ok);
    ASSERT_EQ(definition().getSummaryCount(), static_cast<int16_t>(summaries));
    // The summary is taken out by a second change, so that the formula is no longer summarized
    // when it is deleted. The history then holds three steps: summary added, summary removed,
    // formula deleted.
    auto withoutBonus = described();
    withoutBonus->summarizedFields.pop_back();
    ASSERT_EQ(execute(formatWith(*withoutBonus)), Status::Ok);
    // Both descriptions go before the formula does, because the entry pushed above holds a plain
    // pointer to it.
    withBonus.reset();
    withoutBonus.reset();

    // The formula goes and comes back as another definition of the same name.
    ASSERT_EQ(execute(new RDDeleteFormulaCommand(document, u"Bonus", u"2", 0)), Status::Ok);
    ASSERT_EQ(report.report.fields->findFormulaFieldByName(u"Bonus"), nullptr);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    RDFieldDefinition* again = report.report.fields->findFormulaFieldByName(u"Bonus");
    ASSERT_NE(again, nullptr);

    // Undoing the removal needs the summarized field again, but the definition it first had was
    // deleted. The result is compared with the formula looked up by name, and not with the first
    // pointer, which may no longer be valid.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_EQ(definition().getSummaryCount(), static_cast<int16_t>(summaries));
    // The entry was added at the end, so its number is one less than the count: with the fixture's
    // summary and this one, number 1 of two.
    const auto* shown = dynamic_cast<RDSummaryFieldDefinitionBase*>(definition().getSummaryField(
        static_cast<int32_t>(summaries) - 1));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSummarizedField(), again);
    EXPECT_EQ(shown->getOperation(), RDSummaryFieldDefinitionBase::SumOperation);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(definition().getSummaryCount(), static_cast<int16_t>(summaries - 1));
    // The first undo brings the summary back once more and the second takes back the change that
    // added it, which leaves the count one lower, as before the test's first command.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(definition().getSummaryCount(), static_cast<int16_t>(summaries - 1));
}

TEST_F(CrossTabCommandsTest, ATransposedDescriptionPivotsTheGridAndUndoGivesItsGroupingsBack)
{
    RDFieldDefinitionInterface* country = definition().getRowGroupCondition(0)->getConditionField();
    RDFieldDefinitionInterface* region = definition().getColumnGroupCondition(0)->getConditionField();
    auto description = described();
    description->transpose();
    ASSERT_EQ(execute(formatWith(*description)), Status::Ok);
    ASSERT_EQ(definition().countRowGroupings(), 1);
    ASSERT_EQ(definition().countColumnGroupings(), 1);
    EXPECT_EQ(definition().getRowGroupCondition(0)->getConditionField(), region);
    EXPECT_EQ(definition().getColumnGroupCondition(0)->getConditionField(), country);
    // The heading and its field show that the pivot reached the grid's objects and not just the
    // definition's groupings.
    ASSERT_NE(grid->getColumn(1)->getHeading(), nullptr);
    EXPECT_NE(grid->getColumn(1)->getHeading()->getFieldDefinition(), nullptr);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(definition().getRowGroupCondition(0)->getConditionField(), country);
    EXPECT_EQ(definition().getColumnGroupCondition(0)->getConditionField(), region);
}

TEST_F(CrossTabCommandsTest, ATallerCrossTabGrowsItsSectionAndUndoGivesTheHeightBack)
{
    const int32_t before = reportHeader()->getHeight();
    auto description = described();
    for (const char16_t* name : {u"city", u"postal", u"street"}) {
        RDGroupOptions options(field(u"customers", name, RDFieldDefinition::StringType), 0, 0);
        // Three groups join the existing one, so with the grand total the grid must come to five
        // rows.
        ASSERT_EQ(description->addRowGroup(options, 0xFFFFFFFF, CString(name)), Status::Ok);
    }
    ASSERT_EQ(execute(formatWith(*description)), Status::Ok);
    EXPECT_EQ(grid->getRowCount(), 5);
    EXPECT_GT(reportHeader()->getHeight(), before);
    // Growing is not enough: the section must reach at least to the lower edge of the cross-tab,
    // or the grid would stick out of it.
    EXPECT_GE(reportHeader()->getHeight(), grid->getOuterBounds().bottom);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(grid->getRowCount(), 2);
    EXPECT_EQ(reportHeader()->getHeight(), before);
}

TEST_F(CrossTabCommandsTest, AChangeTheCrossTabRefusesPartWayIsTakenBackWhole)
{
    auto description = described();
    description->suppressRowGrandTotals = 1;
    description->showSummaryLabels = 1;
    // The two settings above are ones the cross-tab can take, while an orientation of 7 is there
    // to be refused. Whatever was applied before the refusal has to be rolled back, so the flag
    // and the row count are checked against their old values.
    description->summaryOrientation = 7;
    const int32_t rows = grid->getRowCount();
    EXPECT_NE(execute(formatWith(*description)), Status::Ok);
    EXPECT_EQ(grid->getCrossTabStyle()->suppressRowGrandTotals, 0);
    EXPECT_EQ(grid->getRowCount(), rows);
    CString name;
    // The fixture builds its grid without commands, so the history was empty, and a failed command
    // must not leave an entry that could be undone.
    EXPECT_FALSE(document->getUndoCommandName(name));
}

TEST_F(CrossTabCommandsTest, FiveRowsOfThreeEntriesTakeEntriesZeroOneTwoTwoTwo)
{
    addRowGroupings(3);
    ASSERT_EQ(grid->getRowCount(), 5);
    std::vector<uint32_t> before;
    for (int32_t i = 0; i < 5; ++i) {
        RDGridGroup* row = grid->getRow(i);
        before.push_back(row->getHeading() ? colourOf(row->getHeading()) : 0);
    }
    auto description = described();
    description->rowStylesEnabled = 1;
    description->rowStyles = labelStyles(3, 0x10);
    auto* command = formatWith(*description);
    ASSERT_EQ(execute(command), Status::Ok);
    int32_t headings = 0;
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Rows past the end of the list reuse its last entry. Rows 0 to 4 take entries 0, 1, 2, 2,
        // 2, so their headings become 0x11, 0x13, 0x15, 0x15 and 0x15.
        const uint32_t entry = static_cast<uint32_t>(std::min(i, 2));
        RDGridGroup* row = grid->getRow(i);
        if (row->getHeading()) {
            ++headings;
            EXPECT_EQ(colourOf(row->getHeading()), 0x10 + 2 * entry + 1);
        }
        if (row->getTotalLabel() && row->getTotalLabel()->getWidth() > 0) {
            EXPECT_EQ(colourOf(row->getTotalLabel()), 0x10 + 2 * entry);
        }
    }
    // Without this count the loop would pass even if the rows had no headings, since it skips a
    // missing one.
    EXPECT_EQ(headings, 5);
    // More than one child means that the styles were added as commands of their own beside the
    // rebuild; the undo below must take back all of them in one step.
    EXPECT_GT(command->getCommandCount(), 1);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    for (int32_t i = 0; i < 5; ++i) {
        RDGridGroup* row = grid->getRow(i);
        if (row->getHeading()) {
            EXPECT_EQ(colourOf(row->getHeading()), before[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(CrossTabCommandsTest, ARowListOfOneEntryStylesOnlyTheGrandTotalRowAndALabelWithoutWidthIsPassedOver)
{
    addRowGroupings(1);
    RDGridGroup* first = grid->getRow(1);
    ASSERT_NE(first->getHeading(), nullptr);
    const uint32_t headingBefore = colourOf(first->getHeading());
    auto description = described();
    description->rowStylesEnabled = 1;
    description->rowStyles = labelStyles(1, 0x40);
    ASSERT_EQ(execute(formatWith(*description)), Status::Ok);
    // With a single entry the last one is not repeated for the rows below, unlike the list of
    // three above, so the first group's heading keeps its colour.
    EXPECT_EQ(colourOf(grid->getRow(1)->getHeading()), headingBefore);
    RDReportObject* grandLabel = grid->getRow(0)->getTotalLabel();
    ASSERT_NE(grandLabel, nullptr);
    EXPECT_EQ(colourOf(grandLabel), 0x40u);
    ASSERT_EQ(document->undoCommand(), Status::Ok);

    // A label without width gets nothing; the headings beside it do.
    RDReportObject* label = grid->getRow(0)->getTotalLabel();
    const uint32_t labelBefore = colourOf(label);
    label->setWidth(0);
    TextAndFieldLabelInGridFmtArray styles = labelStyles(3, 0x40);
    auto* composite = new RDMultipleCommandCommand(document, -1);
    // The style commands are gathered straight into a composite, without a description change, so
    // no rebuild comes between setting the width to 0 and styling the label.
    ASSERT_EQ(addRowStyleCommands(*composite, *grid, styles), Status::Ok);
    ASSERT_EQ(execute(composite), Status::Ok);
    EXPECT_EQ(colourOf(grid->getRow(0)->getTotalLabel()), labelBefore);
    EXPECT_EQ(colourOf(grid->getRow(0)->getHeading()), 0x41u);
    // Row 1 takes the field part of entry 1: 0x40 + 2 * 1 + 1 = 0x43.
    EXPECT_EQ(colourOf(grid->getRow(1)->getHeading()), 0x43u);
}

TEST_F(CrossTabCommandsTest, TheCellOfRowOneAndColumnFourTakesEntryFive)
{
    addColumnGroupings(3);
    ASSERT_EQ(grid->getColumnCount(), 5);
    auto description = described();
    description->cellStylesEnabled = 1;
    // Nine entries form a table of three row levels by three column levels, stored row by row. The
    // colour is the entry's own number plus 0x100, so a cell shows which entry it took.
    for (uint32_t n = 0; n < 9; ++n) {
        auto entry = std::make_unique<ObjectInGridFmtOptions>();
        entry->colour = 0x100 + n;
        entry->horizontalAlignment = cellObject(0, 0)->getObjectFormat()->getHorizontalAlignment();
        description->cellStyles.push_back(std::move(entry));
    }
    ASSERT_EQ(execute(formatWith(*description)), Status::Ok);
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
            SCOPED_TRACE(testing::Message() << r << ", " << c);
            // Levels beyond the second share the last one, so the entry is 3 * min(row, 2) +
            // min(column, 2). Row 1 and column 4 give 3 + 2 = 5, colour 0x105.
            EXPECT_EQ(colourOf(cellObject(r, c)), 0x100u + 3 * std::min(r, 2) + std::min(c, 2));
        }
    }
    EXPECT_EQ(colourOf(cellObject(1, 4)), 0x105u);
}

TEST_F(CrossTabCommandsTest, AStyleTheObjectsMatchAddsNoChildrenAndLaysNothingOutAgain)
{
    // An unchanged description is executed first to learn which hints a bare rebuild sends, then
    // undone so that the styled change starts from the same state.
    auto plain = described();
    report.view.heard.clear();
    ASSERT_EQ(execute(formatWith(*plain)), Status::Ok);
    const std::vector<int32_t> plainHints = report.view.hints();
    ASSERT_EQ(document->undoCommand(), Status::Ok);

    auto description = described();
    description->cellStylesEnabled = 1;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            RDFieldObject* object =
                cellObject(std::min(r, grid->getRowCount() - 1), std::min(c, grid->getColumnCount() - 1));
            description->cellStyles.push_back(matching(*object));
        }
    }
    description->rowStylesEnabled = 1;
    for (int32_t i = 0; i < 2; ++i) {
        RDGridGroup* row = grid->getRow(i);
        auto entry = std::make_unique<TextAndFieldLabelInGridFmt>();
        // A cleared flag leaves that part of the entry out, so the labels are not styled; the
        // field part counts where the row has a heading to match.
        entry->textPartFlag = 0;
        entry->fieldPartFlag = row->getHeading() ? 1 : 0;
        if (row->getHeading()) {
            std::unique_ptr<ObjectInGridFmtOptions> same = matching(*row->getHeading());
            entry->fieldPart.colour = same->colour;
            entry->fieldPart.horizontalAlignment = same->horizontalAlignment;
            entry->fieldPart.border = same->border;
        }
        description->rowStyles.push_back(std::move(entry));
    }
    auto* command = formatWith(*description);
    // Cleared just before executing, so that the hints compared below come from this command
    // alone.
    report.view.heard.clear();
    ASSERT_EQ(execute(command), Status::Ok);
    // The one child is the rebuild itself. As the options equal what the objects already have, no
    // style command is added, and the hints must be the same as those of the unstyled change.
    EXPECT_EQ(command->getCommandCount(), 1);
    EXPECT_EQ(report.view.hints(), plainHints);
}

} // namespace
