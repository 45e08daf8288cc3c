#pragma once
// The item source of the report's formulas: the report formulas and the
// formatting formulas under a heading each.
#include "designer/formula/VItemSource.h"

#include <cstdint>

class CSTreeCtrl;
class RDFieldManager;

class VFormulaFieldItemSource : public VItemSource {
    DECLARE_DYNAMIC(VFormulaFieldItemSource)
public:
    // The images it adds to the tree: after the tree's blank image 0, the
    // heading (1), a report formula (2) and a formatting formula (3).
    static constexpr uint32_t HeadingBitmap = 16738;
    static constexpr uint32_t FormulaBitmap = 16740;
    static constexpr uint32_t FormattingFormulaBitmap = 22752;
    static constexpr int HeadingImage = 1;
    static constexpr int FormulaImage = 2;
    static constexpr uint32_t ReportFormulasHeading = 26510;
    static constexpr uint32_t FormattingFormulasHeading = 26002;

    // The field manager must outlive the source.
    explicit VFormulaFieldItemSource(RDFieldManager* fieldManager) : m_fieldManager(fieldManager) {}

    // Replaces the tree's items by "Report Formulas" and "Formatting
    // Formulas", each over its formulas in the manager's order; formulas
    // without text are left out. 0, or 14594 when an item cannot be made.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl&, HTREEITEM) override { return 0; }

    CSTreeCtrl* getTree() const { return m_tree; }

private:
    RDFieldManager* m_fieldManager;
    CSTreeCtrl* m_tree = nullptr;
};
