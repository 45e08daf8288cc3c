// Texts drawn by the PDF library's drawer, read back by poppler's
// pdftoppm: texts of one font and colour that follow each other are drawn
// together, so each must still show in its own colour, over the texts
// drawn before it, inside its clip and with its underline.
#include "engines/exportlibs/pdf/PdfPageDrawer.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using lmxfpdf::EpfFont;
using lmxfpdf::EpfPage;
using lmxfpdf::EpfTextLine;

constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Blue = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;

// A line of `text` in page font `font` with its baseline at (x, y) twips,
// shown inside `clip`.
EpfTextLine lineAt(int32_t x, int32_t y, uint16_t font, const std::string& text, lmxfpdf::EpfRectangle clip)
{
    EpfTextLine line;
    line.x = x;
    line.width = 4000;
    line.baseline = y;
    line.baselineKnown = true;
    line.segments.push_back({font, text});
    line.clip = clip;
    return line;
}

// The page drawn at 72 dots an inch, a dot a point: RGB triples, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// Page `number` (from 1) of the PDF file `pdf` at 72 dots an inch.
bool renderedPicture(const std::string& pdf, int number, const std::filesystem::path& folder, Picture& picture)
{
    const std::string prefix = (folder / ("page" + std::to_string(number))).string();
    const std::string page = std::to_string(number);
    if (!storagetest::RunCommand("pdftoppm -r 72 -singlefile -f " + page + " -l " + page + " "
            + storagetest::Quoted(pdf) + " " + storagetest::Quoted(prefix)))
        return false;
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int most = 0;
    in >> magic >> picture.width >> picture.height >> most;
    in.get();
    picture.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return magic == "P6" && most == 255
        && picture.rgb.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3;
}

// `pages` drawn in turn by one drawer into one PDF file, each read back.
bool drawnPictures(const std::vector<EpfPage>& pages, const std::filesystem::path& folder,
    std::vector<Picture>& pictures)
{
    const std::string pdf = (folder / "pages.pdf").string();
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 612, 792);
    lmxfpdf::PdfPageDrawer drawer;
    std::string why;
    bool drawn = true;
    for (const EpfPage& page : pages)
        drawn = drawn && drawer.drawPage(surface, page, why);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    pictures.assign(pages.size(), Picture());
    for (size_t i = 0; drawn && i < pages.size(); ++i)
        drawn = renderedPicture(pdf, static_cast<int>(i + 1), folder, pictures[i]);
    return drawn;
}

bool drawnPicture(const EpfPage& page, const std::filesystem::path& folder, Picture& picture)
{
    std::vector<Picture> pictures;
    if (!drawnPictures({page}, folder, pictures))
        return false;
    picture = std::move(pictures.front());
    return true;
}

// How many dots of the box from (left, top) to (right, bottom) points are
// nearest `colour` of red, green, blue and black, among dots not white.
int dotsOf(const Picture& picture, uint32_t colour, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t dot = picture.at(x, y);
            const int r = dot >> 16 & 0xFF, g = dot >> 8 & 0xFF, b = dot & 0xFF;
            if (r > 200 && g > 200 && b > 200)
                continue;
            const uint32_t nearest = r > 128 && g < 100 && b < 100 ? 0xFF0000
                : b > 128 && r < 100 && g < 100                    ? 0x0000FF
                : g > 128 && r < 100 && b < 100                    ? 0x00FF00
                : r < 80 && g < 80 && b < 80                       ? 0
                                                                   : 1;
            count += nearest == colour;
        }
    }
    return count;
}

