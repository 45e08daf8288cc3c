// The date and time style page's choice without its window: the rows each
// value type lists, the style the formats select, the Custom Style entry,
// and the condition formulas a style removes.
#include "designer/format/DateTimeStyleChoice.h"

#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>

namespace {

using namespace formateditortest;

class DateTimeStyleChoiceTest : public FormatEditorTest {
protected:
    // The catalogue reads the module's strings, set by the fixture's SetUp.
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        made = std::make_unique<DateTimeStyleChoice>(GetDefaultFieldFormatSettings());
    }
    void setUp(int32_t valueType)
    {
        DateTimeStyleChoice& choice = *made;
        choice.setup(&field.getCommonFormat(), &field.getDateTimeFormat(), &field.getDateFormat(),
            &field.getTimeFormat(), valueType);
        choice.fillStyleList();
        choice.selectMatchingStyle();
    }
    CString selectedText() const { return made->entries()[static_cast<size_t>(made->selected())]; }

    RDFieldFormat field;
    std::unique_ptr<DateTimeStyleChoice> made;
};

TEST_F(DateTimeStyleChoiceTest, EachValueTypeListsItsRows)
{
    DateTimeStyleChoice& choice = *made;
    setUp(9);
    EXPECT_EQ(choice.shownStyleCount(), 18);
    EXPECT_EQ(choice.entries()[0], CString(u"System Default Long Format"));
    EXPECT_EQ(choice.entries()[2], CString(u"3/1"));
    DateTimeStyleChoice time(GetDefaultFieldFormatSettings());
    time.setup(&field.getCommonFormat(), &field.getDateTimeFormat(), &field.getDateFormat(), &field.getTimeFormat(),
        10);
    time.fillStyleList();
    ASSERT_EQ(time.shownStyleCount(), 6);
    EXPECT_EQ(time.entries()[0], CString(u"System Default Time"));
    EXPECT_EQ(time.entries()[1], CString(u"13:23"));
    DateTimeStyleChoice both(GetDefaultFieldFormatSettings());
    both.setup(&field.getCommonFormat(), &field.getDateTimeFormat(), &field.getDateFormat(), &field.getTimeFormat(),
        15);
    both.fillStyleList();
    EXPECT_EQ(both.shownStyleCount(), 31);
}

TEST_F(DateTimeStyleChoiceTest, ADateAtTheShortDefaultSelectsSystemDefaultShortFormat)
{
    DateTimeStyleChoice& choice = *made;
    CopyDefaultFieldFormat(GetDefaultFieldFormatSettings()->getShortDateFormat(), field, 9);
    field.getCommonFormat().setUseSystemDefaults(1);
    setUp(9);
    EXPECT_EQ(selectedText(), CString(u"System Default Short Format"));
    EXPECT_FALSE(choice.customListed());
}

TEST_F(DateTimeStyleChoiceTest, ADateWithTheOptionsOfAnUnlistedMatchSelectsCustomStyle)
{
    DateTimeStyleChoice& choice = *made;
    DateTimeStyleInfo styles(GetDefaultFieldFormatSettings());
    ASSERT_TRUE(styles.applyStyle(17, &field.getCommonFormat(), &field.getDateTimeFormat(), &field.getDateFormat(),
        &field.getTimeFormat()));
    setUp(9);
    EXPECT_EQ(selectedText(), CString(u"Custom Style"));
    EXPECT_EQ(choice.entries().size(), 19u);
}

TEST_F(DateTimeStyleChoiceTest, AStyleClearsTheFormulasAndCustomStyleBringsThemBack)
{
    DateTimeStyleChoice& choice = *made;
    RDFormulaFieldDefinition* made = nullptr;
    ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"1"), 7, 18, nullptr, made), 0u);
    field.getDateFormat().setConditionFormula(made, 18);
    field.getDateFormat().setYearType(2);
    setUp(9);
    ASSERT_EQ(selectedText(), CString(u"Custom Style"));
    EXPECT_TRUE(choice.hadFormulas());
    EXPECT_FALSE(choice.formulasWillBeLost());
    choice.onStyleChanged(5);
    EXPECT_TRUE(choice.formulasWillBeLost());
    EXPECT_EQ(field.getDateFormat().getConditionFormula(18), nullptr);
    EXPECT_EQ(field.getDateFormat().getSetMask() & RDDateFieldFormat::FormulaBits, RDDateFieldFormat::FormulaBits);
    choice.onStyleChanged(static_cast<int32_t>(choice.entries().size()) - 1);
    EXPECT_FALSE(choice.formulasWillBeLost());
    EXPECT_NE(field.getDateFormat().getConditionFormula(18), nullptr);
    EXPECT_EQ(field.getDateFormat().getYearType(), 2);
    choice.selectMatchingStyle();
    EXPECT_EQ(choice.entries().size(), 19u) << "Custom Style is listed once";
}

} // namespace
