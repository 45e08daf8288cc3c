/*
 * Ties a report section to the formulas listed for it, and watches both by registering as their
 * dependent. A registration ends together with the reference it stands for, either in the
 * destructor or when a notice with hint 2 arrives. Any notice at all marks the item as changed.
 * The list finds the item of a section and remembers its last answer.
 */
#include "data/state/DSSectionFormulasItem.h"

#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(DSSectionFormulasItem, CSAssociationItem)
IMPLEMENT_DYNAMIC(DSSectionFormulasListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(DSSectionFormulasList, DSSectionFormulasListBase)

DSSectionFormulasItem::DSSectionFormulasItem(RDSection* section) : m_section(section)
{
    if (m_section && !m_section->addDependent(this))
        m_section = nullptr;
}

DSSectionFormulasItem::~DSSectionFormulasItem()
{
    if (m_section)
        m_section->removeDependent(this);
    for (int32_t i = 0; i < m_formulas.getSize(); ++i)
        m_formulas.item(i)->removeDependent(this);
    (void)m_formulas.setSize(0);
}

bool DSSectionFormulasItem::addFormula(DSFormulaFieldOffsetItem* item)
{
    if (!item || !m_formulas.add(item))
        return false;
    // Without a registration the formula could vanish unnoticed, so a refused one takes the entry
    // just added back out.
    if (item->addDependent(this))
        return true;
    m_formulas.removeAt(m_formulas.getSize() - 1);
    return false;
}

bool DSSectionFormulasItem::matchesKey(const CString&) const
{
    return false;
}

bool DSSectionFormulasItem::matches(const CSObject* key) const
{
    return m_section && key == static_cast<const CSObject*>(m_section);
}

void DSSectionFormulasItem::update(CSObject* sender, int32_t hint, void*)
{
    m_changed = 1;
    if (hint != 2 || !sender)
        return;
    // The sender may go on living (a notice sent by hand): the
    // registration goes with the reference.
    if (sender == static_cast<CSObject*>(m_section)) {
        m_section->removeDependent(this);
        m_section = nullptr;
        return;
    }
    const int32_t index = m_formulas.find(sender);
    if (index >= 0) {
        m_formulas.item(index)->removeDependent(this);
        m_formulas.removeAt(index);
    }
}

DSSectionFormulasItem* DSSectionFormulasList::findItem(const CSObject* key, int32_t& outIndex) const
{
    if (m_lastFound.valid && m_lastFound.key == key && m_lastFound.changes == getChangeCount()) {
        DSSectionFormulasItem* found = itemOrNone(m_lastFound.index);
        // A remembered miss (negative index) is valid as long as the change count stands. A hit is
        // matched again, because an item can let go of its section without the list itself
        // changing.
        if (m_lastFound.index < 0 || (found && found->matches(key))) {
            outIndex = m_lastFound.index;
            return found;
        }
    }
    DSSectionFormulasItem* found = DSSectionFormulasListBase::findItem(key, outIndex);
    m_lastFound = {key, outIndex, getChangeCount(), true};
    return found;
}
