// The Number page's style choice without its window: the list a field's
// value type shows, the style its formats select, the Custom Style entry
// and the currency symbol controls.
#include "designer/format/NumberStyleChoice.h"

#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>

namespace {

using namespace formateditortest;
using NumberChoiceBits = RDNumericFieldFormatInstance;

// The choice works on the fixture's own two formats: setUp hands it their addresses,
// selectMatchingStyle derives the selected entry from them, and applySelectedStyle writes an entry
// back into them. Tests therefore change common and number directly and read the outcome from the
// same objects. The choice also keeps what Custom Style stands for, so that entry can be applied
// again after another style has overwritten the formats.
class NumberStyleChoiceTest : public FormatEditorTest {
protected:
    // The styles read the module's strings, set by the fixture's SetUp.
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        made = std::make_unique<NumberStyleChoice>(GetDefaultFieldFormatSettings());
    }
    // Differs from the GoogleTest hook SetUp only in its capital letter. It can be called again in
    // one test to switch the value type, which refills the list.
    NumberStyleChoice& setUp(int32_t valueType)
    {
        made->setup(&common, &number, valueType, nullptr, false);
        // The names depend on the value type, so the list is filled after setup().
        made->fillStyleList();
        return *made;
    }
    void addNegativesFormula()
    {
        // Hides the fixture's member of the same name inside this helper.
        RDFormulaFieldDefinition* made = nullptr;
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // without a formula.
        ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"1"), 18, 3, nullptr, made), 0u);
        number.setConditionFormula(made, 3);
    }

    RDCommonFieldFormat common;
    RDNumericFieldFormat number;
    // Declared after the formats, so it is destroyed before the objects it points to.
    std::unique_ptr<NumberStyleChoice> made;
};

TEST_F(NumberStyleChoiceTest, ANumberFormulaSelectsCustomStyleAddedOnceHoweverOftenTheListIsMatched)
{
    NumberStyleChoice& choice = *made;
    addNegativesFormula();
    setUp(6);
    // The thirteen predefined styles take indexes 0 to 12, so the custom entry is appended at 13
    // and makes fourteen.
    ASSERT_EQ(choice.entries().size(), 13u);
    // The first call appends the custom entry; the repeats must find it there and not add another.
    choice.selectMatchingStyle();
    choice.selectMatchingStyle();
    choice.selectMatchingStyle();
    ASSERT_EQ(choice.entries().size(), 14u);
    EXPECT_EQ(choice.entries().back(), CString(u"Custom Style"));
    EXPECT_EQ(choice.selected(), 13);
    EXPECT_FALSE(choice.warnsOnApply());
    // A predefined style carries no formula, so applying it takes the formula off the format, and
    // the warning is due from then on.
    choice.applySelectedStyle(3, CString(), CString());
    EXPECT_TRUE(choice.warnsOnApply()) << "OK asks before the formula goes";
    EXPECT_EQ(number.getConditionFormula(3), nullptr);
    choice.applySelectedStyle(13, CString(), CString());
    EXPECT_FALSE(choice.warnsOnApply());
    EXPECT_NE(number.getConditionFormula(3), nullptr) << "Custom Style brings the formula back";
}

TEST_F(NumberStyleChoiceTest, EachValueTypeListsItsNames)
{
    NumberStyleChoice& choice = *made;
    setUp(7);
    EXPECT_EQ(choice.entries()[8], CString(u"$(1,123)"));
    setUp(4);
    EXPECT_EQ(choice.entries()[8], CString(u"(1,123)"));
    // This type has no styles, so the custom index, which follows the last style, falls to 0.
    setUp(9);
    EXPECT_TRUE(choice.entries().empty());
    EXPECT_EQ(choice.customIndex(), 0);
}

