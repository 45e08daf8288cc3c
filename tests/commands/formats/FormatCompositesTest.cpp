// The multiple-object format composites run through the document's command
// history on a report with the real kinds of object and the real formats:
// what each changes, what it leaves, what it refuses, and that undo and
// redo give back the report exactly.
#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatFieldObjectCommand.h"
#include "commands/formats/RDFormatMultiObjWithFontCommand.h"
#include "commands/formats/RDFormatMultipleDrawingObjectCommand.h"
#include "commands/formats/RDFormatMultipleFieldObjectCommand.h"
#include "commands/formats/RDFormatMultipleFieldTextObjectCommand.h"
#include "commands/formats/RDFormatMultipleObjectCommand.h"
#include "commands/formats/RDFormatPictureCommand.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <functional>
#include <string>

using namespace objectcommandstest;

namespace {

using ValueKinds = RDFormatMultipleFieldObjectCommand;
using Types = RDFieldDefinitionInterface;

// Option sets that carry nothing until a test sets an option and its bit.
struct CompositeOptionSets {
    // Clears the four masks, because a default-made option set may already mark values as set, and
    // a test would then apply options it never chose.
    CompositeOptionSets()
    {
        format.setSetMask(0);
        adornment.setSetMask(0);
        fieldFormat.setSetMask(0);
        fontColour.setSetMask(0);
    }
    // An option needs both its value and its mask bit. The bit is added to those already there, so
    // suppress() can be combined with singleBorder() or hyperlink() in either order.
    void suppress()
    {
        format.setVisible(0);
        format.setSetMask(format.getSetMask() | RDReportObjectFormatInstance::VisibleBit);
    }
    void singleBorder()
    {
        using Side = RDAdornmentTypeInterface::Side;
        // Gives all four sides the same line style and then adds the four low mask bits, keeping
        // bits set earlier.
        for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom})
            adornment.setLineStyle(side, RDAdornmentTypeInterface::SingleLine);
        adornment.setSetMask(adornment.getSetMask() | 0xF);
    }
    // Sets the kind alone and attaches no formula; the field-value kinds leave it to the command
    // to make one from the field shown.
    void hyperlink(uint32_t kind)
    {
        format.setHyperlinkKindValue(kind);
        format.setSetMask(format.getSetMask() | RDReportObjectFormatInstance::HyperlinkBit);
    }

    RDReportObjectFormat format;
    RDAdornmentType adornment;
    RDFieldFormat fieldFormat;
    RDFontColour fontColour;
};

// Gives a reference into the object's own format, not a copy, so tests call it anew after each
// execute, undo or redo. The object must have an RDReportObjectFormat, as the cast is not checked.
const RDReportObjectFormat& compositeFormatOf(const RDReportObject* object)
{
    return *dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat());
}

// The reference is to the live format and is writable even though the object is const; the tests
// here only read through it.
RDFieldFormat& compositeFieldFormatOf(const RDFieldObject* object)
{
    return *object->getDesignFieldFormat()->asFieldFormat();
}

// Remembers the setup's field-format mask, as the options then carry it.
class CompositeMaskRecorder : public RDFormatMultipleFieldObjectCommand {
public:
    using RDFormatMultipleFieldObjectCommand::RDFormatMultipleFieldObjectCommand;
    // Calls the base first, since the base is what narrows the mask; reading the options before
    // that call would record the mask as the caller passed it.
    void setFieldFormatMask(int32_t kind) override
    {
        RDFormatMultipleFieldObjectCommand::setFieldFormatMask(kind);
        recordedKind = kind;
        recordedMask = getFieldFormatOptions()->getSetMask();
    }
    // Stays at -1 if the command never asks for a mask, which then fails the comparison with the
    // expected kind.
    int32_t recordedKind = -1;
    uint32_t recordedMask = 0;
};

class FormatCompositesTest : public ObjectCommandsTest {
protected:
    // Numbers the formulas Value0, Value1 and so on, giving each a name of its own. Google Test
    // makes a new fixture for each test, so the count starts at 0 every time.
    int32_t m_values = 0;

