// The image combo box as a cell's editor: arrows choose an item and Enter
// reports its index and text; Esc, or leaving without a choice, reports
// the initial text with -2; its items keep their values and images, which
// an owner-drawn box shows in its dropped list.
#include "widgets/editgrid/ImageComboBox.h"

#include "platform/controls/ImageLists.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/editgrid/TovrinGridCtrl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The CSS class dialog's template: its drop-down list (17181) is the editor.
constexpr UINT imageComboTestTemplate = 16626;
constexpr int imageComboTestId = 17181;

// Plays the owner of the edited cell: the combo box reports to its parent, and each EndEdit is
// kept as one string such as "3,1 1 'String'", which is row, column, parameter and quoted text.
// The list stays readable after DoModal has returned, when the window is gone.
class ImageComboTestDialog : public CSDialog {
public:
    explicit ImageComboTestDialog(bool acceptTypedText = true)
        : CSDialog(imageComboTestTemplate, nullptr), m_accept(acceptTypedText)
    {
    }
    BOOL OnInitDialog() override
    {
        CSDialog::OnInitDialog();
        // The template has already created the control when this runs, so it is subclassed, not
        // made. The items added below live in the object and can still be read once the window is
        // destroyed.
        m_combo.SubclassDlgItem(imageComboTestId, this);
        m_combo.setAcceptTypedText(m_accept);
        // The values 10, 11 and 9 differ from the indexes 0, 1 and 2, so a mix-up of value and
        // index shows in the tests. Date has the image index -1.
        EXPECT_EQ(m_combo.addItem(u"Number", 10, 0), 0);
        EXPECT_EQ(m_combo.addItem(u"String", 11, 1), 1);
        EXPECT_EQ(m_combo.addItem(u"Date", 9, -1), 2);
        // Row 3 and column 1 name no real cell here; they only have to come back unchanged in the
        // notification.
        m_combo.beginEdit(u"Number", 3, 1, false, 0);
        m_combo.SetFocus();
        // FALSE says that the focus has been set. With TRUE the dialog manager would move it to
        // its default control, and the combo box would lose it with the edit under way.
        return FALSE;
    }
    // Gives an Enter that reaches the dialog its own result: it would end with IDOK, while the
    // tests expect the IDCANCEL of the script's close.
    void OnOK() override { EndDialog(IDOK); }

    ImageComboBox m_combo;
    std::vector<std::string> m_ends;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_NOTIFY)
            return CSDialog::OnWndMsg(message, wParam, lParam, result);
        const auto* notification = reinterpret_cast<const GridNotification*>(lParam);
        if (notification->header.code == GridNotification::EndEdit)
            m_ends.push_back(std::to_string(notification->row) + "," + std::to_string(notification->column) + " "
                + std::to_string(notification->parameter) + " '" + notification->text.ToUtf8() + "'");
        *result = 0;
        return TRUE;
    }

private:
    bool m_accept;
};

class ImageComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }
    // Runs the dialog with the script's keys as its input. DoModal returns only when the dialog
    // ends, so each script finishes with a close. The driver is a local object, so the previous
    // source must be put back before returning, or the global one would point to a dead driver.
    static INT_PTR run(ImageComboTestDialog& dialog, const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        return result;
    }
    using Ends = std::vector<std::string>;

    HINSTANCE m_previous = nullptr;
};

