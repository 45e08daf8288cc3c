// Sharing, use counts, realisation on the reference device, substitution
// and the manager's failure paths.
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/drawing/CSPort.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/Fonts.h"
#include "tests/foundation/fonts/FontTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <memory>

using namespace fonttest;

namespace {

// One row of the sharing table. sameAs must name an earlier row, because the loop reads that entry
// before it appends the current font.
struct FontRequest {
    const char16_t* face;
    int32_t size;
    uint16_t italic;
    uint16_t underline;
    uint16_t strikeOut;
    uint16_t weight;
    int sameAs; // index of the earlier request giving the same font, -1 for a new one
};

// Family 0x20 and pitch 2 are the same for each request, so rows differ only in name, size and
// style, and the faces carry 0x22.
LogicalFont* ask(FontManager& manager, const FontRequest& request)
{
    return manager.getFont(request.face, 0x20, 2, request.size, request.italic, request.underline, request.strikeOut,
                           request.weight);
}

TEST_F(FontManagerTest, OneSharedFontPerDistinctFaceSizeAndStyle)
{
    // Ten requests give seven fonts: rows 1, 8 and 9 repeat rows 0, 2 and 3. Six of the seven
    // belong to "Arial" and one to "arial", which are the counts checked at the end.
    const FontRequest requests[] = {
        {u"Arial", 200, 0, 0, 0, 700, -1},
        {u"Arial", 200, 0, 0, 0, 700, 0},
        {u"arial", 200, 0, 0, 0, 700, -1}, // names match exactly: a second face
        {u"Arial", 210, 0, 0, 0, 700, -1},
        {u"Arial", 200, 1, 0, 0, 700, -1},
        {u"Arial", 200, 0, 1, 0, 700, -1},
        {u"Arial", 200, 0, 0, 1, 700, -1},
        {u"Arial", 200, 0, 0, 0, 400, -1},
        {u"arial", 200, 0, 0, 0, 700, 2},
        {u"Arial", 210, 0, 0, 0, 700, 3},
    };
    DisplayPrinter printer;
    FontManager manager(&printer);
    std::vector<LogicalFont*> fonts;
    for (const FontRequest& request : requests) {
        LogicalFont* font = ask(manager, request);
        ASSERT_NE(font, nullptr) << fonts.size();
        if (request.sameAs >= 0) {
            EXPECT_EQ(font, fonts[request.sameAs]) << fonts.size();
        } else {
            // A new font must differ from all the earlier ones, not just from the one before it.
            for (LogicalFont* earlier : fonts)
                EXPECT_NE(font, earlier) << fonts.size();
        }
        EXPECT_EQ(font->getFace()->getName(), CString(request.face));
        EXPECT_TRUE(font->matches(request.size, request.italic, request.underline, request.strikeOut, request.weight));
        fonts.push_back(font);
    }
    // The count is asserted first because the lines below index the faces. Faces keep the order in
    // which they were first asked for, so index 0 is "Arial".
    ASSERT_EQ(manager.getFaces().getSize(), 2);
    EXPECT_EQ(manager.getFaces().face(0)->getName(), CString(u"Arial"));
    EXPECT_EQ(manager.getFaces().face(0)->getFonts().getSize(), 6);
    EXPECT_EQ(manager.getFaces().face(1)->getFonts().getSize(), 1);
    EXPECT_EQ(manager.getFaces().face(0)->getPitchAndFamily(), 0x22u);
}

TEST_F(FontManagerTest, AssignFontCountsOneUsePerHolder)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    // Two sizes of one face are two fonts, each with its own use count.
    LogicalFont* a = manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400);
    LogicalFont* b = manager.getFont(u"Liberation Sans", 0, 0, 240, 0, 0, 0, 400);
    ASSERT_TRUE(a && b);

    struct Step {
        int slot;
        LogicalFont* font;
        uint16_t usesOfA;
        uint16_t usesOfB;
    };
    // The slots must start out null: assignFont takes the slot by reference and gives up the use
    // of whatever font it held.
    LogicalFont* slots[2] = {nullptr, nullptr};
    // Each row gives the counts after its step. Moving slot 0 from a to b turns 2 and 0 into 1 and
    // 1: the old font loses a use and the new one gains it. Assigning null to an empty slot
    // changes nothing.
    const Step steps[] = {
        {0, a, 1, 0}, {0, a, 1, 0}, // the same font again changes nothing
        {1, a, 2, 0}, {0, b, 1, 1},       {1, b, 0, 2},
        {0, nullptr, 0, 1}, {0, nullptr, 0, 1}, {1, nullptr, 0, 0},
    };
    for (const Step& step : steps) {
        assignFont(slots[step.slot], step.font);
        EXPECT_EQ(slots[step.slot], step.font);
        // A count may reach 0 while the font lives on. The face owns its fonts and the holders
        // only count their uses, so both pointers stay valid until the manager goes.
        EXPECT_EQ(a->getUseCount(), step.usesOfA);
        EXPECT_EQ(b->getUseCount(), step.usesOfB);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FontManagerTest, MetricsAreTwipsOfTheReferenceDevice)
{
    // The same font measured at three resolutions: in twips the metrics
    // agree to within a device unit of the coarsest one.
    const int32_t size = 240;
    // The finest resolution comes first because the comparison after the loop takes the first
    // entry as its reference.
    const int32_t resolutions[] = {600, 300, 96};
    struct Metrics {
        int32_t ascent, descent, height, leading, average, maximum;
    };
    // The numbers are copied out because the fonts end with the manager at the close of each pass.
    std::vector<Metrics> measured;
    for (int32_t dpi : resolutions) {
        DisplayPrinter printer(dpi);
        FontManager manager(&printer);
        LogicalFont* font = manager.getFont(u"Liberation Sans", 0x20, 2, size, 0, 0, 0, 400);
        ASSERT_NE(font, nullptr) << dpi;
        // One device unit in twips, plus one for rounding: 1440 / 600 + 1 is 3, 1440 / 300 + 1 is
        // 5 and 1440 / 96 + 1 is 16.
        const int32_t pixel = 1440 / dpi + 1;
        // The height is that of the whole character cell, which is larger than the size asked for.
        EXPECT_GT(font->getHeight(), size) << dpi;
        EXPECT_NEAR(font->getAscent() + font->getDescent(), font->getHeight(), pixel) << dpi;
        EXPECT_GT(font->getAverageCharWidth(), 0) << dpi;
        EXPECT_GE(font->getMaxCharWidth(), font->getAverageCharWidth()) << dpi;
        EXPECT_EQ(font->getDeviceFontFlag(), 0) << dpi;

        // The device font asks for the character height the device chose.
        LOGFONTW device{};
        ASSERT_GT(font->getDeviceFont().GetLogFont(&device), 0) << dpi;
        // A negative lfHeight asks GDI for a character height instead of a cell height. For 240
        // twips that is -100 at 600 dpi, -50 at 300 and -16 at 96.
        EXPECT_NEAR(device.lfHeight, -MulDiv(size, dpi, 1440), 1) << dpi;
        EXPECT_EQ(device.lfWeight, 400) << dpi;
        EXPECT_EQ(faceOf(device), u"Liberation Sans") << dpi;
        measured.push_back({font->getAscent(), font->getDescent(), font->getHeight(), font->getExternalLeading(),
                            font->getAverageCharWidth(), font->getMaxCharWidth()});
    }
    const Metrics& fine = measured[0];
    for (size_t i = 1; i < measured.size(); ++i) {
        const int32_t pixel = 1440 / resolutions[i] + 1;
        EXPECT_NEAR(measured[i].ascent, fine.ascent, pixel) << resolutions[i];
        EXPECT_NEAR(measured[i].descent, fine.descent, pixel) << resolutions[i];
        EXPECT_NEAR(measured[i].height, fine.height, pixel) << resolutions[i];
        EXPECT_NEAR(measured[i].leading, fine.leading, pixel) << resolutions[i];
        EXPECT_NEAR(measured[i].average, fine.average, pixel) << resolutions[i];
        // The maximum width is allowed twice the tolerance of the other metrics.
        EXPECT_NEAR(measured[i].maximum, fine.maximum, 2 * pixel) << resolutions[i];
    }
}

