// The Hyperlink page's values: opening on stored links, choosing types,
// writing the link back, and the relative paths Browse makes.
#include "designer/format/HyperlinkFormatValues.h"

#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;
using HV = HyperlinkFormatValues;

// Takes a hyperlink from a stored format through the page's values and back: a test stores a kind
// and text, calls open with the format and a target describing the selection, chooses a type or
// text, and lets applyTo write into the same format. The constructor turns on the hyperlink bit,
// because a clear bit means that the selected objects' links differ. A second fixture follows the
// same path with a condition formula, and the relative path test calls a static function that
// needs no fixture.
class HyperlinkFormatValuesTest : public ::testing::Test {
protected:
    HyperlinkFormatValuesTest() { format.setSetMask(format.getSetMask() | RDReportObjectFormatInstance::HyperlinkBit); }
    // The kind is a plain number, so a test can store one the page does not offer, or leave text
    // beside a kind of no hyperlink.
    void store(uint32_t kind, const char16_t* text)
    {
        format.setHyperlinkKindValue(kind);
        format.setHyperlinkTextValue(text);
    }

    FormatDialogResources resources;
    RDReportObjectFormat format;
    HV::Target target;
    HV values;
};

TEST_F(HyperlinkFormatValuesTest, WebsiteFillsItsPrefixAndOkWithoutMoreStoresNoText)
{
    store(HV::NoHyperlink, u"");
    values.open(format, target);
    EXPECT_EQ(values.type(), HV::NoHyperlink);
    EXPECT_EQ(values.hintId(), 26546u);
    EXPECT_EQ(values.labelId(), 0u);
    values.chooseType(HV::Website);
    EXPECT_EQ(values.text(), u"http://");
    EXPECT_EQ(values.labelId(), 26530u);
    EXPECT_EQ(values.hintId(), 26540u);
    EXPECT_EQ(values.iconId(), 16838u);
    // The text is still the bare prefix, which counts as nothing typed: the kind becomes Website
    // while the stored text stays empty.
    values.applyTo(format);
    EXPECT_EQ(format.getHyperlinkKindValue(), HV::Website);
    EXPECT_TRUE(format.getHyperlinkTextValue().IsEmpty());

    // The same values are used again without reopening, so a later applyTo must replace both the
    // kind and the text of the earlier one.
    values.chooseType(HV::Email);
    values.setText(u"mailto:ann@example.com");
    values.applyTo(format);
    EXPECT_EQ(format.getHyperlinkKindValue(), HV::Email);
    EXPECT_EQ(format.getHyperlinkTextValue(), u"mailto:ann@example.com");
}

TEST_F(HyperlinkFormatValuesTest, ANoneLinkWithTextOpensAsAWebsite)
{
    // The text decides the type here. The same kind with empty text opens as no hyperlink, as the
    // test above shows.
    store(HV::NoHyperlink, u"http://example.com/a");
    values.open(format, target);
    EXPECT_EQ(values.type(), HV::Website);
    EXPECT_EQ(values.checkedType(), 0);
    EXPECT_EQ(values.text(), u"http://example.com/a");
    EXPECT_TRUE(values.textEnabled());
}

TEST_F(HyperlinkFormatValuesTest, DifferentLinksOpenUnsetWithTheirHintAndStayUnset)
{
    store(HV::Website, u"http://a");
    // Undoes the constructor's bit. The format still holds a Website link, but open must report
    // NonUniform and check no button, since that link does not speak for all the objects.
    format.setSetMask(format.getSetMask() & ~RDReportObjectFormatInstance::HyperlinkBit);
    target.severalObjects = true;
    values.open(format, target);
    EXPECT_EQ(values.type(), HV::NonUniform);
    EXPECT_EQ(values.checkedType(), -1);
    EXPECT_EQ(values.labelId(), 0u);
    EXPECT_EQ(values.hintId(), 26547u);
    // With no type chosen, applying must leave the bit clear; setting it would mark one link as
    // common to objects whose links differ.
    values.applyTo(format);
    EXPECT_EQ(format.getSetMask() & RDReportObjectFormatInstance::HyperlinkBit, 0u);
}

TEST_F(HyperlinkFormatValuesTest, AReportFileLinkIsKept)
{
    store(HV::ReportFile, u"/reports/other.rpt");
    values.open(format, target);
    // No button is checked, as with differing links, but this link is known: its text is shown
    // read-only and must come back from applyTo unchanged.
    EXPECT_EQ(values.checkedType(), -1);
    EXPECT_EQ(values.labelId(), 26530u);
    EXPECT_EQ(values.hintId(), 26540u);
    EXPECT_FALSE(values.textEnabled());
    EXPECT_EQ(values.text(), u"/reports/other.rpt");
    values.applyTo(format);
    EXPECT_EQ(format.getHyperlinkKindValue(), HV::ReportFile);
    EXPECT_EQ(format.getHyperlinkTextValue(), u"/reports/other.rpt");
}

