#include "report/RDSummaryFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinition, RDFieldDefinition)

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name,
    RDFieldDefinition* summarizedField, RDAreaPair* areaPair)
    : RDFieldDefinition(manager), m_areaPair(areaPair)
{
    setName(name);
    AssignFieldDefinitionRef(m_summarizedField, summarizedField, this, 0);
}

RDSummaryFieldDefinition::~RDSummaryFieldDefinition()
{
    AssignFieldDefinitionRef(m_summarizedField, static_cast<RDFieldDefinition*>(nullptr), this, 0);
}

void RDSummaryFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender == m_summarizedField)
        m_summarizedField = nullptr;
    RDFieldDefinition::update(sender, hint, data);
}

void RDSummaryFieldDefinition::setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
    int32_t percentageGroupNumber, int16_t percentageFlag)
{
    m_operation = operation;
    m_secondField = secondField;
    m_operationParameter = operationParameter;
    m_percentageGroupNumber = percentageGroupNumber;
    m_percentageFlag = percentageFlag;
}

RDSummaryKey RDSummaryFieldDefinition::getKey() const
{
    return {m_summarizedField, m_operation, m_secondField, m_operationParameter, m_percentageGroupNumber,
        m_percentageFlag};
}

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right)
{
    return left.summarizedField == right.summarizedField && left.operation == right.operation
        && left.secondField == right.secondField && left.operationParameter == right.operationParameter
        && left.percentageGroupNumber == right.percentageGroupNumber && left.percentageFlag == right.percentageFlag;
}
