// Clearing objects through the document's history: the object and what
// depends on it (a field's heading, a cross-tab's charts) go, undo brings
// them back at their old places, redo clears them again.
#include "commands/objects/RDClearGridObjectCommand.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "commands/objects/RDClearObjectCommand.h"
#include "commands/objects/RDDeleteFieldIfPossibleCommand.h"
#include "commands/objects/RDClearSubreportCommand.h"
#include "commands/sections/RDDeleteSectionCommand.h"
#include "commands/sections/RDSectionClearCommandMaker.h"
#include "commands/sections/RDSectionCommands.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

using namespace objectcommandstest;

namespace {

// Clears objects and compares sections by the names of their objects in drawing order. Undo makes
// cleared objects again, so pointers from before a clear are of no use after it, while the names
// return. The records are compared as well where the whole report must be the same again.
class ClearCommandsTest : public ObjectCommandsTest {
protected:
    // The objects of a section, in drawing order.
    static std::vector<RDReportObject*> objectsOf(RDSection* section)
    {
        std::vector<RDReportObject*> objects;
        for (int32_t i = 0; i < section->getObjectCount(); ++i)
            objects.push_back(section->getObject(i));
        return objects;
    }
    // The names are copied into the list, so a list taken before a clear stays valid when the
    // objects are gone. Since the order is kept, comparing two lists also shows whether an object
    // came back at its old index.
    static std::vector<CString> namesOf(RDSection* section)
    {
        std::vector<CString> names;
        for (RDReportObject* object : objectsOf(section))
            names.push_back(CString(object->getName()));
        return names;
    }
};

TEST_F(ClearCommandsTest, AFieldTakesItsHeadingAlongAndUndoPutsBothBackInPlace)
{
    field(report.detail(), RECT{0, 0, 500, 200}, u"Before");
    // The cleared field and its heading both stand between two neighbours, at index 1 of their
    // sections. Undo that merely appended them at the end would give a different order of names
    // and fail.
    RDFieldObject* cleared = field(report.detail(), RECT{600, 0, 1100, 200}, u"Cleared");
    field(report.detail(), RECT{1200, 0, 1700, 200}, u"After");
    placeText(pageHeader(), RECT{0, 0, 500, 200}, u"Title");
    headingOf(cleared, pageHeader(), RECT{600, 0, 1100, 200});
    placeText(pageHeader(), RECT{1200, 0, 1700, 200}, u"Note");
    const std::vector<CString> detailNames = namesOf(report.detail());
    const std::vector<CString> headerNames = namesOf(pageHeader());
    const Bytes before = report.records();

    ASSERT_EQ(document->executeCommand(new RDClearObjectCommand(document, cleared, 0)), Status::Ok);
    EXPECT_EQ(report.detail()->getObjectCount(), 2);
    EXPECT_EQ(pageHeader()->getObjectCount(), 2);
    // A heading is found by the name of its field object, here the copy taken before the clear.
    // After the undo the same name must lead to the heading at index 1 again.
    EXPECT_EQ(report.definition().findFieldHeadingFor(detailNames[1]), nullptr);
    const Bytes after = report.records();

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(namesOf(report.detail()), detailNames);
    EXPECT_EQ(namesOf(pageHeader()), headerNames);
    EXPECT_TRUE(report.definition().findFieldHeadingFor(detailNames[1]) == pageHeader()->getObject(1));
    EXPECT_EQ(report.records(), before);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(report.records(), after);
    // The second undo follows a redo, so what the redo cleared must have been kept as completely
    // as at the first execution.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.records(), before);
}

TEST_F(ClearCommandsTest, ASelectionOfAFieldAndItsHeadingClearsTheHeadingOnce)
{
    RDFieldObject* cleared = field(report.detail(), RECT{0, 0, 500, 200}, u"Amount");
    RDFieldHeadingObject* heading = headingOf(cleared, pageHeader(), RECT{0, 0, 500, 200});
    const Bytes before = report.records();
    // Given as field, then heading, but put in the order heading, then field. Clearing the field
    // takes its heading along, so with the field first the selection would still name a heading
    // that is already gone.
    auto* command = new RDClearMultipleObjectCommand(document, {cleared, heading});
    EXPECT_EQ(command->getObjects(), (std::vector<RDReportObject*>{heading, cleared})) << "the heading goes first";

    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    // Two objects were selected and two commands ran, so the heading was not cleared a second time
    // as the field's dependant. The command may still be read here because the history holds it
    // after a successful execution.
    EXPECT_EQ(command->getCommandCount(), 2);
    EXPECT_TRUE(command->getObjects().empty());
    EXPECT_EQ(report.detail()->getObjectCount(), 0);
    EXPECT_EQ(pageHeader()->getObjectCount(), 0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.records(), before);
    EXPECT_EQ(pageHeader()->getObjectCount(), 1);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(pageHeader()->getObjectCount(), 0);
}

TEST_F(ClearCommandsTest, ASelectionClearsChartsAndHeadingsBeforeTheRest)
{
    RDFieldObject* first = field(report.detail(), RECT{0, 0, 500, 200}, u"First");
    RDTextObject* text = placeText(report.detail(), RECT{600, 0, 900, 200}, u"Text");
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 3000, 1000});
    RDChartObject* chart = chartOf(grid, reportFooter(), RECT{0, 0, 2880, 1440});
    RDFieldHeadingObject* heading = headingOf(first, pageHeader(), RECT{0, 0, 500, 200});
    // This command is never executed; the test reads the order its constructor sets. Headings come
    // first, then charts, then the rest as selected: {first, text, grid, chart, heading} becomes
    // {heading, chart, first, text, grid}. The chart has to precede its cross-tab, whose clear
    // would take it along.
    RDClearMultipleObjectCommand command(document, {first, text, grid, chart, heading});
    EXPECT_EQ(command.getObjects(), (std::vector<RDReportObject*>{heading, chart, first, text, grid}));
}

