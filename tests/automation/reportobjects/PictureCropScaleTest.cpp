// The cropping and scaling members that OLE objects and BLOB field objects
// share, called as a host calls them and checked on the picture's record,
// the object's size, the section and what the views heard.
#include "objects/pictures/PictureCropScale.h"
#include "report/editing/RDEditHints.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"

namespace {

// Sets croppings and scalings on BLOB field and OLE objects through their interfaces, then
// compares the stored PictureCropScale, the object's size and the section's height. Croppings are
// in twips, while scalings are factors stored in thousandths. Tests that look at view.changes or
// view.hints call settle first, so that only the puts under test are recorded. A refused put must
// leave the record as it was, and that is checked by reading back or by comparing with a default
// record.
constexpr uint32_t croppingMessage = 31413;
constexpr uint32_t scalingMessage = 31414;

class PictureCropScaleTest : public AnalysisObjectsFixture {};

TEST_F(PictureCropScaleTest, ACroppingMustLeaveTenTwipsOfThePicture)
{
    RDBlobFieldObject* model = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    // The limits below rest on this width: a left cropping of 1430 leaves 10 twips and is
    // accepted, while 1431 leaves 9 and is refused.
    ASSERT_EQ(model->getWidth(), 1440);
    struct Case {
        LONG value;
        HRESULT answer;
    };
    for (const Case& c : {Case{1430, S_OK}, Case{1431, messageResult(croppingMessage)}, Case{0, S_OK}}) {
        // Each case starts from zero, so a refused value must read back as 0 and not as the value
        // of the case before.
        ASSERT_EQ(blob->put_LeftCropping(0), S_OK);
        EXPECT_EQ(blob->put_LeftCropping(c.value), c.answer) << c.value;
        LONG read = -1;
        ASSERT_EQ(blob->get_LeftCropping(&read), S_OK);
        EXPECT_EQ(read, c.answer == S_OK ? c.value : 0) << "a refused cropping changes nothing";
        if (c.answer != S_OK) {
            EXPECT_EQ(lastErrorText(), "Invalid cropping value.");
        }
    }
    // The right side counts against the left one.
    ASSERT_EQ(blob->put_RightCropping(700), S_OK);
    // With 700 off the right, 731 would leave 1440 - 700 - 731 = 9 twips; 730 leaves exactly 10.
    EXPECT_EQ(blob->put_LeftCropping(731), messageResult(croppingMessage));
    EXPECT_EQ(blob->put_LeftCropping(730), S_OK);
    EXPECT_EQ(model->getWidth(), 10) << "the visible part is what remains";
}

TEST_F(PictureCropScaleTest, ANegativeCroppingIsRefused)
{
    RDBlobFieldObject* model = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    settle();
    // The four sides share one signature, so pointers to members run the same check on each of
    // them.
    for (auto put : {&IBlobFieldObject::put_LeftCropping, &IBlobFieldObject::put_TopCropping,
             &IBlobFieldObject::put_RightCropping, &IBlobFieldObject::put_BottomCropping}) {
        EXPECT_EQ(((*blob).*put)(-1), E_INVALIDARG);
    }
    // Neither the record nor the views may notice a refused value.
    EXPECT_EQ(model->getCropScale(), PictureCropScale{});
    EXPECT_TRUE(view.changes.empty());
}

TEST_F(PictureCropScaleTest, AScalingOfZeroFromADamagedFileCountsAsFullSize)
{
    RDBlobFieldObject* model = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    PictureCropScale damaged;
    damaged.xScaling = 0;
    // The record is assigned directly because the interface would refuse a scaling of zero.
    model->assignCropScale(damaged);
    // The limit is the same 1430 as at full size. Were the zero taken literally, the scaled
    // picture would have no width and no cropping would fit.
    EXPECT_EQ(blob->put_LeftCropping(1431), messageResult(croppingMessage));
    EXPECT_EQ(blob->put_LeftCropping(1430), S_OK);
}

TEST_F(PictureCropScaleTest, ScalingsFromOnePercentToTenThousandPercentAreStoredPerMille)
{
    RDBlobFieldObject* model = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    // stored is the record's whole number and read the factor that comes back from it. They can
    // lose digits: 0.3333 is stored as 333 and reads as 0.333.
    struct Case {
        double value;
        HRESULT answer;
        uint32_t stored;
        double read;
    };
    const Case cases[] = {
        {0.01, S_OK, 10, 0.01},
        {100.0, S_OK, 100000, 100.0},
        {1.5, S_OK, 1500, 1.5},
        {0.3333, S_OK, 333, 0.333},
        {0.0099, messageResult(scalingMessage), 1000, 1.0},
        {100.01, messageResult(scalingMessage), 1000, 1.0},
    };
    for (const Case& c : cases) {
        // Back to full size before each case, which is why the refused rows expect 1000 and 1.0.
        ASSERT_EQ(blob->put_XScaling(1.0), S_OK);
        EXPECT_EQ(blob->put_XScaling(c.value), c.answer) << c.value;
        EXPECT_EQ(model->getCropScale().xScaling, c.stored) << c.value;
        double read = 0;
        ASSERT_EQ(blob->get_XScaling(&read), S_OK);
        EXPECT_DOUBLE_EQ(read, c.read) << c.value;
        if (c.answer != S_OK) {
            EXPECT_EQ(lastErrorText(), "Invalid scaling value.");
        }
    }
    ASSERT_EQ(blob->put_XScaling(1.5), S_OK);
    // 1440 twips times 1.5.
    EXPECT_EQ(model->getWidth(), 2160) << "the object takes the scaled picture's width";
}

TEST_F(PictureCropScaleTest, AVerticalScalingGrowsTheSectionAndAnnouncesBothChanges)
{
    RDBlobFieldObject* model = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    RDSection* section = detailSection();
    // The section ends exactly at the object's lower edge, so a taller object cannot fit without
    // the section growing.
    section->setHeight(model->getBounds().bottom);
    settle();
    ASSERT_EQ(blob->put_YScaling(2.0), S_OK);
    EXPECT_EQ(model->getHeight(), 2880);
    EXPECT_EQ(section->getHeight(), 2880);
    // The vector is compared whole, so a missing, additional or reordered hint fails the test.
    const std::vector<int32_t> expected{
        RDEditHints::ObjectBounds, RDEditHints::ObjectBounds, RDEditHints::SectionHeight};
    EXPECT_EQ(view.hints(), expected) << "the record's own change, the put's, then the section's";
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo());
    // A horizontal scaling never grows the section.
    settle();
    ASSERT_EQ(blob->put_XScaling(2.0), S_OK);
    EXPECT_EQ(section->getHeight(), 2880);
    for (int32_t hint : view.hints())
        EXPECT_NE(hint, RDEditHints::SectionHeight);
}

