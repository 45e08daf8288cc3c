/*
 * Runs CSDialog over small test templates and checks its font substitution, caption help button,
 * themed tab background, keyboard handling and list filling. CSDialogTestDialog counts calls and
 * copies window state while the window exists, because after a modal run there is no window left
 * to ask. Modal tests feed a script through the fixture's runModal; modeless ones call Create,
 * send messages themselves and end with DestroyWindow. The dialog font and the theme provider are
 * process-wide, so a test that sets one relies on the fixture's TearDown to clear it.
 */
#include "widgets/dialogs/CSDialog.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "tests/widgets/dialogs/DialogBaseFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace dialogbasetest;

namespace {

// A dialog of the test templates that records what it went through.
class CSDialogTestDialog : public CSDialog {
public:
    explicit CSDialogTestDialog(UINT id) : CSDialog(id, nullptr) {}

    CString m_name;
    int inits = 0;
    int applies = 0;
    int commandHelps = 0;
    int cancels = 0;
    std::u16string initFace;
    // Stays -1 when the template has no list box, which keeps that case apart from an empty list,
    // 0.
    int listed = -1;
    // Written only by OnInitDialog, so read it only after a run that got that far.
    RECT initClient;
    // Zero and the two null pointers below stand for a dialog without a tab pane. A test that
    // wants one sets all three before Create, so that the overrides already answer with them while
    // the window is being made.
    UINT tab = 0;
    const UINT* transparent = nullptr;
    const UINT* painted = nullptr;

    // The base runs first, so the font, client size and list count recorded here are what it left
    // behind. Its result is passed on unchanged, because it tells the dialog manager whether to
    // set the initial focus.
    BOOL OnInitDialog() override
    {
        ++inits;
        BOOL result = CSDialog::OnInitDialog();
        // Zeroed, so initFace ends up empty if the dialog has no font of its own.
        LOGFONTW font{};
        if (CFont* made = GetFont())
            made->GetLogFont(&font);
        initFace = font.lfFaceName;
        GetClientRect(&initClient);
        if (HWND list = GetDlgItem(ListId))
            listed = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        return result;
    }
    UINT getTabControlID() override { return tab; }
    const UINT* getTransparentControls() override { return transparent; }
    const UINT* getTabBackgroundControls() override { return painted; }
    using CSDialog::backgroundBrushes;
    using CSDialog::themedBackground;

protected:
    // Of the test templates only the Help one has the name edit; the others skip the exchange and
    // leave m_name empty.
    void DoDataExchange(CDataExchange* exchange) override
    {
        if (GetDlgItem(NameEditId))
            DDX_Text(exchange, NameEditId, m_name);
    }
    // Apply ends the dialog with 77, a value apart from IDOK (1) and IDCANCEL (2), so a test can
    // tell which button closed it. There is no UpdateData on this path, so typed text does not
    // reach m_name. Returning TRUE stops further routing; other commands go to the base.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        if (id != static_cast<UINT>(ApplyButtonId) || code != BN_CLICKED)
            return CSDialog::OnCmdMsg(id, code);
        ++applies;
        EndDialog(77);
        return TRUE;
    }
    // Only counts the help request and still hands it on, so the base's handling is not changed by
    // being watched.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_COMMANDHELP)
            ++commandHelps;
        return CSDialog::OnWndMsg(message, wParam, lParam, result);
    }
    void OnCancel() override
    {
        ++cancels;
        CSDialog::OnCancel();
    }
};

// Visual styles that paint the tab pane in one colour, or fail to.
class CSDialogTestThemes : public UxThemeProvider {
public:
    // A COLORREF keeps red in the low byte: here red 10, green 200, blue 30.
    static constexpr COLORREF Pane = 0x001EC80A;
    bool failDrawing = false;
    std::u16string openedClass;
    int part = 0;
    int state = 0;
    // Opened minus closed themes; zero again means that each open was matched by a close.
    int open = 0;

