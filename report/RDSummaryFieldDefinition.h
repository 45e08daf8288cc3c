#pragma once
// A summary of a field over a group (its area pair) or over the report.
#include "report/RDFieldDefinition.h"

class RDAreaPair;

// What tells one summary from another in a section: the summarized field,
// the operation, the second field, the operation's parameter and, for a
// percentage, the group it is a percentage of and the percentage flag.
struct RDSummaryKey {
    const RDFieldDefinition* summarizedField = nullptr;
    int32_t operation = 0;
    const RDFieldDefinition* secondField = nullptr;
    int32_t operationParameter = 0;
    int32_t percentageGroupNumber = -1;
    int16_t percentageFlag = 0;
};

class RDSummaryFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSummaryFieldDefinition)
public:
    // Takes a use of the summarized field.
    RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name, RDFieldDefinition* summarizedField,
        RDAreaPair* areaPair);
    ~RDSummaryFieldDefinition() override;

    bool isSummaryField() const override { return true; }
    void update(CSObject* sender, int32_t hint, void* data) override;

    RDFieldDefinition* getSummarizedField() const { return m_summarizedField; }
    // The group pair summarized over; none for a grand total.
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    void setAreaPair(RDAreaPair* pair) { m_areaPair = pair; }
    // The key values other than the summarized field (not counted references:
    // the second field is held by the summary's owner).
    void setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
        int32_t percentageGroupNumber, int16_t percentageFlag);
    RDSummaryKey getKey() const;

private:
    RDFieldDefinition* m_summarizedField = nullptr;
    RDAreaPair* m_areaPair;
    int32_t m_operation = 0;
    RDFieldDefinition* m_secondField = nullptr;
    int32_t m_operationParameter = 0;
    int32_t m_percentageGroupNumber = -1;
    int16_t m_percentageFlag = 0;
};

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right);
