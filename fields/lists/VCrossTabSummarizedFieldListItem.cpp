#include "fields/lists/VCrossTabSummarizedFieldListItem.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/strings/CSString.h"

IMPLEMENT_DYNAMIC(VCrossTabSummarizedFieldListItem, VReportFieldListItem)

namespace {

// The operations whose description names a second field (correlation,
// covariance, weighted average) and those that name their N first
// (percentile, Nth largest, Nth smallest, Nth most frequent).
bool namesSecondField(int32_t operation)
{
    return operation >= 10 && operation <= 12;
}

bool namesNValue(int32_t operation)
{
    return operation == 14 || operation == 15 || operation == 16 || operation == 18;
}

constexpr int32_t LastOperation = 18;

} // namespace

VCrossTabSummarizedFieldListItem::VCrossTabSummarizedFieldListItem(const CString& text, RDFieldDefinition* field,
    int32_t operation, uint16_t nValue, RDFieldDefinition* secondField)
    : VReportFieldListItem(text, field), m_operation(operation), m_nValue(nValue)
{
    setSecondField(secondField);
}

VCrossTabSummarizedFieldListItem::~VCrossTabSummarizedFieldListItem()
{
    setSecondField(nullptr);
}

void VCrossTabSummarizedFieldListItem::setSecondField(RDFieldDefinition* field)
{
    if (field == m_secondField)
        return;
    if (m_secondField)
        m_secondField->releaseUse();
    m_secondField = field;
    if (m_secondField)
        m_secondField->addUse();
}

CString VCrossTabSummarizedFieldListItem::getFieldText(bool asFormulaName)
{
    if (!asFormulaName)
        return VReportFieldListItem::getFieldText(false);
    const RDFieldDefinition* field = getFieldDefinition(false);
    if (!field || m_operation < 0 || m_operation > LastOperation)
        return VReportFieldListItem::getFieldText(true);
    const CString name = field->getFormulaName();
    const CString name2 = m_secondField ? m_secondField->getFormulaName() : CString();
    const UINT id = FirstDescriptionId + static_cast<UINT>(m_operation);
    // The operation's own text takes the inserts its format asks for, also
    // inside the percentage text (a number first for the Nth operations).
    CSString text;
    if (namesSecondField(m_operation))
        text.formatResource(id, {name, name2});
    else if (namesNValue(m_operation))
        text.formatResource(id, {m_nValue, name});
    else
        text.formatResource(id, {name});
    if (m_percentageMode != 0) {
        CSString percentage;
        percentage.formatResource(PercentageDescriptionId, {CString(text)});
        return CString(percentage);
    }
    if (field->isRunningTotalField())
        return name;
    return CString(text);
}
