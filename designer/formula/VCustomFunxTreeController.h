#pragma once
// The controller of the workshop's custom function nodes, under "Report
// Custom Functions" and "Repository Custom Functions": which of New,
// Rename, Delete, Disconnect and the properties apply to the selection,
// their context menu, the label edit of a rename and the drag of function
// nodes between the two roots. The work is the
// worker's, which the formula expert uses without a workshop.
#include "designer/experts/VTreeController.h"
#include "designer/formula/VCustomFunctionDialogWorker.h"

#include <cstdint>
#include <vector>

class VGeneralEditorController;

class VCustomFunxTreeController : public VTreeController {
public:
    // The toolbar's and the menu's ids of New, Rename and Delete, the
    // repository commands, Disconnect and the properties.
    static constexpr uint32_t NewCommand = 45519;
    static constexpr uint32_t RenameCommand = 45522;
    static constexpr uint32_t DeleteCommand = 45523;
    static constexpr uint32_t AddToRepositoryCommand = 45540;
    static constexpr uint32_t AddToReportCommand = 45541;
    static constexpr uint32_t DisconnectCommand = 46635;
    static constexpr uint32_t PropertiesCommand = 45542;
    static constexpr uint32_t ContextMenuId = 16870;

    explicit VCustomFunxTreeController(VGeneralEditorController& frame);

    bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) override;
    bool onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected) override;
    void queryValue(int32_t& value) const override { value = -1; }
    void queryValueFor(int32_t& value, HTREEITEM) const override { value = -1; }
    bool buildContextMenu(CMenu& menu) override;
    bool isSpecialNode(HTREEITEM) const override { return false; }
    bool makeDeleteCommand(HTREEITEM node, CSCommand*& command) override;
    bool canCreate(const std::vector<HTREEITEM>& selected) const override { return ownsAll(selected); }
    void beginLabelEdit(HTREEITEM item, int32_t& result) override;
    void endLabelEdit(HTREEITEM item, const CString& text, int32_t& result) override;
    void activateItem(HTREEITEM item) override;
    bool hasObject(HTREEITEM item) const override;
    bool ownsSelection(HTREEITEM item) const override;
    bool canRename() const override { return true; }
    // Report functions dragged onto the repository's nodes go to the
    // repository (the folder of the node, asked for on the root), repository
    // functions of one folder dragged onto the report's nodes to the report.
    bool canDrag() const override;
    bool canDrop(HTREEITEM target) const override;
    void drop(HTREEITEM target) override;

    VCustomFunctionDialogWorker& getWorker() { return m_worker; }

private:
    // Every item lies under "Report Custom Functions"; false for none.
    bool ownsAll(const std::vector<HTREEITEM>& selected) const;
    bool canDelete(const std::vector<HTREEITEM>& selected) const;
    std::vector<HTREEITEM> selection() const;

    VGeneralEditorController& m_frame;
    uint16_t m_captureExpansion = 1;
    VCustomFunctionDialogWorker m_worker;
};