    // A field object showing a formula of the value type, new each time.
    RDFieldObject* placeValue(int32_t valueType, int32_t left = 0)
    {
        const CString name = CString(u"Value") + CString::FromUtf8(std::to_string(m_values++));
        RDFormulaFieldDefinition* field = report.report.addFormula(name, u"1");
        // The type is set by hand, so the formula text "1" does not decide which kind of value the
        // field object is taken to show.
        field->setValueType(valueType);
        return placeField(report.detail(), RECT{left, 0, left + 1000, 240}, field);
    }
    // Passes an empty font description and KeepColour, so whatever changes comes from the option
    // sets. The caller hands the returned command to executeCommand.
    CSCommand* fieldComposite(const std::vector<RDReportObject*>& objects, CompositeOptionSets& options)
    {
        return new RDFormatMultipleFieldObjectCommand(document, objects, options.format, options.adornment,
            options.fieldFormat, options.fontColour, CSFontDescription(), KeepColour);
    }
    // The command refuses with `status`, and neither the report nor the
    // history changes.
    void expectRefused(CSCommand* command, uint32_t status)
    {
        // The records and the history position are taken before the command runs. Comparing the
        // bytes of the whole report also catches a change to an object the test does not look at.
        const Bytes before = report.records();
        const int16_t recorded = document->getCommandHistory().getCurrentIndex();
        EXPECT_EQ(document->executeCommand(command), status);
        EXPECT_EQ(report.records(), before);
        EXPECT_EQ(document->getCommandHistory().getCurrentIndex(), recorded);
    }
    // Executes, undoes and redoes, the records after undo as before and
    // after redo as after perform; `check` runs on the performed report.
    void expectUndoneAndRedone(CSCommand* command, const std::function<void()>& check)
    {
        // The two snapshots frame the command: undo must reproduce the first byte for byte, and
        // redo the second.
        const Bytes before = report.records();
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        const Bytes after = report.records();
        // Guards against a command that does nothing, for which the comparisons after undo and
        // redo would hold trivially.
        EXPECT_NE(after, before);
        check();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), after);
        // The check runs a second time on the redone report, so it must only read, and must fetch
        // formats again through the objects rather than hold on to them from the first run.
        check();
    }
};

