// The Picture page in a sheet, typed into and clicked as a person would,
// on a picture field 2 inches wide and 1 inch high.
#include "designer/format/VPictureFormatPage.h"

#include "objects/pictures/RDBlobFieldObject.h"
#include "platform/user/Dialogs.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "widgets/sheets/CSPropertySheet.h"

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// The page with the texts of its size edits when the sheet's OK reached it.
class PictureFormatPageWatched : public VPictureFormatPage {
public:
    std::u16string sizeWidthText;
    std::u16string sizeHeightText;
    std::u16string cropLeftText;
    std::u16string scaleWidthText;

    // Runs each time the page is about to be left, also when the base then refuses. The texts are
    // read first, as typed and before the base handles them, because the controls no longer exist
    // once the sheet has closed.
    BOOL OnKillActive() override
    {
        sizeWidthText = text(SizeWidthId);
        sizeHeightText = text(SizeHeightId);
        cropLeftText = text(CropLeftId);
        scaleWidthText = text(ScaleWidthId);
        return VPictureFormatPage::OnKillActive();
    }

private:
    std::u16string text(int id)
    {
        // Room for 63 characters and the terminator; a longer text would be cut.
        char16_t buffer[64] = {};
        GetDlgItemTextW(m_hWnd, id, buffer, 64);
        return buffer;
    }
};

class VPictureFormatPageTest : public FormatCommandsTest {
protected:
    void SetUp() override
    {
        picture = new RDBlobFieldObject(report.detail(), nullptr);
        // The same size as the bounds set below, so the picture starts at 100 percent with nothing
        // cropped.
        picture->setNaturalSize(SIZE{2880, 1440});
        report.detail()->addObject(picture);
        picture->setBounds(RECT{0, 0, 2880, 1440});
    }
    INT_PTR runPage(PictureFormatPageWatched& page, const std::string& steps)
    {
        // The page is loaded before the sheet opens, so its edits start from the picture. It
        // belongs to the caller and outlives the sheet, which lets a test read its values after
        // the window has gone.
        page.loadFromObject(*picture, nullptr);
        CSPropertySheet sheet(17006u);
        sheet.AddPage(&page);
        return RunFormatDialog(sheet, steps);
    }

    FormatDialogResources resources;
    FormatDialogLocale locale{"en_US.UTF-8"};
    RDBlobFieldObject* picture = nullptr;
};

TEST_F(VPictureFormatPageTest, CroppingAnInchOnEachSideOfATwoInchPictureIsRefused)
{
    PictureFormatPageWatched page;
    // Each inch is possible by itself, but 1 + 1 uses up the full 2 inch width and leaves nothing
    // to show. The left one is accepted when its edit is left, so the refusal falls on the right.
    const std::string steps = ReplaceEditText(VPictureFormatPage::CropLeftId, "1") +
        ReplaceEditText(VPictureFormatPage::CropRightId, "1") + "click 1\nclick 2\n";
    EXPECT_EQ(runPage(page, steps), IDCANCEL);
    // Refused as the right edit is left and again as OK saves the page.
    const std::vector<std::u16string> shown = ShownMessageTexts();
    // Checked first, since the loop would pass without a single message. The number of messages is
    // left open; only their text is fixed.
    ASSERT_FALSE(shown.empty());
    for (const std::u16string& text : shown)
        EXPECT_EQ(text, u"Cropping values on left and right sides are too great.");
    EXPECT_EQ(page.values().cropLeft, 1440) << "the left inch alone was taken as its edit was left";
    EXPECT_EQ(page.values().cropRight, 0) << "the refused right inch was not";
}

TEST_F(VPictureFormatPageTest, AtFiftyPercentThePictureShowsAnInchByHalfAnInch)
{
    PictureCropScale half;
    // Scaling is held in tenths of a percent, so 500 is 50 percent. Of 2 by 1 inches that shows
    // 1.00 by 0.50.
    half.xScaling = half.yScaling = 500;
    ASSERT_EQ(picture->setCropScale(half), Status::Ok);
    PictureFormatPageWatched page;
    ASSERT_EQ(runPage(page, "click 1\n"), IDOK);
    EXPECT_EQ(page.sizeWidthText, u"1.00");
    EXPECT_EQ(page.sizeHeightText, u"0.50");
    PictureCropScale read;
    page.getCropScale(read);
    EXPECT_EQ(read, half);
}

