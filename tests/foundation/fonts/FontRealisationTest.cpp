// Fonts read with a report wait for their printer: the printer's context is
// made, and the font realised, only when a font is first measured or drawn.
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/Fonts.h"
#include "tests/foundation/fonts/FontTestSupport.h"

#include <functional>
#include <memory>

using namespace fonttest;

namespace {

// A reading archive over the record of "Liberation Sans" of `size` twips,
// upright, weight 400.
std::unique_ptr<CSRecordArchive> realisationRecordOf(int32_t size)
{
    // The record is written by a manager of its own, so only its bytes carry over and the manager
    // under test starts without this font.
    Printer noDevice;
    FontManager writing(&noDevice);
    LogicalFont* font = writing.getFont(u"Liberation Sans", 0x20, 2, size, 0, 0, 0, 400);
    auto* written = new CSMemFile(1 << 12);
    CSRecordArchive out(written, 0x700, 0);
    EXPECT_NE(font, nullptr);
    // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
    // value, so a null font is skipped by hand.
    if (font) {
        EXPECT_EQ(font->store(out), Status::Ok);
    }
    // Flushed first, so that the length and data taken from the file below cover the whole record.
    EXPECT_EQ(out.flush(), Status::Ok);
    // The bytes go into a second file, rewound because the reading archive starts at the file's
    // current position.
    auto* file = new CSMemFile(1 << 12);
    EXPECT_EQ(file->write(written->data(), static_cast<uint32_t>(written->getLength())), Status::Ok);
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return std::make_unique<CSRecordArchive>(file, 0x700, 0);
}

// The archive dies on return while the font lives on with the manager, so callers must not use it
// after the manager is gone. A failed read comes back as null, which callers catch with ASSERT_NE.
// The default of 240 twips is 12 points.
LogicalFont* realisationRead(FontManager& manager, int32_t size = 240)
{
    auto archive = realisationRecordOf(size);
    LogicalFont* font = nullptr;
    EXPECT_EQ(manager.readFontRecord(*archive, font), Status::Ok);
    return font;
}

using FontRealisationTest = FontManagerTest;

// getReadyPort only reports a port that already exists, so it can show that no context was made
// without causing one.
TEST_F(FontRealisationTest, AFontReadWaitsAndMakesNoContext)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    LogicalFont* font = realisationRead(manager);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isWaitingForRealizing());
    EXPECT_EQ(printer.getReadyPort(), nullptr);
    // What the font is needs no realising.
    CSFontDescription description;
    ASSERT_TRUE(font->getFontDescription(description));
    EXPECT_EQ(description.size, 240);
    EXPECT_EQ(printer.getReadyPort(), nullptr);

    // The first measurement does the work. The line height of a 240 twip font is larger than its
    // size, so a value above 240 shows real metrics in twips; in pixels at 96 dpi the size alone
    // would be only 16.
    EXPECT_GT(font->getHeight(), 240);
    EXPECT_NE(printer.getReadyPort(), nullptr);
    EXPECT_FALSE(font->isWaitingForRealizing());
    EXPECT_NE(font->getDeviceFont().GetSafeHandle(), nullptr);
    EXPECT_TRUE(boxes().empty());
}