TEST_F(FontManagerTest, TheFaceTheDeviceUsedInsteadIsVisible)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    // The order matters: faces are kept as they are asked for, and the last check takes index 3 as
    // the missing face.
    const char16_t* faces[] = {u"Liberation Sans", u"DejaVu Sans", u"Arial", u"Lumora Missing Face"};
    for (const char16_t* requested : faces) {
        LogicalFont* font = manager.getFont(requested, 0, 0, 200, 0, 0, 0, 700);
        ASSERT_NE(font, nullptr) << CString(requested).ToUtf8();

        // What the drawing layer says about the same request.
        LOGFONTW asked{};
        // With false the record carries the name asked for, with true the name the device used.
        // The probe needs the first, or there would be no substitution left to see.
        font->getLogFont(asked, false);
        HFONT probe = CreateFontIndirectW(&asked);
        std::u16string requestedFace;
        std::u16string actualFace;
        // The expected result is taken from the drawing layer at run time, so the first three
        // names may be installed or substituted without changing what the test requires.
        const bool substituted = GetFontSubstitution(probe, requestedFace, actualFace);
        DeleteObject(probe);
        EXPECT_EQ(requestedFace, requested);

        EXPECT_EQ(font->isFaceSubstituted(), substituted) << CString(requested).ToUtf8();
        EXPECT_EQ(std::u16string(font->getActualFaceName().str()), substituted ? actualFace : requested);
        LOGFONTW actual{};
        font->getLogFont(actual, true);
        EXPECT_EQ(faceOf(actual), substituted ? actualFace : requested);
        EXPECT_EQ(faceOf(asked), requested);

        // The device font is made with the face the device used.
        CSFontDescription realised;
        ASSERT_TRUE(font->getRealizedFontDescription(realised));
        EXPECT_EQ(std::u16string(realised.faceName.str()), actualFace) << CString(requested).ToUtf8();
        EXPECT_EQ(realised.weight, 700);
        // The description of the device font still gives the size in twips, not in device units.
        EXPECT_EQ(realised.size, 200);
    }
    // The missing face is certainly substituted.
    EXPECT_TRUE(manager.getFaces().face(3)->getFonts().font(0)->isFaceSubstituted());
}

