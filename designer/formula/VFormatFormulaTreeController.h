#pragma once
// The controller of the workshop's "Formatting Formulas": New picks an
// attribute of the selected area, section or object and makes its formula,
// Delete removes the selected formulas, dragging formulas of one object
// onto another copies them there; each change is one undoable step of
// format-formula commands, after which the groups are rebuilt.
#include "designer/experts/VTreeController.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CSCommand;
class CSTreeCtrl;
class CWnd;
class RDReportDocument;
class RDMultipleCommandCommand;
class RVReportTreeItemInfo;
class VFormatFormulasItemSource;

class VFormatFormulaTreeController : public VTreeController {
public:
    // Undo names: "Format Object", "Format Objects".
    static constexpr int32_t FormatObjectName = 16953;
    static constexpr int32_t FormatObjectsName = 16967;
    // The pop-up of the workshop's node menu for these nodes.
    static constexpr int ContextMenuPopup = 2;

    // What the New step leaves for the frame: the editor to open.
    struct NewFormulaResult {
        bool useExpert = false;
        CString path;
    };

    // All but the document are the workshop's and outlive the controller;
    // `parent` owns the dialogs.
    VFormatFormulaTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree, RDReportDocument* document,
        VFormatFormulasItemSource& source, CSTreeCtrl& treeCtrl, CWnd* parent);

    bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) override;
    bool onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected) override;
    void queryValue(int32_t& value) const override { value = -1; }
    void queryValueFor(int32_t& value, HTREEITEM) const override { value = -1; }
    bool buildContextMenu(CMenu& menu) override;
    bool isSpecialNode(HTREEITEM) const override { return false; }
    // The removal of the node's formula as one step.
    bool makeDeleteCommand(HTREEITEM node, CSCommand*& command) override;
    bool canCreate(const std::vector<HTREEITEM>& selected) const override;
    bool hasObject(HTREEITEM item) const override;
    bool ownsSelection(HTREEITEM item) const override { return canCreateHere(item); }
    void setDragItems(const std::vector<HTREEITEM>& items) override { setSelection(items); }
    bool canDrag() const override;
    bool canDrop(HTREEITEM item) const override;
    void drop(HTREEITEM item) override;

    // Protected against changes by its options or its section's.
    static bool isOwnerReadOnly(const RVReportTreeItemInfo* info);
    bool canCreateHere(HTREEITEM item) const;
    // Shows the new formatting formula dialog for the item's node and makes
    // the chosen formula; false when none was made.
    bool newFormattingFormula(HTREEITEM item);
    // The removal of the items' formulas, grouped by owner, as one composite;
    // none after showing why.
    CSCommand* makeRemoveCommand(const std::vector<HTREEITEM>& items);
    // Removes the selected formulas (one step) and rebuilds the groups.
    bool removeFormulas(const std::vector<HTREEITEM>& items);
    // The attributes an owner node's leaves hold.
    std::vector<uint32_t> getLeafAttributes(HTREEITEM node) const;
    // The object the selection's formulas all belong to; none.
    const void* getDragSource() const;

    void setSelection(const std::vector<HTREEITEM>& selected) { m_selection = selected; }
    const NewFormulaResult& getLastNew() const { return m_lastNew; }

    // The removal of the attributes' formulas from the leaf's owner, added to
    // `composite` or, without one, run; false after showing why.
    bool removeOwnerFormulas(HTREEITEM leaf, const std::vector<uint32_t>& attributes,
        RDMultipleCommandCommand* composite);

private:
    // The item's node can take a new formula, whatever is selected.
    bool canTakeFormulas(HTREEITEM item) const;
    RVReportTreeItemInfo* infoOf(HTREEITEM item) const;
    // The node that owns the item: the item, or a leaf's parent.
    HTREEITEM ownerNode(HTREEITEM item) const;
    // The format-formula command of the owner node for the attribute.
    CSCommand* makeFormulaCommand(const RVReportTreeItemInfo* owner, uint32_t attribute,
        const RDFieldDefinitionInterface* formula);
    bool runCommand(CSCommand* command);
    void rebuildGroups(std::initializer_list<int32_t> groups);

    RDReportDocument* m_document;
    VFormatFormulasItemSource& m_source;
    CSTreeCtrl& m_treeCtrl;
    CWnd* m_parent;
    std::vector<HTREEITEM> m_selection;
    NewFormulaResult m_lastNew;
};
