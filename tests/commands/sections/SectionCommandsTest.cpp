// The section commands run through the document's command history on a
// report of two groups and two detail sections: each perform changes the
// report, its undo gives back the records as they were and its redo those
// after it; heights, guidelines, object tops and the end sections of lines
// and boxes come back with them.
#include "commands/sections/MakeSectionGrowCommand.h"
#include "commands/sections/RDDeleteSectionCommand.h"
#include "commands/sections/RDFormatSectionCommand.h"
#include "commands/sections/RDFormatSectionOptionsCommand.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "commands/sections/RDMoveSectionCommand.h"
#include "commands/sections/RDSectionClearCommandMaker.h"
#include "commands/sections/RDSectionCommands.h"
#include "commands/sections/SectionCommandCreators.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "objects/drawing/DrawingObjectKinds.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "report/objects/RDReportObjectKinds.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDRulerDefinition.h"
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include <functional>
#include <memory>

using namespace styletest;

namespace {

// A line (a box with `box`) from (left, top) of `start` to (endX, endY) of
// `end`.
RDReportObject* sectionCommandsDrawing(bool box, RDSection* start, int32_t left, int32_t top, RDSection* end,
    int32_t endX, int32_t endY)
{
    RDDrawingObject* object = nullptr;
    if (box)
        object = new RDBoxObject(start, left, top, end, endX, endY, 1, 20, 0, false, 0xFFFFFFFF, false, false);
    else
        object = new RDLineObject(start, left, top, end, endX, endY, 1, 20, 0, false);
    // From here on the start section holds the object, and the returned pointer is only for
    // looking at it: no test deletes it.
    start->addObject(object);
    // Its height reaches down to its end, as a read report's does.
    object->updateExtent(start, left, top);
    return object;
}

// Positions come in the order the section holds its guidelines, with no sorting here, so a caller
// that doesn't care about the order has to sort them first.
std::vector<int32_t> sectionCommandsGuidelinePositions(const RDSection* section)
{
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i)
        positions.push_back(section->getGuidelineAt(i)->getPosition());
    return positions;
}

// The real kinds of field, text, line and box object for the life of the
// object, so that a section keeps its objects in their stored form; the
// kinds of the report tests' doubles come back after it.
class SectionCommandsRealKinds {
public:
    // What is installed now must be read before the real kinds go in. The other way round, the
    // destructor would put the real kinds back and later tests would lose their doubles.
    SectionCommandsRealKinds()
    {
        for (uint16_t tag : Tags)
            m_previous.push_back({tag, RDReportObjectKinds::makerForRecord(tag), RDReportObjectKinds::readerForRecord(tag)});
        installFieldObjectKinds();
        installTextObjectKinds();
        installDrawingObjectKinds();
    }
    // Puts back by tag what the constructor noted. A null maker is reinstalled as null, which
    // takes the real kind out again. The box double also needs its runtime class, which Previous
    // doesn't hold, so it is named here.
    ~SectionCommandsRealKinds()
    {
        for (const Previous& kind : m_previous) {
            if (!kind.maker)
                RDReportObjectKinds::installMaker(kind.tag, nullptr, nullptr);
            else if (kind.maker == BoxDouble::make)
                RDReportObjectKinds::installMaker(kind.tag, BoxDouble::make, RUNTIME_CLASS(BoxDouble));
            RDReportObjectKinds::installRecordReader(kind.tag, kind.reader);
        }
    }
    // A copy would put the kinds back twice, the first time while the other object still needs the
    // real ones.
    SectionCommandsRealKinds(const SectionCommandsRealKinds&) = delete;
    SectionCommandsRealKinds& operator=(const SectionCommandsRealKinds&) = delete;

private:
    // The tags whose kinds are saved and put back. A further kind that needs the real form in
    // these tests has to be added here as well as installed in the constructor.
    static constexpr uint16_t Tags[] = {RDReportObjectKinds::FieldRecord, RDReportObjectKinds::TextRecord,
        RDReportObjectKinds::LineRecord, RDReportObjectKinds::BoxRecord};
    // What one tag had installed before the real kinds; either pointer may be null when nothing
    // was installed for it.
    struct Previous {
        uint16_t tag;
        RDReportObjectKinds::Maker maker;
        RDReportObjectKinds::RecordReader reader;
    };
    std::vector<Previous> m_previous;
};

// The report of two groups and two detail sections.
class SectionCommandsReport {
public:
    // Brings the report to its fixed starting state. Tests count on one area with two detail
    // sections of 1000 and 800, so a change here changes the expected numbers further down.
    SectionCommandsReport()
    {
        RDArea* area = report.detail()->getArea();
        // The section is made by the area pair and then inserted in the report; after both calls
        // detailB() finds it at index 1 of the detail area.
        RDSection* second = area->getOwner()->createSection(true, 1);
        EXPECT_EQ(report.definition().insertSection(second), Status::Ok);
        // Later numbers come from these heights: merging the two sections gives 1000 + 800 = 1800,
        // and an object at 100 in the lower one lands at 1000 + 100 = 1100.
        report.definition().changeSectionHeight(detailA(), 1000, true);
        report.definition().changeSectionHeight(detailB(), 800, true);
    }

