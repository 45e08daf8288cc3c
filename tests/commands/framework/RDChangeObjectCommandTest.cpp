// The object-change base finds its object by location in every operation:
// after other commands deleted it and their undo put an equal one in its
// place, for objects of a section and for objects held in a cross-tab's
// cell; retarget follows a moved object; the report-part bookmark is put
// back as the hyperlink kind asks. The format images reload equal formats
// any number of times, and field-definition images find or remake their
// field.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/framework/RDObjectLocationArray.h"
#include "commands/framework/VFormatOptionsCmdHelper.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/files/CSMemFile.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/analysis/gridobject/GridObjectTestSupport.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <memory>

using namespace reporttest;

namespace {

// Changes nothing: shows what the base finds.
class ProbeCommand : public RDChangeObjectCommand {
public:
    // The tests build this on the stack and call the base's lookups directly instead of executing
    // it. The target may be null when only those lookups are wanted.
    ProbeCommand(RDReportDocument* document, RDReportObject* target) : RDChangeObjectCommand(document, -1, target) {}
    uint32_t perform() override { return Status::Ok; }
};

// A missing object or format reads "(none)", which differs from the empty tip of an untouched
// object, so a failed lookup cannot pass for an undone change.
CString toolTipOf(const RDReportObject* object)
{
    const RDReportObjectFormatInterface* format = object ? object->getDesignObjectFormat() : nullptr;
    return format ? format->getToolTipText() : CString(u"(none)");
}

// Deletes its object; undo puts a new, equal one in its place, as the
// undo of a clear does.
class RecreatingClearCommand : public RDChangeObjectCommand {
public:
    // Copies the location at construction, because undo needs it at a time when the object no
    // longer exists.
    RecreatingClearCommand(RDReportDocument* document, RDReportObject* target)
        : RDChangeObjectCommand(document, -1, target), m_location(getTargetLocation())
    {
    }
    BOOL isUndoable() const override { return TRUE; }
    // Looks the object up when run and saves its bounds and a clone of its format before removing
    // it, since nothing can be read from it afterwards.
    uint32_t perform() override
    {
        RDReportObject* object = getTargetObject();
        if (!object)
            return ReportError(Status::NotSupported);
        m_bounds = object->getBounds();
        m_format.reset(object->getDesignObjectFormat()->clone());
        return getReportDefinition()->removeReportObject(object, false);
    }
    // Builds the replacement from the saved bounds and format and inserts it at the old section
    // and index, words 0 and 1 of the location. The same index matters: older commands in the
    // history find their object by it.
    uint32_t undo() override
    {
        auto* object = new TestObject(nullptr, m_bounds, TestObject::Kind::text);
        // The new object is not in the report yet, so on failure it has to be deleted here.
        if (uint32_t status = object->setObjectFormat(*m_format)) {
            delete object;
            return status;
        }
        return getReportDefinition()->insertReportObject(object, getSectionAt(m_location.words[0]), m_bounds,
            m_location.words[1]);
    }

private:
    RDObjectIdentity m_location;
    RECT m_bounds{};
    // Owned by the command and only read by undo, so it stays valid for as long as the command
    // does.
    std::unique_ptr<RDReportObjectFormatInterface> m_format;
};

// A real object format (the format commands keep stored images of it)
// with a tool tip.
RDReportObjectFormat changeObjectFormatWithTip(const char16_t* tip)
{
    // Returned by value, so a test can pass the result straight to a command as a temporary.
    RDReportObjectFormat format;
    format.setToolTipTextValue(CString(tip));
    return format;
}

class ChangeObjectCommandTest : public ReportTest {};

TEST_F(ChangeObjectCommandTest, AFormatCommandChangesTheObjectAClearsUndoPutBack)
{
    drawingtest::RealFormatsInstalled formats;
    EditedReport report;
    RDReportDocument* document = report.report.document;
    // Occupies index 0, so the object under test sits at index 1 and a lookup that ignored the
    // index would change the wrong one.
    place(report.detail(), RECT{0, 0, 100, 100});
    TestObject* object = place(report.detail(), RECT{200, 0, 700, 200}, TestObject::Kind::text);
    ASSERT_EQ(document->executeCommand(
                  new RDChangeObjectFormatCommand(document, object, changeObjectFormatWithTip(u"changed"))),
        Status::Ok);
    // From here on the pointer "object" refers to a removed object, so the test fetches it again
    // from the section.
    ASSERT_EQ(document->executeCommand(new RecreatingClearCommand(document, object)), Status::Ok);
    EXPECT_EQ(report.detail()->getObjectCount(), 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    RDReportObject* recreated = report.detail()->getObject(1);
    ASSERT_NE(recreated, nullptr);
    EXPECT_EQ(toolTipOf(recreated), u"changed");

    // This undoes the format change, which was made on the object since removed; it can only reach
    // the new one through the stored location.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(toolTipOf(report.detail()->getObject(1)), u"");
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(toolTipOf(report.detail()->getObject(1)), u"changed");
    EXPECT_EQ(toolTipOf(report.detail()->getObject(0)), u"") << "the other object is untouched";
}

TEST_F(ChangeObjectCommandTest, AMoveCommandFindsItsObjectByLocationAcrossUndoAndRedo)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    TestObject* object = place(report.detail(), RECT{0, 0, 500, 200}, TestObject::Kind::text);
    // The move's destination. It starts empty, so the moved object has index 0 there.
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    ASSERT_EQ(document->executeCommand(
                  new RDMoveObjectCommand(document, object, footer, 100, 50, nullptr, 0, 0, 0, 0, 0)), Status::Ok);
    ASSERT_EQ(footer->getObjectCount(), 1);
    // A clear of the moved object and its undo give the footer a new one.
    ASSERT_EQ(document->executeCommand(new RecreatingClearCommand(document, footer->getObject(0))), Status::Ok);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Fetched after the clear was undone, so this is the new object that the earlier move command
    // has not met.
    RDReportObject* recreated = footer->getObject(0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(footer->getObjectCount(), 0);
    ASSERT_EQ(report.detail()->getObjectCount(), 1);
    // The same pointer in the detail section shows that undo moved the object itself and did not
    // build another.
    EXPECT_EQ(report.detail()->getObject(0), recreated) << "undo moved the recreated object back";
    EXPECT_EQ(recreated->getBounds().left, 0);
    // Redo must now find the object at its original place in the detail section, the opposite end
    // from the undo.
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(footer->getObject(0), recreated);
    EXPECT_EQ(recreated->getBounds().left, 100);
}

TEST_F(ChangeObjectCommandTest, RetargetPointsTheLocationAtTheMovedObject)
{
    drawingtest::RealFormatsInstalled formats;
    EditedReport report;
    RDReportDocument* document = report.report.document;
    TestObject* moved = place(report.detail(), RECT{0, 0, 100, 100});
    TestObject* stays = place(report.detail(), RECT{200, 0, 300, 100});
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    // Already in the footer, so the moved object lands behind it at index 1 and the new location
    // differs from the old in both words.
    place(footer, RECT{0, 0, 100, 100});
    ProbeCommand probe(document, moved);
    ASSERT_EQ(probe.getTargetObject(), moved);
    // Moved directly through the definition, not by a command, so the probe's location is left
    // pointing at index 0 of the detail section, where the second object slides in.
    ASSERT_EQ(report.definition().moveReportObject(moved, footer, 500, 0, 0xFFFF, 0), Status::Ok);
    EXPECT_EQ(probe.getTargetObject(), stays) << "the old place holds another object now";
    // A nonzero answer means that the object was found and the location rewritten: the footer's
    // section index and object index 1.
    EXPECT_NE(probe.retarget(moved), 0);
    EXPECT_EQ(probe.getTargetLocation().words[0], report.definition().getSectionIndex(footer));
    EXPECT_EQ(probe.getTargetLocation().words[1], 1);
    EXPECT_EQ(probe.getTargetObject(), moved);

    // An object in no section has no location. Retargeting to it answers 0 and empties the stored
    // location, so later lookups give null instead of the previous target.
    TestObject loose(nullptr, RECT{});
    EXPECT_EQ(probe.retarget(&loose), 0);
    EXPECT_EQ(probe.getTargetObject(), nullptr);
    // The cast reads the word as a signed 16-bit value, so the empty marker compares as -1.
    EXPECT_EQ(static_cast<int16_t>(probe.getTargetLocation().words[1]), -1);
    EXPECT_EQ(document->executeCommand(
                  new RDChangeObjectFormatCommand(document, &loose, changeObjectFormatWithTip(u""))),
        Status::NotSupported)
        << "a command whose object is gone refuses to set up";
}

// A summary of a cross-tab's cell, which knows the grid holding it.
class CellObject : public gridtest::SizedObject {
public:
    // Built with a size of 900 by 220 and given the grid as its container, which it reports
    // through getContainingGrid.
    explicit CellObject(RDReportObject* grid) : SizedObject(900, 220), m_grid(grid) {}
    RDReportObject* getContainingGrid() const override { return m_grid; }
    // Placed in the section as a grid's objects are, not only recorded.
    void setSection(RDSection* section) override { RDReportObject::setSection(section); }

private:
    // Not owned: the grid holds the cell that holds this object.
    RDReportObject* m_grid;
};

// Replaces a cell's summary by a new, equal one, as the undo of a clear of
// the summary would.
class ReplaceSummaryCommand : public RDChangeObjectCommand {
public:
    // The target handed to the base is whichever summary the cell holds at construction; later
    // runs read the cell again, because that object is deleted by the first perform.
    ReplaceSummaryCommand(RDReportDocument* document, RDReportObject* grid, gridtest::StackedCell* cell)
        : RDChangeObjectCommand(document, -1, cell->summaries[0]), m_grid(grid), m_cell(cell)
    {
    }
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return replace(); }
    // Undo replaces the summary once more, so every run leaves a new pointer and only the format
    // carries over.
    uint32_t undo() override { return replace(); }

private:
    uint32_t replace()
    {
        RDReportObject* old = m_cell->summaries[0];
        auto* fresh = new CellObject(m_grid);
        fresh->setSection(old->getSection());
        // The format is copied while the old summary still exists. On failure the new object is
        // deleted and the cell keeps the old one.
        if (uint32_t status = fresh->setObjectFormat(*old->getDesignObjectFormat())) {
            delete fresh;
            return status;
        }
        // The cell is switched before the old object is deleted, so it does not point at a deleted
        // summary.
        m_cell->summaries[0] = fresh;
        delete old;
        return Status::Ok;
    }

    RDReportObject* m_grid;
    gridtest::StackedCell* m_cell;
};

TEST_F(ChangeObjectCommandTest, AnObjectInACrossTabCellIsFoundThroughTheGridsPath)
{
    drawingtest::RealFormatsInstalled formats;
    EditedReport report;
    RDReportDocument* document = report.report.document;
    // Takes index 0 of the section, which gives the grid index 1 and makes word 1 of the location
    // distinguishable from zero.
    place(report.detail(), RECT{0, 0, 100, 100});
    auto* grid = new gridobjecttest::TestGridObject(report.detail(), true);
    gridobjecttest::ResizingDefinition* definition = gridobjecttest::buildGrid(*grid, 0);
    ASSERT_EQ(report.definition().insertReportObject(grid, report.detail(), RECT{0, 400, 100, 500}, 0xFFFF),
        Status::Ok);
    auto* cell = static_cast<gridtest::StackedCell*>(definition->findCell(grid->getRow(1), grid->getColumn(1)));
    ASSERT_NE(cell, nullptr);
    RDReportObject* previous = cell->summaries[0];
    // The builder's summary is exchanged for one that knows its grid, since the test needs an
    // object that names its container.
    cell->summaries[0] = new CellObject(grid);
    delete previous;
    cell->summaries[0]->setSection(report.detail());
    ASSERT_EQ(cell->summaries[0]->getSection(), report.detail());
    ASSERT_TRUE(grid->ownsObject(cell->summaries[0]));

    // The location leads to the grid first and then into it: the section index, the grid's index
    // 1, then 1 and 1 for the cell at row 1 and column 1, with 0 in words 4 and 6.
    ProbeCommand probe(document, cell->summaries[0]);
    const RDObjectIdentity& location = probe.getTargetLocation();
    EXPECT_EQ(location.words[0], report.definition().getSectionIndex(report.detail()));
    EXPECT_EQ(location.words[1], 1) << "the grid's index in the section";
    EXPECT_EQ(location.words[2], 1);
    EXPECT_EQ(location.words[3], 1);
    EXPECT_EQ(location.words[4], 0);
    EXPECT_EQ(location.words[6], 0);
    EXPECT_EQ(probe.getTargetObject(), cell->summaries[0]);

    ASSERT_EQ(document->executeCommand(new RDChangeObjectFormatCommand(document, cell->summaries[0],
                  changeObjectFormatWithTip(u"in the cell"))),
        Status::Ok);
    // The format command was made for a summary that this deletes. After the undo below the cell
    // holds a third object, with the tip copied along.
    ASSERT_EQ(document->executeCommand(new ReplaceSummaryCommand(document, grid, cell)), Status::Ok);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(toolTipOf(cell->summaries[0]), u"in the cell");
    // Undoes the format change on the newest summary, which the command has to find through the
    // grid's path.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(toolTipOf(cell->summaries[0]), u"");
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(toolTipOf(cell->summaries[0]), u"in the cell");
    EXPECT_EQ(toolTipOf(grid), u"") << "the grid itself is not changed";
    document->clearCommandHistory();
}

TEST_F(ChangeObjectCommandTest, TheBookmarkIsPutBackAsTheHyperlinkKindAsks)
{
    // The input is the hyperlink kind and the bookmark to restore; the result says whether the
    // object's own bookmark survives and whether it has one at all.
    struct Case {
        const char* what;
        uint32_t kind;
        // Restore with: none, the object's own, or another.
        enum { None, Own, Other } with;
        bool keepsOwn;
        bool hasBookmark;
    };
    // The kind matters when restoring none: a drill-down or report object link keeps its bookmark,
    // a website link loses it. For example, website with none ends with a null bookmark, while
    // website with another ends with a copy whose URI is "other".
    const Case cases[] = {
        {"none on a drill-down keeps the bookmark", RDHyperlinkDrilldown, Case::None, true, true},
        {"none on a report object link keeps the bookmark", RDHyperlinkReportObject, Case::None, true, true},
        {"none on a website link removes it", RDHyperlinkWebsite, Case::None, false, false},
        {"the object's own bookmark stays as it is", RDHyperlinkWebsite, Case::Own, true, true},
        {"another bookmark is copied onto the object", RDHyperlinkWebsite, Case::Other, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        TestObject* object = place(report.detail(), RECT{0, 0, 500, 200}, TestObject::Kind::text);
        // Set before restoring, since the kind on the object's format decides what happens to the
        // bookmark.
        object->getDesignObjectFormat()->setHyperlinkKind(c.kind);
        auto* own = new RDReportPartBookmark(&report.definition(), object);
        own->setReportURI(u"own");
        object->setReportPartBookmark(own);
        // Taken from another object, as a saved bookmark of an object since replaced is.
        RDReportPartBookmark other(&report.definition(), place(report.detail(), RECT{0, 300, 100, 400}));
        other.setReportURI(u"other");
        // Constructed after the bookmark is attached, because the command takes its copy from the
        // target at construction.
        ProbeCommand probe(document, object);
        ASSERT_NE(probe.getSavedReportPartBookmark(), nullptr);
        EXPECT_NE(probe.getSavedReportPartBookmark(), own) << "the command keeps a copy";
        EXPECT_EQ(probe.getSavedReportPartBookmark()->getReportURI(), u"own");

        probe.restoreReportPartBookmark(c.with == Case::None ? nullptr : c.with == Case::Own ? own : &other);
        // Read again, since restoring may have kept, removed or replaced it. In the removing and
        // replacing cases "own" is only compared as a pointer and not read.
        RDReportPartBookmark* now = object->getReportPartBookmark();
        EXPECT_EQ(now == own, c.keepsOwn);
        // An assertion, because the checks below dereference the bookmark.
        ASSERT_EQ(now != nullptr, c.hasBookmark);
        if (c.with == Case::Other) {
            EXPECT_NE(now, &other);
            EXPECT_EQ(now->getReportURI(), u"other");
            EXPECT_EQ(now->getReportObject(), object) << "the copy belongs to the object it is put on";
        }
    }
    EditedReport report;
    ProbeCommand probe(report.report.document, place(report.detail(), RECT{0, 0, 10, 10}));
    EXPECT_EQ(probe.getSavedReportPartBookmark(), nullptr) << "an object without a bookmark";
}

TEST_F(ChangeObjectCommandTest, ALocationArrayRemembersSeveralObjects)
{
    EditedReport report;
    // Has no target of its own; it serves only to call the location lookups.
    ProbeCommand probe(report.report.document, nullptr);
    TestObject* objects[] = {place(report.detail(), RECT{0, 0, 10, 10}), place(report.detail(), RECT{20, 0, 30, 10})};
    RDObjectLocationArray locations;
    EXPECT_EQ(locations.getCount(), 0);
    // One more place than there are objects, so the third stays empty and can be checked.
    ASSERT_TRUE(locations.allocate(3));
    ASSERT_EQ(locations.getCount(), 3);
    for (uint16_t i = 0; i < 2; ++i)
        ASSERT_NE(probe.getObjectLocation(objects[i], locations.at(i)), 0);
    EXPECT_EQ(probe.getObjectAtLocation(locations.at(0)), objects[0]);
    EXPECT_EQ(probe.getObjectAtLocation(locations.at(1)), objects[1]);
    EXPECT_TRUE(locations.at(2).isEmpty()) << "a new location names nothing";
    EXPECT_EQ(probe.getObjectAtLocation(locations.at(2)), nullptr);
    // The first place was filled above, so finding it empty shows that the old locations are not
    // carried over.
    ASSERT_TRUE(locations.allocate(1));
    EXPECT_TRUE(locations.at(0).isEmpty()) << "allocating again starts afresh";
    locations.free();
    EXPECT_EQ(locations.getCount(), 0);
}

class FormatImagesTest : public ReportTest {
protected:
    // The caller receives a use of the formula and must release it once a format has taken the
    // formula. The check is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    RDFormulaFieldDefinition* conditionFormula(const char16_t* text, int32_t id)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(report.report.fields, CString(text), 22, id, nullptr, formula),
            Status::Ok);
        return formula;
    }

