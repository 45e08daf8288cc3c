/*
 * Checks how default settings, a caller's DEVMODE and the sheet geometry follow from what a
 * printer offers. Each test starts from the same model and its DefaultSettings; MergeSettings lays
 * the fields flagged by the caller over them, and GeometryOf turns the outcome into pixels. In the
 * cases here a request that the printer cannot meet does not make the merge fail but gives way to
 * a value the printer has. No spooler fixture is needed, since the model is passed in directly.
 */
#include "platform/spooler/PrinterSettings.h"

#include "platform/spooler/PaperSizes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A printer unlike the built-in one: monochrome, duplex, collating, three
// bins, a resolution that is not square, margins that differ on every side,
// one paper of its own and no sizes of the caller's own.
PrinterModel officeLaser()
{
    PrinterModel model;
    model.kind = PrinterKind::cups;
    model.name = u"Office Laser";
    model.driver = u"Laser 9000";
    model.port = u"CUPS:";
    // Left, top, right and bottom in 1/7200 inch: 300 is 1/24 inch and 1200 is 1/6 inch. Four
    // different values make any mix-up of sides show in the geometry.
    const PaperMargins uneven{300, 600, 900, 1200};
    // The order matters to the margin test below, which changes papers[0] and expects it to be the
    // default paper. The printer's own paper has number 257, just above DMPAPER_USER.
    model.papers = {{DMPAPER_LETTER, 2159, 2794, u"Letter", uneven},
                    {DMPAPER_A4, 2100, 2970, u"A4", uneven},
                    {257, 1000, 1500, u"Photo 10x15", PaperMargins{}}};
    model.defaultPaper = DMPAPER_LETTER;
    model.bins = {{DMBIN_UPPER, u"Upper"}, {DMBIN_LOWER, u"Lower"}, {DMBIN_AUTO, u"Automatic"}};
    model.defaultBin = DMBIN_AUTO;
    model.resolutions = {{300, 300}, {600, 600}, {600, 1200}};
    model.defaultResolution = {600, 600};
    model.color = false;
    model.duplex = true;
    model.collate = true;
    model.maxCopies = 99;
    model.driverVersion = 7;
    return model;
}

// A DEVMODE with the given field bits and everything else zero. The caller fills in the values
// that belong to the bits; a value without its bit does not count as set.
DEVMODEW given(DWORD fields)
{
    DEVMODEW devmode;
    std::memset(&devmode, 0, sizeof devmode);
    devmode.dmSize = sizeof devmode;
    devmode.dmFields = fields;
    return devmode;
}