    RDReportDocument* document() { return report.report.document; }
    RDReportDefinition& definition() { return report.definition(); }
    RDArea* detailArea() { return definition().getDetailArea()->getHeaderArea(); }
    // detailA() and detailB() look the section up by index at each call. After a move, a delete or
    // an undo they may give another section than before, so a test that follows one section keeps
    // its pointer.
    RDSection* detailA() { return detailArea()->getSection(0); }
    RDSection* detailB() { return detailArea()->getSection(1); }
    // Group 0 is the outer group: its header stands above that of group 1, which stands just above
    // the detail sections.
    RDSection* groupHeader(int32_t group) { return report.section(RDAreaPairCode::GroupKind, true, group); }
    RDSection* groupFooter(int32_t group) { return report.section(RDAreaPairCode::GroupKind, false, group); }
    // A place in the report's section list can be compared across a delete and its undo, where the
    // number of sections is the same again.
    int32_t listIndex(const RDSection* section) { return definition().getSectionIndex(section); }
    // The records a saved report holds: the real kinds of object need the
    // report file's archive.
    Bytes records()
    {
        return writeRecords(ArchiveKind::reportFile, &report.report, [this](CSRecordArchive& archive) {
            return report.definition().store(archive);
        });
    }

    // Performs, undoes, redoes and undoes again, the records equal before
    // and after each time; the section list stays in the report's order.
    void expectUndoAndRedo(CSCommand* command)
    {
        // A failing ASSERT leaves this method only; a caller that loops over cases still goes on
        // to the next one.
        ASSERT_NE(command, nullptr);
        // The caller has already placed its objects and built the command, so these bytes include
        // the setup and the undo is measured against that state.
        const Bytes before = records();
        ASSERT_EQ(document()->executeCommand(command), Status::Ok);
        const Bytes after = records();
        // Without this check a command that does nothing would pass all the comparisons below.
        EXPECT_NE(after, before);
        // On a fresh report the command is the first entry of the history, at index 0. This is why
        // a report can't be used for two calls of this method.
        ASSERT_EQ(document()->getCommandHistory().getCurrentIndex(), 0);
        ASSERT_EQ(document()->undoCommand(), Status::Ok);
        EXPECT_EQ(records(), before);
        ASSERT_EQ(document()->redoCommand(), Status::Ok);
        EXPECT_EQ(records(), after);
        // The second undo runs on what the redo left, not on what the first perform left. It
        // catches a command that still holds objects or state from its first run.
        ASSERT_EQ(document()->undoCommand(), Status::Ok);
        EXPECT_EQ(records(), before);
        // The list is copied before the rebuild, which makes it anew. Equal lists show that the
        // commands kept the report's order by themselves and didn't leave it to a later rebuild.
        std::vector<RDSection*> listed;
        for (int32_t i = 0; i < definition().getSections().getSize(); ++i)
            listed.push_back(definition().getSections().section(i));
        definition().rebuildSectionList();
        // The sizes must agree before the loop, as it reads listed by the index of the rebuilt
        // list.
        ASSERT_EQ(definition().getSections().getSize(), static_cast<int32_t>(listed.size()));
        for (int32_t i = 0; i < definition().getSections().getSize(); ++i)
            EXPECT_EQ(definition().getSections().section(i), listed[i]);
    }

    EditedReport report;
};

class SectionCommandsTest : public ReportStyleTest {
protected:
    // Members are made in this order and destroyed in reverse, so the real kinds are in place
    // before the report is made and stay until it is gone. Swapping the two lines would break
    // that.
    SectionCommandsRealKinds m_kinds;
    SectionCommandsReport r;
};