TEST_F(FontManagerTest, LogFontCarriesTheFontInTwips)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    LogicalFont* font = manager.getFont(u"Liberation Serif", 0x10, 2, 300, 1, 1, 0, 600);
    ASSERT_NE(font, nullptr);
    LOGFONTW logFont{};
    font->getLogFont(logFont, false);
    // lfHeight is the positive cell height of the font, not the 300 twips it was asked for with.
    EXPECT_EQ(logFont.lfHeight, font->getHeight());
    EXPECT_EQ(logFont.lfWidth, 0);
    EXPECT_EQ(logFont.lfEscapement, 0);
    EXPECT_EQ(logFont.lfOrientation, 0);
    EXPECT_EQ(logFont.lfWeight, 600);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 0);
    EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(logFont.lfOutPrecision, 0);
    EXPECT_EQ(logFont.lfClipPrecision, 0);
    EXPECT_EQ(logFont.lfQuality, PROOF_QUALITY);
    // Family 0x10 and pitch 2 are joined again in one byte.
    EXPECT_EQ(logFont.lfPitchAndFamily, 0x12);

    // A long face name is cut to 31 characters.
    const CString longName(u"Forty Characters Of Face Name Padding Xy");
    LogicalFont* longFont = manager.getFont(longName, 0, 0, 200, 0, 0, 0, 400);
    ASSERT_NE(longFont, nullptr);
    longFont->getLogFont(logFont, false);
    EXPECT_EQ(faceOf(logFont), longName.Left(31).str());

    // And back: lfHeight is taken as twips, the pitch-and-family split.
    LOGFONTW request{};
    // The two directions read lfHeight differently: getLogFont writes the cell height, while
    // getFontForLogFont takes the value as the font's size. Passing the first record straight back
    // would ask for a size equal to that cell height.
    request.lfHeight = 300;
    request.lfWeight = 600;
    request.lfItalic = 1;
    request.lfUnderline = 1;
    request.lfPitchAndFamily = 0x12;
    // Sixteen letters and the terminating null.
    std::copy_n(u"Liberation Serif", 17, request.lfFaceName);
    EXPECT_EQ(manager.getFontForLogFont(request), font);
}

