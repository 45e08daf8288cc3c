// The Currency Symbol page's values without its window: the positions
// offered by negative type, what turning the symbol on fills in, and the
// symbol as shown and as stored.
#include "designer/format/CurrencyFieldFormatValues.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;
using CurrencyValueBits = RDNumericFieldFormatInstance;

// `common` and `number` play the field's stored format. Tests load a CurrencyFieldFormatValues
// from them, act on it as the page would, and store it back.
class CurrencyFieldFormatValuesTest : public ::testing::Test {
protected:
    FormatDialogResources resources;
    RDCommonFieldFormat common;
    RDNumericFieldFormat number;
};

TEST_F(CurrencyFieldFormatValuesTest, ThePositionListHasTwoThreeOrFourEntriesWithBothMaps)
{
    struct Case {
        int32_t negativeType;
        int32_t count;
        int32_t positionOfIndex[4];
        int32_t indexOfPosition[4];
    };
    // The first map goes from list index to position, the second from position to list index. For
    // negative type 2 the list shows positions 1, 3 and 2, so index 1 is position 3 and position 3
    // is index 1. An index past the end gives -1, but a position that is not offered still gets a
    // usable index: position 0 falls to 0. Negative type -1 behaves like 3.
    const Case cases[] = {
        {0, 2, {0, 3, -1, -1}, {0, 0, 1, 1}},
        {1, 3, {0, 1, 2, -1}, {0, 1, 2, 2}},
        {2, 3, {1, 3, 2, -1}, {0, 0, 2, 1}},
        {3, 4, {0, 1, 3, 2}, {0, 1, 3, 2}},
        {-1, 4, {0, 1, 3, 2}, {0, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurrencyFieldFormatValues::positionCount(c.negativeType), c.count) << c.negativeType;
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(CurrencyFieldFormatValues::positionOfIndex(k, c.negativeType), c.positionOfIndex[k])
                << c.negativeType << " index " << k;
            EXPECT_EQ(CurrencyFieldFormatValues::indexOfPosition(k, c.negativeType), c.indexOfPosition[k])
                << c.negativeType << " position " << k;
        }
        // No position chosen stays no selection, whatever the negative type.
        EXPECT_EQ(CurrencyFieldFormatValues::indexOfPosition(-1, c.negativeType), -1);
    }
}

TEST_F(CurrencyFieldFormatValuesTest, ThePositionTextsFormatMinus123AtEachPlace)
{
    CurrencyFieldFormatValues values;
    number.setCurrencySymbolType(1);
    number.setCurrencySymbol(CString(u"$"));
    for (int32_t negative : {0, 1, 2, 3}) {
        number.setNegativeType(negative);
        // Loaded again after each change of negative type, so that the texts are built from the
        // new one.
        values.load(common, number);
        const std::vector<CString> texts = values.positionTexts();
        ASSERT_EQ(static_cast<int32_t>(texts.size()), CurrencyFieldFormatValues::positionCount(negative));
        for (const CString& text : texts) {
            EXPECT_NE(text.Find(u"123"), -1) << text.ToUtf8();
            EXPECT_NE(text.Find(u'$'), -1) << text.ToUtf8();
        }
    }
    // Negative type 3 offers all four positions, which makes it the fullest case for comparing the
    // texts with each other.
    number.setNegativeType(3);
    values.load(common, number);
    const std::vector<CString> texts = values.positionTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t k = i + 1; k < texts.size(); ++k)
            EXPECT_NE(texts[i], texts[k]) << "each place reads differently";
    }
}

