// The highlighting expert clicked and typed into as a person would: a text
// for a number refused on OK with the dialog left open, Cancel without a
// message, a condition made, ordered and handed back on OK, and colours
// no entry carries shown as "Custom".
#include "designer/format/HighlightingDialog.h"

#include "designer/format/ColourListItems.h"
#include "platform/controls/ListMessages.h"
#include "fields/objects/HighlightingValue.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formateditortest;
using formatdialogtest::ShownMessageTexts;

// The dialog as OK finds it: the entry each colour list shows.
class HighlightingDialogColoursSeen : public HighlightingDialog {
public:
    using HighlightingDialog::HighlightingDialog;
    void OnOK() override
    {
        for (int id : {FontColourList, BackgroundList}) {
            HWND list = GetDlgItem(id);
            const auto index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
            const ColourListEntry* entry = ComboBoxColourItems.entryAt(list, index);
            shown.push_back(entry ? std::make_pair(std::u16string(entry->name().GetString()), entry->colour())
                                  : std::make_pair(std::u16string(), 0u));
        }
        HighlightingDialog::OnOK();
    }

    std::vector<std::pair<std::u16string, uint32_t>> shown;
};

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

TEST_F(HighlightingDialogTest, ColoursNoEntryCarriesShowAsCustomAndAreKept)
{
    auto* condition = new CurrentFieldHighlightingItem;
    condition->setFirstValue(new HighlightingNumberValue(500.0, 0));
    condition->fontColour = 0x123456;
    condition->backgroundColour = 0x0000FF;
    ASSERT_TRUE(amount->getHighlightingItemList().add(condition));
    HighlightingDialogColoursSeen dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // A border chosen re-reads every attribute from the controls.
    ASSERT_EQ(runModal(dialog, "pick 17357 Double box\nclick 1\n"), IDOK);
    using Shown = std::pair<std::u16string, uint32_t>;
    EXPECT_EQ(dialog.shown, (std::vector<Shown>{{u"Custom", 0x123456u}, {u"Red", 0x0000FFu}}))
        << "a standard colour is shown by its own entry";
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getSize(), 1);
    EXPECT_EQ(result->item(0)->fontColour, 0x123456u);
    EXPECT_EQ(result->item(0)->backgroundColour, 0x0000FFu);
    EXPECT_EQ(result->item(0)->borderKind, 3);
    delete result->item(0);
}

} // namespace