TEST(PrinterSettings, DefaultsFollowWhatThePrinterCanDo)
{
    PrinterModel printer = officeLaser();
    PrinterDevMode settings = DefaultSettings(printer);
    const DEVMODEW& devmode = settings.devmode;
    // The model takes no sizes of the caller's own, so length and width are not among the fields
    // it supports.
    EXPECT_EQ(SupportedFields(printer) & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
    EXPECT_EQ(devmode.dmFields & (DM_DUPLEX | DM_COLLATE | DM_DEFAULTSOURCE),
              DM_DUPLEX | DM_COLLATE | DM_DEFAULTSOURCE);
    EXPECT_EQ(devmode.dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(devmode.dmDuplex, DMDUP_SIMPLEX);
    // Collating is on by default where the printer can do it, while duplex starts as one-sided
    // even though the printer has it.
    EXPECT_EQ(devmode.dmCollate, DMCOLLATE_TRUE);
    EXPECT_EQ(devmode.dmDefaultSource, DMBIN_AUTO);
    EXPECT_EQ(devmode.dmDriverVersion, 7);
    // The private part behind the public DEVMODE records the kind of printer the settings were
    // made for.
    EXPECT_EQ(settings.driver.printerKind, static_cast<WORD>(PrinterKind::cups));
}

TEST(PrinterSettings, MergingOnAnotherPrinter)
{
    // One request and its check. set assigns dmFields outright, so it decides alone which fields
    // the merge looks at.
    struct MergeCase {
        const char* what;
        std::function<void(DEVMODEW&)> set;
        std::function<void(const DEVMODEW&)> check;
    };
    const MergeCase cases[] = {
        {"duplex",
         [](DEVMODEW& d) {
             d.dmFields = DM_DUPLEX;
             d.dmDuplex = DMDUP_VERTICAL;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmDuplex, DMDUP_VERTICAL); }},
        {"duplex 4",
         [](DEVMODEW& d) {
             d.dmFields = DM_DUPLEX;
             // The valid values run from 1 to 3, so 4 falls back to the default, one-sided.
             d.dmDuplex = 4;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmDuplex, DMDUP_SIMPLEX); }},
        {"collate off",
         [](DEVMODEW& d) {
             d.dmFields = DM_COLLATE;
             d.dmCollate = DMCOLLATE_FALSE;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmCollate, DMCOLLATE_FALSE); }},
        {"copies above the most",
         [](DEVMODEW& d) {
             d.dmFields = DM_COPIES;
             // Cut to the printer's maximum of 99 rather than dropped in favour of the default.
             d.dmCopies = 150;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmCopies, 99); }},
        {"copies",
         [](DEVMODEW& d) {
             d.dmFields = DM_COPIES;
             d.dmCopies = 12;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmCopies, 12); }},
        {"lower bin",
         [](DEVMODEW& d) {
             d.dmFields = DM_DEFAULTSOURCE;
             d.dmDefaultSource = DMBIN_LOWER;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmDefaultSource, DMBIN_LOWER); }},
        {"envelope bin",
         [](DEVMODEW& d) {
             d.dmFields = DM_DEFAULTSOURCE;
             // The model has no envelope bin, so the default bin stays.
             d.dmDefaultSource = DMBIN_ENVELOPE;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmDefaultSource, DMBIN_AUTO); }},
        {"colour on a monochrome printer",
         [](DEVMODEW& d) {
             d.dmFields = DM_COLOR;
             d.dmColor = DMCOLOR_COLOR;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmColor, DMCOLOR_MONOCHROME); }},
        {"600 x 1200",
         [](DEVMODEW& d) {
             d.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
             d.dmPrintQuality = 600;
             d.dmYResolution = 1200;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmYResolution, 1200); }},
        {"300 x 1200",
         [](DEVMODEW& d) {
             d.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
             // Both values occur in the model's list, but not as a pair. The horizontal resolution
             // is kept and 300 x 300 is used, not the default 600 x 600.
             d.dmPrintQuality = 300;
             d.dmYResolution = 1200;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPrintQuality, 300);
             EXPECT_EQ(d.dmYResolution, 300);
         }},
        {"paper of its own",
         [](DEVMODEW& d) {
             d.dmFields = DM_PAPERSIZE;
             d.dmPaperSize = 257;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, 257);
             // The form name follows the number, although the caller gave only the number.
             EXPECT_EQ(std::u16string(d.dmFormName), u"Photo 10x15");
         }},
        {"paper it does not have",
         [](DEVMODEW& d) {
             d.dmFields = DM_PAPERSIZE;
             d.dmPaperSize = DMPAPER_A3;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmPaperSize, DMPAPER_LETTER); }},
        {"a size of the caller's own is not taken",
         [](DEVMODEW& d) {
             d.dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
             d.dmPaperSize = DMPAPER_USER;
             d.dmPaperLength = 1800;
             d.dmPaperWidth = 1200;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_LETTER);
             // The length is cleared with the refused size; left at 1800 it would contradict the
             // Letter paper chosen instead.
             EXPECT_EQ(d.dmPaperLength, 0);
         }},
        // A printer that takes only its own papers still finds the one of
        // the size asked for.
        {"a size of the caller's own that is one of its papers",
         [](DEVMODEW& d) {
             d.dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
             d.dmPaperSize = DMPAPER_USER;
             // Off by 5 from A4 on each side, 2975 against 2970 and 2095 against 2100, which is
             // near enough to match. The result is then given by number, and the length goes back
             // to 0.
             d.dmPaperLength = 2975;
             d.dmPaperWidth = 2095;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_A4);
             EXPECT_EQ(d.dmPaperLength, 0);
             EXPECT_EQ(std::u16string(d.dmFormName), u"A4");
         }},
        {"a size of its own paper of the printer's own",
         [](DEVMODEW& d) {
             // Without a paper number the size alone decides, and here it is exactly that of paper
             // 257.
             d.dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
             d.dmPaperLength = 1500;
             d.dmPaperWidth = 1000;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmPaperSize, 257); }},
    };
    PrinterModel printer = officeLaser();
    for (const MergeCase& each : cases) {
        SCOPED_TRACE(each.what);
        // Fresh defaults for each case, since the merge changes them in place and one case would
        // otherwise carry over into the next.
        PrinterDevMode settings = DefaultSettings(printer);
        DEVMODEW input = given(0);
        each.set(input);
        ASSERT_TRUE(MergeSettings(printer, settings, input));
        each.check(settings.devmode);
    }
}