    // Writes the option values through an archive into memory, so two formats can be compared byte
    // for byte without naming each option.
    static Bytes optionValues(RDFormatOptionsBase& format)
    {
        CSMemFile file(1024);
        {
            // The inner block ends the archive before the bytes are read; closing it flushes its
            // buffer, without which the file could be incomplete.
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(format.writeOptionValues(archive), Status::Ok);
            archive.Close();
        }
        const BYTE* bytes = file.data();
        // Copies the bytes out, as the buffer belongs to the local file.
        return Bytes(bytes, bytes + file.getFileObject()->GetLength());
    }

    // A fixture member, so every test starts with a new report.
    EditedReport report;
};

TEST_F(FormatImagesTest, EachFormatReloadsEqualWithItsFormulasAnyNumberOfTimes)
{
    RDReportObjectFormat before;
    before.setToolTipTextValue(u"before");
    before.setCanGrowFlag(0);
    RDFormulaFieldDefinition* beforeGrow = conditionFormula(u"{@GroupA} > 1", 57);
    before.setConditionFormula(beforeGrow, 57);
    // Gives up the test's use; the format must hold its own, because the formula is still needed
    // for the capture.
    beforeGrow->releaseUse();
    RDReportObjectFormat after;
    // The two formats differ in tip, grow flag and formula, so returning one for the other is
    // noticed.
    after.setToolTipTextValue(u"after");
    after.setCanGrowFlag(1);
    after.setHorAlignment(3);
    RDFormulaFieldDefinition* afterGrow = conditionFormula(u"{@GroupB} > 2", 57);
    after.setConditionFormula(afterGrow, 57);
    afterGrow->releaseUse();

    VFormatOptionsCmdHelper helper(report.report.document);
    ASSERT_EQ(helper.captureFormats(before, after), Status::Ok);
    const Bytes beforeValues = optionValues(before);
    const Bytes afterValues = optionValues(after);
    // If both images were equal, the comparisons below could not tell a before format from an
    // after format.
    ASSERT_NE(beforeValues, afterValues);
    // Repeated because undo and redo can alternate any number of times, so reading an image must
    // not use it up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (bool isAfter : {true, false}) {
            // Each call gives a new format owned by the caller, which is destroyed at the end of
            // the pass without affecting the next one.
            std::unique_ptr<RDFormatOptionsBase> made = isAfter ? helper.createAfterFormat() : helper.createBeforeFormat();
            auto* format = dynamic_cast<RDReportObjectFormat*>(made.get());
            ASSERT_NE(format, nullptr);
            EXPECT_EQ(optionValues(*format), isAfter ? afterValues : beforeValues);
            EXPECT_EQ(format->getToolTipText(), isAfter ? u"after" : u"before");
            // Checked apart from the option values, to show that the condition formula came back
            // too and with the text of its own side.
            ASSERT_NE(format->getConditionFormula(57), nullptr);
            EXPECT_EQ(format->getConditionFormula(57)->getFormulaText(),
                isAfter ? u"{@GroupB} > 2" : u"{@GroupA} > 1");
        }
    }
}

