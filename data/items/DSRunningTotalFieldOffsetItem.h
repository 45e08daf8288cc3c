#pragma once
// The item of a running total: copies of what the total was computed from
// (the summarized and second field, held; the operation and its parameter;
// counted references on the evaluate and reset conditions; the option
// flag), so that a changed running total can be told from the saved data.
// It has no record of its own: summaries store what they need of it, and
// the report state builds it afresh.
#include "data/items/DSFieldOffsetItem.h"

#include <cstdint>

class CSObArray;
class RDRTotalConditionRef;
class RDRunningTotalFieldDefinition;

class DSRunningTotalFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSRunningTotalFieldOffsetItem)
public:
    DSRunningTotalFieldOffsetItem() = default;
    // Copies the settings of `definition` (offset 0, number 0), holds both
    // fields (the second only when it differs from the first) and takes a
    // reference on both conditions, registering with each.
    explicit DSRunningTotalFieldOffsetItem(RDFieldDefinition* definition);
    DSRunningTotalFieldOffsetItem(const DSRunningTotalFieldOffsetItem& other);
    // Lets go of the fields and the conditions.
    ~DSRunningTotalFieldOffsetItem() override;

    RDFieldDefinition* getSummarizedField() const { return m_summarizedField; }
    RDFieldDefinition* getSecondField() const { return m_secondField; }
    uint32_t getOperation() const { return m_operation; }
    uint16_t getOperationParameter() const { return m_operationParameter; }
    RDRTotalConditionRef* getEvaluateCondition() const { return m_evaluateCondition; }
    RDRTotalConditionRef* getResetCondition() const { return m_resetCondition; }
    uint16_t getOptionFlag() const { return m_optionFlag; }

    // 1 when the summarized field, operation, evaluate condition, reset
    // condition, second field, operation parameter or option flag differs
    // from `definition`'s (conditions compared by SameRunningTotalCondition);
    // else 1 when a field the running total depends on is in
    // `changedFields` (RunningTotalDependsOnChangedField), else 0.
    int32_t hasChanged(const RDRunningTotalFieldDefinition* definition, const CSObArray& changedFields) const;

    DSRunningTotalFieldOffsetItem* clone() const override;
    // The change flag, the held definition's hint 2 as for every item, and
    // hint 2 from a field (both let go) or from a condition (that one let
    // go).
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    void takeSettings(RDRunningTotalFieldDefinition* definition);
    // Holds both fields (a field in both places once) and takes a
    // reference on both conditions, registering with each.
    void holdFields(RDFieldDefinition* summarizedField, RDFieldDefinition* secondField);
    void referenceConditions(RDRTotalConditionRef* evaluate, RDRTotalConditionRef* reset);
    void releaseFields();
    void releaseCondition(RDRTotalConditionRef*& condition);

    RDFieldDefinition* m_summarizedField = nullptr;
    uint32_t m_operation = 0;
    RDFieldDefinition* m_secondField = nullptr;
    uint16_t m_operationParameter = 0;
    RDRTotalConditionRef* m_evaluateCondition = nullptr;
    RDRTotalConditionRef* m_resetCondition = nullptr;
    uint16_t m_optionFlag = 0;
};
