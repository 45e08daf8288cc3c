// The cross-tab wizard's grid style as the Grid Style page edits it: the
// styles in list order under their names, the preview of each, and the
// style's options applied to the wizard's cross-tab when it is stored.
#include "designer/experts/VRptWizCrossTabStylePageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// The model is constructed with the fixture, before SetUp puts the report's document into info.
// Its constructor therefore cannot count on that document, which is in place by the time a test
// stores.
class VRptWizCrossTabStylePageModelTest : public ReportTest {
protected:
    TestReport report;
    ReportWizardInfo info;
    VRptWizCrossTabStylePageModel model{info};

    void SetUp() override
    {
        ReportTest::SetUp();
        info.document = report.document;
    }
};

// The list order holds style numbers, not positions, and a style's name is the text at FirstNameId
// plus that number. Original stays on top and the other eighteen are sorted by name, so a renamed
// style may move in the list.
TEST_F(VRptWizCrossTabStylePageModelTest, TheStylesAreListedOriginalFirstThenByName)
{
    std::vector<CString> names;
    for (uint32_t style : VRptWizCrossTabStylePageModel::listOrder()) {
        CString name;
        name.LoadString(VRptWizCrossTabStylePageModel::FirstNameId + style);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<CString>{u"Original", u"Basic - Blue", u"Basic - Community Blue", u"Basic - Gold",
                         u"Basic - Gray Scale", u"Basic - Indigo", u"Basic - Teal", u"Basic - Terra Cotta",
                         u"Beach Blue", u"Blue Jeans", u"Boarder Orange", u"Custom", u"Dijon", u"Grape Gelato",
                         u"Honey Mustard", u"Old Photograph", u"Sepia", u"Silver Sage 1", u"Silver Sage 2"}));
}

// The preview number is 16844 plus the style, not the position: position 2 is style 3 and gives
// 16847. Custom, style 18, has no bitmap and shows a text instead.
TEST_F(VRptWizCrossTabStylePageModelTest, EachStyleButCustomHasItsPreview)
{
    struct PreviewCase {
        int32_t position;
        uint32_t style;
        UINT bitmap;
        bool customText;
    };
    const PreviewCase cases[] = {
        {0, 0, 16844, false}, {2, 3, 16847, false}, {10, 17, 16861, false}, {11, 18, 0, true}, {18, 9, 16853, false},
    };
    EXPECT_EQ(model.getStyle(), 0u);
    for (const PreviewCase& c : cases) {
        model.choose(c.position);
        EXPECT_EQ(model.getStyle(), c.style) << c.position;
        EXPECT_EQ(model.previewBitmap(), c.bitmap) << c.position;
        EXPECT_EQ(model.showsCustomText(), c.customText) << c.position;
        // The way back from style to position must agree with the list order.
        EXPECT_EQ(VRptWizCrossTabStylePageModel::positionOf(c.style), c.position);
    }
    // The positions end at 18, so 19 is ignored and the last choice, style 9, remains.
    model.choose(19);
    EXPECT_EQ(model.getStyle(), 9u);
}

// The cases are stored over one another, so a style must also write the values that undo the one
// before: Silver Sage 1 brings back the margins and the indent that Boarder Orange had set to 0,
// and Original replaces the grand total colour left by Silver Sage 1.
TEST_F(VRptWizCrossTabStylePageModelTest, StoringAppliesTheStylesOptionsToTheCrossTab)
{
    struct StoreCase {
        int32_t position;
        uint16_t cellMargins;
        int32_t rowLabelIndent;
        uint32_t columnGrandTotal;
    };
    // Boarder Orange, Silver Sage 1, then Original over them.
    const StoreCase cases[] = {{10, 0, 0, 0x3383FB}, {17, 1, 720, 0xFFFFFF}, {0, 1, 720, 0xFFFFFFFF}};
    for (const StoreCase& c : cases) {
        model.choose(c.position);
        ASSERT_EQ(model.store(), 0u);
        EXPECT_EQ(info.crossTab.showCellMargins, c.cellMargins) << c.position;
        EXPECT_EQ(info.crossTab.rowLabelIndent, c.rowLabelIndent) << c.position;
        EXPECT_EQ(info.crossTab.columnGrandTotalColour, c.columnGrandTotal) << c.position;
    }
}

} // namespace
