#pragma once
// What a summary union knows of each summary it computes: the summary (or
// running-total) field definition, which names it and gives the result's
// type; the summarized field and the second field (the second value of a
// correlation or covariance, the weight of a weighted average); the
// operation and its parameter; the string comparison; and how the totaller
// feeds it (a field read instead of the summarized one, the derivation
// kind, whether only forced records reach it).
//
// An info holds its three definitions (hold count) and watches them: when
// the summary goes away the info forgets it, when either field goes away
// it forgets both fields. Infos are shared by use count (addRef, release);
// a list of infos holds one use of each, and is itself shared by use
// count by the unions, cross-tab cells and totaller levels that read it.
#include "data/values/CompareDataValues.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
class RDSummaryFieldDefinitionBase;

class DSSummaryInfo : public CSObject {
public:
    // How the summary is computed (the totaller-info builder decides).
    static constexpr uint32_t FromRecords = 0;
    static constexpr uint32_t FromOwnValue = 1;
    static constexpr uint32_t NotComputed = 2;
    static constexpr uint32_t FromDeeperLevel = 3;

    // A new info over `summary` with no use yet: the operation, parameter
    // and fields are the summary's, the numeric flag its summarized
    // field's. A group summary of a field whose value is known only while
    // pages are printed (a running total or a print-time formula) is
    // refused with DSTotallerStatus::SummaryOfPrintTimeField: it would see
    // one record, not the group. 14594 when memory is short.
    [[nodiscard]] static uint32_t create(RDSummaryFieldDefinitionBase* summary, DSStringCompareRoutine routine,
        uintptr_t context, DSSummaryInfo*& made);
    // A new info over `summary` that is never computed (derivation kind
    // 2): a summary that create refuses keeps its place in a level this
    // way. 14594.
    [[nodiscard]] static uint32_t createNotComputed(RDSummaryFieldDefinitionBase* summary,
        DSStringCompareRoutine routine, uintptr_t context, DSSummaryInfo*& made);
    // A new info over the same summary with the same comparison, and
    // nothing else of this one's feeding.
    [[nodiscard]] uint32_t createCopy(DSSummaryInfo*& made) const;
    // Whether `summary` may be computed by a totaller from records (see
    // create).
    static bool canSummarize(const RDSummaryFieldDefinitionBase& summary);

    DSSummaryInfo(const DSSummaryInfo&) = delete;
    DSSummaryInfo& operator=(const DSSummaryInfo&) = delete;

    void addRef() { ++m_useCount; }
    // One use less; the last (or a release of an unused info) deletes it.
    void release();
    uint32_t getUseCount() const { return m_useCount; }

    // Hint 2 (gone) from the summary forgets it; from either field forgets
    // both fields.
    void update(CSObject* sender, int32_t hint, void* data) override;

    RDSummaryFieldDefinitionBase* getSummaryField() const { return m_summaryField; }
    // The summary as a field definition (its value type is the result's).
    RDFieldDefinition* getSummaryFieldDefinition() const;
    RDFieldDefinition* getSummarizedField() const { return m_summarizedField; }
    RDFieldDefinition* getSecondField() const { return m_secondField; }
    int32_t getOperation() const { return m_operation; }
    uint16_t getOperationParameter() const { return m_operationParameter; }
    bool isNumeric() const { return m_isNumeric != 0; }
    DSStringCompareRoutine getCompareRoutine() const { return m_compareRoutine; }
    uintptr_t getCompareContext() const { return m_compareContext; }
    // The summarized field's value type (-1 without it) and the result's.
    int32_t getSummarizedType() const;
    int32_t getSecondType() const;
    int32_t getResultType() const;
    // The summary shows a percentage (and this info is not the copy that
    // accumulates its base).
    bool isPercentageSummary() const;

    RDFieldDefinition* getOverrideField() const { return m_overrideField; }
    uint16_t getOverrideLevel() const { return m_overrideLevel; }
    uint16_t getOverrideIndex() const { return m_overrideIndex; }
    // Records are read through `field` (not held) instead of the summarized
    // field; the summary it mirrors sits at `index` of level `level`.
    void setOverride(RDFieldDefinition* field, uint16_t level, uint16_t index);
    bool isForcedOnly() const { return m_forcedOnly != 0; }
    void setForcedOnly(bool forcedOnly) { m_forcedOnly = forcedOnly ? 1 : 0; }
    uint32_t getDerivationKind() const { return m_derivationKind; }
    void setDerivationKind(uint32_t kind) { m_derivationKind = kind; }
    bool isPercentageBaseCopy() const { return m_percentageBaseCopy != 0; }
    void setPercentageBaseCopy(bool copy) { m_percentageBaseCopy = copy ? 1 : 0; }

private:
    DSSummaryInfo(RDSummaryFieldDefinitionBase* summary, DSStringCompareRoutine routine, uintptr_t context);
    ~DSSummaryInfo() override;
    void dropSummary();
    void dropFields();

    RDSummaryFieldDefinitionBase* m_summaryField = nullptr;
    RDFieldDefinition* m_summarizedField = nullptr;
    DSStringCompareRoutine m_compareRoutine = nullptr;
    uintptr_t m_compareContext = 0;
    int32_t m_operation = 0;
    RDFieldDefinition* m_secondField = nullptr;
    uint16_t m_operationParameter = 0;
    uint16_t m_isNumeric = 0;
    uint32_t m_useCount = 0;
    RDFieldDefinition* m_overrideField = nullptr;
    uint16_t m_overrideLevel = 0;
    uint16_t m_overrideIndex = 0;
    uint16_t m_forcedOnly = 0;
    uint32_t m_derivationKind = FromRecords;
    uint16_t m_percentageBaseCopy = 0;
};

// The ordered infos of a union; the index of an info is its summary index.
// Holds one use of each info and is shared by use count.
class DSSummaryInfoList {
public:
    DSSummaryInfoList() = default;
    DSSummaryInfoList(const DSSummaryInfoList&) = delete;
    DSSummaryInfoList& operator=(const DSSummaryInfoList&) = delete;

    // A new empty list with no use; null when memory is short.
    static DSSummaryInfoList* create();

    void addRef() { ++m_useCount; }
    // One use less; the last (or a release of an unused list) deletes it.
    void release();
    uint32_t getUseCount() const { return m_useCount; }

    uint16_t getSize() const { return static_cast<uint16_t>(m_infos.size()); }
    DSSummaryInfo* getAt(uint16_t index) const { return index < m_infos.size() ? m_infos[index] : nullptr; }
    // Appends `info` and takes a use of it; false when memory is short or
    // the list holds 65535 infos.
    [[nodiscard]] bool add(DSSummaryInfo* info);
    // The index of the info of `summary`; -1 when none has it.
    int32_t find(const RDFieldDefinition* summary) const;
    // Replaces the info at `index` (taking a use of the new one, releasing
    // the old one).
    void replaceAt(uint16_t index, DSSummaryInfo* info);

private:
    ~DSSummaryInfoList();

    std::vector<DSSummaryInfo*> m_infos;
    uint32_t m_useCount = 0;
};