    HTHEME openThemeData(HWND, LPCWSTR classList) override
    {
        openedClass = classList;
        ++open;
        // No method here looks at the handle it is given, so the value only has to be non-null to
        // count as an opened theme.
        return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(0x7A8));
    }
    HRESULT closeThemeData(HTHEME) override
    {
        --open;
        return S_OK;
    }
    HRESULT drawThemeBackground(HTHEME, HDC dc, int drawnPart, int drawnState, const RECT* rect, const RECT*) override
    {
        // Recorded before the failure check, so the request is known even when drawing is made to
        // fail.
        part = drawnPart;
        state = drawnState;
        if (failDrawing)
            return E_FAIL;
        HBRUSH brush = CreateSolidBrush(Pane);
        FillRect(dc, rect, brush);
        DeleteObject(brush);
        return S_OK;
    }
};

// The colour a brush paints, as filled into a small image.
COLORREF csDialogTestBrushColour(HBRUSH brush)
{
    HDC display = GetDC(nullptr);
    HDC screen = CreateCompatibleDC(display);
    // Made compatible with the display, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and an image compatible with that would lose the colour.
    HBITMAP image = CreateCompatibleBitmap(display, 4, 4);
    ReleaseDC(nullptr, display);
    HGDIOBJ previous = SelectObject(screen, image);
    RECT all{0, 0, 4, 4};
    FillRect(screen, &all, brush);
    COLORREF colour = GetPixel(screen, 1, 1);
    // The image has to be selected out before DeleteObject, which cannot delete a bitmap that a DC
    // still holds.
    SelectObject(screen, previous);
    DeleteObject(image);
    DeleteDC(screen);
    return colour;
}

RECT csDialogTestScreenRect(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

class CSDialogTest : public DialogBaseFixture {};

} // namespace

// With the fixture's font settings cleared, the dialog keeps the template's face and is sized in
// that font's units.
TEST_F(CSDialogTest, WithoutADialogFontDoModalIsTheFrameworksRun)
{
    // DoModal is called directly, not through runModal, so no driver is installed. The run ends
    // before OnInitDialog, hence the count of 0.
    CSDialogTestDialog idle(HelpDialogId);
    EXPECT_EQ(idle.DoModal(), IDCANCEL) << "no event source: cancelled at once";
    EXPECT_EQ(idle.inits, 0);

    CSDialogTestDialog dialog(HelpDialogId);
    EXPECT_EQ(runModal(dialog, "type Zed\nkey Enter\n"), IDOK);
    EXPECT_EQ(dialog.m_name, CString(u"Zed"));
    EXPECT_EQ(dialog.initFace, TemplateFace) << "the template's own font";
    // At 6 by 13 base units, 186 by 92 dialog units give 279 by 150 pixels: 92 * 13 / 8 is 149.5,
    // and MulDiv rounds the half up.
    EXPECT_EQ(dialog.initClient.right, MulDiv(186, 6, 4));
    EXPECT_EQ(dialog.initClient.bottom, MulDiv(92, 13, 8));

    CSDialogTestDialog missing(MissingDialogId);
    EXPECT_EQ(runModal(missing, "key Enter\n"), -1);
}

// The face and the layout must both follow the set font. Checking the client size as well as the
// face catches a dialog that shows the new font but is still laid out for the old one.
TEST_F(CSDialogTest, WithADialogFontTheDialogRunsFromACopyWithThatFont)
{
    // The size has to stay 9, as the fixture pins base units for this face at that size only.
    DialogFontSettings::getInstance()->setFont(CString(NarrowTallFace), 9);
    CSDialogTestDialog dialog(HelpDialogId);
    EXPECT_EQ(runModal(dialog, "type Ann\nkey Enter\n"), IDOK);
    EXPECT_EQ(dialog.m_name, CString(u"Ann"));
    EXPECT_EQ(dialog.initFace, NarrowTallFace);
    // At 5 by 15 base units the same template becomes 233 by 173 pixels (232.5 and 172.5, rounded
    // up), against 279 by 150 in its own font. One side shrinks and the other grows, so swapped
    // factors would show.
    EXPECT_EQ(dialog.initClient.right, MulDiv(186, 5, 4)) << "laid out in the set font's units";
    EXPECT_EQ(dialog.initClient.bottom, MulDiv(92, 15, 8));

    // A second run of the same object makes its copy again.
    EXPECT_EQ(runModal(dialog, "key Escape\n"), IDCANCEL);
    EXPECT_EQ(dialog.initFace, NarrowTallFace);

    CSDialogTestDialog idle(HelpDialogId);
    EXPECT_EQ(idle.DoModal(), IDCANCEL);
    EXPECT_EQ(idle.inits, 0);
}

