// The mailing-labels wizard's label page as its model edits the wizard's
// record: the type list with "User-Defined Label" first, the entry of the
// layout's names, a chosen type's margins and layout, a typed value making
// the label user-defined and recounting the labels across the page, the
// direction and the names the data exchange leaves, and the unit.
#include "designer/experts/VRptWizLabelPageModel.h"

#include "foundation/printers/UnPrinter.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace reporttest;

// Two sheets, in points: a return-address sheet of 4 by 20 labels and a
// sheet of larger labels.
constexpr char labelPageSheets[] =
    "\"Return Address\" \"80 per page\" 36 20.2 36 20.2 126 36 22.5 0\r\n"
    "\"Shipping\" \"\" 36 9 36 9 288 144 18 9\r\n";

// The model is constructed while the sheet list is still empty, and SetUp fills the list
// afterwards. This works because the model refers to the list and the record and reads them when
// asked. The declaration order matters for the same reason: labels and info must exist before the
// model is given them.
class VRptWizLabelPageModelTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The definition needs a printer before it can give a page size, and the counts across and
        // down depend on that size. Each step is asserted, since a failure here would make the
        // numbers in the tests meaningless.
        ASSERT_EQ(report.definition->initNew(std::make_unique<UnPrinter>(), true, true), 0u);
        // The terminating null of the literal is left out of the length, so the reader gets just
        // the two lines of text.
        ASSERT_EQ(labels.readBytes(reinterpret_cast<const uint8_t*>(labelPageSheets), sizeof labelPageSheets - 1), 0u);
        ASSERT_EQ(labels.getSize(), 2);
        SIZE paper{};
        report.definition->getPrintablePageWidth(paper);
        // The counts below are those of a Letter page.
        ASSERT_EQ(paper.cx, 12240);
        // Paper and label sizes are in twentieths of a point: 15840 is 792 points, and a sheet
        // width of 126 in the text above becomes 2520.
        ASSERT_EQ(paper.cy, 15840);
    }

    TestReport report;
    VMailingLabelList labels;
    ReportWizardInfo info;
    VRptWizLabelPageModel model{info, labels};
};

// Entry 0 is not in the sheet list, so entry 1 shows sheet 0 and entry 2 shows sheet 1. The second
// text is put in brackets only when there is one, which is why Shipping stands alone. An entry
// past the end gives an empty text.
TEST_F(VRptWizLabelPageModelTest, TheTypeListOffersUserDefinedFirstAndEachSheetByName)
{
    ASSERT_EQ(model.getTypeCount(), 3);
    EXPECT_EQ(model.getTypeText(0), CString(u"User-Defined Label"));
    EXPECT_EQ(model.getTypeText(1), CString(u"Return Address (80 per page)"));
    EXPECT_EQ(model.getTypeText(2), CString(u"Shipping"));
    EXPECT_EQ(model.getTypeText(3), CString());
}

// The values are set on the record before initialise, which must leave them as they are. With an
// empty list there is one entry, so choosing entry 1 is out of range and changes neither the
// selection nor the width.
TEST_F(VRptWizLabelPageModelTest, WithoutLabelDefinitionsTheLabelIsUserDefinedAndKeepsItsValues)
{
    VMailingLabelList none;
    VRptWizLabelPageModel alone(info, none);
    info.labelLayout.detailWidth = 2520;
    info.labelLayout.horizontalGap = 450;
    info.margins = {404, 404, 720, 720};
    alone.initialise(report.definition);
    EXPECT_EQ(alone.getTypeCount(), 1);
    EXPECT_EQ(alone.getTypeText(0), CString(u"User-Defined Label"));
    EXPECT_EQ(alone.getTypeSelection(), 0);
    alone.chooseType(1, report.definition);
    EXPECT_EQ(alone.getTypeSelection(), 0);
    EXPECT_EQ(alone.getValue(VRptWizLabelPageModel::Width), 2520);
    // The side margins leave 12240 - 808 = 11432. Four labels with three gaps take 4 * 2520 + 3 *
    // 450 = 11430, so the fourth just fits.
    EXPECT_EQ(alone.getAcross(), 4);
}

TEST_F(VRptWizLabelPageModelTest, OpeningSelectsTheSheetOfTheLayoutsNamesElseUserDefined)
{
    struct NameCase {
        const char16_t* name;
        const char16_t* second;
        int32_t entry;
    };
    const NameCase cases[] = {
        {u"Shipping", u"", 2},
        {u"Return Address", u"80 per page", 1},
        {u"Return Address", u"", 0}, // both names must match
        {u"", u"", 0},
    };
    // One model goes through all the cases, so initialise has to replace the earlier selection:
    // the third case must fall back to 0 from the 1 that the second case left.
    for (const NameCase& c : cases) {
        info.labelLayout.name = c.name;
        info.labelLayout.secondText = c.second;
        model.initialise(report.definition);
        EXPECT_EQ(model.getTypeSelection(), c.entry) << CString(c.name).ToUtf8();
    }
}

