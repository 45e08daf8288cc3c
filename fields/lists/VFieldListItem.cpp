/*
 * Orders list items by their text, answers the field queries for plain items, and ties a report
 * field item to its definition. That tie has up to two parts, a dependant registration and a use,
 * which setField takes and detach gives back. When the definition goes first, update drops the tie
 * without releasing the use. Each path leaves the pointer and the use flag in step, so that a use
 * is given back at most once.
 */
#include "fields/lists/VFieldListItem.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/strings/TextComparison.h"

IMPLEMENT_DYNAMIC(VDialogListItem, CSSortableObject)
IMPLEMENT_DYNAMIC(VFieldListItem, VDialogListItem)
IMPLEMENT_DYNAMIC(VReportFieldListItem, VFieldListItem)

namespace {

// The hint a field definition sends its dependants as it goes away.
constexpr int32_t FieldDestroyedHint = 2;

} // namespace

bool VDialogListItem::sortsBefore(const VDialogListItem* other) const
{
    if (!other || other == this)
        return false;
    // A failed comparison (-2) does not count as less.
    return CompareStrings(m_text.GetString(), other->m_text.GetString()) == -1;
}

bool VDialogListItem::isLessThan(const CSSortableObject* other) const
{
    // The kind test is what makes the cast below valid.
    if (!other || !other->IsKindOf(RUNTIME_CLASS(VDialogListItem)))
        return false;
    return sortsBefore(static_cast<const VDialogListItem*>(other));
}

BOOL VDialogListItem::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    if (!other || !other->IsKindOf(RUNTIME_CLASS(VDialogListItem)))
        return FALSE;
    // Two different items with equal texts are equal; a failed comparison gives -2 and so counts
    // as unequal.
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

bool VFieldListItem::canBrowseData()
{
    const int32_t valueType = getValueType();
    // This also turns away an item without a field, since its type 255 lies above the memo type.
    if (valueType >= RDFieldDefinition::TransientMemoType && valueType != RDFieldDefinition::DateTimeType)
        return false;
    if (isDatabaseFieldItem() || isGroupItem())
        return true;
    if (!isReportFieldItem())
        return false;
    // The cast relies on isReportFieldItem being true only for VReportFieldListItem and classes
    // derived from it.
    const auto* item = static_cast<VReportFieldListItem*>(this);
    const RDFieldDefinition* field = getFieldDefinition(false);
    if (!field)
        return false;
    if (field->isDatabaseField())
        return true;
    // The state dates from when the item took the field, so a formula compiled later is still
    // refused here.
    return (field->isFormulaField() || field->isSQLExpressionField()) && item->getFieldState() != 0;
}

CString VFieldListItem::getFieldText(bool asFormulaName)
{
    const RDFieldDefinition* field = getFieldDefinition(false);
    if (!field)
        return CString();
    // A database field's formula name is its table-qualified name.
    if (asFormulaName || field->isDatabaseField())
        return field->getFormulaName();
    return field->getName();
}

VReportFieldListItem::VReportFieldListItem(const CString& text, RDFieldDefinition* definition)
    : VFieldListItem(text, 0, definition != nullptr)
{
    // The pointer starts as null, so passing no definition returns at once.
    setField(definition);
}

VReportFieldListItem::~VReportFieldListItem()
{
    detach();
}

bool VReportFieldListItem::isCountedKind(const RDFieldDefinition& definition)
{
    return !definition.isFormulaField() && !definition.isCustomFunctionField() && !definition.isRunningTotalField()
        && !definition.isParameterField() && !definition.isSpecialVarField() && !definition.isSQLExpressionField();
}

void VReportFieldListItem::detach()
{
    m_useCount = 0;
    if (!m_definition)
        return;
    // The member is cleared before the calls, so a destroy hint arriving during them no longer
    // matches in update. The use goes last because giving it back may delete the field.
    RDFieldDefinition* field = m_definition;
    m_definition = nullptr;
    field->removeDependent(this);
    if (m_holdsUse)
        field->releaseUse();
    m_holdsUse = false;
}

void VReportFieldListItem::setField(RDFieldDefinition* definition)
{
    if (definition == m_definition)
        return;
    detach();
    if (!definition)
        return;
    // Showing a field never gives it its first use: that would announce it
    // inserted into the report, and the release would clear it again (and
    // delete a summary nothing else uses).
    m_useCount = definition->getUseCount();
    // The count was copied before the item's own use is added. A database field with 2 uses is
    // copied as 2 and goes to 3; one with 0 stays at 0 and is only watched.
    m_holdsUse = isCountedKind(*definition) && m_useCount > 0;
    if (m_holdsUse)
        definition->addUse();
    definition->addDependent(this);
    // Not refreshed by setting the same field again, which returns early above.
    m_fieldState = definition->isCompiled() ? 1 : 0;
    m_definition = definition;
}

RDFieldDefinition* VReportFieldListItem::getFieldDefinition(bool)
{
    return m_definition;
}

int32_t VReportFieldListItem::getValueType() const
{
    return m_definition ? m_definition->getValueType() : NoValueType;
}

void VReportFieldListItem::update(CSObject* sender, int32_t hint, void*)
{
    // The going field must not be released: it is being destroyed.
    if (hint == FieldDestroyedHint && sender == m_definition) {
        // With the pointer null, a later detach returns before its release. The copied use count
        // and state keep their values until the next setField or detach.
        m_definition->removeDependent(this);
        m_definition = nullptr;
        m_holdsUse = false;
    }
}
