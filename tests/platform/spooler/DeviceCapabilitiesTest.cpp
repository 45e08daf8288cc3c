/*
 * Asks the built-in printer what it can do through DeviceCapabilitiesW, whose answer is either a
 * single number or a list. For a list, a first call without a buffer gives the number of entries,
 * the caller allocates room for them, and a second call fills it. The tests follow that order,
 * compare the paper lists with the paper table, and check that failures return -1 with a matching
 * last error.
 */
#include "tests/platform/spooler/SpoolerFixture.h"

#include "platform/spooler/PaperSizes.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class DeviceCapabilities : public SpoolerFixture {
protected:
    // Without an output buffer a list capability returns just its count, so the same helper serves
    // both the sizing call and the filling call.
    static int ask(WORD capability, void* output = nullptr)
    {
        return DeviceCapabilitiesW(builtInName, u"FILE:", capability, output, nullptr);
    }
};

TEST_F(DeviceCapabilities, PapersSizesAndNamesAgree)
{
    int count = ask(DC_PAPERS);
    ASSERT_EQ(count, static_cast<int>(PaperSizeTable().size()));
    EXPECT_EQ(ask(DC_PAPERSIZE), count);
    EXPECT_EQ(ask(DC_PAPERNAMES), count);

    std::vector<WORD> papers(static_cast<size_t>(count));
    std::vector<POINT> sizes(static_cast<size_t>(count));
    // The names are filled with a marker first: every one of the 64
    // characters must be written.
    std::vector<WCHAR> names(static_cast<size_t>(count) * PAPER_NAME_LENGTH, u'#');
    // The three lists run in parallel: entry i of each describes the same paper, which the loop
    // below relies on.
    ASSERT_EQ(ask(DC_PAPERS, papers.data()), count);
    ASSERT_EQ(ask(DC_PAPERSIZE, sizes.data()), count);
    ASSERT_EQ(ask(DC_PAPERNAMES, names.data()), count);
    for (size_t index = 0; index < papers.size(); ++index) {
        const PaperSize* paper = FindPaperSize(static_cast<SHORT>(papers[index]));
        ASSERT_NE(paper, nullptr) << papers[index];
        EXPECT_EQ(sizes[index].x, paper->width) << papers[index];
        EXPECT_EQ(sizes[index].y, paper->length) << papers[index];
        const WCHAR* name = names.data() + index * PAPER_NAME_LENGTH;
        std::u16string text(name);
        EXPECT_EQ(text, paper->name) << papers[index];
        // Each name has a fixed slot, and the part after the text must be zeros, not the marker.
        for (size_t at = text.size(); at < PAPER_NAME_LENGTH; ++at)
            EXPECT_EQ(name[at], u'\0') << papers[index] << " at " << at;
    }
}

TEST_F(DeviceCapabilities, BinsAndResolutions)
{
    ASSERT_EQ(ask(DC_BINS), 1);
    WORD bin = 0;
    EXPECT_EQ(ask(DC_BINS, &bin), 1);
    EXPECT_EQ(bin, static_cast<WORD>(DMBIN_AUTO));
    // One character more than a slot holds, so that the marker in the last place shows whether the
    // call wrote too far.
    std::vector<WCHAR> binName(BIN_NAME_LENGTH + 1, u'#');
    EXPECT_EQ(ask(DC_BINNAMES, binName.data()), 1);
    EXPECT_EQ(std::u16string(binName.data()), u"Automatically Select");
    EXPECT_EQ(binName[BIN_NAME_LENGTH - 1], u'\0');
    EXPECT_EQ(binName[BIN_NAME_LENGTH], u'#');

    ASSERT_EQ(ask(DC_ENUMRESOLUTIONS), 3);
    // Each resolution is a pair of horizontal and vertical dpi, so three entries need six values.
    LONG resolutions[6] = {};
    EXPECT_EQ(ask(DC_ENUMRESOLUTIONS, resolutions), 3);
    const LONG expected[6] = {300, 300, 600, 600, 1200, 1200};
    EXPECT_EQ(std::memcmp(resolutions, expected, sizeof expected), 0);
}

// Lists land in buffers of any alignment.
TEST_F(DeviceCapabilities, UnalignedOutput)
{
    int count = ask(DC_PAPERSIZE);
    // The spare byte lets the list start one byte into the buffer, where a POINT is not aligned.
    // It is therefore copied out with memcpy instead of being read through a POINT pointer.
    std::vector<BYTE> bytes(static_cast<size_t>(count) * sizeof(POINT) + 1);
    ASSERT_EQ(ask(DC_PAPERSIZE, bytes.data() + 1), count);
    POINT first;
    std::memcpy(&first, bytes.data() + 1, sizeof first);
    // The first paper is Letter, 215.9 by 279.4 mm in tenths of a millimetre.
    EXPECT_EQ(first.x, 2159);
    EXPECT_EQ(first.y, 2794);
}

TEST_F(DeviceCapabilities, SingleValues)
{
    struct ValueCase {
        WORD capability;
        int expected;
    };
    // The extents pack two 16-bit values into one number, width low and length high: 254 and 254
    // give 254 * 65536 + 254 = 16646398. The maximum, 32767 twice, still fits a positive int, so
    // it cannot be mistaken for the -1 of a failure.
    const ValueCase cases[] = {
        {DC_FIELDS,
         static_cast<int>(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                          DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_TTOPTION | DM_FORMNAME)},
        {DC_SIZE, 220},
        {DC_EXTRA, 16},
        {DC_VERSION, 0x401},
        {DC_DRIVER, 0x0100},
        {DC_COPIES, 1},
        {DC_DUPLEX, 0},
        {DC_COLLATE, 0},
        {DC_COLORDEVICE, 1},
        {DC_ORIENTATION, 90},
        {DC_TRUETYPE, DCTT_DOWNLOAD},
        {DC_FILEDEPENDENCIES, 0},
        {DC_MINEXTENT, static_cast<int>(MAKELONG(254, 254))},
        {DC_MAXEXTENT, static_cast<int>(MAKELONG(32767, 32767))},
    };
    for (const ValueCase& each : cases)
        EXPECT_EQ(ask(each.capability), each.expected) << "capability " << each.capability;
}

TEST_F(DeviceCapabilities, Failures)
{
    // The last error is cleared before each call, so a code left by an earlier one cannot satisfy
    // the check.
    SetLastError(0);
    EXPECT_EQ(DeviceCapabilitiesW(u"Nobody", nullptr, DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    SetLastError(0);
    EXPECT_EQ(DeviceCapabilitiesW(nullptr, nullptr, DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    SetLastError(0);
    EXPECT_EQ(ask(999), -1);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

} // namespace
