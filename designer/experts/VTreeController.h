#pragma once
// The base of the controllers of the formula workshop's tree: each family
// of nodes (formulas, alerts, functions ...) has a controller that enables
// and runs the commands of its nodes, builds their context menu and makes
// their delete commands. The workshop hands every controller its tree, its
// own controller (the owner), the formula service of its request and its
// editor area; none of them is the controller's.
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CCmdUI;
class CMenu;
class CObject;
class CSCommand;
class RDFieldDefinitionInterface;

// The workshop's tree as a controller reads it.
class VTreeControllerTree {
public:
    virtual ~VTreeControllerTree() = default;
    // The object a node shows and the node's kind; false for a node without
    // an item record.
    virtual bool getItemRecord(HTREEITEM node, CObject*& object, int32_t& kind) const = 0;
    virtual HTREEITEM getParentNode(HTREEITEM node) const = 0;
    // The node's path, which the owner selects again after a rebuild.
    virtual CString getNodePath(HTREEITEM node) const = 0;
    virtual void setChangeNotifications(bool on) = 0;
};

// The workshop's controller as the tree controllers use it.
class VTreeControllerOwner {
public:
    virtual ~VTreeControllerOwner() = default;
    virtual void showError(uint32_t status) = 0;
    virtual void markTreeChanged() = 0;
    // Builds a group of the tree's nodes anew, selecting `selectPath` (empty:
    // keeping the selection).
    virtual void rebuildNodeGroup(int32_t group, const CString& selectPath) = 0;
    virtual bool isPropertyDisplayOn() const = 0;
    // Whether the editor shows `formula`, and the request that it close it:
    // false when the editor keeps it.
    virtual bool isEditorShowing(const RDFieldDefinitionInterface* formula) const = 0;
    virtual bool askEditorToClose() = 0;
    // The same without the save question: unsaved changes are dropped.
    virtual bool discardEditor() { return askEditorToClose(); }
};

// What the workshop's request offers to make formulas.
class VTreeControllerFormulaService {
public:
    virtual ~VTreeControllerFormulaService() = default;
    [[nodiscard]] virtual uint32_t createFormula(const CString& name, int32_t kind,
        RDFieldDefinitionInterface*& formula) = 0;
};

class VTreeController {
public:
    VTreeController(VTreeControllerOwner* owner, VTreeControllerFormulaService* formulaService, void* editorArea,
        VTreeControllerTree* tree)
        : m_tree(tree), m_editorArea(editorArea), m_owner(owner), m_formulaService(formulaService)
    {
    }
    virtual ~VTreeController() = default;
    VTreeController(const VTreeController&) = delete;
    VTreeController& operator=(const VTreeController&) = delete;

    // True when the controller answered for the command.
    virtual bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) = 0;
    virtual bool onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected) = 0;
    virtual void queryValue(int32_t& value) const = 0;
    virtual void queryValueFor(int32_t& value, HTREEITEM node) const = 0;
    virtual void notify() {}
    virtual bool buildContextMenu(CMenu& menu) = 0;
    virtual bool isSpecialNode(HTREEITEM node) const = 0;
    // True when the command was made without error (none for a node that
    // has nothing to delete); the caller's.
    virtual bool makeDeleteCommand(HTREEITEM node, CSCommand*& command) = 0;
    virtual bool canCreate(const std::vector<HTREEITEM>&) const { return false; }
    // A label edit of the node: allowed (result 0) or refused (-1); the
    // edited label applied (result 0) or refused (-1). Refused by default.
    virtual void beginLabelEdit(HTREEITEM, int32_t& result) { result = -1; }
    virtual void endLabelEdit(HTREEITEM, const CString&, int32_t& result) { result = -1; }
    // Shows the node's alternate (properties) editor.
    virtual void activateItem(HTREEITEM) {}
    // The node stands for an object that a delete would take.
    virtual bool hasObject(HTREEITEM) const { return false; }
    // The controller's New applies to the selection whose first node is given.
    virtual bool ownsSelection(HTREEITEM) const { return false; }
    // The tree's selection a drag would take, handed over before `canDrag`
    // is asked (a controller that keeps no selection of its own ignores it).
    virtual void setDragItems(const std::vector<HTREEITEM>&) {}
    virtual bool canDrag() const { return false; }
    virtual bool canDrop(HTREEITEM) const { return false; }
    virtual void drop(HTREEITEM) {}
    virtual bool canRename() const { return false; }
    virtual bool canDuplicate() const { return false; }
    virtual void afterRebuild() {}

protected:
    VTreeControllerTree* m_tree;
    void* m_editorArea;
    VTreeControllerOwner* m_owner;
    VTreeControllerFormulaService* m_formulaService;
};
