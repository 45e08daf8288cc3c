// The insert commands as the designer runs them: performed, undone and
// redone through the document's history, with the report's real kinds of
// object, which the undo saves as clipboard data and the redo reads back.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "commands/objects/RDInsertCrossTabObjectCommand.h"
#include "commands/objects/RDInsertDrawingObjectCommands.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "commands/objects/RDInsertOleObjectCommand.h"
#include "commands/objects/RDInsertSubreportObjectCommand.h"
#include "commands/objects/RDInsertUnboundFieldCommand.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/drawing/DrawingObjectKinds.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/pictures/RDPictureObjectsInstallation.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDRulerDefinition.h"
#include "tests/commands/objects/RealObjectKindsInstalled.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/objects/formats/objectformats/NewObjectFormatsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <memory>

using namespace reporttest;

namespace {

// A line that refuses to be copied, as an object whose clipboard form
// cannot be written.
class InsertObjectCommandsUncopyableLine : public RDLineObject {
public:
    // The line is horizontal, from 0 to 600 at height y, and both its ends lie in the one section.
    InsertObjectCommandsUncopyableLine(RDSection* section, int32_t y)
        : RDLineObject(section, 0, y, section, 600, y, 1, 20, 0, false)
    {
    }
    // Fails without writing a byte to the archive. The undo must hand this very status back to its
    // caller, which is how the test knows that the undo stopped at the save and not elsewhere.
    uint32_t storeLegacy(CSArchive&) override { return ReportError(Status::NotSupported); }
};

// Inserts the object a test makes.
class InsertObjectCommandsMadeObject : public RDInsertObjectCommand {
public:
    using Maker = std::function<RDReportObject*(RDSection*)>;
    // The rectangle goes to the base command, which places the object. The maker may therefore
    // build its object at any position, as the uncopyable line does at height 0.
    InsertObjectCommandsMadeObject(RDReportDocument* document, RDSection* section, const RECT& rectangle, Maker make)
        : RDInsertObjectCommand(document, InsertObjectNameId, section, rectangle), m_make(std::move(make))
    {
    }
    // The base command calls this for the object to insert, so the placing, the growing of the
    // section and the undo under test are those of the base class. Only the making of the object
    // differs.
    uint32_t createObject(RDReportObject*& object) override
    {
        // The section is passed in from the command and not captured by the maker, so the object
        // is made in the section that the command really targets.
        object = m_make(getTargetSection());
        // A maker that returns null becomes an error status, so the command never reports success
        // without an object.
        return object ? 0 : ReportError(Status::MemoryFull);
    }

private:
    // Called after the constructor has returned, so whatever a maker captures must still be alive
    // when the command is performed. The makers here capture nothing, or copies of pointers.
    Maker m_make;
};

// Tests put a command through execute, read the result from the section or from the report's
// records, then step through undo and redo. Comparing the records before and after finds changes
// that no single expectation names.
class InsertObjectCommandsTest : public ReportTest {
protected:
    RDReportDocument* document() { return m_report.report.document; }
    RDReportDefinition& definition() { return m_report.definition(); }
    RDSection* detail() { return m_report.detail(); }
    // The status is cast to a signed number so that it compares with a plain 0, while undo and
    // redo stay unsigned and compare with 0u. Tests pass a command made with new and do not delete
    // it; after a success the command is still there to be read, as the guideline test does.
    int32_t execute(CSCommand* command) { return static_cast<int32_t>(document()->executeCommand(command)); }
    uint32_t undo() { return document()->undoCommand(); }
    uint32_t redo() { return document()->redoCommand(); }
    // The field commands take a LOGFONTW, while the font manager hands out its own font object, so
    // the font is converted here and returned by value.
    LOGFONTW fieldFont()
    {
        LOGFONTW font{};
        definition().getFontManager()->getFont(CString(u"Arial"), 0x20, 2, 200, 0, 0, 0, 400)->getLogFont(font, false);
        return font;
    }
    // The lower right corner is given twice, in the rectangle and as the end point with its own
    // section, because a drawn object may end in another section. For RECT{600, 40, 900, 100} the
    // end point is {900, 100} in the same section.
    RDInsertBoxObjectCommand* box(RDSection* section, const RECT& rectangle)
    {
        return new RDInsertBoxObjectCommand(document(), section, rectangle, section,
            POINT{rectangle.right, rectangle.bottom});
    }
    // A first insert appends its object, so the newest one has the highest index. In an empty
    // section the index asked for is -1, so a caller that may meet one has to check the result
    // before using it.
    RDReportObject* last(RDSection* section) { return section->getObject(section->getObjectCount() - 1); }