TEST_F(NumberStyleChoiceTest, ChoosingCustomStyleAgainRestoresTheFormatsItStoodFor)
{
    NumberStyleChoice& choice = *made;
    // Seven decimals with the system defaults off equal no predefined style, which the ASSERT
    // below confirms.
    number.setDecimalPlaces(7);
    common.setUseSystemDefaults(0);
    setUp(6);
    choice.selectMatchingStyle();
    ASSERT_EQ(choice.selected(), choice.customIndex());
    // Overwrites the seven decimals in the format, so getting them back later depends on the copy
    // the choice keeps.
    choice.applySelectedStyle(2, CString(u"p"), CString(u"s"));
    EXPECT_EQ(number.getDecimalPlaces(), 0);
    EXPECT_EQ(number.getExtraTextA(), CString(u"p"));
    choice.applySelectedStyle(choice.customIndex(), CString(), CString());
    EXPECT_EQ(number.getDecimalPlaces(), 7);
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
}

TEST_F(NumberStyleChoiceTest, AnUnsetSymbolTypeShowsTheCheckBoxMixedWithBothRadiosDisabled)
{
    NumberStyleChoice& choice = *made;
    // Only the bit is cleared; the symbol type behind it keeps its value and must not be shown.
    number.setSetMask(number.getSetMask() & ~NumberChoiceBits::CurrencySymbolTypeBit);
    setUp(7);
    choice.selectMatchingStyle();
    EXPECT_EQ(choice.symbolCheck, NumberStyleChoice::MixedCheck);
    // -1 selects neither radio button.
    EXPECT_EQ(choice.symbolRadio, -1);
    EXPECT_FALSE(choice.fixedEnabled);
    EXPECT_FALSE(choice.floatingEnabled);
}

TEST_F(NumberStyleChoiceTest, TurningTheSymbolOnTakesTheDefaultSymbolAndLeavesTheSystemDefaults)
{
    NumberStyleChoice& choice = *made;
    number.setCurrencySymbol(CString(u"kr"));
    setUp(7);
    choice.selectMatchingStyle();
    // The arguments are the check state and the radio index. Radio 1 is stored as symbol type 2,
    // as type 0 stands for no symbol.
    choice.displayCurrencySymbolClicked(1, 1);
    EXPECT_EQ(number.getCurrencySymbolType(), 2);
    EXPECT_EQ(number.getCurrencySymbol(),
              GetDefaultFieldFormatSettings()->getSettingsForValueType(7)->getCurrencyFormat().getCurrencySymbol());
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
    EXPECT_EQ(choice.symbolCheck, 1);
    EXPECT_EQ(choice.symbolRadio, 1);
    choice.displayCurrencySymbolClicked(0, 1);
    EXPECT_EQ(number.getCurrencySymbolType(), 0);
    EXPECT_FALSE(choice.fixedEnabled);
    // State 2 unsets the option, unlike state 0, which stores type 0 as a definite value.
    choice.displayCurrencySymbolClicked(2, 1);
    EXPECT_FALSE(number.carries(NumberChoiceBits::CurrencySymbolTypeBit));
}

TEST_F(NumberStyleChoiceTest, TheHorizontalPageOptionsAreSetOnlyWhenTheyChange)
{
    NumberStyleChoice& choice = *made;
    setUp(6);
    number.setSetMask(number.getSetMask() & ~(NumberChoiceBits::ExtraFlagBit | NumberChoiceBits::ExtraTextsBit));
    // A mixed check and empty texts bring nothing new, so neither bit may be set by passing
    // through the page.
    choice.storeHorizontalPageOptions(true, NumberStyleChoice::MixedCheck, CString(), CString());
    EXPECT_FALSE(number.carries(NumberChoiceBits::ExtraFlagBit | NumberChoiceBits::ExtraTextsBit));
    choice.storeHorizontalPageOptions(true, 1, CString(u"Page "), CString());
    EXPECT_TRUE(number.carries(NumberChoiceBits::ExtraFlagBit));
    EXPECT_TRUE(number.carries(NumberChoiceBits::ExtraTextsBit));
    EXPECT_EQ(number.getExtraFlag(), 1);
    EXPECT_EQ(number.getExtraTextA(), CString(u"Page "));
}

} // namespace
