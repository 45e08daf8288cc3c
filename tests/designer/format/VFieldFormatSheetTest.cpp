// The field format sheets: the pages each value type shows, the page the
// display string takes away, the defaults sheet, the sub-formats a value
// type applies, and the one command OK builds of what changed.
#include "designer/format/VFieldFormatSheet.h"

#include "commands/formats/RDFormatFieldObjectCommand.h"
#include "commands/formats/RDFormatMultipleFieldObjectCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFieldElementFormatSheet.h"
#include "designer/format/VFileOptFieldFormatSheet.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFormatFieldTextSheet.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

#include <memory>

namespace {

using namespace fieldsheettest;

using Captions = std::vector<std::string>;

class VFieldFormatSheetTest : public FieldSheetTest {
protected:
    // Builds the sheet for one object and prepares it without running it, which is enough for the
    // list of pages to be settled. The captions come back in tab order.
    Captions pagesOf(RDFieldObject* object, int32_t valueType)
    {
        VFieldFormatSheet sheet(nullptr, object, valueType, 20, VFieldFormatSheetBase::DefaultStartPage);
        EXPECT_TRUE(sheet.prepare(false));
        return captionsOf(sheet.pageCaptions());
    }
};

TEST_F(VFieldFormatSheetTest, EachValueTypeShowsItsPageBetweenFontAndHyperlink)
{
    struct Case {
        int32_t valueType;
        Captions pages;
    };
    // Two value types, the transient memo and the blob, have no page of their own and go straight
    // from Font to Hyperlink. Type 4 shares the Number page, and strings and persistent memos
    // share Paragraph.
    const Case cases[] = {
        {RDFieldDefinition::StringType, {"Common", "Border", "Font", "Paragraph", "Hyperlink"}},
        {RDFieldDefinition::PersistentMemoType, {"Common", "Border", "Font", "Paragraph", "Hyperlink"}},
        {RDFieldDefinition::TransientMemoType, {"Common", "Border", "Font", "Hyperlink"}},
        {RDFieldDefinition::CurrencyType, {"Common", "Border", "Font", "Currency", "Hyperlink"}},
        {RDFieldDefinition::NumberType, {"Common", "Border", "Font", "Number", "Hyperlink"}},
        {4, {"Common", "Border", "Font", "Number", "Hyperlink"}},
        {RDFieldDefinition::BooleanType, {"Common", "Border", "Font", "Boolean", "Hyperlink"}},
        {RDFieldDefinition::DateType, {"Common", "Border", "Font", "Date", "Hyperlink"}},
        {RDFieldDefinition::TimeType, {"Common", "Border", "Font", "Time", "Hyperlink"}},
        {RDFieldDefinition::DateTimeType, {"Common", "Border", "Font", "Date and Time", "Hyperlink"}},
        {RDFieldDefinition::BlobType, {"Common", "Border", "Font", "Hyperlink"}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        // The row number gives the field a name and a place of its own: row 0 is FieldA and row
        // 10, the last, is FieldK.
        RDFieldObject* field = fieldOf(c.valueType, CString(u"Field" + std::u16string(1, u'A' + row)).GetString(),
            row);
        ++row;
        EXPECT_EQ(pagesOf(field, c.valueType), c.pages);
    }
}

TEST_F(VFieldFormatSheetTest, ADisplayStringWithATextTakesTheValueTypePageAway)
{
    RDFieldObject* empty = fieldOf(RDFieldDefinition::StringType, u"Plain", 0);
    setDisplayString(empty, u"");
    EXPECT_EQ(pagesOf(empty, RDFieldDefinition::StringType),
        (Captions{"Common", "Border", "Font", "Paragraph", "Hyperlink"}));
    RDFieldObject* shown = fieldOf(RDFieldDefinition::StringType, u"Shown", 1);
    // The string is a formula, so the inner quotes belong to it and make it a text constant.
    setDisplayString(shown, u"\"text\"");
    EXPECT_EQ(pagesOf(shown, RDFieldDefinition::StringType), (Captions{"Common", "Border", "Font", "Hyperlink"}));
    RDFieldObject* number = fieldOf(RDFieldDefinition::NumberType, u"Shown2", 2);
    setDisplayString(number, u"\"n\"");
    VFieldFormatSheet sheet(nullptr, number, RDFieldDefinition::NumberType, 8, VFieldFormatSheetBase::DefaultStartPage);
    ASSERT_TRUE(sheet.prepare(false));
    // The page is left out of the tabs but still made and tied to the sheet's sample, so code that
    // asks for the value type page has to expect one that is not on show.
    EXPECT_TRUE(sheet.isValueTypePageSuppressed());
    ASSERT_NE(sheet.getValueTypePage(), nullptr) << "bound, though not shown";
    EXPECT_EQ(sheet.getValueTypePage()->getSample(), sheet.getSample());
}

TEST_F(VFieldFormatSheetTest, ATransientMemoHasNoValueTypePageButCountsAsAStringBesideText)
{
    RDFieldObject* memo = fieldOf(RDFieldDefinition::TransientMemoType, u"Notes", 0);
    VFieldFormatSheet sheet(nullptr, memo, RDFieldDefinition::TransientMemoType, 0,
        VFieldFormatSheetBase::DefaultStartPage);
    ASSERT_TRUE(sheet.prepare(false));
    // Here the page does not exist at all, unlike the suppressed page of a field with a display
    // string, which is there but hidden.
    EXPECT_EQ(sheet.getValueTypePage(), nullptr);
    EXPECT_EQ(sheet.getParagraphPage(), nullptr);

    RDTextObject* text = placeText(report.detail(), RECT{0, 600, 1440, 840}, u"Label");
    RDFieldObject* number = fieldOf(RDFieldDefinition::NumberType, u"Count", 3);
    const FormatAttributeSet paragraph;
    // Beside a text object the memo counts as a string, so the sheet for the two has a Paragraph
    // page although the memo's own sheet has none.
    VFormatFieldTextSheet strings(nullptr, {text, memo}, RDFieldDefinition::TransientMemoType, 1,
        objectFormatOf(memo), borderOf(memo), paragraph, CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    EXPECT_TRUE(strings.areAllFieldsStrings());
    // One number field among the objects is enough to turn the answer for all of them.
    VFormatFieldTextSheet mixed(nullptr, {text, memo, number}, RDFieldDefinition::TransientMemoType, 1,
        objectFormatOf(memo), borderOf(memo), paragraph, CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    EXPECT_FALSE(mixed.areAllFieldsStrings());
    ASSERT_TRUE(strings.prepare(false));
    EXPECT_EQ(captionsOf(strings.pageCaptions()), (Captions{"Common", "Border", "Font", "Paragraph", "Hyperlink"}));
}

TEST_F(VFieldFormatSheetTest, TheDefaultsSheetShowsNeitherFontNorParagraphAndCopiesBackOnRequest)
{
    RDReportObjectFormat objectFormat;
    RDAdornmentType border;
    RDFieldFormat fieldFormat;
    {
        VFileOptFieldFormatSheet sheet(nullptr, RDFieldDefinition::StringType, objectFormat, border, fieldFormat);
        ASSERT_TRUE(sheet.prepare(false));
        EXPECT_EQ(captionsOf(sheet.pageCaptions()), (Captions{"Common", "Border", "Hyperlink"}));
    }
    VFileOptFieldFormatSheet sheet(nullptr, RDFieldDefinition::BooleanType, objectFormat, border, fieldFormat);
    ASSERT_TRUE(sheet.prepare(false));
    // The order differs from a field's sheet as well: the value type page comes directly after
    // Common, ahead of Border. A string's page would be Paragraph, which this sheet leaves out, so
    // the string case above has three pages.
    EXPECT_EQ(captionsOf(sheet.pageCaptions()), (Captions{"Common", "Boolean", "Border", "Hyperlink"}));
    // Changes the sheet's sample directly in place of clicking. The sample is separate from the
    // caller's format until copyBackDefaults is called.
    RDBooleanFieldFormat& shown = sheet.getSample()->getFieldFormat()->getBooleanFormat();
    shown.setOutputType(3);
    EXPECT_NE(fieldFormat.getBooleanFormat().getOutputType(), 3) << "nothing before the copy back";
    sheet.copyBackDefaults();
    EXPECT_EQ(fieldFormat.getBooleanFormat().getOutputType(), 3);
}

TEST_F(VFieldFormatSheetTest, AFieldElementsSheetShowsOnlyItsValueTypesPageAndHandsTheFormatBack)
{
    RDFieldFormat format;
    {
        VFieldElementFormatSheet sheet(nullptr, report.report.definition, RDFieldDefinition::StringType, format,
            VFieldFormatSheetBase::ValueTypeStartPage);
        ASSERT_TRUE(sheet.prepare(false));
        // The one page left is the value type's; Common, Border, Font and Hyperlink are for report
        // objects, and here there is just a format.
        EXPECT_EQ(captionsOf(sheet.pageCaptions()), Captions{"Paragraph"});
        EXPECT_TRUE(sheet.getParagraphAttributes().has(FormatAttributeSet::IndentsGroup));
    }
    VFieldElementFormatSheet none(nullptr, report.report.definition, RDFieldDefinition::BlobType, format,
        VFieldFormatSheetBase::ValueTypeStartPage);
    // With no page for a blob the sheet would be empty, so prepare reports false and a caller has
    // to check it before going on.
    EXPECT_FALSE(none.prepare(false)) << "no page to show";

    VFieldElementFormatSheet sheet(nullptr, report.report.definition, RDFieldDefinition::BooleanType, format,
        VFieldFormatSheetBase::ValueTypeStartPage);
    ASSERT_EQ(runModal(sheet, "pick 16672 1 or 0\nclick 1\n"), IDOK);
    // OK by itself does not touch the caller's format. Whoever runs the sheet must call copyBack
    // after IDOK, or the choice is lost.
    EXPECT_NE(format.getBooleanFormat().getOutputType(), 4) << "the caller's until copied back";
    sheet.copyBack();
    EXPECT_EQ(format.getBooleanFormat().getOutputType(), 4);
}

TEST_F(VFieldFormatSheetTest, TheMaskOfEachValueTypeNamesItsSubFormats)
{
    // Indexed by value type. Each mask is a sum of bits, with bit 1 present throughout: 65 for a
    // date is 64 + 1, 33 for a time is 32 + 1, and 225 for a date-time is 128 + 64 + 32 + 1, so it
    // takes in the date's bit and the time's and adds one of its own.
    const uint32_t expected[22] = {13, 13, 13, 13, 13, 13, 13, 13, 3, 65, 33, 17, 17, 17, 1, 225, 1, 1, 1, 1, 1, 1};
    for (int32_t valueType = 0; valueType < 22; ++valueType)
        EXPECT_EQ(VFieldFormatSheetBase::fieldFormatMaskForValueType(valueType), expected[valueType]) << valueType;
    // Values outside the table, below it or above it, fall back to the bit that all types share
    // instead of being used as an index.
    EXPECT_EQ(VFieldFormatSheetBase::fieldFormatMaskForValueType(-1), 1u);
    EXPECT_EQ(VFieldFormatSheetBase::fieldFormatMaskForValueType(255), 1u);
}

TEST_F(VFieldFormatSheetTest, OkWithoutAChangeBuildsNoCommand)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::CurrencyType, u"Price", 0);
    VFieldFormatSheet sheet(nullptr, field, RDFieldDefinition::CurrencyType, 8,
        VFieldFormatSheetBase::DefaultStartPage);
    // Every tab visited, then OK.
    ASSERT_EQ(runModal(sheet, "click 90,20\nclick 130,20\nclick 170,20\nclick 45,20\nkey Enter\n"), IDOK);
    EXPECT_EQ(sheet.buildFieldCommand(document, nullptr), nullptr);
    // A null command could also mean that building it failed; the Ok status tells the two apart.
    EXPECT_EQ(sheet.getCommandStatus(), Status::Ok);
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

TEST_F(VFieldFormatSheetTest, AnOptionThatDiffersStaysUnsetUntilChangedThenIsSetForAll)
{
    RDFieldObject* first = fieldOf(RDFieldDefinition::NumberType, u"First", 0);
    RDFieldObject* second = fieldOf(RDFieldDefinition::NumberType, u"Second", 1);
    // The two differ in suppress-if-duplicated and in keep-together.
    RDFieldFormat duplicated(fieldFormatOf(first));
    duplicated.getCommonFormat().setSuppressIfDuplicated(1);
    ASSERT_EQ(first->setFieldFormat(duplicated), Status::Ok);
    RDReportObjectFormat together(objectFormatOf(second));
    // Flips whatever the default is instead of writing a fixed value, so the two objects differ
    // whichever way a new field starts. The assertion below confirms it.
    together.setKeepObjectTogether(together.getKeepObjectTogether() ? 0 : 1);
    ASSERT_EQ(second->setObjectFormat(together), Status::Ok);
    const uint16_t firstTogether = objectFormatOf(first).getKeepObjectTogether();
    const uint16_t secondTogether = objectFormatOf(second).getKeepObjectTogether();
    ASSERT_NE(firstTogether, secondTogether);

    RDFieldFormat mergedField(fieldFormatOf(first));
    RDCommonFieldFormat& common = mergedField.getCommonFormat();
    // The merged format begins as a copy of the first field's. Clearing the mask bit marks the
    // option as not set, which is how the sheet learns that the objects disagree; the value left
    // behind the bit no longer counts.
    common.setSetMask(common.getSetMask() & ~RDCommonFieldFormat::SuppressIfDuplicatedBit);
    RDReportObjectFormat mergedObject(objectFormatOf(first));
    mergedObject.setSetMask(mergedObject.getSetMask() & ~RDReportObjectFormat::KeepTogetherBit);
    // Builds a new sheet per call from the same merged formats, so the run that changes nothing
    // and the run that makes an edit start alike.
    auto sheetOver = [&] {
        return std::make_unique<VFieldFormatSheet>(nullptr, std::vector<RDReportObject*>{first, second},
            VFieldFormatSheetBase::DefaultStartPage, RDFieldDefinition::NumberType, 0, mergedObject, borderOf(first),
            mergedField, fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    };
    {
        auto untouched = sheetOver();
        ASSERT_EQ(runModal(*untouched, "key Enter\n"), IDOK);
        // OK with options still mixed must not write the first object's values to the second, so
        // there is nothing to build.
        EXPECT_EQ(untouched->buildFieldCommand(document, nullptr), nullptr);
    }
    // Mixed, then unticked, then ticked: set for both.
    auto sheet = sheetOver();
    ASSERT_EQ(runModal(*sheet, "click 16517\nclick 16517\nkey Enter\n"), IDOK);
    CSCommand* command = sheet->buildFieldCommand(document, nullptr);
    // The cast also covers a missing command, since casting a null pointer gives null. Several
    // objects get one command between them, not one apiece.
    ASSERT_NE(dynamic_cast<RDFormatMultipleFieldObjectCommand*>(command), nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(fieldFormatOf(first).getCommonFormat().getSuppressIfDuplicated(), 1);
    EXPECT_EQ(fieldFormatOf(second).getCommonFormat().getSuppressIfDuplicated(), 1);
    // What was not changed is each object's own still.
    EXPECT_EQ(objectFormatOf(first).getKeepObjectTogether(), firstTogether);
    EXPECT_EQ(objectFormatOf(second).getKeepObjectTogether(), secondTogether);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // A single undo takes the change back on the second field too, which had the option off before
    // the sheet was opened.
    EXPECT_EQ(fieldFormatOf(second).getCommonFormat().getSuppressIfDuplicated(), 0);
}

TEST_F(VFieldFormatSheetTest, OneChangedFieldGetsOneFieldCommandThatUndoes)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 0);
    VFieldFormatSheet sheet(nullptr, field, RDFieldDefinition::NumberType, 8, VFieldFormatSheetBase::DefaultStartPage);
    ASSERT_EQ(runModal(sheet, "click 16868\nkey Enter\n"), IDOK);
    CSCommand* command = sheet.buildFieldCommand(document, nullptr);
    // One object gets the single-field command where several get
    // RDFormatMultipleFieldObjectCommand.
    ASSERT_NE(dynamic_cast<RDFormatFieldObjectCommand*>(command), nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    // The check box and the stored value run in opposite directions: ticking Suppress sets visible
    // to 0, and undoing it brings back 1.
    EXPECT_EQ(objectFormatOf(field).getVisible(), 0) << "Suppress ticked hides the object";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(objectFormatOf(field).getVisible(), 1);
}

} // namespace

namespace {

using namespace fieldsheettest;

// The formula text of a sub-format's slot, "(none)" without one.
std::string alignedFormulaText(const RDNumericFieldFormat& format, int32_t id)
{
    // Casting null gives null, so an empty slot and a definition that is not a formula both end up
    // as "(none)".
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(format.getConditionFormula(id));
    return formula ? formula->getFormulaText().ToUtf8() : std::string("(none)");
}

class VFieldFormatSheetAlignTest : public FieldSheetTest {
protected:
    // The slot ids serve both to create a formula and to place it in the format, and both calls
    // must use the same one.
    static constexpr int32_t DecimalsId = 6;
    static constexpr int32_t NegativesId = 3;

    // Puts a formula into one slot of either the currency or the numeric sub-format of an object.
    // It returns nothing because the ASSERT macros require a void function; when one fails, it
    // ends this helper but not the calling test.
    void giveFormula(RDFieldObject* object, bool currency, int32_t id, const char16_t* text)
    {
        RDFormulaFieldDefinition* made = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(text), 0, id, nullptr, made), Status::Ok);
        // Works on a copy of the object's present format, so repeated calls add up: a formula set
        // earlier in another slot or in the other sub-format stays.
        RDFieldFormat format(fieldFormatOf(object));
        (currency ? format.getCurrencyFormat() : format.getNumericFormat()).setConditionFormula(made, id);
        // Gives up this function's own use once the format has been handed the formula. Done
        // earlier, the formula might have no user left when the format needs it.
        made->releaseUse();
        ASSERT_EQ(object->setFieldFormat(format), Status::Ok);
    }
    // The part that goes with the value type: currency for the currency type, numeric for the
    // rest, type 4 included.
    static const RDNumericFieldFormat& shownPart(const RDFieldFormat& format, int32_t valueType)
    {
        return valueType == RDFieldDefinition::CurrencyType ? format.getCurrencyFormat() : format.getNumericFormat();
    }
    // The mirror image of shownPart: the sub-format which the sheet does not show for this value
    // type but has to keep in step.
    static const RDNumericFieldFormat& otherPart(const RDFieldFormat& format, int32_t valueType)
    {
        return valueType == RDFieldDefinition::CurrencyType ? format.getNumericFormat() : format.getCurrencyFormat();
    }
};

// Two objects of a value type whose shown sub-format's decimals formula
// either differs ("2" and "3": left unset) or is the same ("2" for both:
// set). Clearing the sample's flags makes the other sub-format take the
// formulas that are set (the negatives one, which both share, always), and
// the command then sets them for both objects while a formula left unset
// keeps each object's own.
TEST_F(VFieldFormatSheetAlignTest, TheOtherNumericPartTakesTheFormulasThatAreSetAndKeepsTheUnsetOnes)
{
    // alignedDecimals is what the sheet's sample should hold in the part not shown, before any
    // command. firstAfter and secondAfter are what the two fields hold in that same part once the
    // command has run.
    struct Case {
        int32_t valueType;
        const char16_t* secondDecimals;
        const char* alignedDecimals;
        const char* firstAfter;
        const char* secondAfter;
    };
    // In the first row the decimals are 2 and 3, so the merged slot is unset, the sample shows
    // "(none)" and the fields keep their 7 and 8. In the second both are 2, so the slot is set and
    // the 2 replaces the 7 and the 8.
    const Case cases[] = {
        {RDFieldDefinition::NumberType, u"3", "(none)", "7", "8"},
        {RDFieldDefinition::NumberType, u"2", "2", "2", "2"},
        {4, u"2", "2", "2", "2"},
        {RDFieldDefinition::CurrencyType, u"3", "(none)", "7", "8"},
        {RDFieldDefinition::CurrencyType, u"2", "2", "2", "2"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valueType << " " << CString(c.secondDecimals).ToUtf8());
        const bool currency = c.valueType == RDFieldDefinition::CurrencyType;
        // Two places are taken per case, 2 * row and 2 * row + 1, so the last case uses 8 and 9
        // and no two fields share a place or a name.
        RDFieldObject* first = fieldOf(c.valueType, CString(u"First" + std::u16string(1, u'A' + row)).GetString(),
            2 * row);
        RDFieldObject* second = fieldOf(c.valueType, CString(u"Second" + std::u16string(1, u'A' + row)).GetString(),
            2 * row + 1);
        ++row;
        giveFormula(first, currency, DecimalsId, u"2");
        giveFormula(second, currency, DecimalsId, c.secondDecimals);
        giveFormula(first, currency, NegativesId, u"-1");
        giveFormula(second, currency, NegativesId, u"-1");
        // The part not shown holds decimals formulas of each object's own.
        giveFormula(first, !currency, DecimalsId, u"7");
        // Negating currency selects the sub-format that is not shown. The values 7 and 8 differ
        // from each other and from the shown 2 and 3, so a check can tell where a formula came
        // from.
        giveFormula(second, !currency, DecimalsId, u"8");

        RDFieldFormat merged(fieldFormatOf(first));
        // Leaves set just what the two formats have in common: the negatives formula stays set,
        // and the decimals formula does so when both fields have the same text.
        merged.intersectWith(fieldFormatOf(second));
        VFieldFormatSheet sheet(nullptr, std::vector<RDReportObject*>{first, second},
            VFieldFormatSheetBase::DefaultStartPage, c.valueType, 0, objectFormatOf(first), borderOf(first), merged,
            fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
        // The argument is true here, where the other tests pass false. No modal run follows, so
        // the alignment checked next has been done by the time prepare returns.
        ASSERT_TRUE(sheet.prepare(true));
        const RDFieldFormat& sample = *sheet.getSample()->getFieldFormat();
        EXPECT_EQ(alignedFormulaText(otherPart(sample, c.valueType), NegativesId), "-1");
        EXPECT_EQ(alignedFormulaText(otherPart(sample, c.valueType), DecimalsId), c.alignedDecimals);

        // Nothing was edited, yet a command is due: filling the other sub-format makes the sample
        // differ from the fields, and that difference is what gets written.
        CSCommand* command = sheet.buildFieldCommand(document, nullptr);
        ASSERT_NE(dynamic_cast<RDFormatMultipleFieldObjectCommand*>(command), nullptr);
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        // Neither field had a negatives formula in this part to begin with, so -1 in both shows
        // that the command carried the aligned formula to the two of them.
        EXPECT_EQ(alignedFormulaText(otherPart(fieldFormatOf(first), c.valueType), NegativesId), "-1");
        EXPECT_EQ(alignedFormulaText(otherPart(fieldFormatOf(second), c.valueType), NegativesId), "-1");
        // The unset decimals case is the one at risk: a command that wrote the sample's empty slot
        // would wipe out the 7 and the 8.
        EXPECT_EQ(alignedFormulaText(otherPart(fieldFormatOf(first), c.valueType), DecimalsId), c.firstAfter);
        EXPECT_EQ(alignedFormulaText(otherPart(fieldFormatOf(second), c.valueType), DecimalsId), c.secondAfter);
        // The shown part is each object's still.
        EXPECT_EQ(alignedFormulaText(shownPart(fieldFormatOf(second), c.valueType), DecimalsId),
            CString(c.secondDecimals).ToUtf8());
    }
}

} // namespace
