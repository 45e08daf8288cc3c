// Every object command runs through the document's command history: undo
// gives back the definition's records as they were before it, redo those
// after it.
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDReorderGroupAreaPairCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "commands/objects/RDClearObjectCommand.h"
#include "commands/objects/RDMoveObjectOrderCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <functional>

using namespace objectcommandstest;

namespace {

// Each row builds its report's contents and the command in one call, because the command holds
// pointers into that one report. A row can't be run against a second report without calling make
// again.
struct ObjectCommandRecordsCase {
    const char* name;
    // Prepares the report and makes the command.
    std::function<CSCommand*(EditedReport&)> make;
};

RDGroupOptions objectCommandRecordsGroup(EditedReport& report)
{
    return RDGroupOptions(report.report.addFormula(u"Extra", u"7"), 0, 1);
}

const std::vector<ObjectCommandRecordsCase>& objectCommandRecordsCases()
{
    // The lambdas capture nothing and get the report as an argument, so one static table can serve
    // fresh reports.
    static const std::vector<ObjectCommandRecordsCase> cases = {
        {"clear object on a guideline",
            [](EditedReport& r) -> CSCommand* {
                RDGuideline* guideline = r.detail()->addGuideline(100);
                placeText(r.detail(), RECT{2000, 100, 2500, 300}, u"Beside");
                // The text to clear is the second of three and the only one given the guideline.
                // Undo therefore has to restore both its place between its neighbours and its tie
                // to the guideline, not just add a text at the end.
                RDTextObject* object = placeText(r.detail(), RECT{0, 100, 500, 300}, u"Cleared", guideline);
                placeText(r.detail(), RECT{900, 0, 1200, 50}, u"After");
                return new RDClearObjectCommand(r.report.document, object, 0);
            }},
        {"move object into a lower section",
            [](EditedReport& r) -> CSCommand* {
                RDTextObject* object = placeText(r.detail(), RECT{0, 0, 500, 200}, u"Moved");
                return new RDMoveObjectCommand(r.report.document, object,
                    r.section(RDAreaPairCode::ReportKind, false), 100, 3000, nullptr, 0, 0, 0, 0, 0);
            }},
        {"move object in its section",
            [](EditedReport& r) -> CSCommand* {
                place(r.detail(), RECT{0, 0, 100, 100});
                TestObject* object = place(r.detail(), RECT{200, 0, 300, 100});
                // The target is the object's own section, so the move changes position without
                // changing the owner, unlike the row above.
                return new RDMoveObjectCommand(r.report.document, object, r.detail(), 250, 10, nullptr, 0, 0, 0, 0,
                    0);
            }},
        {"clipped to the column",
            [](EditedReport& r) -> CSCommand* {
                // These two settings are changed directly, not through a command. That is fine
                // here because the test takes its first records after make returns, so undo is not
                // expected to revert them.
                r.definition().setReportKind(2);
                r.definition().getMultiColumnInfo().detailWidth = 2000;
                TestObject* object = place(r.detail(), RECT{0, 0, 100, 200}, TestObject::Kind::text);
                // The new right edge, 2050, lies 50 beyond the detail width of 2000 set above,
                // while the left edge, 1950, is still inside it.
                return new RDChangeObjectBoundsCommand(r.report.document, object, RECT{1950, 0, 2050, 200}, nullptr,
                    0, 0, 0, 0, 0, 0, 0, 0, 0);
            }},
        {"object order",
            [](EditedReport& r) -> CSCommand* {
                TestObject* object = place(r.detail(), RECT{0, 0, 100, 100});
                place(r.detail(), RECT{200, 0, 300, 100});
                place(r.detail(), RECT{400, 0, 500, 100});
                // The first of the three objects is the one moved, so the order has something to
                // change; the test rejects a command that leaves the records as they were.
                return new RDMoveObjectOrderCommand(r.report.document, object,
                    RDMoveObjectOrderCommand::MoveToFrontNameId);
            }},
    };
    return cases;
}

class ObjectCommandRecordsTest : public ObjectCommandsTest {};

TEST_F(ObjectCommandRecordsTest, UndoGivesBackTheRecordsBeforeAndRedoThoseAfter)
{
    for (const ObjectCommandRecordsCase& entry : objectCommandRecordsCases()) {
        SCOPED_TRACE(entry.name);
        // A new report for each row keeps the rows independent and starts each with an empty
        // history, which the index check of 0 below relies on.
        EditedReport edited;
        CSCommand* command = entry.make(edited);
        ASSERT_NE(command, nullptr);
        Bytes before = edited.records();
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(edited.report.document->executeCommand(command), Status::Ok);
        Bytes after = edited.records();
        // Without this, a command that did nothing would pass the undo and redo comparisons.
        EXPECT_NE(after, before);
        ASSERT_EQ(edited.report.document->getCommandHistory().getCurrentIndex(), 0);
        ASSERT_EQ(edited.report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(edited.records(), before);
        ASSERT_EQ(edited.report.document->redoCommand(), Status::Ok);
        EXPECT_EQ(edited.records(), after);
        // The second undo starts from what redo left behind, so it catches a redo that restores
        // the records but not what the command needs to go back again.
        ASSERT_EQ(edited.report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(edited.records(), before);
        // The section list is in the report's order again.
        std::vector<RDSection*> listed;
        for (int32_t i = 0; i < edited.definition().getSections().getSize(); ++i)
            listed.push_back(edited.definition().getSections().section(i));
        // Section pointers listed after the last undo are compared with those of a fresh rebuild.
        // Identity is checked, not content, so a section replaced by an equal copy would fail too.
        edited.definition().rebuildSectionList();
        ASSERT_EQ(edited.definition().getSections().getSize(), static_cast<int32_t>(listed.size()));
        for (int32_t i = 0; i < edited.definition().getSections().getSize(); ++i)
            EXPECT_EQ(edited.definition().getSections().section(i), listed[i]);
    }
}

TEST_F(ObjectCommandRecordsTest, ASeriesOfEditsUndoesToTheStartAndRedoesToTheEnd)
{
    Bytes start = report.records();
    RDTextObject* object = placeText(report.detail(), RECT{0, 0, 400, 200}, u"Edited");
    // Made before the first state is taken: its field belongs to the report from now on.
    const RDGroupOptions group = objectCommandRecordsGroup(report);
    Bytes withObject = report.records();
    std::vector<Bytes> states{withObject};
    // The assertion returns from the lambda only, so a command that fails adds no state and the
    // test carries on. With every command succeeding, states[i] holds the records after command i,
    // and states[0] those before the first.
    auto run = [&](CSCommand* command) {
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        states.push_back(report.records());
    };
    RDReportDefinition& d = report.definition();
    run(new RDChangeSectionHeightCommand(document, report.detail(), 3000, true));
    run(new RDMoveObjectCommand(document, object, report.section(RDAreaPairCode::ReportKind, true), 0, 500, nullptr,
        0, 0, 0, 0, 0));
    run(new RDInsertGroupAreaPairCommand(document, group, 0, 0, 0));
    // The pairs are looked up when this command is built, after the insert has run, so the indexes
    // count the group just added. The order 2, 0, 1 brings the third pair to the front.
    run(new RDReorderGroupAreaPairCommand(document,
        {d.getGroupAreaPair(2), d.getGroupAreaPair(0), d.getGroupAreaPair(1)}));
    // Clearing comes last, so undo has to bring the object back before it can undo the earlier
    // move of it. From here on the test compares records only and does not use the object pointer
    // again.
    run(new RDClearObjectCommand(document, object, 0));

    // Five commands give six states: i runs from 5 down to 1, and undoing command 5 must give
    // states[4].
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), states[i - 1]) << "after undoing command " << i;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), states[i]) << "after redoing command " << i;
    }
    EXPECT_NE(start, states.back());
}

} // namespace