    // Declared before the report on purpose: members are built in this order and destroyed in
    // reverse, so the object kinds are installed before the report exists and stay until it is
    // gone.
    commandsobjectstest::RealObjectKindsInstalled m_kinds;
    EditedReport m_report;
};

TEST_F(InsertObjectCommandsTest, AnEmptyRectangleTakesTheDefaultSizeAndAThinOneKeepsItsOwn)
{
    RDFormulaFieldDefinition* field = m_report.report.addFormula(u"Shown", u"\"some text\"");
    // Left equals right and top equals bottom, as after a click without a drag, so the command has
    // no size to go by and must take the object's natural one.
    auto* sized = new RDInsertFieldObjectCommand(document(), field, fieldFont(), detail(), RECT{100, 10, 100, 10}, 0, 0);
    ASSERT_EQ(execute(sized), 0);
    RDReportObject* object = last(detail());
    SIZE natural{0, 0};
    ASSERT_TRUE(object->getNaturalSize(natural));
    // Without this check the comparisons below would also hold for a field of no width at all.
    ASSERT_GT(natural.cx, 0);
    EXPECT_EQ(object->getBounds().left, 100);
    EXPECT_EQ(object->getSize().cx, natural.cx);
    EXPECT_EQ(object->getSize().cy, natural.cy);

    // The rectangle has no width but a height of 15 - 10 = 5. Only one that is empty in both
    // directions gets the default size, so the field stays 0 wide and 5 high.
    auto* thin = new RDInsertFieldObjectCommand(document(), field, fieldFont(), detail(), RECT{100, 10, 100, 15}, 0, 0);
    ASSERT_EQ(execute(thin), 0);
    EXPECT_EQ(last(detail())->getSize().cx, 0);
    EXPECT_EQ(last(detail())->getSize().cy, 5);
}

// An inserted field takes the user's default field format of its value
// type, common part included, not the values a format is made with.
TEST_F(InsertObjectCommandsTest, AnInsertedFieldTakesTheDefaultFieldFormatOfItsType)
{
    // Stands first so that the settings fetched next are the ones it sets up, and it lives to the
    // end of the test, past the last insert.
    const EnglishDefaultFormats english;
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    const struct {
        const char16_t* name;
        const char16_t* text;
        int32_t valueType;
        // Both columns are plain function pointers, so the lambdas in the table cannot capture
        // anything. The first changes one value in the part of the format that belongs to the
        // type, the second looks for that same value.
        void (*change)(RDFieldFormat&);
        bool (*taken)(const RDFieldFormat&);
    } cases[] = {
        {u"Number", u"1.5", RDFieldDefinitionInterface::NumberType,
            [](RDFieldFormat& f) { f.getNumericFormat().setDecimalPlaces(4); },
            [](const RDFieldFormat& f) { return f.getNumericFormat().getDecimalPlaces() == 4; }},
        {u"Amount", u"$1.5", RDFieldDefinitionInterface::CurrencyType,
            [](RDFieldFormat& f) { f.getCurrencyFormat().setCurrencySymbol(CString(u"EUR")); },
            [](const RDFieldFormat& f) { return f.getCurrencyFormat().getCurrencySymbol() == CString(u"EUR"); }},
        {u"Flag", u"true", RDFieldDefinitionInterface::BooleanType,
            [](RDFieldFormat& f) { f.getBooleanFormat().setOutputType(2); },
            [](const RDFieldFormat& f) { return f.getBooleanFormat().getOutputType() == 2; }},
        {u"Words", u"\"some text\"", RDFieldDefinitionInterface::StringType,
            [](RDFieldFormat& f) { f.getStringFormat().setMaxNumberOfLines(3); },
            [](const RDFieldFormat& f) { return f.getStringFormat().getMaxNumberOfLines() == 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // A new format in each round, so a change made for one type cannot carry over into the
        // defaults stored for the next.
        RDFieldFormat stored;
        // The two values of the common part are set beside the one of the type's own part. A
        // command that copied only one of the parts would fail one group of the expectations
        // below.
        stored.getCommonFormat().setUseSystemDefaults(0);
        stored.getCommonFormat().setSuppressIfDuplicated(1);
        c.change(stored);
        // The defaults must be stored before the command runs: the new field takes a copy of what
        // is stored for its value type at that time.
        settings->storeDefaults(stored, c.valueType);
        RDFormulaFieldDefinition* field = m_report.report.addFormula(c.name, c.text);
        // The value type is set by hand, so the defaults are looked up under the type of this
        // case, whatever the formula's text alone would give.
        field->setValueType(c.valueType);
        ASSERT_EQ(execute(new RDInsertFieldObjectCommand(document(), field, fieldFont(), detail(),
                      RECT{100, 10, 1500, 250}, 0, 0)),
            0);
        auto* object = dynamic_cast<RDFieldObject*>(last(detail()));
        ASSERT_NE(object, nullptr);
        const auto* format = dynamic_cast<const RDFieldFormat*>(object->getDesignFieldFormat());
        ASSERT_NE(format, nullptr);
        EXPECT_TRUE(c.taken(*format));
        EXPECT_EQ(format->getCommonFormat().getSuppressIfDuplicated(), 1);
        EXPECT_EQ(format->getCommonFormat().getUseSystemDefaults(), 0);
    }
}

// An inserted field takes the new object and border format of its value
// type; a type without them keeps those a field object is made with, and
// both still take the default field format.
TEST_F(InsertObjectCommandsTest, AnInsertedFieldTakesTheNewObjectAndBorderFormatOfItsType)
{
    const EnglishDefaultFormats english;
    const NewObjectFormatsInstalled installed;
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    // Currency is the type that has new object and border formats, number the one without, so the
    // two rounds cover both branches with the same code.
    for (int32_t valueType : {RDFieldDefinitionInterface::CurrencyType, RDFieldDefinitionInterface::NumberType}) {
        SCOPED_TRACE(valueType);
        RDFieldFormat stored;
        stored.getCommonFormat().setUseSystemDefaults(0);
        stored.getCommonFormat().setSuppressIfDuplicated(1);
        settings->storeDefaults(stored, valueType);
        RDFormulaFieldDefinition* field =
            m_report.report.addFormula(valueType == RDFieldDefinitionInterface::CurrencyType ? u"Paid" : u"Count", u"1");
        field->setValueType(valueType);
        ASSERT_EQ(execute(new RDInsertFieldObjectCommand(document(), field, fieldFont(), detail(),
                      RECT{100, 10, 1500, 250}, 0, 0)),
            0);
        auto* object = dynamic_cast<RDFieldObject*>(last(detail()));
        ASSERT_NE(object, nullptr);
        // The second argument says which outcome is expected: true for currency means the
        // installed formats, false for number means those a field object is made with.
        NewObjectFormatsInstalled::expectFormatsOf(*object, valueType == RDFieldDefinitionInterface::CurrencyType);
        const auto* format = dynamic_cast<const RDFieldFormat*>(object->getDesignFieldFormat());
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->getCommonFormat().getSuppressIfDuplicated(), 1);
        // Undone and redone through the clipboard form, the formats stay.
        ASSERT_EQ(undo(), 0u);
        ASSERT_EQ(redo(), 0u);
        // The object is fetched again because redo makes a new one from the clipboard form. The
        // pointer taken before the undo belongs to the object that went away.
        NewObjectFormatsInstalled::expectFormatsOf(*last(detail()), valueType == RDFieldDefinitionInterface::CurrencyType);
    }
}

TEST_F(InsertObjectCommandsTest, ADropInALaterDetailColumnLandsInTheFirst)
{
    const int32_t width = 2000;
    const int32_t gap = 400;
    // The distance from the start of one column to the start of the next, here 2000 + 400 = 2400.
    const int32_t pitch = width + gap;
    definition().setReportKind(2);
    definition().getMultiColumnInfo().detailWidth = width;
    definition().getMultiColumnInfo().horizontalGap = gap;
    struct Case {
        int32_t dropped;
        int32_t landed;
    };
    // A drop at 6000 lies in the third column: 6000 - 2 * 2400 = 1200, half a pitch. One at 1999
    // is still in the first column and stays. One at 2000 is in the gap, which counts with the
    // column after it: 2000 - 2400 = -400.
    for (const Case& entry : {Case{pitch * 5 / 2, pitch / 2}, Case{-300, 0}, Case{width - 1, width - 1},
             Case{width, width - pitch}}) {
        SCOPED_TRACE(entry.dropped);
        // A position left of the section is moved to its edge, so both the drop at -300 and the
        // -400 from the gap land at 0.
        int32_t expected = entry.landed < 0 ? 0 : entry.landed;
        ASSERT_EQ(execute(box(detail(), RECT{entry.dropped, 20, entry.dropped + 100, 120})), 0);
        EXPECT_EQ(last(detail())->getBounds().left, expected);
        // The width of 100 is kept even where the box sticks out of the column: dropped at 1999 it
        // ends at 2099, though the column is 2000 wide.
        EXPECT_EQ(last(detail())->getBounds().right, expected + 100);
    }
}

TEST_F(InsertObjectCommandsTest, AnObjectWhoseBorderWouldStartAboveTheSectionMovesDownToIt)
{
    RDFormulaFieldDefinition* field = m_report.report.addFormula(u"Framed", u"1");
    LogicalFont* font = definition().getFontManager()->getFont(CString(u"Arial"), 0x20, 2, 200, 0, 0, 0, 400);
    // The top is 0, so a border drawn outside the bounds would begin above the section unless the
    // command moves the object.
    ASSERT_EQ(execute(new InsertObjectCommandsMadeObject(document(), detail(), RECT{300, 0, 900, 150},
                  [field, font](RDSection* section) {
                      auto* made = new RDFieldObject(section, field, font, 0, true);
                      RDAdornmentTypeInterface* border = made->getDesignAdornmentType();
                      for (auto side : {RDAdornmentTypeInterface::Left, RDAdornmentTypeInterface::Right,
                               RDAdornmentTypeInterface::Top, RDAdornmentTypeInterface::Bottom})
                          border->setLineStyle(side, RDAdornmentTypeInterface::DoubleLine);
                      border->setGapEnabled(true);
                      return made;
                  })),
        0);
    RDReportObject* object = last(detail());
    RECT outer = object->getOuterBounds();
    // A precondition of the test: if the border did not reach beyond the bounds, an outer top of 0
    // would prove nothing about moving.
    ASSERT_LT(outer.top, object->getBounds().top) << "the border lies outside the bounds";
    EXPECT_EQ(outer.top, 0);
    // The height is still 150, so the object was moved down as a whole and not cut at its top.
    EXPECT_EQ(object->getBounds().bottom - object->getBounds().top, 150);
}

TEST_F(InsertObjectCommandsTest, AnObjectTallerThanItsSectionGrowsItAndUndoShrinksItBack)
{
    const int32_t height = detail()->getHeight();
    Bytes before = m_report.records();
    // The box begins exactly at the section's old bottom edge and ends 1000 below it, so it cannot
    // fit unless the section grows.
    ASSERT_EQ(execute(box(detail(), RECT{0, height, 500, height + 1000})), 0);
    // Measured against the outer bounds, since the section has to hold the border as well as the
    // box itself.
    EXPECT_GE(detail()->getHeight(), last(detail())->getOuterBounds().bottom);
    Bytes after = m_report.records();
    ASSERT_EQ(undo(), 0u);
    EXPECT_EQ(detail()->getHeight(), height);
    EXPECT_EQ(m_report.records(), before);
    ASSERT_EQ(redo(), 0u);
    // The redo must grow the section again too, as the records are compared as a whole and not
    // just the object.
    EXPECT_EQ(m_report.records(), after);
}

TEST_F(InsertObjectCommandsTest, UndoRedoUndoPutsTheObjectBackAtItsIndexAndKeepsItsGuidelines)
{
    place(detail(), RECT{0, 0, 100, 50});
    // Stands at 600, where the left edge of the box will be. The objects placed around it, at 0 to
    // 100 and 1000 to 1100, do not touch it, so its connection count speaks for the box alone.
    RDGuideline* vertical = definition().addVerticalGuideline(600);
    // Lands at index 1, after the object already placed, and is the only step here that the
    // history knows of. The undo below therefore takes the box, although another object was added
    // after it.
    ASSERT_EQ(execute(box(detail(), RECT{600, 40, 900, 100})), 0);
    place(detail(), RECT{1000, 0, 1100, 50});
    // The box is not the last object now: a redo that appended it would
    // change the order.
    Bytes after = m_report.records();
    ASSERT_EQ(vertical->getConnectionCount(), 1);
    ASSERT_EQ(undo(), 0u);
    EXPECT_EQ(detail()->getObjectCount(), 2);
    EXPECT_EQ(vertical->getConnectionCount(), 0);
    ASSERT_EQ(redo(), 0u);
    EXPECT_EQ(m_report.records(), after);
    EXPECT_TRUE(detail()->getObject(1)->isBoxObject());
    EXPECT_EQ(vertical->getConnectionCount(), 1);
    // The second round works on the object that redo made, which must be as undoable as the first
    // one and return to the same index and guideline.
    ASSERT_EQ(undo(), 0u);
    ASSERT_EQ(redo(), 0u);
    EXPECT_EQ(m_report.records(), after);
}

TEST_F(InsertObjectCommandsTest, AnUndoThatCannotSaveTheObjectChangesNothing)
{
    const int32_t height = detail()->getHeight();
    // Stands at 0, where the left end of the line will be, so the line is connected to it. An undo
    // that let go of guidelines before saving the object would show up in the count.
    RDGuideline* vertical = definition().addVerticalGuideline(0);
    // The line lands 500 below the section's bottom and makes the section grow. With the object,
    // its guideline and the height there are three things that a half-done undo could have
    // changed.
    ASSERT_EQ(execute(new InsertObjectCommandsMadeObject(document(), detail(), RECT{0, height + 500, 600, height + 500},
                  [](RDSection* section) { return new InsertObjectCommandsUncopyableLine(section, 0); })),
        0);
    Bytes after = m_report.records();
    // The save has to come before anything is taken out of the report. Once it fails there is no
    // form from which a redo could rebuild the object, so the undo must stop with everything in
    // place.
    EXPECT_EQ(undo(), Status::NotSupported);
    EXPECT_EQ(m_report.records(), after);
    EXPECT_EQ(vertical->getConnectionCount(), 1);
    EXPECT_GT(detail()->getHeight(), height);
}

TEST_F(InsertObjectCommandsTest, TheRepositoryIdComesBackWithRedo)
{
    ASSERT_EQ(execute(new InsertObjectCommandsMadeObject(document(), detail(), RECT{0, 10, 500, 100},
                  [](RDSection* section) {
                      // The box is made with the same corners as the command's rectangle, so that
                      // only the repository id matters here.
                      auto* made = new RDBoxObject(section, 0, 10, section, 500, 100, 1, 20, 0, false, 0xFFFFFFFF,
                          false, false);
                      made->setRepositoryId(CString(u"repository-7"));
                      return made;
                  })),
        0);
    ASSERT_EQ(undo(), 0u);
    ASSERT_EQ(redo(), 0u);
    CString id;
    // The object asked is the one redo made, so the id can be there only if it was kept through
    // the undo.
    ASSERT_TRUE(last(detail())->getRepositoryId(id));
    EXPECT_EQ(id, CString(u"repository-7"));
}

TEST_F(InsertObjectCommandsTest, AHorizontalPageNumberFieldRepeatsOnHorizontalPages)
{
    auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDSpecialVarFieldDefinition* special = nullptr;
    ASSERT_EQ(fields->getSpecialField(18, special), Status::Ok);
    RDFormulaFieldDefinition* plain = m_report.report.addFormula(u"Plain", u"1");
    // The casts to the common base are needed because a braced list must have one element type.
    // The plain formula is the counter-example: inserted by the same command, it must not repeat.
    for (RDFieldDefinition* field : {static_cast<RDFieldDefinition*>(special), static_cast<RDFieldDefinition*>(plain)}) {
        ASSERT_EQ(execute(new RDInsertFieldObjectCommand(document(), field, fieldFont(), detail(), RECT{0, 0, 900, 200},
                      0, 0)),
            0);
        auto* format = dynamic_cast<const RDReportObjectFormatInstance*>(last(detail())->getObjectFormat());
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->getRepeatOnHorizontalPages(), field == special ? 1 : 0);
    }
}

TEST_F(InsertObjectCommandsTest, AHeadingGoesToTheLastPageHeaderOfAMainReport)
{
    RDArea* pageHeader = definition().getPageAreaPair()->getHeaderArea();
    // The heading belongs in the last section of the area, so the test takes that one and does not
    // rely on there being just one.
    RDSection* header = pageHeader->getSection(pageHeader->getSectionCount() - 1);
    RDFormulaFieldDefinition* field = m_report.report.addFormula(u"Amount", u"12.5");
    // Set before the command is made, because the command already knows its alignment from the
    // value type when it is asked below, before it is executed.
    field->setValueType(RDFieldDefinitionInterface::NumberType);
    // The ruler may not exist yet, which counts as no guidelines. After the insert it must exist.
    const int32_t verticalGuidelines = definition().getHorizontalRuler()
        ? definition().getHorizontalRuler()->getGuidelineCount() : 0;
    Bytes before = m_report.records();
    // The 1 near the end asks for a heading; the inserts without one pass 0 there.
    auto* command = new RDInsertFieldObjectCommand(document(), field, fieldFont(), detail(), RECT{700, 0, 1700, 200}, 1, 0);
    ASSERT_EQ(command->getHorAlignment(), 3) << "a number is right-aligned";
    ASSERT_EQ(execute(command), 0);
    ASSERT_EQ(header->getObjectCount(), 1);
    RDReportObject* heading = header->getObject(0);
    EXPECT_TRUE(heading->isFieldHeadingObject());
    // The heading refers to its field object by name, so the two names must agree.
    EXPECT_EQ(heading->getFieldObjectName(), CString(last(detail())->getName()));
    EXPECT_EQ(heading->getBounds().left, 700);
    EXPECT_EQ(heading->getBounds().right, 1700);
    // The heading sits on the bottom edge of the header, just above the data, and takes its left
    // and right from the field.
    EXPECT_EQ(heading->getBounds().bottom, header->getHeight());
    ASSERT_NE(definition().getHorizontalRuler(), nullptr);
    // Field and heading share both edges, 700 and 1700, and one new guideline serves the two of
    // them.
    EXPECT_EQ(definition().getHorizontalRuler()->getGuidelineCount(), verticalGuidelines + 1);
    ASSERT_EQ(undo(), 0u);
    EXPECT_EQ(header->getObjectCount(), 0);
    // A single undo takes back the field, the heading and the guideline together, since all of
    // them came from one command.
    EXPECT_EQ(m_report.records(), before);
    ASSERT_EQ(redo(), 0u) << GetCurrentError()->getDetail().ToUtf8();
    EXPECT_EQ(header->getObjectCount(), 1);
}

TEST_F(InsertObjectCommandsTest, AHeadingGoesToTheLastReportHeaderOfASubreport)
{
    // The child is made with the main document as its parent, which is what makes it a subreport
    // and sends the heading to the report header instead of the page header.
    auto* child = new RDReportDocument(document(), 0);
    child->setReportDefinition(new RDReportDefinition(child));
    RDReportDefinition& sub = *child->getReportDefinition();
    // Has to succeed before the areas and the detail section are asked for below.
    ASSERT_EQ(sub.initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
    RDArea* reportHeader = sub.getReportAreaPair()->getHeaderArea();
    RDArea* pageHeader = sub.getPageAreaPair()->getHeaderArea();
    RDSection* detailOfSub = sub.getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    RDFormulaFieldDefinition* field = nullptr;
    auto* fields = dynamic_cast<RDFieldManager*>(sub.getFieldManager());
    ASSERT_NE(fields, nullptr);
    // Made through the subreport's own field manager, because the fixture's addFormula would put
    // the formula into the main report.
    ASSERT_EQ(fields->createFormulaField(CString(u"Name"), field, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    ASSERT_EQ(static_cast<int32_t>(child->executeCommand(new RDInsertFieldObjectCommand(child, field, fieldFont(),
                  detailOfSub, RECT{0, 0, 900, 200}, 1, 0))),
        0);
    EXPECT_EQ(reportHeader->getSection(reportHeader->getSectionCount() - 1)->getObjectCount(), 1);
    // Checked as well, so that a heading put into both headers would not pass.
    EXPECT_EQ(pageHeader->getSection(pageHeader->getSectionCount() - 1)->getObjectCount(), 0);
    // The command is the main report's history's.
    EXPECT_EQ(document()->getCommandHistory().getCommandCount(), 1);
}

TEST_F(InsertObjectCommandsTest, ALineOverSeveralSectionsNeedsOnlyItsTopInItsOwn)
{
    RDSection* footer = m_report.section(RDAreaPairCode::ReportKind, false);
    const int32_t height = detail()->getHeight();
    // The rectangle is a single point, 10 above the bottom of the detail section, and the end
    // point lies at 100 in the footer. Both have 300 as their horizontal position, which makes the
    // line vertical.
    ASSERT_EQ(execute(new RDInsertLineObjectCommand(document(), detail(), RECT{300, height - 10, 300, height - 10},
                  footer, POINT{300, 100})),
        0);
    auto* line = dynamic_cast<RDLineObject*>(last(detail()));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHorizontal());
    EXPECT_EQ(line->getEndSection(), footer);
    EXPECT_EQ(detail()->getHeight(), height) << "a vertical line needs only its top in its section";
    ASSERT_EQ(undo(), 0u);
    ASSERT_EQ(redo(), 0u);
    // The clipboard form must carry the end section too; without it the line would come back
    // ending in the section where it starts.
    EXPECT_EQ(last(detail())->getEndSection(), footer);
}

TEST_F(InsertObjectCommandsTest, AnUnboundFieldIsAPlaceholderFormulaShownByANewFieldObject)
{
    auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
    ASSERT_NE(fields, nullptr);
    Bytes before = m_report.records();
    // One command makes both the formula and the field object that shows it, so one undo must
    // remove both, and the redo must bring both back.
    ASSERT_EQ(execute(new RDInsertUnboundFieldCommand(document(), RDInsertFieldObjectCommand::NameId, u"Unbound",
                  RDFieldDefinitionInterface::CurrencyType, fieldFont(), detail(), 200, 0, 900, 200, 0)),
        0);
    RDFieldDefinitionInterface* formula = fields->findFormulaField(u"Unbound");
    ASSERT_NE(formula, nullptr);
    // The text follows the value type asked for: the constant $0.0 makes it a currency formula.
    EXPECT_EQ(formula->getFormulaText(), CString(u"WhileReadingRecords; \n$0.0"));
    EXPECT_EQ(last(detail())->getFieldDefinition(), formula);
    Bytes after = m_report.records();
    ASSERT_EQ(undo(), 0u);
    EXPECT_EQ(fields->findFormulaField(u"Unbound"), nullptr);
    EXPECT_EQ(m_report.records(), before);
    ASSERT_EQ(redo(), 0u);
    EXPECT_EQ(m_report.records(), after);
}

TEST_F(InsertObjectCommandsTest, ASubreportObjectShowsWhetherItIsOnDemand)
{
    for (uint16_t onDemand : {1, 0}) {
        SCOPED_TRACE(onDemand);
        // The subreport's document goes with its object.
        auto* child = new RDReportDocument(document(), 0);
        child->setReportDefinition(new RDReportDefinition(child));
        // This command lives on the stack and does not go through the history, so the test itself
        // calls setup, perform and undo, in that order.
        RDInsertSubreportObjectCommand command(document(), detail(), RECT{100, 0, 2100, 300}, child, fieldFont(),
            onDemand);
        // The two questions are not opposites: this command answers no to both, so neither answer
        // can be derived from the other.
        EXPECT_FALSE(command.isUndoable());
        EXPECT_FALSE(command.isNotUndoable());
        ASSERT_EQ(command.setup(), 0u);
        ASSERT_EQ(command.perform(), 0u);
        auto* object = dynamic_cast<RDSubreportObject*>(command.getInsertedObject());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->isOnDemand(), onDemand != 0);
        EXPECT_EQ(object->getSubreportId(), child->getNumber());
        const RDAdornmentTypeInterface* border = object->getDesignAdornmentType();
        ASSERT_NE(border, nullptr);
        // An object on demand gets no border line, any other a single one.
        EXPECT_EQ(border->getLineStyle(RDAdornmentTypeInterface::Top),
            onDemand ? RDAdornmentTypeInterface::NoLine : RDAdornmentTypeInterface::SingleLine);
        // The drop position is where the border starts, not the bounds inside it, so the outer
        // left is 100 with a border and without.
        EXPECT_EQ(object->getOuterBounds().left, 100);
        EXPECT_EQ(object->getOuterBounds().top, 0);
        ASSERT_EQ(command.undo(), 0u);
        // After the undo the command no longer gives out the object, and the pointer taken above
        // must not be used any more.
        EXPECT_EQ(command.getInsertedObject(), nullptr);
    }
}

TEST_F(InsertObjectCommandsTest, ACrossTabTakesItsOwnSizeAndComesBackWithRedo)
{
    // The description of a new cross-tab of the grand totals, as the
    // expert starts with.
    auto description = std::make_unique<CrossTabDescription>();
    {
        // The model serves only to fill the description and is destroyed at the end of this block,
        // before the records are taken, so it leaves no trace in the comparison.
        std::unique_ptr<RDCrossTabObject> model(RDCrossTabObject::createCrossTab(detail()));
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->fillDescription(*description), Status::Ok);
    }
    Bytes before = m_report.records();
    // The description is moved into the command. The rectangle is a single point, so the size has
    // to come from the cross-tab itself.
    ASSERT_EQ(execute(new RDInsertCrossTabObjectCommand(document(), detail(), RECT{100, 40, 100, 40},
                  std::move(description))),
        0) << GetCurrentError()->getDetail().ToUtf8();
    RDReportObject* object = last(detail());
    EXPECT_TRUE(object->isCrossTabObject());
    EXPECT_EQ(object->getBounds().left, 100);
    EXPECT_GT(object->getWidth(), 0);
    // Copied by value, since the object they come from is gone after the undo.
    const RECT bounds = object->getBounds();
    const int32_t count = detail()->getObjectCount();
    ASSERT_EQ(undo(), 0u);
    EXPECT_EQ(m_report.records(), before);
    ASSERT_EQ(redo(), 0u);
    ASSERT_EQ(detail()->getObjectCount(), count);
    EXPECT_TRUE(last(detail())->isCrossTabObject());
    EXPECT_EQ(last(detail())->getBounds().left, bounds.left);
    EXPECT_EQ(last(detail())->getBounds().top, bounds.top);
}

TEST_F(InsertObjectCommandsTest, AnOleObjectTakesTheSizeOfItsItem)
{
    ASSERT_EQ(execute(new RDInsertOleObjectCommand(document(), detail(), RECT{50, 20, 50, 20},
                  new RDOleItem(document()))),
        0);
    RDReportObject* object = last(detail());
    EXPECT_TRUE(object->isOleObject());
    EXPECT_EQ(object->getSize().cx, 360) << "an item without an extent is 360 twips square";
    EXPECT_EQ(object->getSize().cy, 360);
    ASSERT_EQ(undo(), 0u);
    // Taking out the only object leaves the section empty, so a missing last object counts as
    // success too.
    EXPECT_FALSE(last(detail()) && last(detail())->isOleObject());
}

TEST_F(InsertObjectCommandsTest, RedoPutsTheSameOleItemBackAtItsIndex)
{
    // The item's picture lives in the report's storage.
    oletest::standOnNewFile(*document(), m_folder.path() / "report.rpt");
    place(detail(), RECT{0, 0, 100, 50});
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, 0xFF, 0xFF00)));
    auto* item = new RDOleItem(document());
    ASSERT_EQ(item->createStaticFromDIB(dib), Status::Ok);
    ASSERT_NE(item->getPresentation(), nullptr);
    // A copy, because the item goes away with the undo and its presentation with it. The picture
    // must outlast both rounds to be compared.
    const OlePresentation::Picture picture = *item->getPresentation();
    ASSERT_EQ(execute(new RDInsertOleObjectCommand(document(), detail(), RECT{200, 20, 200, 20}, item)), 0);
    // The OLE object is not the last object now: a redo that appended it
    // would change the order.
    place(detail(), RECT{1000, 0, 1100, 50});
    // The index is 1, between the two placed objects, and the redo must return the object there.
    const RECT bounds = detail()->getObject(1)->getBounds();
    // The first round saves the item that was inserted, the second one the item that redo made
    // from the clipboard form. A loss that shows only on a second save would be missed by one
    // round.
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(undo(), 0u);
        ASSERT_EQ(detail()->getObjectCount(), 2);
        EXPECT_FALSE(detail()->getObject(0)->isOleObject() || detail()->getObject(1)->isOleObject());
        ASSERT_EQ(redo(), 0u);
        ASSERT_EQ(detail()->getObjectCount(), 3);
        auto* ole = dynamic_cast<RDOleObject*>(detail()->getObject(1));
        ASSERT_NE(ole, nullptr);
        EXPECT_EQ(ole->getBounds().left, bounds.left);
        EXPECT_EQ(ole->getBounds().top, bounds.top);
        EXPECT_EQ(ole->getBounds().right, bounds.right);
        EXPECT_EQ(ole->getBounds().bottom, bounds.bottom);
        ASSERT_NE(ole->getItem(), nullptr);
        const OlePresentation::Picture* back = ole->getItem()->getPresentation();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->format, picture.format);
        EXPECT_EQ(back->width, picture.width);
        EXPECT_EQ(back->height, picture.height);
        // The item made again is numbered anew, as a pasted one is; its
        // picture is the one inserted.
        EXPECT_EQ(back->bytes, picture.bytes) << "the same picture";
    }
}