TEST_F(FormatCompositesTest, TheFieldFormatMaskFollowsTheKindOfValuesSelected)
{
    // Every kind includes 17, that is 16 for the string format and 1 for the common one. Numbers
    // add 8 and 4 to make 29, booleans add 2 to make 19, dates add 64 to make 81 and times 32 to
    // make 49. Date-times add 128, 64 and 32 to make 241. A mixed selection is left with the
    // shared 17.
    const struct {
        const char* name;
        std::vector<int32_t> types;
        int32_t kind;
        uint32_t mask;
        // The sub-formats the options carry.
        uint32_t carried = 0xFF;
    } cases[] = {
        {"numbers", {Types::NumberType, 0, Types::CurrencyType}, ValueKinds::NumberKind, 29},
        {"strings and memos", {Types::StringType, Types::PersistentMemoType}, ValueKinds::StringKind, 17},
        {"dates", {Types::DateType}, ValueKinds::DateKind, 81},
        {"times", {Types::TimeType}, ValueKinds::TimeKind, 49},
        {"date-times", {Types::DateTimeType}, ValueKinds::DateTimeKind, 241},
        {"booleans", {Types::BooleanType}, ValueKinds::BooleanKind, 19},
        {"a string and two numbers", {Types::StringType, Types::NumberType, Types::NumberType}, ValueKinds::MixedKind,
            17},
        // A sub-format the options do not carry is not applied either: its
        // values are not the caller's.
        {"numbers, the options carrying their string format alone", {Types::NumberType}, ValueKinds::NumberKind,
            0x10, 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RDReportObject*> objects;
        for (int32_t type : c.types)
            objects.push_back(placeValue(type));
        CompositeOptionSets options;
        // The command can only narrow what is offered here: for numbers, 0xFF & 29 gives 29, while
        // 0x10 & 29 leaves 0x10.
        options.fieldFormat.setSetMask(c.carried);
        // The pointer is kept to read the recorded values after the run. That works because a
        // successfully executed command stays in the document's history.
        auto* command = new CompositeMaskRecorder(document, objects, options.format, options.adornment,
            options.fieldFormat, options.fontColour, CSFontDescription(), KeepColour);
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        EXPECT_EQ(command->recordedKind, c.kind);
        EXPECT_EQ(command->recordedMask, c.mask);
    }
}

TEST_F(FormatCompositesTest, AMixedSelectionTakesOnlyTheCommonAndStringOptions)
{
    RDFieldObject* name = placeValue(Types::StringType);
    RDFieldObject* quantity = placeValue(Types::NumberType, 1200);
    RDFieldObject* price = placeValue(Types::NumberType, 2400);
    // Read before the command runs, so that the option can be set two places away from it; an
    // equal value would hide a numeric format applied by mistake.
    const uint16_t decimals = compositeFieldFormatOf(quantity).getNumericFormat().getDecimalPlaces();
    CompositeOptionSets options;
    // Offers every sub-format, so it is the command that has to drop the numeric one for a mixed
    // selection, not the options.
    options.fieldFormat.setSetMask(0xFF);
    RDNumericFieldFormat& numeric = options.fieldFormat.getNumericFormat();
    numeric.setDecimalPlaces(static_cast<uint16_t>(decimals + 2));
    numeric.setSetMask(RDNumericFieldFormatInstance::DecimalPlacesBit);
    RDStringFieldFormat& string = options.fieldFormat.getStringFormat();
    string.setMaxNumberOfLines(3);
    string.setSetMask(RDStringFieldFormatInstance::MaxNumberOfLinesBit);
    // Empties the remaining sub-formats' own masks, leaving just two candidates for change: the
    // decimal places, which must not arrive, and the number of lines, which must.
    for (int32_t i = RDFieldFormat::CommonSlot; i < RDFieldFormat::SlotCount; ++i) {
        if (i != RDFieldFormat::NumericSlot && i != RDFieldFormat::StringSlot)
            options.fieldFormat.getSubFormat(i)->setSetMask(0);
    }
    expectUndoneAndRedone(fieldComposite({name, quantity, price}, options), [&] {
        for (RDFieldObject* object : {name, quantity, price}) {
            // The number fields take the string option as well, since their field format carries a
            // string format beside the numeric one.
            EXPECT_EQ(compositeFieldFormatOf(object).getStringFormat().getMaxNumberOfLines(), 3);
            EXPECT_EQ(compositeFieldFormatOf(object).getNumericFormat().getDecimalPlaces(), decimals);
        }
    });
}

TEST_F(FormatCompositesTest, ASelectionThatIsNotAllFieldsOfOneSupportedKindChangesNothing)
{
    // The number field is acceptable by itself and comes first in both lists, so the refusal must
    // be decided over the whole selection before that field is suppressed.
    RDFieldObject* amount = placeValue(Types::NumberType);
    RDFieldObject* picture = placeValue(Types::BlobType, 1200);
    RDTextObject* text = placeText(report.detail(), RECT{2400, 0, 3400, 240}, u"Total");
    CompositeOptionSets options;
    options.suppress();
    expectRefused(fieldComposite({amount, picture}, options), Status::NotSupported);
    expectRefused(fieldComposite({amount, text}, options), Status::NotSupported);
}

TEST_F(FormatCompositesTest, AnEmptyPlaceForAnObjectIsRefusedWithoutAChange)
{
    RDTextObject* text = placeText(report.detail(), RECT{0, 0, 1000, 240}, u"Text");
    CompositeOptionSets options;
    options.suppress();
    // The empty place comes second, so a command that formats as it goes would already have
    // suppressed the text before it met the null.
    const std::vector<RDReportObject*> holed{text, nullptr};
    expectRefused(new RDFormatMultipleObjectCommand(document, holed, options.format, options.adornment),
        Status::NotSupported);
    expectRefused(new RDFormatMultipleDrawingObjectCommand(document, holed, options.format, options.adornment, 2, 2),
        Status::NotSupported);
    expectRefused(new RDFormatMultiObjWithFontCommand(document, holed, options.format, options.adornment,
                      CSFontDescription(), KeepColour, options.fontColour),
        Status::NotSupported);
    expectRefused(fieldComposite(holed, options), Status::NotSupported);
    // This composite and the picture command answer a null object with MemoryFull, where those
    // above give NotSupported; code that tells the two statuses apart depends on it.
    expectRefused(new RDFormatMultipleFieldTextObjectCommand(document, holed, options.format, RDTextOptionChanges(),
                      options.adornment, FormatAttributeSet(), CSFontDescription(), KeepColour, 0),
        Status::MemoryFull);
    expectRefused(new RDFormatPictureCommand(document, nullptr, options.format, options.adornment, PictureCropScale()),
        Status::MemoryFull);
}

TEST_F(FormatCompositesTest, AFieldValueHyperlinkShowsTheFormulaFormOfTheFieldItRestsOn)
{
    RDFieldDefinition* email = report.report.addDatabaseField(u"customers", u"email", Types::StringType);
    // The summary counts the e-mail field, and the expected formula names that field rather than
    // the summary, since a link needs the underlying value and not the count.
    auto* summary = new RDSummaryFieldDefinition(report.report.fields, u"Count", email, nullptr);
    ASSERT_TRUE(report.report.fields->addField(summary));
    RDFieldDefinition* number = report.report.addDatabaseField(u"customers", u"number", Types::NumberType);
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(report.report.fields->getGroupNameField(0, 0, groupName), Status::Ok);
    // The two forms differ for a number: the website form wraps it in ToText, because the
    // formula's result is the link itself, while the e-mail form already joins it to the "mailto:"
    // string.
    const struct {
        const char* name;
        RDFieldDefinition* shown;
        uint32_t kind;
        std::string text;
    } cases[] = {
        {"website from a database field", email, RDHyperlinkWebsiteFieldValue, "{customers.email}"},
        {"e-mail from a database field", email, RDHyperlinkEmailFieldValue, "\"mailto:\" & {customers.email}"},
        {"website from a summary", summary, RDHyperlinkWebsiteFieldValue, "{customers.email}"},
        // The formula of a number would not give the hyperlink's text.
        {"website from a number", number, RDHyperlinkWebsiteFieldValue, "ToText ({customers.number})"},
        {"e-mail from a number", number, RDHyperlinkEmailFieldValue, "\"mailto:\" & {customers.number}"},
        {"website from a group name", groupName, RDHyperlinkWebsiteFieldValue, "{@GroupA}"},
    };
    int32_t left = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RDFieldObject* object = placeField(report.detail(), RECT{left, 0, left + 1000, 240}, c.shown);
        left += 1200;
        CompositeOptionSets options;
        options.hyperlink(c.kind);
        ASSERT_EQ(document->executeCommand(fieldComposite({object}, options)), Status::Ok);
        // Fetched after the command, as the command is what creates the formula; the undo below
        // takes it off the object again, so the pointer is not used past that point.
        RDFieldDefinitionInterface* formula = compositeFormatOf(object).getHyperlinkConditionFormula();
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getFormulaText().ToUtf8(), c.text);
        EXPECT_EQ(compositeFormatOf(object).getHyperlinkKind(), c.kind);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(compositeFormatOf(object).getHyperlinkConditionFormula(), nullptr);
    }
}

