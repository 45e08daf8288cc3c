/*
 * Narrows a field list to the entries that can be the parent of an instance field, then hands the
 * result to the inherited fill.
 */
#include "designer/experts/VHierarchyCombo.h"

#include "fields/lists/VFieldListItem.h"
#include "foundation/containers/CSObArray.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(VHierarchyCombo, RVGroupFieldCombo)

void VHierarchyCombo::fillForInstanceField(const RDFieldDefinitionInterface* instanceField, const CSObArray& fieldList)
{
    // Holds the same item pointers as fieldList, not copies.
    CSObArray kept;
    // Without an instance field no field-like item is kept, only tables and headings reach the
    // fill.
    const CString instanceName = instanceField ? instanceField->getFormulaName() : CString();
    for (int32_t i = 0; i < fieldList.getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(fieldList.getAt(i));
        if (!item)
            continue;
        // Tables and headings stay; the fill drops those left empty.
        const bool keep = !item->isFieldLike()
            || (instanceField && item->getValueType() == instanceField->getValueType()
                && item->getFieldText(true) != instanceName);
        if (keep && !kept.add(item))
            break;
    }
    fill(AllFields, kept, nullptr);
    kept.setSize(0);
}
