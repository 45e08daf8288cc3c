/*
 * Fills one group of the workshop tree with the report's SQL expression fields. Availability is
 * settled in the constructor; after that a root goes in without children, and expandItem reads the
 * fields afresh to make them. The list kept from the last expansion lets a repeated one leave the
 * tree alone. The way back from a node to its field goes by the node's text, so captions and field
 * names must agree.
 */
#include "designer/formula/VSQLExpressionItemSource.h"

#include "database/interface/DBDataInterface.h"
#include "designer/formula/VGeneralEditItemSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/TextComparison.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VSQLExpressionItemSource, VGeneralItemSource)

VSQLExpressionItemSource::VSQLExpressionItemSource(RDReportDefinition* definition, bool debuggerMode)
    : m_definition(definition)
{
    // A null definition, or a data interface of another type, leaves the group unavailable until
    // setAvailable says otherwise.
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    uint16_t flag = 0;
    if (!debuggerMode && data) {
        // A constructor has no status to return, so a nonzero answer has its error cleared here
        // instead of staying pending for later code.
        if (data->getServerCapability(ExpressionsCapability, flag, false))
            ClearCurrentError();
        m_available = flag ? 1 : 0;
    }
}

std::vector<RDFieldDefinitionInterface*> VSQLExpressionItemSource::collectFields() const
{
    std::vector<RDFieldDefinitionInterface*> fields;
    RDFieldManagerInterface* manager = m_definition ? m_definition->getFieldManager() : nullptr;
    if (!manager)
        return fields;
    const int32_t count = manager->getNFields(RDFieldDefinitionInterface::SQLExpressionKind);
    for (int32_t index = 0; index < count; ++index) {
        if (RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::SQLExpressionKind, index))
            fields.push_back(field);
    }
    // Case is ignored, so "amount" comes before "Total"; names that differ only in case may come
    // out in either order.
    std::sort(fields.begin(), fields.end(), [](const RDFieldDefinitionInterface* a, const RDFieldDefinitionInterface* b) {
        return CompareStringsNoCase(a->getName().GetString(), b->getName().GetString()) < 0;
    });
    return fields;
}

uint32_t VSQLExpressionItemSource::insertRootItems(CSTreeCtrl& tree)
{
    if (!m_available)
        return 0;
    const bool hasFields = !collectFields().empty();
    CString caption;
    (void)caption.LoadString(RootCaptionId);
    m_root = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN, caption.GetString(),
        RootIcon, RootIcon, 0, 0, 0, TVI_ROOT, TVI_LAST);
    if (!m_root)
        return 14594;
    // The children are made at the first expansion.
    tree.setItemHasChildren(m_root, hasFields ? TRUE : FALSE);
    // The new root has no children yet, so a list left from an earlier root must not count as
    // shown.
    m_fields.clear();
    return 0;
}

uint32_t VSQLExpressionItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (item != m_root || !m_available)
        return 0;
    WorkshopFieldItemList fields = VGeneralEditItemSource::makeFieldItems(collectFields());
    // Both conditions are needed to skip the work: an equal list alone does not prove that this
    // root has children.
    if (tree.getChildItem(item) && VGeneralEditItemSource::sameFieldItems(m_fields, fields))
        return 0;
    m_fields = std::move(fields);
    if (const uint32_t status = VGeneralEditItemSource::insertFieldItems(tree, item, m_fields, UnusedIcon, UsedIcon))
        return status;
    tree.sortChildren(item);
    tree.Invalidate();
    return 0;
}

RDFieldDefinitionInterface* VSQLExpressionItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item == m_root || !m_definition)
        return nullptr;
    // The match is exact, unlike the sort, and takes the first field of that name; a field renamed
    // since the last expansion is not found under its old caption.
    const CString name = tree.getItemText(item);
    for (RDFieldDefinitionInterface* field : collectFields()) {
        if (field->getName() == name)
            return field;
    }
    return nullptr;
}

void VSQLExpressionItemSource::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    // The old value is put back rather than a fixed one, so a caller that had already silenced the
    // tree finds it still silent.
    const int16_t notify = tree.m_notifyParent;
    tree.m_notifyParent = 0;
    (void)expandItem(tree, m_root);
    tree.m_notifyParent = notify;
}
