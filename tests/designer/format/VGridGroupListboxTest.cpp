// The grid group list's items: colours and aliases by position, the alias
// check with its message, and emptying.
#include "designer/format/VGridGroupListbox.h"

#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowRenderer.h"
#include "platform/user/Windows.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

// The fixture creates no window for the list, so these tests cover the item data alone.
class VGridGroupListboxTest : public ::testing::Test {
protected:
    VGridGroupListboxTest()
    {
        // Position 0 has a colour and position 1 has none, and each alias starts out equal to its
        // name.
        list.addItem(u"Country", 0xFF0000, u"Country");
        list.addItem(u"Region", VGridGroupListbox::NoColour, u"Region");
    }

    FormatDialogResources resources;
    VGridGroupListbox list;
};

TEST_F(VGridGroupListboxTest, AnAliasInUseIsRefusedExactlyWithItsMessage)
{
    EXPECT_FALSE(list.isAliasInUse(u"country")) << "case counts";
    // A free alias must stay silent: the message belongs to the refusal, and the count of one
    // below relies on none being shown here.
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_TRUE(list.isAliasInUse(u"Region"));
    ASSERT_EQ(ShownMessageTexts().size(), 1u);
    EXPECT_EQ(ShownMessageTexts()[0], u"The alias \"Region\" is in use in the grid.  Please enter a unique alias.");
}

TEST_F(VGridGroupListboxTest, ColoursAndAliasesByPositionAndNoneForNoItem)
{
    list.setItemColour(1, 0x00FF00);
    EXPECT_EQ(list.getItemColour(1), 0x00FF00u);
    EXPECT_EQ(list.getItemColour(0), 0xFF0000u);
    // With two items, position 5 is out of range. Setting it does nothing, and reading it, like
    // reading -1, gives NoColour.
    list.setItemColour(5, 0x1);
    EXPECT_EQ(list.getItemColour(5), VGridGroupListbox::NoColour);
    EXPECT_EQ(list.getItemColour(-1), VGridGroupListbox::NoColour);
    list.setItemAlias(0, u"Land");
    CString alias;
    list.getItemAlias(0, alias);
    EXPECT_EQ(alias, u"Land");
    // `alias` still holds "Land" from the call before, so this shows that a missing item empties
    // the string and does not merely leave it alone.
    list.getItemAlias(2, alias);
    EXPECT_TRUE(alias.IsEmpty());
    EXPECT_EQ(list.getItem(2), nullptr);
    list.deleteAllItems();
    EXPECT_EQ(list.getItem(0), nullptr);
    // Emptying the list frees its aliases too.
    EXPECT_FALSE(list.isAliasInUse(u"Land"));
}

// The list in a window of its own, drawn by the headless renderer: each
// grouping in its colour, framed in black, one without a colour in the
// window's colour and unframed, and the selected one's name in a
// highlighted box, which a click moves to another grouping.
class VGridGroupListboxPaintTest : public ::testing::Test {
protected:
    static constexpr int ListId = 40;
    static constexpr int ListLeft = 10;
    static constexpr int ListTop = 10;

