#pragma once
// The item source that puts the report's record and group selection
// formulas into the formula workshop's trees: one folder, "Selection
// Formulas", holding an item for each formula. The workshop's tree is
// modelled here as the list of items it shows, which the workshop (or a
// test) walks.
#include "platform/mfc/core/CString.h"

#include <vector>

class RDFieldDefinitionInterface;
class RDReportDefinition;

struct SelectionFormulaTreeItem {
    CString text;
    // The formula the item stands for; none for the folder.
    RDFieldDefinitionInterface* formula = nullptr;
    bool folder = false;
    bool expandable = false;
    bool expanded = false;
    std::vector<SelectionFormulaTreeItem> children;
};

class VSelectionFormulasItemSource {
public:
    // `owner` is not held and must outlive the source.
    explicit VSelectionFormulasItemSource(RDReportDefinition* owner) : m_owner(owner) {}

    // Adds the folder (string 21494), expandable, when the report has a
    // definition.
    void insertRootItems(std::vector<SelectionFormulaTreeItem>& tree);
    // For the folder: the record and group selection formulas under it,
    // titled as the workshop titles them, once however often it is
    // expanded; then the folder is expanded.
    void expandItem(std::vector<SelectionFormulaTreeItem>& tree, SelectionFormulaTreeItem& item);
    // The formula an item stands for, or none.
    RDFieldDefinitionInterface* getItemObject(const SelectionFormulaTreeItem& item) const { return item.formula; }

private:
    RDReportDefinition* m_owner;
};
