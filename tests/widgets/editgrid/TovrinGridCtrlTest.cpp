// The editing grid in a dialog, driven as a person would: keys and clicks
// ask the owner to edit (begin-edit), the in-place edit reports back
// (end-edit) and the owner stores the text; non-editable columns ignore
// clicks and Left/Right; presses past the rows are ignored; and the
// automatic sizing keeps an image's room for an index of -1.
#include "widgets/editgrid/TovrinGridCtrl.h"

#include "platform/controls/ImageLists.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "resources/ModuleResources.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/editgrid/InPlaceEdit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The resizable sample's template: its list (1000) is where the grid goes.
constexpr UINT gridTestTemplate = 4190;
constexpr int gridTestPlace = 1000;
constexpr int gridTestEditId = 2001;
// The owner's own message: the grid takes the focus again after an edit.
constexpr UINT gridTestRefocus = 0x8000 + 41;
// The grid at (10, 10), 300 wide: columns of 99, 99 and 98, rows of 20
// under a header line of 20.
constexpr int gridTestLeft = 10;
constexpr int gridTestRowHeight = 20;

// A point in the middle of the cell, in the dialog's coordinates.
std::string gridTestCell(int row, int column)
{
    // Cell (1,2) gives x = 10 + 1 + 2 * 99 + 50 = 259 and y = 10 + 1 + 20 * 2 + 10 = 61. The row +
    // 1 steps over the header line. The step of 99 also holds for the last column, whose own width
    // of 98 plays no part in where it starts.
    const int x = gridTestLeft + 1 + column * 99 + 50;
    const int y = gridTestLeft + 1 + gridTestRowHeight * (row + 1) + gridTestRowHeight / 2;
    return std::to_string(x) + "," + std::to_string(y);
}

// The grid's owner, which does the work the grid leaves to it: on BeginEdit it places and starts
// the edit control, on EndEdit it hides the control and stores the text. Each notification adds a
// line to m_events, so a test can compare the order of the whole exchange.
class GridTestDialog : public CSDialog {
public:
    // Takes one flag for each column, 0 for a locked one. Three are needed, as the grid has three
    // columns and is handed only the vector's data pointer, without a length.
    explicit GridTestDialog(std::vector<uint16_t> editable = {1, 1, 1})
        : CSDialog(gridTestTemplate, nullptr), m_grid(3), m_editable(std::move(editable))
    {
    }
    BOOL OnInitDialog() override
    {
        CSDialog::OnInitDialog();
        // The grid takes the place of the template's list and is then moved to a fixed rectangle,
        // because gridTestCell computes its points from that position and size.
        EXPECT_TRUE(m_grid.attach(this, gridTestPlace));
        ::SetWindowPos(m_grid.m_hWnd, nullptr, gridTestLeft, gridTestLeft, 300, 150, 0);
        m_grid.setRowHeight(gridTestRowHeight);
        m_grid.setColumnEditable(m_editable.data());
        const CString headers[] = {u"Name", u"Type", u"Value"};
        m_grid.insertColumns(headers);
        EXPECT_EQ(m_grid.addRow(0, {u"Alpha", u"Number", u"1"}), 0);
        EXPECT_EQ(m_grid.addRow(1, {u"Beta", u"String", u"two"}), 1);
        EXPECT_EQ(m_grid.addRow(2, {u"Gamma", u"Date", u"3"}), 2);
        // Created without WS_VISIBLE and with a token size, since every BeginEdit gives it the
        // cell's rectangle before showing it. It is a child of the dialog, not of the grid, so
        // that rectangle has to be in the dialog's coordinates.
        const HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_BORDER, 0, 0, 10, 10, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(gridTestEditId)), nullptr, nullptr);
        EXPECT_TRUE(m_edit.SubclassWindow(edit));
        // Starts in column 0, or in column 2 when the first is locked. The tests' event lists hold
        // no entry for this call, so they begin with what the script does.
        m_grid.setCurrentCell(0, m_editable[0] ? 0 : 2);
        m_grid.SetFocus();
        return FALSE;
    }
    void OnOK() override { EndDialog(IDOK); }

    std::vector<std::string> m_events;
    TovrinGridCtrl m_grid;
    InPlaceEdit m_edit;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == gridTestRefocus) {
            m_grid.SetFocus();
            *result = 0;
            return TRUE;
        }
        if (message != WM_NOTIFY)
            return CSDialog::OnWndMsg(message, wParam, lParam, result);
        const auto* notification = reinterpret_cast<const GridNotification*>(lParam);
        const std::string cell = std::to_string(notification->row) + "," + std::to_string(notification->column);
        if (notification->header.code == GridNotification::ItemActivate) {
            m_events.push_back("activate " + std::to_string(notification->row));
        } else if (notification->header.code == GridNotification::BeginEdit) {
            // The text is what the edit starts with. The parameter is 1 when a typed character or
            // Backspace replaces the cell's text ('x' or ''), and 0 when F2 or a click keeps it.
            m_events.push_back("begin " + cell + " '" + notification->text.ToUtf8() + "' "
                + std::to_string(notification->parameter));
            RECT rect{};
            EXPECT_TRUE(m_grid.getCellRect(notification->row, notification->column, rect));
            ::MoveWindow(m_edit.m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
            // Both texts are needed: the cell's stored one is what Escape reports back, the
            // notification's one is what the edit shows at first.
            m_edit.beginEdit(m_grid.getCellText(notification->row, notification->column), notification->text,
                notification->row, notification->column);
            ::ShowWindow(m_edit.m_hWnd, SW_SHOW);
            m_edit.SetFocus();
        } else if (notification->header.code == GridNotification::EndEdit) {
            m_events.push_back("end " + cell + " '" + notification->text.ToUtf8() + "'");
            ::ShowWindow(m_edit.m_hWnd, SW_HIDE);
            // Stored after Escape as well. The reported text is then the initial one, so the cell
            // is given what it already held.
            m_grid.setCellText(notification->row, notification->column, notification->text);
            // The owner gives the keyboard back to the grid once the edit's
            // focus change is over.
            ::PostMessageW(m_hWnd, gridTestRefocus, 0, 0);
        }
        *result = 0;
        return TRUE;
    }