TEST_F(FormatImagesTest, FormatsOfTwoClassesComeBackEachOfItsOwn)
{
    RDReportObjectFormat before;
    RDFieldFormat after;
    VFormatOptionsCmdHelper helper(report.report.document);
    ASSERT_EQ(helper.captureFormats(before, after), Status::Ok);
    std::unique_ptr<RDFormatOptionsBase> madeBefore = helper.createBeforeFormat();
    std::unique_ptr<RDFormatOptionsBase> madeAfter = helper.createAfterFormat();
    ASSERT_NE(madeBefore, nullptr);
    ASSERT_NE(madeAfter, nullptr);
    // Compares the exact runtime class, so a common base or the other side's class would not pass.
    EXPECT_EQ(madeBefore->GetRuntimeClass(), RUNTIME_CLASS(RDReportObjectFormat));
    EXPECT_EQ(madeAfter->GetRuntimeClass(), RUNTIME_CLASS(RDFieldFormat));
}

TEST_F(FormatImagesTest, AnEmptyImageMakesNoFormat)
{
    VFormatOptionsCmdHelper helper(report.report.document);
    // Nothing has been captured, and the helper answers with null rather than a default format.
    EXPECT_EQ(helper.createBeforeFormat(), nullptr);
    EXPECT_EQ(helper.createAfterFormat(), nullptr);
}

