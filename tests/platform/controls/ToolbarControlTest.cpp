/*
 * Exercises a toolbar through its messages: the layout of its buttons, their commands and states,
 * and the images and texts it paints. The fixture builds one bar with four items, and its parent's
 * procedure collects the WM_COMMAND parameters in a global list that SetUp clears. The painting
 * tests put a headless renderer in place, draw the parent and then the bar, and read single pixels
 * back from the parent's image. The bar stands at the parent's origin, so item rectangles can be
 * used on that image without conversion. A last test, without the fixture, covers a combo box's
 * item data and the end of its selection on typing.
 */
#include "platform/controls/ToolbarControl.h"

#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Whole WM_COMMAND parameters are kept. They equal the bare command only while the notification
// code in the high word is 0, so the comparisons check that as well.
std::vector<WPARAM> toolbarControlTestCommands;

LRESULT toolbarControlTestParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        toolbarControlTestCommands.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

class ToolbarControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        toolbarControlTestCommands.clear();
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = toolbarControlTestParentProcedure;
        parentClass.lpszClassName = u"LumoraToolbarControlTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraToolbarControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        // Must stay at (0, 0) in the parent, because the painting tests use the bar's item
        // rectangles directly as image coordinates.
        bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 400, 30, parent,
                              nullptr, nullptr, nullptr);
        // Index and command are different things here: indices 0, 2 and 3 carry the commands 10,
        // 20 and 30, and index 1 is a separator. The images 0, 1 and 2 belong to the three buttons
        // in that order.
        std::vector<TBBUTTON> buttons(4);
        buttons[0].idCommand = 10;
        buttons[1].fsStyle = TBSTYLE_SEP;
        buttons[2].idCommand = 20;
        buttons[2].fsStyle = TBSTYLE_DROPDOWN;
        buttons[2].iBitmap = 1;
        buttons[3].idCommand = 30;
        buttons[3].iBitmap = 2;
        ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
    }
    void TearDown() override
    {
        // Destroying the parent takes the bar with it and frees the class to be unregistered for
        // the next test.
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraToolbarControlTestParent", nullptr));
    }
    // A refused index fails the test but does not stop it; the rectangle is then empty rather than
    // undefined.
    RECT itemRect(int index)
    {
        RECT rect{};
        EXPECT_TRUE(SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    HWND parent = nullptr;
    HWND bar = nullptr;
};

TEST_F(ToolbarControlTest, ButtonsRunLeftToRightWithSeparatorsArrowsAndSetWidths)
{
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
    struct Place {
        LONG left;
        LONG right;
    };
    auto places = [&] {
        std::vector<Place> found;
        for (int i = 0; i < 4; ++i)
            found.push_back(Place{itemRect(i).left, itemRect(i).right});
        return found;
    };
    std::vector<Place> plain = places();
    EXPECT_EQ(plain[0].right - plain[0].left, 23);
    EXPECT_EQ(plain[1].right - plain[1].left, 8);
    EXPECT_EQ(plain[2].right - plain[2].left, 23) << "no arrow part without TBSTYLE_EX_DRAWDDARROWS";
    EXPECT_EQ(plain[3].left, plain[2].right);

    // The answer is the previous extended style, which was still 0.
    EXPECT_EQ(SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS), 0);
    // The arrow part adds 14 pixels to the 23 of the button.
    EXPECT_EQ(itemRect(2).right - itemRect(2).left, 37);

    TBBUTTONINFOW info;
    info.dwMask = TBIF_SIZE | TBIF_COMMAND | TBIF_STYLE;
    info.idCommand = 15;
    info.fsStyle = TBSTYLE_SEP;
    info.cx = 120;
    // The button is found by its old command 10, and the same message gives it the new command 15,
    // so later messages must use 15. It also becomes a separator 120 pixels wide.
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 10, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 15, 0), 0);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 10, 0), -1);
    EXPECT_EQ(itemRect(0).right, 120);
    EXPECT_EQ(itemRect(1).left, 120);
    TBBUTTONINFOW read;
    read.dwMask = TBIF_SIZE | TBIF_STYLE;
    // Success is the button's index, here 0, and failure is -1, so the result cannot be tested as
    // a truth value.
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 15, reinterpret_cast<LPARAM>(&read)), 0);
    EXPECT_EQ(read.cx, 120);
    EXPECT_EQ(read.fsStyle, TBSTYLE_SEP);
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 99, reinterpret_cast<LPARAM>(&read)), -1);

    EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELONG(30, 28)));
    // The new size is checked on the last button, which has neither an arrow nor a width of its
    // own.
    EXPECT_EQ(itemRect(3).right - itemRect(3).left, 30);
    EXPECT_EQ(itemRect(3).bottom, 28);
}

