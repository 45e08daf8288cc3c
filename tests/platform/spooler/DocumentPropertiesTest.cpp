/*
 * Exercises DocumentPropertiesW, which reports, merges and stores printer settings according to
 * its mode flags. With mode 0 it returns the size of the whole settings block. With an input it
 * starts from the printer's defaults, takes over the fields whose bits are set and whose values
 * the printer accepts, and writes the result to the output buffer or keeps it as the new default.
 * Most checks go through the fixture's settingsOf, while sizes, short inputs, in-place updates and
 * failures call the function directly. The default paper depends on the locale the fixture is
 * built with.
 */
#include "tests/platform/spooler/SpoolerFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class DocumentProperties : public SpoolerFixture {};

// Gives an input with only the public part: dmDriverExtra stays 0, so no driver data is expected
// behind it. Everything else is zero too, and a test sets just the fields it is about.
DEVMODEW publicDevMode(DWORD fields)
{
    DEVMODEW devmode;
    std::memset(&devmode, 0, sizeof devmode);
    devmode.dmSize = sizeof devmode;
    devmode.dmFields = fields;
    return devmode;
}

TEST_F(DocumentProperties, SizeQueryGivesThePublicPartAndTheDriverData)
{
    // The size covers the 220 public bytes and the 16 bytes of driver data. A caller must allocate
    // all 236, not just sizeof(DEVMODEW), before asking for output.
    LONG size = DocumentPropertiesW(nullptr, nullptr, builtInName, nullptr, nullptr, 0);
    EXPECT_EQ(size, 236);
    PrinterDevMode settings = settingsOf();
    EXPECT_EQ(size, settings.devmode.dmSize + settings.devmode.dmDriverExtra);

    HPRINTER printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(builtInName, &printer, nullptr));
    // An open handle alone identifies the printer, so the name may be null here.
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0), size);
    ClosePrinter(printer);
}

