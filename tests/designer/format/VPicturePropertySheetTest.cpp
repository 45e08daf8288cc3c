// The picture Format Editor run as a person would on a picture field 2
// inches wide and 1 inch high, and the commands it hands back run through
// the report's history.
#include "designer/format/VPicturePropertySheet.h"

#include "commands/formats/RDChangePictureFormatCommand.h"
#include "commands/formats/RDFormatPictureCommand.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <memory>

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// The fixture gives each test a fresh picture whose bounds equal its natural size, so it starts
// unscaled and a default PictureCropScale is the state that undo must bring back. The fixture's
// own resources and locale members are set up before SetUp runs.
class VPicturePropertySheetTest : public FormatCommandsTest {
protected:
    void SetUp() override
    {
        // The detail section is made 2000 twips high first, which leaves room for the picture's
        // 1440.
        report.definition().changeSectionHeight(report.detail(), 2000, true);
        picture = new RDBlobFieldObject(report.detail(), nullptr);
        picture->setNaturalSize(SIZE{2880, 1440});
        report.detail()->addObject(picture);
        picture->setBounds(RECT{0, 0, 2880, 1440});
    }
    // Types 50 percent into both scale boxes, since width and height are separate fields, and then
    // presses OK, whose control id is 1.
    static std::string halfScaleSteps()
    {
        return ReplaceEditText(VPictureFormatPage::ScaleWidthId, "50") +
            ReplaceEditText(VPictureFormatPage::ScaleHeightId, "50") + "click 1\n";
    }

    FormatDialogResources resources;
    FormatDialogLocale locale{"en_US.UTF-8"};
    RDBlobFieldObject* picture = nullptr;
};

TEST_F(VPicturePropertySheetTest, TheSheetOpensOnCommonThenPictureBorderAndHyperlink)
{
    // The pages can be counted after prepare alone, so no dialog is run here.
    VPicturePropertySheet sheet(nullptr, picture, VPicturePropertySheet::PictureStartPage);
    ASSERT_TRUE(sheet.prepare(false));
    ASSERT_EQ(sheet.GetPageCount(), 4);
    // Page indexes start at 0, so 1 is the second page, right after Common.
    EXPECT_EQ(sheet.GetPage(1), &sheet.getPicturePage());
    EXPECT_EQ(sheet.m_startPageId, VPictureFormatPage::TemplateId);
}

TEST_F(VPicturePropertySheetTest, ScalingToHalfIsOneCommandThatUndoesAndRedoesThroughTheHistory)
{
    VPicturePropertySheet sheet(nullptr, picture, VPicturePropertySheet::PictureStartPage);
    ASSERT_EQ(RunFormatDialog(sheet, halfScaleSteps()), IDOK);
    CSCommand* command = sheet.createFormatCommand(document, nullptr);
    ASSERT_NE(dynamic_cast<RDFormatPictureCommand*>(command), nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    PictureCropScale half;
    // Scaling is kept in tenths of a percent: the typed 50 becomes 500.
    half.xScaling = half.yScaling = 500;
    // The first round checks the state after executing and the second the state after redo. Each
    // round ends with a redo so that the next one starts from the scaled picture.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(picture->getCropScale(), half);
        // At half scale 2880 becomes 1440 and 1440 becomes 720. The left and top edges start at 0,
        // so right and bottom are the size itself.
        EXPECT_EQ(picture->getBounds().right, 1440);
        EXPECT_EQ(picture->getBounds().bottom, 720);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(picture->getCropScale(), PictureCropScale());
        EXPECT_EQ(picture->getBounds().right, 2880);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(VPicturePropertySheetTest, AnUntouchedSheetGivesNoCommand)
{
    VPicturePropertySheet sheet(nullptr, picture, 0);
    ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
    EXPECT_EQ(sheet.createFormatCommand(document, nullptr), nullptr);
}

TEST_F(VPicturePropertySheetTest, ApplyToObjectGivesTheUndoableCroppingCommandForTheCallerToExecute)
{
    VPicturePropertySheet sheet(nullptr, picture, VPicturePropertySheet::PictureStartPage);
    ASSERT_EQ(RunFormatDialog(sheet, halfScaleSteps()), IDOK);
    // This path answers a different command class from createFormatCommand, and building it leaves
    // the picture as it was.
    CSCommand* command = sheet.applyToObject(document);
    ASSERT_NE(dynamic_cast<RDChangePictureFormatCommand*>(command), nullptr);
    EXPECT_TRUE(command->isUndoable());
    EXPECT_EQ(picture->getCropScale(), PictureCropScale()) << "nothing is cropped until it runs";
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(picture->getCropScale().xScaling, 500u);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(picture->getCropScale(), PictureCropScale());
}

} // namespace
