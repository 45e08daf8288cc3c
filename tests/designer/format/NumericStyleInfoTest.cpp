// The predefined number styles: how their descriptions are read, how they
// are named, which one a field's format equals and what choosing one
// writes.
#include "designer/format/NumericStyleInfo.h"

#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

namespace {

using namespace formateditortest;
using NumericStyleBits = RDNumericFieldFormatInstance;

// Covers a style's whole path: parseNumericStyle turns a string table description into a format,
// styleSampleNames makes its two list names, applyPredefinedStyle writes it into a field's formats
// and findMatchingStyle finds its index again from those formats. The base fixture supplies the
// strings and a report in whose fields the condition formulas are created.
class NumericStyleInfoTest : public FormatEditorTest {
protected:
    // Uses EXPECT because ASSERT cannot return from a function with a result. If creation fails,
    // the pointer may still be null.
    RDFormulaFieldDefinition* numericStyleFormula(int32_t id)
    {
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"1"), 22, id, nullptr, made), 0u);
        return made;
    }
};

TEST_F(NumericStyleInfoTest, TheCountInTheStringTableGivesThirteenStylesTheFirstTheSystemDefault)
{
    NumericStyleInfo styles(GetDefaultFieldFormatSettings());
    // An ASSERT, since the checks below index the list up to 12.
    ASSERT_EQ(styles.getStyleCount(), 13);
    EXPECT_TRUE(styles.isSystemDefault(0));
    EXPECT_EQ(styles.numberNameAt(0), CString(u"System Default Number Format"));
    EXPECT_EQ(styles.currencyNameAt(0), CString(u"System Default Currency Format"));
    for (int32_t i = 1; i < 13; ++i)
        EXPECT_FALSE(styles.isSystemDefault(i)) << i;
    EXPECT_EQ(styles.numberNameAt(4), CString(u"-1,123.00"));
    EXPECT_EQ(styles.currencyNameAt(8), CString(u"$(1,123)"));
    EXPECT_EQ(styles.formatAt(3).getDecimalPlaces(), 2);
    // Rounding belongs to the style: the two-decimal style 3 has type 9, while style 1 has type
    // 11.
    EXPECT_EQ(styles.formatAt(3).getRoundingType(), 9);
    EXPECT_EQ(styles.formatAt(1).getRoundingType(), 11);
}

TEST_F(NumericStyleInfoTest, AStrayDigitAfterASymbolTypeMakesTheNextTokenBeSkipped)
{
    CString description;
    ASSERT_TRUE(description.LoadString(24601));
    RDNumericFieldFormatInstance format;
    bool systemDefault = false;
    // The result is true for a faulty description, so false says that a stray digit does not count
    // as a fault.
    EXPECT_FALSE(NumericStyleInfo::parseNumericStyle(description, systemDefault, format));
    EXPECT_TRUE(systemDefault);
    EXPECT_EQ(format.getCurrencySymbolType(), 2);
    EXPECT_TRUE(format.getDecimalSymbol().IsEmpty());

    // EC takes one digit, 2, and leaves the 0 over. The parser then passes over the next token,
    // OS1, and is back in step for CP3. Hence symbol type 2, one symbol per page still 0 and
    // position 3.
    RDNumericFieldFormatInstance skipped;
    (void)NumericStyleInfo::parseNumericStyle(CString(u"EC20 OS1 CP3"), systemDefault, skipped);
    EXPECT_EQ(skipped.getCurrencySymbolType(), 2);
    EXPECT_EQ(skipped.getUseOneSymbolPerPage(), 0) << "OS1 was passed over with the stray 0";
    EXPECT_EQ(skipped.getCurrencyPositionType(), 3);
}

TEST_F(NumericStyleInfoTest, AFaultyDigitMarksTheDescriptionAndAnOpenQuoteEndsIt)
{
    RDNumericFieldFormatInstance format;
    bool systemDefault = false;
    // NE7 is out of range, so it sets the fault result and leaves the negative type alone. Parsing
    // goes on and takes TT0. The quote after DS is never closed, so reading ends there and the
    // decimal symbol keeps its "." from construction.
    EXPECT_TRUE(NumericStyleInfo::parseNumericStyle(CString(u"NE7 TT0 DS\"x"), systemDefault, format));
    EXPECT_EQ(format.getNegativeType(), 1) << "the faulty value is not taken";
    EXPECT_EQ(format.getUseThousandsSeparators(), 0);
    EXPECT_EQ(format.getDecimalSymbol(), CString(u"."));
}

