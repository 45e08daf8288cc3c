#include "fields/lists/VFieldListItem.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/strings/TextComparison.h"

IMPLEMENT_DYNAMIC(VDialogListItem, CSSortableObject)
IMPLEMENT_DYNAMIC(VFieldListItem, VDialogListItem)
IMPLEMENT_DYNAMIC(VReportFieldListItem, VFieldListItem)

bool VDialogListItem::sortsBefore(const VDialogListItem* other) const
{
    if (!other || other == this)
        return false;
    // A failed comparison (-2) does not count as less.
    return CompareStrings(m_text.GetString(), other->m_text.GetString()) == -1;
}

bool VDialogListItem::isLessThan(const CSSortableObject* other) const
{
    if (!other || !other->IsKindOf(RUNTIME_CLASS(VDialogListItem)))
        return false;
    return sortsBefore(static_cast<const VDialogListItem*>(other));
}

BOOL VDialogListItem::isEqual(const CSObject* other) const
{
    if (!other || !other->IsKindOf(RUNTIME_CLASS(VDialogListItem)))
        return FALSE;
    return CompareStrings(m_text.GetString(), static_cast<const VDialogListItem*>(other)->m_text.GetString()) == 0;
}

RDFieldDefinition* VFieldListItem::getFieldDefinition(bool)
{
    return nullptr;
}

uint32_t VFieldListItem::expand(CSObArray&, int32_t& count, int32_t, uint32_t)
{
    count = 0;
    return 0;
}

VReportFieldListItem::VReportFieldListItem(const CString& text, RDFieldDefinition* definition)
    : VFieldListItem(text, 0), m_definition(definition)
{
    if (m_definition)
        m_definition->addDependent(this);
}

VReportFieldListItem::~VReportFieldListItem()
{
    if (m_definition)
        m_definition->removeDependent(this);
}

RDFieldDefinition* VReportFieldListItem::getFieldDefinition(bool)
{
    return m_definition;
}

void VReportFieldListItem::update(CSObject* sender, int32_t hint, void*)
{
    if (hint == 2 && sender == m_definition)
        m_definition = nullptr;
}