TEST_F(CSDialogTest, WithADialogFontAMissingTemplateIsMinusOneWithoutAWindow)
{
    DialogFontSettings::getInstance()->setFont(CString(NarrowTallFace), 9);
    // The top window is compared before and after, since a window made and left behind would come
    // to the front of the order.
    HWND topBefore = GetTopWindow(nullptr);
    CSDialogTestDialog missing(MissingDialogId);
    EXPECT_EQ(runModal(missing, "key Enter\n"), -1);
    EXPECT_EQ(missing.inits, 0);
    EXPECT_EQ(GetTopWindow(nullptr), topBefore) << "no window was made";
}

TEST_F(CSDialogTest, AFaceOf32CharactersLeavesTheTemplatesFont)
{
    // Longer than the 31 characters lfFaceName can hold before its terminating null, so the face
    // cannot be put into a LOGFONTW whole.
    DialogFontSettings::getInstance()->setFont(CString(u"Dialog Base Test Face Far Too Lon"), 9);
    CSDialogTestDialog dialog(HelpDialogId);
    EXPECT_EQ(runModal(dialog, "key Enter\n"), IDOK) << "the dialog still runs";
    EXPECT_EQ(dialog.initFace, TemplateFace);
}

TEST_F(CSDialogTest, TheHelpButtonBecomesTheCaptionsHelpButton)
{
    auto pixels = [](LONG left, LONG top, LONG right, LONG bottom) {
        // Uses the base units pinned for the template's face, so the expected rectangles match the
        // dialog's own layout.
        return DialogUnitsToPixels(RECT{left, top, right, bottom}, DialogBaseUnits{6, 13});
    };
    const RECT okAt85 = pixels(85, 71, 125, 85);
    const RECT cancelAt130 = pixels(130, 71, 170, 85);
    // Help ends at 170 units and Cancel at 125. The 45 units between them are 67.5 pixels at 6/4,
    // so both edges are converted to pixels first and then subtracted, instead of rounding the
    // distance by itself.
    const LONG dx = pixels(130, 71, 170, 85).right - pixels(85, 71, 125, 85).right;
    auto moved = [](RECT rect, LONG by) { return RECT{rect.left + by, rect.top, rect.right + by, rect.bottom}; };
    struct Case {
        UINT id;
        bool hasHelp;
        RECT ok;
        RECT cancel;
    };
    const Case cases[] = {
        // OK and Cancel end left of Help: both move right by the difference of the right edges.
        {HelpDialogId, true, moved(pixels(40, 71, 80, 85), dx), moved(okAt85, dx)},
        // They end right of Help already: only Help goes.
        {HelpLeftDialogId, true, okAt85, cancelAt130},
        // No Help: nothing changes.
        {PlainDialogId, false, okAt85, cancelAt130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CSDialogTestDialog dialog(c.id);
        ASSERT_TRUE(dialog.Create(c.id, nullptr));
        EXPECT_EQ((dialog.GetExStyle() & WS_EX_CONTEXTHELP) != 0, c.hasHelp);
        if (c.hasHelp) {
            // Reads the button's own style bit. IsWindowVisible would also be false whenever the
            // dialog itself is hidden, and so would prove nothing about the button.
            EXPECT_FALSE(GetWindowLongW(dialog.GetDlgItem(HelpButtonId), GWL_STYLE) & WS_VISIBLE);
        }
        RECT ok = csDialogTestScreenRect(dialog.GetDlgItem(IDOK));
        RECT cancel = csDialogTestScreenRect(dialog.GetDlgItem(IDCANCEL));
        // Window rectangles are in screen coordinates, while the template places controls relative
        // to the client area.
        dialog.ScreenToClient(&ok);
        dialog.ScreenToClient(&cancel);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(cancel, c.cancel);
        dialog.DestroyWindow();
    }
}

// The counters add up over the whole test, so the second block also proves that closing asks for
// no help and that the help command cancelled nothing.
TEST_F(CSDialogTest, TheCaptionsHelpCommandAsksForTheDialogsTopicOnce)
{
    CSDialogTestDialog dialog(HelpDialogId);
    ASSERT_TRUE(dialog.Create(HelpDialogId, nullptr));
    EXPECT_EQ(dialog.m_nIDHelp, HelpDialogId) << "the topic is the template's";
    // The low four bits are the system's own and do not change the command.
    dialog.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP | 0x2, 0);
    EXPECT_EQ(dialog.commandHelps, 1);
    EXPECT_EQ(dialog.cancels, 0);
    // Other commands take the default handling: the close box cancels.
    dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(dialog.commandHelps, 1);
    dialog.DestroyWindow();
}

