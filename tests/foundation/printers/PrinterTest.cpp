/*
 * Tests how printers report their names, paper, margins and settings and hand out device contexts,
 * from parsing the default printer string up to the factory functions that choose a printer. The
 * first two groups run tables of input and expected output through plain functions; the rest build
 * printer objects on the shared fixture and compare their answers with the built-in printer or,
 * for UnPrinter, the display. Paper sizes and margins are in twips, 1440 to the inch. Call order
 * matters in places, because making a context replaces the stored settings block and a first
 * question can fill a remembered state. Success or yes comes back as 1, failure or no as 0.
 */
#include "foundation/drawing/CSPort.h"
#include "foundation/printers/DefaultPrinter.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/printers/PrinterProfile.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/spooler/Spooler.h"
#include "tests/foundation/printers/PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace printertest;

namespace {

// One row of the parser table. When parsed is false the three parts stay null, because the test
// then compares with the names it put in beforehand.
struct ParseCase {
    const char* name;
    const char16_t* text;
    bool parsed;
    const char16_t* device;
    const char16_t* driver;
    const char16_t* port;
};

// The string splits at its first two commas, so a third comma belongs to the port:
// "Office,Driver,ne01:,extra" gives "ne01:,extra". Blanks go from the front of a part but stay at
// its end. Both commas are required while the parts may be empty: ",," parses into three empty
// names, but "Office,Driver" is refused.
constexpr ParseCase parseCases[] = {
    {"plain", u"Office,PS Driver,LPT1:", true, u"Office", u"PS Driver", u"LPT1:"},
    {"blanks before parts are dropped, after them kept", u"  Office ,  PS Driver ,  LPT1: ", true, u"Office ",
     u"PS Driver ", u"LPT1: "},
    {"the port is the whole rest", u"Office,Driver,ne01:,extra", true, u"Office", u"Driver", u"ne01:,extra"},
    {"empty parts", u",,", true, u"", u"", u""},
    {"one comma", u"Office,Driver", false, nullptr, nullptr, nullptr},
    {"no comma", u"Office", false, nullptr, nullptr, nullptr},
    {"empty", u"", false, nullptr, nullptr, nullptr},
};

TEST(PrinterProfile, ParsesTheDefaultPrinterString)
{
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE(c.name);
        // The names start out filled to show that a refused string stores nothing at all: after
        // "Office,Driver" the device must still be "old device", not "Office".
        PrinterNames names{u"old device", u"old driver", u"old port"};
        EXPECT_EQ(ParseDefaultPrinterString(c.text, names), c.parsed);
        EXPECT_EQ(names.device, CString(c.parsed ? c.device : u"old device"));
        EXPECT_EQ(names.driver, CString(c.parsed ? c.driver : u"old driver"));
        EXPECT_EQ(names.port, CString(c.parsed ? c.port : u"old port"));
    }
    PrinterNames names;
    // A null string is refused like an empty one and must not be dereferenced.
    EXPECT_FALSE(ParseDefaultPrinterString(nullptr, names));
}

// Sheet size, printable size and the offset of the printable part, with the margins expected from
// them. Inputs and results share one unit, since the function is given no resolution to convert
// by.
struct MarginCase {
    const char* name;
    SIZE physical;
    SIZE printable;
    POINT offset;
    int32_t left, right, top, bottom;
};

// The left margin is the offset, and the right one is what the sheet has left: 12240 - 100 - 11000
// = 1140. A negative offset counts as 0 before that sum, so the right margin is 12240 - 12000 =
// 240. With offset 500 and width 12000 the sum would be -260, and the answer is 0. When the offset
// reaches or passes the sheet, both margins on that axis are 0; the right one does not become
// 12240 - 11000 = 1240.
constexpr MarginCase marginCases[] = {
    {"even edges", {12240, 15840}, {11760, 15360}, {240, 240}, 240, 240, 240, 240},
    {"uneven edges", {12240, 15840}, {11000, 15000}, {100, 300}, 100, 1140, 300, 540},
    {"negative offsets count as 0", {12240, 15840}, {12000, 15000}, {-50, -1}, 0, 240, 0, 840},
    {"printable part past the sheet is cut", {12240, 15840}, {12000, 15840}, {500, 200}, 500, 0, 200, 0},
    {"offset past the sheet becomes 0", {12240, 15840}, {11000, 15000}, {13000, 16000}, 0, 0, 0, 0},
    {"offset exactly at the sheet's edge", {12240, 15840}, {100, 100}, {12240, 15840}, 0, 0, 0, 0},
};

