#pragma once
// The item of a formula field: its evaluation time as the report state
// decided it, whether it is an early print-time formula, and what the
// saved data was computed with: a private copy of the definition's
// compiled program, or, for a definition that keeps only its text, that
// text. A changed program tells a changed formula.
//
// Record 8: record 65 and the evaluation time (packed). Reading it refreshes
// the snapshot, which must agree with the formula: an empty formula has no
// program, any other one has one.
#include "data/items/DSFieldOffsetItem.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSFormulaFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSFormulaFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 8;
    static constexpr uint16_t RecordVersion = 0x0701;

    using Snapshot = std::vector<uint8_t>;

    DSFormulaFieldOffsetItem() = default;
    // Refreshes the snapshot at once (see checkSnapshot). `fieldNumber` is
    // the index the report state counts for the formula's time.
    DSFormulaFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset, uint16_t fieldNumber,
        int32_t evaluationTime);
    // The same contents with a snapshot of its own.
    DSFormulaFieldOffsetItem(const DSFormulaFieldOffsetItem& other);

    // The item's own time, not the definition's.
    int32_t getEvaluationTime() const override { return m_evaluationTime; }
    void setEvaluationTime(int32_t time) { m_evaluationTime = time; }
    bool isEarly() const { return m_isEarly != 0; }
    void setEarly(bool early) { m_isEarly = early ? 1 : 0; }
    // Early and evaluated while printing.
    virtual bool isEarlyPrintTime() const;

    // The copy of the compiled program; none without one.
    const Snapshot* getCompiledSnapshot() const { return m_compiledSnapshot.get(); }
    void releaseCompiledSnapshot() { m_compiledSnapshot.reset(); }
    // The text kept for a definition without a program slot.
    const CString& getFormulaText() const { return m_formulaText; }
    bool isSnapshotStale() const { return m_snapshotStale != 0; }
    // Drops the snapshot, marks it stale, empties the text and takes a new
    // copy of the definition's program (or its text, for a definition that
    // keeps only its text). 14594 when the copy cannot be made; the
    // snapshot is then none.
    [[nodiscard]] uint32_t refreshSnapshot();
    // Whether the snapshot agrees with the formula: 0 when it does, 14594
    // when the last refresh ran out of memory, 14563 when an empty formula
    // has a program or a non-empty one has none. A definition that keeps
    // only its text, and an item without a formula, always agree.
    [[nodiscard]] uint32_t checkSnapshot() const;
    // Whether the definition's current program differs from the snapshot:
    // one of them absent and the other present, other lengths or other
    // bytes.
    bool isFormulaChanged() const;

    DSFormulaFieldOffsetItem* clone() const override;
    // Record 8.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 8; without the time the definition's is
    // taken. Unless the definition is the record selection formula the
    // snapshot is refreshed and checked (checkSnapshot). A failure is
    // reported as 31622 with the cause.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);
    // Legacy load: the offset item's part and version 0x0500; the time is
    // the definition's and the snapshot is refreshed and checked as above.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    // The refresh and check a read ends with, skipped for the record
    // selection formula.
    [[nodiscard]] uint32_t takeSnapshotAfterLoad();

    std::unique_ptr<Snapshot> m_compiledSnapshot;
    uint32_t m_snapshotStale = 0;
    CString m_formulaText;
    int32_t m_evaluationTime = 0;
    uint32_t m_isEarly = 1;
    // Set when the last refresh could not copy the program.
    bool m_snapshotOutOfMemory = false;
};