TEST_F(InsertObjectCommandsTest, AFieldMeetsTheLineGuidelineByItsBaselineBeforeItsTop)
{
    RDFormulaFieldDefinition* field = m_report.report.addFormula(u"Lined", u"1");
    LOGFONTW font = fieldFont();
    // A field object without a section, on the stack, used only to measure the baseline with the
    // same font as the inserted field.
    RDFieldObject probe(nullptr, field, definition().getFontManager()->getFontForLogFont(font), 0, false);
    int32_t baseline = 0;
    ASSERT_TRUE(probe.getBaseline(baseline));
    RDGuideline* top = detail()->addGuideline(30);
    RDGuideline* line = detail()->addGuideline(30 + baseline);
    // The height is twice the baseline, which puts the middle of the field exactly on its
    // baseline. With a baseline of 150 the field would reach from 30 to 330, and both middle and
    // baseline would be at 180, on the second guideline.
    auto* command = new RDInsertFieldObjectCommand(document(), field, font, detail(), RECT{0, 30, 900, 30 + 2 * baseline},
        0, 0);
    ASSERT_EQ(execute(command), 0);
    const RDGuidelinePositions& attachments = command->getAttachments();
    EXPECT_EQ(attachments.values[RDGuidelinePositions::Baseline], 30 + baseline);
    EXPECT_EQ(attachments.values[RDGuidelinePositions::Top], 30);
    // The line guideline is also at the middle: the baseline is tested first.
    EXPECT_EQ(attachments.values[RDGuidelinePositions::Middle], RDGuidelinePositions::NotSet);
    // The bottom edge is at 30 + 2 * baseline, where there is no guideline, so it stays
    // unattached.
    EXPECT_EQ(attachments.values[RDGuidelinePositions::Bottom], RDGuidelinePositions::NotSet);
    RDReportObject* object = last(detail());
    // The positions in the command say what was matched; the connections on the object show that
    // the match was also carried out, for both guidelines.
    ASSERT_NE(object->findGuidelineConnection(line), nullptr);
    EXPECT_NE(object->findGuidelineConnection(top), nullptr);
}

} // namespace
