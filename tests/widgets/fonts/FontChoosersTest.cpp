/*
 * Exercises the face, style and size combo boxes of the font choosers, mostly as real child
 * windows of a popup that the fixture creates. A test registers faces with a fake provider, fills
 * a combo from it and compares the listed texts, the item data and the selection with literal
 * expectations. Keyboard input is queued on an input driver and takes effect when the message loop
 * is pumped, after which the owner's recorded size reports are checked. The drawing test calls the
 * combo's draw method directly on a memory bitmap, and the last test compares the face list with a
 * real printer's enumeration.
 */
#include "widgets/fonts/CSFaceNameCombo.h"
#include "widgets/fonts/CSFontSizeCombo.h"
#include "widgets/fonts/CSFontStyleCombo.h"
#include "widgets/fonts/DeviceFontProvider.h"
#include "widgets/fonts/FakeFontProvider.h"

#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/SystemColors.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/nls/Locale.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The owner of the choosers: hears the sizes a size combo reports.
class FontChoosersTestParent : public CWnd {
public:
    // Holds the reported twips in order of arrival. Tests clear it before the step they measure,
    // since nothing else empties it.
    std::vector<int> sizes;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_FONTSIZE_CHANGED) {
            // WPARAM is unsigned, so the value goes through the signed INT_PTR first; a report of
            // -1 then comes back as -1.
            sizes.push_back(static_cast<int>(static_cast<INT_PTR>(wParam)));
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

// Leaves the entry's font type as its constructor sets it; a test that needs another type changes
// the style after the face has been built.
FontStyleEntry fontChoosersStyle(const char16_t* name, LONG weight, BYTE italic)
{
    FontStyleEntry style;
    style.styleName = name;
    style.weight = weight;
    style.italic = italic;
    return style;
}

class FontChoosersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // The resource handle, the event source and the renderer are shared beyond this fixture,
        // so their earlier values are kept here and put back in TearDown.
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        // Created after the driver and renderer are in place, so the window lives entirely under
        // them. TearDown likewise destroys it before the previous renderer returns.
        HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                      nullptr, nullptr);
        // Subclassing routes the window's messages through OnWndMsg, which is how the size reports
        // of a child combo get recorded.
        parent.SubclassWindow(window);
        SetFocus(window);
    }
    void TearDown() override
    {
        SetEventSource(previousSource);
        DestroyWindow(parent.m_hWnd);
        SetWindowRenderer(previousRenderer);
        AfxSetResourceHandle(previousResources);
    }
    // For a child window the menu argument carries the control id, the number by which the driver
    // later picks an item. The height of 200 includes the dropped-down list, not just the closed
    // box.
    HWND combo(DWORD type, int id)
    {
        return CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | type, 10, 10, 150, 200,
                               parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // Handles messages until none is left and then returns, because PeekMessageW does not wait.
    // Message filter hooks see a message first, and one they take is neither translated nor
    // dispatched.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    // Reads the texts back in list order, so comparing the result checks the sorting as well as
    // the content.
    static std::vector<std::u16string> items(const CComboBox& box)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }
    // Gives an empty string when nothing is selected, because GetCurSel is then -1 and no item
    // text is fetched.
    static std::u16string selected(const CComboBox& box)
    {
        CString text;
        if (box.GetCurSel() >= 0)
            box.GetLBText(box.GetCurSel(), text);
        return text.GetString();
    }
    // The driver and the renderer are installed by address, so TearDown has to put the previous
    // ones back before these members are destroyed.
    InputDriver driver;
    EventSource* previousSource = nullptr;
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
    HINSTANCE previousResources = nullptr;
    FontChoosersTestParent parent;
    FakeFontProvider fonts;
};

using Styles = std::vector<std::u16string>;

