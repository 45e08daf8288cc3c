#pragma once
// The workshop's "Alerting Formulas": the report's own alerts, each with
// its condition formula and then its message formula below it. The branch
// is the one the alert item source builds; this source puts it into the
// workshop's tree, each item below the root carrying its alert node.
#include "designer/experts/VAlertItemSource.h"
#include "designer/formula/VGeneralItemSource.h"

#include <cstdint>
#include <vector>

class RDReportDefinition;
struct FormulaWorkshopRequest;

class VWorkshopAlertItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VWorkshopAlertItemSource)
public:
    // The definition and the request must outlive the source.
    VWorkshopAlertItemSource(RDReportDefinition* definition, const FormulaWorkshopRequest& request);

    // The root and every alert below it, when the report has alerts of its
    // own; nothing otherwise.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // Every item is inserted with the root.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl&, HTREEITEM) override { return 0; }
    // The formula of a condition or message item; none for the others.
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* formulaOf(const CSTreeCtrl& tree, HTREEITEM item) const;
    // The alerts read again, the expanded alerts kept expanded; the root
    // added or taken away as the report's alerts came or went.
    void refresh(CSTreeCtrl& tree) override;

    // The node an item of the branch carries; none for the root and the
    // items of other groups.
    // Selects the item of a formula of one of the alerts; false when no
    // item shows it.
    bool findAndSelect(const RDFieldDefinitionInterface* formula, CSTreeCtrl& tree);
    VAlertNodeItem* getNode(const CSTreeCtrl& tree, HTREEITEM item) const;
    HTREEITEM getRootItem() const { return m_root; }

private:
    [[nodiscard]] uint32_t insertItems(CSTreeCtrl& tree, HTREEITEM parent,
        const std::vector<AlertFormulaTreeItem>& items);
    // The root of the branch held and its items; none without alerts.
    [[nodiscard]] uint32_t showBranch(CSTreeCtrl& tree);
    bool ownsItem(const CSTreeCtrl& tree, HTREEITEM item) const;

    VAlertItemSource m_model;
    std::vector<AlertFormulaTreeItem> m_items;
    HTREEITEM m_root = nullptr;
};