TEST_F(VPictureFormatPageTest, LeavingAScaleShowsTheSizeItGivesAndLeavingASizeTheScale)
{
    PictureFormatPageWatched page;
    // The two edits work in opposite directions. A width scale of 50 turns 2 inches into 1.00, and
    // a height of 0.25 on a 1 inch picture gives a scale of 25. The click before OK takes the
    // focus out of the height edit, which is when the scale is worked out.
    const std::string steps = ReplaceEditText(VPictureFormatPage::ScaleWidthId, "50") +
        ReplaceEditText(VPictureFormatPage::SizeHeightId, "0.25") + "click 16798\nclick 1\n";
    ASSERT_EQ(runPage(page, steps), IDOK);
    EXPECT_EQ(page.sizeWidthText, u"1.00");
    EXPECT_EQ(page.sizeHeightText, u"0.25");
    EXPECT_DOUBLE_EQ(page.values().scaleHeight, 25.0);
}

TEST_F(VPictureFormatPageTest, AClearedScaleLeftEmptyShowsTheCurrentScaleAgain)
{
    PictureFormatPageWatched page;
    // The 40 is taken as its edit is left, so it is the current scale when the edit is cleared.
    // What returns is 40 and not the 100 the page was loaded with.
    const std::string steps = ReplaceEditText(VPictureFormatPage::ScaleWidthId, "40") + "click 16798\n" +
        "click 17115\nkey Home\nkey Shift+End\nkey Delete\nclick 16798\nclick 1\n";
    ASSERT_EQ(runPage(page, steps), IDOK);
    EXPECT_EQ(page.scaleWidthText, u"40");
    EXPECT_DOUBLE_EQ(page.values().scaleWidth, 40.0);
}

TEST_F(VPictureFormatPageTest, TypedScalesAreTakenAndResetGoesBackToTheOriginalSize)
{
    PictureFormatPageWatched scaled;
    const std::string steps = ReplaceEditText(VPictureFormatPage::ScaleWidthId, "50") +
        ReplaceEditText(VPictureFormatPage::ScaleHeightId, "25.5") + "click 1\n";
    ASSERT_EQ(runPage(scaled, steps), IDOK);
    PictureCropScale read;
    scaled.getCropScale(read);
    EXPECT_EQ(read.xScaling, 500u);
    // One decimal place of a percent is kept: 25.5 becomes 255.
    EXPECT_EQ(read.yScaling, 255u);

    // The first page's values were only read and never applied to the picture, so this page starts
    // from 100 percent again.
    PictureFormatPageWatched reset;
    const std::string resetSteps = ReplaceEditText(VPictureFormatPage::CropLeftId, "0.5") + "click 16393\nclick 1\n";
    ASSERT_EQ(runPage(reset, resetSteps), IDOK);
    EXPECT_EQ(reset.cropLeftText, u"0.00");
    EXPECT_EQ(reset.sizeWidthText, u"2.00");
    reset.getCropScale(read);
    // Resetting must clear the typed crop of 0.5 as well as the scales, which makes the result
    // equal to a newly made crop and scale.
    EXPECT_EQ(read, PictureCropScale());
}

TEST_F(VPictureFormatPageTest, AScaleOutsideItsRangeIsRefused)
{
    PictureFormatPageWatched page;
    const std::string steps = ReplaceEditText(VPictureFormatPage::ScaleWidthId, "6000") + "click 1\nclick 2\n";
    EXPECT_EQ(runPage(page, steps), IDCANCEL);
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_FALSE(shown.empty());
    for (const std::u16string& text : shown)
        EXPECT_EQ(text, u"Enter a number between 1 and 5000.");
    // The refused 6000 is not stored; the scale stays at the 100 the page was loaded with.
    EXPECT_DOUBLE_EQ(page.values().scaleWidth, 100.0);
}

} // namespace
