#pragma once
// A summary accumulated record by record in printing order, under an
// evaluate condition (when a record is counted) and a reset condition (when
// the total starts again). Formulas name it "#" and its name: {#Balance}.
//
// Record 128 holds record 126 (with the percentage flag written as 0), the
// two conditions and the real percentage flag.
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"

class RDRTotalConditionRef;

class RDRunningTotalFieldDefinition : public RDSummaryFieldDefinitionBase {
    DECLARE_DYNAMIC(RDRunningTotalFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 128;
    static constexpr uint16_t DescriptionRecordTag = 610;

    // No fields and no conditions; a record is read into it.
    explicit RDRunningTotalFieldDefinition(RDFieldManager* manager = nullptr);
    // Takes a use of both fields and a reference on both conditions.
    RDRunningTotalFieldDefinition(RDFieldManager* manager, RDFieldDefinition* summarizedField, int32_t operation,
        RDFieldDefinition* secondField, int32_t operationParameter, const CString& name,
        RDRTotalConditionRef* evaluateCondition, RDRTotalConditionRef* resetCondition, int16_t percentageFlag);
    // Lets go of both conditions before the fields are released.
    ~RDRunningTotalFieldDefinition() override;
    RDRunningTotalFieldDefinition(const RDRunningTotalFieldDefinition&) = delete;
    RDRunningTotalFieldDefinition& operator=(const RDRunningTotalFieldDefinition&) = delete;

    bool isRunningTotalField() const override { return true; }

    // The automation object of a running total comes from the maker the
    // automation layer installs, else the base's.
    using ProxyMaker = CSProxy* (*)(RDRunningTotalFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;

    RDRTotalConditionRef* getEvaluateCondition() const { return m_evaluateCondition; }
    RDRTotalConditionRef* getResetCondition() const { return m_resetCondition; }
    // Releases the old condition, takes a reference on the new one and
    // watches it.
    void setEvaluateCondition(RDRTotalConditionRef* condition);
    void setResetCondition(RDRTotalConditionRef* condition);

    // The base's; a changed field refreshes the value type, and a field
    // different from before is announced with 1066.
    void setSummarizedField(RDFieldDefinition* field) override;
    // The base's; a changed operation is announced with 1066.
    void setSummaryOperation(int32_t operation, bool refresh) override;
    // Announces a changed name with 1066.
    void setName(const CString& name) override;
    // Listed by the formula name, with its prefix.
    CString getShortName() const override { return getFormulaName(); }
    // Named by its own name in formulas, not by its operation: {#Balance}.
    CString getFormulaForm() const override;
    // "#Balance: Sum of Orders.Amount": the formula name and the summary's
    // name from the fields' long names with their descriptions; empty when
    // the summarized field has no long name.
    int32_t getLongNameAndValueType(CString& name, int32_t& type) const override;
    // The summary base's test, then the fields and formulas of both
    // conditions.
    bool comparesStrings() const override;
    // The summary's walk with its fields always passed on, then the fields
    // and formulas of both conditions.
    void visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    // Record 610: the description fields and whether the total is used.
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;

    // The base's; when the result is the formula name, it is shown without
    // its "#", and an own display text equal to it is forgotten.
    CString getDisplayText() const override;
    // The summarized fields and the condition formulas, those that are
    // formula-based (UsedFormulaQueries.cpp).
    void getUsedFormulas(std::vector<RDFieldDefinitionInterface*>& formulas) const override;
    // When no longer used, the conditions only hold what they watch.
    void releaseUse() override;
    // A summarized or second field that goes away while the running total
    // is not used takes the running total out of its field manager, which
    // deletes it.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 128; a missing condition is written as kind 0.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds (stop tag 101) and reads record 128 with `manager` as the field
    // manager: record 126 with its fields queued on `pending`, then both
    // conditions (a field of a field condition queued as well, a formula
    // resolved at once) and, while the record holds more, the percentage
    // flag. The conditions are attached but watch nothing until
    // activateConditions.
    [[nodiscard]] uint32_t loadRunningTotalRecord(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& pending);
    // A new running total read from record 128; on failure none is left
    // behind, neither the running total nor what it queued. 14594 when it
    // cannot be made.
    [[nodiscard]] static uint32_t createRunningTotalFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDRunningTotalFieldDefinition*& runningTotal, RDFieldDefinitionReferenceList& pending);
    // Entries 0 and 1 as the summary base; entry 2 goes to the evaluate
    // condition's field when that condition is on change of a field, else
    // to the reset condition's field, and every later entry to the reset
    // condition's field. 14598 for an entry that names no field.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;
    // After the references are resolved: both conditions take their uses
    // and watch their fields, and a group condition finds its group area
    // pair by its number.
    void activateConditions();
    // The summary base's, the name, then both conditions'.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

protected:
    const char16_t* formulaNamePrefix() const override { return u"#"; }

private:
    void replaceCondition(RDRTotalConditionRef*& slot, RDRTotalConditionRef* condition);
    [[nodiscard]] uint32_t storeCondition(CSRecordArchive& archive, const RDRTotalConditionRef* condition) const;
    [[nodiscard]] uint32_t loadCondition(CSRecordArchive& archive, RDFieldDefinitionReferenceList& pending,
        RDRTotalConditionRef*& condition);

    RDRTotalConditionRef* m_evaluateCondition = nullptr;
    RDRTotalConditionRef* m_resetCondition = nullptr;
};