TEST_F(FontManagerTest, WithoutAContextFontsWaitUnrealisedForAPrinter)
{
    Printer noDevice;
    FontManager manager(&noDevice);
    LogicalFont* font = manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 1, 400);
    ASSERT_NE(font, nullptr);
    // Having no device is not a failure: the font is handed out with zero metrics, the default
    // character set and no device font.
    EXPECT_EQ(font->getHeight(), 0);
    EXPECT_EQ(font->getCharSet(), 1);
    EXPECT_EQ(font->getDeviceFont().GetSafeHandle(), nullptr);
    EXPECT_FALSE(manager.realizeAll());

    DisplayPrinter low(96);
    // Setting a printer realises the waiting fonts by itself; the metrics are there before
    // realizeAll is called.
    manager.setPrinter(&low);
    EXPECT_EQ(manager.getPrinter(), &low);
    EXPECT_GT(font->getHeight(), 200);
    LOGFONTW atLow{};
    ASSERT_GT(font->getDeviceFont().GetLogFont(&atLow), 0);
    EXPECT_TRUE(manager.realizeAll());

    // A new reference device realises everything again.
    DisplayPrinter high(600);
    manager.setPrinter(&high);
    LOGFONTW atHigh{};
    ASSERT_GT(font->getDeviceFont().GetLogFont(&atHigh), 0);
    // 200 twips are about 13 units at 96 dpi and 83 at 600, so the two heights show which printer
    // the device font was made for.
    EXPECT_NEAR(atLow.lfHeight, -MulDiv(200, 96, 1440), 1);
    EXPECT_NEAR(atHigh.lfHeight, -MulDiv(200, 600, 1440), 1);
    EXPECT_NE(atHigh.lfStrikeOut, 0);
    // The two display printers are declared after the manager and so are destroyed before it.
    // Going back to the first printer, which outlives the manager, keeps it from holding a pointer
    // to a destroyed one.
    manager.setPrinter(&noDevice);
}

TEST_F(FontManagerTest, AFontThatCannotBeRealisedStaysInItsFace)
{
    BrokenPrinter printer;
    FontManager manager(&printer);
    // The first request returns null, yet the font has already been added to its face. This
    // differs from a printer without a context, where the unrealised font is returned at once.
    EXPECT_EQ(manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400), nullptr);
    ASSERT_EQ(manager.getFaces().getSize(), 1);
    const TypeFace& face = *manager.getFaces().face(0);
    ASSERT_EQ(face.getFonts().getSize(), 1);
    LogicalFont* unrealised = face.getFonts().font(0);
    EXPECT_EQ(unrealised->getDeviceFont().GetSafeHandle(), nullptr);
    // Asked again, the font is found without realising.
    EXPECT_EQ(manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400), unrealised);
    EXPECT_FALSE(manager.realizeAll());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FontManagerTest, RealizeAllStopsAtTheFirstFailure)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    LogicalFont* first = manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400);
    LogicalFont* second = manager.getFont(u"DejaVu Sans", 0, 0, 200, 0, 0, 0, 400);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(manager.realizeAll());

    BrokenPrinter broken;
    // The switch itself returns nothing to check here; the failure shows in realizeAll and in the
    // state of the two fonts.
    manager.setPrinter(&broken);
    EXPECT_FALSE(manager.realizeAll());
    // Realising begins by giving up the device font.
    EXPECT_EQ(first->getDeviceFont().GetSafeHandle(), nullptr);
    // The second font still has the device font made for the earlier printer, because the walk
    // ended at the first font and never reached it.
    EXPECT_NE(second->getDeviceFont().GetSafeHandle(), nullptr);
    // Returning to the working printer realises the first font again, and the manager no longer
    // points at the broken printer, which is destroyed before it.
    manager.setPrinter(&printer);
    EXPECT_NE(first->getDeviceFont().GetSafeHandle(), nullptr);
}

