/*
 * Drives a drop-down image button on a sample dialog with simulated mouse and keyboard input and
 * checks what the dialog hears of it. The fixture attaches the button to dialog item 1201; the
 * tests send input, pump the messages and read menuSampleHeard(). A notice there pairs a kind with
 * an item: kind 1 carries the chosen menu id, kind 0 stands for the main part and carries -1. One
 * test swaps in its own pop-up procedure, which leaves its findings in file-wide variables because
 * it runs while the menu is open.
 */
#include "widgets/buttons/CSDropDownButton.h"

#include "platform/controls/PopupMenuControl.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Painting.h"
#include "tests/widgets/buttons/MenuSampleFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t dropDownTestPreview = 40024;

// What the open pop-up showed: where it was and whether the button looked pushed.
struct DropDownTestSeen {
    // Tells a menu that never painted from one seen at place zero, so the test asserts it before
    // it reads the place.
    bool painted = false;
    RECT menuPlace;
    bool buttonPushed = false;
};
DropDownTestSeen dropDownTestSeen;
HWND dropDownTestButton = nullptr;

// Wraps the normal pop-up procedure. The menu has closed again by the time the test checks its
// results, so the place and the button's state are taken when the menu paints. Every message still
// goes on to PopupMenuProcedure, so the menu works as usual.
LRESULT dropDownTestPopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        dropDownTestSeen.painted = true;
        GetWindowRect(window, &dropDownTestSeen.menuPlace);
        dropDownTestSeen.buttonPushed = (SendMessageW(dropDownTestButton, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }
    return PopupMenuProcedure(window, message, wParam, lParam);
}

class CSDropDownButtonTest : public MenuSampleFixture {
protected:
    void SetUp() override
    {
        MenuSampleFixture::SetUp();
        // Made once the module's resources are the framework's, where it loads its menu from.
        button = std::make_unique<CSDropDownButton>(16927, u"DROPDOWNARROW");
        ASSERT_TRUE(button->subclassDlgItem(1201, &dialogObject));
        pump();
    }
    // A point on the arrow, and one on the image, in the dialog's client coordinates.
    POINT onArrow() const
    {
        // getArrowRect() counts from the button's corner, so the button's place in the dialog is
        // added. 2 across and 5 down stays within the 9 by 19 arrow.
        const RECT place = placeOf(1201);
        const RECT arrow = button->getArrowRect();
        return POINT{place.left + arrow.left + 2, place.top + arrow.top + 5};
    }
    POINT onImage() const
    {
        const RECT place = placeOf(1201);
        return POINT{place.left + button->getImageRect().left + 3, place.top + button->getImageRect().top + 3};
    }
    std::unique_ptr<CSDropDownButton> button;
};

TEST_F(CSDropDownButtonTest, TheArrowLiesRightOfTheImageTopAligned)
{
    const RECT arrow = button->getArrowRect();
    EXPECT_EQ(arrow.left, button->getImageRect().right);
    EXPECT_EQ(arrow.top, button->getImageRect().top);
    EXPECT_EQ(arrow.right - arrow.left, 9);
    EXPECT_EQ(arrow.bottom - arrow.top, 19);
}

TEST_F(CSDropDownButtonTest, AClickOnTheArrowOpensTheMenuUnderTheButtonAndAChoiceArrivesAsKindOne)
{
    dropDownTestSeen = DropDownTestSeen{};
    // Must be set before the menu opens, as the pop-up procedure asks this window whether it is
    // pushed.
    dropDownTestButton = button->m_hWnd;
    WNDPROC previous = SetPopupMenuProcedure(dropDownTestPopupProcedure);
    driver.clickAt(onArrow());
    // A newly opened menu has no item selected, so three steps down end on the third item, 40024.
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    driver.key(VK_RETURN);
    pump();
    // Put back ahead of the ASSERT below, which could leave the test early with the replacement
    // still installed.
    SetPopupMenuProcedure(previous);
    EXPECT_EQ(menuSampleHeard().notices, (std::vector<std::pair<uint16_t, int32_t>>{{1, dropDownTestPreview}}));
    // Under the button, at its left, and the button not pushed by the arrow's press.
    RECT buttonPlace;
    GetWindowRect(button->m_hWnd, &buttonPlace);
    ASSERT_TRUE(dropDownTestSeen.painted);
    EXPECT_EQ(dropDownTestSeen.menuPlace.left, buttonPlace.left);
    EXPECT_EQ(dropDownTestSeen.menuPlace.top, buttonPlace.bottom);
    EXPECT_FALSE(dropDownTestSeen.buttonPushed);
    for (const auto& command : menuSampleHeard().commands)
        EXPECT_NE(command.first, 1201);
}