TEST_F(ToolbarControlTest, AClickOnAButtonSendsItsCommandAndOnASeparatorNothing)
{
    // Index 2, the drop-down button, is left out; the three others cover a button, the separator
    // and a button again.
    for (int index : {0, 1, 3}) {
        const RECT rect = itemRect(index);
        const LPARAM point = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(rect.left + 3), static_cast<WORD>(rect.top + 3)));
        // The command is sent on the release, which works here without a press before it.
        SendMessageW(bar, WM_LBUTTONUP, 0, point);
    }
    EXPECT_EQ(toolbarControlTestCommands, (std::vector<WPARAM>{10, 30}));
}

TEST_F(ToolbarControlTest, ADisabledButtonSendsNothingAndKeepsItsCheckApart)
{
    const RECT rect = itemRect(3);
    // The point is worked out once and used for both clicks, as neither the check nor the
    // disabling moves the button.
    const auto point = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(rect.left + 3), static_cast<WORD>(rect.top + 3)));
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 30, 0), TRUE) << "a new button is enabled";
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, 30, 0), FALSE);
    ASSERT_TRUE(SendMessageW(bar, TB_CHECKBUTTON, 30, TRUE));
    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 30, FALSE));
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 30, 0), FALSE);
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, 30, 0), TRUE) << "the check outlives the disabling";
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 10, 0), TRUE) << "the other buttons keep their state";
    SendMessageW(bar, WM_LBUTTONUP, 0, point);
    EXPECT_TRUE(toolbarControlTestCommands.empty());
    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 30, TRUE));
    SendMessageW(bar, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(toolbarControlTestCommands, (std::vector<WPARAM>{30}));
    EXPECT_FALSE(SendMessageW(bar, TB_ENABLEBUTTON, 99, FALSE)) << "no button of that command";
    // An unknown command gives -1, which is different from the 0 of a disabled button.
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 99, 0), -1);
}

// A strip of 16 x 15 images in the colours, each with a frame of the face
// colour (transparent) around a filled square.
HBITMAP toolbarControlTestStrip(const std::vector<COLORREF>& colours)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(16 * static_cast<int>(colours.size()), 15, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, strip);
    for (size_t image = 0; image < colours.size(); ++image)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= 2 && x < 14 && y >= 2 && y < 13;
                SetPixelV(dc, static_cast<int>(image) * 16 + x, y, inside ? colours[image] : GetSysColor(COLOR_BTNFACE));
            }
    // The bitmap is taken out of the device context before that is deleted, so that it can be
    // selected or read elsewhere.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return strip;
}