TEST_F(ClearCommandsTest, ACrossTabClearsItsTwoChartsAndUndoLinksThemToTheCrossTabMadeAgain)
{
    placeText(reportHeader(), RECT{0, 0, 500, 200}, u"Above");
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 300, 3000, 1300});
    chartOf(grid, reportHeader(), RECT{3100, 300, 5980, 1740});
    chartOf(grid, reportFooter(), RECT{0, 0, 2880, 1440});
    // A second cross-tab with its own chart, in the same footer as one of the charts to be
    // cleared. It shows that the clear goes by the link to the cross-tab and not by the section.
    RDCrossTabObject* other = crossTab(reportFooter(), RECT{3000, 0, 6000, 1000});
    RDChartObject* unrelated = chartOf(other, reportFooter(), RECT{0, 1500, 2880, 2940});
    const std::vector<CString> headerNames = namesOf(reportHeader());
    const std::vector<CString> footerNames = namesOf(reportFooter());

    auto* command = new RDClearGridObjectCommand(document, grid, 0);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(command->getDependentCount(), 2);
    EXPECT_EQ(namesOf(reportHeader()), (std::vector<CString>{headerNames[0]}));
    // The footer held the cleared cross-tab's chart, the other cross-tab and the unrelated chart,
    // in that order. Dropping index 0 leaves the names at 1 and 2.
    EXPECT_EQ(namesOf(reportFooter()), (std::vector<CString>{footerNames[1], footerNames[2]}));
    EXPECT_EQ(gridOfChart(unrelated), other);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(namesOf(reportHeader()), headerNames);
    EXPECT_EQ(namesOf(reportFooter()), footerNames);
    // The cross-tab is a new object after the undo, so the old grid pointer is not used again.
    // Both charts must link to this new object, the one beside it in the header and the one in the
    // footer alike.
    RDReportObject* restored = reportHeader()->getObject(1);
    EXPECT_TRUE(restored->isCrossTabObject());
    EXPECT_EQ(gridOfChart(reportHeader()->getObject(2)), restored);
    EXPECT_EQ(gridOfChart(reportFooter()->getObject(0)), restored);
    EXPECT_EQ(restored->getBounds().top, 300);
    EXPECT_EQ(reportHeader()->getObject(2)->getBounds().left, 3100);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(reportHeader()->getObjectCount(), 1);
    EXPECT_EQ(reportFooter()->getObjectCount(), 2);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(namesOf(reportHeader()), headerNames);
    EXPECT_EQ(gridOfChart(reportFooter()->getObject(0)), reportHeader()->getObject(1));
}

