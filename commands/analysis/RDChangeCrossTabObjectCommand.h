#pragma once
// Gives a cross-tab object a new description (the rows, columns and
// summaries the cross-tab expert chose). The cross-tab rebuilds its groups
// and cells, and with them their headings, total labels and field objects;
// the command keeps the cross-tab's whole appearance before and after the
// change, so that undo and redo give back exactly the objects and formats
// the user had. Before each step it also writes the looks of the grid it
// leaves (CrossTabLooks), and undo and redo read the looks of the grid they
// come back to onto its new objects. A group sorted by one of the summaries keeps that sort when
// the summaries are reordered and loses it when its summary goes. The
// section grows when the cross-tab outgrows it.
//
// A change that fails part way takes back what it did; when that fails
// too, the document is marked modified, since it then differs from what
// was saved.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/CrossTabDescriptionSnapshot.h"
#include "commands/analysis/AnalysisObjectState.h"
#include "commands/framework/RDChangeObjectCommand.h"

#include <cstdint>

class RDCrossTabObject;

class RDChangeCrossTabObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeCrossTabObjectCommand)
public:
    // "Format Cross-Tab".
    static constexpr int32_t NameId = 16947;
    // The kinds of the group whose heading the change reports: a row, a
    // column; any other names the cross-tab itself.
    static constexpr int32_t RowGroupKind = 1;
    static constexpr int32_t ColumnGroupKind = 2;
    // The hints of the change's records.
    static constexpr int32_t ObjectRemovedHint = 1002;
    static constexpr int32_t ObjectBoundsHint = 1003;
    static constexpr int32_t ContentsChangedHint = 1004;
    static constexpr int32_t GroupChangedHint = 1045;

    // `description` is copied. With `groupChange` set, the heading of the
    // group at `removedIndex` of `removedKind` (an index among the rows or
    // columns, the grand total 0) is reported removed before the change
    // and the one at `changedIndex` of `changedKind` changed after it;
    // undo exchanges the two.
    RDChangeCrossTabObjectCommand(RDReportDocument* document, RDReportObject* crossTab,
        const CrossTabDescription& description, uint16_t groupChange, int32_t changedKind, int16_t changedIndex,
        int32_t removedKind, int16_t removedIndex);
    ~RDChangeCrossTabObjectCommand() override;

    // The appearance and description before the change, and the new
    // description's group sorts brought in line with its summaries; both
    // descriptions are then kept as snapshots, which each step reads back
    // through the field manager. 14596 when the object is no cross-tab,
    // 14594 when the copy of the description could not be made.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    enum class Step { Perform, Undo, Redo };

    RDCrossTabObject* getCrossTab() const;
    [[nodiscard]] uint32_t reconcileGroupSorts(const CrossTabDescription& oldDescription);
    // The cross-tab takes the description of the snapshot.
    [[nodiscard]] uint32_t applySnapshot(RDCrossTabObject& crossTab, const CrossTabDescriptionSnapshot& snapshot);
    [[nodiscard]] uint32_t change(Step step);
    // The heading of group `index` of `kind`; the cross-tab for another
    // kind or a group it does not have.
    RDReportObject* groupHeading(RDCrossTabObject& crossTab, int32_t kind, int16_t index) const;
    // After a failed step: the description, appearance and section height
    // as they were before it.
    void takeBack(RDCrossTabObject& crossTab, Step step, int32_t sectionHeight);

    uint32_t m_copyStatus = 0;
    // The given description, until setup keeps it as a snapshot.
    CrossTabDescription m_newDescription;
    CrossTabDescriptionSnapshot m_oldSnapshot;
    CrossTabDescriptionSnapshot m_newSnapshot;
    RECT m_oldOuterBounds{0, 0, 0, 0};
    RECT m_newOuterBounds{0, 0, 0, 0};
    int32_t m_oldSectionHeight = 0;
    int32_t m_newSectionHeight = 0;
    uint16_t m_groupChange;
    int32_t m_changedKind;
    int16_t m_changedIndex;
    int32_t m_removedKind;
    int16_t m_removedIndex;
    AnalysisStateImage m_oldAppearance;
    AnalysisStateImage m_newAppearance;
    AnalysisStateImage m_oldLooks;
    AnalysisStateImage m_newLooks;
};
