/*
 * Checks how media sizes reported by CUPS become the numbered papers a Windows-style print dialog
 * lists. Input sizes are in hundredths of a millimetre and come out in tenths. A known size takes
 * its DMPAPER number and other usable sizes are numbered from 257. The resulting list is then what
 * a media size is looked up in to find its number again.
 */
#include "platform/spooler/CupsMedia.h"

#include "platform/spooler/DevMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CupsMediaSize media(const char* name, int32_t width, int32_t length, int32_t margin = 423)
{
    return {name, u"", width, length, margin, margin, margin, margin};
}

TEST(CupsMedia, SizesBecomeTablePapersOrPapersOfTheirOwn)
{
    // Seven sizes give five papers: the borderless A4 repeats a paper already taken and the zero
    // width is dropped. The A5 entry, 148.05 by 209.95 mm, takes the table's exact 1480 by 2100.
    std::vector<CupsMediaSize> sizes = {
        media("na_letter_8.5x11in", 21590, 27940),
        media("iso_a4_210x297mm", 21000, 29700),
        media("iso_a4_210x297mm.borderless", 21000, 29700, 0), // same paper: the first is kept
        media("om_photo_100x150mm", 10000, 15000),
        media("na_index-4x6_4x6in", 10160, 15240),
        media("broken", 0, 29700),
        media("iso_a5_148x210mm", 14805, 20995), // within a millimetre
    };
    sizes[3].displayName = u"Photo 10x15";
    std::vector<PaperOption> papers = PaperOptionsFromMedia(sizes);
    struct Expected {
        SHORT number;
        int32_t width, length;
        std::u16string name;
        int32_t margin;
    };
    // Table papers come first, then the others in input order. Margins turn into hundredths of a
    // point: 423 is 4.23 mm, and 4.23 / 25.4 * 72 = 11.99 points, hence 1199.
    const Expected expected[] = {
        {DMPAPER_LETTER, 2159, 2794, u"Letter", 1199},  {DMPAPER_A4, 2100, 2970, u"A4", 1199},
        {DMPAPER_A5, 1480, 2100, u"A5", 1199},          {257, 1000, 1500, u"Photo 10x15", 1199},
        {258, 1016, 1524, u"na_index-4x6_4x6in", 1199},
    };
    ASSERT_EQ(papers.size(), std::size(expected));
    for (size_t index = 0; index < papers.size(); ++index) {
        EXPECT_EQ(papers[index].number, expected[index].number) << index;
        EXPECT_EQ(papers[index].width, expected[index].width) << index;
        EXPECT_EQ(papers[index].length, expected[index].length) << index;
        EXPECT_EQ(papers[index].name, expected[index].name) << index;
        EXPECT_EQ(papers[index].margins.left, expected[index].margin) << index;
        EXPECT_EQ(papers[index].margins.bottom, expected[index].margin) << index;
    }
    EXPECT_EQ(PaperNumberForMedia(papers, media("iso_a4_210x297mm", 21000, 29700)), DMPAPER_A4);
    EXPECT_EQ(PaperNumberForMedia(papers, media("om_photo_100x150mm", 10000, 15000)), 257);
    // A size that is not in the list, or not valid, gives 0 rather than the nearest paper.
    EXPECT_EQ(PaperNumberForMedia(papers, media("iso_a3_297x420mm", 29700, 42000)), 0);
    EXPECT_EQ(PaperNumberForMedia(papers, media("nothing", -5, 100)), 0);
}

TEST(CupsMedia, NothingUsable)
{
    EXPECT_TRUE(PaperOptionsFromMedia({}).empty());
    EXPECT_TRUE(PaperOptionsFromMedia({media("huge", 400000, 400000), media("negative", -1, -1)}).empty());
}

} // namespace