TEST_F(HyperlinkFormatValuesTest, AReportPartLinkOpensAsNoHyperlinkWithTheInvalidHint)
{
    store(12, u"");
    target.drillDownCandidates = 1;
    // One drill-down candidate exists, yet the drill-down choice stays disabled while report parts
    // are not allowed.
    target.reportPartsAllowed = false;
    values.open(format, target);
    EXPECT_EQ(values.type(), HV::NoHyperlink);
    EXPECT_EQ(values.hintId(), HV::InvalidDataHintId);
    EXPECT_FALSE(values.drillDownEnabled());
    EXPECT_FALSE(values.reportObjectEnabled());
    // Choosing a type replaces the hint even when the type is the one already shown, so the usual
    // 26546 returns.
    values.chooseType(HV::NoHyperlink);
    EXPECT_EQ(values.hintId(), 26546u) << "the invalid-data hint shows once";
}

TEST_F(HyperlinkFormatValuesTest, FieldValueTypesShowTheFieldAndTheEmailFieldKeepsTheFormula)
{
    store(HV::WebsiteField, u"");
    target.fieldObject = true;
    target.fieldName = u"{customers.web}";
    values.open(format, target);
    // The stored text is empty; what is shown comes from the target's field name. It is for
    // display, and applyTo below stores no text for a field type.
    EXPECT_EQ(values.text(), u"{customers.web}");
    EXPECT_TRUE(values.fieldValueTypesEnabled());
    values.chooseType(HV::EmailField);
    values.applyTo(format);
    EXPECT_EQ(format.getHyperlinkKindValue(), HV::EmailField);
    EXPECT_TRUE(format.getHyperlinkTextValue().IsEmpty());
    EXPECT_NE(format.getSetMask() & HV::HyperlinkFormulaBit, 0u);

    // A fresh object opens the format just written, now an email field link. The target still
    // names a field, but with several objects the fixed message takes its place.
    HV several;
    target.severalObjects = true;
    several.open(format, target);
    EXPECT_EQ(several.text(), u"Can not display multiple fields");
}

// The base fixture supplies conditionFormula, which makes the formula object that the plain
// fixture above has no means to create.
class HyperlinkFormulaTest : public formatcommandstest::FormatCommandsTest {
protected:
    FormatDialogResources resources;
};

TEST_F(HyperlinkFormulaTest, TheEmailFieldValueKeepsTheFormulaATypedLinkDropsIt)
{
    RDReportObjectFormat format;
    format.setSetMask(format.getSetMask() | RDReportObjectFormatInstance::HyperlinkBit);
    format.setHyperlinkKindValue(HV::WebsiteField);
    format.setHyperlinkConditionFormula(conditionFormula(u"\"http://example.com\"", 76));
    HV::Target target;
    target.fieldObject = true;
    HV values;
    values.open(format, target);
    ASSERT_NE(values.formula(), nullptr);
    // Going from one field type to another keeps the formula. Website takes typed text instead, so
    // choosing it marks the formula as dropped, and after applyTo the format holds none.
    values.chooseType(HV::EmailField);
    EXPECT_NE(values.formula(), nullptr);
    EXPECT_FALSE(values.formulaDropped());
    values.chooseType(HV::Website);
    EXPECT_TRUE(values.formulaDropped());
    values.applyTo(format);
    EXPECT_EQ(format.getHyperlinkConditionFormula(), nullptr);
    EXPECT_EQ(format.getHyperlinkKindValue(), HV::Website);
}

TEST(HyperlinkRelativePathTest, FoldersMatchOnlyWhole)
{
    struct Case {
        const char16_t* report;
        const char16_t* chosen;
        const char16_t* stored;
    };
    // Paths are compared folder by folder, and each report folder left over becomes one "..". From
    // /reports/Q1 to /reports/Q10 the shared part is /reports, because Q1 is not the whole of Q10,
    // giving ../Q10/a.htm; from /reports/Q1/x two folders are left over, giving ../../. The chosen
    // path stays absolute when just the root is shared, when the folders differ in case, or when
    // the report has no folder.
    const Case cases[] = {
        {u"/reports/Q1/sales.rpt", u"/reports/Sales/a.htm", u"../Sales/a.htm"},
        {u"/sales.rpt", u"/reports/Sales/a.htm", u"/reports/Sales/a.htm"},
        {u"/reports/Q1/sales.rpt", u"/reports/Q10/a.htm", u"../Q10/a.htm"},
        {u"/reports/Q1/sales.rpt", u"/reports/Q1/a.htm", u"a.htm"},
        {u"/reports/Q1/sales.rpt", u"/reports/Q1/pages/a.htm", u"pages/a.htm"},
        {u"/reports/Q1/x/sales.rpt", u"/reports/Sales/a.htm", u"../../Sales/a.htm"},
        {u"/reports/Q1/sales.rpt", u"/data/a.htm", u"/data/a.htm"},
        {u"/Reports/Q1/sales.rpt", u"/reports/Q1/a.htm", u"/reports/Q1/a.htm"},
        {u"sales.rpt", u"/reports/a.htm", u"/reports/a.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HV::makeRelativePath(c.report, c.chosen), c.stored) << CString(c.report).ToUtf8();
}

} // namespace
