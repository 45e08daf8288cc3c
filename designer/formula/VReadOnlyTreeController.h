#pragma once
// The controller of a workshop group whose nodes are only looked at: its
// nodes cannot be made, renamed, deleted or dragged. The groups differ
// only in their context menu: whether it offers browsing the data and
// whether the property display's item shows its check mark.
#include "designer/experts/VTreeController.h"

class VReadOnlyTreeController : public VTreeController {
public:
    // New, Rename and Delete disabled and answered; other commands not.
    bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) override;
    bool onCommand(uint32_t, const std::vector<HTREEITEM>&) override { return false; }
    void queryValue(int32_t& value) const override { value = -1; }
    void queryValueFor(int32_t& value, HTREEITEM) const override { value = -1; }
    bool buildContextMenu(CMenu& menu) override;
    bool isSpecialNode(HTREEITEM) const override { return false; }
    bool makeDeleteCommand(HTREEITEM, CSCommand*& command) override
    {
        command = nullptr;
        return false;
    }

protected:
    VReadOnlyTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree, bool withBrowseData,
        bool checksPropertyDisplay)
        : VTreeController(owner, nullptr, nullptr, tree), m_withBrowseData(withBrowseData),
          m_checksPropertyDisplay(checksPropertyDisplay)
    {
    }

private:
    bool m_withBrowseData;
    bool m_checksPropertyDisplay;
};
