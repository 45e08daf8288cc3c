// The formula commands beyond the by-name table: where a text edit finds
// its formula again (its place), the record selection's stale records, the
// format formula commands' images, and texts that do not compile.
#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/formulas/RDFormatFormulaCommand.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "fields/formulas/ConditionFormulas.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDArea.h"
#include "tests/analysis/gridobject/GridObjectTestSupport.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// An object attribute (of the object format) and a section attribute.
constexpr int32_t ObjectAttribute = 52;
constexpr int32_t SectionAttribute = 61;

// A format formula of `attribute` with `text`, held by `object`.
RDFormulaFieldDefinition* giveFormatFormula(EditedReport& report, RDReportObject* object, int32_t attribute,
    const CString& text)
{
    RDFormulaFieldDefinition* formula = nullptr;
    // The condition formula is built from its text and attribute and handed back through the last
    // argument. It is not yet attached to the object, so the next line has to do that.
    EXPECT_EQ(CreateConditionFormulaField(report.report.fields, text, 0, attribute, object, formula), Status::Ok);
    object->setConditionFormula(formula, attribute);
    // Gives up the use that came with the creation. From here the formula lives through the object
    // that holds it, so the returned pointer is borrowed: it must not be released again, nor used
    // after that object is deleted.
    formula->releaseUse();
    return formula;
}

// A summary of a cross-tab's cell, which knows the grid holding it.
class FormulaCellObject : public gridtest::SizedObject {
public:
    // Only the grid is chosen by the caller; the size is fixed at 900 by 220, so two of these
    // objects with the same grid are interchangeable in a cell.
    explicit FormulaCellObject(RDReportObject* grid) : SizedObject(900, 220), m_grid(grid) {}
    // This answer ties the object to its grid. A command that is given only a formula held by this
    // object can go from the object to the grid and on to the cell.
    RDReportObject* getContainingGrid() const override { return m_grid; }
    // The qualified call goes straight to the base version and passes over any override in the
    // classes between.
    void setSection(RDSection* section) override { RDReportObject::setSection(section); }

private:
    // Borrowed: nothing here deletes the grid, which must outlive this object.
    RDReportObject* m_grid;
};

class FormulaCommandsTest : public ReportTest {};