TEST_F(FontChoosersTest, StylesAreOrderedByWeightUprightFirstAndFilledOutWhenAFaceHasNoneOfItsOwn)
{
    struct Case {
        const char* what;
        FakeFontProvider::Face face;
        Styles listed;
    };
    // In the first case the weights arrive as 700, 400, 700, 400, 300 and must be listed as 300,
    // 400, 400, 700, 700, upright before italic where weights tie. The nameless case has three
    // styles and stays at three: Bold Italic is not added, as filling out applies to a face with
    // no styles or with one regular style.
    const std::vector<Case> cases = {
        {"an outline face in any enumeration order, a light style first",
         FakeFontProvider::trueTypeFace(u"Outline", {fontChoosersStyle(u"Bold Italic", 700, 1),
                                                     fontChoosersStyle(u"Italic", 400, 1),
                                                     fontChoosersStyle(u"Bold", 700, 0),
                                                     fontChoosersStyle(u"Regular", 400, 0),
                                                     fontChoosersStyle(u"Light", 300, 0)}),
         {u"Light", u"Regular", u"Italic", u"Bold", u"Bold Italic"}},
        {"nameless styles take the standard names",
         FakeFontProvider::trueTypeFace(u"Nameless", {fontChoosersStyle(u"", 700, 0), fontChoosersStyle(u"", 400, 1),
                                                      fontChoosersStyle(u"", 400, 0)}),
         {u"Regular", u"Italic", u"Bold"}},
        {"a bitmap face gets the four standard styles", FakeFontProvider::rasterFace(u"Bitmap", {13, 16}),
         {u"Regular", u"Italic", u"Bold", u"Bold Italic"}},
        {"a single regular style becomes the four standard ones",
         FakeFontProvider::trueTypeFace(u"Single", {fontChoosersStyle(u"Regular", 400, 0)}),
         {u"Regular", u"Italic", u"Bold", u"Bold Italic"}},
        {"a single bold style is kept alone",
         FakeFontProvider::trueTypeFace(u"OnlyBold", {fontChoosersStyle(u"Bold", 700, 0)}), {u"Bold"}},
        {"a device face's one regular style becomes the four standard ones", FakeFontProvider::deviceFace(u"Printer"),
         {u"Regular", u"Italic", u"Bold", u"Bold Italic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new provider for each case keeps the faces of earlier cases out of the lookup.
        FakeFontProvider provider;
        provider.addFace(c.face);
        CSFontStyleCombo styles;
        ASSERT_TRUE(styles.SubclassWindow(combo(CBS_DROPDOWNLIST, 4131)));
        styles.fillStyles(provider, c.face.family.faceName.c_str(), c.face.family.fontType);
        EXPECT_EQ(items(styles), c.listed);
        // The window is detached from the object before it is destroyed, so the next case can
        // create another combo with the same id.
        DestroyWindow(styles.UnsubclassWindow());
    }
}

TEST_F(FontChoosersTest, StylesOfAnotherFontTypeThanTheFacesAreLeftOut)
{
    FakeFontProvider::Face face = FakeFontProvider::trueTypeFace(
        u"Mixed", {fontChoosersStyle(u"Regular", 400, 0), fontChoosersStyle(u"Black", 900, 0)});
    // Index 1 is the Black style of weight 900. With its type changed it no longer matches the
    // TrueType request, which leaves one regular style, and that is expanded to the standard four.
    face.styles[1].fontType = DEVICE_FONTTYPE;
    fonts.addFace(face);
    CSFontStyleCombo styles;
    ASSERT_TRUE(styles.SubclassWindow(combo(CBS_DROPDOWNLIST, 4131)));
    styles.fillStyles(fonts, u"Mixed", TRUETYPE_FONTTYPE);
    EXPECT_EQ(items(styles), (Styles{u"Regular", u"Italic", u"Bold", u"Bold Italic"}));
}

TEST_F(FontChoosersTest, SelectStyleTakesTheNearestWeightWithTheSameSlant)
{
    fonts.addFace(FakeFontProvider::rasterFace(u"Bitmap", {13}));
    CSFontStyleCombo styles;
    ASSERT_TRUE(styles.SubclassWindow(combo(CBS_DROPDOWNLIST, 4131)));
    styles.fillStyles(fonts, u"Bitmap", RASTER_FONTTYPE);
    struct Case {
        LONG weight;
        BOOL italic;
        const char16_t* chosen;
    };
    // The slant is decided first and the weight second: 600 upright is 100 away from Bold and 200
    // from Regular, so Bold wins, while 400 italic gives Italic although Regular has the same
    // weight.
    for (const Case& c : {Case{700, TRUE, u"Bold Italic"}, Case{600, FALSE, u"Bold"}, Case{900, FALSE, u"Bold"},
                          Case{400, TRUE, u"Italic"}, Case{100, FALSE, u"Regular"}, Case{900, TRUE, u"Bold Italic"}}) {
        SCOPED_TRACE(testing::Message() << c.weight << " " << c.italic);
        styles.selectStyle(c.weight, c.italic);
        EXPECT_EQ(selected(styles), c.chosen);
    }
    // A refill keeps the style chosen before.
    styles.selectStyle(700, TRUE);
    // Filling rebuilds the list, so the earlier choice has to be found again by its style; without
    // that the selection would be lost whenever the face changes.
    styles.fillStyles(fonts, u"Bitmap", RASTER_FONTTYPE);
    EXPECT_EQ(selected(styles), u"Bold Italic");
}

TEST_F(FontChoosersTest, TheFontStateCarriesTheChosenStyleBothWays)
{
    fonts.addFace(FakeFontProvider::rasterFace(u"Bitmap", {13}));
    CSFontStyleCombo styles;
    ASSERT_TRUE(styles.SubclassWindow(combo(CBS_DROPDOWNLIST, 4131)));
    styles.fillStyles(fonts, u"Bitmap", RASTER_FONTTYPE);
    CSFontState state;
    // Weight and italic must both be marked valid for a style to be chosen; the last step of this
    // test drops one of them.
    state.mask = CSFontState::WeightValid | CSFontState::ItalicValid;
    state.weight = 700;
    // The extra 0x4 bit checks that an effect unrelated to italic does not disturb the choice.
    state.effects = CSFontState::ItalicEffect | 0x4;
    styles.setFontState(state);
    EXPECT_EQ(selected(styles), u"Bold Italic");

    // Item 0 is Regular, weight 400 and upright. The state read next starts with the italic effect
    // set, so the combo has to clear that bit actively, while 0x4 must survive.
    styles.SetCurSel(0);
    CSFontState read;
    read.effects = CSFontState::ItalicEffect | 0x4;
    styles.getFontState(read);
    EXPECT_EQ(read.mask, CSFontState::WeightValid | CSFontState::ItalicValid);
    EXPECT_EQ(read.weight, 400u);
    EXPECT_EQ(read.effects, 0x4u) << "only the italic effect follows the style";

    // The weight is still 700, but with italic not marked valid the style is ambiguous between
    // Bold and Bold Italic, so the selection is removed rather than guessed.
    state.mask = CSFontState::WeightValid;
    styles.setFontState(state);
    EXPECT_EQ(styles.GetCurSel(), -1) << "a style not fully set shows none";
}

TEST_F(FontChoosersTest, TypedAndPickedSizesReachTheOwnerInTwips)
{
    CSFontSizeCombo sizes;
    ASSERT_TRUE(sizes.SubclassWindow(combo(CBS_DROPDOWN, 4129)));
    sizes.fillSizes(fonts, nullptr);
    struct Case {
        const char16_t* typed;
        std::vector<int> sent;
    };
    // A report follows each keystroke that leaves a usable text. Typing 10.5 passes through 1, 10,
    // 10. and 10.5, which gives 20, 200, 200 and 210 twips at 20 to the point. Zero and letters
    // send nothing, whereas a lone space counts as empty and sends -1.
    for (const Case& c : {Case{u"12", {20, 240}}, Case{u"10.5", {20, 200, 200, 210}}, Case{u"0", {}},
                          Case{u"ab", {}}, Case{u" 9 ", {-1, 180, 180}}}) {
        SCOPED_TRACE(std::string(CString(c.typed).ToUtf8()));
        sizes.SetWindowText(u"");
        // Cleared after the text is reset, so that a report caused by the reset itself cannot be
        // counted for this case.
        parent.sizes.clear();
        // Typed characters go to the window with the focus, so the combo needs it before the input
        // is pumped.
        SetFocus(sizes.m_hWnd);
        driver.type(c.typed);
        pump();
        EXPECT_EQ(parent.sizes, c.sent);
    }
    // Clearing the text sends -1.
    driver.type(u"\b\b\b");
    // The backspaces are only queued at this point, so clearing the record here loses nothing. The
    // last case left a 9 between two spaces, three characters, and three backspaces empty it.
    parent.sizes.clear();
    pump();
    EXPECT_EQ(std::u16string(sizes.GetWindowText().GetString()), u"");
    ASSERT_FALSE(parent.sizes.empty());
    EXPECT_EQ(parent.sizes.back(), -1);
    parent.sizes.clear();
    // Picking an item from the list makes a single report, 72 * 20 = 1440, unlike typing, which
    // reports step by step.
    driver.pick(4129, u"72");
    pump();
    EXPECT_EQ(parent.sizes, std::vector<int>{1440});
}

TEST_F(FontChoosersTest, SizeTextsReadBackAsTwips)
{
    CSFontSizeCombo sizes;
    ASSERT_TRUE(sizes.SubclassWindow(combo(CBS_DROPDOWN, 4129)));
    struct Case {
        const char16_t* text;
        int twips;
    };
    // The negative results are codes: -1 for an empty text and -2 for one that is no number. Zero
    // and negative numbers both give 0, and a number too large for an int is held at INT_MAX
    // instead of wrapping.
    for (const Case& c : {Case{u"10.5", 210}, Case{u"12", 240}, Case{u"ab", -2}, Case{u"", -1}, Case{u"0", 0},
                          Case{u"-3", 0}, Case{u"99999999999999", INT_MAX}}) {
        SCOPED_TRACE(std::string(CString(c.text).ToUtf8()));
        sizes.SetWindowText(c.text);
        EXPECT_EQ(sizes.getTwips(), c.twips);
    }
    sizes.fillSizes(fonts, nullptr);
    // The value divided by 20 gives the text, so 190 shows as 9.5. The order matters, because the
    // selection check after the loop relies on 240 being set last.
    for (auto [twips, shown] : {std::pair{210, u"10.5"}, std::pair{190, u"9.5"}, std::pair{240, u"12"}}) {
        sizes.setTwips(twips);
        EXPECT_EQ(std::u16string(sizes.GetWindowText().GetString()), shown);
        EXPECT_EQ(sizes.m_nTwips, twips);
    }
    EXPECT_EQ(selected(sizes), u"12") << "a listed size is selected";
}

TEST_F(FontChoosersTest, ABitmapFaceListsItsOwnSizesInOrderAndOtherFacesTheStandardOnes)
{
    // At 96 pixels per inch a height becomes pixels * 1440 / 96 twips: 13 gives 195, 14 gives 210
    // and 16 gives 240. The sizes come unsorted and with 13 twice, yet must be listed ascending
    // and once.
    fonts.addFace(FakeFontProvider::rasterFace(u"Bitmap", {16, 13, 14, 13}));
    fonts.addFace(FakeFontProvider::trueTypeFace(u"Outline", {fontChoosersStyle(u"Regular", 400, 0)}));
    fonts.addFace(FakeFontProvider::deviceFace(u"Printer"));
    fonts.setPixelsPerInchY(96);
    CSFontSizeCombo sizes;
    ASSERT_TRUE(sizes.SubclassWindow(combo(CBS_DROPDOWN, 4129)));
    // The standard sizes depend on the user's language, so the locale is fixed here to make the
    // list predictable on any machine.
    ScopedEnvironment language("LC_ALL", "en_US.UTF-8");
    sizes.fillSizes(fonts, u"Bitmap");
    EXPECT_EQ(items(sizes), (Styles{u"10", u"10.5", u"12"}));
    std::vector<LRESULT> data;
    for (int i = 0; i < sizes.GetCount(); ++i)
        data.push_back(sizes.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
    // The 13 pixel size is 9.75 points and is shown as 10, but its item data keeps the exact 195
    // twips. Reading the size back from the text would give 200.
    EXPECT_EQ(data, (std::vector<LRESULT>{195, 210, 240}));
    EXPECT_EQ(sizes.m_nLogPixelsY, 96);

    const Styles standard{u"8", u"9", u"10", u"11", u"12", u"14", u"16", u"18",
                          u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};
    for (const char16_t* face : {u"Outline", u"Printer"}) {
        sizes.fillSizes(fonts, face);
        EXPECT_EQ(items(sizes), standard);
    }
    ScopedEnvironment japanese("LC_ALL", "ja_JP.UTF-8");
    sizes.fillSizes(fonts, u"Outline");
    // The expected list comes from the shared table for the current language, so the checks below
    // on its length and on 10.5 at index 3 prove that the Japanese list really differs from the
    // English one.
    std::vector<std::u16string> expected = FontEnumerationContext::standardSizes(GetUserDefaultLangID());
    EXPECT_EQ(items(sizes), expected);
    // Stops the test when the length is wrong, since the following line indexes the list.
    ASSERT_EQ(items(sizes).size(), 17u);
    EXPECT_EQ(items(sizes)[3], u"10.5");
    EXPECT_EQ(sizes.SendMessage(CB_GETITEMDATA, 3), 210);
}

TEST_F(FontChoosersTest, FacesAreListedOnceOutlineFirstWithoutMacintoshOnesAndCarryTheirRecords)
{
    auto face = [](const char16_t* name, DWORD type, BYTE charSet = ANSI_CHARSET, BYTE pitch = VARIABLE_PITCH) {
        FakeFontProvider::Face made;
        made.family.faceName = name;
        made.family.fontType = type;
        made.family.pitchAndFamily = pitch;
        made.charSet = charSet;
        return made;
    };
    // The repeated names check which type survives a merge: TrueType stays when a device or raster
    // entry follows, while raster gives way to device. The order of adding matters, because the
    // second entry is the one that may or may not replace the first.
    fonts.addFace(face(u"Stays TrueType", TRUETYPE_FONTTYPE));
    fonts.addFace(face(u"Stays TrueType", DEVICE_FONTTYPE));
    fonts.addFace(face(u"Becomes Device", RASTER_FONTTYPE));
    fonts.addFace(face(u"Becomes Device", DEVICE_FONTTYPE));
    fonts.addFace(face(u"Outline Kept", TRUETYPE_FONTTYPE));
    fonts.addFace(face(u"Outline Kept", RASTER_FONTTYPE));
    fonts.addFace(face(u"Macintosh", TRUETYPE_FONTTYPE, MAC_CHARSET));
    fonts.addFace(face(u"Courier Fixed", RASTER_FONTTYPE, ANSI_CHARSET, FIXED_PITCH));
    CSFaceNameCombo faces;
    ASSERT_TRUE(faces.SubclassWindow(combo(CBS_DROPDOWN, 4128)));
    faces.fillFaceNames(fonts);
    // Eight entries shrink to four: three names were doubled and the face with the Macintosh
    // character set is dropped. The list is in order of name, not of adding.
    EXPECT_EQ(items(faces), (Styles{u"Becomes Device", u"Courier Fixed", u"Outline Kept", u"Stays TrueType"}));
    std::vector<DWORD> types;
    for (int i = 0; i < faces.GetCount(); ++i)
        types.push_back(faces.faceRecord(i)->fontType);
    EXPECT_EQ(types, (std::vector<DWORD>{DEVICE_FONTTYPE, RASTER_FONTTYPE, TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE}));
    // Four faces occupy indexes 0 to 3, so index 4 is just past the end and must give null rather
    // than a stray record.
    EXPECT_EQ(faces.faceRecord(4), nullptr);

    faces.selectFaceName(u"outline kept");
    EXPECT_EQ(selected(faces), u"Outline Kept") << "found ignoring case";
    // The text is shown even though no face matches, so a document's missing font stays visible
    // while the selection is -1.
    faces.selectFaceName(u"Outline");
    EXPECT_EQ(faces.GetCurSel(), -1) << "a prefix is no face";
    EXPECT_EQ(std::u16string(faces.GetWindowText().GetString()), u"Outline");

    // A refill keeps the text shown, by prefix.
    faces.selectFaceName(u"Courier Fixed");
    // The flag has no effect on the list already shown; it is applied by the next fill, which
    // leaves out faces that are not fixed pitch.
    faces.m_bFixedPitchOnly = 1;
    faces.fillFaceNames(fonts);
    EXPECT_EQ(items(faces), Styles{u"Courier Fixed"});
    EXPECT_EQ(selected(faces), u"Courier Fixed");
}

TEST_F(FontChoosersTest, AFaceItemIsDrawnWithItsKindsMarkAndItsNameAfterIt)
{
    // This combo never gets a window. The marks' picture must therefore be loaded by construction
    // alone, and the draw and measure methods must work without a handle.
    CSFaceNameCombo faces;
    ASSERT_TRUE(faces.m_glyphs.GetSafeHandle()) << "the marks' picture loads";
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory context, which starts out with a
    // monochrome bitmap and would produce another one.
    HBITMAP picture = CreateCompatibleBitmap(screen, 200, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, picture);
    // Dark pixels in a part of the row.
    auto darkIn = [&](int left, int right) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            for (int y = 0; y < 15; ++y) {
                const COLORREF pixel = GetPixel(memory, x, y);
                // A pixel is dark when its three channels add up to less than 200; white adds up
                // to 765. The selected case therefore relies on the highlight colour not being
                // that dark itself.
                dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200 ? 1 : 0;
            }
        return dark;
    };
    struct Case {
        DWORD fontType;
        bool selected;
        bool marked;
    };
    for (const Case& c : {Case{TRUETYPE_FONTTYPE, false, true}, Case{DEVICE_FONTTYPE, false, true},
                          Case{RASTER_FONTTYPE, false, false}, Case{TRUETYPE_FONTTYPE, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.fontType << " " << c.selected);
        SetBkColor(memory, RGB(255, 255, 255));
        FontFamilyEntry record;
        record.faceName = u"Serif";
        record.fontType = c.fontType;
        DRAWITEMSTRUCT draw;
        draw.hDC = memory;
        draw.rcItem = RECT{0, 0, 200, 16};
        draw.itemState = c.selected ? ODS_SELECTED : 0;
        // The item data is a pointer to the face's record, from which the name and the type are
        // drawn, so the record has to outlive the call.
        draw.itemData = reinterpret_cast<ULONG_PTR>(&record);
        faces.DrawItem(&draw);
        // Column 190 lies far to the right of the short name and shows the bare background of the
        // row.
        EXPECT_EQ(GetPixel(memory, 190, 8), c.selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
        EXPECT_EQ(darkIn(0, 16) > 0, c.marked) << "the mark";
        const COLORREF ground = c.selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
        int inked = 0;
        // Counts pixels that differ from the background instead of dark ones, because text on a
        // highlighted row may be light. Columns before 22 are skipped so that the mark is not
        // taken for the name.
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 16; ++y)
                inked += GetPixel(memory, x, y) != ground && x >= 22 ? 1 : 0;
        EXPECT_GT(inked, 0) << "the name, 22 pixels in";
        EXPECT_EQ(darkIn(16, 22), 0) << "nothing between the mark and the name";
    }
    // A bitmap must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
    MEASUREITEMSTRUCT measure;
    faces.MeasureItem(&measure);
    // The row is at least 15 pixels high and grows with the character height once that exceeds 15.
    EXPECT_EQ(measure.itemHeight, static_cast<UINT>(std::max(15, CSFaceNameToolbarCombo::s_itemCharHeight)));
}

TEST_F(FontChoosersTest, TheDeviceProvidersFacesAreThoseThePrinterListsFor)
{
    std::unique_ptr<Printer> printer = createDefaultPrinter(1);
    ASSERT_TRUE(printer);
    CDC dc;
    // An information context is enough to enumerate fonts and starts no print job.
    ASSERT_TRUE(printer->createIC(dc));
    VARIANT listed;
    VariantInit(&listed);
    FontEnumerationContext context(dc.GetSafeHdc());
    ASSERT_EQ(context.enumerateFontFamilies(listed), 1);
    Styles expected;
    // Stays -1 if the bound cannot be read; the loop then runs zero times and the check for a
    // non-empty list fails.
    LONG upper = -1;
    (void)SafeArrayGetUBound(listed.parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        BSTR text = nullptr;
        // The array hands out a copy of the string that the caller owns, so it is freed once its
        // text is in the vector.
        ASSERT_TRUE(SUCCEEDED(SafeArrayGetElement(listed.parray, &i, &text)));
        expected.emplace_back(text);
        SysFreeString(text);
    }
    VariantClear(&listed);
    CSFaceNameCombo faces;
    ASSERT_TRUE(faces.SubclassWindow(combo(CBS_DROPDOWN, 4128)));
    faces.fillFaceNames(&dc);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(items(faces), expected);

    // Its styles and sizes come from the same fonts.
    DeviceFontProvider provider(dc.GetSafeHdc());
    const std::u16string first = expected.front();
    EXPECT_FALSE(provider.styles(first).empty());
    // A face the device has is its own substitute. An unknown one has no styles but still gets a
    // usable name, different from the one asked for.
    EXPECT_EQ(provider.substituteFor(first), first);
    EXPECT_TRUE(provider.styles(u"No Such Face Anywhere").empty());
    const std::u16string standIn = provider.substituteFor(u"No Such Face Anywhere");
    EXPECT_FALSE(standIn.empty());
    EXPECT_NE(standIn, u"No Such Face Anywhere");
}

} // namespace
