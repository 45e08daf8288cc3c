#pragma once
// The workshop's "Formula Fields": one root over the report's formulas of
// use kind 0, each item carrying its field.
#include "designer/formula/VGeneralItemSource.h"
#include "designer/formula/WorkshopFieldItems.h"

class RDReportDocument;

class VFormulasItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VFormulasItemSource)
public:
    // The document must outlive the source.
    explicit VFormulasItemSource(RDReportDocument* document) : m_document(document) {}

    // "Formula Fields", marked as having children; 14594 when it cannot be made.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    static constexpr int32_t UnusedIcon = 8;
    static constexpr int32_t UsedIcon = 9;

    // The root's children, one per report formula in the manager's order,
    // made again only when a formula came, went, was renamed or came into or
    // out of use since they were made.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    // The root's children made again from the report.
    void refresh(CSTreeCtrl& tree) override;

private:
    RDReportDocument* m_document;
    HTREEITEM m_root = nullptr;
    WorkshopFieldItemList m_fields;
};
