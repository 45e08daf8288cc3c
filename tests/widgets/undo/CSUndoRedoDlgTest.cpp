#include "widgets/undo/CSUndoRedoDlg.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The drop-down with what a test watches: the feedback line after each
// selection change, the geometry its opening left, and WM_CANCELMODE sent
// once the given count is selected.
class UndoRedoDlgTestWatched : public CSUndoRedoDlg {
public:
    using CSUndoRedoDlg::CSUndoRedoDlg;
    std::vector<std::u16string> feedback;
    RECT dialogRect{};
    RECT listRect{};
    RECT labelRect{};
    int listCount = -1;
    // Texts measured in the list's font while it lives, as the dialog measures them.
    std::vector<std::u16string> toMeasure;
    std::vector<LONG> measured;
    int cancelModeAt = -1;
    bool captured = false;

    BOOL OnInitDialog() override
    {
        BOOL focus = CSUndoRedoDlg::OnInitDialog();
        GetWindowRect(&dialogRect);
        m_list.GetWindowRect(&listRect);
        m_label.GetWindowRect(&labelRect);
        listCount = m_list.GetCount();
        HDC dc = GetDC(m_list.m_hWnd);
        auto font = reinterpret_cast<HFONT>(m_list.SendMessage(WM_GETFONT));
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        for (const std::u16string& text : toMeasure) {
            SIZE size{0, 0};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int32_t>(text.size()), &size);
            measured.push_back(size.cx);
        }
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(m_list.m_hWnd, dc);
        captured = GetCapture() == m_list.m_hWnd;
        feedback.push_back(std::u16string(m_label.GetWindowText().GetString()));
        return focus;
    }

protected:
    BOOL OnCmdMsg(UINT id, int code) override
    {
        BOOL handled = CSUndoRedoDlg::OnCmdMsg(id, code);
        if (id == static_cast<UINT>(ListId) && code == LBN_SELCHANGE) {
            feedback.push_back(std::u16string(m_label.GetWindowText().GetString()));
            if (m_nSelected == cancelModeAt)
                SendMessage(WM_CANCELMODE);
        }
        return handled;
    }
};

class CSUndoRedoDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        for (const char16_t* name : {u"Typing", u"Margins", u"Sort", u"Delete", u"Move", u"Font", u"Paste", u"Size"})
            names.add(CString(name));
    }
    void TearDown() override
    {
        ReleaseCapture();
        // A script that ended with the button pressed lets it go, so that it
        // is not held into the tests after this one.
        InputEvent release;
        release.kind = InputEventKind::ButtonUp;
        release.point = POINT{0, 0};
        DeliverInputEvent(release);
        AfxSetResourceHandle(previousResources);
    }
    // Runs the dialog on the driver steps; the opening click's release comes first.
    static INT_PTR run(CSUndoRedoDlg& dialog, const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script("release 8,-8\n" + steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        return result;
    }
    // A move onto row `row` of the list (the list lies at the dialog's top-left).
    static std::string onRow(int row)
    {
        return "move 20," + std::to_string(row * ControlLineHeight + 5) + "\n";
    }
    CSStringArray names;
    HINSTANCE previousResources = nullptr;
};

