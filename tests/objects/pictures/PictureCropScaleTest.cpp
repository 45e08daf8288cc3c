// The crop and scale arithmetic, as tables of cases worked out by hand, and
// record 9 through the archive.
#include "objects/pictures/PictureCropScale.h"

#include "foundation/errors/StatusCodes.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs a picture's crop and scale values through clamping, fitting, natural size and size
// application, then through the record and legacy archive forms. The table rows describe one axis
// as a pair of crops, left and right or top and bottom, and each table test runs its row twice,
// once per axis, with neutral numbers on the other axis, so a mix-up of axes shows. The archive
// tests write bytes, read them back into a fresh object and compare whole values. A sentinel
// written after a record shows whether the reader stopped exactly at its end.
struct Crops {
    int32_t first;
    int32_t second;
};

// The crops before and after one clampCrops call, with the picture's extent on that axis. The rows
// keep 180 visible, so at 1000 the two crops may take 820 together: {500, 500} becomes {500, 320},
// the first crop being served before the second.
struct ClampCase {
    const char* name;
    int32_t extent;
    Crops before;
    Crops after;
};

// At an extent of 180 or less no room is left, so positive crops fall to 0. A negative crop gives
// no extra room to the other one, which is why {-100, 900} ends at 820 and not at 920.
const ClampCase clampCases[] = {
    {"both crops past the extent keep the first one", 1000, {2000, 2000}, {820, 0}},
    {"both crops within what may go stay", 1000, {400, 420}, {400, 420}},
    {"the second crop gives way to the first", 1000, {500, 500}, {500, 320}},
    {"a lone first crop is cut to the room", 1000, {900, 0}, {820, 0}},
    {"a lone second crop is cut to the room", 1000, {0, 1000}, {0, 820}},
    {"a narrow picture loses its positive crops", 150, {20, 30}, {0, 0}},
    {"exactly the least extent loses them too", 180, {1, 1}, {0, 0}},
    {"negative crops are left as they are", 150, {-40, 30}, {-40, 0}},
    {"a negative first crop does not count as cropping", 1000, {-100, 900}, {-100, 820}},
};

class ClampCropsTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampCropsTest, KeepsTheLeastVisiblePartOnEachAxis)
{
    const ClampCase& c = GetParam();
    PictureCropScale horizontal;
    horizontal.leftCropping = c.before.first;
    horizontal.rightCropping = c.before.second;
    // The other axis gets 100000, far above the 180 that must stay visible, and its crops keep
    // their defaults, so just the axis under test has something to clamp.
    horizontal.clampCrops(c.extent, 100000);
    EXPECT_EQ(horizontal.leftCropping, c.after.first) << c.name;
    EXPECT_EQ(horizontal.rightCropping, c.after.second) << c.name;

    PictureCropScale vertical;
    vertical.topCropping = c.before.first;
    vertical.bottomCropping = c.before.second;
    vertical.clampCrops(100000, c.extent);
    EXPECT_EQ(vertical.topCropping, c.after.first) << c.name;
    EXPECT_EQ(vertical.bottomCropping, c.after.second) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampCropsTest, ::testing::ValuesIn(clampCases));

// The scaling is in per mille of the visible part, which is the natural extent less both crops:
// 1440 less 240 and 480 leaves 720, and 720 requested of 720 gives 1000.
struct FitCase {
    const char* name;
    int32_t natural;
    int32_t requested;
    Crops crops;
    uint32_t scaling;
};

// The quotient is rounded, not cut: 1001 of 3000 is 333.67 per mille and gives 334. Crops of 200
// and 200 on 400 leave 0 visible, which cannot be divided by, so the old scaling has to stay.
const FitCase fitCases[] = {
    {"an inch picture made half an inch", 1440, 720, {0, 0}, 500},
    {"the same size", 1440, 1440, {0, 0}, 1000},
    {"rounding to the nearest per mille", 3000, 1001, {0, 0}, 334},
    {"halves round up", 2000, 1, {0, 0}, 1},
    {"crops are taken off the natural extent", 1440, 720, {240, 480}, 1000},
    {"a natural extent of 0 counts as the requested one", 0, 800, {0, 0}, 1000},
    {"twice the size", 500, 1000, {0, 0}, 2000},
    // Nothing visible: the scaling is not changed.
    {"nothing visible keeps the scaling", 0, 0, {0, 0}, 777},
    {"crops eating the picture keep the scaling", 400, 500, {200, 200}, 777},
};

class FitScaleTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitScaleTest, MakesTheVisiblePartFillTheRequestedExtent)
{
    const FitCase& c = GetParam();
    PictureCropScale values;
    // No fit in the table computes 777, so finding it afterwards means that fitScale left the
    // scaling alone, and finding 1000 on the other axis means that it was written.
    values.xScaling = 777;
    values.yScaling = 777;
    values.leftCropping = c.crops.first;
    values.rightCropping = c.crops.second;
    values.fitScale(c.natural, 1440, c.requested, 1440);
    EXPECT_EQ(values.xScaling, c.scaling) << c.name;
    EXPECT_EQ(values.yScaling, 1000u) << c.name << ": the other axis fits on its own";

    PictureCropScale vertical;
    vertical.xScaling = 777;
    vertical.yScaling = 777;
    vertical.topCropping = c.crops.first;
    vertical.bottomCropping = c.crops.second;
    vertical.fitScale(1440, c.natural, 1440, c.requested);
    EXPECT_EQ(vertical.yScaling, c.scaling) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitScaleTest, ::testing::ValuesIn(fitCases));

// The natural extent is displayed * 1000 / scaling, with the crops added after the division: 1000
// at 500 is 2000, and crops of 100 and 50 make it 2150. The crops are thus in natural units and
// are not scaled with the picture.
struct NaturalCase {
    const char* name;
    int32_t displayed;
    uint32_t scaling;
    Crops crops;
    int32_t natural;
};

const NaturalCase naturalCases[] = {
    {"at full size the crops come back", 1000, 1000, {100, 50}, 1150},
    {"at half size", 1000, 500, {100, 50}, 2150},
    {"the division truncates", 1000, 3000, {0, 0}, 333},
    {"at double size", 1000, 2000, {0, 0}, 500},
};

class NaturalSizeTest : public ::testing::TestWithParam<NaturalCase> {};

TEST_P(NaturalSizeTest, UndoesTheScalingAndAddsTheCrops)
{
    const NaturalCase& c = GetParam();
    PictureCropScale horizontal;
    horizontal.xScaling = c.scaling;
    horizontal.leftCropping = c.crops.first;
    horizontal.rightCropping = c.crops.second;
    SIZE size{0, 0};
    // The height check rests on the defaults of a new PictureCropScale, a scaling of 1000 and no
    // crops, which pass 1000 through unchanged.
    horizontal.computeNaturalSize(c.displayed, 1000, size);
    EXPECT_EQ(size.cx, c.natural) << c.name;
    EXPECT_EQ(size.cy, 1000) << c.name;

    PictureCropScale vertical;
    vertical.yScaling = c.scaling;
    vertical.topCropping = c.crops.first;
    vertical.bottomCropping = c.crops.second;
    size = SIZE{0, 0};
    vertical.computeNaturalSize(1000, c.displayed, size);
    EXPECT_EQ(size.cy, c.natural) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalSizeTest, ::testing::ValuesIn(naturalCases));

// A scaling of 0 cannot be divided by, so the caller's preset size is the fallback. With x at 0
// the height stays 6 as well, although y still has its default scaling, so a caller must preset
// both members.
TEST(PictureCropScaleTest, AZeroScalingLeavesThePresetSize)
{
    PictureCropScale values;
    values.leftCropping = 100;
    values.topCropping = 70;
    values.xScaling = 0;
    SIZE size{5, 6};
    values.computeNaturalSize(1000, 1000, size);
    EXPECT_EQ(size.cx, 5);
    EXPECT_EQ(size.cy, 6);
    // Only the y scaling 0: the width without its crops, the height kept.
    values.xScaling = 500;
    values.yScaling = 0;
    values.computeNaturalSize(1000, 1000, size);
    // 1000 at a scaling of 500 is 2000. The left crop of 100 would make it 2100, but it is not
    // added when the y axis cannot be unscaled.
    EXPECT_EQ(size.cx, 2000);
    EXPECT_EQ(size.cy, 6);
}

