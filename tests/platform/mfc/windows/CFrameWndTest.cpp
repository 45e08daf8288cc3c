/*
 * Attaches window objects to bare test windows and checks modal states, parent and owner lookups,
 * temporary objects, static controls and the filling of dialog lists from initialisation data.
 * Most tests make a window with cFrameWndTestPopup, subclass it and destroy the outermost one at
 * the end, which takes its children and owned windows with it. The dialog test builds its template
 * and its data records in memory, then compares the texts the controls hold with those records.
 */
#include "platform/mfc/windows/CFrameWnd.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/controls/CStatic.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/WindowState.h"
#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HWND cFrameWndTestPopup(HWND parent, DWORD style = WS_POPUP | WS_VISIBLE)
{
    // For a popup the parent argument names its owner; with WS_CHILD it is the real parent. The
    // modal state test depends on this difference.
    return CreateWindowExW(0, u"Static", u"", style, 0, 0, 40, 40, parent, nullptr, nullptr, nullptr);
}

} // namespace

TEST(CFrameWndTest, TheModalStateDisablesTheFrameAndItsWindowsUntilTheOutermostEnd)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.SubclassWindow(cFrameWndTestPopup(nullptr)));
    HWND tool = cFrameWndTestPopup(frame.m_hWnd);
    // Owned by a window that the frame owns, so the frame has to follow the chain of owners and
    // not only its direct popups.
    HWND toolOfTool = cFrameWndTestPopup(tool);
    // Disabled before the modal state begins, so the end of that state must not enable it.
    HWND disabledTool = cFrameWndTestPopup(frame.m_hWnd, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    HWND child = cFrameWndTestPopup(frame.m_hWnd, WS_CHILD | WS_VISIBLE);
    HWND stranger = cFrameWndTestPopup(nullptr);

    frame.BeginModalState();
    // Begun twice, so only the second end may enable the windows again.
    frame.BeginModalState();
    EXPECT_TRUE(frame.InModalState());
    for (HWND window : {frame.m_hWnd, tool, toolOfTool, disabledTool})
        EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(IsWindowEnabled(child)) << "children go with their frame";
    EXPECT_TRUE(IsWindowEnabled(stranger));
    frame.EndModalState();
    EXPECT_FALSE(IsWindowEnabled(frame.m_hWnd)) << "the states nest";
    frame.EndModalState();
    for (HWND window : {frame.m_hWnd, tool, toolOfTool})
        EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_FALSE(IsWindowEnabled(disabledTool)) << "what was disabled before stays so";
    // The count must not drop below zero here, or the next begin would fail to disable the frame.
    frame.EndModalState();
    EXPECT_TRUE(IsWindowEnabled(frame.m_hWnd)) << "an end too many changes nothing";
    // Without an owner, this window does not go with the frame.
    DestroyWindow(stranger);
    frame.DestroyWindow();
}

TEST(CFrameWndTest, OwnersAndTopLevelFramesFollowTheParents)
{
    CFrameWnd outer;
    ASSERT_TRUE(outer.SubclassWindow(cFrameWndTestPopup(nullptr)));
    CFrameWnd inner;
    // The windows are nested as outer, inner and view, so the nearest frame and the topmost frame
    // above the view differ.
    ASSERT_TRUE(inner.SubclassWindow(cFrameWndTestPopup(outer.m_hWnd, WS_CHILD | WS_VISIBLE)));
    CWnd view;
    ASSERT_TRUE(view.SubclassWindow(cFrameWndTestPopup(inner.m_hWnd, WS_CHILD | WS_VISIBLE)));
    // The search for a parent frame starts above the window itself, which is why outer has none,
    // while the top-level frame of outer is outer.
    EXPECT_EQ(view.GetParentFrame(), &inner);
    EXPECT_EQ(view.GetTopLevelFrame(), &outer);
    EXPECT_EQ(inner.GetTopLevelFrame(), &outer);
    EXPECT_EQ(outer.GetTopLevelFrame(), &outer);
    EXPECT_EQ(outer.GetParentFrame(), nullptr);

    EXPECT_EQ(view.GetOwner(), &inner) << "no owner set: the parent";
    view.SetOwner(&outer);
    EXPECT_EQ(view.GetOwner(), &outer);
    // A null owner clears the setting and brings the parent back as the answer.
    view.SetOwner(nullptr);
    EXPECT_EQ(view.GetOwner(), &inner);

    // A window without an object of its own gets a temporary one, which never subclasses it.
    HWND plain = cFrameWndTestPopup(view.m_hWnd, WS_CHILD | WS_VISIBLE);
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_FALSE(temporary->SubclassWindow(plain));
    EXPECT_EQ(CWnd::FromHandle(view.m_hWnd), &view);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    // Deletes the object that `temporary` points to, so the pointer must not be used after this.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(plain)) << "the window outlives its temporary object";
    outer.DestroyWindow();
}

TEST(CFrameWndTest, AStaticIsMadeAsAChildAndShowsItsText)
{
    InstallStandardControls();
    CWnd parent;
    ASSERT_TRUE(parent.SubclassWindow(cFrameWndTestPopup(nullptr)));
    CStatic label;
    // The refused call leaves the object without a window, so the next Create can still succeed.
    EXPECT_FALSE(label.Create(u"x", 0, RECT{0, 0, 10, 10}, nullptr)) << "a static needs a parent";
    // WS_CHILD is not passed in; Create adds it, as the style check below shows. The rectangle
    // holds edges, so 2 to 42 is a width of 40.
    ASSERT_TRUE(label.Create(u"First", WS_VISIBLE, RECT{2, 3, 42, 13}, &parent, 77));
    EXPECT_TRUE(label.IsKindOf(RUNTIME_CLASS(CStatic)));
    EXPECT_EQ(label.GetDlgCtrlID(), 77);
    EXPECT_TRUE(label.GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 77), label.m_hWnd);
    label.SetWindowText(u"Second");
    EXPECT_EQ(label.GetWindowText(), CString(u"Second"));
    EXPECT_FALSE(label.Create(u"again", 0, RECT{0, 0, 10, 10}, &parent)) << "made once";
    parent.DestroyWindow();
    EXPECT_EQ(label.m_hWnd, nullptr);
}