TEST_F(CurrencyFieldFormatValuesTest, ANumberFieldTurningTheSymbolOnGetsTheDefaultSymbolTypeAndPosition)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDNumericFieldFormat& defaults = settings->getSettingsForValueType(7)->getCurrencyFormat();
    number.setCurrencySymbolType(0);
    // The symbol and position bits are cleared along with the type, so finding them set later
    // proves that updateEnables filled them in.
    number.setSetMask(number.getSetMask() & ~(CurrencyValueBits::CurrencySymbolBit
                                              | CurrencyValueBits::CurrencyPositionTypeBit));
    common.setUseSystemDefaults(0);
    CurrencyFieldFormatValues values;
    values.load(common, number);
    ASSERT_EQ(values.enableCheck, 0);
    // Stands for the user ticking the box; loading a format with symbol type 0 left it clear.
    values.enableCheck = 1;
    // For value type 6 the defaults are written straight into `number` before any store, and true
    // reports that they were. The symbol held by `values` is refreshed as well.
    EXPECT_TRUE(values.updateEnables(common, number, 6, false, settings));
    EXPECT_EQ(number.getCurrencySymbol(), defaults.getCurrencySymbol());
    EXPECT_EQ(number.getCurrencySymbolType(), defaults.getCurrencySymbolType());
    EXPECT_EQ(number.getCurrencyPositionType(), defaults.getCurrencyPositionType());
    EXPECT_TRUE(number.carries(CurrencyValueBits::CurrencySymbolBit | CurrencyValueBits::CurrencyPositionTypeBit));
    EXPECT_EQ(values.symbol, defaults.getCurrencySymbol());
    // With value type 7 the same call fills nothing in and returns false.
    EXPECT_FALSE(values.updateEnables(common, number, 7, false, settings)) << "a currency field keeps its own";
}

TEST_F(CurrencyFieldFormatValuesTest, AFourCharacterSymbolIsShownAsThreeAndStoredWhole)
{
    number.setCurrencySymbolType(1);
    CurrencyFieldFormatValues values;
    values.load(common, number);
    // With value type 7 no defaults are needed, so the settings may be null here.
    ASSERT_FALSE(values.updateEnables(common, number, 7, false, nullptr));
    // The typed text and the shown text are kept apart: "EURO" is shown as "EUR", the position
    // texts avoid the full symbol, and store() writes all four characters.
    values.symbolTyped(CString(u"EURO"));
    EXPECT_EQ(values.shownSymbol, CString(u"EUR"));
    for (const CString& text : values.positionTexts())
        EXPECT_EQ(text.Find(u"EURO"), -1) << text.ToUtf8();
    values.store(common, number);
    EXPECT_EQ(number.getCurrencySymbol(), CString(u"EURO"));
    // Storing a value of the field's own also switches off the system defaults.
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
}

TEST_F(CurrencyFieldFormatValuesTest, ABlankSymbolIsNotSetAndGoesBackToTheLoadedOne)
{
    number.setCurrencySymbolType(1);
    number.setCurrencySymbol(CString(u"kr"));
    CurrencyFieldFormatValues values;
    values.load(common, number);
    (void)values.updateEnables(common, number, 7, false, nullptr);
    // Spaces alone count as no symbol. The set bit is dropped, while the format's symbol reads
    // "kr" again instead of the spaces.
    values.symbolTyped(CString(u"   "));
    values.store(common, number);
    EXPECT_FALSE(number.carries(CurrencyValueBits::CurrencySymbolBit));
    EXPECT_EQ(number.getCurrencySymbol(), CString(u"kr"));
}

TEST_F(CurrencyFieldFormatValuesTest, AGroupNameFieldHasNoFixedSymbol)
{
    number.setCurrencySymbolType(1);
    CurrencyFieldFormatValues values;
    values.load(common, number);
    // Symbol type 1 loads as radio 0, the fixed symbol. Passing true for a group name disables
    // that choice and moves the radio to 1, floating, which store() writes as type 2.
    ASSERT_EQ(values.radio, 0);
    (void)values.updateEnables(common, number, 7, true, nullptr);
    EXPECT_FALSE(values.fixedEnabled);
    EXPECT_TRUE(values.floatingEnabled);
    EXPECT_EQ(values.radio, 1);
    values.store(common, number);
    EXPECT_EQ(number.getCurrencySymbolType(), 2);
}

TEST_F(CurrencyFieldFormatValuesTest, TurningTheSymbolOffLeavesTheAccountingFormat)
{
    number.setAccountingFormat(1);
    number.setCurrencySymbolType(1);
    CurrencyFieldFormatValues values;
    values.load(common, number);
    // Clearing the box goes through enableClicked first, then updateEnables, then store. The
    // accounting format was on at the start, and it has to end at 0 together with the symbol type.
    values.enableClicked(0, 7, number);
    (void)values.updateEnables(common, number, 7, false, nullptr);
    values.store(common, number);
    EXPECT_EQ(number.getAccountingFormat(), 0);
    EXPECT_EQ(number.getCurrencySymbolType(), 0);
    EXPECT_FALSE(number.carries(CurrencyValueBits::CurrencyPositionTypeBit)) << "the disabled list leaves it unset";
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
}

} // namespace