// Realising happens once per font, so each accessor gets a printer, manager and font of its own
// and has to trigger it by itself.
TEST_F(FontRealisationTest, EveryMeasurementRealisesAWaitingFont)
{
    struct Case {
        const char* what;
        std::function<bool(LogicalFont&)> measure; // whether the measurement saw a realised font
    };
    // Where an accessor may rightly answer 0, as for external leading or the device flag, the
    // height is asked for as well to show that metrics arrived. For the character set, 1 is what a
    // font answers whose realising failed, so any other value counts.
    const Case cases[] = {
        {"ascent", [](LogicalFont& f) { return f.getAscent() > 0; }},
        {"descent", [](LogicalFont& f) { return f.getDescent() > 0; }},
        {"height", [](LogicalFont& f) { return f.getHeight() > 0; }},
        {"external leading", [](LogicalFont& f) { return f.getExternalLeading() >= 0 && f.getHeight() > 0; }},
        {"average width", [](LogicalFont& f) { return f.getAverageCharWidth() > 0; }},
        {"largest width", [](LogicalFont& f) { return f.getMaxCharWidth() > 0; }},
        {"character set", [](LogicalFont& f) { return f.getCharSet() != 1; }},
        {"device flag", [](LogicalFont& f) { return f.getDeviceFontFlag() == 0 && f.getHeight() > 0; }},
        {"device font", [](LogicalFont& f) { return f.getDeviceFont().GetSafeHandle() != nullptr; }},
        {"const device font",
         [](LogicalFont& f) { return static_cast<const LogicalFont&>(f).getDeviceFont().GetSafeHandle() != nullptr; }},
        {"actual face", [](LogicalFont& f) { return !f.getActualFaceName().IsEmpty() && f.getHeight() > 0; }},
        {"substitution",
         [](LogicalFont& f) {
             // Asked before the actual face name, while the font still waits. The comparison holds
             // whether or not the machine has the face: either both say it was replaced or neither
             // does.
             const bool substituted = f.isFaceSubstituted();
             return substituted == (f.getActualFaceName() != CString(u"Liberation Sans"));
         }},
        {"log font",
         [](LogicalFont& f) {
             // Zeroed so that a positive height can only come from getLogFont.
             LOGFONTW logFont{};
             f.getLogFont(logFont, true);
             return logFont.lfHeight > 0;
         }},
        {"realised description",
         [](LogicalFont& f) {
             CSFontDescription description;
             return f.getRealizedFontDescription(description);
         }},
        {"script cache", [](LogicalFont& f) { return f.getScriptCache(0) && f.getHeight() > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayPrinter printer;
        FontManager manager(&printer);
        LogicalFont* font = realisationRead(manager);
        ASSERT_NE(font, nullptr);
        // Without this check, a font already realised by the read would let every case pass.
        ASSERT_TRUE(font->isWaitingForRealizing());
        EXPECT_TRUE(c.measure(*font));
        EXPECT_FALSE(font->isWaitingForRealizing());
        EXPECT_NE(font->getDeviceFont().GetSafeHandle(), nullptr);
        EXPECT_NE(printer.getReadyPort(), nullptr);
    }
}

// Here the port exists before the font is realised, unlike in the measuring cases, and it is the
// selection that has to realise the font.
TEST_F(FontRealisationTest, SelectingAWaitingFontOnTheReferencePortRealisesIt)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    LogicalFont* font = realisationRead(manager);
    ASSERT_NE(font, nullptr);
    CSPort& port = printer.getPort();
    EXPECT_EQ(port.selectFont(font, 0), 1);
    EXPECT_EQ(port.getCurrentFont(), font);
    EXPECT_FALSE(font->isWaitingForRealizing());
    // Locals are destroyed in reverse order, so the manager goes before the printer. The port
    // therefore lets go of the font while both still exist.
    port.selectFont(nullptr, 0);
}

// BrokenPrinter does hand out a context, but selecting a font into it fails. The font then answers
// neutral values: height 0, character set 1 and no device font.
TEST_F(FontRealisationTest, AWaitingFontTheContextRefusesStaysUnrealised)
{
    BrokenPrinter printer;
    FontManager manager(&printer);
    LogicalFont* font = realisationRead(manager);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getHeight(), 0);
    EXPECT_EQ(font->getCharSet(), 1);
    EXPECT_EQ(font->getDeviceFont().GetSafeHandle(), nullptr);
    // Tried once only.
    EXPECT_FALSE(font->isWaitingForRealizing());
    // True here means only that nothing is left waiting. It does not promise a device font, as the
    // null handle above shows.
    EXPECT_TRUE(font->realizeWhenWaiting());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FontRealisationTest, GetFontRealisesAWaitingFontAndAnswersNullWhenItCannot)
{
    {
        DisplayPrinter printer;
        FontManager manager(&printer);
        LogicalFont* font = realisationRead(manager);
        ASSERT_NE(font, nullptr);
        // The record and this request name the same face and attributes, so the lookup must find
        // the font that was read and not add a second one.
        EXPECT_EQ(manager.getFont(u"Liberation Sans", 0x20, 2, 240, 0, 0, 0, 400), font);
        EXPECT_FALSE(font->isWaitingForRealizing());
        EXPECT_NE(font->getDeviceFont().GetSafeHandle(), nullptr);
    }
    BrokenPrinter broken;
    FontManager manager(&broken);
    LogicalFont* font = realisationRead(manager);
    ASSERT_NE(font, nullptr);
    // getFont turns the failed realising into null, although readFontRecord returned the same font
    // without complaint.
    EXPECT_EQ(manager.getFont(u"Liberation Sans", 0x20, 2, 240, 0, 0, 0, 400), nullptr);
    // The refused font stays in its face's list, neither dropped nor added twice, so the pointer
    // from the read remains good.
    EXPECT_EQ(manager.getFaces().face(0)->getFonts().getSize(), 1);
}