TEST_F(ToolbarControlTest, AButtonDrawsItsImageEmbossedWhenDisabledAndSunkenWhenChecked)
{
    constexpr COLORREF red = RGB(255, 0, 0);
    constexpr COLORREF blue = RGB(0, 0, 255);
    constexpr COLORREF green = RGB(0, 160, 0);
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    HBITMAP strip = toolbarControlTestStrip({red, blue, green});
    TBADDBITMAP fromModule;
    // Any module handle that is not null makes nID a resource number, so the strip's handle merely
    // serves as such a value.
    fromModule.hInst = reinterpret_cast<HINSTANCE>(strip);
    fromModule.nID = 1;
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&fromModule)), -1)
        << "the control loads no resources";
    TBADDBITMAP added;
    added.nID = reinterpret_cast<UINT_PTR>(strip);
    // Without a module nID is the bitmap itself. The answer 0 is the index of the first added
    // image, so the strip's images match the buttons' iBitmap values.
    ASSERT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&added)), 0);
    // The control has to keep its own copy of the images, as all the painting below happens after
    // the strip is gone.
    DeleteObject(strip);

    HDC image = renderer.imageOf(parent);
    // The bar is drawn after its parent, so the parent's background cannot cover it. It has to be
    // called after each change before a pixel is read.
    auto paint = [&] {
        UpdateWindow(parent);
        UpdateWindow(bar);
    };
    // The pixel at (dx, dy) of the image of the button at the index, centred in a 23 x 22 button.
    auto pixel = [&](int index, int dx, int dy) {
        const RECT rect = itemRect(index);
        // The offset 3 centres a 16 x 15 image in 23 x 22: (23 - 16) / 2 is 3 in whole pixels and
        // (22 - 15) / 2 is 3.
        return GetPixel(image, rect.left + 3 + dx, rect.top + 3 + dy);
    };
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    paint();
    // (8, 7) is the middle of an image, well inside its coloured square.
    EXPECT_EQ(pixel(0, 8, 7), red);
    EXPECT_EQ(pixel(0, 0, 0), face) << "the image's face-coloured pixels are transparent";
    EXPECT_EQ(pixel(2, 8, 7), blue) << "the drop-down button's image sits left of its arrow";
    EXPECT_EQ(pixel(3, 8, 7), green);

    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 30, FALSE));
    paint();
    EXPECT_EQ(pixel(3, 8, 7), shadow) << "a disabled image is embossed in the shadow colour";
    for (int dy = 0; dy < 15; ++dy)
        for (int dx = 0; dx < 16; ++dx)
            ASSERT_NE(pixel(3, dx, dy), green) << "no colour of the image is left at " << dx << ", " << dy;
    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 30, TRUE));
    paint();
    EXPECT_EQ(pixel(3, 8, 7), green);

    const RECT first = itemRect(0);
    // The left edge, 5 pixels down and so clear of the corner, has no frame while the flat button
    // is unchecked.
    EXPECT_EQ(GetPixel(image, first.left, first.top + 5), face);
    ASSERT_TRUE(SendMessageW(bar, TB_CHECKBUTTON, 10, TRUE));
    paint();
    EXPECT_EQ(GetPixel(image, first.left, first.top + 5), shadow) << "a checked button is sunken";
    // Moved by one, the square covers x 3 to 14 and y 3 to 13. (14, 13) is therefore its new last
    // pixel, and (2, 2), its first one before, shows the face again.
    EXPECT_EQ(pixel(0, 14, 13), red) << "and its image one pixel down and right";
    EXPECT_EQ(pixel(0, 2, 2), face);

    // A list of the caller's is drawn instead of the control's own until it is taken away.
    HIMAGELIST list = ImageList_Create(16, 15, ILC_MASK, 1, 1);
    HBITMAP other = toolbarControlTestStrip({blue});
    // The face colour becomes the mask, so the frame around the square stays transparent as in the
    // control's own images.
    ASSERT_EQ(ImageList_AddMasked(list, other, GetSysColor(COLOR_BTNFACE)), 0);
    DeleteObject(other);
    // The answer is the list set before, and 0 means that there was none.
    EXPECT_EQ(SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)), 0);
    EXPECT_EQ(SendMessageW(bar, TB_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(list));
    paint();
    // Button 0 is still checked, so the middle of its image is found one pixel down and right of
    // (8, 7).
    EXPECT_EQ(pixel(0, 9, 8), blue);
    EXPECT_EQ(pixel(3, 8, 7), face) << "the caller's list has no image 2";
    // Passing 0 hands the caller's list back and returns the control to its own images, as the red
    // below shows.
    EXPECT_EQ(SendMessageW(bar, TB_SETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(list));
    paint();
    EXPECT_EQ(pixel(0, 9, 8), red);
    // The list remains the caller's to destroy, which is done only once the bar no longer draws
    // from it.
    ImageList_Destroy(list);
    SetWindowRenderer(previous);
}

// Text is drawn smoothed: its strokes are the pixels near black.
bool toolbarControlTestDark(COLORREF colour)
{
    return GetRValue(colour) < 100 && GetGValue(colour) < 100 && GetBValue(colour) < 100;
}

// The pixels the test matches in the part of the button right of its 23-pixel image part.
template <typename Matches>
int toolbarControlTestTextPixels(HDC image, const RECT& rect, Matches matches)
{
    // Leaving out the first 23 pixels keeps the image from being counted as text.
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left + 23; x < rect.right; ++x)
            count += matches(GetPixel(image, x, y)) ? 1 : 0;
    return count;
}