TEST_F(CSUndoRedoDlgTest, TheFeedbackLineCountsTheSweepForUndoRedoAndOtherCommands)
{
    constexpr UINT other = 57600;
    struct Case {
        UINT command;
        std::string moves;
        const char16_t* line;
        int16_t selected;
    };
    const Case cases[] = {
        {ID_EDIT_UNDO, onRow(2) + onRow(4), u"Undo 5 Actions", 5},
        {ID_EDIT_REDO, onRow(4), u"Redo 5 Actions", 5},
        {ID_EDIT_UNDO, onRow(3) + onRow(0), u"Undo 1 Action", 1},
        {ID_EDIT_REDO, onRow(0), u"Redo 1 Action", 1},
        {ID_EDIT_UNDO, onRow(1), u"Undo 2 Actions", 2},
        // Out of the dialog the selection goes and the line says so.
        {ID_EDIT_UNDO, onRow(3) + "move 20,400\n", u"Cancel", 0},
        {ID_EDIT_REDO, onRow(3) + "move -4,20\n", u"Cancel", 0},
        // Any other command has no one-action text and no count text.
        {other, onRow(0), u"", 1},
        {other, onRow(5), u"", 6},
        {other, onRow(5) + "move 20,400\n", u"Cancel", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        UndoRedoDlgTestWatched dialog(POINT{0, 0}, names, c.command, nullptr);
        // The steps run out before any release that would end it.
        EXPECT_EQ(run(dialog, c.moves), IDCANCEL);
        ASSERT_GE(dialog.feedback.size(), 2u);
        EXPECT_EQ(dialog.feedback.front(), u"Cancel"); // nothing is selected at the opening
        EXPECT_EQ(dialog.feedback.back(), c.line);
        EXPECT_EQ(dialog.m_nSelected, c.selected);
        EXPECT_EQ(dialog.m_noneLabel, CString(u"Cancel"));
    }
}

TEST_F(CSUndoRedoDlgTest, TheOpeningListsTheNamesHoldsTheMouseAndTheFirstReleaseDoesNotClose)
{
    UndoRedoDlgTestWatched dialog(POINT{40, 30}, names, ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(dialog.m_nSelected, -1);
    // The release right after the opening one is the sweep's end.
    EXPECT_EQ(run(dialog, onRow(2) + "release 20,37\n"), IDOK);
    EXPECT_EQ(dialog.listCount, 8);
    EXPECT_TRUE(dialog.captured);
    EXPECT_EQ(dialog.m_nSelected, 3);
    EXPECT_EQ(dialog.m_oneLabel, CString(u"Undo 1 Action"));
    EXPECT_EQ(dialog.dialogRect.left, 40);
    EXPECT_EQ(dialog.dialogRect.top, 30);
    EXPECT_EQ(GetCapture(), nullptr);
    // Had the opening click's release ended it, nothing would have been selected.
    UndoRedoDlgTestWatched again(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(run(again, onRow(1) + "press 20,21\n"), IDCANCEL);
    EXPECT_EQ(again.m_nSelected, 2); // ran out of steps still open: the press did nothing
}

TEST_F(CSUndoRedoDlgTest, AReleaseWithNothingSelectedCancelsAndAnEmptyListKeepsTheRules)
{
    UndoRedoDlgTestWatched dialog(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    // Released over the feedback line below the list (at 96 dialog units down): nothing was swept.
    DialogBaseUnits units = GetDialogFontBaseUnits(u"MS Sans Serif", 8);
    EXPECT_EQ(run(dialog, "release 20," + std::to_string(96 * units.cy / 8) + "\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_nSelected, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    CSStringArray none;
    UndoRedoDlgTestWatched empty(POINT{0, 0}, none, ID_EDIT_REDO, nullptr);
    EXPECT_EQ(run(empty, onRow(0) + onRow(3) + "release 20,21\n"), IDCANCEL);
    EXPECT_EQ(empty.listCount, 0);
    EXPECT_EQ(empty.m_nSelected, 0);
    EXPECT_EQ(empty.feedback.back(), u"Cancel");
}

TEST_F(CSUndoRedoDlgTest, CancellingTheMouseModeEndsWithIdCancelAndLetsTheMouseGo)
{
    UndoRedoDlgTestWatched dialog(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    dialog.cancelModeAt = 2;
    EXPECT_EQ(run(dialog, onRow(1) + onRow(4) + "release 20,70\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_nSelected, 2);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(dialog.feedback.size(), 2u); // the later moves never reached it
}

TEST_F(CSUndoRedoDlgTest, EnterTakesTheSweepAndEscapeCancels)
{
    UndoRedoDlgTestWatched taken(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(run(taken, onRow(1) + "key Enter\n"), IDOK);
    EXPECT_EQ(taken.m_nSelected, 2);
    UndoRedoDlgTestWatched nothing(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(run(nothing, "key Enter\n"), IDCANCEL); // IDOK only with a count to take
    UndoRedoDlgTestWatched escaped(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(run(escaped, onRow(3) + "key Escape\n"), IDCANCEL);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CSUndoRedoDlgTest, TheWidthFollowsTheLongestNameOrTheWidestCountText)
{
    const char16_t* longName = u"Change the font of every field in the page header section";
    const char16_t* narrowName = u"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii";
    UndoRedoDlgTestWatched shortNames(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    const char16_t* wideEqual = u"WWWWWWWWWWWWWWWWWWWW";
    shortNames.toMeasure = {u"Undo 99 Actions", u"Redo 99 Actions", longName, narrowName, wideEqual};
    run(shortNames, "");
    ASSERT_EQ(shortNames.measured.size(), 5u);
    // The list keeps room beside its items' text on both sides.
    const LONG inset = 2 * ControlTextInset;
    LONG countWidth = std::max(shortNames.measured[0], shortNames.measured[1]) + inset;
    LONG longWidth = shortNames.measured[2] + inset;
    LONG narrowWidth = shortNames.measured[3] + inset;
    ASSERT_GT(longWidth, countWidth);
    EXPECT_EQ(shortNames.listRect.right - shortNames.listRect.left, countWidth);
    EXPECT_EQ(shortNames.dialogRect.right - shortNames.dialogRect.left, countWidth); // the list is at its left edge
    EXPECT_EQ(shortNames.labelRect.right, shortNames.listRect.right - 1);

    // The longest in characters, the first of equal lengths, is measured.
    CSStringArray longer;
    longer.add(CString(narrowName));
    longer.add(CString(longName));
    ASSERT_LT(narrowWidth, longWidth);
    UndoRedoDlgTestWatched widened(POINT{0, 0}, longer, ID_EDIT_UNDO, nullptr);
    run(widened, "");
    EXPECT_EQ(widened.listRect.right - widened.listRect.left, std::max(countWidth, narrowWidth));
    // Of two names as long, the first is measured even when the second is wider.
    ASSERT_GT(shortNames.measured[4] + inset, countWidth);
    CSStringArray equal;
    equal.add(CString(u"iiiiiiiiiiiiiiiiiiii"));
    equal.add(CString(wideEqual));
    UndoRedoDlgTestWatched first(POINT{0, 0}, equal, ID_EDIT_UNDO, nullptr);
    run(first, "");
    EXPECT_EQ(first.listRect.right - first.listRect.left, countWidth);
    CSStringArray plain;
    plain.add(CString(longName));
    UndoRedoDlgTestWatched wide(POINT{0, 0}, plain, ID_EDIT_UNDO, nullptr);
    run(wide, "");
    EXPECT_EQ(wide.dialogRect.right - wide.dialogRect.left, longWidth);
    // The template's height stays.
    EXPECT_EQ(wide.dialogRect.bottom - wide.dialogRect.top, shortNames.dialogRect.bottom - shortNames.dialogRect.top);
}

} // namespace
