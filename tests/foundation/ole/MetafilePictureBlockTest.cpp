// CF_METAFILEPICT blocks: the picture description and the metafile's bytes
// read into a presentation and written back the same, and damaged blocks
// refused with a status before anything is kept.
#include "foundation/ole/MetafilePictureBlock.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/support/ColourValues.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;


class MetafilePictureBlockTest : public ::testing::Test {
protected:
    // Runs while m_module still exists, since gtest calls TearDown before it destroys the
    // fixture's members.
    void TearDown() override { ClearCurrentError(); }

    // The error chain needs the module's thread state.
    TestModule m_module;
};

TEST_F(MetafilePictureBlockTest, ABlockReadsIntoAMetafilePresentationAndWritesBackTheSame)
{
    const Bytes metafile = oletest::filledMetafile(Green);
    // Twelve header bytes (mapping mode 8, width 846, height 423) followed by the metafile.
    // Unequal sides show up a swap of width and height.
    const Bytes block = oletest::metafilePictureBlock(metafile, 846, 423);
    OlePresentation::Picture picture;
    // The aspect is not part of the block: the caller passes 4 and finds it again in the picture.
    ASSERT_EQ(MetafilePictureBlock::decode(block.data(), block.size(), 4, picture), Status::Ok);
    EXPECT_EQ(picture.format, OlePresentation::FormatMetafilePicture);
    EXPECT_EQ(picture.aspect, 4u);
    EXPECT_EQ(picture.width, 846);
    EXPECT_EQ(picture.height, 423);
    EXPECT_EQ(picture.bytes, metafile);
    EXPECT_EQ(MetafilePictureBlock::encode(picture), block);

    // An isotropic picture reads too; it is written back as anisotropic.
    const Bytes isotropic = oletest::metafilePictureBlock(metafile, 500, 500, 7);
    // Decodes into the picture already filled above, so the aspect must change from 4 to 1 and the
    // sides to 500.
    ASSERT_EQ(MetafilePictureBlock::decode(isotropic.data(), isotropic.size(), 1, picture), Status::Ok);
    EXPECT_EQ(picture.aspect, 1u);
    EXPECT_EQ(MetafilePictureBlock::encode(picture), oletest::metafilePictureBlock(metafile, 500, 500));

    OlePresentation::Picture bitmap;
    bitmap.format = OlePresentation::FormatDIB;
    bitmap.bytes = oletest::twoColourDIB(2, 2, Green, Green);
    EXPECT_TRUE(MetafilePictureBlock::encode(bitmap).empty()) << "only metafile pictures have this form";
}

TEST_F(MetafilePictureBlockTest, DamagedBlocksGiveAStatusAndLeaveThePictureAsItWas)
{
    const Bytes metafile = oletest::filledMetafile(Green);
    const Bytes good = oletest::metafilePictureBlock(metafile, 846, 846);
    Bytes cutRecord = good;
    // Cuts the 6-byte end record and the last 2 bytes of the rectangle record, while the
    // metafile's header still gives the full length.
    cutRecord.resize(good.size() - 8);
    Bytes recordPastEnd = good;
    // Offset 18 follows the metafile's own 18-byte header and is the low byte of the first
    // record's size in words. The size goes from 5 to 255 words, while the whole metafile has only
    // 40.
    recordPastEnd[MetafilePictureBlock::HeaderBytes + 18] = 0xFF;
    struct Case {
        const char* what;
        Bytes block;
        uint32_t status;
    } cases[] = {
        {"empty", Bytes{}, Status::UnrecognizedBitmapFormat},
        {"shorter than its header", Bytes(good.begin(), good.begin() + 11), Status::UnrecognizedBitmapFormat},
        {"no metafile after the header", Bytes(good.begin(), good.begin() + 12), Status::UnrecognizedBitmapFormat},
        {"text mapping mode", oletest::metafilePictureBlock(metafile, 846, 846, 1), Status::NotSupported},
        {"unknown mapping mode", oletest::metafilePictureBlock(metafile, 846, 846, 0xFFFFFFFF), Status::NotSupported},
        {"zero width", oletest::metafilePictureBlock(metafile, 0, 846), Status::UnrecognizedBitmapFormat},
        {"negative height", oletest::metafilePictureBlock(metafile, 846, -846), Status::UnrecognizedBitmapFormat},
        {"metafile cut in a record", cutRecord, Status::UnrecognizedBitmapFormat},
        {"record past the end", recordPastEnd, Status::UnrecognizedBitmapFormat},
        {"no metafile", oletest::metafilePictureBlock(Bytes(40, 0x5A), 846, 846), Status::UnrecognizedBitmapFormat},
    };
    for (const Case& c : cases) {
        // Each case starts without an error, so the code compared below comes from this decode and
        // not from the case before.
        ClearCurrentError();
        OlePresentation::Picture picture;
        // A marker value: if decode stored the width before it found the damage, the 7 would be
        // gone.
        picture.width = 7;
        // The empty case may pass a null pointer with size 0, so the size has to be checked before
        // the first byte is read.
        const uint32_t status = MetafilePictureBlock::decode(c.block.data(), c.block.size(), 4, picture);
        EXPECT_EQ(status, c.status) << c.what;
        // The returned status and the current error must agree, as callers may look at either.
        EXPECT_EQ(GetCurrentError().getCode(), c.status) << c.what;
        EXPECT_EQ(picture.width, 7) << c.what;
        EXPECT_TRUE(picture.bytes.empty()) << c.what;
    }
}

} // namespace