TEST_F(PictureCropScaleTest, PicturePutsAreRefusedWhileTheSectionIsFormatted)
{
    RDBlobFieldObject* blobModel = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(blobModel);
    RDOleObject* oleModel = nullptr;
    ComPtr<ILMOleObject> ole = addOle(oleModel);
    ASSERT_TRUE(blob && ole);
    // Both objects stand in the detail section, so one switch closes the puts of both.
    detailSection()->enterInstanceMode();
    EXPECT_EQ(blob->put_LeftCropping(10), E_ACCESSDENIED);
    EXPECT_EQ(blob->put_YScaling(2.0), E_ACCESSDENIED);
    EXPECT_EQ(ole->put_TopCropping(10), E_ACCESSDENIED);
    EXPECT_EQ(ole->put_XScaling(2.0), E_ACCESSDENIED);
    // The gets answer all the same.
    LONG cropping = -1;
    EXPECT_EQ(ole->get_TopCropping(&cropping), S_OK);
    EXPECT_EQ(cropping, 0);
    detailSection()->leaveInstanceMode();
    EXPECT_EQ(blobModel->getCropScale(), PictureCropScale{});
}

TEST_F(PictureCropScaleTest, AnOrphanedPictureAnswersEPointer)
{
    RDBlobFieldObject* model = nullptr;
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    // Removed first, then deleted, so that only the interface is left holding on to the object.
    detailSection()->removeObject(model);
    delete model;
    LONG value = 0;
    double scale = 0;
    EXPECT_EQ(blob->get_LeftCropping(&value), E_POINTER);
    EXPECT_EQ(blob->put_LeftCropping(1), E_POINTER);
    EXPECT_EQ(blob->get_YScaling(&scale), E_POINTER);
    EXPECT_EQ(blob->put_YScaling(1.0), E_POINTER);
}

} // namespace