TEST_F(FormatCompositesTest, ADrawingCompositeFormatsTheLinesAndBoxesAndPassesOverTheRest)
{
    RDLineObject* line = placeLine(report.detail(), RECT{0, 100, 2000, 100});
    RDTextObject* text = placeText(report.detail(), RECT{2400, 0, 3400, 240}, u"Between");
    RDBoxObject* box = placeBox(report.detail(), RECT{3600, 0, 4600, 200});
    CompositeOptionSets options;
    options.suppress();
    options.singleBorder();
    // Kept to count its child commands below: three objects go in, and only the line and the box
    // produce one.
    auto* command = new RDFormatMultipleDrawingObjectCommand(document, {line, text, box}, options.format,
        options.adornment, 2, 2);
    // Reads the three visibilities afresh at each call, in the order line, text, box, so 0, 1, 0
    // means that the text between the two was passed over.
    auto visibility = [&] {
        return std::vector<uint16_t>{compositeFormatOf(line).getVisible(), compositeFormatOf(text).getVisible(),
            compositeFormatOf(box).getVisible()};
    };
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(command->getCommandCount(), 2);
    EXPECT_EQ(visibility(), (std::vector<uint16_t>{0, 1, 0}));
    // The border option must miss the text too, not just the suppression.
    EXPECT_EQ(borderOf(*text).getLineStyle(RDAdornmentTypeInterface::Left), RDAdornmentTypeInterface::NoLine);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(visibility(), (std::vector<uint16_t>{1, 1, 1}));
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(visibility(), (std::vector<uint16_t>{0, 1, 0}));
}

