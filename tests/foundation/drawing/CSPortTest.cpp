/*
 * Exercises a live CSPort: links between child and parent ports, font selection, text measuring
 * and drawing, clipping, and print jobs written to a file. The font tests share a fixture in which
 * a 96-dpi screen port has a 300-dpi reference port as parent, so text is measured on the
 * reference and drawn on a canvas whose inked pixels are then counted. Coordinates go into the
 * ports in twips, 15 to a screen pixel. The print tests use a fixture of their own over a printer
 * context, where a complete job runs startDoc, startPage, drawing, endPage, endDoc.
 */
#include "foundation/drawing/CSPort.h"
#include "platform/spooler/DevMode.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

using porttest::Canvas;
using porttest::displayIC;
using porttest::realizedFont;

// Reads the description of the font the context holds now, asking GDI and not the port, so a test
// can compare the two. The structure starts zeroed, so a failed call yields zeros.
LOGFONTW currentLogFont(HDC dc)
{
    LOGFONTW logFont{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof logFont, &logFont);
    return logFont;
}

// A screen canvas at 96 dpi linked to a reference port over a 300-dpi
// information context, with a 12-point font realised on the reference.
class PortFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here keeps the test body from running, so the tests can use font and
        // both contexts without checking them again.
        ASSERT_NE(referenceDC, nullptr);
        ASSERT_TRUE(canvas.ready());
        reference.setReference(1);
        screen.setParentPort(&reference);
        // The height is in twips: 240 / 20 = 12 points. The font is realised on the reference, so
        // it can be selected there and on the child linked to it.
        font = realizedFont(face, reference, 240);
        ASSERT_NE(font, nullptr);
    }

    // The face outlives the ports that select its fonts.
    std::unique_ptr<CDC> referenceDC = displayIC(300);
    TypeFace face{u"Liberation Sans", FF_SWISS, VARIABLE_PITCH, 0};
    // Members are built in this order and destroyed in reverse. The context has to exist before
    // the port that takes its pointer, and the screen port goes before its canvas and before its
    // parent.
    CSPort reference{referenceDC.get()};
    Canvas canvas{400, 100};
    CSPort screen{&canvas.dc()};
    LogicalFont* font = nullptr;
};

TEST(PortLinkTest, AChildIsADependantOfItsParentUntilEitherGoes)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    auto reference = std::make_unique<CSPort>(dc.get());
    reference->setReference(1);
    {
        CSPort child(dc.get());
        EXPECT_EQ(child.setParentPort(reference.get()), 1);
        EXPECT_EQ(child.getParentPort(), reference.get());
        EXPECT_EQ(reference->getDependentCount(), 1);
    }
    // The child's destructor has taken it off the parent's count.
    EXPECT_EQ(reference->getDependentCount(), 0);

    CSPort child(dc.get());
    child.setParentPort(reference.get());
    // The other direction: the parent dies first and must clear the child's pointer, which would
    // otherwise dangle.
    reference.reset();
    EXPECT_EQ(child.getParentPort(), nullptr);
}

TEST(PortLinkTest, ANewParentReplacesTheOld)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    CSPort first(dc.get());
    CSPort second(dc.get());
    CSPort child(dc.get());
    child.setParentPort(&first);
    // The second call has to leave the first parent before joining the new one, or the child would
    // be counted twice.
    child.setParentPort(&second);
    EXPECT_EQ(first.getDependentCount(), 0);
    EXPECT_EQ(second.getDependentCount(), 1);
    child.setParentPort(nullptr);
    EXPECT_EQ(second.getDependentCount(), 0);
}

TEST(PortLinkTest, DetachingHandsTheContextOverAndLeavesTheParent)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    CSPort parent(dc.get());
    CSPort child(dc.get());
    child.setParentPort(&parent);
    // Detaching returns the very context the port was given and ends the link as well, so the
    // parent no longer counts a port that has nothing to draw on.
    EXPECT_EQ(child.detachDC(), dc.get());
    EXPECT_EQ(child.getDC(), nullptr);
    EXPECT_EQ(child.getParentPort(), nullptr);
    EXPECT_EQ(parent.getDependentCount(), 0);
}

