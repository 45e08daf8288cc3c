/*
 * Puts the record and group selection formulas into a workshop tree in two steps: insertRootItems
 * appends an empty, expandable folder, and expandItem fills it on expansion from the report
 * definition.
 */
#include "designer/experts/VSelectionFormulasItemSource.h"

#include "formula/names/FormatFormulaAttributes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

namespace {

constexpr uint32_t SelectionFormulasFolderString = 21494;

} // namespace

void VSelectionFormulasItemSource::insertRootItems(std::vector<SelectionFormulaTreeItem>& tree)
{
    if (!m_owner)
        return;
    SelectionFormulaTreeItem folder;
    // A title that can't be loaded leaves the tree without the folder rather than with an untitled
    // one.
    if (!folder.text.LoadString(SelectionFormulasFolderString))
        return;
    folder.folder = true;
    folder.expandable = true;
    tree.push_back(std::move(folder));
}

void VSelectionFormulasItemSource::expandItem(std::vector<SelectionFormulaTreeItem>&, SelectionFormulaTreeItem& item)
{
    if (!item.folder || !m_owner)
        return;
    for (uint32_t kind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection}) {
        RDFieldDefinitionInterface* formula = m_owner->getSelectionFormula(kind);
        const bool held = std::any_of(item.children.begin(), item.children.end(),
            [&](const SelectionFormulaTreeItem& child) { return child.formula == formula; });
        // In an empty folder `held` is false for a missing formula too, so the null test is what
        // keeps an entry without a formula out.
        if (!formula || held)
            continue;
        SelectionFormulaTreeItem entry;
        entry.text = GetFormulaTitle(*formula);
        entry.formula = formula;
        item.children.push_back(std::move(entry));
    }
    item.expanded = true;
}
