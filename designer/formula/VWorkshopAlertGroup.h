#pragma once
// The alert controller inside the formula workshop. The controller reads
// an alert's node as kind 1, a formula below an alert as kind 3 and the
// group's root as kind 2; the workshop's tree gives every node its group's
// kind, so this group answers the controller's questions from the nodes the
// alerting-formula source put into the tree, and passes the rest on to the
// workshop.
#include "designer/experts/VAlertTreeController.h"

class CSTreeCtrl;
class RDReportDocument;
class VWorkshopAlertItemSource;

class VWorkshopAlertGroup : private VTreeControllerTree, private VTreeControllerOwner {
public:
    // The workshop (its tree and itself as the controllers' owner), the
    // document and the group's source must outlive the group.
    VWorkshopAlertGroup(VTreeControllerOwner& workshop, VTreeControllerTree& workshopTree, CSTreeCtrl& tree,
        RDReportDocument* document, const VWorkshopAlertItemSource& source);

    VAlertTreeController& getController() { return m_controller; }

private:
    // ---- VTreeControllerTree ----
    bool getItemRecord(HTREEITEM node, CObject*& object, int32_t& kind) const override;
    HTREEITEM getParentNode(HTREEITEM node) const override;
    CString getNodePath(HTREEITEM node) const override;
    void setChangeNotifications(bool on) override;
    // ---- VTreeControllerOwner ----
    void showError(uint32_t status) override { m_workshop.showError(status); }
    void markTreeChanged() override { m_workshop.markTreeChanged(); }
    void rebuildNodeGroup(int32_t group, const CString& selectPath) override;
    bool isPropertyDisplayOn() const override { return m_workshop.isPropertyDisplayOn(); }
    bool isEditorShowing(const RDFieldDefinitionInterface* formula) const override
    {
        return m_workshop.isEditorShowing(formula);
    }
    bool askEditorToClose() override { return m_workshop.askEditorToClose(); }
    bool discardEditor() override { return m_workshop.discardEditor(); }

    VTreeControllerOwner& m_workshop;
    VTreeControllerTree& m_workshopTree;
    CSTreeCtrl& m_tree;
    const VWorkshopAlertItemSource& m_source;
    VAlertTreeController m_controller;
};
