#pragma once
// The controller of the workshop's "Selection Formulas": its nodes cannot
// be made, renamed, deleted or dragged; their context menu offers the
// property display.
#include "designer/experts/VTreeController.h"

class VSelectionTreeController : public VTreeController {
public:
    VSelectionTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree)
        : VTreeController(owner, nullptr, nullptr, tree)
    {
    }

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
};
