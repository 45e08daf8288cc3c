// The custom number style's Number page values without its window: what
// they load and write back, the accounting format and the separators' and
// zero value's rules.
#include "designer/format/NumberFieldFormatValues.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;
using NumberValueBits = RDNumericFieldFormatInstance;

// Tests play the part of the page's controls: they load the values from the two formats, change
// them and look at the formats after store(). Not everything waits for store(): accountingTurnedOn
// and zeroValueChosen are handed the number format and write to it at once. carries() tells
// whether an option's bit is in the set mask, which is separate from the value its getter returns.
class NumberFieldFormatValuesTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the formats and values and destroyed after them.
    FormatDialogResources resources;
    RDCommonFieldFormat common;
    RDNumericFieldFormat number;
    NumberFieldFormatValues values;
};

TEST_F(NumberFieldFormatValuesTest, AccountingWithoutSettingsGivesBracketsAndALeadingSymbolOutside)
{
    values.load(common, number);
    values.accounting = 1;
    // Without settings there is no default currency format to read, so fixed accounting values are
    // used.
    values.accountingTurnedOn(number, nullptr);
    values.store(common, number);
    EXPECT_EQ(number.getNegativeType(), 3);
    EXPECT_EQ(number.getCurrencyPositionType(), 1);
    EXPECT_EQ(number.getCurrencySymbolType(), 1);
    EXPECT_EQ(number.getZeroValueString(), CString(u"-"));
    EXPECT_EQ(number.getAccountingFormat(), 1);
    // accountingTurnedOn is not given the common format, so leaving the system defaults cannot be
    // its doing.
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
}

TEST_F(NumberFieldFormatValuesTest, AccountingWithSettingsTakesTheDefaultCurrencyNegatives)
{
    // Value type 7 is the currency one. Comparing with the settings themselves keeps the test
    // independent of their actual values.
    const RDNumericFieldFormat& defaults =
        GetDefaultFieldFormatSettings()->getSettingsForValueType(7)->getCurrencyFormat();
    values.load(common, number);
    values.accountingTurnedOn(number, GetDefaultFieldFormatSettings());
    EXPECT_EQ(values.negatives, defaults.getNegativeType());
    // No store() has run here, so the symbol must already have been written to the number format.
    EXPECT_EQ(number.getCurrencySymbol(), defaults.getCurrencySymbol());
}

TEST_F(NumberFieldFormatValuesTest, ANegativesEntryUnchecksAccounting)
{
    number.setAccountingFormat(1);
    values.load(common, number);
    // Without a checked start the 0 expected at the end would prove nothing.
    ASSERT_EQ(values.accounting, 1);
    values.negatives = 2;
    // Assigning the entry changes just that value; this call is what drops accounting.
    values.negativesChosen();
    values.store(common, number);
    EXPECT_EQ(number.getAccountingFormat(), 0);
    EXPECT_EQ(number.getNegativeType(), 2);
}

TEST_F(NumberFieldFormatValuesTest, TheDefaultFormatEntryIsStoredAsTheToken)
{
    number.setZeroValueString(CString(u"0"));
    values.load(common, number);
    // The text shown to the user goes in, but the format must hold the token instead. The calls
    // with true pass typed text, which is trimmed.
    values.zeroValueChosen(number, NumberDefaultFormatText(), false);
    EXPECT_EQ(number.getZeroValueString(), NumberDefaultFormatToken());
    EXPECT_TRUE(number.carries(NumberValueBits::ZeroValueStringBit));
    // Two blanks trim to nothing, which clears the bit instead of setting an empty text.
    values.zeroValueChosen(number, CString(u"  "), true);
    EXPECT_FALSE(number.carries(NumberValueBits::ZeroValueStringBit)) << "an emptied box is not set";
    values.zeroValueChosen(number, CString(u" nil "), true);
    EXPECT_EQ(number.getZeroValueString(), CString(u"nil"));
}

TEST_F(NumberFieldFormatValuesTest, BlanksAsDecimalSeparatorBecomeOneBlankAndAnEmptiedOneIsUnset)
{
    number.setDecimalSymbol(CString(u","));
    values.load(common, number);
    // A blank is a valid decimal separator, so the text is not trimmed away as the zero value is:
    // three blanks become one.
    values.decimalSymbol = CString(u"   ");
    values.store(common, number);
    EXPECT_EQ(number.getDecimalSymbol(), CString(u" "));
    EXPECT_TRUE(number.carries(NumberValueBits::DecimalSymbolBit));
    values.decimalSymbol = CString();
    values.store(common, number);
    // The getter gives the "," again and not the blank stored in between, so the bit alone tells
    // that no symbol is set.
    EXPECT_EQ(number.getDecimalSymbol(), CString(u","));
    EXPECT_FALSE(number.carries(NumberValueBits::DecimalSymbolBit));
}

TEST_F(NumberFieldFormatValuesTest, TheThousandSymbolCountsOnlyWhileSeparatorsAreOn)
{
    values.load(common, number);
    values.thousandSymbol = CString(u"'");
    values.thousandsSeparators = 0;
    values.store(common, number);
    EXPECT_FALSE(number.carries(NumberValueBits::ThousandSymbolBit));
    EXPECT_EQ(number.getThousandSymbol(), CString(u","));
    // The first store left the typed symbol in the values, so switching separators on is enough to
    // write it.
    values.thousandsSeparators = 1;
    values.store(common, number);
    EXPECT_EQ(number.getThousandSymbol(), CString(u"'"));
}

TEST_F(NumberFieldFormatValuesTest, MixedValuesLoadAsMixedAndStoreAsNotSet)
{
    // Clearing the bits leaves the values behind them in place, so load has to consult the mask to
    // see that they are mixed.
    number.setSetMask(number.getSetMask() & ~(NumberValueBits::SuppressIfZeroBit | NumberValueBits::RoundingTypeBit));
    values.load(common, number);
    EXPECT_EQ(values.suppressIfZero, NumberFieldFormatValues::MixedCheck);
    EXPECT_EQ(values.rounding, NumberFieldFormatValues::NotSet);
    EXPECT_EQ(values.decimals, 2);
    values.decimals = 4;
    // Changing the decimals must not turn the two mixed options into set ones.
    values.store(common, number);
    EXPECT_FALSE(number.carries(NumberValueBits::SuppressIfZeroBit));
    EXPECT_FALSE(number.carries(NumberValueBits::RoundingTypeBit));
    EXPECT_EQ(number.getDecimalPlaces(), 4);
    // A definite choice writes the value and sets its bit again.
    values.suppressIfZero = 1;
    values.store(common, number);
    EXPECT_EQ(number.getSuppressIfZero(), 1);
    EXPECT_TRUE(number.carries(NumberValueBits::SuppressIfZeroBit));
}

} // namespace
