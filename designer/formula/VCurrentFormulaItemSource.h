#pragma once
// The workshop's "Current Formula": a root that holds the one formula the
// workshop was opened on when it has no group of its own in the tree.
#include "designer/formula/VGeneralItemSource.h"

#include "platform/mfc/core/CString.h"

class VCurrentFormulaItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VCurrentFormulaItemSource)
public:
    // The field must outlive the source; an empty caption lets the child
    // carry the formula's title (or its name).
    explicit VCurrentFormulaItemSource(RDFieldDefinitionInterface* field, const CString& caption = CString())
        : m_field(field), m_caption(caption)
    {
    }

    // "Current Formula", marked as having children.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // For the root only: one child carrying the field.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    // The child made again (its caption follows the formula).
    void refresh(CSTreeCtrl& tree) override;

    RDFieldDefinitionInterface* getField() const { return m_field; }
    HTREEITEM getRoot() const { return m_root; }
    // The caption the child carries.
    CString getChildCaption() const;

private:
    RDFieldDefinitionInterface* m_field;
    CString m_caption;
    HTREEITEM m_root = nullptr;
};