TEST_F(FontRealisationTest, AWaitingFontIsRealisedOnThePrinterSetLast)
{
    DisplayPrinter low(96);
    DisplayPrinter high(600);
    FontManager manager(&low);
    LogicalFont* font = realisationRead(manager, 200);
    ASSERT_NE(font, nullptr);
    // No font is realised yet, so changing the printer must make no context on either one.
    manager.setPrinter(&high);
    EXPECT_TRUE(font->isWaitingForRealizing());
    EXPECT_EQ(low.getReadyPort(), nullptr);
    EXPECT_EQ(high.getReadyPort(), nullptr);
    LOGFONTW device{};
    ASSERT_GT(font->getDeviceFont().GetLogFont(&device), 0);
    // A negative height is the character size in pixels: 200 * 600 / 1440 is 83 on the high
    // printer, where the low one would give 13. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(device.lfHeight, -MulDiv(200, 600, 1440), 1);
    EXPECT_EQ(low.getReadyPort(), nullptr);

    // Once a font was realised, a new printer realises every font at once.
    LogicalFont* waiting = realisationRead(manager, 300);
    ASSERT_NE(waiting, nullptr);
    manager.setPrinter(&low);
    EXPECT_NE(low.getReadyPort(), nullptr);
    EXPECT_FALSE(waiting->isWaitingForRealizing());
    // The device font is fetched again because setPrinter replaced it behind the same LogicalFont:
    // its height is now 200 * 96 / 1440, about 13.
    ASSERT_GT(font->getDeviceFont().GetLogFont(&device), 0);
    EXPECT_NEAR(device.lfHeight, -MulDiv(200, 96, 1440), 1);
}

// The three cases are the ways to a first realising: asking for a font, measuring one that waits,
// and realising all of them.
TEST_F(FontRealisationTest, ThePrinterCheckRunsOnceBeforeTheFirstFontIsRealised)
{
    struct Case {
        const char* what;
        // Answers the realised font, or null when realising failed.
        std::function<LogicalFont*(FontManager&)> realise;
    };
    const Case cases[] = {
        {"a font asked for", [](FontManager& m) { return m.getFont(u"Liberation Sans", 0x20, 2, 200, 0, 0, 0, 400); }},
        {"a waiting font measured",
         [](FontManager& m) {
             LogicalFont* font = realisationRead(m, 200);
             return font && font->getHeight() > 0 ? font : nullptr;
         }},
        {"every font realised",
         [](FontManager& m) {
             LogicalFont* font = realisationRead(m, 200);
             return m.realizeAll() ? font : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayPrinter absent(96);
        DisplayPrinter settled(600);
        FontManager manager(&absent);
        int checks = 0;
        // The check changes the printer from inside the realising it precedes. That nested
        // setPrinter must not start another check, so the count stays at 1.
        manager.setPrinterCheck([&] {
            ++checks;
            manager.setPrinter(&settled);
        });
        LogicalFont* font = c.realise(manager);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(manager.getPrinter(), &settled);
        // The check has to run before any context is made; otherwise the first printer would
        // already own a port here.
        EXPECT_EQ(absent.getReadyPort(), nullptr);
        LOGFONTW device{};
        ASSERT_GT(font->getDeviceFont().GetLogFont(&device), 0);
        EXPECT_NEAR(device.lfHeight, -MulDiv(200, 600, 1440), 1);
        // A different face forces a second realising, which must not run the check again.
        EXPECT_NE(manager.getFont(u"Liberation Serif", 0, 0, 200, 0, 0, 0, 400), nullptr);
        EXPECT_EQ(checks, 1);
    }
}

} // namespace