TEST_F(FormulaCommandsTest, TheUseKindDecidesWhereTheEditFindsItsFormula)
{
    using Place = RDChangeFormulaTextCommand::Place;
    EditedReport report;
    RDReportDocument* document = report.report.document;
    // The selection formula has to be created, even if empty, before it can be fetched and edited
    // below.
    ASSERT_EQ(report.definition().createEmptySelectionFormula(RDFieldDefinitionInterface::RecordSelection),
        Status::Ok);
    RDFieldDefinitionInterface* selection =
        report.definition().getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(selection, nullptr);
    RDFormulaFieldDefinition* plain = report.report.addFormula(u"Plain", u"1");
    RDFieldDefinitionInterface* groupName = report.report.fields->makeFormulaField(u"Named",
        RDFieldDefinitionInterface::GroupNameFormula);
    ASSERT_TRUE(report.report.fields->addField(groupName));
    TestObject* object = place(report.detail(), RECT{0, 0, 500, 200});
    RDFormulaFieldDefinition* format = giveFormatFormula(report, object, ObjectAttribute, u"true");
    // It has the same kind and the same name as the formula on the object above; only a holder is
    // lacking. The two rows in the table therefore show that the kind alone does not lead to
    // Place::Object: an object must really hold the formula.
    RDFieldDefinitionInterface* ownerless = report.report.fields->makeFormulaField(
        GetFormatFormulaName(ObjectAttribute), RDFieldDefinitionInterface::FormatFormula);
    ASSERT_TRUE(report.report.fields->addField(ownerless));

    // One formula with the place and the undoability its text edit should report. The name is used
    // only to label a failure.
    struct Case {
        const char* name;
        RDFieldDefinitionInterface* formula;
        Place place;
        bool undoable;
    };
    const Case cases[] = {
        {"record selection", selection, Place::Held, true},
        {"report formula", plain, Place::ByName, true},
        {"format formula of an object", format, Place::Object, true},
        {"format formula no object holds", ownerless, Place::Held, false},
        {"group name formula", groupName, Place::Held, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command is never executed here. Place and undoability are already settled by
        // construction, so a local object is enough and the report stays as it was for the next
        // row.
        RDChangeFormulaTextCommand command(document, c.formula, u"false", 0);
        EXPECT_EQ(command.getPlace(), c.place);
        EXPECT_EQ(command.isUndoable() != FALSE, c.undoable);
    }
    // One that is not undoable empties the history once it has run.
    ASSERT_EQ(document->executeCommand(new RDChangeFormulaTextCommand(document, plain, u"2", 0)), Status::Ok);
    // The edit before this one is undoable, so the history has an entry to lose. A count of 0
    // after this edit then shows that the older entry was dropped, not just that this one went
    // unrecorded.
    ASSERT_EQ(document->executeCommand(new RDChangeFormulaTextCommand(document, groupName, u"\"g\"", 0)),
        Status::Ok);
    EXPECT_EQ(groupName->getFormulaText(), CString(u"\"g\""));
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

TEST_F(FormulaCommandsTest, AnEditOfTheRecordSelectionMarksTheRecordsStaleAndItsUndoDoesNot)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    ASSERT_EQ(report.definition().createEmptySelectionFormula(RDFieldDefinitionInterface::RecordSelection),
        Status::Ok);
    RDFieldDefinitionInterface* selection =
        report.definition().getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    DSDataSourceManager* sources = document->getDataSourceManager();
    ASSERT_NE(sources, nullptr);
    ASSERT_FALSE(sources->isSavedDataStale());
    // Another formula's edit leaves the records as they are.
    RDFormulaFieldDefinition* plain = report.report.addFormula(u"Plain", u"1");
    ASSERT_EQ(document->executeCommand(new RDChangeFormulaTextCommand(document, plain, u"2", 0)), Status::Ok);
    // The executed edit was of a report formula, so it is the use of the edited formula that sets
    // the mark, not the kind of command.
    EXPECT_FALSE(sources->isSavedDataStale());

    ASSERT_EQ(document->executeCommand(new RDChangeFormulaTextCommand(document, selection, u"1 = 1", 0)),
        Status::Ok);
    EXPECT_EQ(selection->getFormulaText(), CString(u"1 = 1"));
    EXPECT_TRUE(sources->isSavedDataStale());
    // Refreshing takes the mark away before the undo. Without this step the mark left by the edit
    // would still be set, and the check after the undo could not tell whether the undo had set it.
    ASSERT_EQ(sources->refreshSavedData(false), Status::Ok);
    ASSERT_FALSE(sources->isSavedDataStale());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // The text goes back to empty, as the selection formula was created, and the records stay
    // unmarked.
    EXPECT_EQ(selection->getFormulaText(), CString());
    EXPECT_FALSE(sources->isSavedDataStale());
    // Redo behaves like the first run and not like the undo: it marks the records again.
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_TRUE(sources->isSavedDataStale());
}

// The cell's object is replaced by an equal one holding its own formula
// after the edit, as the undo of a clear would: undo reaches the new one
// through the grid's path.
TEST_F(FormulaCommandsTest, AFormatFormulaInsideACrossTabCellIsFoundByItsNestedLocation)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    // With another object in the section, the grid is not alone there, and the location kept by
    // the command has to tell the two apart.
    place(report.detail(), RECT{0, 0, 100, 100});
    auto* grid = new gridobjecttest::TestGridObject(report.detail(), true);
    gridobjecttest::ResizingDefinition* definition = gridobjecttest::buildGrid(*grid, 0);
    ASSERT_EQ(report.definition().insertReportObject(grid, report.detail(), RECT{0, 400, 100, 500}, 0xFFFF),
        Status::Ok);
    // The cast relies on buildGrid filling the grid with cells of this type; the test needs it to
    // reach the summaries directly.
    auto* cell = static_cast<gridtest::StackedCell*>(definition->findCell(grid->getRow(1), grid->getColumn(1)));
    ASSERT_NE(cell, nullptr);
    RDReportObject* previous = cell->summaries[0];
    cell->summaries[0] = new FormulaCellObject(grid);
    delete previous;
    // The summary is put into the cell by hand instead of through the report definition, so its
    // section has to be set by hand too.
    cell->summaries[0]->setSection(report.detail());
    RDFormulaFieldDefinition* formula = giveFormatFormula(report, cell->summaries[0], ObjectAttribute, u"true");

    // The pointer is kept only to read the place before execution. The document takes over the
    // command when it is executed, so it is not deleted here.
    auto* edit = new RDChangeFormulaTextCommand(document, formula, u"false", 0);
    ASSERT_EQ(edit->getPlace(), RDChangeFormulaTextCommand::Place::Object);
    ASSERT_EQ(document->executeCommand(edit), Status::Ok);
    EXPECT_EQ(formula->getFormulaText(), CString(u"false"));

    RDReportObject* old = cell->summaries[0];
    auto* fresh = new FormulaCellObject(grid);
    fresh->setSection(report.detail());
    // The format carries the condition formula along, so the new object starts with the edited
    // text "false". This must happen before the old object is deleted, since its format is the
    // source.
    ASSERT_EQ(fresh->setObjectFormat(*old->getDesignObjectFormat()), Status::Ok);
    cell->summaries[0] = fresh;
    // The formula edited above goes out of use with its object. An undo that had kept a pointer to
    // it, and not a location, would have nothing valid to write to.
    delete old;
    RDFieldDefinitionInterface* freshFormula = fresh->getConditionFormula(ObjectAttribute);
    ASSERT_NE(freshFormula, nullptr);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Traced on the new object: it received "false" with the format, undo writes "true", and redo
    // writes "false" again.
    EXPECT_EQ(freshFormula->getFormulaText(), CString(u"true"));
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(freshFormula->getFormulaText(), CString(u"false"));
    document->clearCommandHistory();
}