TEST_F(SectionCommandsTest, UndoGivesBackTheRecordsBeforeAndRedoThoseAfter)
{
    // Each entry sets up the report it is given and returns a command that hasn't been performed
    // yet. The setup doesn't go through the history, so undo leaves it in place.
    const std::vector<std::function<CSCommand*(SectionCommandsReport&)>> cases = {
        [](SectionCommandsReport& t) -> CSCommand* {
            return new RDChangeSectionHeightCommand(t.document(), t.detailA(), 2400, false);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // With the last argument true the command also keeps the guidelines in step, so
            // growing from 1000 to 2400 adds some after the one at 200 and undo has to take them
            // away.
            t.detailA()->addGuideline(200);
            return new RDChangeSectionHeightCommand(t.document(), t.detailA(), 2400, true);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // The guideline at 700 lies below the new height of 400, so it can't stay where it is,
            // and undo has to bring it back to 700.
            t.detailA()->addGuideline(200);
            t.detailA()->addGuideline(700);
            return new RDChangeSectionHeightCommand(t.document(), t.detailA(), 400, true);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            return new RDInsertSectionCommand(t.document(), t.detailArea(), 0);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // Index 2 equals the number of sections in the area, so the new section goes after the
            // last one; the case before puts it ahead of the first.
            return new RDInsertSectionCommand(t.document(), t.detailArea(), 2);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // The objects and the guideline are in the section that stays, which must come through
            // the delete and its undo unchanged.
            placeText(t.detailB(), RECT{0, 0, 500, 200}, u"kept");
            placeBox(t.detailB(), RECT{100, 300, 900, 600});
            t.detailB()->addGuideline(400);
            return new RDDeleteSectionCommand(t.document(), t.detailA());
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            placeText(t.detailA(), RECT{0, 0, 500, 200}, u"kept");
            // The box starts in a section that stays and ends at 700 in the one that is deleted,
            // so its end must move out and come back.
            sectionCommandsDrawing(true, t.groupHeader(1), 100, 50, t.detailA(), 900, 700);
            return new RDDeleteSectionCommand(t.document(), t.detailA());
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            return new RDShowHideSectionCommand(t.document(), t.detailA());
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            return new RDChangeShowAreaCommand(t.document(), RDChangeShowAreaCommand::HideNameId,
                t.groupFooter(1)->getArea());
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            placeText(t.detailA(), RECT{0, 100, 500, 300}, u"first");
            // Moving the lower section to index 0 puts the end of this line above its start, which
            // the command must settle and undo must restore.
            sectionCommandsDrawing(false, t.detailA(), 200, 50, t.detailB(), 200, 600);
            return new RDMoveSectionCommand(t.document(), t.detailB(), 0);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // All that the merge has to shift by the upper height of 1000 is here at once: a text,
            // a guideline and the end of a box that starts outside both sections.
            placeText(t.detailB(), RECT{0, 100, 500, 300}, u"lower");
            t.detailA()->addGuideline(300);
            t.detailB()->addGuideline(250);
            sectionCommandsDrawing(true, t.groupHeader(0), 100, 50, t.detailB(), 900, 700);
            return new RDMergeSectionCommand(t.document(), t.detailA(), false, false);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // The option is set on the lower section, the one that goes away in the merge, and has
            // to come back with it.
            t.detailB()->getDesignOptions().keepTogether = 1;
            return new RDMergeSectionCommand(t.document(), t.detailA(), true, false);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            // The last argument says whose options are set: true for the section's own, false for
            // those of its area. The next case names the section too, but changes its area.
            RDSectionOptions options = t.detailA()->getSectionOptions();
            options.setBackColour(0x00FF00);
            options.setVisible(0);
            return new RDFormatSectionOptionsCommand(t.document(), t.detailA(), options, true);
        },
        [](SectionCommandsReport& t) -> CSCommand* {
            RDSectionOptions options = t.detailArea()->getAreaOptions();
            options.setNewPageBefore(1);
            options.setAreaWord(3);
            return new RDFormatSectionOptionsCommand(t.document(), t.detailA(), options, false);
        },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A new report for each case keeps the setups apart and gives each command an empty
        // history, which expectUndoAndRedo needs.
        SectionCommandsReport fresh;
        fresh.expectUndoAndRedo(cases[i](fresh));
    }
}

TEST_F(SectionCommandsTest, AHeightCommandKeepsTheLineGuidelinesInStep)
{
    r.detailA()->addGuideline(200);
    const std::vector<int32_t> before = sectionCommandsGuidelinePositions(r.detailA());
    // Growing from 1000 to 2000 with the last argument true adds guidelines below the one at 200,
    // none of them past the new bottom edge.
    ASSERT_EQ(r.document()->executeCommand(new RDChangeSectionHeightCommand(r.document(), r.detailA(), 2000, true)),
        Status::Ok);
    EXPECT_EQ(r.detailA()->getHeight(), 2000);
    EXPECT_GT(r.detailA()->getGuidelineCount(), 1);
    EXPECT_LE(sectionCommandsGuidelinePositions(r.detailA()).back(), 2000);
    // This second command starts from the guidelines the first one made, so the two undos below
    // have to bring back two different sets in turn.
    ASSERT_EQ(r.document()->executeCommand(new RDChangeSectionHeightCommand(r.document(), r.detailA(), 500, true)),
        Status::Ok);
    for (int32_t position : sectionCommandsGuidelinePositions(r.detailA()))
        EXPECT_LE(position, 500);
    // One undo for each height command: 500 back to 2000, then 2000 back to 1000 with the single
    // guideline at 200.
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(r.detailA()->getHeight(), 1000);
    EXPECT_EQ(sectionCommandsGuidelinePositions(r.detailA()), before);
}

TEST_F(SectionCommandsTest, TheSameHeightMakesNoGuidelinesAndReportsNoHeightChange)
{
    r.detailA()->addGuideline(200);
    // Building the report and adding the guideline may have been heard by the view; clearing it
    // leaves only the hints of the command under test.
    r.report.view.heard.clear();
    // The section is already 1000 high. Even with the last argument true, an equal height must add
    // no guideline and send no height hint.
    ASSERT_EQ(r.document()->executeCommand(new RDChangeSectionHeightCommand(r.document(), r.detailA(), 1000, true)),
        Status::Ok);
    EXPECT_EQ(r.detailA()->getGuidelineCount(), 1);
    for (int32_t hint : r.report.view.hints())
        EXPECT_NE(hint, RDEditHints::SectionHeight);
    // A real change of height sends the hint, but with the last argument false the guideline at
    // 200 stays the only one.
    ASSERT_EQ(r.document()->executeCommand(new RDChangeSectionHeightCommand(r.document(), r.detailA(), 1200, false)),
        Status::Ok);
    EXPECT_EQ(r.report.view.hints().back(), RDEditHints::SectionHeight);
    EXPECT_EQ(r.detailA()->getGuidelineCount(), 1);
}

