// The summary insert commands through the document's command history: the
// summary goes into its group's footer (the report footer for a group the
// report lacks), shows a suppressed footer, sits on the footer's first
// guideline, reuses an equal summary, comes with the groups it needs; a
// percentage summary moved to an outer group follows it with a lower base.
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "commands/groups/RDInsertSummaryFieldCommand.h"
#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "report/sections/RDGuideline.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

using namespace objectcommandstest;

namespace {

// Runs the insert commands on a report that starts with two groups. Most tests take the report's
// records before a command and hand them to expectUndoGivesBack(), which compares the stored
// report as a whole, so a side effect a test does not name is caught too.
class SummaryInsertCommandsTest : public ObjectCommandsTest {
protected:
    RDReportDefinition& definition() { return report.definition(); }
    // The index counts from 0, while the group number given to insertSum() counts from 1. A sum
    // for group 1 is thus found in groupFooter(0), and one for group 2 in groupFooter(1).
    RDSection* groupFooter(int32_t group) { return report.section(RDAreaPairCode::GroupKind, false, group); }
    // A formula stands for a database field, which a report without a
    // database cannot store.
    // It is made with the report, before any state is taken.
    RDFieldDefinition* freight() const { return m_freight; }
    // Executes a sum of freight over `group`; 0 or the failure.
    uint32_t insertSum(int32_t group)
    {
        return document->executeCommand(
            new RDInsertSummaryCommand(document, group, freight(), 0, nullptr, 0, RDSummaryFieldOptions()));
    }
    // Null for a null object, for an object that is no field object and for a field object showing
    // something other than a summary. The dynamic casts give null in each case, so callers check
    // the result once.
    static const RDSummaryFieldDefinition* summaryOf(RDReportObject* object)
    {
        auto* field = dynamic_cast<RDFieldObject*>(object);
        return field ? dynamic_cast<const RDSummaryFieldDefinition*>(field->getFieldDefinition()) : nullptr;
    }
    // The newest object is the last in drawing order, which is how the tests find the summary a
    // command has just inserted. An empty section gives null, so the tests assert the result
    // before using it.
    static RDReportObject* summaryInsertLastObject(RDSection* section)
    {
        return section->getObjectCount() > 0 ? section->getObject(section->getObjectCount() - 1) : nullptr;
    }
    // This initializer runs while the fixture is constructed, before SetUp. The report belongs to
    // the base class and so already exists when the formula is added.
    RDFieldDefinition* m_freight = report.report.addFormula(u"Freight", u"2");

    // Call this right after the command, because it takes the report's present records as the
    // state that redo must reach. It ends with the command done again, not undone. A failed ASSERT
    // leaves just this helper, and the calling test goes on.
    void expectUndoGivesBack(const Bytes& before)
    {
        const Bytes after = report.records();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), after);
    }
};

TEST_F(SummaryInsertCommandsTest, ASummaryForAGroupTheReportLacksGoesIntoTheReportFooter)
{
    const Bytes before = report.records();
    // The report has groups 1 and 2, so group 3 does not exist and the sum falls back to the
    // report footer. The summary's area pair is then the report's and not a group's.
    ASSERT_EQ(insertSum(3), Status::Ok);
    RDSection* footer = reportFooter();
    ASSERT_EQ(footer->getObjectCount(), 1);
    const RDSummaryFieldDefinition* summary = summaryOf(footer->getObject(0));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getAreaPair(), definition().getReportAreaPair());
    EXPECT_EQ(groupFooter(0)->getObjectCount() + groupFooter(1)->getObjectCount(), 0);
    expectUndoGivesBack(before);
}

TEST_F(SummaryInsertCommandsTest, ASummaryLinesUpUnderItsFieldsFirstObject)
{
    // The detail object spans 2000 to 3100, and the summary in the footer of group 2 takes exactly
    // these left and right edges. Top and bottom are not compared, since the summary stands in
    // another section.
    placeField(report.detail(), RECT{2000, 0, 3100, 220}, freight());
    ASSERT_EQ(insertSum(2), Status::Ok);
    RDReportObject* object = summaryInsertLastObject(groupFooter(1));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getBounds().left, 2000);
    EXPECT_EQ(object->getBounds().right, 3100);
    EXPECT_EQ(summaryOf(object)->getAreaPair(), definition().getGroupAreaPair(1));
}

