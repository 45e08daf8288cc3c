// The workshop's read-only groups: New, Rename and Delete disabled, no
// label edit, no delete command, and each group's context menu with or
// without "Browse Data" and with the property display checked or not.
#include "designer/formula/VCallStackTreeController.h"
#include "designer/formula/VCurrentFormulaTreeController.h"
#include "designer/formula/VSelectionTreeController.h"
#include "designer/formula/WorkshopContextMenu.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Menus.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs three tree controllers through the same list of requests and expects each change to be
// refused. The owner is a stub whose property display can be switched, since the controllers ask
// it when they build a menu. The menu a controller builds is flattened to ids and check marks and
// compared with the menu resource, flattened the same way. The resource handle must point at this
// module before any menu is loaded, which the fixture sees to.
class ReadOnlyOwner : public VTreeControllerOwner {
public:
    void showError(uint32_t) override {}
    void markTreeChanged() override {}
    void rebuildNodeGroup(int32_t, const CString&) override {}
    bool isPropertyDisplayOn() const override { return propertyDisplay; }
    bool isEditorShowing(const RDFieldDefinitionInterface*) const override { return false; }
    bool askEditorToClose() override { return true; }
    bool propertyDisplay = true;
};

struct RecordingCmdUI : CCmdUI {
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        enabled = on != FALSE;
    }
    // Starts as true, so a controller that does not call Enable at all fails the test for a
    // disabled command.
    bool enabled = true;
};

struct MenuItem {
    UINT id;
    bool checked;
    bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> itemsOf(VTreeController& controller)
{
    CMenu menu;
    EXPECT_TRUE(menu.CreatePopupMenu());
    EXPECT_TRUE(controller.buildContextMenu(menu));
    std::vector<MenuItem> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT state = ::GetMenuState(menu.GetSafeHmenu(), static_cast<UINT>(i), MF_BYPOSITION);
        // A separator is recorded as id 0. It keeps its place in the list, so comparing two lists
        // also compares the order and grouping of the items.
        items.push_back({(state & MF_SEPARATOR) ? 0u : ::GetMenuItemID(menu.GetSafeHmenu(), i),
            (state & MF_CHECKED) != 0});
    }
    return items;
}

// The items of the workshop's formula pop-up, with "Browse Data" left out
// when asked and the property display checked as asked.
std::vector<MenuItem> popupItems(bool withBrowseData, bool checked)
{
    CMenu loaded;
    EXPECT_TRUE(loaded.LoadMenu(WorkshopContextMenuId));
    // The pop-up belongs to `loaded` and goes away with it, so its items are copied out rather
    // than the handle returned.
    const HMENU popup = loaded.GetSubMenu(0);
    std::vector<MenuItem> items;
    for (int i = 0; popup && i < ::GetMenuItemCount(popup); ++i) {
        const UINT state = ::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        const UINT id = (state & MF_SEPARATOR) ? 0u : ::GetMenuItemID(popup, i);
        if (id == WorkshopBrowseDataCommand && !withBrowseData)
            continue;
        // The check mark is worked out from the argument, not read from the resource, where the
        // state at run time is not known.
        items.push_back({id, checked && id == WorkshopTogglePropertyCommand});
    }
    return items;
}

class ReadOnlyTreeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LoadMenu searches the current resource handle, which is global state; the earlier one is
        // kept and put back in TearDown for the tests that follow.
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }

    ReadOnlyOwner owner;

private:
    HINSTANCE m_previous = nullptr;
};

TEST_F(ReadOnlyTreeControllerTest, EachGroupRefusesEveryChangeAndBuildsItsOwnMenu)
{
    const struct {
        const char* name;
        std::unique_ptr<VTreeController> controller;
        bool browseData;
        bool checksPropertyDisplay;
    } cases[] = {
        {"selection formulas", std::make_unique<VSelectionTreeController>(&owner, nullptr), false, true},
        {"current formula", std::make_unique<VCurrentFormulaTreeController>(&owner, nullptr), true, true},
        {"call stack", std::make_unique<VCallStackTreeController>(&owner, nullptr, nullptr), false, false},
    };
    // A made-up handle that belongs to no tree, so the refusals below cannot depend on what a node
    // contains.
    const HTREEITEM node = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VTreeController& controller = *c.controller;
        for (uint32_t command : {40002u, 40003u, 40004u}) {
            RecordingCmdUI state;
            // Returning true means the controller has answered for the command, here by disabling
            // it. The 46625 below is not its concern: it returns false and leaves the state
            // unhandled.
            EXPECT_TRUE(controller.updateCommandUI(command, state, {node}));
            EXPECT_TRUE(state.m_bHandled);
            EXPECT_FALSE(state.enabled) << command;
            EXPECT_FALSE(controller.onCommand(command, {node}));
        }
        RecordingCmdUI other;
        EXPECT_FALSE(controller.updateCommandUI(46625, other, {node}));
        EXPECT_FALSE(other.m_bHandled);
        int32_t result = 0;
        // A nonzero result cancels a tree control's label edit, and the 0 it starts from would
        // allow it.
        controller.beginLabelEdit(node, result);
        EXPECT_EQ(result, -1);
        // Starts as a non-null dummy, so the test sees that a refusal also sets the pointer to
        // null.
        CSCommand* command = reinterpret_cast<CSCommand*>(static_cast<intptr_t>(1));
        EXPECT_FALSE(controller.makeDeleteCommand(node, command));
        EXPECT_EQ(command, nullptr);
        EXPECT_FALSE(controller.canCreate({node}));
        EXPECT_FALSE(controller.canDrag());
        for (bool on : {true, false}) {
            // The same controller builds both menus, so it must ask the owner each time. For the
            // call stack, `on && checksPropertyDisplay` is false both times and the item stays
            // unchecked.
            owner.propertyDisplay = on;
            EXPECT_EQ(itemsOf(controller), popupItems(c.browseData, on && c.checksPropertyDisplay)) << on;
        }
    }
}

} // namespace