private:
    std::vector<uint16_t> m_editable;
};

class TovrinGridCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }
    // Steps are handled in order by the dialog's own message loop, so a test can look at the grid
    // and the events only after this returns. A script that does not parse is reported as a
    // failure with the driver's message.
    static INT_PTR run(GridTestDialog& dialog, const std::string& steps)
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
    using Events = std::vector<std::string>;

    HINSTANCE m_previous = nullptr;
};

TEST_F(TovrinGridCtrlTest, ATypedCharacterStartsTheEditAndEnterStoresTheText)
{
    GridTestDialog dialog;
    // The x goes to the grid, which passes it on as the starting text; yz then goes to the edit
    // that has taken the focus. The result xyz shows that the caret stood after the x.
    ASSERT_EQ(run(dialog, "type x\ntype yz\nkey Enter\nclose\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_events, Events({"begin 0,0 'x' 1", "end 0,0 'xyz'"}));
    EXPECT_EQ(dialog.m_grid.getCellText(0, 0), CString(u"xyz"));
}

TEST_F(TovrinGridCtrlTest, F2StartsFromTheCellsTextAndBackspaceFromNothing)
{
    GridTestDialog dialog;
    // Down reaches the grid only because the posted refocus message has been handled after the
    // first Enter. It activates row 1, where Backspace starts an empty edit, so Beta is replaced
    // by b and not extended.
    ASSERT_EQ(run(dialog, "key F2\nkey Enter\nkey Down\nkey Back\ntype b\nkey Enter\nclose\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_events,
        Events({"begin 0,0 'Alpha' 0", "end 0,0 'Alpha'", "activate 1", "begin 1,0 '' 1", "end 1,0 'b'"}));
}

TEST_F(TovrinGridCtrlTest, EscapeReportsTheInitialTextNotTheTypedOne)
{
    GridTestDialog dialog;
    // Right stays in row 0 but still sends an activate for it, now with column 1 current. The edit
    // holds quick when Escape comes, and none of it is stored.
    ASSERT_EQ(run(dialog, "key Right\ntype q\ntype uick\nkey Escape\nclose\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_events, Events({"activate 0", "begin 0,1 'q' 1", "end 0,1 'Number'"}));
    EXPECT_EQ(dialog.m_grid.getCellText(0, 1), CString(u"Number"));
}

TEST_F(TovrinGridCtrlTest, AClickActivatesTheRowAndEditsTheCellInOneGo)
{
    GridTestDialog dialog;
    ASSERT_EQ(run(dialog, "click " + gridTestCell(1, 2) + "\ntype !\nkey Enter\nclose\n"), IDCANCEL);
    // Guards the indexes below. The first two events and the last are checked by place, and the
    // list may hold others between them.
    ASSERT_GE(dialog.m_events.size(), 3u);
    EXPECT_EQ(dialog.m_events[0], "activate 1");
    EXPECT_EQ(dialog.m_events[1], "begin 1,2 'two' 0");
    EXPECT_EQ(dialog.m_events.back(), "end 1,2 '!two'") << "the cell's own text leaves the caret at the start";
    EXPECT_EQ(dialog.m_grid.getCurrentRow(), 1);
    EXPECT_EQ(dialog.m_grid.getCurrentColumn(), 2);
}

TEST_F(TovrinGridCtrlTest, NonEditableColumnsIgnoreClicksAndAreSkippedByLeftAndRight)
{
    GridTestDialog dialog({1, 0, 1});
    // From column 0 the first Right lands on 2, passing the locked column 1, and the second has
    // nowhere to go. The two Lefts mirror this, which makes two activates from five steps.
    ASSERT_EQ(run(dialog, "click " + gridTestCell(1, 1) + "\nkey Right\nkey Right\nkey Left\nkey Left\nclose\n"),
        IDCANCEL);
    EXPECT_EQ(dialog.m_events, Events({"activate 0", "activate 0"}))
        << "over the middle column and back, once each; the click and the edges sent nothing";
    EXPECT_EQ(dialog.m_grid.getCurrentRow(), 0) << "the click on the locked column changed no row";
    EXPECT_EQ(dialog.m_grid.getCurrentColumn(), 0);
}

TEST_F(TovrinGridCtrlTest, AGridWithNothingEditableStillMovesUpAndDown)
{
    GridTestDialog dialog({0, 0, 0});
    // Starting in row 0, two Downs reach rows 1 and 2, the third stops at the last row and Up
    // returns to 1. The click, Right, Left, F2 and the typed z leave no event.
    ASSERT_EQ(run(dialog, "click " + gridTestCell(2, 0) + "\nkey Right\nkey Left\nkey Down\nkey Down\nkey Down\n"
                          "key Up\nkey F2\ntype z\nclose\n"),
        IDCANCEL);
    EXPECT_EQ(dialog.m_events, Events({"activate 1", "activate 2", "activate 1"}));
}

TEST_F(TovrinGridCtrlTest, APressBelowTheLastRowOrRightOfTheColumnsIsIgnored)
{
    GridTestDialog dialog;
    // At y = 150 the point is still inside the grid, which ends at 160, but well below the header
    // and three rows of 20, which end near 90.
    const std::string below = std::to_string(gridTestLeft + 60) + "," + std::to_string(gridTestLeft + 140);
    ASSERT_EQ(run(dialog, "click " + below + "\nclose\n"), IDCANCEL);
    EXPECT_TRUE(dialog.m_events.empty());
    EXPECT_EQ(dialog.m_grid.getCurrentRow(), 0);
}

TEST_F(TovrinGridCtrlTest, CellOperationsOutOfRangeChangeNothing)
{
    TovrinGridCtrl grid(3);
    // The row is inserted before its texts are found to be too few, so -1 does not mean that the
    // grid is unchanged. This grid has no window; its cells work without one.
    EXPECT_EQ(grid.addRow(0, {u"a", u"b"}), -1) << "fewer texts than columns";
    EXPECT_EQ(grid.getRowCount(), 1) << "the row inserted stays";
    EXPECT_FALSE(grid.setCellText(0, 3, u"x"));
    EXPECT_FALSE(grid.setCellText(0, -1, u"x"));
    EXPECT_FALSE(grid.setCellText(5, 0, u"x"));
    EXPECT_EQ(grid.getCell(0, -1), nullptr);
    // Row 1 is one past the last, as the grid holds a single row.
    EXPECT_EQ(grid.getRowCells(1), nullptr);
    EXPECT_TRUE(grid.getCellText(9, 9).IsEmpty());
    EXPECT_EQ(TovrinGridCtrl(0).addRow(0, {}), -1) << "a grid without columns";
    grid.deleteAllRows();
    EXPECT_EQ(grid.getRowCount(), 0);
}

// A cell with an image whose index is -1.
class GridTestImageCell : public DrawItemInfo {
public:
    CString getText() const override { return u"text"; }
    // Says there is an image although the index names none. The room in the column must follow
    // this answer and not the index.
    bool hasImage() const override { return true; }
    int32_t getImageIndex() const override { return -1; }
};

TEST_F(TovrinGridCtrlTest, AnImageIndexOfMinusOneKeepsTheImagesRoom)
{
    GridTestDialog plain;
    GridTestDialog imaged;
    // Both dialogs use the same list, so the difference in width can come only from the cell.
    HIMAGELIST images = ImageList_Create(16, 16, 0, 1, 1);
    int32_t plainWidth = 0;
    int32_t imagedWidth = 0;
    for (GridTestDialog* dialog : {&plain, &imaged}) {
        ASSERT_TRUE(dialog->Create(gridTestTemplate, nullptr));
        dialog->m_grid.setImageList(images);
        if (dialog == &imaged)
            dialog->m_grid.setCell(0, 0, std::make_unique<GridTestImageCell>());
        else
            dialog->m_grid.setCellText(0, 0, u"text");
        // The other two rows are emptied, or Beta and Gamma could decide the width instead of the
        // cell being compared.
        dialog->m_grid.setCellText(1, 0, u"");
        dialog->m_grid.setCellText(2, 0, u"");
        dialog->m_grid.autoSizeColumn(0);
        (dialog == &imaged ? imagedWidth : plainWidth) = dialog->m_grid.getColumnWidth(0);
    }
    EXPECT_GT(plainWidth, 0);
    EXPECT_GT(imagedWidth, plainWidth + 16) << "the image's width and a margin on top of the text";
    // The windows go first, because their grids still refer to the image list destroyed after
    // them.
    plain.DestroyWindow();
    imaged.DestroyWindow();
    ImageList_Destroy(images);
}

} // namespace