TEST(PortLinkTest, APortWithoutAContextKnowsAnInchSquarePage)
{
    CSPort port;
    EXPECT_EQ(port.getDC(), nullptr);
    // With no context to ask for device sizes, the port answers with 1440 twips each way, and the
    // calls that need a context fail instead of drawing.
    EXPECT_EQ(port.getPhysicalSize(), (SIZE{1440, 1440}));
    EXPECT_EQ(port.getPrintableSize(), (SIZE{1440, 1440}));
    EXPECT_EQ(port.getPrintableOffset(), (POINT{0, 0}));
    EXPECT_FALSE(port.startPage());
    EXPECT_EQ(port.drawRectangle(0, 0, 10, 10), FALSE);
}

TEST_F(PortFontTest, TheSameFontAndAngleTwiceKeepTheCreatedFont)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    HGDIOBJ first = GetCurrentObject(canvas.dc().m_hDC, OBJ_FONT);
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    // The same handle means that no second font was made, and IsGdiObject shows that the repeated
    // call did not delete the one in use.
    EXPECT_EQ(GetCurrentObject(canvas.dc().m_hDC, OBJ_FONT), first);
    EXPECT_TRUE(IsGdiObject(first));
    EXPECT_EQ(screen.getCurrentFont(), font);
}

struct AngleCase {
    bool onReference;
    uint16_t angle;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class PortFontAngleTest : public PortFontTest, public ::testing::WithParamInterface<AngleCase> {};

INSTANTIATE_TEST_SUITE_P(Angles, PortFontAngleTest,
                         ::testing::Values(AngleCase{false, 0}, AngleCase{false, 90}, AngleCase{false, 270},
                                           AngleCase{true, 0}, AngleCase{true, 90}, AngleCase{true, 270}));

TEST_P(PortFontAngleTest, TheSelectedFontIsTurnedAndSizedForItsPort)
{
    const AngleCase& c = GetParam();
    CSPort& port = c.onReference ? reference : screen;
    ASSERT_EQ(port.selectFont(font, c.angle), 1);
    EXPECT_EQ(port.getCurrentAngle(), c.angle);
    HDC dc = port.getDC()->m_hDC;
    LOGFONTW selected = currentLogFont(dc);
    // GDI counts these angles in tenths of a degree, so 90 becomes 900 and 270 becomes 2700.
    EXPECT_EQ(selected.lfEscapement, c.angle * 10);
    EXPECT_EQ(selected.lfOrientation, c.angle * 10);
    if (c.onReference) {
        LOGFONTW device{};
        font->getDeviceFont().GetLogFont(&device);
        EXPECT_EQ(selected.lfHeight, device.lfHeight);
        if (c.angle == 0) {
            // Unturned, the reference uses the font's own device font object itself, not a copy
            // with the same description.
            EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font->getDeviceFont().GetSafeHandle());
        }
    } else {
        // The cell height in twips scaled to the screen.
        EXPECT_EQ(selected.lfHeight, screen.scaleY(font->getHeight()));
        // GDI reads a positive height as the cell height and a negative one as the character
        // height, so the sign is part of the result.
        EXPECT_GT(selected.lfHeight, 0);
    }
}

// A drawing that saves the context, selects its own font and restores the
// context leaves the context's earlier font in place; the port must select
// its font again rather than trust what it chose inside.
TEST_F(PortFontTest, AfterARestoreTheNextSelectionSelectsAgain)
{
    for (CSPort* port : {&screen, &reference}) {
        SCOPED_TRACE(port == &screen ? "screen" : "reference");
        HDC dc = port->getDC()->m_hDC;
        // Starting from the stock font gives the saved state a known font, different from the one
        // chosen after saveState.
        ASSERT_EQ(port->selectFont(nullptr, 0), 1);
        const HGDIOBJ stock = GetCurrentObject(dc, OBJ_FONT);
        const int32_t saved = port->saveState();
        ASSERT_NE(saved, 0);
        ASSERT_EQ(port->selectFont(font, 0), 1);
        const HGDIOBJ chosen = GetCurrentObject(dc, OBJ_FONT);
        ASSERT_NE(chosen, stock);
        port->restoreState(saved);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), stock) << "the context holds its saved font";
        // The port has to forget its font on restore. If it still named the old one, the next
        // selectFont would look like a repeat and leave the stock font in the context.
        EXPECT_EQ(port->getCurrentFont(), nullptr);
        ASSERT_EQ(port->selectFont(font, 0), 1);
        EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), stock) << "the font is selected again";
        EXPECT_EQ(currentLogFont(dc).lfWeight, FW_NORMAL);
    }
}