TEST_F(NumericStyleInfoTest, SampleNamesFollowSeparatorsDecimalsSignsAndTheSymbolsPlace)
{
    struct Case {
        const char16_t* description;
        const char16_t* numberName;
        const char16_t* currencyName;
    };
    // The sample is 1123, shaped by decimals (DE), sign (NE), separators (TT), symbol type (EC)
    // and position (CP). The number name leaves the symbol out. In these cases CP0 puts it before
    // the bracket, CP1 between minus and digits, CP2 after the trailing minus and CP3 after the
    // digits. EC0 shows no symbol, so both names are equal.
    const Case cases[] = {
        {u"DE02 NE0 TT1 EC0", u"1,123.00", u"1,123.00"},
        {u"DE00 NE3 TT1 EC2 CP0 CS\"$\"", u"(1,123)", u"$(1,123)"},
        {u"DE00 NE1 TT1 EC1 CP1 CS\"$\"", u"-1,123", u"-$1,123"},
        {u"DE01 NE2 TT0 EC1 CP2 CS\"$\"", u"1123.0-", u"1123.0-$"},
        {u"DE00 NE1 TT0 EC1 CP3 CS\"kr\"", u"-1123", u"-1123kr"},
    };
    for (const Case& c : cases) {
        // A new format for each case keeps the symbol of one description from reaching the next,
        // as the first names none.
        RDNumericFieldFormatInstance format;
        bool systemDefault = false;
        (void)NumericStyleInfo::parseNumericStyle(CString(c.description), systemDefault, format);
        CString numberName;
        CString currencyName;
        NumericStyleInfo::styleSampleNames(format, numberName, currencyName);
        EXPECT_EQ(numberName, CString(c.numberName)) << CString(c.description).ToUtf8();
        EXPECT_EQ(currencyName, CString(c.currencyName)) << CString(c.description).ToUtf8();
    }
}

TEST_F(NumericStyleInfoTest, AChosenStyleIsTheOneThatMatchesAndAFormulaMatchesNone)
{
    NumericStyleInfo styles(GetDefaultFieldFormatSettings());
    for (int32_t index : {1, 4, 9, 12}) {
        RDCommonFieldFormat common;
        RDNumericFieldFormat currency;
        // Set beforehand so that applying the style has a formula to remove.
        currency.setConditionFormula(numericStyleFormula(3), 3);
        styles.applyPredefinedStyle(index, 7, common, currency);
        EXPECT_EQ(currency.getConditionFormula(3), nullptr);
        // All formula bits are set although the formula is null: having no formula is a definite
        // value here, not a mixed one.
        EXPECT_EQ(currency.getSetMask() & NumericStyleInfo::FormulaBits, NumericStyleInfo::FormulaBits);
        EXPECT_EQ(styles.findMatchingStyle(7, common, currency), index);
        RDNumericFieldFormat number;
        // The same style for value type 6 is written without its symbol, so matching has to allow
        // for the value type to find the same index.
        styles.applyPredefinedStyle(index, 6, common, number);
        EXPECT_EQ(number.getCurrencySymbolType(), 0) << "a number field shows no symbol";
        EXPECT_EQ(styles.findMatchingStyle(6, common, number), index);
        // Every other option still equals the style; the formula alone prevents the match.
        number.setConditionFormula(numericStyleFormula(2), 2);
        EXPECT_EQ(styles.findMatchingStyle(6, common, number), NumericStyleInfo::NoMatch);
    }
}

TEST_F(NumericStyleInfoTest, AnOptionNotSetMatchesNoStyle)
{
    NumericStyleInfo styles(GetDefaultFieldFormatSettings());
    RDCommonFieldFormat common;
    RDNumericFieldFormat number;
    styles.applyPredefinedStyle(5, 6, common, number);
    // Shows that the style matched before the bit was cleared, so the bit alone makes the
    // difference.
    ASSERT_EQ(styles.findMatchingStyle(6, common, number), 5);
    number.setSetMask(number.getSetMask() & ~NumericStyleBits::ExtraTextsBit);
    EXPECT_EQ(styles.findMatchingStyle(6, common, number), NumericStyleInfo::NoMatch);
}

TEST_F(NumericStyleInfoTest, TheSystemDefaultWithoutSettingsOnlyTurnsUseSystemDefaultsOn)
{
    RDCommonFieldFormat common;
    common.setUseSystemDefaults(0);
    RDNumericFieldFormat number;
    number.setDecimalPlaces(5);
    // With no settings there is no format to copy, so the five decimals stay and only the common
    // format changes.
    NumericStyleInfo::applyDefaultStyle(nullptr, 6, common, number);
    EXPECT_EQ(common.getUseSystemDefaults(), 1);
    EXPECT_EQ(number.getDecimalPlaces(), 5);
}

} // namespace
