#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;

namespace {

class DefaultFieldFormatSettingsTest : public FormatTest {
protected:
    DefaultFieldFormatSettingsTest() { m_module.SetRegistryKey(u"Orvanta"); }
};

TEST_F(DefaultFieldFormatSettingsTest, WithoutSettingsTheFormatsOwnDefaultsHold)
{
    VDefaultFieldFormatSettings settings;
    settings.load();
    RDNumericFieldFormat plain;
    for (int32_t type : {0, 5, 6, 7}) {
        SCOPED_TRACE(type);
        const RDFieldFormat* defaults = settings.getSettingsForValueType(type);
        ASSERT_NE(defaults, nullptr);
        const RDNumericFieldFormat& numeric
            = type == 7 ? defaults->getCurrencyFormat() : defaults->getNumericFormat();
        for (uint32_t mask : RDNumericFieldFormatInstance::OptionMasks)
            EXPECT_FALSE(numeric.isOptionDifferent(mask, plain)) << std::hex << mask;
    }
    ASSERT_NE(settings.getSettingsForValueType(8), nullptr);
    EXPECT_EQ(settings.getSettingsForValueType(8)->getBooleanFormat().getOutputType(), 0);
    for (int32_t type : {-1, 14, 16, 20})
        EXPECT_EQ(settings.getSettingsForValueType(type), nullptr) << type;
    for (int32_t type : {9, 10, 11, 12, 13, 15})
        EXPECT_NE(settings.getSettingsForValueType(type), nullptr) << type;
}

TEST_F(DefaultFieldFormatSettingsTest, TheDesignersOptionGroupOverlaysTheDefaults)
{
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Number", u"DecimalPlaces", 0));
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Number", u"NegativeType", 3));
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Number", u"DecimalSymbol", u","));
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Currency", u"CurrencySymbolType", 1));
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Currency", u"CurrencySymbol", u"\u20ac"));
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Boolean", u"OutputType", u"YN"));
    VDefaultFieldFormatSettings settings;
    settings.load();
    const RDNumericFieldFormat& number = settings.getSettingsForValueType(6)->getNumericFormat();
    EXPECT_EQ(number.getDecimalPlaces(), 0);
    EXPECT_EQ(number.getRoundingType(), 11) << "the rounding follows the decimals";
    EXPECT_EQ(number.getNegativeType(), 3);
    EXPECT_EQ(number.getDecimalSymbol(), CString(u","));
    EXPECT_EQ(settings.getSettingsForValueType(2)->getNumericFormat().getDecimalPlaces(), 2) << "integers apart";
    const RDNumericFieldFormat& currency = settings.getSettingsForValueType(7)->getCurrencyFormat();
    EXPECT_EQ(currency.getCurrencySymbolType(), 1);
    EXPECT_EQ(currency.getCurrencySymbol(), CString(u"\u20ac"));
    EXPECT_EQ(settings.getSettingsForValueType(8)->getBooleanFormat().getOutputType(), 3);

    RDFieldFormat target;
    settings.applyDefaults(target, 7);
    EXPECT_EQ(target.getCurrencyFormat().getCurrencySymbol(), CString(u"\u20ac"));
    EXPECT_EQ(target.getNumericFormat().getCurrencySymbol(), CString(u"$")) << "only the currency sub-format";
    settings.applyDefaults(target, 8);
    EXPECT_EQ(target.getBooleanFormat().getOutputType(), 3);
}

TEST_F(DefaultFieldFormatSettingsTest, OutputTypesAreStoredByName)
{
    const char16_t* names[] = {u"TrueFalse", u"TF", u"YesNo", u"YN", u"10"};
    for (int32_t type = 0; type < 5; ++type) {
        EXPECT_EQ(text(CString(VDefaultFieldFormatSettings::outputTypeName(type))), std::u16string(names[type]));
        EXPECT_EQ(VDefaultFieldFormatSettings::outputTypeOfName(CString(names[type])), type);
    }
    EXPECT_EQ(VDefaultFieldFormatSettings::outputTypeOfName(CString(u"yesno")), -1);
    EXPECT_EQ(VDefaultFieldFormatSettings::outputTypeOfName(CString(u"")), -1);
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Boolean", u"OutputType", u"Maybe"));
    VDefaultFieldFormatSettings settings;
    settings.load();
    EXPECT_EQ(settings.getSettingsForValueType(8)->getBooleanFormat().getOutputType(), 0);
}

} // namespace