TEST_F(PortFontTest, NoFontSelectsTheStockFontOfThePortsKind)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    ASSERT_EQ(reference.selectFont(font, 90), 1);
    EXPECT_EQ(screen.selectFont(nullptr, 0), 1);
    EXPECT_EQ(reference.selectFont(nullptr, 0), 1);
    // The fallback differs by port: the screen gets the system font, the reference the device's
    // default font.
    EXPECT_EQ(GetCurrentObject(canvas.dc().m_hDC, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(referenceDC->m_hDC, OBJ_FONT), GetStockObject(DEVICE_DEFAULT_FONT));
    EXPECT_EQ(screen.getCurrentFont(), nullptr);
    EXPECT_EQ(reference.getCurrentAngle(), 0);
}

TEST_F(PortFontTest, AFontThatCannotBeSelectedLeavesTheStockFontAndNoCurrentFont)
{
    // This font is added to the face but not realised on the reference. A good font is selected
    // first, so the null and the stock font checked below must come from the failed call.
    LogicalFont* unrealised = face.addFont(300, 0, 0, 0, 700);
    ASSERT_NE(unrealised, nullptr);
    ASSERT_EQ(reference.selectFont(font, 0), 1);
    EXPECT_EQ(reference.selectFont(unrealised, 0), 0);
    EXPECT_EQ(reference.getCurrentFont(), nullptr);
    EXPECT_EQ(GetCurrentObject(referenceDC->m_hDC, OBJ_FONT), GetStockObject(DEVICE_DEFAULT_FONT));

    CSPort detached;
    EXPECT_EQ(detached.selectFont(font, 90), 0);
    EXPECT_EQ(detached.getCurrentAngle(), 0);
}

