#pragma once
// What a summary and a running total share: the operation, the summarized
// field, the second field of the two-field operations, the operation's
// parameter, the percentage options, the hierarchical summary type, the
// value-type rules, the operation's formula text and record 126 (around
// the base record 113).
#include "fields/definitions/RDFieldDefinition.h"

class RDSummaryFieldDefinitionBase : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSummaryFieldDefinitionBase)
public:
    static constexpr uint16_t SummaryBaseRecordTag = 126;
    // Operation codes the value-type rules name.
    static constexpr int32_t SumOperation = 0;
    static constexpr int32_t CountOperation = 6;
    static constexpr int32_t DistinctCountOperation = 9;
    static constexpr int32_t LastOperation = 18;
    // Internal value types of the counting operations.
    static constexpr int32_t Int32sType = 4;
    static constexpr int32_t Int32uType = 5;
    // Hint to dependants: the value length changed.
    static constexpr int32_t ValueLengthChangedHint = 5;

    // Gives back both fields.
    ~RDSummaryFieldDefinitionBase() override;

    // Values are known only while pages are printed.
    bool isWhilePrintingRecords() const override { return true; }
    // Hint 2 from a field forgets it without releasing it (it is being
    // deleted), releases the other field and tells the dependants that the
    // summary is gone; nothing touches the summary afterwards, as letting
    // go of it may have deleted it. A changed type or length of a field
    // refreshes the summary's own type; a memo, or a field no longer
    // numeric under an operation that needs numbers, turns the summary into
    // a count without second field and parameter first.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The base's, then, with `passOn`, the summarized field and a different
    // second field.
    void visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;

    RDFieldDefinition* getSummarizedField() const { return m_summarizedField; }
    RDFieldDefinition* getSecondField() const { return m_secondField; }
    // A group summary of either field would see one record's value, not the
    // group's: a running total, or a formula evaluated while pages are
    // printed. A running total over one runs while printing itself.
    static bool IsPrintTimeValue(const RDFieldDefinition* field);
    bool summarizesPrintTimeValue() const;
    // Each field is used once per slot; the definition depends once on a
    // field that fills both slots.
    virtual void setSummarizedField(RDFieldDefinition* field);
    void setSecondSummarizedField(RDFieldDefinition* field);
    // Stores the code; with `refresh` the value type follows it.
    virtual void setSummaryOperation(int32_t operation, bool refresh);

    int32_t getOperation() const { return m_operation; }
    int32_t getSummaryOperationCode() const override { return m_operation; }
    int32_t getOperationParameter() const { return m_operationParameter; }
    void setOperationParameter(int32_t parameter) { m_operationParameter = parameter; }
    int32_t getPercentageGroupNumber() const { return m_percentageGroupNumber; }
    void setPercentageGroupNumber(int32_t number) { m_percentageGroupNumber = number; }
    int16_t getPercentageFlag() const { return m_percentageFlag; }
    void setPercentageFlag(int16_t flag) { m_percentageFlag = flag; }
    bool isPercentageSummary() const { return m_percentageFlag != 0; }
    uint32_t getHierarchicalSummaryType() const { return m_hierarchicalSummaryType; }
    void setHierarchicalSummaryType(uint32_t type) { m_hierarchicalSummaryType = type; }
    // 0 not a cross-tab percentage, 1 of a row group's total, else of a
    // column group's total.
    uint32_t getCrossTabPercentageDirection() const { return m_crossTabPercentageDirection; }
    void setCrossTabPercentageDirection(uint32_t direction) { m_crossTabPercentageDirection = direction; }

    // The group the summary is taken at: 0 the report, g group g; -1 where
    // no group applies.
    virtual int32_t getGroupNumber() const { return -1; }

    // The operation's keyword, the parameter and ", " for the operations
    // that print one, the summarized field's formula form and, for the
    // two-field operations, ", " and the second field's: NthLargest (5,
    // {Orders.Amount}. No closing parenthesis; empty for an unknown
    // operation or a summarized field without formula form.
    CString getFormulaForm() const override;
    // The summarized field's answer; false without one.
    bool usesDatabaseFieldOnlyOnce() const override;
    bool isTemplateField() const override;
    // A maximum, minimum, Nth largest, Nth smallest, mode or Nth most
    // frequent of a string field.
    bool comparesStrings() const override;

    // The result type and length from the operation and the summarized
    // field's type and length (a string of the unset length without
    // field). A changed type is announced as setValueType does; a changed
    // length alone with hint 5 (data: the old length, a uint32_t).
    uint32_t refreshValueType() override;

    // Record 126 alone; the percentage flag is written as 0 for a running
    // total, which carries it in its own record.
    [[nodiscard]] uint32_t storeSummaryRecord(CSRecordArchive& archive);
    // Finds and reads record 126; the two fields are resolved at once when
    // `resolveByName` is set, else queued on `pending` with this definition
    // as owner. The trailing percentage, hierarchy and direction items are
    // read only while the record has bytes left. The record's bytes are
    // added to `counter`.
    [[nodiscard]] uint32_t loadSummaryRecord(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList& pending, bool resolveByName);
    // Entry 0 is the summarized field, entry 1 the second field; an index of
    // 65535 names none. 14598 for an entry that names no field.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;
    // After the kind: operation, the summarized field's identity, 1 and the
    // second field's identity (0 without one), parameter, hierarchical type,
    // percentage flag and, for a summary whose flag is set, the percentage
    // group number; all as 16-bit words.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

protected:
    // Tells the dependants (hint 2) that the summary no longer stands for
    // anything, held meanwhile; the last release may delete it.
    void announceGone();
    explicit RDSummaryFieldDefinitionBase(RDFieldManager* manager = nullptr);
    // A description record `tag` (version 0x550): the description fields,
    // then one byte, 1 while the definition is used.
    [[nodiscard]] uint32_t storeUseDescription(CSRecordArchive& archive, uint16_t tag) const;

private:
    RDFieldDefinition* m_summarizedField = nullptr;
    int32_t m_operation = 0;
    RDFieldDefinition* m_secondField = nullptr;
    int32_t m_operationParameter = 0;
    int32_t m_percentageGroupNumber = -1;
    int16_t m_percentageFlag = 0;
    uint32_t m_hierarchicalSummaryType = 0;
    uint32_t m_crossTabPercentageDirection = 0;
};