    // The standard controls are installed before a ListBox is created, and the renderer and driver
    // are in place before either window exists. A failed ASSERT in here keeps the test body from
    // running, while TearDown still runs.
    void SetUp() override
    {
        InstallStandardControls();
        // The renderer and event source are shared by the whole process, so the previous ones are
        // kept for TearDown to put back.
        previousRenderer = SetWindowRenderer(&renderer);
        previousSource = SetEventSource(&driver);
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"LumoraGridGroupListboxPaint";
        RegisterClassExW(&windowClass);
        HWND window = CreateWindowExW(0, u"LumoraGridGroupListboxPaint", u"", WS_POPUP | WS_VISIBLE, 0, 0, 260, 160,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent.SubclassWindow(window));
        // With LBS_OWNERDRAWFIXED the control leaves the painting of its rows to WM_DRAWITEM,
        // which goes to the parent window. The style also gives the rows one common height.
        HWND rows = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY,
            ListLeft, ListTop, 200, 120, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ListId)), nullptr,
            nullptr);
        ASSERT_TRUE(list.SubclassWindow(rows));
        list.addItem(u"Country", 0x00C000, u"Country");
        // The row without a colour lies between two coloured ones, so a colour or frame that
        // spills over from a neighbour would show.
        list.addItem(u"Region", VGridGroupListbox::NoColour, u"Region");
        list.addItem(u"City", 0x0000C0, u"City");
    }
    // The windows go first, while the renderer and driver they use are still installed. Both are
    // members of the fixture, so the old pointers must be back before it is destroyed.
    void TearDown() override
    {
        list.DestroyWindow();
        parent.DestroyWindow();
        SetEventSource(previousSource);
        SetWindowRenderer(previousRenderer);
        CWnd::DeleteTempMap();
    }
    // Empties the queue and returns without waiting, unlike a GetMessage loop, which would block
    // once nothing is left.
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // The row's rectangle in the window's client coordinates.
    RECT row(int index) const
    {
        RECT rect{};
        ::SendMessageW(list.m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        // LB_GETITEMRECT answers in the list's own client coordinates, so the list's offset in the
        // parent is added. A row starting at 0, 0 becomes 10, 10.
        return RECT{rect.left + ListLeft, rect.top + ListTop, rect.right + ListLeft, rect.bottom + ListTop};
    }
    void clickRow(int index)
    {
        const RECT rect = row(index);
        // Clicks 20 pixels in from the right end at half height. The parent is a borderless popup
        // at 0, 0, so its client coordinates are screen coordinates as well.
        driver.clickAt(POINT{rect.right - 20, (rect.top + rect.bottom) / 2});
        while (!driver.exhausted())
            pump();
        // Once the driver has run out of steps, a last pass handles what the final click left in
        // the queue.
        pump();
    }
    uint32_t pixel(int x, int y)
    {
        // Outstanding paint messages are handled first, or the image could still show the state
        // before the last change.
        pump();
        return GetPixel(renderer.imageOf(parent.m_hWnd), x, y);
    }
    // Inside the row, left of its name, where a selection's box lies, and
    // at its right end, past any box.
    uint32_t nearName(int index) { return pixel(row(index).left + 4, (row(index).top + row(index).bottom) / 2); }
    // Six pixels from the right end is clear of the highlighted box, so this reads the row's own
    // colour whether or not it is selected.
    uint32_t farRight(int index) { return pixel(row(index).right - 6, (row(index).top + row(index).bottom) / 2); }
    // Reads the row's first pixel line at mid-width, where a coloured row has its black frame and
    // one without a colour has none.
    uint32_t topEdge(int index) { return pixel((row(index).left + row(index).right) / 2, row(index).top); }

    FormatDialogResources resources;
    HeadlessRenderer renderer;
    InputDriver driver;
    WindowRenderer* previousRenderer = nullptr;
    EventSource* previousSource = nullptr;
    CWnd parent;
    VGridGroupListbox list;
};

TEST_F(VGridGroupListboxPaintTest, EachGroupingIsPaintedInItsColourAndTheClickedOneIsHighlighted)
{
    const uint32_t window = GetSysColor(COLOR_WINDOW);
    const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
    clickRow(2);
    EXPECT_EQ(list.GetCurSel(), 2);
    struct Case {
        int row;
        uint32_t nearName;
        uint32_t farRight;
        uint32_t edge;
    };
    // With City selected, row 0 shows its colour at both points, row 1 the window colour
    // throughout, and row 2 the highlight near the name but its own colour at the far right.
    const Case cityChosen[] = {
        {0, 0x00C000, 0x00C000, 0x000000},
        {1, window, window, window},
        {2, highlight, 0x0000C0, 0x000000},
    };
    for (const Case& c : cityChosen) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(nearName(c.row), c.nearName);
        EXPECT_EQ(farRight(c.row), c.farRight);
        EXPECT_EQ(topEdge(c.row), c.edge);
    }
    // Moving the selection has to repaint two rows, the one that gains the box and the one that
    // loses it.
    clickRow(1);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(nearName(1), highlight) << "the box over the window colour";
    EXPECT_EQ(farRight(1), window);
    EXPECT_EQ(nearName(2), 0x0000C0u) << "City drawn again without its box";
    // A colour set later repaints its row.
    list.setItemColour(1, 0xC00000);
    // The test asks for no repaint itself, so setItemColour must have done that. The row gains its
    // black frame along with the colour.
    EXPECT_EQ(farRight(1), 0xC00000u);
    EXPECT_EQ(topEdge(1), 0x000000u);
}

} // namespace