TEST_F(PortFontTest, PagesStartAndEndWithoutAFont)
{
    // A font is selected before each of the two calls, so the null seen afterwards is the work of
    // startPage or endPage itself.
    ASSERT_EQ(screen.selectFont(font, 90), 1);
    screen.startPage();
    EXPECT_EQ(screen.getCurrentFont(), nullptr);
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    screen.endPage();
    EXPECT_EQ(screen.getCurrentFont(), nullptr);
    // Asking for the font again really selects it.
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    EXPECT_NE(GetCurrentObject(canvas.dc().m_hDC, OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(PortFontTest, TextIsMeasuredOnTheReferenceDeviceWithTheChildsFont)
{
    const std::u16string text = u"Hello, world";
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    SIZE extent = screen.getTextExtent(text.c_str(), CSPort::ToTerminator);
    // Measuring on the child made the parent select the child's font, since the parent does the
    // measuring.
    EXPECT_EQ(reference.getCurrentFont(), font);

    SIZE device{};
    ASSERT_TRUE(GetTextExtentPoint32W(referenceDC->m_hDC, text.c_str(), static_cast<int32_t>(text.size()), &device));
    // GDI answers in 300-dpi units, and the reference turns them into twips. Measuring with the
    // screen's own font would round to 96-dpi pixels and give another width.
    EXPECT_EQ(extent, reference.unscaleSize(device));
    EXPECT_EQ(extent, screen.getTextExtent(CString(text.c_str())));
    // Twelve characters of 12 points: more than half an inch, less than four.
    EXPECT_GT(extent.cx, 720);
    EXPECT_LT(extent.cx, 4 * 1440);
}

TEST_F(PortFontTest, FittingCountsTheCharactersWithinTheWidth)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    const std::u16string text = u"Hello world";
    SIZE hello = screen.getTextExtent(u"Hello", 5);
    // The preset of -5 is no possible width, so the checks show that fitText writes the result,
    // even when nothing fits.
    int32_t fitted = -5;
    EXPECT_EQ(screen.fitText(text.c_str(), static_cast<uint32_t>(text.size()), hello.cx, fitted), 5);
    EXPECT_NEAR(fitted, hello.cx, 5);

    fitted = -5;
    EXPECT_EQ(screen.fitText(text.c_str(), static_cast<uint32_t>(text.size()), 0, fitted), 0);
    EXPECT_EQ(fitted, 0);

    std::u16string longText(3000, u'x');
    SIZE whole = screen.getTextExtent(longText.c_str(), static_cast<uint32_t>(longText.size()));
    EXPECT_EQ(screen.fitText(longText.c_str(), static_cast<uint32_t>(longText.size()), whole.cx + 100, fitted), 3000);
    EXPECT_NEAR(fitted, whole.cx, 5);
}

TEST_F(PortFontTest, CharacterPositionsRunFromZeroToTheExtent)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    const std::u16string text = u"Wide iii";
    auto length = static_cast<uint32_t>(text.size());
    // There is one entry more than there are characters: entry i is where character i begins, and
    // the last one is the end of the text.
    std::vector<int32_t> positions(length + 1, -1);
    int32_t fit = 0;
    SIZE size;
    ASSERT_EQ(screen.getCharPositions(text.c_str(), length, 0, fit, positions.data(), size, false), 1);
    EXPECT_EQ(fit, static_cast<int32_t>(length));
    EXPECT_EQ(positions[0], 0);
    for (uint32_t i = 0; i < length; ++i)
        EXPECT_GT(positions[i + 1], positions[i]) << i;
    EXPECT_NEAR(positions[length], size.cx, 5);
    // 'W' is wider than 'i'.
    EXPECT_GT(positions[1] - positions[0], positions[6] - positions[5]);

    std::vector<int32_t> widths(length + 1);
    // With the last argument true the same call delivers the width of each character, equal to the
    // difference of neighbouring positions.
    ASSERT_EQ(screen.getCharPositions(text.c_str(), length, 0, fit, widths.data(), size, true), 1);
    for (uint32_t i = 0; i < length; ++i)
        EXPECT_EQ(widths[i], positions[i + 1] - positions[i]) << i;

    EXPECT_EQ(screen.getCharPositions(text.c_str(), length, 0, fit, nullptr, size, false), 0);
}

TEST_F(PortFontTest, ClippingIsKeptInTwips)
{
    EXPECT_NE(screen.intersectClipRect(0, 0, 1440, 720), ERROR);
    RECT box{};
    EXPECT_EQ(screen.getClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 1440, 720}));
    EXPECT_TRUE(screen.rectVisible({100, 100, 200, 200}));
    EXPECT_FALSE(screen.rectVisible({1500, 100, 1800, 200}));

    CRgn region;
    ASSERT_EQ(screen.getClipRegion(region), 1);
    RECT pixels{};
    region.GetRgnBox(&pixels);
    // The region is in pixels while the clip box is in twips: 1440 x 720 twips are 96 x 48 pixels.
    EXPECT_EQ(pixels, (RECT{0, 0, 96, 48}));

    // A null region removes the clip, so the box is the whole canvas again, 400 x 100 pixels at 15
    // twips each.
    EXPECT_TRUE(screen.setClipRegion(nullptr));
    screen.getClipBox(box);
    EXPECT_EQ(box, (RECT{0, 0, 400 * 15, 100 * 15}));
}