TEST_F(ClearCommandsTest, ClearingATextWithAnEmbeddedFieldEmptiesTheHistoryAfterwards)
{
    // Puts one ordinary clear into the history first, so that there is something to lose when the
    // later clear empties it. A count of 0 from the start would prove nothing.
    ASSERT_EQ(document->executeCommand(
                  new RDClearObjectCommand(document, field(report.detail(), RECT{0, 0, 500, 200}, u"Kept"), 0)),
        Status::Ok);
    ASSERT_EQ(document->getCommandHistory().getCommandCount(), 1);
    RDTextObject* text = placeText(report.detail(), RECT{0, 0, 500, 200}, u"Total: ");
    ASSERT_EQ(text->insertFieldElement(report.report.addFormula(u"Total", u"2"), newFont(report.detail()), 0, 7),
        Status::Ok);
    ASSERT_TRUE(text->hasEmbeddedFields());
    auto* plain = placeText(report.detail(), RECT{600, 0, 900, 200}, u"Plain");

    // One text with an embedded field is enough: the whole selection, the plain text included, can
    // no longer be undone. The command pointer is not touched after the execution, because the
    // emptied history does not keep the command.
    auto* command = new RDClearMultipleObjectCommand(document, {plain, text});
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(report.detail()->getObjectCount(), 0);
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0) << "the history empties after the clear";
    EXPECT_EQ(document->undoCommand(), Status::Ok) << "nothing to undo";
    EXPECT_EQ(report.detail()->getObjectCount(), 0);
}

TEST_F(ClearCommandsTest, ASubreportKeepsItsDocumentAndItsOleObjectsAcrossClearAndUndo)
{
    // The report must stand on a file before the child opens its storage, which lies inside the
    // report's own. The OLE items made below are then built on the child document.
    oletest::standOnNewFile(*document, m_folder.path() / "report.rpt");
    auto* child = new RDReportDocument(document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    ASSERT_EQ(child->getReportDefinition()->createDefaultAreaPairs(), Status::Ok);
    // Its OLE items live in its own storage inside the report's.
    ASSERT_EQ(child->openOrCreateSubDocumentStorage(), Status::Ok);
    RDSection* childDetail = child->getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    ASSERT_NE(childDetail, nullptr);
    for (int32_t i = 0; i < 2; ++i) {
        // Each round makes a small picture, turns it into a static OLE item of the child and gives
        // the item to an object in the child's detail. The objects stand at left 0 and 1000, which
        // lets the check after the undo tell them apart.
        CSDIB dib;
        ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, 0xFF, 0xFF00)));
        auto* item = new RDOleItem(child);
        ASSERT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        auto* ole = new RDOleObject(childDetail, item);
        childDetail->addObject(ole);
        ole->setBounds(RECT{i * 1000, 0, i * 1000 + 800, 400});
    }
    placeText(childDetail, RECT{2000, 0, 2500, 200}, u"Stays");
    auto* subreport = new RDSubreportObject(report.detail(), child->getNumber());
    report.detail()->addObject(subreport);
    subreport->setBounds(RECT{0, 0, 3000, 1000});
    ASSERT_EQ(subreport->getSubreportDocument(), child);
    // Counted once the child is attached, so the clear must lower it by one. The child then counts
    // as detached and not as deleted, which is what allows undo to return the same document.
    const int32_t attached = document->getSubDocumentCount();

    ASSERT_EQ(document->executeCommand(new RDClearSubreportCommand(document, subreport, 0)), Status::Ok);
    EXPECT_EQ(report.detail()->getObjectCount(), 0);
    EXPECT_EQ(document->getSubDocumentCount(), attached - 1);
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 1);
    EXPECT_EQ(childDetail->getObjectCount(), 1) << "the OLE objects leave with the document";

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_EQ(report.detail()->getObjectCount(), 1);
    auto* restored = dynamic_cast<RDSubreportObject*>(report.detail()->getObject(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getSubreportDocument(), child) << "the same document";
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 0);
    // The clear left just the text in the child's detail. Undo puts the two OLE objects back at
    // index 0 and 1, before the text, so the drawing order is the old one and not the order of
    // their return.
    ASSERT_EQ(childDetail->getObjectCount(), 3);
    EXPECT_TRUE(childDetail->getObject(0)->isOleObject());
    EXPECT_TRUE(childDetail->getObject(1)->isOleObject());
    EXPECT_EQ(childDetail->getObject(1)->getBounds().left, 1000);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(childDetail->getObjectCount(), 1);
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 1);
}

