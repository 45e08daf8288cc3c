// The highlighting expert clicked and typed into as a person would: a text
// for a number refused on OK with the dialog left open, Cancel without a
// message, and a condition made, ordered and handed back on OK.
#include "designer/format/HighlightingDialog.h"

#include "fields/objects/HighlightingValue.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formateditortest;
using formatdialogtest::ShownMessageTexts;

class HighlightingDialogTest : public FormatEditorTest {
protected:
    RDFieldObject* amount = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"amount");
};

TEST_F(HighlightingDialogTest, ATextForANumberIsRefusedOnOkAndTheDialogStaysOpen)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    EXPECT_EQ(runModal(dialog, "click 16977\ntype abc\nclick 1\n"), IDCANCEL) << "open until the steps ran out";
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Please enter a number."});
    EXPECT_EQ(dialog.takeResult(), nullptr);
}

TEST_F(HighlightingDialogTest, CancelClosesWithoutAMessage)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    EXPECT_EQ(runModal(dialog, "click 16977\ntype abc\nclick 2\n"), IDCANCEL);
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(amount->getHighlightingItemList().getSize(), 0);
}

TEST_F(HighlightingDialogTest, TwoConditionsMadeAndRaisedComeBackInTheirNewOrder)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    const char* steps = "click 16977\ntype 5\nclick 16977\ntype 50\npick 17356 is greater than\n"
                        "pick 17357 Double box\nclick 17371\nclick 1\n";
    ASSERT_EQ(runModal(dialog, steps), IDOK);
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getSize(), 2);
    EXPECT_EQ(result->item(0)->operatorCode, 4);
    EXPECT_EQ(result->item(0)->borderKind, 3);
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(0)->getFirstValue()), 5000.0);
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(1)->getFirstValue()), 500.0);
    for (int32_t i = 0; i < result->getSize(); ++i)
        delete result->item(i);
}

} // namespace