TEST_F(SectionCommandsTest, AGrowCommandIsMadeOnlyForAGreaterHeight)
{
    // The pointer starts as a value that is neither null nor usable and is never followed. Finding
    // null afterwards proves that the function sets it even when no command is needed.
    RDChangeSectionHeightCommand* grow = reinterpret_cast<RDChangeSectionHeightCommand*>(1);
    EXPECT_EQ(makeSectionGrowCommand(r.document(), r.detailA(), 1000, grow), Status::Ok);
    EXPECT_EQ(grow, nullptr);
    ASSERT_EQ(makeSectionGrowCommand(r.document(), r.detailA(), 1600, grow), Status::Ok);
    ASSERT_NE(grow, nullptr);
    // This command never enters the history, so the test owns it and calls perform and undo
    // itself.
    std::unique_ptr<RDChangeSectionHeightCommand> owned(grow);
    // Making the command must leave the height alone; it changes in perform.
    EXPECT_EQ(r.detailA()->getHeight(), 1000);
    ASSERT_EQ(owned->perform(), Status::Ok);
    EXPECT_EQ(r.detailA()->getHeight(), 1600);
    ASSERT_EQ(owned->undo(), Status::Ok);
    EXPECT_EQ(r.detailA()->getHeight(), 1000);
}

TEST_F(SectionCommandsTest, TheDesignersHeightIsRaisedToWhatTheSectionHolds)
{
    // The text reaches down to 900. A wanted height of 100 would cut it off, so the section ends
    // up 900 high, still less than its 1000 before.
    placeText(r.detailA(), RECT{0, 500, 900, 900}, u"deep");
    ASSERT_EQ(changeSectionHeight(*r.document(), r.detailA(), 100), Status::Ok);
    EXPECT_EQ(r.detailA()->getHeight(), 900);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(r.detailA()->getHeight(), 1000);
    // A null section is refused with a status and not followed.
    EXPECT_EQ(changeSectionHeight(*r.document(), nullptr, 100), Status::NotSupported);
}

TEST_F(SectionCommandsTest, ASectionLeavingFreePlacementGetsLineGuidelinesUntilUndone)
{
    placeText(r.detailA(), RECT{0, 100, 900, 300}, u"line");
    // These two checks secure the starting point: if the section were already out of free
    // placement or had guidelines, the test would prove nothing.
    ASSERT_NE(r.detailA()->getSectionOptions().freeFormPlacement, 0);
    ASSERT_EQ(r.detailA()->getGuidelineCount(), 0);
    RDSectionOptions inLines = r.detailA()->getSectionOptions();
    inLines.freeFormPlacement = 0;
    ASSERT_EQ(r.document()->executeCommand(new RDFormatSectionOptionsCommand(r.document(), r.detailA(), inLines, true)),
        Status::Ok);
    EXPECT_EQ(r.detailA()->getSectionOptions().freeFormPlacement, 0);
    EXPECT_GT(r.detailA()->getGuidelineCount(), 0);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_NE(r.detailA()->getSectionOptions().freeFormPlacement, 0);
    EXPECT_EQ(r.detailA()->getGuidelineCount(), 0);
    // Fitting the text to line guidelines may move it, so undo must give back its top of 100 as
    // well as the option.
    EXPECT_EQ(r.detailA()->getObject(0)->getTopLeft().y, 100);
}

TEST_F(SectionCommandsTest, TheUnionOfAnAreaAndItsOnlySectionIsAppliedToEach)
{
    // This area has a single section, so one union can carry the options of both.
    RDArea* area = r.groupHeader(0)->getArea();
    RDSection* only = r.groupHeader(0);
    RDSectionOptions areaOptions = area->getAreaOptions();
    // The page break is set on the area's half alone and the colour on the section's half alone.
    // If the union mixed the halves, one of the four checks after the call would show it.
    areaOptions.setNewPageBefore(1);
    RDSectionOptions sectionOptions = only->getSectionOptions();
    sectionOptions.setBackColour(0x00FF00);
    const RDAreaSectionUnionOptions both(areaOptions, sectionOptions);
    const Bytes before = r.records();
    ASSERT_EQ(formatSections(*r.document(), {{area, 0, &both, 1}}, {}, false, r.definition().getMultiColumnInfo()),
        Status::Ok);
    EXPECT_EQ(area->getAreaOptions().newPageBefore, 1);
    EXPECT_EQ(only->getSectionOptions().newPageBefore, 0);
    EXPECT_EQ(only->getSectionOptions().backColour, 0x00FF00u);
    EXPECT_EQ(area->getAreaOptions().backColour, RDSectionOptionsInstance::NoColour);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(r.records(), before);
}

TEST_F(SectionCommandsTest, ShowingOrHidingTwiceLeavesTheSectionAsItWas)
{
    // Each call turns the present state round and is a step of its own in the history: shown,
    // hidden, shown, and after one undo hidden again.
    ASSERT_EQ(showHideSection(*r.document(), r.detailA()), Status::Ok);
    EXPECT_EQ(r.detailA()->getSectionOptions().visible, 0);
    ASSERT_EQ(showHideSection(*r.document(), r.detailA()), Status::Ok);
    EXPECT_EQ(r.detailA()->getSectionOptions().visible, 1);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(r.detailA()->getSectionOptions().visible, 0);
    CString name;
    // The second command is already undone, so this name is that of the first one, which is next
    // in line to be undone.
    ASSERT_TRUE(r.document()->getUndoCommandName(name));
    EXPECT_EQ(name, u"Show or Hide Section");
}