TEST(PrinterSettings, UnevenMarginsTurnWithTheSheet)
{
    PrinterModel printer = officeLaser();
    struct TurnCase {
        SHORT orientation;
        PrinterGeometry expected;
    };
    // Letter at 600 x 1200 dpi; margins left 1/24, top 1/12, right 1/8,
    // bottom 1/6 inch. Turned for landscape, the top edge becomes the left.
    const TurnCase cases[] = {
        {DMORIENT_PORTRAIT, {600, 1200, 5100, 13200, 25, 100, 5000, 12900}},
        {DMORIENT_LANDSCAPE, {600, 1200, 6600, 10200, 50, 150, 6450, 10000}},
    };
    // Portrait: 8.5 * 600 = 5100 wide, less 25 left and 75 right, leaves 5000; 11 * 1200 = 13200
    // high, less 100 and 200, leaves 12900. Landscape: 11 * 600 = 6600 wide, less 50 from the top
    // edge and 100 from the bottom edge, leaves 6450. The right edge becomes the top, 1200 / 8 =
    // 150, and the left edge the bottom, 50, so 10200 - 200 = 10000.
    for (const TurnCase& each : cases) {
        PrinterDevMode settings = DefaultSettings(printer);
        DEVMODEW input = given(DM_ORIENTATION | DM_PRINTQUALITY | DM_YRESOLUTION);
        input.dmOrientation = each.orientation;
        // The resolution belongs to the device and does not turn with the sheet: x stays 600 and y
        // 1200 in both cases. Unequal values show whether each margin is scaled by the right one.
        input.dmPrintQuality = 600;
        input.dmYResolution = 1200;
        ASSERT_TRUE(MergeSettings(printer, settings, input));
        PrinterGeometry geometry = GeometryOf(printer, settings);
        const PrinterGeometry& e = each.expected;
        EXPECT_EQ(geometry.dpiX, e.dpiX) << each.orientation;
        EXPECT_EQ(geometry.dpiY, e.dpiY) << each.orientation;
        EXPECT_EQ(geometry.physicalWidth, e.physicalWidth) << each.orientation;
        EXPECT_EQ(geometry.physicalHeight, e.physicalHeight) << each.orientation;
        EXPECT_EQ(geometry.offsetX, e.offsetX) << each.orientation;
        EXPECT_EQ(geometry.offsetY, e.offsetY) << each.orientation;
        EXPECT_EQ(geometry.printableWidth, e.printableWidth) << each.orientation;
        EXPECT_EQ(geometry.printableHeight, e.printableHeight) << each.orientation;
    }
}

TEST(PrinterSettings, MarginsWiderThanTheSheetLeaveNothingPrintable)
{
    PrinterModel printer = officeLaser();
    // Changes only this test's copy of the model. At 600 dpi each side takes about 3333 pixels of
    // 5100, so plain subtraction would give a negative width.
    printer.papers[0].margins = {40000, 0, 40000, 0}; // 5.6 inches each side of 8.5
    PrinterGeometry geometry = GeometryOf(printer, DefaultSettings(printer));
    // The width stops at 0, and the height is worked out on its own: with no top or bottom margin
    // it is the whole sheet.
    EXPECT_EQ(geometry.printableWidth, 0);
    EXPECT_EQ(geometry.printableHeight, geometry.physicalHeight);
}

} // namespace