TEST_F(ClearCommandsTest, TheSectionDeletesClearOfAFieldASubreportAndACrossTabIsUndoneWhole)
{
    // A function that makes the clear command for a section's objects, set up together with the
    // object commands. It would be null without them, so the test stops here before calling it.
    RDSectionClearCommandMaker makeClear = getSectionClearCommandMaker();
    ASSERT_NE(makeClear, nullptr) << "installed with the object commands";
    auto* child = new RDReportDocument(document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    RDFieldObject* amount = field(report.detail(), RECT{0, 0, 500, 200}, u"Amount");
    headingOf(amount, pageHeader(), RECT{0, 0, 500, 200});
    auto* subreport = new RDSubreportObject(report.detail(), child->getNumber());
    report.detail()->addObject(subreport);
    subreport->setBounds(RECT{600, 0, 2000, 600});
    RDCrossTabObject* grid = crossTab(report.detail(), RECT{0, 700, 3000, 1700});
    chartOf(grid, reportFooter(), RECT{0, 0, 2880, 1440});
    const std::vector<CString> detailNames = namesOf(report.detail());

    // The list names the field, the subreport and the cross-tab, but neither the heading nor the
    // chart. Those two stand in other sections and must go as dependants of the listed objects.
    CSCommand* command = makeClear(document, {amount, subreport, grid});
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(report.detail()->getObjectCount(), 0);
    EXPECT_EQ(pageHeader()->getObjectCount(), 0) << "the field's heading";
    EXPECT_EQ(reportFooter()->getObjectCount(), 0) << "the cross-tab's chart";
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 1);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(namesOf(report.detail()), detailNames);
    EXPECT_EQ(pageHeader()->getObjectCount(), 1);
    ASSERT_EQ(reportFooter()->getObjectCount(), 1);
    // The detail's objects were added as field, subreport, cross-tab, so index 2 is the cross-tab
    // made again. The chart must link to that object, and the subreport at index 1 must show the
    // same child document as before.
    EXPECT_EQ(gridOfChart(reportFooter()->getObject(0)), report.detail()->getObject(2));
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 0);
    EXPECT_EQ(dynamic_cast<RDSubreportObject*>(report.detail()->getObject(1))->getSubreportDocument(), child);
}

