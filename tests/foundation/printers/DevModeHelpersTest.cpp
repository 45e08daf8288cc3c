/*
 * Checks how printer settings in DEVMODEW blocks are normalised, copied, merged and passed on
 * through global memory. A bit in dmFields says whether its field counts, so most tests compare
 * the bits together with the values. The paper table is tested first, because finding a paper size
 * from its sides depends on it. The table-driven tests build a block, run one helper and compare
 * the result with the row, while the merge tests start from a source whose fields hold distinct
 * values. The later tests store blocks in a Printer, which keeps its own copy, and finally merge
 * settings into the block of a named printer's driver.
 */
#include "foundation/printers/DevModeHelpers.h"

#include "foundation/printers/PaperSizeTable.h"
#include "foundation/printers/Printer.h"
#include "platform/spooler/Spooler.h"
#include "tests/foundation/printers/PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace printertest;

namespace {

// Sheet sizes as their standards give them; the table holds inches × 1440
// and millimetres × 56.7 truncated.
struct NamedPaper {
    SHORT number;
    // Chooses the unit of both sides, and with it the conversion in expectedTwips.
    bool metric;
    // Inches × 1000 or whole millimetres.
    int32_t width;
    int32_t height;
};

// Ledger is tabloid with its sides exchanged, but the transverse sizes keep the same width and
// height as their plain forms.
constexpr NamedPaper namedPapers[] = {
    {DMPAPER_LETTER, false, 8500, 11000},       {DMPAPER_TABLOID, false, 11000, 17000},
    {DMPAPER_LEDGER, false, 17000, 11000},      {DMPAPER_LEGAL, false, 8500, 14000},
    {DMPAPER_STATEMENT, false, 5500, 8500},     {DMPAPER_EXECUTIVE, false, 7250, 10500},
    {DMPAPER_FOLIO, false, 8500, 13000},        {DMPAPER_CSHEET, false, 17000, 22000},
    {DMPAPER_ESHEET, false, 34000, 44000},      {DMPAPER_FANFOLD_US, false, 14875, 11000},
    {DMPAPER_A3, true, 297, 420},               {DMPAPER_A4, true, 210, 297},
    {DMPAPER_A5, true, 148, 210},               {DMPAPER_B5, true, 182, 257},
    {DMPAPER_ENV_DL, true, 110, 220},           {DMPAPER_ENV_C5, true, 162, 229},
    {DMPAPER_A2, true, 420, 594},               {DMPAPER_A3_TRANSVERSE, true, 297, 420},
    {DMPAPER_A4_TRANSVERSE, true, 210, 297},    {DMPAPER_A5_TRANSVERSE, true, 148, 210},
};

// Whole-number division truncates just as the table does: 297 mm is 297 * 567 / 10 = 16839, not
// 16840, and 8.5 inches is 8500 * 1440 / 1000 = 12240. Multiplying first keeps the fraction until
// the end; the largest product here, 44000 * 1440, still fits in 32 bits.
int32_t expectedTwips(bool metric, int32_t value)
{
    return metric ? value * 567 / 10 : value * 1440 / 1000;
}

TEST(PaperSizeTable, SizesFollowTheirStandards)
{
    for (const NamedPaper& paper : namedPapers) {
        SCOPED_TRACE(paper.number);
        const PaperTwips* twips = FindPaperTwips(paper.number);
        ASSERT_NE(twips, nullptr);
        EXPECT_EQ(twips->width, expectedTwips(paper.metric, paper.width));
        EXPECT_EQ(twips->height, expectedTwips(paper.metric, paper.height));
    }
}

TEST(PaperSizeTable, NumberZeroIsLetterAndTheTableEndsAt68)
{
    // Entry 0 repeats letter, so a search by sides could hit it first; the normalising cases below
    // expect entry 1 instead.
    const PaperTwips* zero = FindPaperTwips(0);
    const PaperTwips* letter = FindPaperTwips(DMPAPER_LETTER);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->width, letter->width);
    EXPECT_EQ(zero->height, letter->height);
    EXPECT_NE(FindPaperTwips(68), nullptr);
    EXPECT_EQ(FindPaperTwips(69), nullptr);
    // The paper number is signed, so a negative one must be refused before it can serve as an
    // index.
    EXPECT_EQ(FindPaperTwips(-1), nullptr);
}