TEST(PdfPageDrawerTest, TextsDrawnTogetherKeepTheirColoursOrderClipsAndUnderlines)
{
    if (!storagetest::RunCommand("command -v pdftoppm").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftoppm (poppler-utils)");
    TemporaryFolder folder;
    EpfPage page;
    page.printableWidth = 12240;
    page.printableHeight = 15840;
    page.fonts = {EpfFont{"DejaVu Sans", 480, 0, 400, Red}, EpfFont{"DejaVu Sans", 480, 0, 400, Blue},
        EpfFont{"DejaVu Sans", 480, 4, 400, Green}, EpfFont{"DejaVu Sans", 480, 0, 400, 0}};
    const lmxfpdf::EpfRectangle everywhere{0, 0, 12240, 15840};
    // Red, blue over it, red again below; a black line cut after its first
    // inch; a green underlined line.
    page.texts = {lineAt(1440, 1440, 0, "HHHH", everywhere), lineAt(1440, 1440, 1, "HHHH", everywhere),
        lineAt(1440, 2880, 0, "HHHH", everywhere), lineAt(1440, 4320, 3, "HHHHHHHHHHHH", {1440, 3600, 1440, 1440}),
        lineAt(1440, 5760, 2, "HHHH", everywhere)};
    Picture picture;
    ASSERT_TRUE(drawnPicture(page, folder.path(), picture));
    ASSERT_EQ(picture.width, 612);
    // Page points: the first lines' baseline at 72, the others 72 apart.
    EXPECT_GT(dotsOf(picture, 0x0000FF, 72, 50, 140, 72), 200) << "the blue line over the red";
    EXPECT_EQ(dotsOf(picture, 0xFF0000, 72, 50, 140, 72), 0) << "the red line under the blue";
    EXPECT_GT(dotsOf(picture, 0xFF0000, 72, 122, 140, 144), 200) << "the red line below";
    EXPECT_GT(dotsOf(picture, 0, 72, 194, 144, 216), 200) << "the black line inside its clip";
    EXPECT_EQ(dotsOf(picture, 0, 146, 180, 400, 230), 0) << "the black line past its clip";
    EXPECT_GT(dotsOf(picture, 0x00FF00, 72, 266, 140, 288), 200) << "the green line";
    EXPECT_GT(dotsOf(picture, 0x00FF00, 72, 288, 140, 291), 30) << "its underline";
}

// The rightmost column from `left` on holding a dot that is not white, in
// the rows from `top` to `bottom`; -1 for none.
int rightmostDot(const Picture& picture, int left, int top, int bottom)
{
    int rightmost = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < picture.width; ++x) {
            const uint32_t dot = picture.at(x, y);
            if ((dot >> 16 & 0xFF) < 200 || (dot >> 8 & 0xFF) < 200 || (dot & 0xFF) < 200)
                rightmost = std::max(rightmost, x);
        }
    }
    return rightmost;
}

TEST(PdfPageDrawerTest, ATextShapedBeforeKeepsTheGlyphsOfEachFontItIsShownIn)
{
    if (!storagetest::RunCommand("command -v pdftoppm").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftoppm (poppler-utils)");
    TemporaryFolder folder;
    // The same text at 12 and at 36 points, and again on the next page,
    // where both are drawn from what the first page shaped.
    EpfPage page;
    page.printableWidth = 12240;
    page.printableHeight = 15840;
    page.fonts = {EpfFont{"DejaVu Sans", 240, 0, 400, 0}, EpfFont{"DejaVu Sans", 720, 0, 400, 0}};
    const lmxfpdf::EpfRectangle everywhere{0, 0, 12240, 15840};
    page.texts = {lineAt(1440, 1440, 0, "HHHH", everywhere), lineAt(1440, 4320, 1, "HHHH", everywhere)};
    std::vector<Picture> pictures;
    ASSERT_TRUE(drawnPictures({page, page}, folder.path(), pictures));
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        ASSERT_EQ(pictures[i].width, 612);
        // Baselines at 72 and 216 points; each text starts at 72.
        const int small = rightmostDot(pictures[i], 72, 50, 74) - 72;
        const int large = rightmostDot(pictures[i], 72, 180, 218) - 72;
        ASSERT_GT(small, 20);
        EXPECT_NEAR(large, 3 * small, small / 2);
    }
    EXPECT_EQ(pictures[1].rgb, pictures[0].rgb);
}

} // namespace