TEST(PictureCropScaleTest, ApplyingTakesTheCropsOffThenScalesWithRounding)
{
    PictureCropScale values;
    values.leftCropping = 100;
    values.rightCropping = 50;
    values.topCropping = 10;
    values.bottomCropping = 0;
    values.xScaling = 500;
    values.yScaling = 333;
    // The order matters because the crops are in natural units. Scaling first would give a width
    // of 576 less 150, which is 426 instead of 501.
    const SIZE size = values.applyToSize(SIZE{1151, 1000});
    EXPECT_EQ(size.cx, 501) << "(1001 * 500 + 500) / 1000";
    EXPECT_EQ(size.cy, 330) << "(990 * 333 + 500) / 1000";
    EXPECT_TRUE(values.hasCropping());
    EXPECT_FALSE(PictureCropScale{}.hasCropping());
    // A caller must not read a false hasCropping as "the crops are 0": a negative crop gives false
    // too.
    PictureCropScale negative;
    negative.leftCropping = -5;
    EXPECT_FALSE(negative.hasCropping());
    // A huge picture at a huge scaling is computed without overflow.
    values.xScaling = 100000;
    // The product 1000000 * 100000 needs more than 32 bits, while the result after dividing by
    // 1000 fits again. The crops still set in values play no part in applyScaling; with them the
    // width would be 15000 less.
    EXPECT_EQ(values.applyScaling(SIZE{1000000, 0}).cx, 100000000);
}

class CropScaleRecordTest : public reporttest::ReportTest {
protected:
    reporttest::TestReport m_report;
};

TEST_F(CropScaleRecordTest, RecordNineKeepsNegativeCropsInItsSignedTail)
{
    // The six values differ from one another, so fields stored in one order and loaded in another
    // cannot compare equal.
    PictureCropScale written;
    written.leftCropping = -120;
    written.topCropping = 40;
    written.rightCropping = 300;
    written.bottomCropping = 7;
    written.xScaling = 2500;
    written.yScaling = 1;
    reporttest::Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report,
        [&](CSRecordArchive& archive) {
            uint32_t status = written.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
    PictureCropScale read;
    ASSERT_EQ(read.load(*reader), Status::Ok);
    reporttest::expectSentinel(*reader);
    EXPECT_EQ(read, written);
}

// Record 9 as a writer of `version` gives it: the packed crops and the
// scales, then, with `tail`, the 32-bit crops.
reporttest::Bytes cropRecordOfVersion(reporttest::TestReport& report, uint16_t version, bool tail)
{
    return reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(PictureCropScale::RecordTag, version, 1);
        // After a failed write the remaining ones are skipped, so the status returned is that of
        // the first failure.
        for (int32_t packed : {10, 20, 40000, 0})
            if (status == Status::Ok)
                status = archive.writePackedLong(packed);
        for (uint32_t scaling : {1500u, 750u})
            if (status == Status::Ok)
                status = archive.writeDword(scaling);
        // The tail differs from the packed crops in its first and last value, -30 against 10 and
        // -7 against 0, so the values read back tell which of the two sets won.
        for (int32_t cropping : {-30, 20, 40000, -7})
            if (tail && status == Status::Ok)
                status = archive.writeLong(cropping);
        if (status == Status::Ok)
            status = archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
}

TEST_F(CropScaleRecordTest, RecordNineOfEachVersion)
{
    // 0x701 carries the same body as the accepted versions, so its refusal can come from the
    // version alone.
    const struct {
        uint16_t version;
        bool tail;
        uint32_t status;
        PictureCropScale expected;
    } cases[] = {
        {0x700, true, Status::Ok, {-30, 20, 40000, -7, 1500, 750}},
        {0x600, true, Status::Ok, {-30, 20, 40000, -7, 1500, 750}},
        // Ending after the scales, the record keeps its packed crops.
        {0x700, false, Status::Ok, {10, 20, 40000, 0, 1500, 750}},
        {0x701, true, Status::BadVersion, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << test.version << " tail " << test.tail);
        const reporttest::Bytes bytes = cropRecordOfVersion(m_report, test.version, test.tail);
        auto reader = reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
        PictureCropScale read;
        ASSERT_EQ(read.load(*reader), test.status);
        if (test.status != Status::Ok)
            continue;
        EXPECT_EQ(read, test.expected);
        reporttest::expectSentinel(*reader);
    }
}

TEST_F(CropScaleRecordTest, TheLegacyFormRoundTripsByTheArchivesDirectionAndRefusesOtherVersions)
{
    // 70000 does not fit in 16 bits and -120 is negative, so the legacy form has to carry the
    // crops as wide signed values to pass.
    PictureCropScale written{-120, 40, 70000, 0, 2000, 1};
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return written.serializeLegacy(archive); });
    PictureCropScale read;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serializeLegacy(archive); }), Status::Ok);
    EXPECT_EQ(read, written);

    // The bytes hold a version word and nothing more, so the refusal has to come from the word
    // itself, before any value is read into the object.
    reporttest::LegacyBytes newer([](CSArchive& archive) { return archive.writeWordSafe(0x501); });
    PictureCropScale refused;
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return refused.serializeLegacy(archive); }), Status::BadVersion);
    EXPECT_EQ(refused, PictureCropScale{});
}

} // namespace