namespace {

// Records the list box and combo box texts its initialisation data added.
class CFrameWndTestInitDialog : public CDialog {
public:
    // The cast picks the constructor that takes a number, since a plain 0 could also mean a null
    // name. The real template arrives later through CreateIndirect.
    CFrameWndTestInitDialog() : CDialog(static_cast<UINT>(0)) {}
    std::vector<std::u16string> listed;
    std::vector<std::u16string> combined;

    BOOL OnInitDialog() override
    {
        // The base call comes first because the texts can be read only once the initialisation
        // data has been applied.
        BOOL result = CDialog::OnInitDialog();
        listed = texts(1, LB_GETCOUNT, LB_GETTEXT);
        combined = texts(2, CB_GETCOUNT, CB_GETLBTEXT);
        return result;
    }

private:
    // List and combo boxes take the index and the buffer in the same way, so only the two messages
    // differ. An error count of -1 gives an empty result.
    std::vector<std::u16string> texts(int id, UINT count, UINT get)
    {
        std::vector<std::u16string> found;
        const auto items = static_cast<int>(SendDlgItemMessageW(m_hWnd, id, count, 0, 0));
        for (int i = 0; i < items; ++i) {
            // The get messages take no buffer size, so a text may have at most 63 characters
            // besides its terminator.
            char16_t text[64] = {};
            SendDlgItemMessageW(m_hWnd, id, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            found.emplace_back(text);
        }
        return found;
    }
};

// Appends one record: two 16-bit words and a 32-bit length, each with its low byte first, then the
// text. The word 0x0401 becomes the bytes 01 04. The length is passed apart from the text so that
// a record can claim more than it holds.
void cFrameWndTestRecord(std::vector<uint8_t>& data, uint16_t id, uint16_t message, const std::string& text,
                         uint32_t length)
{
    for (uint16_t word : {id, message}) {
        data.push_back(static_cast<uint8_t>(word));
        data.push_back(static_cast<uint8_t>(word >> 8));
    }
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<uint8_t>(length >> shift));
    data.insert(data.end(), text.begin(), text.end());
}

} // namespace

TEST(CFrameWndTest, DialogInitialisationDataFillsTheListsAndDamagedDataStopsIt)
{
    InstallStandardControls();
    dialogbytes::Dialog layout;
    // Item 1 is the list box and item 2 the combo box, the ids that the records and OnInitDialog
    // use.
    layout.items = {dialogbytes::Item{0x50000000, 7, 7, 80, 40, 1, 0x0083, {}, u"", {}},
                    dialogbytes::Item{0x50000000, 7, 50, 80, 40, 2, 0x0085, {}, u"", {}}};
    std::vector<uint8_t> bytes = dialogbytes::encode(layout);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(GlobalLock(block)));
    GlobalUnlock(block);

    std::vector<uint8_t> data;
    // The explicit size keeps the terminating zero in the string, and the record's length counts
    // it: three letters and the zero make 4.
    cFrameWndTestRecord(data, 1, 0x0401, std::string("one\0", 4), 4);
    cFrameWndTestRecord(data, 2, 0x0403, std::string("two\0", 4), 4);
    cFrameWndTestRecord(data, 1, 0x0401, std::string("three\0", 6), 6);
    // A zero word in the place of the next id ends the data.
    data.push_back(0);
    data.push_back(0);
    {
        CFrameWndTestInitDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(block, nullptr, data.data(), data.size()));
        EXPECT_EQ(dialog.listed, (std::vector<std::u16string>{u"one", u"three"}));
        EXPECT_EQ(dialog.combined, (std::vector<std::u16string>{u"two"}));
        dialog.DestroyWindow();
    }
    // A record claiming more than the data holds: what came before it stays, the rest is not read.
    std::vector<uint8_t> damaged;
    cFrameWndTestRecord(damaged, 1, 0x0401, std::string("one\0", 4), 4);
    // Four bytes follow this header, far fewer than it claims, so the record must be refused
    // before its text is used.
    cFrameWndTestRecord(damaged, 2, 0x0403, std::string("two\0", 4), 0x7FFFFFFF);
    {
        CFrameWndTestInitDialog dialog;
        // Damaged data does not stop the dialog from being made; only the direct calls below
        // report the failure.
        ASSERT_TRUE(dialog.CreateIndirect(block, nullptr, damaged.data(), damaged.size()));
        EXPECT_EQ(dialog.listed, (std::vector<std::u16string>{u"one"}));
        EXPECT_TRUE(dialog.combined.empty());
        EXPECT_FALSE(dialog.ExecuteDlgInit(damaged.data(), damaged.size()));
        // A header takes 2 + 2 + 4 = 8 bytes, so five cannot hold one.
        EXPECT_FALSE(dialog.ExecuteDlgInit(damaged.data(), 5)) << "a record header cut short";
        dialog.DestroyWindow();
    }
    // Both dialogs were built from this block, so it is freed only after the second.
    GlobalFree(block);
}