TEST_F(ToolbarControlTest, AButtonsTextIsDrawnRightOfItsImageTheButtonGrowsToItAndItIsGreyedWhenDisabled)
{
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    constexpr COLORREF red = RGB(255, 0, 0);
    HBITMAP strip = toolbarControlTestStrip({red, red, red});
    TBADDBITMAP added;
    added.nID = reinterpret_cast<UINT_PTR>(strip);
    ASSERT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&added)), 0);
    DeleteObject(strip);
    // Each string ends with a zero and the list with one more, which the literal adds itself. This
    // gives string 0, "Save and close", and string 1, "Save".
    const char16_t texts[] = u"Save and close\0Save\0";
    EXPECT_EQ(SendMessageW(bar, TB_ADDSTRINGW, 1, reinterpret_cast<LPARAM>(texts)), -1)
        << "the control loads no resources";
    // As with bitmaps, a null module means that the strings are in memory, and the answer is the
    // index of the first one.
    ASSERT_EQ(SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(texts)), 0);
    EXPECT_EQ(itemRect(0).right, 23) << "no text is shown without the list style";

    // The current style is read and extended, so that the bar stays a visible child window.
    SetWindowLongPtrW(bar, GWL_STYLE, static_cast<LONG_PTR>(GetWindowLongW(bar, GWL_STYLE) | TBSTYLE_LIST));
    // Mixed: only the button given BTNS_SHOWTEXT shows its text, string 0.
    SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
    // Only the style is changed; the text comes from the string the button already refers to.
    TBBUTTONINFOW show;
    show.dwMask = TBIF_STYLE;
    show.fsStyle = TBSTYLE_BUTTON | BTNS_SHOWTEXT;
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 10, reinterpret_cast<LPARAM>(&show)));
    // The last button gets a text of its own, a shorter one.
    TBBUTTONINFOW own;
    own.dwMask = TBIF_STYLE | TBIF_TEXT;
    own.fsStyle = TBSTYLE_BUTTON | BTNS_SHOWTEXT;
    std::u16string saveText = u"Save";
    own.pszText = saveText.data();
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 30, reinterpret_cast<LPARAM>(&own)));
    // Overwrites the caller's buffer after the message, so reading "Save" back below proves that
    // the control does not point into it.
    saveText = u"Lost";
    char16_t got[8] = {};
    TBBUTTONINFOW read;
    read.dwMask = TBIF_TEXT;
    read.pszText = got;
    read.cchText = 8;
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 10, reinterpret_cast<LPARAM>(&read)), 0);
    // A buffer of 8 holds seven characters and the terminator.
    EXPECT_EQ(std::u16string(got), u"Save an") << "the text cut to the buffer";
    // The size is set again before the structure is reused, so that the second call does not
    // depend on what the first left in it.
    read.cchText = 8;
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 30, reinterpret_cast<LPARAM>(&read)), 3);
    EXPECT_EQ(std::u16string(got), u"Save") << "the control keeps a copy";

    const RECT labelled = itemRect(0);
    const RECT shorter = itemRect(3);
    // Only lower limits are checked, as the exact width depends on the font.
    EXPECT_GT(labelled.right - labelled.left, 23 + 40) << "the button grows to its text";
    EXPECT_GT(shorter.right - shorter.left, 23 + 10);
    EXPECT_LT(shorter.right - shorter.left, labelled.right - labelled.left);
    EXPECT_EQ(itemRect(2).right - itemRect(2).left, 23 + 14) << "the drop-down shows no text without BTNS_SHOWTEXT";
    // The separator between the two is 8 pixels wide, so the drop-down begins that far after the
    // widened button.
    EXPECT_EQ(itemRect(2).left, labelled.right + 8) << "the buttons after it move right";

    HDC image = renderer.imageOf(parent);
    auto paint = [&] {
        UpdateWindow(parent);
        UpdateWindow(bar);
    };
    const auto text = toolbarControlTestDark;
    const auto shadow = [](COLORREF colour) { return colour == GetSysColor(COLOR_3DSHADOW); };
    paint();
    // This is the middle of the image at the usual offset of 3, so the wider button has not
    // centred its image anew.
    EXPECT_EQ(GetPixel(image, labelled.left + 3 + 8, labelled.top + 3 + 7), red) << "the image stays left of the text";
    EXPECT_GT(toolbarControlTestTextPixels(image, labelled, text), 30) << "the text is drawn in the button";
    EXPECT_GT(toolbarControlTestTextPixels(image, shorter, text), 10);
    RECT unlabelled = itemRect(2);
    unlabelled.right -= 14;
    EXPECT_EQ(toolbarControlTestTextPixels(image, unlabelled, text), 0) << "left of its arrow the drop-down has no text";

    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 10, FALSE));
    paint();
    // The rectangles measured before are still used, as disabling a button does not change its
    // width.
    EXPECT_EQ(toolbarControlTestTextPixels(image, labelled, text), 0) << "a disabled button's text is greyed";
    EXPECT_GT(toolbarControlTestTextPixels(image, labelled, shadow), 30) << "embossed in the shadow colour";
    EXPECT_GT(toolbarControlTestTextPixels(image, shorter, text), 10) << "the enabled one keeps its colour";

    // Clears the one style bit and leaves the others alone; the button keeps BTNS_SHOWTEXT but no
    // longer has room for a text.
    SetWindowLongPtrW(bar, GWL_STYLE, static_cast<LONG_PTR>(GetWindowLongW(bar, GWL_STYLE) & ~TBSTYLE_LIST));
    SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
    EXPECT_EQ(itemRect(0).right, 23) << "out of the list style the button loses its text";
    SetWindowRenderer(previous);
}

// The combo box's item data and item heights are its list's.
TEST(ComboBoxItemData, FollowsTheItemsAndTypingEndsTheClosedListsSelection)
{
    InstallStandardControls();
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_POPUP | CBS_DROPDOWN, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"b"));
    SendMessageW(combo, CB_SETITEMDATA, 0, 200);
    // Inserting "a" at the front moves "b" from index 0 to 1, and its data 200 has to move along.
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 200);
    // There are two items, so index 5 gives CB_ERR instead of a data value.
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMHEIGHT, 0, 21), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 21);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    HWND edit = ComboBoxEditOf(combo);
    ASSERT_TRUE(edit);
    // The character goes to the edit inside the combo box. The typed text no longer stands for
    // "b", so the selection made above must end.
    SendMessageW(edit, WM_CHAR, u'x', 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    DestroyWindow(combo);
}

} // namespace