TEST_F(ImageComboBoxTest, AnArrowAndEnterReportTheChosenItem)
{
    ImageComboTestDialog dialog;
    // Down goes from Number, index 0, to String, index 1, and Enter reports that index with its
    // text. The exact match on one entry also proves that the close which follows does not report
    // a second time.
    ASSERT_EQ(run(dialog, "key Down\nkey Enter\nclose\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_ends, Ends({"3,1 1 'String'"}));
    EXPECT_EQ(dialog.m_combo.getItemValue(1), 11u);
    EXPECT_EQ(dialog.m_combo.getItem(2).imageIndex, -1);
}

TEST_F(ImageComboBoxTest, EscapeAndLeavingWithoutAChoiceReportTheInitialText)
{
    ImageComboTestDialog cancelled;
    // Down has already moved to String, yet Escape drops that choice: the text is the one given to
    // beginEdit and the parameter is -2, not 1.
    ASSERT_EQ(run(cancelled, "key Down\nkey Escape\nclose\n"), IDCANCEL);
    EXPECT_EQ(cancelled.m_ends, Ends({"3,1 -2 'Number'"}));
    ImageComboTestDialog untouched;
    ASSERT_EQ(run(untouched, "tab\nclose\n"), IDCANCEL);
    EXPECT_EQ(untouched.m_ends, Ends({"3,1 -2 'Number'"})) << "the focus left with nothing chosen";
}

TEST_F(ImageComboBoxTest, ItemsOutOfRangeAnswerNothingAndResetEmptiesTheList)
{
    // No window is attached in this test, so adding, reading, deleting and resetting must work on
    // the object's own items alone.
    ImageComboBox combo;
    EXPECT_EQ(combo.addItem(u"a", 7, 2), 0);
    EXPECT_EQ(combo.getItemValue(5), 0u);
    EXPECT_EQ(combo.getItemValue(-1), 0u);
    combo.deleteItem(4);
    EXPECT_EQ(combo.getItemCount(), 1);
    combo.setItemMetrics(20, 2, 3);
    // The text offset is the sum of the three metrics: 20 + 2 + 3 = 25.
    EXPECT_EQ(combo.getListBox().getTextOffset(), 25);
    combo.resetContent();
    EXPECT_EQ(combo.getItemCount(), 0);
    CString text;
    combo.beginEdit(u"initial", 0, 0, true, -1);
    EXPECT_EQ(combo.endResult(text), ImageComboBox::NothingChosen);
    EXPECT_EQ(text, CString(u"initial"));
}

// A strip of 16 x 16 pictures in the colours, each with a green (transparent) border.
HIMAGELIST imageComboTestPictures(std::initializer_list<COLORREF> colours)
{
    const int count = static_cast<int>(colours.size());
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, count, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(16 * count, 16, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, strip);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 * count; ++x) {
            // Two pixels on each side are border, which leaves columns and rows 2 to 13 of each
            // picture coloured. At x = 20 the picture is 20 / 16 = 1, the second colour, and the
            // column in it is 4.
            const bool border = x % 16 < 2 || x % 16 > 13 || y < 2 || y > 13;
            SetPixelV(dc, x, y, border ? RGB(0, 255, 0) : colours.begin()[x / 16]);
        }
    // The strip must leave the device context before the list reads it and before it is deleted,
    // as GDI does not delete a bitmap that is still selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The list copies the pixels, so the strip can go at once. The list itself belongs to the
    // caller, who destroys it.
    ImageList_AddMasked(list, strip, RGB(0, 255, 0));
    DeleteObject(strip);
    return list;
}

class ImageComboTestParent : public CWnd {};

TEST_F(ImageComboBoxTest, TheDroppedListShowsEachItemsPictureBeforeItsText)
{
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
    InputDriver driver;
    EventSource* previousSource = SetEventSource(&driver);
    ImageComboTestParent parent;
    parent.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                          nullptr, nullptr, nullptr));
    SetFocus(parent.m_hWnd);
    HIMAGELIST pictures = imageComboTestPictures({RGB(255, 0, 0), RGB(0, 0, 255)});
    ImageComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN |
                                                     CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 10, 150, 120,
                                                     parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(44)),
                                                     nullptr, nullptr)));
    combo.setImageList(pictures);
    combo.addItem(u"Number", 10, 0);
    combo.addItem(u"Date", 9, -1);
    combo.addItem(u"String", 11, 1);
    combo.addItem(u"A type whose name is far wider than the list", 12, 0);
    EXPECT_EQ(combo.getListBox().m_hWnd, nullptr) << "the list is taken over when it first drops";

    RECT field{};
    combo.GetClientRect(&field);
    // The point is in the parent's client coordinates, hence the 10 added for the combo box's
    // position. Four pixels in from the right edge hits the drop button.
    driver.clickAt(POINT{10 + field.right - 4, 10 + field.bottom / 2});
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    ASSERT_TRUE(SendMessageW(combo.m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
    const HWND list = combo.getListBox().m_hWnd;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(combo.getListBox().isComboList());
    // Forces the paint now, so that the renderer's image holds the rows before pixels are read
    // from it.
    UpdateWindow(list);
    HDC image = renderer.imageOf(list);
    const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // One colour for each of the first three rows: image 0 is red, -1 leaves the window's
    // background, and image 1 is blue.
    const COLORREF shown[] = {RGB(255, 0, 0), GetSysColor(COLOR_WINDOW), RGB(0, 0, 255)};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Eight pixels in from the row's left and top falls in the coloured middle of a 16 pixel
        // picture, clear of its border.
        EXPECT_EQ(GetPixel(image, 8, row * height + 8), shown[row]);
        bool inked = false;
        // Any pixel that differs from the background counts as text, so the check does not depend
        // on the font's shapes. The first two lines and the last line of the row are left out.
        for (int x = combo.getListBox().getTextOffset(); x < 140 && !inked; ++x)
            for (int y = row * height + 2; y < (row + 1) * height - 1 && !inked; ++y)
                inked = GetPixel(image, x, y) != GetSysColor(COLOR_WINDOW);
        EXPECT_TRUE(inked) << "the item's text after the picture";
    }
    // The mouse on the wide item shows its tip; closing the list takes the tip away.
    RECT dropped{};
    GetWindowRect(list, &dropped);
    POINT onWide{dropped.left + 30, dropped.top + 3 * height + height / 2};
    ScreenToClient(parent.m_hWnd, &onWide);
    driver.moveTo(onWide);
    // Message hooks see each message first, as in a dialog's own loop, and only what no hook
    // claims is dispatched.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX))
            DispatchMessageW(&msg);
    const HWND tip = combo.getListBox().tipControl().m_hWnd;
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    SendMessageW(combo.m_hWnd, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    // Destroying the parent takes the combo box with it, and this comes before the image list is
    // destroyed, because the box draws from that list.
    DestroyWindow(parent.m_hWnd);
    ImageList_Destroy(pictures);
    SetEventSource(previousSource);
    SetWindowRenderer(previousRenderer);
}

} // namespace