// Three dialogs are made from the same template: without themes, with a pane that draws, and with
// one that fails to. Each is destroyed before the provider changes, so one dialog sees one state
// throughout.
TEST_F(CSDialogTest, ControlsOnATabPaneTakeThePanesBackgroundWhileThemesAreActive)
{
    // Both lists end with a zero id. The painted one names a control the template lacks, to show
    // that a gap does not stop the dialog or shift the entries after it.
    static const UINT transparent[] = {TransparentId, 0};
    static const UINT painted[] = {PaintedId, MissingPaintedId, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    auto colourOf = [dc](CSDialogTestDialog& dialog, int id, UINT message) {
        // Set before each message, so that a later GetBkMode shows what this one message did and
        // not what an earlier one left in the shared DC.
        SetBkMode(dc, OPAQUE);
        return reinterpret_cast<HBRUSH>(SendMessageW(dialog.m_hWnd, message, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(dialog.GetDlgItem(id))));
    };
    auto make = [&](CSDialogTestDialog& dialog) {
        dialog.tab = PaneId;
        dialog.transparent = transparent;
        dialog.painted = painted;
        return dialog.Create(TabDialogId, nullptr);
    };

    // Themes off: every control keeps the default colours.
    {
        CSDialogTestDialog dialog(TabDialogId);
        ASSERT_TRUE(make(dialog));
        EXPECT_FALSE(dialog.themedBackground());
        EXPECT_EQ(colourOf(dialog, TransparentId, WM_CTLCOLORSTATIC), nullptr);
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        dialog.DestroyWindow();
    }

    CSDialogTestThemes themes;
    // From here on the process uses the local themes object, which therefore has to outlive the
    // dialogs below.
    getUxTheme().setProvider(&themes);
    {
        CSDialogTestDialog dialog(TabDialogId);
        ASSERT_TRUE(make(dialog));
        EXPECT_TRUE(dialog.themedBackground());
        EXPECT_EQ(themes.openedClass, u"TAB");
        EXPECT_EQ(themes.part, 9);
        EXPECT_EQ(themes.state, 1);
        EXPECT_EQ(themes.open, 0) << "the theme is closed again";

        // The hollow brush leaves the control's area unpainted, and the transparent mode lets the
        // pane show between the letters; one without the other would still leave a box behind the
        // text.
        EXPECT_EQ(colourOf(dialog, TransparentId, WM_CTLCOLORSTATIC), GetStockObject(NULL_BRUSH));
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

        HBRUSH brush = colourOf(dialog, PaintedId, WM_CTLCOLORSTATIC);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(GetBkMode(dc), OPAQUE) << "a painted control's background mode is left alone";
        // Compares the brush's painted colour, because the handle alone would not show that the
        // pane was drawn into it.
        EXPECT_EQ(csDialogTestBrushColour(brush), CSDialogTestThemes::Pane);
        ASSERT_NE(dialog.backgroundBrushes(), nullptr);
        // Brushes are stored by position in the painted list: index 0 is PaintedId, 1 the missing
        // control, 2 the closing zero.
        EXPECT_EQ(dialog.backgroundBrushes()[1], nullptr) << "the listed control that is missing";
        EXPECT_EQ(dialog.backgroundBrushes()[2], nullptr) << "the end of the array";
        EXPECT_EQ(colourOf(dialog, IDOK, WM_CTLCOLORBTN), nullptr) << "an unlisted control";
        dialog.DestroyWindow();
    }

    // The pane cannot be drawn: no brushes and the normal colours.
    themes.failDrawing = true;
    {
        CSDialogTestDialog dialog(TabDialogId);
        ASSERT_TRUE(make(dialog));
        EXPECT_FALSE(dialog.themedBackground());
        EXPECT_EQ(dialog.backgroundBrushes(), nullptr);
        EXPECT_EQ(colourOf(dialog, TransparentId, WM_CTLCOLORSTATIC), nullptr);
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        dialog.DestroyWindow();
    }
    DeleteDC(dc);
}

// Focus starts in the name edit, the first tab stop, and one tab moves it to Apply. The steps
// depend on that order in the fixture's Help template.
TEST_F(CSDialogTest, ADialogDrivenByKeysMnemonicsAndClicks)
{
    struct Case {
        const char* steps;
        INT_PTR result;
        const char16_t* name;
    };
    const Case cases[] = {
        // Alt and the Apply button's letter press it.
        {"key Alt+A\n", 77, u""},
        // The label's letter moves to the edit after it.
        {"tab\nkey Alt+N\ntype Bo\nkey Enter\n", IDOK, u"Bo"},
        // A plain letter is a mnemonic where the focus takes no characters ...
        {"tab\ntype a\n", 77, u""},
        // ... and text where it does.
        {"type a\nkey Enter\n", IDOK, u"a"},
        // The hidden Help button has none.
        {"key Alt+H\ntype Lee\nkey Escape\n", IDCANCEL, u""},
        {"type Kim\nclick 1\n", IDOK, u"Kim"},
        {"click 1003\n", 77, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        CSDialogTestDialog dialog(HelpDialogId);
        EXPECT_EQ(runModal(dialog, c.steps), c.result);
        // Only the runs that end with OK carry the text over. Escape and Apply leave the name
        // empty, even after "Lee" was typed.
        EXPECT_EQ(dialog.m_name, CString(c.name));
        EXPECT_EQ(dialog.applies, c.result == 77 ? 1 : 0);
    }
}

TEST_F(CSDialogTest, TheTemplatesInitialisationDataFillsItsListsWithOrWithoutAFont)
{
    // The plain pass has to come first: a font once set stays until TearDown, so the other order
    // would run both passes with it.
    for (bool substituted : {false, true}) {
        SCOPED_TRACE(substituted);
        if (substituted)
            DialogFontSettings::getInstance()->setFont(CString(NarrowTallFace), 9);
        CSDialogTestDialog modal(ListDialogId);
        EXPECT_EQ(runModal(modal, "key Enter\n"), IDOK);
        // The count was taken in OnInitDialog, so the lists were filled by then.
        EXPECT_EQ(modal.listed, 2);
        EXPECT_EQ(modal.initFace, substituted ? NarrowTallFace : TemplateFace);

        CSDialogTestDialog modeless(ListDialogId);
        ASSERT_TRUE(modeless.Create(ListDialogId, nullptr));
        EXPECT_EQ(modeless.listed, 2);
        char16_t second[16] = {};
        // List indexes start at 0, so 1 asks for the second entry and checks the order as well as
        // the count.
        SendDlgItemMessageW(modeless.m_hWnd, ListId, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(second));
        EXPECT_EQ(std::u16string(second), u"beta");
        modeless.DestroyWindow();
    }
}