TEST_F(VRptWizLabelPageModelTest, ChoosingASheetCopiesItsMarginsAndLayoutAndCountsTheLabels)
{
    model.initialise(report.definition);
    model.chooseType(1, report.definition);
    EXPECT_EQ(model.getTypeSelection(), 1);
    // These are the numbers of the first sheet times twenty: 126, 36, 22.5 and 0 for the label's
    // size and gaps, then 36 and 20.2 twice for the margins, where 20.2 becomes 404. The order is
    // that of the Value enumeration, which the loop below walks by index.
    const int32_t expected[VRptWizLabelPageModel::ValueCount] = {2520, 720, 450, 0, 720, 404, 720, 404};
    for (int32_t value = 0; value < VRptWizLabelPageModel::ValueCount; ++value)
        EXPECT_EQ(model.getValue(static_cast<VRptWizLabelPageModel::Value>(value)), expected[value]) << value;
    EXPECT_EQ(info.labelLayout.name, CString(u"Return Address"));
    EXPECT_EQ(model.getAcross(), 4);
    // The top and bottom margins leave 15840 - 1440 = 14400, which holds exactly 20 labels of 720
    // with no gap.
    EXPECT_EQ(model.getDown(), 20);
    model.chooseType(2, report.definition);
    EXPECT_EQ(model.getValue(VRptWizLabelPageModel::LeftMargin), 180);
    // The larger label fills the width exactly: 2 * 5760 + 360 = 11880, which is 12240 less two
    // margins of 180. Downwards four labels with their gaps take 12060 of 14400, and a fifth would
    // need 15120.
    EXPECT_EQ(model.getAcross(), 2);
    EXPECT_EQ(model.getDown(), 4);
}

TEST_F(VRptWizLabelPageModelTest, TypingAValueMakesTheLabelUserDefinedAndRecounts)
{
    model.initialise(report.definition);
    model.chooseType(1, report.definition);
    // The wider label costs one column: four would now take 4 * 3000 + 3 * 450 = 13350 of the
    // 11432 available, while three take 9900.
    model.setValue(VRptWizLabelPageModel::Width, 3000, report.definition);
    EXPECT_EQ(model.getTypeSelection(), 0);
    EXPECT_EQ(info.labelLayout.detailWidth, 3000);
    EXPECT_EQ(model.getAcross(), 3);
    model.setValue(VRptWizLabelPageModel::TopMargin, 1440, report.definition);
    EXPECT_EQ(info.margins[VMailingLabelListItem::Top], 1440);
    // Doubling the top margin leaves 15840 - 1440 - 720 = 13680, which is 19 labels of 720.
    EXPECT_EQ(model.getDown(), 19);
    // The names stay until the page's values are taken.
    EXPECT_EQ(info.labelLayout.name, CString(u"Return Address"));
    // The exchange stores the direction and, as the selection is now entry 0, empties both names.
    // Without that, the next opening would match the old names and select the sheet again.
    model.exchange(0);
    EXPECT_EQ(info.labelLayout.name, CString());
    EXPECT_EQ(info.labelLayout.secondText, CString());
    EXPECT_EQ(info.labelLayout.printingDirection, 0);
    EXPECT_EQ(model.getDirection(), 0);
}

// The counterpart of the typed value: with a sheet still selected, the same exchange leaves the
// names alone and stores only the direction.
TEST_F(VRptWizLabelPageModelTest, AChosenSheetKeepsItsNamesAndTheDirectionTaken)
{
    model.initialise(report.definition);
    model.chooseType(2, report.definition);
    model.exchange(1);
    EXPECT_EQ(info.labelLayout.name, CString(u"Shipping"));
    EXPECT_EQ(info.labelLayout.printingDirection, 1);
}

// A zero width must not reach a division by the label's size. Both counts come out as 0, the one
// down as well, although only the width was typed.
TEST_F(VRptWizLabelPageModelTest, AZeroSizedLabelFitsNowhere)
{
    model.setValue(VRptWizLabelPageModel::Width, 0, report.definition);
    EXPECT_EQ(model.getAcross(), 0);
    EXPECT_EQ(model.getDown(), 0);
}

TEST_F(VRptWizLabelPageModelTest, TheUnitFollowsTheDefaultFieldFormatSettings)
{
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    // The settings object does not belong to the fixture, so its unit is remembered here and put
    // back at the end. The checks between are EXPECT and not ASSERT so that a failing one does not
    // skip the restoring line.
    const int32_t previous = settings->getMeasurementUnit();
    settings->setMeasurementUnit(VDefaultFieldFormatSettings::InchUnit);
    EXPECT_EQ(VRptWizLabelPageModel::unitTextId(), VRptWizLabelPageModel::InchText);
    settings->setMeasurementUnit(1);
    EXPECT_EQ(VRptWizLabelPageModel::unitTextId(), VRptWizLabelPageModel::CentimetreText);
    settings->setMeasurementUnit(previous);
}

} // namespace