TEST_F(FormulaCommandsTest, AnObjectsFormatFormulaIsSetRemovedAndGivenBackFromImages)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    TestObject* object = place(report.detail(), RECT{0, 0, 500, 200});
    giveFormatFormula(report, object, ObjectAttribute, u"true");
    // The records taken here are the reference for both undos below, so each undo must restore the
    // whole report and not only the formula's text.
    Bytes before = report.records();

    // None removes the formula.
    report.view.heard.clear();
    ASSERT_EQ(document->executeCommand(new RDObjectFormatFormulaCommand(document, nullptr, ObjectAttribute, object)),
        Status::Ok);
    EXPECT_EQ(object->getConditionFormula(ObjectAttribute), nullptr);
    // Exactly one hint is expected. The list was cleared just before the command, so hints from
    // the setup cannot count.
    EXPECT_EQ(report.view.hints(), std::vector<int32_t>{1004});
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_NE(object->getConditionFormula(ObjectAttribute), nullptr);
    // The formula is fetched again and compared by text, because the one given back need not be
    // the same object as the one removed.
    EXPECT_EQ(object->getConditionFormula(ObjectAttribute)->getFormulaText(), CString(u"true"));
    EXPECT_EQ(report.records(), before);

    // A new formula the caller keeps; the object holds one of its own.
    RDFieldDefinitionInterface* given = report.report.fields->makeFormulaField(GetFormatFormulaName(ObjectAttribute),
        RDFieldDefinitionInterface::FormatFormula);
    given->setFormulaText(u"1 > 0", 0);
    auto* set = new RDObjectFormatFormulaCommand(document, given, ObjectAttribute, object);
    // Deleting the formula between construction and execution shows that the constructor takes
    // what it needs. A command that kept the pointer would read freed memory when executed.
    delete given;
    ASSERT_EQ(document->executeCommand(set), Status::Ok);
    Bytes after = report.records();
    ASSERT_NE(object->getConditionFormula(ObjectAttribute), nullptr);
    EXPECT_EQ(object->getConditionFormula(ObjectAttribute)->getFormulaText(), CString(u"1 > 0"));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // This undo returns to the earlier formula "true", not to an object without one, since the
    // removal was itself undone before.
    EXPECT_EQ(object->getConditionFormula(ObjectAttribute)->getFormulaText(), CString(u"true"));
    EXPECT_EQ(report.records(), before);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(report.records(), after);
}