TEST_F(FormatCompositesTest, APictureIsCroppedAfterItsBorderSoThatItsSectionHoldsBoth)
{
    RDSection* detail = report.detail();
    // Makes the section 2000 high first, so the picture ending at 1540 fits, and so the undo has a
    // known height to return to.
    report.definition().changeSectionHeight(detail, 2000, true);
    auto* blob = new RDBlobFieldObject(detail, nullptr);
    // The natural size equals the bounds set below, 1540 - 100 = 1440 each way, so the picture
    // starts out unscaled.
    blob->setNaturalSize(SIZE{1440, 1440});
    detail->addObject(blob);
    blob->setBounds(RECT{100, 100, 1540, 1540});
    CompositeOptionSets options;
    options.singleBorder();
    // Only the vertical scaling is changed; the picture must outgrow the section for the height
    // checks to mean something.
    PictureCropScale taller;
    taller.yScaling = 2000;
    ASSERT_EQ(document->executeCommand(
                  new RDFormatPictureCommand(document, blob, options.format, options.adornment, taller)),
        Status::Ok);
    // The first round looks at the executed state and the second at the redone one, so both must
    // pass the same checks. Each round ends with a redo to prepare the next.
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(blob->getCropScale(), taller);
        EXPECT_EQ(borderOf(*blob).getLineStyle(RDAdornmentTypeInterface::Bottom), RDAdornmentTypeInterface::SingleLine);
        // The section was grown with the border's width below the picture.
        EXPECT_GT(blob->getOuterBounds().bottom, blob->getBounds().bottom);
        // Measured against the outer bounds, which include the border. If the section were grown
        // for the picture alone, it would be too short by the border's width.
        EXPECT_GE(detail->getHeight(), blob->getOuterBounds().bottom);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(blob->getCropScale(), PictureCropScale());
        // The growth of the section is part of the undoable step: undo must return the height as
        // well as the crop and the border.
        EXPECT_EQ(detail->getHeight(), 2000);
        EXPECT_EQ(borderOf(*blob).getLineStyle(RDAdornmentTypeInterface::Bottom), RDAdornmentTypeInterface::NoLine);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(FormatCompositesTest, UndoRestoresTheLastObjectFirst)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; i < 3; ++i)
        objects.push_back(placeText(report.detail(), RECT{i * 1200, 0, i * 1200 + 1000, 240}, u"Text"));
    // The objects the change records name, each once at its first record.
    std::vector<RDReportObject*> order;
    // Installed after the texts are placed, so placing them is not recorded. An object's
    // consecutive records collapse into one entry, but returning to an earlier object adds it
    // again, so interleaved changes would make the lists differ.
    report.view.inspect = [&](int32_t, CObject* record) {
        auto* change = dynamic_cast<RDChangeObjectData*>(record);
        if (change && (order.empty() || order.back() != change->getObject()))
            order.push_back(change->getObject());
    };
    CompositeOptionSets options;
    options.suppress();
    options.singleBorder();
    ASSERT_EQ(document->executeCommand(
                  new RDFormatMultipleObjectCommand(document, objects, options.format, options.adornment)),
        Status::Ok);
    EXPECT_EQ(order, objects);
    order.clear();
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // The reverse order lets each object be restored in the same surroundings it was changed in:
    // the last change is taken back first.
    EXPECT_EQ(order, (std::vector<RDReportObject*>{objects[2], objects[1], objects[0]}));
    order.clear();
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(order, objects);
    // The hook refers to the local list, so it has to go before the test returns; a later notice
    // to the view would otherwise write to a list that no longer exists.
    report.view.inspect = nullptr;
}