TEST_F(PortFontTest, SelectingAnObjectReturnsThePreviousOne)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CGdiObject* previous = screen.selectObject(&red);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(GetCurrentObject(canvas.dc().m_hDC, OBJ_PEN), red.GetSafeHandle());
    EXPECT_EQ(screen.selectObject(previous), &red);

    // A pen without a handle cannot be selected: the result is null and the context keeps the pen
    // it had.
    CPen empty;
    EXPECT_EQ(screen.selectObject(&empty), nullptr);
    EXPECT_EQ(GetCurrentObject(canvas.dc().m_hDC, OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST_F(PortFontTest, PositionedTextWithoutALengthDrawsNothing)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    // Positioned drawing needs a real character count and returns 0 without one. The plain
    // drawText calls below count an empty or null text as success, because there is nothing to
    // draw.
    EXPECT_EQ(screen.drawTextPositioned(0, 0, 0, nullptr, u"abc", CSPort::ToTerminator, TA_TOP, nullptr, nullptr), 0);
    EXPECT_EQ(canvas.inkCount({0, 0, canvas.width(), canvas.height()}), 0);
    EXPECT_EQ(screen.drawText(0, 0, 0, nullptr, u"", CSPort::ToTerminator, nullptr, TA_TOP, nullptr), 1);
    EXPECT_EQ(screen.drawText(0, 0, 0, nullptr, nullptr, 3, nullptr, TA_TOP, nullptr), 1);
}

struct ClipCase {
    const char16_t* text;
    bool clipped;
};

class PortTextClipTest : public PortFontTest, public ::testing::WithParamInterface<ClipCase> {};

// Latin letters are drawn whole; arrows (0x2000-0x22FF), katakana,
// private-use characters and fullwidth forms are cut at the rectangle even
// without ETO_CLIPPED.
INSTANTIATE_TEST_SUITE_P(Characters, PortTextClipTest,
                         ::testing::Values(ClipCase{u"ABCDEFGH", false}, ClipCase{u"AB\u2192CDEFG", true},
                                           ClipCase{u"AB\u30A2CDEFG", true}, ClipCase{u"ABC\uE000DEFG", true},
                                           ClipCase{u"AB\uFF21CDEFG", true}));

TEST_P(PortTextClipTest, OnlyCharactersThatNeedItAreClippedToTheRectangle)
{
    const ClipCase& c = GetParam();
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    const RECT rect{0, 0, 450, 1440}; // 30 x 96 pixels
    ASSERT_EQ(screen.drawText(0, 0, 0, &rect, c.text, CSPort::ToTerminator, nullptr, TA_TOP | TA_LEFT, nullptr), 1);
    EXPECT_GT(canvas.inkCount({0, 0, 30, 100}), 0);
    // The options argument above is 0, so any cut at pixel 30 comes from the characters
    // themselves. Ink to the right of it tells whether the text was clipped.
    int32_t outside = canvas.inkCount({30, 0, canvas.width(), canvas.height()});
    if (c.clipped)
        EXPECT_EQ(outside, 0);
    else
        EXPECT_GT(outside, 0);
    // The clip is restored afterwards.
    RECT box{};
    screen.getClipBox(box);
    EXPECT_EQ(box.right, 400 * 15);
}

TEST_F(PortFontTest, TextAlignmentIsRestoredAfterDrawing)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    // The context gets an alignment opposite to the one passed to drawText, so both using the
    // wrong one and failing to put it back would show.
    SetTextAlign(canvas.dc().m_hDC, TA_BASELINE | TA_RIGHT);
    ASSERT_EQ(screen.drawText(3000, 1000, 0, nullptr, u"abc", 3, nullptr, TA_TOP | TA_LEFT, nullptr), 1);
    EXPECT_EQ(GetTextAlign(canvas.dc().m_hDC), TA_BASELINE | TA_RIGHT);
    // Drawn from the top-left corner given, not right-aligned to it.
    RECT ink = canvas.inkBounds({0, 0, canvas.width(), canvas.height()});
    // 3000 twips are 200 pixels and 1000 twips are 66.7; the limits allow a pixel for rounding and
    // smoothing at the left edge.
    EXPECT_GE(ink.left, 199);
    EXPECT_GE(ink.top, 66);
}

TEST_F(PortFontTest, PositionedTextFollowsTheGivenWidths)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    // Two characters 2880 twips (192 pixels) apart.
    const int32_t widths[] = {2880, 300};
    ASSERT_EQ(screen.drawTextPositioned(0, 0, 0, nullptr, u"ll", 2, TA_TOP | TA_LEFT, widths, nullptr), 1);
    EXPECT_GT(canvas.inkCount({0, 0, 20, 100}), 0);
    EXPECT_EQ(canvas.inkCount({30, 0, 190, 100}), 0);
    EXPECT_GT(canvas.inkCount({190, 0, 215, 100}), 0);
}