TEST_F(SectionCommandsTest, AnAreaIsHiddenAndShownByTheNameItsStateGives)
{
    RDArea* area = r.groupFooter(1)->getArea();
    // The command takes its name from the state it finds: a shown area gives the hide name, a
    // hidden one the show name.
    ASSERT_EQ(showHideArea(*r.document(), area), Status::Ok);
    EXPECT_EQ(area->getAreaOptions().showArea, 0);
    CString name;
    ASSERT_TRUE(r.document()->getUndoCommandName(name));
    EXPECT_EQ(name, u"Hide Sections");
    ASSERT_EQ(showHideArea(*r.document(), area), Status::Ok);
    ASSERT_TRUE(r.document()->getUndoCommandName(name));
    EXPECT_EQ(name, u"Show Sections");
    EXPECT_EQ(area->getAreaOptions().showArea, 1);
}

TEST_F(SectionCommandsTest, DeletingOneOfTwoSectionsOfAHiddenAreaLeavesItShownAndUndoHidesItAgain)
{
    RDFormulaFieldDefinition* condition = r.report.report.addFormula(u"HideDetails", u"true");
    RDSectionOptions options = r.detailArea()->getAreaOptions();
    // The area is hidden in two ways, by its option and by a formula. The delete has to lift both,
    // or the one section left could stay hidden.
    options.setVisible(0);
    options.setConditionFormula(condition, RDSectionOptions::PrintedFormula);
    // Set directly and not through a command, so the single undo below ends at this hidden state.
    r.detailArea()->setAreaOptions(options);
    placeText(r.detailB(), RECT{0, 0, 500, 200}, u"second");

    ASSERT_EQ(deleteSection(*r.document(), r.detailB()), Status::Ok);
    EXPECT_EQ(r.detailArea()->getSectionCount(), 1);
    EXPECT_EQ(r.detailArea()->getAreaOptions().visible, 1);
    EXPECT_EQ(r.detailArea()->getAreaOptions().getConditionFormula(RDSectionOptions::PrintedFormula), nullptr);

    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    ASSERT_EQ(r.detailArea()->getSectionCount(), 2);
    EXPECT_EQ(r.detailArea()->getAreaOptions().visible, 0);
    // The formula has to be attached again, not just the visible flag set back; it is compared by
    // name.
    RDFieldDefinitionInterface* back = r.detailArea()->getAreaOptions().getConditionFormula(RDSectionOptions::PrintedFormula);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), u"HideDetails");
    ASSERT_EQ(r.detailB()->getObjectCount(), 1);
    CString text;
    ASSERT_TRUE(r.detailB()->getObject(0)->getPlainText(text));
    EXPECT_EQ(text, u"second");
}

TEST_F(SectionCommandsTest, ABoxThroughADeletedSectionStaysAndOneEndingInItEndsAbove)
{
    // This box passes through the deleted section but neither starts nor ends in it, so its end
    // section and end point must stay as they are.
    RDReportObject* through = sectionCommandsDrawing(true, r.groupHeader(1), 100, 50, r.groupFooter(1), 900, 100);
    RDReportObject* ending = sectionCommandsDrawing(true, r.groupHeader(0), 200, 60, r.detailB(), 800, 500);
    // Its start is the nearest section above: it ends there, and undo
    // brings its end back too.
    RDReportObject* fromAbove = sectionCommandsDrawing(false, r.detailA(), 300, 400, r.detailB(), 300, 300);
    const POINT throughEnd = through->getEndPoint();

    ASSERT_EQ(deleteSection(*r.document(), r.detailB()), Status::Ok);
    EXPECT_EQ(through->getEndSection(), r.groupFooter(1));
    EXPECT_EQ(through->getEndPoint().y, throughEnd.y);
    EXPECT_EQ(ending->getEndSection(), r.detailA());
    // An end moved out of the deleted section goes to the bottom edge of the section above, here
    // 1000, and not to its old offset of 500.
    EXPECT_EQ(ending->getEndPoint().y, r.detailA()->getHeight());
    EXPECT_EQ(fromAbove->getEndSection(), r.detailA());
    EXPECT_EQ(fromAbove->getEndPoint().y, r.detailA()->getHeight());

    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(ending->getEndSection(), r.detailB());
    EXPECT_EQ(ending->getEndPoint().y, 500);
    EXPECT_EQ(fromAbove->getEndSection(), r.detailB());
    EXPECT_EQ(fromAbove->getEndPoint().y, 300);
    EXPECT_EQ(through->getEndSection(), r.groupFooter(1));
}