TEST_F(SummaryInsertCommandsTest, ASuppressedFooterIsShownAndUndoSuppressesItAgain)
{
    RDSection* footer = groupFooter(0);
    RDSectionOptions options = footer->getSectionOptions();
    options.setVisible(0);
    ASSERT_EQ(footer->setSectionOptions(options), Status::Ok);
    // The records are taken after the footer has been suppressed by hand, so undo must bring back
    // the suppressed state and not the visible one the footer had at first.
    const Bytes before = report.records();
    ASSERT_EQ(insertSum(1), Status::Ok);
    EXPECT_EQ(groupFooter(0)->getSectionOptions().visible, 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(groupFooter(0)->getSectionOptions().visible, 0);
    EXPECT_EQ(report.records(), before);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(groupFooter(0)->getSectionOptions().visible, 1);
}

TEST_F(SummaryInsertCommandsTest, InAFooterWithoutGuidelinesTheBaselineSitsOnItsDefaultGuideline)
{
    RDSection* footer = groupFooter(0);
    footer->getDesignOptions().freeFormPlacement = 0;
    // Free-form placement is switched off above, and the footer must have no guideline yet.
    // Otherwise the guideline found later might not be one the insert laid.
    ASSERT_EQ(footer->getGuidelineCount(), 0);
    const Bytes before = report.records();
    ASSERT_EQ(insertSum(1), Status::Ok);
    // Looks up the section and its object afresh on each call, because it runs once after the
    // insert and once after the redo. The baseline is an offset from the object's top: with a top
    // of 40 and a baseline of 160, the guideline would have to stand at 200.
    const auto expectOnGuideline = [this] {
        RDSection* section = groupFooter(0);
        ASSERT_GT(section->getGuidelineCount(), 0);
        RDReportObject* object = summaryInsertLastObject(section);
        ASSERT_NE(object, nullptr);
        int32_t baseline = 0;
        ASSERT_TRUE(object->getBaseline(baseline));
        EXPECT_EQ(object->getBounds().top + baseline, section->getMinGuideline()->getPosition());
    };
    expectOnGuideline();
    const Bytes after = report.records();
    // Undo takes the guidelines laid for the summary away again; redo lays
    // them as the perform did, with the summary's line as high.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.records(), before);
    EXPECT_EQ(groupFooter(0)->getGuidelineCount(), 0);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(report.records(), after);
    expectOnGuideline();
}

TEST_F(SummaryInsertCommandsTest, InsertingTheSameSummaryTwiceReusesItsDefinition)
{
    ASSERT_EQ(insertSum(1), Status::Ok);
    auto* fields = report.report.fields;
    // Counted after the first insert, so the second one must leave the number unchanged. The
    // footer then holds two objects that share one definition, which the comparison of the two
    // pointers below confirms.
    const int32_t summaries = fields->getNSummaryFields();
    ASSERT_EQ(insertSum(1), Status::Ok);
    EXPECT_EQ(fields->getNSummaryFields(), summaries);
    RDSection* footer = groupFooter(0);
    ASSERT_EQ(footer->getObjectCount(), 2);
    EXPECT_EQ(summaryOf(footer->getObject(0)), summaryOf(footer->getObject(1)));
    // The definition stays while one object shows it.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(fields->getNSummaryFields(), summaries);
}

TEST_F(SummaryInsertCommandsTest, TheSummaryDialogsGroupsComeBeforeTheSummaryInOneStep)
{
    const RDGroupOptions added(report.report.addFormula(u"Extra", u"7"), 0, 0);
    CSDWordPairArray pairs;
    ASSERT_TRUE(pairs.addPair(1, 0));
    const Bytes before = report.records();
    // The summary asks for group 3, which exists only once the command has made the group from the
    // options passed along. If the summary came first, it would end up in the report footer, as a
    // sum for a missing group does.
    ASSERT_EQ(document->executeCommand(new RDMultipleSummaryAndGroupsCommand(document, 3, freight(), 0, nullptr, 0,
                  RDSummaryFieldOptions(), {&added}, pairs)),
        Status::Ok);
    ASSERT_EQ(definition().getNGroups(), 3);
    EXPECT_EQ(definition().getGroupAreaPair(2)->getRepeatGroupHeader(), 1);
    RDReportObject* object = summaryInsertLastObject(groupFooter(2));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(summaryOf(object)->getAreaPair(), definition().getGroupAreaPair(2));
    expectUndoGivesBack(before);
    // The list of groups holds a null entry, and the command is refused with NotSupported,
    // although group 1, which the summary asks for, does exist.
    EXPECT_EQ(document->executeCommand(new RDMultipleSummaryAndGroupsCommand(document, 1, freight(), 0, nullptr, 0,
                  RDSummaryFieldOptions(), {nullptr}, pairs)),
        Status::NotSupported);
}

TEST_F(SummaryInsertCommandsTest, ASummaryTheGroupShowsAlreadyIsOnlyMovedToTheRectangle)
{
    // Copied from the first group, so the command finds that group by its options and makes no new
    // one. The equal summary it already shows is then moved and not inserted a second time.
    const RDGroupOptions options(definition().getGroupAreaPair(0)->getGroupOptions());
    ASSERT_EQ(insertSum(1), Status::Ok);
    RDReportObject* object = summaryInsertLastObject(groupFooter(0));
    ASSERT_NE(object, nullptr);
    const RECT placed = object->getBounds();
    const Bytes before = report.records();
    // Moves the object to 3000 and keeps its height, which is the bottom minus the top of the
    // place it had. The footer must still hold one object afterwards.
    const RECT rectangle{3000, 0, 4000, placed.bottom - placed.top};
    LOGFONTW font{};
    ASSERT_EQ(document->executeCommand(new RDInsertSummaryFieldCommand(document, RDInsertSummaryCommand::NameId,
                  freight(), 0, 0, RDSummaryFieldOptions(), font, &options, 0, 0, 0, 1, rectangle)),
        Status::Ok);
    ASSERT_EQ(groupFooter(0)->getObjectCount(), 1);
    EXPECT_EQ(groupFooter(0)->getObject(0)->getBounds().left, 3000);
    expectUndoGivesBack(before);
}

TEST_F(SummaryInsertCommandsTest, ASummaryForOptionsTheReportHasNoGroupForMakesTheGroupFirst)
{
    // No group of the report is built on the formula Extra, so the command has to make a third
    // group before it can place the summary. The new group has index 2, which is where the tests
    // below look for the object.
    const RDGroupOptions options(report.report.addFormula(u"Extra", u"7"), 0, 0);
    const Bytes before = report.records();
    LOGFONTW font{};
    LogicalFont* shared = NewObjectFonts::getFont(&definition(), RDInsertSummaryCommand::SummaryFieldKind);
    ASSERT_NE(shared, nullptr);
    shared->getLogFont(font, false);
    ASSERT_EQ(document->executeCommand(new RDInsertSummaryFieldCommand(document, RDInsertSummaryCommand::NameId,
                  freight(), 0, 0, RDSummaryFieldOptions(), font, &options, 1, 0, 0, 1, RECT{500, 0, 1500, 220})),
        Status::Ok);
    ASSERT_EQ(definition().getNGroups(), 3);
    RDReportObject* object = summaryInsertLastObject(groupFooter(2));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(summaryOf(object)->getAreaPair(), definition().getGroupAreaPair(2));
    EXPECT_EQ(object->getBounds().left, 500);
    expectUndoGivesBack(before);
    // The helper above left the command done again, so one more undo is needed to see the report
    // return to its two groups.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(definition().getNGroups(), 2);
}

TEST_F(SummaryInsertCommandsTest, APercentageSummaryMovedFromTheThirdGroupToTheFirstTakesBaseLevelZero)
{
    // The third group is inserted directly into the definition with index 2, not through a
    // command. The move below is then the only step this test puts into the history.
    auto* third = new RDGroupAreaPair(2, &definition());
    third->setGroupOptions(RDGroupOptions(report.report.addFormula(u"GroupC", u"1"), 0, 1));
    ASSERT_TRUE(definition().insertGroupAreaPair(third));
    RDSummaryFieldDefinition* percentage = nullptr;
    RDSummaryFieldOptions options;
    // The summary belongs to group 3 and takes its percentage of group 2, one level further out.
    // The definition comes back through the last argument of findOrAddSummaryField(), which is why
    // the pointer starts as null.
    options.percentageGroup = 2;
    options.percentageFlag = 1;
    ASSERT_EQ(findOrAddSummaryField(&definition(), third, freight(), 0, nullptr, 0, options, percentage), Status::Ok);
    RDFieldObject* object = placeField(groupFooter(2), RECT{0, 0, 900, 220}, percentage);
    ASSERT_EQ(document->executeCommand(new RDMoveObjectCommand(document, object, groupFooter(0), 0, 0, nullptr, 0, 0,
                  0, 0, 0)),
        Status::Ok);
    RDReportObject* moved = summaryInsertLastObject(groupFooter(0));
    ASSERT_NE(summaryOf(moved), nullptr);
    // In group 1 the old base of 2 would lie inside the summary's own group. The move from group 3
    // to group 1 thus lowers the base from 2 to 0, and undo has to restore both numbers.
    EXPECT_EQ(summaryOf(moved)->getGroupNumber(), 1);
    EXPECT_EQ(summaryOf(moved)->getPercentageGroupNumber(), 0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    RDReportObject* back = summaryInsertLastObject(groupFooter(2));
    ASSERT_NE(summaryOf(back), nullptr);
    EXPECT_EQ(summaryOf(back)->getGroupNumber(), 3);
    EXPECT_EQ(summaryOf(back)->getPercentageGroupNumber(), 2);
}

} // namespace