TEST_F(DocumentProperties, DefaultsOfTheBuiltInPrinter)
{
    const DEVMODEW& devmode = settingsOf().devmode;
    EXPECT_EQ(std::u16string(devmode.dmDeviceName), builtInName);
    EXPECT_EQ(devmode.dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(devmode.dmSize, 220);
    EXPECT_EQ(devmode.dmDriverExtra, 16);
    // The length and width bits are absent because the paper is given by its number. That is why
    // both measurements are expected to be 0 below.
    const DWORD expectedFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE |
                                 DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_TTOPTION | DM_FORMNAME;
    EXPECT_EQ(devmode.dmFields, expectedFields);
    EXPECT_EQ(devmode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(devmode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(std::u16string(devmode.dmFormName), u"Letter");
    EXPECT_EQ(devmode.dmPaperLength, 0);
    EXPECT_EQ(devmode.dmPaperWidth, 0);
    EXPECT_EQ(devmode.dmScale, 100);
    EXPECT_EQ(devmode.dmCopies, 1);
    EXPECT_EQ(devmode.dmDefaultSource, DMBIN_AUTO);
    EXPECT_EQ(devmode.dmPrintQuality, 600);
    EXPECT_EQ(devmode.dmYResolution, 600);
    EXPECT_EQ(devmode.dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(devmode.dmTTOption, DMTT_DOWNLOAD);

    // The driver's own part follows the public one and carries a signature and its size.
    PrinterDevMode block = settingsOf();
    EXPECT_EQ(block.driver.signature, LUMORA_DRIVER_SIGNATURE);
    EXPECT_EQ(block.driver.size, LUMORA_DRIVER_EXTRA);
}

// One field handed in at a time: what the printer takes, and what it leaves
// at its default.
TEST_F(DocumentProperties, MergingFieldsHandedIn)
{
    // In each case, set fills in a zeroed input and check looks at the settings that come back.
    struct MergeCase {
        const char* what;
        std::function<void(DEVMODEW&)> set;
        std::function<void(const DEVMODEW&)> check;
    };
    const MergeCase cases[] = {
        {"landscape",
         [](DEVMODEW& d) {
             d.dmFields = DM_ORIENTATION;
             d.dmOrientation = DMORIENT_LANDSCAPE;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmOrientation, DMORIENT_LANDSCAPE); }},
        {"orientation 3",
         [](DEVMODEW& d) {
             d.dmFields = DM_ORIENTATION;
             // Only portrait (1) and landscape (2) exist, so 3 is ignored and the default stays.
             d.dmOrientation = 3;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmOrientation, DMORIENT_PORTRAIT); }},
        {"A4",
         [](DEVMODEW& d) {
             d.dmFields = DM_PAPERSIZE;
             d.dmPaperSize = DMPAPER_A4;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_A4);
             EXPECT_EQ(std::u16string(d.dmFormName), u"A4");
         }},
        {"reserved paper",
         [](DEVMODEW& d) {
             d.dmFields = DM_PAPERSIZE;
             // A reserved number names no usable paper, so the choice falls back to the default
             // Letter.
             d.dmPaperSize = DMPAPER_RESERVED_48;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmPaperSize, DMPAPER_LETTER); }},
        {"size of A4 without a number",
         [](DEVMODEW& d) {
             // The paper size bit is set but its number is left 0, so the measurements decide.
             // 210.2 by 297.2 mm is 0.2 mm off A4 each way and is taken as A4. The length and
             // width bits are then cleared, since the number says it all.
             d.dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
             d.dmPaperLength = 2972;
             d.dmPaperWidth = 2102;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_A4);
             EXPECT_EQ(d.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
         }},
        {"own size",
         [](DEVMODEW& d) {
             // 100 by 150 mm matches no table paper, so it remains a user size. Its measurements
             // keep their bits, and the form name loses its own because no form applies.
             d.dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
             d.dmPaperSize = DMPAPER_USER;
             d.dmPaperLength = 1500;
             d.dmPaperWidth = 1000;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_USER);
             EXPECT_EQ(d.dmPaperLength, 1500);
             EXPECT_EQ(d.dmPaperWidth, 1000);
             EXPECT_EQ(d.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME), DM_PAPERLENGTH | DM_PAPERWIDTH);
         }},
        {"own size too small",
         [](DEVMODEW& d) {
             // Length and width are enough without the paper size bit. Each side is raised on its
             // own to the printer's minimum of 254, which is 25.4 mm: here 10 mm and 2 mm both
             // become that.
             d.dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
             d.dmPaperLength = 100;
             d.dmPaperWidth = 20;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_USER);
             EXPECT_EQ(d.dmPaperLength, 254);
             EXPECT_EQ(d.dmPaperWidth, 254);
         }},
        {"only a length",
         [](DEVMODEW& d) {
             // One measurement does not make a paper, so a length without a width is ignored.
             d.dmFields = DM_PAPERLENGTH;
             d.dmPaperLength = 1500;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmPaperSize, DMPAPER_LETTER); }},
        {"form name",
         [](DEVMODEW& d) {
             d.dmFields = DM_FORMNAME;
             // Twelve bytes are the five letters and the terminator at two bytes each. The name is
             // matched without regard to case and comes back in the table's spelling, along with
             // the paper's number.
             std::memcpy(d.dmFormName, u"legal", 12);
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPaperSize, DMPAPER_LEGAL);
             EXPECT_EQ(std::u16string(d.dmFormName), u"Legal");
         }},
        {"scale",
         [](DEVMODEW& d) {
             d.dmFields = DM_SCALE;
             d.dmScale = 50;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmScale, 50); }},
        {"scale 0",
         [](DEVMODEW& d) {
             d.dmFields = DM_SCALE;
             d.dmScale = 0;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmScale, 100); }},
        {"copies beyond the printer's",
         [](DEVMODEW& d) {
             // The built-in printer makes one copy at most, so 5 does not get through.
             d.dmFields = DM_COPIES;
             d.dmCopies = 5;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmCopies, 1); }},
        {"copies 0",
         [](DEVMODEW& d) {
             d.dmFields = DM_COPIES;
             d.dmCopies = 0;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmCopies, 1); }},
        {"300 dpi",
         [](DEVMODEW& d) {
             // A quality given in dpi sets both directions when no vertical resolution comes with
             // it.
             d.dmFields = DM_PRINTQUALITY;
             d.dmPrintQuality = 300;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPrintQuality, 300);
             EXPECT_EQ(d.dmYResolution, 300);
         }},
        {"450 dpi",
         [](DEVMODEW& d) {
             d.dmFields = DM_PRINTQUALITY;
             // The printer offers 300, 600 and 1200 dpi; a value between them is dropped, not
             // rounded.
             d.dmPrintQuality = 450;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmPrintQuality, 600); }},
        {"draft",
         [](DEVMODEW& d) {
             d.dmFields = DM_PRINTQUALITY;
             // The named qualities are negative numbers. Draft is kept as given, while the
             // vertical resolution shows the dpi it stands for, 300.
             d.dmPrintQuality = DMRES_DRAFT;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmPrintQuality, DMRES_DRAFT);
             EXPECT_EQ(d.dmYResolution, 300);
         }},
        {"y resolution not offered",
         [](DEVMODEW& d) {
             // 1200 dpi exists, but only as 1200 by 1200. Together with the default horizontal 600
             // it would make a pair the printer does not list.
             d.dmFields = DM_YRESOLUTION;
             d.dmYResolution = 1200;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmYResolution, 600); }},
        {"monochrome",
         [](DEVMODEW& d) {
             d.dmFields = DM_COLOR;
             d.dmColor = DMCOLOR_MONOCHROME;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmColor, DMCOLOR_MONOCHROME); }},
        {"duplex on a printer without",
         [](DEVMODEW& d) {
             d.dmFields = DM_DUPLEX;
             d.dmDuplex = DMDUP_VERTICAL;
         },
         [](const DEVMODEW& d) {
             // Duplex is not merely turned off: the field is zero and its bit is clear, as for a
             // setting the printer does not have.
             EXPECT_EQ(d.dmDuplex, 0);
             EXPECT_EQ(d.dmFields & DM_DUPLEX, 0u);
         }},
        {"bin not there",
         [](DEVMODEW& d) {
             d.dmFields = DM_DEFAULTSOURCE;
             d.dmDefaultSource = DMBIN_LOWER;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmDefaultSource, DMBIN_AUTO); }},
        {"value without its bit",
         [](DEVMODEW& d) {
             // The bit in dmFields makes a value count; without it the landscape value is ignored.
             d.dmFields = 0;
             d.dmOrientation = DMORIENT_LANDSCAPE;
         },
         [](const DEVMODEW& d) { EXPECT_EQ(d.dmOrientation, DMORIENT_PORTRAIT); }},
        {"field beyond dmSize",
         [](DEVMODEW& d) {
             // The structure claims to end at byte 80. Orientation (76 to 77) and paper size (78
             // to 79) lie inside and are taken. Scale starts at 84, so it is ignored although its
             // bit is set and memory holds a value there.
             d.dmSize = 80;
             d.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE;
             d.dmOrientation = DMORIENT_LANDSCAPE;
             d.dmPaperSize = DMPAPER_A4;
             d.dmScale = 50;
         },
         [](const DEVMODEW& d) {
             EXPECT_EQ(d.dmOrientation, DMORIENT_LANDSCAPE);
             EXPECT_EQ(d.dmPaperSize, DMPAPER_A4);
             EXPECT_EQ(d.dmScale, 100);
         }},
    };
    for (const MergeCase& each : cases) {
        SCOPED_TRACE(each.what);
        DEVMODEW input = publicDevMode(0);
        each.set(input);
        PrinterDevMode merged = settingsOf(&input);
        each.check(merged.devmode);
        // The output is always a full block, even when the input declared a shorter one.
        EXPECT_EQ(merged.devmode.dmSize, 220);
        EXPECT_EQ(merged.devmode.dmDriverExtra, 16);
    }
}