TEST_F(SectionCommandsTest, AnEndMovedOutOfADeletedSectionPassesOverSectionsBeingDeletedToo)
{
    // Sections are given as functions and not as pointers, since each case looks them up in a
    // report of its own.
    struct Case {
        const char* what;
        bool box;
        std::function<RDSection*(SectionCommandsReport&)> start;
        std::vector<std::function<RDSection*(SectionCommandsReport&)>> marked;
        std::function<RDSection*(SectionCommandsReport&)> end;
    };
    const auto header0 = [](SectionCommandsReport& t) { return t.groupHeader(0); };
    const auto header1 = [](SectionCommandsReport& t) { return t.groupHeader(1); };
    const auto detailA = [](SectionCommandsReport& t) { return t.detailA(); };
    // The sections stand in the order header 0, header 1, detail A, detail B. The end leaves
    // detail B and climbs to the nearest one that isn't marked, and at the furthest to the start.
    const std::vector<Case> cases = {
        {"nothing marked: the section just above", true, header0, {}, detailA},
        {"the section just above marked: the one above it", true, header0, {detailA}, header1},
        {"every section up to the start marked: the start", true, header0, {detailA, header1}, header0},
        {"a line whose start is the nearest that stays", false, header1, {detailA}, header1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionCommandsReport t;
        RDReportObject* object = sectionCommandsDrawing(c.box, c.start(t), 200, 60, t.detailB(), 800, 500);
        // The marks must be set before the delete, which looks for the new end section while it
        // runs.
        for (const auto& mark : c.marked)
            mark(t)->setBeingDeleted(true);
        RDSection* end = c.end(t);

        ASSERT_EQ(deleteSection(*t.document(), t.detailB()), Status::Ok);
        EXPECT_EQ(object->getEndSection(), end);
        EXPECT_EQ(object->getEndPoint().y, end->getHeight());
        ASSERT_EQ(t.document()->undoCommand(), Status::Ok);
        EXPECT_EQ(object->getEndSection(), t.detailB());
        EXPECT_EQ(object->getEndPoint().y, 500);
        // Redo must find the same end again while the marks are still set.
        ASSERT_EQ(t.document()->redoCommand(), Status::Ok);
        EXPECT_EQ(object->getEndSection(), end);
        EXPECT_EQ(object->getEndPoint().y, end->getHeight());
        // Only detail B has left the area. A marked section is passed over as an end, but the mark
        // alone doesn't remove it.
        EXPECT_EQ(t.detailArea()->getSectionCount(), 1);
    }
}

TEST_F(SectionCommandsTest, ADeletedSectionComesBackWithItsLinesEndingWhereTheyEnded)
{
    // The text is placed before the line, so that after the undo the line is expected at index 1.
    placeText(r.detailA(), RECT{0, 0, 500, 200}, u"kept");
    sectionCommandsDrawing(false, r.detailA(), 300, 100, r.groupFooter(0), 300, 150);
    // Taken before the delete. After the undo the list has the same length again, so the same
    // index stands for the same footer.
    const int32_t footerIndex = r.listIndex(r.groupFooter(0));
    ASSERT_EQ(deleteSection(*r.document(), r.detailA()), Status::Ok);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    RDSection* back = r.detailA();
    ASSERT_EQ(back->getObjectCount(), 2);
    RDReportObject* line = back->getObject(1);
    ASSERT_TRUE(line->isLineObject());
    EXPECT_EQ(r.listIndex(line->getEndSection()), footerIndex);
    EXPECT_EQ(line->getTopLeft().y, 100);
}

TEST_F(SectionCommandsTest, ASectionThatCannotBeKeptIsNotDeletedAndLosesNothing)
{
    placeText(r.detailA(), RECT{0, 0, 500, 200}, u"kept");
    // Without formats an object has no stored form.
    r.detailA()->addObject(new RDReportObject);
    RDSection* kept = r.detailA();
    // The command fails before the section is given up: section, objects and text are still there,
    // and a failed command leaves no entry in the history.
    EXPECT_EQ(deleteSection(*r.document(), kept), Status::NotSupported);
    EXPECT_EQ(r.detailArea()->getSectionCount(), 2);
    EXPECT_EQ(r.detailA(), kept);
    ASSERT_EQ(kept->getObjectCount(), 2);
    CString text;
    ASSERT_TRUE(kept->getObject(0)->getPlainText(text));
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(r.document()->getCommandHistory().getCommandCount(), 0);
}

// A clear that takes the section's field objects out in perform and puts
// them back on undo, as the object commands' clear does.
class SectionCommandsClear : public RDReportCommand {
public:
    // The section is taken from the objects, which are expected to share one. For an empty list it
    // stays null, but then the loops in perform and undo don't run and never use it.
    SectionCommandsClear(RDReportDocument* document, const std::vector<RDReportObject*>& objects)
        : RDReportCommand(document)
    {
        for (RDReportObject* object : objects) {
            m_section = object->getSection();
            m_taken.push_back(object);
        }
    }
    // The objects belong to the command only while they are out of the section. After an undo the
    // section has them again, and deleting them here would free them twice.
    ~SectionCommandsClear() override
    {
        if (m_cleared) {
            for (RDReportObject* object : m_taken)
                delete object;
        }
    }
    uint32_t perform() override
    {
        ++performs;
        for (RDReportObject* object : m_taken)
            m_section->removeObject(object);
        m_cleared = true;
        return 0;
    }
    uint32_t undo() override
    {
        for (RDReportObject* object : m_taken)
            m_section->addObject(object);
        m_cleared = false;
        return 0;
    }
    // Counted for the class and not for one object, since deleteSection makes and drops the
    // command inside its own call and the test never sees it.
    static inline int32_t performs = 0;

private:
    RDSection* m_section = nullptr;
    std::vector<RDReportObject*> m_taken;
    bool m_cleared = false;
};

// Installs the clear command for one scope. The destructor takes the maker out even when an ASSERT
// leaves the test early, so later tests run without it.
class SectionCommandsClearInstalled {
public:
    SectionCommandsClearInstalled()
    {
        // The count lives as long as the program, so it starts again at zero for each
        // installation.
        SectionCommandsClear::performs = 0;
        setSectionClearCommandMaker([](RDReportDocument* document, const std::vector<RDReportObject*>& objects)
                                        -> RDReportCommand* { return new SectionCommandsClear(document, objects); });
    }
    ~SectionCommandsClearInstalled() { setSectionClearCommandMaker(nullptr); }
};

TEST_F(SectionCommandsTest, AFailedKeepingUndoesTheClearOfTheFieldObjects)
{
    SectionCommandsClearInstalled installed;
    RDFieldDefinition* field = r.report.report.addDatabaseField(u"Orders", u"Country", RDFieldDefinition::StringType);
    placeField(r.detailA(), RECT{0, 0, 900, 200}, field);
    // The field is there to be cleared, and this object without a stored form makes the keeping
    // fail after the clear has been performed.
    r.detailA()->addObject(new RDReportObject);
    EXPECT_EQ(deleteSection(*r.document(), r.detailA()), Status::NotSupported);
    // One perform and still two objects: the clear did run, and the failing delete put the field
    // object back.
    EXPECT_EQ(SectionCommandsClear::performs, 1);
    ASSERT_EQ(r.detailA()->getObjectCount(), 2);
    EXPECT_EQ(r.detailArea()->getSectionCount(), 2);
}

TEST_F(SectionCommandsTest, MovingASectionAboveTheStartOfALineEndingInItFoldsTheLine)
{
    // The line starts at 100 in the upper section and ends at 600 in the lower one. Once the lower
    // section is on top, that end would lie above the start.
    RDReportObject* line = sectionCommandsDrawing(false, r.detailA(), 200, 100, r.detailB(), 200, 600);
    RDSection* movedUp = r.detailB();
    ASSERT_EQ(r.document()->executeCommand(new RDMoveSectionCommand(r.document(), movedUp, 0)), Status::Ok);
    EXPECT_EQ(r.detailArea()->getSection(0), movedUp);
    // After the move detailB() gives the former upper section, where the line starts. Its end
    // section is now the same one.
    EXPECT_EQ(line->getSection(), r.detailB());
    EXPECT_EQ(line->getEndSection(), r.detailB());
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(r.detailArea()->getSection(1), movedUp);
    EXPECT_EQ(line->getEndSection(), movedUp);
    EXPECT_EQ(line->getEndPoint().y, 600);
}

TEST_F(SectionCommandsTest, MergingShiftsTheLowerGuidelinesAndObjectsAndUndoSplitsThemBack)
{
    // With an upper height of 1000, the lower guidelines at 250 and 600 become 1250 and 1600, the
    // text top 100 becomes 1100 and the box end 700 becomes 1700.
    r.detailA()->addGuideline(300);
    r.detailB()->addGuideline(250);
    r.detailB()->addGuideline(600);
    RDTextObject* lower = placeText(r.detailB(), RECT{0, 100, 500, 300}, u"lower");
    RDReportObject* box = sectionCommandsDrawing(true, r.groupHeader(1), 100, 50, r.detailB(), 900, 700);

    ASSERT_EQ(mergeSectionBelow(*r.document(), r.detailA()), Status::Ok);
    ASSERT_EQ(r.detailArea()->getSectionCount(), 1);
    EXPECT_EQ(r.detailA()->getHeight(), 1800);
    std::vector<int32_t> merged = sectionCommandsGuidelinePositions(r.detailA());
    // The test asks which guidelines there are, not in which order the merge leaves them.
    std::sort(merged.begin(), merged.end());
    EXPECT_EQ(merged, (std::vector<int32_t>{300, 1250, 1600}));
    // The text object itself has moved to the upper section, so the pointer taken before the merge
    // is still good here.
    EXPECT_EQ(lower->getSection(), r.detailA());
    EXPECT_EQ(lower->getTopLeft().y, 1100);
    EXPECT_EQ(box->getEndSection(), r.detailA());
    EXPECT_EQ(box->getEndPoint().y, 1700);

    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    ASSERT_EQ(r.detailArea()->getSectionCount(), 2);
    EXPECT_EQ(r.detailA()->getHeight(), 1000);
    EXPECT_EQ(r.detailB()->getHeight(), 800);
    EXPECT_EQ(sectionCommandsGuidelinePositions(r.detailA()), (std::vector<int32_t>{300}));
    EXPECT_EQ(sectionCommandsGuidelinePositions(r.detailB()), (std::vector<int32_t>{250, 600}));
    ASSERT_EQ(r.detailB()->getObjectCount(), 1);
    // Read through the section and not through the earlier pointer, so the check holds even if
    // undo makes the object anew.
    EXPECT_EQ(r.detailB()->getObject(0)->getTopLeft().y, 100);
    EXPECT_EQ(box->getEndSection(), r.detailB());
    EXPECT_EQ(box->getEndPoint().y, 700);
}

class SectionCommandsFoldTest : public SectionCommandsTest {
protected:
    // Four detail sections, named by their first object's text.
    SectionCommandsFoldTest()
    {
        // The base fixture has already made detail sections 0 and 1, so the new ones go on from 2.
        for (uint16_t n = 2; n < 4; ++n) {
            RDSection* made = r.detailArea()->getOwner()->createSection(true, n);
            EXPECT_EQ(r.definition().insertSection(made), Status::Ok);
        }
        const char16_t* names[] = {u"a", u"b", u"c", u"d"};
        for (int32_t i = 0; i < 4; ++i)
            placeText(r.detailArea()->getSection(i), RECT{0, 0, 300, 200}, names[i]);
    }
    // Reads the first object of each section, so a section without objects fails the check here.
    std::u16string order()
    {
        std::u16string names;
        for (int32_t i = 0; i < r.detailArea()->getSectionCount(); ++i) {
            CString text;
            EXPECT_TRUE(r.detailArea()->getSection(i)->getObject(0)->getPlainText(text));
            names += text.view();
        }
        return names;
    }
};

TEST_F(SectionCommandsFoldTest, ThreeMoveUpsOfOneSectionAreOneMove)
{
    using Edit = RDSectionStructureEdit;
    // The indexes follow the one section d as it climbs: 3 to 2, 2 to 1, 1 to 0. The order goes
    // abcd, abdc, adbc, dabc, and one move from 3 to 0 does the same.
    const std::vector<Edit> edits = {{Edit::MoveUp, r.detailArea(), 3}, {Edit::MoveUp, r.detailArea(), 2},
        {Edit::MoveUp, r.detailArea(), 1}};
    auto* command = new RDFormatSectionCommand(r.document(), RDFormatSectionCommand::FormatSectionNameId, nullptr,
        &edits, false, r.definition().getMultiColumnInfo());
    ASSERT_EQ(r.document()->executeCommand(command), Status::Ok);
    EXPECT_EQ(command->getSubCommandCount(), 1u);
    EXPECT_EQ(order(), u"dabc");
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(order(), u"abcd");
    ASSERT_EQ(r.document()->redoCommand(), Status::Ok);
    EXPECT_EQ(order(), u"dabc");
}

TEST_F(SectionCommandsFoldTest, MovesWhoseIndexesDoNotFollowEachOtherStaySeparate)
{
    using Edit = RDSectionStructureEdit;
    // After the first move d is at 2, but the next edit takes index 1, which is b. The edits move
    // different sections, so they can't be joined.
    const std::vector<Edit> edits
        = {{Edit::MoveUp, r.detailArea(), 3}, {Edit::MoveUp, r.detailArea(), 1}, {Edit::MoveDown, r.detailArea(), 1}};
    auto* command = new RDFormatSectionCommand(r.document(), RDFormatSectionCommand::FormatSectionNameId, nullptr,
        &edits, false, r.definition().getMultiColumnInfo());
    ASSERT_EQ(r.document()->executeCommand(command), Status::Ok);
    EXPECT_EQ(command->getSubCommandCount(), 3u);
    // d up: abdc; b up: badc; a (now at 1) down: bdac.
    EXPECT_EQ(order(), u"bdac");
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(order(), u"abcd");
}

TEST_F(SectionCommandsFoldTest, AnExpertApplyThatFailsPartWayLeavesTheReportAsItWas)
{
    using Edit = RDSectionStructureEdit;
    const Bytes before = r.records();
    // The first two edits can be done, but no section has index 9. The failure comes when the
    // report has already changed, so the insert and the move must be taken back.
    const std::vector<Edit> edits = {{Edit::InsertBelow, r.detailArea(), 0}, {Edit::MoveUp, r.detailArea(), 2},
        {Edit::Delete, r.detailArea(), 9}};
    EXPECT_EQ(formatSections(*r.document(), {}, edits, false, r.definition().getMultiColumnInfo()), Status::NotSupported);
    EXPECT_EQ(r.records(), before);
    // order() needs a text in each section, so an inserted empty section left behind would show up
    // here too.
    EXPECT_EQ(order(), u"abcd");
    EXPECT_EQ(r.document()->getCommandHistory().getCommandCount(), 0);
}

TEST_F(SectionCommandsFoldTest, AnExpertApplyChangesOptionsAndTheLayoutAsOneStep)
{
    RDSectionOptions shaded = r.detailA()->getSectionOptions();
    shaded.setBackColour(0x0000FF);
    std::vector<RDSectionOptionChange> changes = {{r.detailArea(), 0, &shaded, 1}};
    // A copy of the present layout, so that only the two detail sizes differ from what the report
    // has.
    RDMultiColumnInfo layout = r.definition().getMultiColumnInfo();
    layout.detailWidth = 3000;
    layout.detailHeight = 1000;
    const Bytes before = r.records();
    // With the fourth argument true the layout is applied too and the report kind becomes 2.
    // Colour and layout form one step, so the single undo below takes back both.
    ASSERT_EQ(formatSections(*r.document(), changes, {}, true, layout), Status::Ok);
    EXPECT_EQ(r.detailA()->getSectionOptions().backColour, 0x0000FFu);
    EXPECT_EQ(r.definition().getReportKind(), 2);
    EXPECT_EQ(r.definition().getMultiColumnInfo().detailWidth, 3000);
    ASSERT_EQ(r.document()->undoCommand(), Status::Ok);
    EXPECT_EQ(r.records(), before);
    EXPECT_EQ(r.definition().getReportKind(), 0);
}

} // namespace