TEST_F(CSDropDownButtonTest, ClosingTheMenuWithoutAChoiceSendsNothing)
{
    driver.clickAt(onArrow());
    driver.key(VK_ESCAPE);
    pump();
    EXPECT_TRUE(menuSampleHeard().notices.empty());
}

TEST_F(CSDropDownButtonTest, AClickOnTheMainPartIsKindZeroBesidesTheButtonsClick)
{
    driver.clickAt(onImage());
    pump();
    EXPECT_EQ(menuSampleHeard().notices, (std::vector<std::pair<uint16_t, int32_t>>{{0, -1}}));
    EXPECT_EQ(menuSampleHeard().commands, (std::vector<std::pair<WORD, WORD>>{{1201, BN_CLICKED}}));
    // Released outside the button: nothing.
    menuSampleHeard() = MenuSampleHeard{};
    driver.pressAt(onImage());
    driver.releaseAt(POINT{2, 2});
    pump();
    EXPECT_TRUE(menuSampleHeard().notices.empty());
}

TEST_F(CSDropDownButtonTest, TheDownKeyOpensTheMenuAndSpaceIsKindZero)
{
    SetFocus(button->m_hWnd);
    driver.key(VK_DOWN);
    // One step up in the newly opened menu lands on its last item, 40024.
    driver.key(VK_UP);
    driver.key(VK_RETURN);
    pump();
    EXPECT_EQ(menuSampleHeard().notices, (std::vector<std::pair<uint16_t, int32_t>>{{1, dropDownTestPreview}}));
    menuSampleHeard() = MenuSampleHeard{};
    SetFocus(button->m_hWnd);
    driver.key(VK_SPACE);
    pump();
    EXPECT_EQ(menuSampleHeard().notices.front(), (std::pair<uint16_t, int32_t>{0, -1}));
}

TEST_F(CSDropDownButtonTest, ARemovedChoiceIsNotOffered)
{
    button->removeMenuItem(40022);
    // With 40022 gone, 40023 moves up to position 0, so a single step down selects it below.
    HMENU popup = GetSubMenu(button->getMenu(), 0);
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), 40023u);
    driver.clickAt(onArrow());
    driver.key(VK_DOWN);
    driver.key(VK_RETURN);
    pump();
    EXPECT_EQ(menuSampleHeard().notices, (std::vector<std::pair<uint16_t, int32_t>>{{1, 40023}}));
}

TEST_F(CSDropDownButtonTest, AMissingArrowIsReportedAndTheButtonIsAPlainImageButton)
{
    HeadlessMessageSink& sink = GetHeadlessMessageSink();
    sink.clear();
    CSDropDownButton other(16927, u"NOSUCHARROW");
    // FALSE tells of the missing arrow, yet the window is attached all the same, as the click
    // below shows.
    EXPECT_FALSE(other.subclassDlgItem(1202, &dialogObject));
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].text, u"NOSUCHARROW");
    EXPECT_EQ(sink.shown()[0].caption, u"Could not load bitmap");
    // Its right edge opens nothing: all of it is the main part.
    const RECT place = placeOf(1202);
    driver.clickAt(POINT{place.right - 2, place.top + 3});
    pump();
    EXPECT_EQ(menuSampleHeard().notices, (std::vector<std::pair<uint16_t, int32_t>>{{0, -1}}));
}

} // namespace