// The clear the object commands install is the one a section's delete
// runs on its field, subreport and cross-tab objects before it keeps the
// section as bytes.
TEST_F(ClearCommandsTest, DeletingASectionClearsItsFieldSubreportAndCrossTabAndUndoBringsThemBack)
{
    RDArea* details = report.detail()->getArea();
    // A second detail section is inserted so that the area still has one when the other is
    // deleted. It is found at index 1, and undo must bring it back at that same index.
    ASSERT_EQ(document->executeCommand(new RDInsertSectionCommand(document, details, 1)), Status::Ok);
    RDSection* doomed = report.section(RDAreaPairCode::DetailKind, true, 0, 1);
    ASSERT_NE(doomed, nullptr);
    auto* child = new RDReportDocument(document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    RDFieldObject* amount = field(doomed, RECT{0, 0, 500, 200}, u"Amount");
    headingOf(amount, pageHeader(), RECT{0, 0, 500, 200});
    auto* subreport = new RDSubreportObject(doomed, child->getNumber());
    doomed->addObject(subreport);
    subreport->setBounds(RECT{600, 0, 2000, 600});
    RDCrossTabObject* grid = crossTab(doomed, RECT{0, 700, 3000, 1700});
    chartOf(grid, reportFooter(), RECT{0, 0, 2880, 1440});
    // Names and the number of sections are taken before the delete, because the section and its
    // objects are gone afterwards. The pointer doomed is not used again; the section is looked up
    // anew after the undo.
    const std::vector<CString> doomedNames = namesOf(doomed);
    const int32_t sections = report.definition().getSections().getSize();

    ASSERT_EQ(document->executeCommand(new RDDeleteSectionCommand(document, doomed)), Status::Ok);
    EXPECT_EQ(report.definition().getSections().getSize(), sections - 1);
    EXPECT_EQ(pageHeader()->getObjectCount(), 0) << "the field's heading";
    EXPECT_EQ(reportFooter()->getObjectCount(), 0) << "the cross-tab's chart";
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 1);

    // One undo brings back the section together with what its delete cleared elsewhere: the
    // heading in the page header and the chart in the report footer. The section has to exist
    // again before its objects can return to it, and the chart must find the cross-tab made again.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    RDSection* back = report.section(RDAreaPairCode::DetailKind, true, 0, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(namesOf(back), doomedNames);
    EXPECT_EQ(pageHeader()->getObjectCount(), 1);
    ASSERT_EQ(reportFooter()->getObjectCount(), 1);
    EXPECT_EQ(gridOfChart(reportFooter()->getObject(0)), back->getObject(2));
    EXPECT_EQ(document->getDetachedSubDocumentCount(), 0);
    EXPECT_EQ(dynamic_cast<RDSubreportObject*>(back->getObject(1))->getSubreportDocument(), child);
}

TEST_F(ClearCommandsTest, AnObjectOfNoSectionIsNotClearedAndTheHistoryStays)
{
    const Bytes before = report.records();
    // An object built on no section, so there is no place it could be taken from or put back to.
    // No section owns it either, hence the test deletes it itself, after the refused command has
    // run.
    auto* loose = new TestObject(nullptr, RECT{});
    EXPECT_EQ(document->executeCommand(new RDClearObjectCommand(document, loose, 0)), Status::NotSupported);
    delete loose;
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    EXPECT_EQ(report.records(), before);
}

// Records the change codes its field sends.
class ClearCommandsFieldListener : public CSObject {
public:
    // Keeps the hint alone and ignores the sender and the extra data. The codes are stored in the
    // order they arrive, so the test can check both which code was sent and how often.
    void update(CSObject*, int32_t hint, void*) override { heard.push_back(hint); }
    std::vector<int32_t> heard;
};

TEST_F(ClearCommandsTest, DeletingAFieldIfPossibleAsksItsDependantsAndEmptiesTheHistory)
{
    RDFormulaFieldDefinition* formula = report.report.addFormula(u"Unused", u"1");
    ClearCommandsFieldListener listener;
    // The listener is a local object, so it has to be taken off the formula again before the test
    // ends. Otherwise the formula would keep a pointer to an object that no longer exists.
    formula->addDependent(&listener);
    ASSERT_EQ(document->executeCommand(
                  new RDClearObjectCommand(document, field(report.detail(), RECT{0, 0, 500, 200}, u"Kept"), 0)),
        Status::Ok);
    // A separate command that is asked but never executed. It does not report itself as not
    // undoable, although executing the same kind of command below empties the history.
    RDDeleteFieldIfPossibleCommand probe(document, formula);
    EXPECT_FALSE(probe.isNotUndoable()) << "asks no confirmation";
    ASSERT_EQ(document->executeCommand(new RDDeleteFieldIfPossibleCommand(document, formula)), Status::Ok);
    // Exactly one code must have arrived, the request to drop the field if it is unused. The clear
    // executed before the delete is gone from the history afterwards, which is why the count below
    // is 0.
    EXPECT_EQ(listener.heard, std::vector<int32_t>{RDDeleteFieldIfPossibleCommand::DropIfUnusedCode});
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    formula->removeDependent(&listener);
}

} // namespace