TEST_F(DocumentProperties, AShortInputIsReadOnlyAsFarAsItsSize)
{
    // A block of an older, shorter layout, allocated to its own size only.
    constexpr size_t shortSize = 156;
    // The allocation is exactly as long as dmSize says, so reading a whole DEVMODEW would run past
    // its end, which a memory checker can report. Byte 156 falls inside dmFormName (102 to 165),
    // so that field is only partly there.
    std::vector<BYTE> bytes(shortSize, 0);
    DEVMODEW head = publicDevMode(DM_ORIENTATION | DM_COLLATE);
    head.dmSize = shortSize;
    head.dmOrientation = DMORIENT_LANDSCAPE;
    std::memcpy(bytes.data(), &head, shortSize);
    PrinterDevMode merged{};
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, builtInName, &merged.devmode,
                                  reinterpret_cast<const DEVMODEW*>(bytes.data()), DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(merged.devmode.dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(DocumentProperties, InPlaceUpdate)
{
    // Input and output are the same block, so the input must be taken in before any output is
    // written. The form name still says Letter with its bit set, yet the user size has to win over
    // it.
    PrinterDevMode block = settingsOf();
    block.devmode.dmPaperSize = DMPAPER_USER;
    block.devmode.dmPaperLength = 2000;
    block.devmode.dmPaperWidth = 1200;
    block.devmode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    block.devmode.dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, builtInName, &block.devmode, &block.devmode,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(block.devmode.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(block.devmode.dmPaperLength, 2000);
    EXPECT_EQ(block.devmode.dmPaperWidth, 1200);
    EXPECT_EQ(block.devmode.dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(DocumentProperties, PromptAsksNobodyAndChangesNothing)
{
    DEVMODEW input = publicDevMode(DM_PAPERSIZE);
    input.dmPaperSize = DMPAPER_A5;
    PrinterDevMode block{};
    // The prompt flag opens no dialog: the call returns 1 as if the user had accepted, and the A5
    // of the input reaches the output.
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, builtInName, &block.devmode, &input,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(block.devmode.dmPaperSize, DMPAPER_A5);
}

TEST_F(DocumentProperties, OutDefaultChangesLaterDefaults)
{
    DEVMODEW input = publicDevMode(DM_PAPERSIZE | DM_ORIENTATION);
    input.dmPaperSize = DMPAPER_A3;
    input.dmOrientation = DMORIENT_LANDSCAPE;
    // No output buffer is needed, because the merged settings are stored as the printer's
    // defaults. The next settingsOf, which has no input, starts from them.
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, builtInName, nullptr, &input, DM_IN_BUFFER | DM_OUT_DEFAULT), 1);
    const DEVMODEW& later = settingsOf().devmode;
    EXPECT_EQ(later.dmPaperSize, DMPAPER_A3);
    EXPECT_EQ(later.dmOrientation, DMORIENT_LANDSCAPE);
    // The stored defaults outlive the call, so they are dropped here, which brings Letter back.
    ResetDefaultSettings();
    EXPECT_EQ(settingsOf().devmode.dmPaperSize, DMPAPER_LETTER);
}

TEST_F(DocumentProperties, Failures)
{
    PrinterDevMode block{};
    struct FailureCase {
        const char* what;
        // The call is wrapped so that it runs inside the loop, after the last error has been
        // cleared, and not while the table is built.
        std::function<LONG()> call;
        DWORD error;
    };
    DEVMODEW tooShort = publicDevMode(DM_ORIENTATION);
    // dmFields lies at bytes 72 to 75, so an input of 72 bytes ends just before it and cannot say
    // which fields are set.
    tooShort.dmSize = 72;
    HPRINTER closed = nullptr;
    ASSERT_TRUE(OpenPrinterW(builtInName, &closed, nullptr));
    // The variable keeps its old value after the close, which gives a handle that was once valid.
    ClosePrinter(closed);
    // A stale handle fails even with a valid name beside it. The codes 6 and 87 are the Win32
    // errors for an invalid handle and an invalid parameter.
    const FailureCase cases[] = {
        {"unknown printer",
         [&] { return DocumentPropertiesW(nullptr, nullptr, u"Nobody", &block.devmode, nullptr, DM_OUT_BUFFER); },
         ERROR_INVALID_PRINTER_NAME},
        {"no printer at all", [&] { return DocumentPropertiesW(nullptr, nullptr, nullptr, nullptr, nullptr, 0); },
         ERROR_INVALID_PRINTER_NAME},
        {"closed handle", [&] { return DocumentPropertiesW(nullptr, closed, builtInName, nullptr, nullptr, 0); }, 6},
        {"no output buffer",
         [&] { return DocumentPropertiesW(nullptr, nullptr, builtInName, nullptr, nullptr, DM_OUT_BUFFER); }, 87},
        {"input too short",
         [&] {
             return DocumentPropertiesW(nullptr, nullptr, builtInName, &block.devmode, &tooShort,
                                        DM_IN_BUFFER | DM_OUT_BUFFER);
         },
         87},
    };
    for (const FailureCase& each : cases) {
        SetLastError(0);
        EXPECT_LT(each.call(), 0) << each.what;
        EXPECT_EQ(GetLastError(), each.error) << each.what;
    }
}

class DocumentPropertiesInGermany : public SpoolerFixture {
protected:
    // The locale goes to the fixture's constructor, so it is chosen before the test body asks for
    // any settings.
    DocumentPropertiesInGermany() : SpoolerFixture("de_DE.UTF-8") {}
};

TEST_F(DocumentPropertiesInGermany, TheLocalePaperIsA4)
{
    // The same printer, again asked without an input, now defaults to A4 where the tests above get
    // Letter, and the form name follows the number.
    const DEVMODEW& devmode = settingsOf().devmode;
    EXPECT_EQ(devmode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(std::u16string(devmode.dmFormName), u"A4");
}

} // namespace