TEST_F(FontManagerTest, DestroyingAFaceReportsEachFontStillInUse)
{
    // The trace text is looked for on stderr, so the setting and the capture both have to be in
    // place before the manager is destroyed.
    ScopedEnvironment debugOutput("LUMORA_DEBUG_OUTPUT", "1");
    LogicalFont* holders[3] = {nullptr, nullptr, nullptr};
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the manager, and then its printer, while the three holders
        // still count their uses. The holders' pointers must not be followed after it.
        DisplayPrinter printer;
        FontManager manager(&printer);
        assignFont(holders[0], manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400));
        // The same font as the first holder's, now with two uses. It is reported once, so three
        // holders give two boxes: one for 200 twips and one for 260.
        assignFont(holders[1], manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400));
        assignFont(holders[2], manager.getFont(u"Liberation Sans", 0, 0, 260, 0, 0, 0, 400));
        LogicalFont* released = nullptr;
        assignFont(released, manager.getFont(u"Liberation Mono", 0, 0, 200, 0, 0, 0, 400));
        // The use is given back before the manager goes, so this font must appear neither in a box
        // nor in the trace.
        assignFont(released, nullptr);
        ASSERT_TRUE(holders[0] && holders[2]);
    }
    const std::string trace = testing::internal::GetCapturedStderr();

    const std::vector<FontBox> shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    for (const FontBox& box : shown) {
        EXPECT_EQ(box.caption, u"Lumora Reports: Font Error");
        EXPECT_EQ(box.text, u"Font still in use.");
    }
    EXPECT_NE(trace.find("TypeFace::~TypeFace\nfont still in use: Liberation Sans 200 twip"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("TypeFace::~TypeFace\nfont still in use: Liberation Sans 260 twip"), std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("Liberation Mono"), std::string::npos) << trace;
}

TEST_F(FontManagerTest, TheManagerLeavesTheReferencePortWithoutItsFonts)
{
    DisplayPrinter printer;
    {
        FontManager manager(&printer);
        LogicalFont* font = manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400);
        ASSERT_NE(font, nullptr);
        // The printer's port keeps a pointer to the font selected into it, and the port outlives
        // the manager.
        ASSERT_EQ(printer.getPort().selectFont(font, 0), 1);
        EXPECT_EQ(printer.getPort().getCurrentFont(), font);
        // Realising again replaces the device font the port had selected.
        EXPECT_TRUE(manager.realizeAll());
        // The port has to let go of the font before its device font is replaced, or its device
        // context would still have the old GDI object selected.
        EXPECT_EQ(printer.getPort().getCurrentFont(), nullptr);
        // Selected once more, so that the manager's destructor also meets a font in use by the
        // port.
        ASSERT_EQ(printer.getPort().selectFont(font, 0), 1);
        EXPECT_EQ(GetCurrentObject(printer.getPort().getDC()->m_hAttribDC, OBJ_FONT),
                  font->getDeviceFont().GetSafeHandle());
    }
    EXPECT_EQ(printer.getPort().getCurrentFont(), nullptr);
}

// A printer that counts the attempts to make its information context and
// makes none.
class CountingPrinter : public Printer {
public:
    int16_t createDeviceContext(CDC&, int16_t) override
    {
        ++attempts;
        return 0;
    }

    int attempts = 0;
};

// Making the context can run out of memory, which a destructor must not.
TEST_F(FontManagerTest, DestroyingTheManagerMakesNoPrinterContext)
{
    CountingPrinter printer;
    {
        FontManager manager(&printer);
        ASSERT_NE(manager.getFont(u"Liberation Sans", 0, 0, 200, 0, 0, 0, 400), nullptr);
        // Asking for the font may already have tried to make a context. Resetting the counter
        // leaves only attempts made by the destructor.
        printer.attempts = 0;
    }
    EXPECT_EQ(printer.attempts, 0);
    // No context was ever made, so there is no ready port for the destructor to clean up.
    EXPECT_EQ(printer.getReadyPort(), nullptr);
}

} // namespace
