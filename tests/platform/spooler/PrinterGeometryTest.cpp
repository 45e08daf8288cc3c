/*
 * Asks GetPrinterGeometry for the sheet of the built-in printer under various DEVMODE settings and
 * compares resolution, sheet size, margins and printable area in pixels. One table covers settings
 * that are given; the other tests cover missing or too short settings, an unknown printer and a
 * locale with another default paper.
 */
#include "tests/platform/spooler/SpoolerFixture.h"

#include <cstring>

namespace {

class PrinterGeometryOfBuiltIn : public SpoolerFixture {};

// One row of settings and the geometry they should give. Length stands before width here, as in
// DEVMODEW, while the expected geometry has width first: dpi, sheet, offset and printable area,
// each as an x and y pair.
struct GeometryCase {
    const char* what;
    DWORD fields;
    SHORT orientation, paper, length, width, quality, yResolution;
    PrinterGeometry expected;
};

TEST_F(PrinterGeometryOfBuiltIn, FromTheSettings)
{
    // Sheets in pixels are MulDiv(tenths of a millimetre, dpi, 254); the
    // margin is 1/6 inch on each side.
    const GeometryCase cases[] = {
        {"A4", DM_PAPERSIZE, 0, DMPAPER_A4, 0, 0, 0, 0, {600, 600, 4961, 7016, 100, 100, 4761, 6816}},
        {"A4 landscape",
         DM_PAPERSIZE | DM_ORIENTATION,
         DMORIENT_LANDSCAPE,
         DMPAPER_A4,
         0,
         0,
         0,
         0,
         {600, 600, 7016, 4961, 100, 100, 6816, 4761}},
        {"Letter at 300 dpi",
         DM_PAPERSIZE | DM_PRINTQUALITY,
         0,
         DMPAPER_LETTER,
         0,
         0,
         300,
         0,
         {300, 300, 2550, 3300, 50, 50, 2450, 3200}},
        {"Legal at 1200 dpi",
         DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION,
         0,
         DMPAPER_LEGAL,
         0,
         0,
         1200,
         1200,
         {1200, 1200, 10200, 16800, 200, 200, 9800, 16400}},
        {"draft", DM_PRINTQUALITY, 0, 0, 0, 0, DMRES_DRAFT, 0, {300, 300, 2550, 3300, 50, 50, 2450, 3200}},
        {"own size",
         DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH,
         0,
         DMPAPER_USER,
         1500,
         1000,
         0,
         0,
         {600, 600, 2362, 3543, 100, 100, 2162, 3343}},
        {"own size landscape",
         DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_ORIENTATION,
         DMORIENT_LANDSCAPE,
         DMPAPER_USER,
         1500,
         1000,
         0,
         0,
         {600, 600, 3543, 2362, 100, 100, 3343, 2162}},
        {"length and width of A5 without a number",
         DM_PAPERLENGTH | DM_PAPERWIDTH,
         0,
         0,
         2100,
         1480,
         0,
         0,
         {600, 600, 3496, 4961, 100, 100, 3296, 4761}},
        {"paper not offered", DM_PAPERSIZE, 0, 300, 0, 0, 0, 0, {600, 600, 5100, 6600, 100, 100, 4900, 6400}},
        {"nothing set", 0, DMORIENT_LANDSCAPE, DMPAPER_A4, 0, 0, 0, 0, {600, 600, 5100, 6600, 100, 100, 4900, 6400}},
    };
    // For A4 at 600 dpi, 2100 * 600 / 254 = 4960.6 rounds to 4961; the margin is 600 / 6 = 100, so
    // 4961 - 200 = 4761 is printable. Landscape swaps the sides after that. A paper not offered
    // falls back to Letter, 5100 x 6600. The last row fills in orientation and paper but sets no
    // field bits, so both are ignored.
    for (const GeometryCase& each : cases) {
        DEVMODEW devmode;
        std::memset(&devmode, 0, sizeof devmode);
        // Needed for the fields to count at all: a DEVMODE with too small a dmSize is treated as
        // setting nothing.
        devmode.dmSize = sizeof devmode;
        devmode.dmFields = each.fields;
        devmode.dmOrientation = each.orientation;
        devmode.dmPaperSize = each.paper;
        devmode.dmPaperLength = each.length;
        devmode.dmPaperWidth = each.width;
        devmode.dmPrintQuality = each.quality;
        devmode.dmYResolution = each.yResolution;
        PrinterGeometry geometry{};
        ASSERT_TRUE(GetPrinterGeometry(builtInName, &devmode, geometry)) << each.what;
        const PrinterGeometry& e = each.expected;
        // Compared member by member, so that a failure names the value that is off.
        EXPECT_EQ(geometry.dpiX, e.dpiX) << each.what;
        EXPECT_EQ(geometry.dpiY, e.dpiY) << each.what;
        EXPECT_EQ(geometry.physicalWidth, e.physicalWidth) << each.what;
        EXPECT_EQ(geometry.physicalHeight, e.physicalHeight) << each.what;
        EXPECT_EQ(geometry.offsetX, e.offsetX) << each.what;
        EXPECT_EQ(geometry.offsetY, e.offsetY) << each.what;
        EXPECT_EQ(geometry.printableWidth, e.printableWidth) << each.what;
        EXPECT_EQ(geometry.printableHeight, e.printableHeight) << each.what;
    }
}

TEST_F(PrinterGeometryOfBuiltIn, WithoutSettingsTheDefaultPrinterAndPaper)
{
    // Null and the empty name both mean the default printer. The cast gives the list a single
    // element type; a bare nullptr would not compile here.
    for (const char16_t* device : {static_cast<const char16_t*>(nullptr), u"", builtInName}) {
        PrinterGeometry geometry{};
        ASSERT_TRUE(GetPrinterGeometry(device, nullptr, geometry));
        // Letter at 600 dpi: 8.5 * 600 = 5100 and 11 * 600 = 6600.
        EXPECT_EQ(geometry.physicalWidth, 5100);
        EXPECT_EQ(geometry.physicalHeight, 6600);
    }
    // A DEVMODE too short to carry fields sets nothing.
    DEVMODEW broken{};
    // Ten bytes end inside the device name, well before dmFields. Were the landscape setting read
    // all the same, the width would be 6600.
    broken.dmSize = 10;
    broken.dmFields = DM_ORIENTATION;
    broken.dmOrientation = DMORIENT_LANDSCAPE;
    PrinterGeometry geometry{};
    ASSERT_TRUE(GetPrinterGeometry(builtInName, &broken, geometry));
    EXPECT_EQ(geometry.physicalWidth, 5100);
}

TEST_F(PrinterGeometryOfBuiltIn, UnknownPrinter)
{
    // Filled with distinct values to show that a failed call leaves the caller's geometry alone.
    PrinterGeometry geometry{1, 2, 3, 4, 5, 6, 7, 8};
    SetLastError(0);
    EXPECT_FALSE(GetPrinterGeometry(u"Nobody", nullptr, geometry));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(geometry.dpiX, 1);
}

class PrinterGeometryInGermany : public SpoolerFixture {
protected:
    // Hands the locale to the base fixture; the default paper depends on it when no settings are
    // given.
    PrinterGeometryInGermany() : SpoolerFixture("de_DE.UTF-8") {}
};

TEST_F(PrinterGeometryInGermany, DefaultPaperIsA4)
{
    PrinterGeometry geometry{};
    ASSERT_TRUE(GetPrinterGeometry(nullptr, nullptr, geometry));
    // The same pixels as A4 in the table above, at the default 600 dpi.
    EXPECT_EQ(geometry.physicalWidth, 4961);
    EXPECT_EQ(geometry.physicalHeight, 7016);
}

} // namespace