TEST(PrinterMargins, MinimumMarginsFromTheDeviceGeometry)
{
    for (const MarginCase& c : marginCases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so a margin the function forgot to write shows up as a mismatch.
        int32_t left = -1, right = -1, top = -1, bottom = -1;
        EXPECT_EQ(Printer::computeMinimumMargins(c.physical, c.printable, c.offset, left, right, top, bottom), 1);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

// Length and width are in the DEVMODE unit, tenths of a millimetre, while the expected sides are
// in twips. Fields holds the DM_ bits, which decide whether the other members count, so a row can
// fill a member and leave out its bit.
struct UnPrinterPaperCase {
    const char* name;
    bool withDevMode;
    DWORD fields;
    SHORT orientation;
    SHORT paperSize;
    SHORT length;
    SHORT width;
    int32_t expectedWidth;
    int32_t expectedHeight;
};

// Sides convert at 5.67 twips per tenth of a millimetre, with the fraction dropped: 2970 gives
// 16839.9 and so 16839. A given side replaces that side of the table's paper, so A3 with width
// 1000 becomes 5670 by 23814. Turning comes last: length 1000 and width 500 make 2835 by 5670, and
// landscape swaps them. A paper number past 68, or one without its bit, falls back to letter,
// 12240 by 15840.
constexpr UnPrinterPaperCase unPrinterPapers[] = {
    {"no settings: letter", false, 0, 0, 0, 0, 0, 12240, 15840},
    {"A4", true, DM_PAPERSIZE, 0, DMPAPER_A4, 0, 0, 11907, 16839},
    {"A4 landscape", true, DM_PAPERSIZE | DM_ORIENTATION, DMORIENT_LANDSCAPE, DMPAPER_A4, 0, 0, 16839, 11907},
    {"portrait does not turn", true, DM_PAPERSIZE | DM_ORIENTATION, DMORIENT_PORTRAIT, DMPAPER_A3, 0, 0, 16839,
     23814},
    {"landscape without its bit does not turn", true, DM_PAPERSIZE, DMORIENT_LANDSCAPE, DMPAPER_A3, 0, 0, 16839,
     23814},
    {"paper number without its bit", true, 0, 0, DMPAPER_A3, 0, 0, 12240, 15840},
    {"number past the table", true, DM_PAPERSIZE, 0, 69, 0, 0, 12240, 15840},
    {"the last entry", true, DM_PAPERSIZE, 0, 68, 0, 0, 18257, 25231},
    {"width overrides the table", true, DM_PAPERSIZE | DM_PAPERWIDTH, 0, DMPAPER_A3, 0, 1000, 5670, 23814},
    {"sides alone, truncated", true, DM_PAPERLENGTH | DM_PAPERWIDTH, 0, 0, 2970, 2100, 11907, 16839},
    {"sides turned", true, DM_PAPERLENGTH | DM_PAPERWIDTH | DM_ORIENTATION, DMORIENT_LANDSCAPE, 0, 1000, 500, 5670,
     2835},
};

class UnPrinterTest : public PrinterTest {};

TEST_F(UnPrinterTest, PaperSizeFromTheSettings)
{
    for (const UnPrinterPaperCase& c : unPrinterPapers) {
        SCOPED_TRACE(c.name);
        DevModePtr devmode = makeDevMode(c.fields, c.orientation, c.paperSize, c.length, c.width);
        // The null row goes through the same constructor as the others, so it tests a missing
        // block and not a block with no bits set.
        UnPrinter printer(c.withDevMode ? devmode.get() : nullptr);
        const SIZE size = printer.getPaperSize();
        EXPECT_EQ(size.cx, c.expectedWidth);
        EXPECT_EQ(size.cy, c.expectedHeight);
    }
}

// Without a real device the printer measures on a reference port backed by the display. It counts
// as ready, yet createDC refuses and leaves the caller's CDC without a handle, so callers must
// check the result before drawing.
TEST_F(UnPrinterTest, MeasuresOnTheDisplayAndPrintsNowhere)
{
    UnPrinter printer;
    EXPECT_EQ(printer.isSpecific(), 0);
    EXPECT_EQ(printer.isDefault(), 0);
    EXPECT_EQ(printer.isReady(), 1);
    EXPECT_EQ(printer.getPort().isReference(), 1);
    ASSERT_NE(printer.getPort().getDC(), nullptr);
    EXPECT_EQ(printer.getPort().getDC()->GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    CDC output;
    EXPECT_EQ(printer.createDC(output), 0);
    EXPECT_EQ(output.GetSafeHdc(), nullptr);
    int32_t left = -1, right = -1, top = -1, bottom = -1;
    EXPECT_EQ(printer.getMinimumMargins(left, right, top, bottom), 1);
    // The bitwise OR is 0 only if all four margins are 0, which also proves that the -1 start
    // values were overwritten.
    EXPECT_EQ(left | right | top | bottom, 0);
    EXPECT_EQ(printer.getMaxCopies(), 1);
    EXPECT_EQ(printer.canCollate(), 0);
    EXPECT_EQ(printer.getDevNames(), nullptr);
    EXPECT_EQ(printer.isBlackIceDriver(), 0);
}

TEST_F(UnPrinterTest, SettingsNameTheDisplay)
{
    UnPrinter bare;
    // Filled strings make the difference visible between a name that was cleared and one that was
    // left alone; device and port must be cleared here.
    CString driver = u"x", device = u"x", port = u"x";
    DevModePtr devmode;
    EXPECT_EQ(bare.getSettings(driver, device, port, devmode), 1);
    EXPECT_EQ(driver, CString(u"DISPLAY"));
    EXPECT_TRUE(device.IsEmpty());
    EXPECT_TRUE(port.IsEmpty());
    EXPECT_EQ(devmode, nullptr);

    // Without settings the device settings are a new portrait letter block.
    driver = u"x";
    // The order of the first two arguments differs: getSettings takes driver then device,
    // getDeviceSettings device then driver. All are CString, so a swapped call still compiles.
    EXPECT_EQ(bare.getDeviceSettings(device, driver, port, devmode), 1);
    EXPECT_EQ(driver, CString(u"DISPLAY"));
    ASSERT_TRUE(devmode);
    EXPECT_EQ(devmode->dmSize, 220);
    EXPECT_EQ(devmode->dmFields, DWORD{DM_ORIENTATION | DM_PAPERSIZE});
    EXPECT_EQ(devmode->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(devmode->dmPaperSize, DMPAPER_LETTER);

    // The temporary block is freed at the end of this statement, so the calls below work only if
    // the printer does not depend on that pointer afterwards.
    UnPrinter withSettings(makeDevMode(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, 0, DMPAPER_A4, 10, 20).get());
    EXPECT_EQ(withSettings.getSettings(driver, device, port, devmode), 1);
    ASSERT_TRUE(devmode);
    EXPECT_EQ(devmode->dmPaperLength, 10);
    EXPECT_EQ(withSettings.getDeviceSettings(device, driver, port, devmode), 1);
    ASSERT_TRUE(devmode);
    // The two calls treat custom sides differently. getSettings returned the length of 10 as
    // given, while the device settings keep the paper number but zero the length and clear both
    // side bits.
    EXPECT_EQ(devmode->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(devmode->dmPaperLength, 0);
    EXPECT_EQ(devmode->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
}

class DefaultPrinterTest : public PrinterTest {};

TEST_F(DefaultPrinterTest, TheSystemDefaultIsTheBuiltInPrinter)
{
    PrinterNames names;
    ASSERT_TRUE(GetDefaultPrinterNames(names));
    EXPECT_EQ(names.device, CString(BuiltInDevice));
    EXPECT_EQ(names.driver, CString(BuiltInDriver));
    EXPECT_EQ(names.port, CString(BuiltInPort));
}

// Nothing is stored here, so the plain name getters ask the system while getStoredDeviceName stays
// empty. That pair tells a printer that follows the default from one that was given a name.
TEST_F(DefaultPrinterTest, FollowsTheSystemDefaultWithoutNames)
{
    DefaultPrinter printer;
    EXPECT_EQ(printer.isDefault(), 1);
    EXPECT_EQ(printer.isSpecific(), 1);
    EXPECT_EQ(printer.getDeviceName(), CString(BuiltInDevice));
    EXPECT_EQ(printer.getPortName(), CString(BuiltInPort));
    EXPECT_EQ(printer.getDriverName(), CString(BuiltInDriver));
    EXPECT_TRUE(printer.getStoredDeviceName().IsEmpty());
    EXPECT_EQ(printer.isReady(), 1);
    CSPort& port = printer.getPort();
    EXPECT_EQ(port.isReference(), 1);
    ASSERT_NE(port.getDC(), nullptr);
    EXPECT_EQ(port.getDC()->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // A second call must return the same object, since callers may hold on to the reference from
    // the first.
    EXPECT_EQ(&printer.getPort(), &port);
}

struct PageCase {
    const char* name;
    SHORT orientation;
    SHORT paperSize;
    int32_t width;
    int32_t height;
};

// The built-in printer runs at 600 dpi with a sixth of an inch on every side.
constexpr PageCase pageCases[] = {
    {"letter", DMORIENT_PORTRAIT, DMPAPER_LETTER, 12240, 15840},
    {"legal", DMORIENT_PORTRAIT, DMPAPER_LEGAL, 12240, 20160},
    {"letter landscape", DMORIENT_LANDSCAPE, DMPAPER_LETTER, 15840, 12240},
};

// Device pixels are turned into twips at 1440 / 600 = 2.4 each: a letter sheet is 8.5 * 600 = 5100
// pixels wide, which gives 12240, and the unprintable sixth of an inch is 100 pixels, which gives
// 240. Landscape swaps the sheet's sides but leaves the margins equal.
TEST_F(DefaultPrinterTest, PageAndMarginsComeFromTheDevice)
{
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.name);
        DefaultPrinter printer(nullptr, nullptr, nullptr,
                               makeDevMode(DM_ORIENTATION | DM_PAPERSIZE, c.orientation, c.paperSize).get());
        const SIZE size = printer.getPaperSize();
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
        int32_t left = 0, right = 0, top = 0, bottom = 0;
        EXPECT_EQ(printer.getMinimumMargins(left, right, top, bottom), 1);
        EXPECT_EQ(left, 240);
        EXPECT_EQ(right, 240);
        EXPECT_EQ(top, 240);
        EXPECT_EQ(bottom, 240);
    }
}

TEST_F(DefaultPrinterTest, EffectiveSettingsAreTheDriversBlock)
{
    DefaultPrinter printer(nullptr, nullptr, nullptr,
                           makeDevMode(DM_ORIENTATION | DM_PAPERSIZE, DMORIENT_LANDSCAPE, DMPAPER_A5).get());
    // This has to run before anything makes a context, while the stored block is still the public
    // one without driver data.
    ASSERT_EQ(printer.getDevModeBlock()->dmDriverExtra, 0);
    const DEVMODEW* effective = printer.getDevMode();
    ASSERT_NE(effective, nullptr);
    EXPECT_NE(effective, printer.getDevModeBlock());
    EXPECT_EQ(effective->dmDriverExtra, LUMORA_DRIVER_EXTRA);
    EXPECT_EQ(effective->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(effective->dmPaperSize, DMPAPER_A5);
    // Asking again gives the same pointer, so the merged block is kept and not built anew for each
    // call.
    EXPECT_EQ(printer.getDevMode(), effective);

    CString driver = u"kept", device = u"kept", port = u"kept";
    DevModePtr copy;
    // A default printer returns only its settings here. The three names come back untouched, so a
    // caller must not take them for the printer's names.
    EXPECT_EQ(printer.getSettings(driver, device, port, copy), 1);
    EXPECT_EQ(driver, CString(u"kept"));
    EXPECT_EQ(device, CString(u"kept"));
    EXPECT_EQ(port, CString(u"kept"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->dmDriverExtra, LUMORA_DRIVER_EXTRA);

    // Making a context puts the driver's block in place of the public one.
    EXPECT_EQ(printer.isReady(), 1);
    ASSERT_NE(printer.getDevModeBlock(), nullptr);
    EXPECT_EQ(printer.getDevModeBlock()->dmDriverExtra, LUMORA_DRIVER_EXTRA);
    EXPECT_EQ(printer.getDevMode(), printer.getDevModeBlock());
}

TEST_F(DefaultPrinterTest, DeviceSettingsNameTheDriver)
{
    DefaultPrinter printer(nullptr, nullptr, nullptr, makeDevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE).get());
    CString device, driverName, port;
    DevModePtr copy;
    EXPECT_EQ(printer.getDeviceSettings(device, driverName, port, copy), 1);
    EXPECT_EQ(device, CString(BuiltInDevice));
    EXPECT_EQ(driverName, CString(BuiltInDriver));
    EXPECT_EQ(port, CString(BuiltInPort));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->dmOrientation, DMORIENT_LANDSCAPE);
    // The state changes as a side effect of the question: 0 before isBlackIceDriver has run, 2
    // once it has answered no. The order of these three lines is therefore part of the test.
    EXPECT_EQ(printer.getBlackIceState(), 0);
    EXPECT_EQ(printer.isBlackIceDriver(), 0);
    EXPECT_EQ(printer.getBlackIceState(), 2);
    EXPECT_EQ(printer.getMaxCopies(), 1);
}

// The block is a header of four 16-bit words followed by driver, device and port, each with its
// terminator. Offsets count characters from the start of the block, not bytes. With lengths 10, 22
// and 5 the texts start at 4, 15 and 38.
TEST_F(DefaultPrinterTest, DevNamesLayout)
{
    struct Case {
        std::unique_ptr<SpecificPrinter> printer;
        WORD defaultFlag;
    };
    Case cases[] = {
        {std::make_unique<DefaultPrinter>(), 1},
        {std::make_unique<SpecificPrinter>(BuiltInDriver, BuiltInDevice, BuiltInPort, nullptr), 0},
    };
    const size_t driverLength = std::u16string(BuiltInDriver).size();
    const size_t deviceLength = std::u16string(BuiltInDevice).size();
    const size_t portLength = std::u16string(BuiltInPort).size();
    for (Case& c : cases) {
        SCOPED_TRACE(c.defaultFlag);
        HGLOBAL block = c.printer->getDevNames();
        ASSERT_NE(block, nullptr);
        // The size is in bytes: (11 + 23 + 6) * 2 + 40 = 120 for the built-in names. The texts end
        // at byte 88, so the block is larger than its contents.
        EXPECT_EQ(GlobalSize(block), (driverLength + 1 + deviceLength + 1 + portLength + 1) * 2 + 40);
        const auto* words = static_cast<const WORD*>(GlobalLock(block));
        EXPECT_EQ(words[0], 4);
        EXPECT_EQ(words[1], driverLength + 5);
        EXPECT_EQ(words[2], driverLength + 5 + deviceLength + 1);
        // The last header word is 1 for the printer that follows the system default and 0 for the
        // one built from names, even though both carry the same three texts.
        EXPECT_EQ(words[3], c.defaultFlag);
        const auto* text = reinterpret_cast<const char16_t*>(words);
        EXPECT_EQ(std::u16string(text + words[0]), BuiltInDriver);
        EXPECT_EQ(std::u16string(text + words[1]), BuiltInDevice);
        EXPECT_EQ(std::u16string(text + words[2]), BuiltInPort);
        GlobalUnlock(block);
        // The caller owns the block and frees it after unlocking; the printer keeps no claim on
        // it.
        GlobalFree(block);
    }
    // With no names to lay out there is no block at all, so callers must expect null.
    EXPECT_EQ(SpecificPrinter().getDevNames(), nullptr);
}

TEST_F(DefaultPrinterTest, OutputContextsPrintWithTheSettings)
{
    DefaultPrinter printer(nullptr, nullptr, nullptr,
                           makeDevMode(DM_ORIENTATION | DM_PAPERSIZE, DMORIENT_LANDSCAPE, DMPAPER_LETTER).get());
    CDC dc;
    ASSERT_EQ(printer.createDC(dc), 1);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // Letter is taller than wide, so a larger width proves that the landscape setting reached the
    // context.
    EXPECT_GT(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));
    EXPECT_EQ(printer.resetDC(dc, 2, 1), 1);
    CDC busy;
    ASSERT_EQ(printer.createIC(busy), 1);
    // A context object that holds one already takes no other.
    EXPECT_EQ(printer.createIC(busy), 0);
}

TEST_F(DefaultPrinterTest, TheCopiesOfTheSettingsSurviveTheCreation)
{
    // With driver data, so the block is used as it is.
    DevModePtr settings = AllocateDevMode(PublicDevModeSize + 8);
    // dmSize plus dmDriverExtra has to equal the allocated length, because code that copies a
    // DEVMODE takes its size from that sum.
    settings->dmSize = PublicDevModeSize;
    settings->dmDriverExtra = 8;
    settings->dmFields = DM_COPIES;
    settings->dmCopies = 3;
    SpecificPrinter printer(BuiltInDriver, BuiltInDevice, BuiltInPort, settings.get());
    CDC dc;
    ASSERT_EQ(printer.createDC(dc), 1);
    // Read after createDC on purpose: creating the context must leave the stored count at 3 and
    // not reset it to 1.
    EXPECT_EQ(printer.getDevModeBlock()->dmCopies, 3);
}

TEST_F(DefaultPrinterTest, TwipsContextMapsAnInchToThePrintersPixels)
{
    DefaultPrinter printer;
    CDC dc;
    ASSERT_EQ(printer.createTwipsIC(dc), 1);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    // 1440 logical units are one inch across and 2880 are two inches down, so at 600 dpi the point
    // becomes (600, 1200). Using different values for the axes exposes a swap, and the positive y
    // result shows that y grows downwards.
    POINT inch{1440, 2880};
    dc.LPtoDP(&inch);
    EXPECT_EQ(inch.x, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(inch.y, 2 * dc.GetDeviceCaps(LOGPIXELSY));
}

class SpecificPrinterTest : public PrinterTest {};

// Both rows must come out in landscape, but only the newer layout gets its A3 paper. For 0x200 the
// orientation reaches the context by another way than the block, and the paper stays the printer's
// own.
TEST_F(SpecificPrinterTest, AnOldSettingsLayoutIsTurnedByTheEscape)
{
    struct Case {
        const char* name;
        WORD specVersion;
        bool handedToDriver;
    };
    const Case cases[] = {{"dmSpecVersion 0x200", 0x200, false}, {"dmSpecVersion 0x401", 0x401, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With driver data, so the block is not replaced before creation.
        DevModePtr devmode = AllocateDevMode(PublicDevModeSize + 8);
        devmode->dmSize = PublicDevModeSize;
        devmode->dmDriverExtra = 8;
        devmode->dmSpecVersion = c.specVersion;
        devmode->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        devmode->dmOrientation = DMORIENT_LANDSCAPE;
        devmode->dmPaperSize = DMPAPER_A3;
        SpecificPrinter printer(BuiltInDriver, BuiltInDevice, BuiltInPort, devmode.get());
        CDC dc;
        ASSERT_EQ(printer.createIC(dc), 1);
        // The wanted width in pixels is 420 mm over 25.4 mm per inch: 420 * 600 * 10 / 254 = 9921
        // at 600 dpi. Two pixels are allowed for rounding. A4 turned sideways is 297 mm, about
        // 7015 pixels, so the two outcomes cannot be confused.
        const int32_t width = dc.GetDeviceCaps(PHYSICALWIDTH);
        EXPECT_GT(width, dc.GetDeviceCaps(PHYSICALHEIGHT));
        // A3 is 420 mm wide in landscape; the printer's default paper is
        // A4 or letter.
        const int32_t a3Width = 420 * dc.GetDeviceCaps(LOGPIXELSX) * 10 / 254;
        EXPECT_EQ(width >= a3Width - 2, c.handedToDriver) << width;
    }
}

TEST_F(SpecificPrinterTest, MaxCopiesIsAtLeastOne)
{
    // The spooler answers -1 for a printer it does not know.
    SpecificPrinter unknown(u"Driver", u"Ghost Printer", u"LPT1:", nullptr);
    // Checking the raw answer first shows that the 1 on the next line is -1 raised to the minimum,
    // not a count the spooler gave.
    EXPECT_EQ(DeviceCapabilitiesW(u"Ghost Printer", u"LPT1:", DC_COPIES, nullptr, nullptr), -1);
    EXPECT_EQ(unknown.getMaxCopies(), 1);
    EXPECT_EQ(unknown.isReady(), 0);
    SpecificPrinter installed(BuiltInDriver, BuiltInDevice, BuiltInPort, nullptr);
    EXPECT_EQ(installed.getMaxCopies(), 1);
}

// The answer follows the DM_COLLATE bit in dmFields. A block without the bit and a missing block
// both mean no.
TEST_F(SpecificPrinterTest, CollatesWhenTheSettingsSayItCan)
{
    SpecificPrinter with(BuiltInDriver, BuiltInDevice, BuiltInPort, makeDevMode(DM_COLLATE).get());
    SpecificPrinter without(BuiltInDriver, BuiltInDevice, BuiltInPort, makeDevMode(DM_ORIENTATION).get());
    SpecificPrinter none(BuiltInDriver, BuiltInDevice, BuiltInPort, nullptr);
    EXPECT_EQ(with.canCollate(), 1);
    EXPECT_EQ(without.canCollate(), 0);
    EXPECT_EQ(none.canCollate(), 0);
}

TEST_F(SpecificPrinterTest, SettingsAndDeviceSettings)
{
    SpecificPrinter printer(u"Given Driver", BuiltInDevice, BuiltInPort,
                            makeDevMode(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, 0, DMPAPER_A4, 5, 6).get());
    CString driver, device, port;
    DevModePtr copy;
    EXPECT_EQ(printer.getSettings(driver, device, port, copy), 1);
    EXPECT_EQ(driver, CString(u"Given Driver"));
    EXPECT_EQ(device, CString(BuiltInDevice));
    EXPECT_EQ(port, CString(BuiltInPort));
    ASSERT_TRUE(copy);
    // The custom length of 5 is gone already from getSettings, unlike with UnPrinter, which
    // returns it there and drops it only from the device settings.
    EXPECT_EQ(copy->dmPaperLength, 0);
    // The driver's own name comes from the spooler, not the stored name.
    EXPECT_EQ(printer.getDeviceSettings(device, driver, port, copy), 1);
    EXPECT_EQ(driver, CString(BuiltInDriver));

    // Without a device name there is nothing to ask the spooler about, so the call fails and the
    // printer is not ready.
    SpecificPrinter nameless;
    EXPECT_EQ(nameless.getDeviceSettings(device, driver, port, copy), 0);
    EXPECT_EQ(nameless.isReady(), 0);
}

class PrinterFactoryTest : public PrinterTest {};

TEST_F(PrinterFactoryTest, ANewReportGetsTheDefaultPrinter)
{
    // The flag makes no difference while a default printer exists, so both values must give the
    // same ready printer.
    for (int16_t noFallback : {0, 1}) {
        std::unique_ptr<Printer> printer = createDefaultPrinter(noFallback);
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->isDefault(), 1);
        EXPECT_EQ(printer->isReady(), 1);
    }
}

TEST_F(PrinterFactoryTest, StoredSettingsGoToTheDefaultPrinter)
{
    DevModePtr devmode = AllocateDevMode(PublicDevModeSize + 12);
    devmode->dmSize = PublicDevModeSize;
    devmode->dmDriverExtra = 12;
    devmode->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    devmode->dmOrientation = DMORIENT_LANDSCAPE;
    devmode->dmPaperSize = DMPAPER_A5;
    std::unique_ptr<Printer> printer = createPrinterFromDevMode(devmode.get(), 0);
    auto* defaultPrinter = dynamic_cast<DefaultPrinter*>(printer.get());
    ASSERT_NE(defaultPrinter, nullptr);
    // The device name is filled in although only a settings block was passed; a DefaultPrinter
    // built with no arguments has an empty one.
    EXPECT_EQ(defaultPrinter->getStoredDeviceName(), CString(BuiltInDevice));
    const DEVMODEW* kept = defaultPrinter->getDevModeBlock();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(kept->dmPaperSize, DMPAPER_A5);

    std::unique_ptr<Printer> withoutSettings = createPrinterFromDevMode(nullptr, 1);
    ASSERT_TRUE(withoutSettings);
    EXPECT_EQ(withoutSettings->isDefault(), 1);
}

// Strict takes the request literally: an unknown device gives null, and a port that differs from
// the installed one is kept. Without strict the port is corrected to the installed one and the
// default printer stands in for an unknown device. An empty or null device name leads to the
// default printer in both modes shown.
TEST_F(PrinterFactoryTest, SpecificPrinterFromNames)
{
    struct Case {
        const char* name;
        const char16_t* device;
        const char16_t* port;
        int16_t strict;
        // 0 none, 1 specific, 2 default.
        int kind;
        const char16_t* expectedPort;
    };
    const Case cases[] = {
        {"installed, strict", BuiltInDevice, BuiltInPort, 1, 1, BuiltInPort},
        {"installed, strict keeps the port", BuiltInDevice, u"LPT1:", 1, 1, u"LPT1:"},
        {"installed, port corrected", BuiltInDevice, u"LPT1:", 0, 1, BuiltInPort},
        {"missing, strict", u"Ghost Printer", BuiltInPort, 1, 0, nullptr},
        {"missing: the default stands in", u"Ghost Printer", BuiltInPort, 0, 2, nullptr},
        {"no device: from the settings", u"", BuiltInPort, 1, 2, nullptr},
        {"null device: from the settings", nullptr, BuiltInPort, 0, 2, nullptr},
    };
    DevModePtr devmode = makeDevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver name passed here matches no installed driver, yet the rows with an installed
        // device succeed, so the device name decides.
        std::unique_ptr<Printer> printer = createSpecificPrinter(u"Driver", c.device, c.port, devmode.get(), c.strict);
        if (c.kind == 0) {
            EXPECT_EQ(printer, nullptr);
            continue;
        }
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->isReady(), 1);
        EXPECT_EQ(printer->isDefault(), c.kind == 2 ? 1 : 0);
        EXPECT_EQ(printer->isSpecific(), 1);
        // A port is given just for the rows of kind 1, where the object is a SpecificPrinter; a
        // null port means the row does not check it.
        if (c.expectedPort) {
            EXPECT_EQ(static_cast<SpecificPrinter*>(printer.get())->getStoredPortName(), CString(c.expectedPort));
        }
    }
}

} // namespace