TEST_F(FormatCompositesTest, UndoAndRedoGiveBackTheOptionsTheFormulasAndTheBookmark)
{
    RDFieldObject* object = placeValue(Types::StringType);
    RDFieldManager& fields = *report.report.fields;
    // The formula the options bring comes first in the report's list: the
    // object's own, recreated by undo, then takes its place after it.
    auto* replacing = static_cast<RDFormulaFieldDefinition*>(fields.newUnnamedFormulaField(Types::FormatFormula));
    replacing->setFormulaText(u"2 = 2", 0);
    auto* own = static_cast<RDFormulaFieldDefinition*>(fields.newUnnamedFormulaField(Types::FormatFormula));
    own->setFormulaText(u"1 = 1", 0);
    // Puts the object's own formula where suppressText reads it, in the suppress slot, so the
    // command has something to replace and the undo something to bring back.
    object->setConditionFormula(own, 52);
    auto* bookmark = new RDReportPartBookmark(&report.definition(), object);
    bookmark->setReportObjectName(u"Target");
    object->setReportPartBookmark(bookmark);
    CompositeOptionSets options;
    options.suppress();
    options.singleBorder();
    options.format.attachFormula(RDReportObjectFormat::SuppressSlot, replacing);
    // Adds the formula's bit to the one suppress() set, so the command applies the formula and the
    // plain value together.
    options.format.setSetMask(options.format.getSetMask() | 0x10000);
    // The text is copied out because undo recreates the formula: afterwards it can be compared by
    // its text, not through the old pointer.
    const std::string ownText = own->getFormulaText().ToUtf8();
    // Looks the formula up at each call and gives an empty string if the slot has none, so a
    // missing formula fails the comparison rather than crashing the test.
    auto suppressText = [&] {
        RDFormulaFieldDefinition* formula =
            compositeFormatOf(object).getSlotFormula(RDReportObjectFormat::SuppressSlot);
        return formula ? formula->getFormulaText().ToUtf8() : std::string();
    };
    const Bytes before = report.records();
    ASSERT_EQ(document->executeCommand(fieldComposite({object}, options)), Status::Ok);
    const Bytes after = report.records();
    EXPECT_EQ(suppressText(), "2 = 2");
    EXPECT_EQ(compositeFormatOf(object).getVisible(), 0);
    // Formatting without a bookmark leaves the object none: its hyperlink
    // leads nowhere into a report.
    EXPECT_EQ(object->getReportPartBookmark(), nullptr);
    // The second round undoes a redone command, which shows that redo stores what the next undo
    // needs, including the formula and the bookmark it removes again.
    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        EXPECT_EQ(suppressText(), ownText);
        EXPECT_EQ(compositeFormatOf(object).getVisible(), 1);
        // Stops the test if the bookmark is missing, as the next line reads through it. It is
        // compared by the name it leads to, not by pointer.
        ASSERT_NE(object->getReportPartBookmark(), nullptr);
        EXPECT_EQ(object->getReportPartBookmark()->getReportObjectName(), CString(u"Target"));
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), after);
        EXPECT_EQ(suppressText(), "2 = 2");
    }
}

TEST_F(FormatCompositesTest, ACompositeThatFailsPartWayTakesBackWhatItsFirstObjectsChanged)
{
    RDFieldObject* name = placeValue(Types::StringType);
    RDTextObject* text = placeText(report.detail(), RECT{1200, 0, 2200, 240}, u"Text");
    // A plain object has no font: its font child cannot be made.
    TestObject* plain = place(report.detail(), RECT{2400, 0, 3400, 240});
    CompositeOptionSets options;
    options.suppress();
    options.singleBorder();
    // The description asks for a real size change. The refusal comes from the object that has no
    // font, not from an empty request.
    CSFontDescription font;
    font.mask = CSFontDescription::Size;
    font.size = 400;
    expectRefused(new RDFormatMultiObjWithFontCommand(document, {name, text, plain}, options.format,
                      options.adornment, font, 0x0000FF, options.fontColour),
        Status::MemoryFull);
    // Looks at the live formats as well as the records compared in expectRefused: 1 means that the
    // suppression was withdrawn.
    EXPECT_EQ(compositeFormatOf(name).getVisible(), 1);
    EXPECT_EQ(compositeFormatOf(text).getVisible(), 1);
}

