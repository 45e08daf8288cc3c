#pragma once
// The workshop's "Formula Fields": one root over the report's formulas of
// use kind 0, each item carrying its field.
#include "designer/formula/VGeneralItemSource.h"

class RDReportDocument;

class VFormulasItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VFormulasItemSource)
public:
    // The document must outlive the source.
    explicit VFormulasItemSource(RDReportDocument* document) : m_document(document) {}

    // "Formula Fields", marked as having children; 14594 when it cannot be made.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // The root's children, one per report formula in the manager's order.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    // The root's children made again from the report.
    void refresh(CSTreeCtrl& tree) override;

private:
    RDReportDocument* m_document;
    HTREEITEM m_root = nullptr;
};
