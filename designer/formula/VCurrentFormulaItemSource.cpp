/*
 * Puts a root in the workshop tree and, when that root is expanded, one child whose item data is
 * the field pointer that getItemObject reads back. insertRootItems comes first, since the other
 * tree methods work from m_root.
 */
#include "designer/formula/VCurrentFormulaItemSource.h"

#include "formula/names/FormatFormulaAttributes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

IMPLEMENT_DYNAMIC(VCurrentFormulaItemSource, VGeneralItemSource)

namespace {

constexpr uint32_t currentFormulaRootCaption = 26060;

} // namespace

uint32_t VCurrentFormulaItemSource::insertRootItems(CSTreeCtrl& tree)
{
    CString caption;
    (void)caption.LoadString(currentFormulaRootCaption);
    m_root = tree.insertItem(caption.GetString(), -1, TRUE);
    return m_root ? 0 : 14594;
}

CString VCurrentFormulaItemSource::getChildCaption() const
{
    if (!m_caption.IsEmpty())
        return m_caption;
    if (!m_field)
        return CString();
    // A formula whose title is empty falls back to the field's name, as a field that is no formula
    // does.
    CString title;
    if (m_field->isFormulaField())
        title = GetFormulaTitle(*m_field);
    return title.IsEmpty() ? m_field->getName() : title;
}

uint32_t VCurrentFormulaItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    // Having nothing to do counts as success. A root that has its child gets no second one, so
    // refresh deletes the old child before it calls this.
    if (item != m_root || !m_field || tree.getChildItem(item))
        return 0;
    const CString caption = getChildCaption();
    return tree.insertItem(item, caption.GetString(), -1, FALSE, reinterpret_cast<LPARAM>(m_field)) ? 0 : 14594;
}

RDFieldDefinitionInterface* VCurrentFormulaItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item == m_root)
        return nullptr;
    return reinterpret_cast<RDFieldDefinitionInterface*>(tree.getItemData(item));
}

void VCurrentFormulaItemSource::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    // The parent is not notified while the child is replaced; the earlier setting is put back
    // afterwards, whatever it was.
    const int16_t notify = tree.m_notifyParent;
    tree.m_notifyParent = 0;
    if (HTREEITEM child = tree.getChildItem(m_root))
        tree.deleteItem(child);
    (void)expandItem(tree, m_root);
    tree.m_notifyParent = notify;
}