TEST_F(FormatCompositesTest, AFontCompositeGivesFieldsAndTextsTheFontAndColour)
{
    RDFieldObject* name = placeValue(Types::StringType);
    RDTextObject* text = placeText(report.detail(), RECT{1200, 0, 2200, 240}, u"Text");
    // Left carrying nothing, so the report's change comes from the font description and the colour
    // alone.
    CompositeOptionSets options;
    CSFontDescription font;
    font.mask = CSFontDescription::Size;
    font.size = 400;
    // Asks the font to describe itself and takes the size from that, the same terms in which the
    // request was made, so 400 goes in and 400 is expected back.
    auto sizeOf = [](LogicalFont* used) {
        CSFontDescription description;
        EXPECT_TRUE(used->getFontDescription(description));
        return description.size;
    };
    expectUndoneAndRedone(new RDFormatMultiObjWithFontCommand(document, {name, text}, options.format,
                              options.adornment, font, 0x0000FF, options.fontColour),
        [&] {
            EXPECT_EQ(sizeOf(name->getFieldFont()), 400);
            EXPECT_EQ(name->getFontColour()->getColour(), 0x0000FFu);
            EXPECT_EQ(sizeOf(text->getFont()), 400);
        });
}

TEST_F(FormatCompositesTest, TheTextSheetsSettingsReachAFieldObjectsFormats)
{
    RDFieldObject* name = placeValue(Types::StringType);
    RDTextObject* text = placeText(report.detail(), RECT{1200, 0, 2200, 240}, u"Text");
    const RDStringFieldFormat& before = compositeFieldFormatOf(name).getStringFormat();
    // Copied as values before the command, since the reference above leads into the live format
    // and would show the new state afterwards.
    const uint32_t lineSpacing = before.getLineSpacing();
    const uint16_t suppressed = compositeFieldFormatOf(name).getCommonFormat().getSuppressIfDuplicated();
    FormatAttributeSet paragraphs;
    // Only alignment and indents are claimed. Line spacing is left out on purpose of the check
    // below, which expects the field's own spacing to survive.
    paragraphs.words[FormatAttributeSet::MaskWord] =
        FormatAttributeSet::AlignmentGroup | FormatAttributeSet::IndentsGroup;
    paragraphs.words[FormatAttributeSet::AlignmentWord] = 3;
    paragraphs.words[FormatAttributeSet::LeftIndentWord] = 100;
    paragraphs.words[FormatAttributeSet::FirstLineIndentWord] = 50;
    paragraphs.words[FormatAttributeSet::RightIndentWord] = 200;
    RDTextOptionChanges textOptions;
    // The mask marks the number of lines as set. The other text options stay unclaimed, so the
    // field's suppression of duplicates must remain as it was.
    textOptions.mask = 0x1;
    textOptions.maxLines = 2;
    CompositeOptionSets options;
    // The last argument, 40, is the character spacing; it arrives in the field's string format
    // next to the indents.
    expectUndoneAndRedone(new RDFormatMultipleFieldTextObjectCommand(document, {name, text}, options.format,
                              textOptions, options.adornment, paragraphs, CSFontDescription(), KeepColour, 40),
        [&] {
            const RDStringFieldFormat& string = compositeFieldFormatOf(name).getStringFormat();
            EXPECT_EQ(compositeFormatOf(name).getHorAlignment(), 3);
            EXPECT_EQ(string.getLeftIndent(), 100);
            EXPECT_EQ(string.getFirstLineIndent(), 50);
            EXPECT_EQ(string.getRightIndent(), 200);
            EXPECT_EQ(string.getCharacterSpacing(), 40);
            EXPECT_EQ(string.getMaxNumberOfLines(), 2);
            EXPECT_EQ(string.getLineSpacing(), lineSpacing);
            EXPECT_EQ(compositeFieldFormatOf(name).getCommonFormat().getSuppressIfDuplicated(), suppressed);
            // The text object's own format must not take alignment 3: there the alignment belongs
            // to the paragraphs, while a field keeps it in its object format.
            EXPECT_NE(compositeFormatOf(text).getHorAlignment(), 3);
        });
    // Made after the undo and redo checks, so it is not part of their snapshots. With the field
    // before it in the list, the refusal again has to leave an already formatted object as it was.
    TestObject* plain = place(report.detail(), RECT{2400, 0, 3400, 240});
    expectRefused(new RDFormatMultipleFieldTextObjectCommand(document, {name, plain}, options.format, textOptions,
                      options.adornment, paragraphs, CSFontDescription(), KeepColour, 40),
        Status::MemoryFull);
}

} // namespace
