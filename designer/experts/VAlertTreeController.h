#pragma once
// The controller of the report alerts' nodes of the formula workshop's
// tree: an alert's node (kind 1), the nodes under it (kind 3, its
// formulas) and the family's other nodes (kind 2). It adds a message
// formula to an alert and takes message formulas away, each change one
// undoable alert command; only the command changes the alert.
#include "designer/experts/VTreeController.h"

class RDReportAlert;
class RDReportDocument;

class VAlertTreeController : public VTreeController {
public:
    static constexpr int32_t AlertNode = 1;
    static constexpr int32_t AlertFamilyNode = 2;
    static constexpr int32_t AlertChildNode = 3;
    static constexpr uint32_t NewMessageFormulaCommand = 40002;
    static constexpr uint32_t RenameCommand = 40003;
    static constexpr uint32_t DeleteMessageFormulaCommand = 40004;
    static constexpr uint32_t TogglePropertyDisplayCommand = 43101;
    static constexpr uint32_t ContextMenuId = 16897;
    static constexpr int32_t ContextMenuPopup = 1;
    // "Modify Alert" and "Modify Alerts".
    static constexpr uint32_t ModifyAlertName = 17140;
    static constexpr uint32_t ModifyAlertsName = 26511;
    // The workshop's node groups rebuilt after a change.
    static constexpr int32_t AlertNodeGroup = 7;
    static constexpr int32_t SecondRebuiltGroup = 2;
    static constexpr int32_t FirstRebuiltGroup = 1;

    VAlertTreeController(VTreeControllerOwner* owner, RDReportDocument* document,
        VTreeControllerFormulaService* formulaService, void* editorArea, VTreeControllerTree* tree);

    bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) override;
    bool onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected) override;
    void queryValue(int32_t& value) const override { value = -1; }
    void queryValueFor(int32_t& value, HTREEITEM) const override { value = -1; }
    bool buildContextMenu(CMenu& menu) override;
    bool isSpecialNode(HTREEITEM node) const override;
    bool makeDeleteCommand(HTREEITEM node, CSCommand*& command) override;
    bool canCreate(const std::vector<HTREEITEM>& selected) const override;

    // The alert a node refers to: its own for an alert node, its parent's
    // otherwise; none for a node without a record or of the family's other
    // kind.
    RDReportAlert* alertOf(HTREEITEM node) const;
    // Every selected node refers to an alert with a message formula.
    bool canDeleteMessageFormulas(const std::vector<HTREEITEM>& selected) const;

private:
    void newMessageFormula(HTREEITEM node);
    void deleteMessageFormulas(const std::vector<HTREEITEM>& selected);
    // One command taking the message formulas of the nodes' alerts away;
    // none (status 0) when no alert keeps one.
    [[nodiscard]] uint32_t buildDeleteCommand(const std::vector<HTREEITEM>& nodes, CSCommand*& command);

    RDReportDocument* m_document;
};
