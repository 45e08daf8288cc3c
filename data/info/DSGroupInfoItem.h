#pragma once
// What one group of the saved data was grouped by: a detached copy of the
// group's options (condition field, condition, direction, the specified
// order, the group sort and the two group formulas) and private copies of
// the compiled programs of the copy's two group formulas, so that an edited
// formula is told even when its text did not change. The first formula is
// the hidden order formula of a specified order, the second the formula
// that names the groups.
//
// Record 27 (whether the copy belongs to an area pair, and that pair's
// index in the report's area-pair list), the options' own records, then
// marker 28.
#include "foundation/object/CSObject.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSObArray;
class CSRecordArchive;
class RDAreaPair;
class RDFieldDefinitionInterface;

class DSGroupInfoItem : public CSObject {
    DECLARE_DYNAMIC(DSGroupInfoItem)
public:
    static constexpr uint16_t RecordTag = 27;
    static constexpr uint16_t EndTag = 28;
    static constexpr uint16_t RecordVersion = 0x0701;
    static constexpr uint16_t LegacyVersion = 0x0500;
    // The search for the records stops at the end of a data source's records.
    static constexpr uint16_t StopTag = 2;

    using Snapshot = std::vector<uint8_t>;

    // Empty options, no snapshots (for loading).
    DSGroupInfoItem() = default;
    // A copy of `options` and the programs of its two formulas. Throws
    // std::bad_alloc when a program cannot be copied.
    explicit DSGroupInfoItem(const RDGroupOptions& options);
    DSGroupInfoItem(const DSGroupInfoItem&) = delete;
    DSGroupInfoItem& operator=(const DSGroupInfoItem&) = delete;
    // None when memory runs out.
    static DSGroupInfoItem* create(const RDGroupOptions& options);

    const RDGroupOptions& getGroupOptions() const { return m_options; }
    // The area pair the copied options belonged to; none for a grid's
    // grouping.
    RDAreaPair* getAreaPair() const;
    const Snapshot* getFirstFormulaSnapshot() const { return m_firstSnapshot.get(); }
    const Snapshot* getSecondFormulaSnapshot() const { return m_secondSnapshot.get(); }
    // Takes both programs again from the copy's formulas. 14594 when one
    // cannot be copied (the snapshots are then none).
    [[nodiscard]] uint32_t takeSnapshots();

    // Each answers 1 for changed, 0 for unchanged.
    // Condition field, direction, condition, the parent and instance fields
    // and the hierarchical flag, the name of the specified order's others,
    // the first formula, then the named groups.
    int32_t compareSettings(const RDGroupOptions& options, const CSObArray& changedFields) const;
    // The group sort: its kind, N, what becomes of the others, the top-N
    // percentage, the others' name and the summaries sorted by.
    int32_t compareGroupSort(const RDGroupOptions& options) const;
    // The second formula, as the first one in compareSettings.
    int32_t compareSecondFormula(const RDGroupOptions& options, const CSObArray& changedFields) const;

    // Record 27, the options, marker 28; the first failing write ends it.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads them back and takes the snapshots. 14563 for an area
    // pair index past the report's list.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    // The older form: version 0x0500 (else 14598) and the options' own
    // older form; the snapshots are taken when `takeSnapshots` is set.
    // Failures are reported under 31625.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, bool takeSnapshotsAfter);

    // The copy's first and second formula (the order formula and the group
    // naming formula); none when it has none.
    static RDFieldDefinitionInterface* firstFormulaOf(const RDGroupOptions& options);
    static RDFieldDefinitionInterface* secondFormulaOf(const RDGroupOptions& options);

private:
    // The test both formulas share: `live` the live options' formula,
    // `snapshot` the kept program. `fallback` (the condition field for the
    // first formula) is searched among the changed fields when the live
    // options have no formula and no program was kept. `ended` tells that
    // an empty live formula without a program ends the comparison.
    static int32_t compareFormula(const RDFieldDefinitionInterface* live, const Snapshot* snapshot,
        const RDFieldDefinitionInterface* fallback, const CSObArray& changedFields, bool& ended);

    RDGroupOptions m_options;
    std::unique_ptr<Snapshot> m_firstSnapshot;
    std::unique_ptr<Snapshot> m_secondSnapshot;
    // The area pair the options were read for; the copy keeps the live
    // options' owner otherwise.
    RDAreaPair* m_loadedAreaPair = nullptr;
};
