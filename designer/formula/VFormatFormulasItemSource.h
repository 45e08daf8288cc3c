#pragma once
// The workshop's "Formatting Formulas": the report structure tree with the
// formatting formulas set, under one root. Optionally the sections and
// objects without formulas are left out. A formula the workshop was opened
// for is selected in its owner's node, or added there as an extra leaf when
// its owner does not hold it yet, and shown again after each rebuild.
#include "designer/formula/VGeneralItemSource.h"
#include "designer/formula/VReportFormatFieldsTree.h"

#include <cstdint>
#include <memory>

class RDReportDefinition;
struct FormulaWorkshopRequest;

class VFormatFormulasItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VFormatFormulasItemSource)
public:
    static constexpr uint32_t RootCaptionId = 26002;
    static constexpr int32_t RootIcon = 12;

    // The definition and the request must outlive the source.
    VFormatFormulasItemSource(RDReportDefinition* definition, const FormulaWorkshopRequest& request);
    ~VFormatFormulasItemSource() override;

    // The root, and under it every node of the report's structure.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // The model inserts every node at once.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl&, HTREEITEM) override { return 0; }
    // The formula of a leaf; none for the other nodes.
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    void refresh(CSTreeCtrl& tree) override;

    // On: the empty nodes removed, false. Off: true, the group is to be
    // built again.
    bool setHideEmpty(CSTreeCtrl& tree, bool hide);
    // Selects the formula in its owner's node, adding it there when the
    // owner's node has no leaf of its name; false without the owner's node.
    bool findAndSelect(RDFieldDefinitionInterface* formula, CSTreeCtrl& tree);

    HTREEITEM getRootItem() const { return m_root; }
    // The record of a node; none for the root and other groups' items.
    RVReportTreeItemInfo* getNodeInfo(HTREEITEM item) const;
    VReportFormatFieldsTree* getModel() const { return m_model.get(); }

private:
    // The node of `owner` below the root; none.
    HTREEITEM findOwnerNode(const void* owner) const;
    // The owner the request formats: its object or section, else its area
    // (the area's section when it has one), else the formula's owner; an
    // object inside a grid gives its grid object.
    const void* requestedOwner(RDFieldDefinitionInterface* formula) const;
    // The request's object or section, else (when it names no area) the formula's owner.
    const CSObject* requestedObject() const;
    // The grid object of an owner inside a grid, else the owner.
    static const void* standInOwner(const CSObject* owner);
    void showFormula(RDFieldDefinitionInterface* formula, HTREEITEM node, CSTreeCtrl& tree);
    void removeEmptyNodes(CSTreeCtrl& tree, HTREEITEM item);

    RDFieldDefinitionInterface* m_existing = nullptr;
    RDFieldDefinitionInterface* m_added = nullptr;
    HTREEITEM m_root = nullptr;
    uint16_t m_hideEmpty = 0;
    RDReportDefinition* m_definition;
    const FormulaWorkshopRequest& m_request;
    std::unique_ptr<VReportFormatFieldsTree> m_model;
};