TEST_F(PortFontTest, PositionedTextWithoutWidthsIsPlacedAsTheReferenceMeasuresIt)
{
    ASSERT_EQ(screen.selectFont(font, 0), 1);
    const std::u16string text = u"MMMMMMMMMM";
    ASSERT_EQ(screen.drawTextPositioned(0, 0, 0, nullptr, text.c_str(), static_cast<uint32_t>(text.size()),
                                        TA_TOP | TA_LEFT, nullptr, nullptr),
              1);
    SIZE extent = screen.getTextExtent(text.c_str(), static_cast<uint32_t>(text.size()));
    RECT ink = canvas.inkBounds({0, 0, canvas.width(), canvas.height()});
    // The last glyph ends where the printer's measure puts the text's end.
    EXPECT_NEAR(ink.right, screen.scaleX(extent.cx), 3);
}

// A print job through a port over the built-in printer's context.
class PortPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        // The fields mask tells the driver which members hold a request; here only paper size and
        // orientation do.
        DEVMODEW devmode{};
        devmode.dmSize = sizeof devmode;
        devmode.dmSpecVersion = DM_SPECVERSION;
        devmode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        devmode.dmPaperSize = DMPAPER_A4;
        devmode.dmOrientation = DMORIENT_PORTRAIT;
        ASSERT_TRUE(printer.CreateDC(u"WINSPOOL", u"Lumora Default Printer", nullptr, &devmode));
        port.init(&printer);
    }

    // The folder comes first because the variables below take their values from its path. In
    // destruction the port goes before the printer context it points to, and the folder goes last.
    TemporaryFolder folder;
    ScopedEnvironment cups{"LUMORA_CUPS", "off"};
    ScopedEnvironment temporary{"TMPDIR", folder.path().c_str()};
    ScopedEnvironment spool{"LUMORA_PRINT_OUTPUT_DIR", (folder.path() / "spool").c_str()};
    CDC printer;
    CSPort port;
};

TEST_F(PortPrintTest, AJobWritesItsPagesToTheOutputFile)
{
    std::u16string output;
    // Each byte becomes one UTF-16 unit, which suits a path of ASCII characters.
    for (char c : (folder.path() / "job.pdf").string())
        output.push_back(static_cast<char16_t>(c));
    ASSERT_TRUE(port.startDoc(u"Port test", output.c_str()));
    ASSERT_TRUE(port.startPage());
    EXPECT_TRUE(port.drawRectangle(1440, 1440, 2880, 2880));
    ASSERT_TRUE(port.endPage());
    ASSERT_TRUE(port.endDoc(false));
    std::ifstream pdf(folder.path() / "job.pdf", std::ios::binary);
    // The buffer starts as five zero characters, so a missing or shorter file fails the
    // comparison.
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(PortPrintTest, AnAbortedJobLeavesNoFile)
{
    std::u16string output;
    for (char c : (folder.path() / "aborted.pdf").string())
        output.push_back(static_cast<char16_t>(c));
    ASSERT_TRUE(port.startDoc(u"Port test", output.c_str()));
    ASSERT_TRUE(port.startPage());
    // The job is aborted while its page is still open, without an endPage, and the output file
    // must be gone all the same.
    EXPECT_TRUE(port.endDoc(true));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "aborted.pdf"));
}

TEST_F(PortPrintTest, PageGeometryIsTheSheetInTwips)
{
    int32_t dpi = printer.GetDeviceCaps(LOGPIXELSX);
    ASSERT_GT(dpi, 0);
    SIZE physical = port.getPhysicalSize();
    // A4 is 210 x 297 mm: 11906 x 16838 twips, to a device pixel.
    EXPECT_NEAR(physical.cx, 11906, 1440 / dpi + 1);
    EXPECT_NEAR(physical.cy, 16838, 1440 / dpi + 1);
    SIZE printable = port.getPrintableSize();
    POINT offset = port.getPrintableOffset();
    EXPECT_GE(offset.x, 0);
    EXPECT_GE(offset.y, 0);
    // The printable area lies inside the sheet, so its offset and size together may not pass the
    // physical size.
    EXPECT_LE(offset.x + printable.cx, physical.cx);
    EXPECT_LE(offset.y + printable.cy, physical.cy);
    EXPECT_EQ(printable, port.unscaleSize({printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES)}));
}

} // namespace