TEST_F(FormatImagesTest, AFieldImageFindsItsFieldOrMakesItAgain)
{
    RDFieldManager* fields = report.report.fields;
    RDFormulaFieldDefinition* tax = report.report.addFormula(u"Tax", u"0.25");
    RDStoredImage image;
    ASSERT_TRUE(storeFieldDefinitionImage(tax, image));
    RDFieldDefinition* found = nullptr;
    // While the field exists, loading must give that very object and not a second field of the
    // same name.
    ASSERT_EQ(loadFieldDefinitionImage(image, fields, found), Status::Ok);
    EXPECT_EQ(found, tax);
    // From here on "tax" is not used again; the image alone has to supply the name and the text.
    ASSERT_TRUE(fields->removeFormulaField(tax));
    ASSERT_EQ(fields->findFormulaFieldByName(u"Tax"), nullptr);
    // The first round finds no field named Tax and makes it from the image; the second finds the
    // one just made. Both must end with the manager knowing the returned field by name.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RDFieldDefinition* made = nullptr;
        ASSERT_EQ(loadFieldDefinitionImage(image, fields, made), Status::Ok);
        auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(made);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getFormulaText(), u"0.25");
        EXPECT_EQ(fields->findFormulaFieldByName(u"Tax"), formula);
    }
    RDFieldDefinition* none = nullptr;
    // An image that was never filled is refused with a status, and storing a null field answers
    // false.
    EXPECT_EQ(loadFieldDefinitionImage(RDStoredImage(), fields, none), Status::NotSupported);
    EXPECT_FALSE(storeFieldDefinitionImage(nullptr, image));
}

} // namespace