// On a page area the attributes 61, 62, 65 and 66 are the area's; on other
// areas, and for other attributes, the section keeps its formula.
TEST_F(FormulaCommandsTest, ThePageAreasAttributesGoToTheArea)
{
    // The expected target for one pair kind and attribute. Attribute 60 on a page area shows that
    // the attribute matters, and 61 on the report and detail areas shows that the kind does.
    struct Case {
        uint32_t pairKind;
        int32_t attribute;
        bool toArea;
    };
    const Case cases[] = {
        {RDAreaPairCode::PageKind, 61, true},
        {RDAreaPairCode::PageKind, 62, true},
        {RDAreaPairCode::PageKind, 65, true},
        {RDAreaPairCode::PageKind, 66, true},
        {RDAreaPairCode::PageKind, 60, false},
        {RDAreaPairCode::ReportKind, 61, false},
        {RDAreaPairCode::DetailKind, 61, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair kind " << c.pairKind << ", attribute " << c.attribute);
        // Each row gets its own report, so neither the area nor the section starts with a formula
        // left by an earlier row.
        EditedReport report;
        RDReportDocument* document = report.report.document;
        RDSection* section = report.section(c.pairKind, true);
        ASSERT_NE(section, nullptr);
        RDArea* area = section->getArea();
        RDFieldDefinitionInterface* given = report.report.fields->makeFormulaField(GetFormatFormulaName(c.attribute),
            RDFieldDefinitionInterface::FormatFormula);
        given->setFormulaText(u"true", 0);
        auto* command = new RDSectionFormatFormulaCommand(document, given, c.attribute, section);
        delete given;
        // 0xFFFF stands for no index. Exactly one of the two indexes is set: for a page area,
        // attribute 61 gives an area pair index and no section index, while attribute 60 gives the
        // reverse. Both are read before the document takes over the command.
        EXPECT_EQ(command->getAreaPairIndex() != 0xFFFF, c.toArea);
        EXPECT_EQ(command->getSectionIndex() != 0xFFFF, !c.toArea);
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        RDFieldDefinitionInterface* onArea = area->getConditionFormula(c.attribute);
        RDFieldDefinitionInterface* onSection = section->getDesignOptions().getConditionFormula(c.attribute);
        // Both holders are checked, so a formula put on the right one and also on the other would
        // fail.
        EXPECT_EQ(onArea != nullptr, c.toArea);
        EXPECT_EQ(onSection != nullptr, !c.toArea);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // Neither held a formula at the start, so undo must leave both without one, whichever was
        // the target.
        EXPECT_EQ(area->getConditionFormula(c.attribute), nullptr);
        EXPECT_EQ(section->getDesignOptions().getConditionFormula(c.attribute), nullptr);
    }
}

// A text that does not compile fails before anything changes: nothing is
// heard, nothing marked, nothing recorded.
TEST_F(FormulaCommandsTest, ATextThatDoesNotCompileFailsBeforeAnythingChanges)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    RDFormulaFieldDefinition* plain = report.report.addFormula(u"Plain", u"1");
    // The setup above may have marked the document and notified the view. The flag and the list of
    // what was heard are reset so that the checks below see only the two failing commands.
    document->SetModifiedFlag(FALSE);
    Bytes before = report.records();
    report.view.heard.clear();
    // The text is well formed but refers to a formula the report does not have, so it is the
    // lookup of the name that fails.
    EXPECT_EQ(document->executeCommand(new RDChangeFormulaTextCommand(document, plain, u"{@Missing} + 1", 0)),
        FormulaStatus::UnknownFieldName);
    // Here the string is never closed. The command would create a field, so the check below also
    // makes sure that no field named Fresh is left behind.
    EXPECT_EQ(document->executeCommand(new RDNewFormulaCommand(document, u"Fresh", u"'open", 0)),
        FormulaStatus::MissingSingleQuote);
    EXPECT_EQ(plain->getFormulaText(), CString(u"1"));
    EXPECT_EQ(report.report.fields->findFormulaField(u"Fresh"), nullptr);
    EXPECT_EQ(report.records(), before);
    EXPECT_TRUE(report.view.heard.empty());
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

} // namespace
