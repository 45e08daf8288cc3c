/*
 * Turns an automation argument into a report field that a cross-tab can group on.
 */
#include "automation/reportobjects/CrossTabGroupingField.h"

#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/document/RDReportDocument.h"

CrossTabGroupingField::~CrossTabGroupingField()
{
    if (m_held)
        m_field->releaseHold();
}

bool CrossTabGroupingField::read(RDReportDocument* document, const VARIANT& value)
{
    if (!document || !VariantToFieldDefinition(document, value, m_field, m_held) || !m_field)
        return false;
    // A field refused here stays in m_field, so a hold taken on it is still released by the
    // destructor.
    return m_field->getDocument() == document && m_field->isGroupable() && !m_field->isMemoField()
        && !m_field->isBlobOrGraphicField();
}
