/*
 * Checks a resizable dialog against real windows: a sample dialog registers four controls, the
 * test opens it, resizes it and compares where the controls and the frame end up. A fixture gives
 * each test a scratch registry, an application object and the resource handle, and puts the global
 * state back afterwards. Opening a dialog takes two steps, creation and then a drain of the
 * message queue, because the saved rectangle is restored by a message the dialog posts to itself.
 * Rectangles are measured on the fresh dialog first and every later expectation is computed from
 * them, so no test depends on the pixel size of the template. Two tests do not use a modeless
 * window alone: one runs the dialog modally from an input script, the other also inspects the
 * creation style.
 */
#include "widgets/resize/CSResizeDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr UINT csResizeSampleTemplate = 4190;
constexpr int csResizeSampleList = 1000;
constexpr int csResizeSampleDivider = 1001;
// Built from three parts that must stay in step: the name given to SetRegistryKey in SetUp, the
// application name "ResizeTests" and the section "Tests" that the sample passes to its base class.
const std::u16string csResizeProfileKey = u"Software\\Lumora Tests\\ResizeTests\\Tests";

// The sample dialog, laid out as its users lay theirs out: the list fills
// it, the divider stretches along the bottom, OK and Cancel keep to the
// bottom right. It remembers where its controls were when OK was pressed.
class CSResizeDialogTestSample : public CSResizeDialog {
public:
    // The section and entry names given here are the ones that saved() and store() use. With
    // keepRect FALSE a test gets a dialog that starts at its template place whatever the registry
    // holds.
    explicit CSResizeDialogTestSample(BOOL keepRect = TRUE, BOOL widthMayGrow = TRUE)
        : CSResizeDialog(csResizeSampleTemplate, nullptr, TRUE, keepRect, u"Tests", u"Sample")
    {
        m_widthMayGrow = widthMayGrow ? TRUE : FALSE;
    }
    BOOL OnInitDialog() override
    {
        CSResizeDialog::OnInitDialog();
        // The four numbers are shares of the dialog's change: width, height, horizontal move,
        // vertical move. 1, 1, 0, 0 hands the list the whole growth and leaves its top left corner
        // in place. The last argument keeps the control out of background erasing.
        addControl(csResizeSampleList, 1, 1, 0, 0, TRUE);
        addControl(csResizeSampleDivider, 1, 0, 0, 1);
        addControl(IDOK, 0, 0, 1, 1, TRUE);
        addControl(IDCANCEL, 0, 0, 1, 1, TRUE);
        return TRUE;
    }
    // The places are read before the base class runs, since that ends the dialog and a modal run
    // leaves no window to measure once DoModal has returned.
    void OnOK() override
    {
        m_listAtOk = placeOf(csResizeSampleList);
        m_okAtOk = placeOf(IDOK);
        CSResizeDialog::OnOK();
    }
    RECT placeOf(int id) const
    {
        RECT rect{};
        HWND control = ::GetDlgItem(m_hWnd, id);
        ::GetWindowRect(control, &rect);
        // GetWindowRect answers in screen coordinates. A RECT is laid out as two POINTs, so
        // mapping two points turns both corners into client coordinates, which do not change when
        // the dialog itself moves.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // Stays in screen coordinates, as getInitialRect() and the saved value do, so the three can be
    // compared directly.
    RECT windowRect() const
    {
        RECT rect{};
        ::GetWindowRect(m_hWnd, &rect);
        return rect;
    }
    RECT m_listAtOk{};
    RECT m_okAtOk{};
    // To be called before the window is created: the grip is made, or left out, while the dialog
    // opens.
    void disableResizing() { m_resizingEnabled = FALSE; }
};

// Shifts the whole rectangle, then adds the growth to the right and bottom edges only. For {10,
// 20, 60, 40}, a shift of 0, 40 and a growth of 100, 0 give {10, 60, 160, 80}, which is what a
// divider stretching along the bottom does.
RECT csResizeMoved(const RECT& rect, int dx, int dy, int growX = 0, int growY = 0)
{
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx + growX, rect.bottom + dy + growY};
}

class CSResizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        // Dialog templates are looked up through this handle, so it has to be set before a dialog
        // is opened. The earlier handle is kept for TearDown because the setting outlives the
        // fixture.
        AfxSetResourceHandle(ModuleInstanceHandle());
        // With no event source installed, scripted input from elsewhere cannot reach the dialogs.
        // The one test that needs input installs its own driver.
        previousSource = SetEventSource(nullptr);
        // Sends the application's profile calls to the registry, below this name, where saved()
        // looks for them.
        app.SetRegistryKey(u"Lumora Tests");
    }
    void TearDown() override
    {
        SetEventSource(previousSource);
        AfxSetResourceHandle(previousResources);
    }
    // Makes the dialog modeless and handles what it posted to itself (the restore).
    static void open(CSResizeDialogTestSample& dialog)
    {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper has to
        // return void.
        ASSERT_TRUE(dialog.Create(csResizeSampleTemplate, nullptr));
        pump();
    }
    static void pump()
    {
        MSG msg;
        // Takes posted messages and leaves input and painting in the queue. PeekMessageW does not
        // wait, so the loop ends as soon as nothing posted is left.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            DispatchMessageW(&msg);
    }
    // Sets place and size together. Tests that want a pure change of size pass the initial left
    // and top again. SWP_NOZORDER makes the null second argument be ignored; without it, null
    // would mean the top of the window order.
    static void resize(CSResizeDialogTestSample& dialog, int x, int y, int width, int height)
    {
        ::SetWindowPos(dialog.m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER);
    }
    // An empty optional means that no value exists, which the tests keep apart from a value that
    // was left unchanged.
    std::optional<std::u16string> saved() const
    {
        return registrytest::text(HKEY_CURRENT_USER, csResizeProfileKey, u"Sample");
    }
    void store(const char16_t* value) { ASSERT_TRUE(app.WriteProfileStringW(u"Tests", u"Sample", value)); }
    std::string hiveText() const
    {
        // Reads the scratch hive as it lies on disk, in binary so that line ends stay as written.
        // A file that cannot be opened yields an empty string, so a search in it finds nothing.
        std::ifstream file(registry.path() / "hkcu.reg", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Declared before the application object, so it is constructed first and destroyed last: the
    // application lives entirely within the scratch registry.
    ScratchRegistry registry;
    CWinApp app{u"ResizeTests"};
    HINSTANCE previousResources = nullptr;
    EventSource* previousSource = nullptr;
};

TEST_F(CSResizeDialogTest, GrowingMovesTheAnchoredControlsByTheirShareAndShrinkingBackRestoresThem)
{
    // No rectangle is kept, so the dialog opens at its created size and that size is the zero
    // point for the changes below.
    CSResizeDialogTestSample dialog(FALSE);
    open(dialog);
    const RECT initial = dialog.getInitialRect();
    const RECT list = dialog.placeOf(csResizeSampleList);
    const RECT divider = dialog.placeOf(csResizeSampleDivider);
    const RECT ok = dialog.placeOf(IDOK);
    const RECT grip = dialog.placeOf(static_cast<int>(CSResizeGripId));
    const int width = initial.right - initial.left;
    const int height = initial.bottom - initial.top;

    // A change of 100 by 40 separates the four kinds of anchoring: OK and the grip shift by both
    // amounts, the list grows by both, and the divider moves down by 40 while widening by 100.
    resize(dialog, initial.left, initial.top, width + 100, height + 40);
    EXPECT_EQ(dialog.placeOf(IDOK), csResizeMoved(ok, 100, 40));
    EXPECT_EQ(dialog.placeOf(static_cast<int>(CSResizeGripId)), csResizeMoved(grip, 100, 40));
    EXPECT_EQ(dialog.placeOf(csResizeSampleList), csResizeMoved(list, 0, 0, 100, 40));
    EXPECT_EQ(dialog.placeOf(csResizeSampleDivider), csResizeMoved(divider, 0, 40, 100, 0));

    // Going back to the created size is a change of 0, 0, so each control must land exactly on its
    // first place, with no rounding left over.
    resize(dialog, initial.left, initial.top, width, height);
    EXPECT_EQ(dialog.placeOf(IDOK), ok);
    EXPECT_EQ(dialog.placeOf(csResizeSampleList), list);
    EXPECT_EQ(dialog.placeOf(csResizeSampleDivider), divider);
    dialog.DestroyWindow();
}

TEST_F(CSResizeDialogTest, TheGripSitsInTheBottomRightCornerShowingTheSizeBoxPicture)
{
    CSResizeDialogTestSample dialog(FALSE);
    open(dialog);
    HWND grip = ::GetDlgItem(dialog.m_hWnd, static_cast<int>(CSResizeGripId));
    ASSERT_NE(grip, nullptr);
    // The type of a static control is a number held in the low style bits, not a set of flags, so
    // it is masked out and compared as a whole.
    EXPECT_EQ(GetWindowLongW(grip, GWL_STYLE) & SS_TYPEMASK, static_cast<LONG>(SS_BITMAP));
    EXPECT_NE(SendMessageW(grip, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // GetTopWindow gives the child at the top of the window order; being there, the grip is not
    // covered by a sibling that reaches into the corner.
    EXPECT_EQ(GetTopWindow(dialog.m_hWnd), grip);
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    // A client area starts at 0, 0, so its right and bottom are its far edges, and the grip's
    // client coordinates can be compared with them as they are.
    RECT place = dialog.placeOf(static_cast<int>(CSResizeGripId));
    EXPECT_EQ(place.right, client.right);
    EXPECT_EQ(place.bottom, client.bottom);
    EXPECT_TRUE(GetWindowLongW(dialog.m_hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    // The grip is a layout record like the sample's own controls, found by its id, and carries the
    // flag that keeps it out of erasing.
    ASSERT_NE(dialog.getLayout().findControl(CSResizeGripId), nullptr);
    EXPECT_TRUE(dialog.getLayout().findControl(CSResizeGripId)->m_excludeFromErase);
    dialog.DestroyWindow();
}

TEST_F(CSResizeDialogTest, TheFrameNeverGetsSmallerThanCreatedNorWiderWhenItsWidthMayNotGrow)
{
    for (BOOL widthMayGrow : {TRUE, FALSE}) {
        SCOPED_TRACE(widthMayGrow ? "the width may grow" : "the width may not grow");
        CSResizeDialogTestSample dialog(FALSE, widthMayGrow);
        open(dialog);
        const RECT initial = dialog.getInitialRect();
        const int width = initial.right - initial.left;
        const int height = initial.bottom - initial.top;
        // A request 50 narrower and 30 lower than the created size has to leave the window exactly
        // where and as large as it was.
        resize(dialog, initial.left, initial.top, width - 50, height - 30);
        EXPECT_EQ(dialog.windowRect(), initial);
        resize(dialog, initial.left, initial.top, width + 80, height + 20);
        // The two directions are limited separately: with the width held, a request for 80 by 20
        // more still gives the 20 in height.
        EXPECT_EQ(dialog.windowRect(), csResizeMoved(initial, 0, 0, widthMayGrow ? 80 : 0, 20));
        dialog.DestroyWindow();
    }
}

TEST_F(CSResizeDialogTest, ADialogClosedWhereItWasMadeWritesNothingAndOneMovedByAPixelWritesItsRectangle)
{
    {
        CSResizeDialogTestSample dialog;
        open(dialog);
        EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd)); // shown again by the restore
        dialog.DestroyWindow();
    }
    EXPECT_EQ(saved(), std::nullopt);
    // Looks at the stored text as well as the value, so an entry written in another section would
    // be noticed too.
    EXPECT_EQ(hiveText().find("Sample"), std::string::npos);

    CSResizeDialogTestSample dialog;
    open(dialog);
    const RECT initial = dialog.getInitialRect();
    // One pixel to the right at the same size: left and right both go up by 1, as the expected
    // text has it, and that is enough for the rectangle to be written.
    resize(dialog, initial.left + 1, initial.top, initial.right - initial.left, initial.bottom - initial.top);
    dialog.DestroyWindow();
    // Large enough for any four 32-bit numbers: 10 characters up to the opening quote, 4 times 11
    // for the numbers, 3 commas, the closing quote and the terminator make 59.
    char expected[64];
    std::snprintf(expected, sizeof expected, "\"Sample\"=\"%d,%d,%d,%d\"", static_cast<int>(initial.left + 1),
                  static_cast<int>(initial.top), static_cast<int>(initial.right + 1), static_cast<int>(initial.bottom));
    std::string hive = hiveText();
    EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\Software\\Lumora Tests\\ResizeTests\\Tests]"), std::string::npos) << hive;
    EXPECT_NE(hive.find(expected), std::string::npos) << hive;
}

TEST_F(CSResizeDialogTest, ARectangleWithANegativeLeftOrTopIsNotSaved)
{
    // A value is put there first, so that "not saved" shows as this text surviving instead of as
    // no value at all.
    store(u"5,6,405,306");
    // One corner for each coordinate, the other being positive, so that each negative value has to
    // prevent the save by itself.
    for (POINT corner : {POINT{-1, 10}, POINT{10, -1}}) {
        CSResizeDialogTestSample dialog;
        open(dialog);
        RECT rect = dialog.windowRect();
        // The size is the one the dialog has just opened with; the corner is the only thing that
        // changes.
        resize(dialog, corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top);
        dialog.DestroyWindow();
        EXPECT_EQ(saved(), std::u16string(u"5,6,405,306"));
    }
}

TEST_F(CSResizeDialogTest, TheSavedRectangleIsRestoredWithTheControlsLaidOutForIt)
{
    RECT initial;
    RECT list;
    RECT ok;
    {
        CSResizeDialogTestSample dialog;
        open(dialog);
        initial = dialog.getInitialRect();
        list = dialog.placeOf(csResizeSampleList);
        ok = dialog.placeOf(IDOK);
        // Moves and enlarges in one call, so the value written on closing carries both a new place
        // and a size 60 by 24 larger.
        resize(dialog, 40, 30, initial.right - initial.left + 60, initial.bottom - initial.top + 24);
        dialog.DestroyWindow();
    }
    // The corner is 40, 30 and the far edges add the created size plus the growth. With a created
    // size of 300 by 200 this would be {40, 30, 400, 254}.
    const RECT moved{40, 30, 40 + initial.right - initial.left + 60, 30 + initial.bottom - initial.top + 24};
    CSResizeDialogTestSample dialog;
    open(dialog);
    EXPECT_EQ(dialog.getInitialRect(), initial); // measured before the restore
    EXPECT_EQ(dialog.windowRect(), moved);
    // The restore has to run the layout as a resize would, or the controls would keep their
    // template places inside a larger frame.
    EXPECT_EQ(dialog.placeOf(csResizeSampleList), csResizeMoved(list, 0, 0, 60, 24));
    EXPECT_EQ(dialog.placeOf(IDOK), csResizeMoved(ok, 60, 24));
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    dialog.DestroyWindow();
    // Closed where it was restored, away from where it was made: the value is written again, the same.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%d,%d,%d,%d", static_cast<int>(moved.left), static_cast<int>(moved.top),
                  static_cast<int>(moved.right), static_cast<int>(moved.bottom));
    // Each character is a digit, a comma or a minus sign, so widening them one by one gives the
    // correct UTF-16 text.
    EXPECT_EQ(saved(), std::u16string(expected, expected + std::strlen(expected)));
}

TEST_F(CSResizeDialogTest, FourZerosAndValuesThatAreNoRectangleCountAsNone)
{
    // Besides text that is not numbers, the list has too few numbers, a wrong separator, a right
    // edge left of the left one (5 against 10), a bottom equal to the top (20 and 20, no height)
    // and a number too large for 32 bits.
    const char16_t* values[] = {u"0,0,0,0", u"abc", u"10,20,300", u"10,20,300,x", u"", u"10,20,5,300",
                                u"10,20,300,20", u"99999999999,1,2,3", u"1;2;3;4"};
    for (const char16_t* value : values) {
        // The values are plain ASCII, so narrowing each character keeps the trace readable.
        SCOPED_TRACE(std::string(value, value + std::char_traits<char16_t>::length(value)));
        store(value);
        RECT rect;
        EXPECT_FALSE(CSResizeDialog::readProfileRect(u"Tests", u"Sample", rect));
        CSResizeDialogTestSample dialog;
        open(dialog);
        // A rejected value must not move the dialog either: it stays where it was made.
        EXPECT_EQ(dialog.windowRect(), dialog.getInitialRect());
        dialog.DestroyWindow();
    }
    // The reader is lenient about form: spaces before a number, a plus sign and text after the
    // fourth number are accepted, and the result is {10, 20, 310, 220}.
    store(u" 10, 20,310,+220 trailing");
    RECT rect;
    ASSERT_TRUE(CSResizeDialog::readProfileRect(u"Tests", u"Sample", rect));
    EXPECT_EQ(rect, (RECT{10, 20, 310, 220}));
    EXPECT_FALSE(CSResizeDialog::readProfileRect(u"", u"Sample", rect));
    EXPECT_FALSE(CSResizeDialog::readProfileRect(u"Tests", u"", rect));
}

TEST_F(CSResizeDialogTest, ErasingLeavesTheFlaggedControlsAlone)
{
    // The method is to paint a bitmap red, let the dialog erase its background into it, and see
    // which pixels are still red: those were left out.
    CSResizeDialogTestSample dialog(FALSE);
    open(dialog);
    dialog.ShowWindow(SW_SHOW); // only shown controls are left out
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen context, not the memory one. A new memory context holds a monochrome
    // bitmap, and a bitmap compatible with that would have no red to find.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &client, red);
    DeleteObject(red);
    // The context to erase travels in wParam, which lets the test hand in its own. A result other
    // than zero says that the background was erased.
    EXPECT_NE(SendMessageW(dialog.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    const RECT list = dialog.placeOf(csResizeSampleList);
    const RECT divider = dialog.placeOf(csResizeSampleDivider);
    // The top byte is masked off so that the system colour compares with what GetPixel returns,
    // which has only the red, green and blue bytes.
    const COLORREF face = GetSysColor(COLOR_3DFACE) & 0xFFFFFF;
    EXPECT_EQ(GetPixel(dc, list.left + 2, list.top + 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, divider.left + 2, divider.top), face); // not flagged
    EXPECT_EQ(GetPixel(dc, 1, 1), face);
    // A hidden control is erased over.
    ::ShowWindow(::GetDlgItem(dialog.m_hWnd, csResizeSampleList), SW_HIDE);
    // The bitmap is not painted red again. The list's pixel was red until now, so finding the face
    // colour there shows that this second erase covered it.
    SendMessageW(dialog.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, list.left + 2, list.top + 2), face);
    // The bitmap has to be out of the context before it is deleted, so the first one is selected
    // back before the clean-up.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    dialog.DestroyWindow();
}

TEST_F(CSResizeDialogTest, AUserDraggingTheFrameLargerGetsTheControlsLaidOutForIt)
{
    // A modal run leaves no moment to measure the untouched layout, so another dialog of the same
    // kind is opened first and supplies the reference places.
    CSResizeDialogTestSample probe(FALSE);
    open(probe);
    const RECT initial = probe.getInitialRect();
    const RECT list = probe.placeOf(csResizeSampleList);
    const RECT ok = probe.placeOf(IDOK);
    probe.DestroyWindow();

    const int width = initial.right - initial.left;
    const int height = initial.bottom - initial.top;
    CSResizeDialogTestSample dialog(FALSE);
    // The same object twice: the second run lays out its new window only.
    for (int growth : {120, 40}) {
        SCOPED_TRACE(growth);
        InputDriver driver;
        // The script enlarges, asks for a size far below the minimum, enlarges again and clicks
        // control 1, which is IDOK. The layout must depend on the last size alone, so the detour
        // through 10, 10 must leave no trace.
        std::istringstream script("size " + std::to_string(width + growth) + "," + std::to_string(height + 60) +
                                  "\nsize 10,10\nsize " + std::to_string(width + growth) + "," +
                                  std::to_string(height + 60) + "\nclick 1\n");
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        SetEventSource(&driver);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The driver is local to this pass of the loop, so it has to be taken out before it goes
        // out of scope.
        SetEventSource(nullptr);
        EXPECT_EQ(dialog.m_listAtOk, csResizeMoved(list, 0, 0, growth, 60));
        EXPECT_EQ(dialog.m_okAtOk, csResizeMoved(ok, growth, 60));
        // Four controls of the sample and the grip. Records carried over from the first run would
        // make the second count larger.
        EXPECT_EQ(dialog.getLayout().getCount(), 5u);
    }
}

TEST_F(CSResizeDialogTest, WithResizingOffTheDialogKeepsItsLayoutAndOnlyItsPlaceIsRestored)
{
    // The stored size, 870 by 660, must have no effect here; 30, 40 is the part that is used.
    store(u"30,40,900,700");
    CSResizeDialogTestSample dialog;
    dialog.disableResizing();
    open(dialog);
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, static_cast<int>(CSResizeGripId)), nullptr);
    const RECT initial = dialog.getInitialRect();
    // The shift is taken relative to where the dialog was made, so the left edge becomes
    // initial.left + 30 - initial.left = 30 and the size stays the created one.
    EXPECT_EQ(dialog.windowRect(), csResizeMoved(initial, 30 - initial.left, 40 - initial.top));
    const RECT list = dialog.placeOf(csResizeSampleList);
    resize(dialog, 30, 40, initial.right - initial.left + 50, initial.bottom - initial.top + 50);
    EXPECT_EQ(dialog.placeOf(csResizeSampleList), list);
    resize(dialog, 30, 40, 10, 10); // no minimum either
    EXPECT_EQ(dialog.windowRect(), (RECT{30, 40, 40, 50}));
    dialog.DestroyWindow();

    CREATESTRUCTW create;
    // Styles are handed to PreCreateWindow directly, without making a window: with resizing off
    // the style comes back as it was, with resizing on it gains the system menu and the sizing
    // frame.
    create.style = static_cast<LONG>(WS_POPUP);
    dialog.PreCreateWindow(create);
    EXPECT_EQ(static_cast<DWORD>(create.style), WS_POPUP);
    CSResizeDialogTestSample resizable;
    resizable.PreCreateWindow(create);
    EXPECT_EQ(static_cast<DWORD>(create.style), WS_POPUP | WS_SYSMENU | WS_THICKFRAME);
}

} // namespace
