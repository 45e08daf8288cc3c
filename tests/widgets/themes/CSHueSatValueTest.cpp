/*
 * Checks a hue, saturation and value colour against fixed cases and against Python's colorsys. The
 * fixed cases cover pulling components into range, packing them into a COLORREF or bytes, and the
 * similarity test. The last test runs the script below in an external interpreter, reads back one
 * line per grid point and compares both the floating-point and the byte conversion with it, so it
 * needs a python3 that can be started.
 */
#include "widgets/themes/CSHueSatValue.h"

#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Python's own conversion over a grid: hue, saturation, value and the
// three components, one line each.
constexpr const char* hueSatValuePython = R"(import colorsys
for hue in range(-30, 400, 15):
    for s10 in range(0, 11, 2):
        for v10 in range(0, 11, 3):
            s, v = s10 / 10, v10 / 10
            h = hue % 360 if hue > 360 or hue < 0 else (0 if hue == 360 else hue)
            r, g, b = colorsys.hsv_to_rgb(h / 360, s, v)
            print(hue, s, v, repr(r), repr(g), repr(b))
)";

TEST(CSHueSatValueTest, NormalizeTurnsOnceThenClamps)
{
    // A full modulo would give 280 for 1000 and 320 for -400. These rows pin the single turn
    // instead: 1000 becomes 640, is cut to 360 and ends as 0, while -400 becomes -40 and is raised
    // to 0.
    const struct {
        double hue, saturation, value, alpha;
        double hueAfter, saturationAfter, valueAfter, alphaAfter;
    } cases[] = {
        {-30, 0.5, 0.5, 0.5, 330, 0.5, 0.5, 0.5},
        // One reduction only, then the upper limit, then 360 becomes 0.
        {720, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5},
        {1000, 0, 0, 0, 0, 0, 0, 0},
        {-400, 0, 0, 0, 0, 0, 0, 0},
        {360, 1.5, 2, 3, 0, 1, 1, 1},
        {400, -1, -0.5, -2, 40, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, 0.5, 1, 0, 0.5, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << " " << c.saturation);
        CSHueSatValue colour(c.hue, c.saturation, c.value, c.alpha);
        colour.normalize();
        // NaN equals nothing, so the last row passes only if normalize replaced it with 0.
        EXPECT_DOUBLE_EQ(colour.getHue(), c.hueAfter);
        EXPECT_DOUBLE_EQ(colour.getSaturation(), c.saturationAfter);
        EXPECT_DOUBLE_EQ(colour.getValue(), c.valueAfter);
        EXPECT_DOUBLE_EQ(colour.getAlpha(), c.alphaAfter);
    }
}

TEST(CSHueSatValueTest, ColourrefsAndBytes)
{
    // A COLORREF keeps red in its lowest byte and blue in its third, so pure red reads 0x0000FF.
    EXPECT_EQ(CSHueSatValue(0, 1, 1).toCOLORREF(), 0x0000FFu);
    EXPECT_EQ(CSHueSatValue(120, 1, 1).toCOLORREF(), 0x00FF00u);
    EXPECT_EQ(CSHueSatValue(240, 1, 1).toCOLORREF(), 0xFF0000u);
    // Without saturation the hue has no effect, and 0.5 * 255 = 127.5 rounds up to 128, or 0x80.
    EXPECT_EQ(CSHueSatValue(77, 0, 0.5).toCOLORREF(), 0x808080u);
    int r = 0, g = 0, b = 0, a = 0;
    CSHueSatValue(60, 1, 1, 0.5).toRGBA(r, g, b, a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(a, 128);
}

TEST(CSHueSatValueTest, SimilarityIsNotTakenAroundTheCircle)
{
    // The hue limit is strict: a difference of 59 passes and 60 fails. 350 lies 20 degrees away on
    // the circle but 340 by subtraction. Saturation and value may differ by 0.4 but not by 0.5.
    const CSHueSatValue base(10, 0.5, 0.5);
    EXPECT_TRUE(base.isSimilar(CSHueSatValue(69, 0.9, 0.1)));
    EXPECT_FALSE(base.isSimilar(CSHueSatValue(70, 0.5, 0.5)));
    EXPECT_FALSE(base.isSimilar(CSHueSatValue(350, 0.5, 0.5)));
    EXPECT_FALSE(base.isSimilar(CSHueSatValue(10, 1.0, 0.5)));
    EXPECT_FALSE(base.isSimilar(CSHueSatValue(10, 0.5, 0.0)));
}

TEST(CSHueSatValueTest, ConversionAgreesWithPythonColorsys)
{
    std::optional<std::string> output;
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        // The bare name is tried only if the fixed path gave no output.
        output = storagetest::RunCommand(std::string(python) + " -c " + storagetest::Quoted(hueSatValuePython));
        if (output)
            break;
    }
    if (!output)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    std::istringstream in(*output);
    double hue = 0, saturation = 0, value = 0, r = 0, g = 0, b = 0;
    int rows = 0;
    while (in >> hue >> saturation >> value >> r >> g >> b) {
        SCOPED_TRACE(testing::Message() << hue << " " << saturation << " " << value);
        ++rows;
        CSHueSatValue colour(hue, saturation, value);
        // Starting outside the valid range makes an output that was not written fail.
        double red = -1, green = -1, blue = -1;
        colour.toRGB(red, green, blue);
        EXPECT_NEAR(red, r, 1e-12);
        EXPECT_NEAR(green, g, 1e-12);
        EXPECT_NEAR(blue, b, 1e-12);
        int redByte = -1, greenByte = -1, blueByte = -1;
        CSHueSatValue(hue, saturation, value).toRGBBytes(redByte, greenByte, blueByte);
        // Adding 0.5 before the cut rounds halves up.
        EXPECT_EQ(redByte, static_cast<int>(r * 255 + 0.5));
        EXPECT_EQ(greenByte, static_cast<int>(g * 255 + 0.5));
        EXPECT_EQ(blueByte, static_cast<int>(b * 255 + 0.5));
    }
    // The grid has 29 hues, 6 saturations and 4 values, 696 rows. The loop ends quietly at a line
    // it cannot parse, so this catches empty or cut-off output.
    EXPECT_GT(rows, 500);
}

} // namespace