// One row for the paper tests: the fields put into the block, then the same fields as expected
// afterwards. Sides are in tenths of a millimetre with the length before the width, so A4 is 2970,
// 2100.
struct PaperCase {
    const char* name;
    DWORD fields;
    SHORT paperSize;
    SHORT length;
    SHORT width;
    DWORD expectedFields;
    SHORT expectedSize;
    SHORT expectedLength;
    SHORT expectedWidth;
};

// The two bits go together: a search by sides needs both, and a standard size clears both.
constexpr DWORD dims = DM_PAPERLENGTH | DM_PAPERWIDTH;

// A standard size wins over the sides, which are cleared with their bits; without a size bit the
// sides are looked up in the table. At 56.7 twips per millimetre, a length of 2979 is about 16891
// twips against 16839 for A4, 52 off, and matches. 2981 is about 16902, 63 off, and does not, so
// the sides stay and size 0 is marked as set. Entry 0 is no match even for exact letter sides.
constexpr PaperCase normalizeCases[] = {
    {"standard size drops its sides", DM_PAPERSIZE | dims, DMPAPER_A4, 2970, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
    {"user size keeps its sides", DM_PAPERSIZE | dims, DMPAPER_USER, 1500, 1000, DM_PAPERSIZE | dims, DMPAPER_USER,
     1500, 1000},
    {"size 0 keeps its sides", DM_PAPERSIZE | dims, 0, 1500, 1000, DM_PAPERSIZE | dims, 0, 1500, 1000},
    {"sides of A4 become A4", dims, 0, 2970, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
    {"sides near A4 become A4", dims, 0, 2972, 2102, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
    {"52 twips off still matches", dims, 0, 2979, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
    {"63 twips off matches nothing", dims, 0, 2981, 2100, DM_PAPERSIZE | dims, 0, 2981, 2100},
    {"unknown sides give size 0", dims, 0, 3100, 2100, DM_PAPERSIZE | dims, 0, 3100, 2100},
    {"letter sides find entry 1, not 0", dims, 0, 2794, 2159, DM_PAPERSIZE, DMPAPER_LETTER, 0, 0},
    {"A5 sides", dims, 0, 2100, 1480, DM_PAPERSIZE, DMPAPER_A5, 0, 0},
    {"one side alone is left", DM_PAPERLENGTH, 0, 2970, 2100, DM_PAPERLENGTH, 0, 2970, 2100},
    {"nothing set is left", 0, 0, 2970, 2100, 0, 0, 2970, 2100},
};

TEST(NormalizePaperSize, Cases)
{
    for (const PaperCase& c : normalizeCases) {
        SCOPED_TRACE(c.name);
        DevModePtr devmode = makeDevMode(c.fields, 0, c.paperSize, c.length, c.width);
        // Works in place, so each row needs a block of its own.
        normalizePaperSize(*devmode);
        EXPECT_EQ(devmode->dmFields, c.expectedFields);
        EXPECT_EQ(devmode->dmPaperSize, c.expectedSize);
        EXPECT_EQ(devmode->dmPaperLength, c.expectedLength);
        EXPECT_EQ(devmode->dmPaperWidth, c.expectedWidth);
    }
}

// Unlike normalizePaperSize, this fix never looks a size up: 255 lies beyond the paper table and
// still loses its sides. It acts only when the size bit is set, so in the last row the A4 number
// counts for nothing and the sides stay.
constexpr PaperCase paperFixCases[] = {
    {"standard size drops its sides", DM_PAPERSIZE | dims, DMPAPER_A4, 2970, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
    {"size 255 is standard", DM_PAPERSIZE | dims, 255, 2970, 2100, DM_PAPERSIZE, 255, 0, 0},
    {"user size keeps its sides", DM_PAPERSIZE | dims, DMPAPER_USER, 1500, 1000, DM_PAPERSIZE | dims, DMPAPER_USER,
     1500, 1000},
    {"size 0 keeps its sides", DM_PAPERSIZE | dims, 0, 1500, 1000, DM_PAPERSIZE | dims, 0, 1500, 1000},
    {"no size bit keeps its sides", dims, DMPAPER_A4, 1500, 1000, dims, DMPAPER_A4, 1500, 1000},
};

TEST(CopyWithPaperFix, Cases)
{
    for (const PaperCase& c : paperFixCases) {
        SCOPED_TRACE(c.name);
        DevModePtr devmode = makeDevMode(c.fields, 0, c.paperSize, c.length, c.width);
        DevModePtr copy = copyWithPaperFix(devmode.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->dmFields, c.expectedFields);
        EXPECT_EQ(copy->dmPaperSize, c.expectedSize);
        EXPECT_EQ(copy->dmPaperLength, c.expectedLength);
        EXPECT_EQ(copy->dmPaperWidth, c.expectedWidth);
        // The original is untouched.
        EXPECT_EQ(devmode->dmPaperLength, c.length);
    }
}

TEST(CopyWithPaperFix, CopiesTheDriverDataToo)
{
    constexpr WORD extra = 24;
    // The allocation must cover both parts, because dmSize and dmDriverExtra below promise that
    // many readable bytes to whoever copies the block.
    DevModePtr devmode = AllocateDevMode(PublicDevModeSize + extra);
    devmode->dmSize = PublicDevModeSize;
    devmode->dmDriverExtra = extra;
    devmode->dmFields = DM_ORIENTATION;
    devmode->dmOrientation = DMORIENT_LANDSCAPE;
    // The driver's private bytes start directly after the public part. They get the values 0xA0 to
    // 0xB7, so a copy that stopped at dmSize would differ.
    auto* bytes = reinterpret_cast<uint8_t*>(devmode.get());
    for (WORD i = 0; i < extra; ++i)
        bytes[PublicDevModeSize + i] = static_cast<uint8_t>(0xA0 + i);
    DevModePtr copy = copyWithPaperFix(devmode.get());
    ASSERT_TRUE(copy);
    // No paper bit is set, so the fix has nothing to change and the two blocks must be equal byte
    // for byte.
    EXPECT_EQ(std::memcmp(copy.get(), devmode.get(), PublicDevModeSize + extra), 0);
    EXPECT_EQ(copyWithPaperFix(nullptr), nullptr);
}

// A source with every field that merging may copy set to a distinct value.
DevModePtr fullSource()
{
    DevModePtr source = NewPublicDevMode();
    // Every bit is set, so which bits reach a target is decided by the merge alone.
    source->dmFields = 0xFFFFFFFF;
    SHORT value = 11;
    // Goes through the table's member pointers and counts up from 11, so that a value copied into
    // a neighbouring field is noticed.
    for (const DevModeShortField& field : PortableShortFields)
        source.get()->*field.member = value++;
    std::u16string name = u"Report form";
    std::copy(name.begin(), name.end(), source->dmFormName);
    source->dmICMMethod = 0x1001;
    source->dmICMIntent = 0x1002;
    source->dmMediaType = 0x1003;
    source->dmDitherType = 0x1004;
    // The resolution, the pixel width and the device name are filled although merging leaves them
    // out; with zeros here, a wrong copy would go unseen.
    source->dmLogPixels = 77;
    source->dmPelsWidth = 640;
    source->dmDeviceName[0] = u'X';
    return source;
}

TEST(MergeDevMode, CopiesEveryMergedFieldWithItsBit)
{
    DevModePtr source = fullSource();
    DevModePtr target = NewPublicDevMode();
    mergeDevMode(*target, *source);
    // The source has all 32 bits set, so an exact match shows that bits are added per merged field
    // and not copied over as a whole.
    EXPECT_EQ(target->dmFields,
              PortableDevModeFields | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE | DM_DITHERTYPE);
    for (const DevModeShortField& field : PortableShortFields)
        EXPECT_EQ(target.get()->*field.member, source.get()->*field.member) << field.bit;
    EXPECT_EQ(std::u16string(target->dmFormName), u"Report form");
    EXPECT_EQ(target->dmICMMethod, 0x1001u);
    EXPECT_EQ(target->dmICMIntent, 0x1002u);
    EXPECT_EQ(target->dmMediaType, 0x1003u);
    EXPECT_EQ(target->dmDitherType, 0x1004u);
    // Fields outside the merged set stay the target's.
    EXPECT_EQ(target->dmLogPixels, 0);
    EXPECT_EQ(target->dmPelsWidth, 0u);
    EXPECT_EQ(target->dmDeviceName[0], u'\0');
}

TEST(MergeDevMode, FieldsWithoutTheirSourceBitAreLeft)
{
    // The source holds portrait but lacks the orientation bit, so the target's landscape has to
    // survive; only the paper size moves, and its bit joins the target's own.
    DevModePtr source = makeDevMode(DM_PAPERSIZE, DMORIENT_PORTRAIT, DMPAPER_A5);
    DevModePtr target = makeDevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE, DMPAPER_A4);
    mergeDevMode(*target, *source);
    EXPECT_EQ(target->dmFields, DM_ORIENTATION | DM_PAPERSIZE);
    EXPECT_EQ(target->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(target->dmPaperSize, DMPAPER_A5);
}

TEST(MergeDevMode, StopsAtTheTargetsSize)
{
    // The numbers sit around field offsets in DEVMODEW: dmPaperSize starts at 78 and dmPaperLength
    // at 80. Size 78 therefore stops before the paper size, 79 already takes it although only its
    // first byte is covered, and 81 adds the length. The form name starts at 102, dmICMMethod at
    // 188 and dmDitherType at 200.
    struct SizeCase {
        WORD targetSize;
        DWORD expectedFields;
    };
    // A field is merged when the target's dmSize exceeds its offset.
    constexpr SizeCase cases[] = {
        {78, DM_ORIENTATION},
        {79, DM_ORIENTATION | DM_PAPERSIZE},
        {80, DM_ORIENTATION | DM_PAPERSIZE},
        {81, DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH},
        {102, PortableDevModeFields & ~DM_FORMNAME},
        {103, PortableDevModeFields},
        {189, PortableDevModeFields | DM_ICMMETHOD},
        {201, PortableDevModeFields | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE | DM_DITHERTYPE},
    };
    DevModePtr source = fullSource();
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.targetSize);
        DevModePtr target = NewPublicDevMode();
        // Only the stated size shrinks; the memory behind the block keeps its full length, so a
        // field that is half covered can still be written whole.
        target->dmSize = c.targetSize;
        mergeDevMode(*target, *source);
        EXPECT_EQ(target->dmFields, c.expectedFields);
    }
}

TEST(MergeDevMode, FormNameKeepsAtMost31Characters)
{
    DevModePtr source = makeDevMode(DM_FORMNAME);
    // Fills all 32 places and leaves no terminator, so the merge must not rely on finding one in
    // the source.
    for (size_t i = 0; i < CCHFORMNAME; ++i)
        source->dmFormName[i] = static_cast<char16_t>(u'A' + i % 26);
    DevModePtr target = NewPublicDevMode();
    // Without this the target would already hold zeros, and a missing terminator would not show.
    std::fill(std::begin(target->dmFormName), std::end(target->dmFormName), u'z');
    mergeDevMode(*target, *source);
    // The first 31 characters are kept, ending with E at index 30; the F at index 31 gives way to
    // the terminator.
    EXPECT_EQ(std::u16string(target->dmFormName), std::u16string(source->dmFormName, CCHFORMNAME - 1));
    EXPECT_EQ(target->dmFormName[CCHFORMNAME - 1], u'\0');
}

TEST(PublicDevMode, KeepsOnlyTheMergedFields)
{
    constexpr WORD extra = 16;
    DevModePtr source = AllocateDevMode(PublicDevModeSize + extra);
    DevModePtr fields = fullSource();
    // Copies over the size fields as well, so dmSize and dmDriverExtra have to be set after it,
    // not before.
    std::memcpy(static_cast<void*>(source.get()), fields.get(), PublicDevModeSize);
    source->dmSize = PublicDevModeSize;
    source->dmDriverExtra = extra;
    // The versions get values other than zero, so the zeros expected in the result prove that they
    // were not carried over.
    source->dmSpecVersion = 0x401;
    source->dmDriverVersion = 7;
    DevModePtr portable = publicDevMode(source.get());
    ASSERT_TRUE(portable);
    // The result is a plain public block: its size is stated anew and it has no driver part,
    // although the source had 16 extra bytes.
    EXPECT_EQ(portable->dmSize, PublicDevModeSize);
    EXPECT_EQ(portable->dmDriverExtra, 0);
    EXPECT_EQ(portable->dmSpecVersion, 0);
    EXPECT_EQ(portable->dmDriverVersion, 0);
    EXPECT_EQ(portable->dmDeviceName[0], u'\0');
    EXPECT_EQ(portable->dmPaperSize, source->dmPaperSize);
    EXPECT_EQ(portable->dmDitherType, source->dmDitherType);
    EXPECT_EQ(portable->dmPelsWidth, 0u);
    EXPECT_EQ(publicDevMode(nullptr), nullptr);
}

// One row for setDevMode: scale, copies and print quality with their bits as handed in, then as
// the printer must hold them.
struct NormalizeCase {
    const char* name;
    DWORD fields;
    SHORT scale;
    SHORT copies;
    SHORT quality;
    DWORD expectedFields;
    SHORT expectedScale;
    SHORT expectedCopies;
    SHORT expectedQuality;
};

// The three fields follow different rules. Copies are corrected from 0 to 1 only when their bit is
// set, while the scale is reset to 100 only when its bit is missing. A quality of 0 becomes
// DMRES_HIGH and its bit is cleared. Named qualities such as DMRES_DRAFT are negative numbers, so
// the test for a missing quality must be for zero and not for zero or less.
constexpr NormalizeCase setDevModeCases[] = {
    {"copies 0 becomes 1", DM_SCALE | DM_COPIES | DM_PRINTQUALITY, 100, 0, 600,
     DM_SCALE | DM_COPIES | DM_PRINTQUALITY, 100, 1, 600},
    {"copies without their bit stay", DM_SCALE | DM_PRINTQUALITY, 100, 0, 600, DM_SCALE | DM_PRINTQUALITY, 100, 0,
     600},
    {"no scale bit gives 100", DM_PRINTQUALITY, 40, 1, 600, DM_PRINTQUALITY, 100, 1, 600},
    {"a set scale stays", DM_SCALE | DM_PRINTQUALITY, 40, 1, 600, DM_SCALE | DM_PRINTQUALITY, 40, 1, 600},
    {"quality 0 becomes high without its bit", DM_SCALE | DM_PRINTQUALITY, 100, 1, 0, DM_SCALE, 100, 1, DMRES_HIGH},
    {"quality 0 without a bit becomes high", DM_SCALE, 100, 1, 0, DM_SCALE, 100, 1, DMRES_HIGH},
    {"a named quality stays", DM_SCALE | DM_PRINTQUALITY, 100, 1, DMRES_DRAFT, DM_SCALE | DM_PRINTQUALITY, 100, 1,
     DMRES_DRAFT},
};

TEST(SetDevMode, NormalisesTheStoredCopy)
{
    for (const NormalizeCase& c : setDevModeCases) {
        SCOPED_TRACE(c.name);
        DevModePtr devmode = makeDevMode(c.fields);
        devmode->dmScale = c.scale;
        devmode->dmCopies = c.copies;
        devmode->dmPrintQuality = c.quality;
        Printer printer;
        ASSERT_EQ(printer.setDevMode(devmode.get()), 1);
        const DEVMODEW* stored = printer.getDevModeBlock();
        ASSERT_NE(stored, nullptr);
        // The printer must hold a copy, because the caller's block is freed at the end of each
        // round.
        EXPECT_NE(stored, devmode.get());
        EXPECT_EQ(stored->dmFields, c.expectedFields);
        EXPECT_EQ(stored->dmScale, c.expectedScale);
        EXPECT_EQ(stored->dmCopies, c.expectedCopies);
        EXPECT_EQ(stored->dmPrintQuality, c.expectedQuality);
    }
}

TEST(SetDevMode, RefusesWhatCannotBeCopied)
{
    // Starts with settings in place, so the checks below show that a refused call also drops the
    // old block instead of keeping it.
    Printer printer(makeDevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE).get());
    ASSERT_NE(printer.getDevModeBlock(), nullptr);
    EXPECT_EQ(printer.setDevMode(nullptr), 0);
    EXPECT_EQ(printer.getDevModeBlock(), nullptr);
    DevModePtr tooShort = NewPublicDevMode();
    // A size of 40 ends inside the device name and does not even reach dmFields at offset 72.
    tooShort->dmSize = 40;
    EXPECT_EQ(printer.setDevMode(tooShort.get()), 0);
    EXPECT_EQ(printer.getDevModeBlock(), nullptr);
}

TEST(SetDevMode, TakesItsOwnBlock)
{
    Printer printer(makeDevMode(DM_ORIENTATION | DM_SCALE, DMORIENT_LANDSCAPE).get());
    // The argument points into the very block that is being replaced, so the copy must be finished
    // before the old block is released.
    ASSERT_EQ(printer.setDevMode(printer.getDevModeBlock()), 1);
    ASSERT_NE(printer.getDevModeBlock(), nullptr);
    EXPECT_EQ(printer.getDevModeBlock()->dmOrientation, DMORIENT_LANDSCAPE);
}

TEST(DevModeHandle, RoundTripsThroughGlobalMemory)
{
    Printer printer(makeDevMode(DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE, DMORIENT_LANDSCAPE, DMPAPER_A3).get());
    // Every call that returns a handle leaves it to the caller, who frees it below once the other
    // printer has read it.
    HGLOBAL handle = printer.getDevModeHandle();
    ASSERT_NE(handle, nullptr);
    // Global memory may be rounded up, so the size is only checked from below.
    EXPECT_GE(GlobalSize(handle), size_t{PublicDevModeSize});
    Printer other;
    EXPECT_EQ(other.setFromDevModeHandle(handle), 1);
    ASSERT_NE(other.getDevModeBlock(), nullptr);
    // Compares the whole public part, so fields without a set bit must survive the trip as well.
    EXPECT_EQ(std::memcmp(other.getDevModeBlock(), printer.getDevModeBlock(), PublicDevModeSize), 0);
    GlobalFree(handle);
    // A printer without settings has nothing to hand over and gives a null handle.
    EXPECT_EQ(Printer().getDevModeHandle(), nullptr);
}

TEST(DevModeHandle, ABlockShorterThanItsSizeIsRefused)
{
    // The memory has 120 bytes while dmSize claims the full public size, which is larger. The
    // claim must be compared with GlobalSize before copying, or the copy would read past the end.
    HGLOBAL handle = GlobalAlloc(GHND, 120);
    auto* devmode = static_cast<DEVMODEW*>(GlobalLock(handle));
    devmode->dmSize = PublicDevModeSize;
    GlobalUnlock(handle);
    Printer printer;
    EXPECT_EQ(printer.setFromDevModeHandle(handle), 0);
    EXPECT_EQ(printer.getDevModeBlock(), nullptr);
    // The printer does not take over the handle, even when it refuses it, so the test frees it.
    GlobalFree(handle);
}

class DriverDevModeTest : public PrinterTest {};

TEST_F(DriverDevModeTest, MergesIntoTheDriversFullBlock)
{
    // The source has only a public part. The driver's extra bytes and the device name found in the
    // result must therefore come from the driver's own block, with the two marked fields merged
    // into it.
    DevModePtr source = makeDevMode(DM_ORIENTATION | DM_PAPERSIZE, DMORIENT_LANDSCAPE, DMPAPER_A5);
    DevModePtr full = driverDevMode(BuiltInDevice, source.get());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->dmSize, PublicDevModeSize);
    EXPECT_EQ(full->dmDriverExtra, LUMORA_DRIVER_EXTRA);
    EXPECT_EQ(std::u16string(full->dmDeviceName), BuiltInDevice);
    EXPECT_EQ(full->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(full->dmPaperSize, DMPAPER_A5);
    DWORD signature = 0;
    // The driver's data starts at dmSize and not at a fixed place; memcpy reads it without asking
    // for any alignment.
    std::memcpy(&signature, reinterpret_cast<const uint8_t*>(full.get()) + full->dmSize, sizeof signature);
    EXPECT_EQ(signature, LUMORA_DRIVER_SIGNATURE);
}

TEST_F(DriverDevModeTest, UnknownPrinterGivesNone)
{
    DevModePtr source = makeDevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE);
    // A name that is not installed and a null name both end in a null result, so callers have to
    // check before they use the block.
    EXPECT_EQ(driverDevMode(u"No Such Printer", source.get()), nullptr);
    EXPECT_EQ(driverDevMode(nullptr, source.get()), nullptr);
}

} // namespace
