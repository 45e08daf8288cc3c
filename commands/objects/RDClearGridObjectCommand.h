#pragma once
// Clearing charts and maps, and the grids (cross-tabs, OLAP grids) whose
// charts and maps take their data from them: a grid's clear clears those
// too, and its undo puts the grid and them back in section order, each at
// its old index, linked to the grid made again.
#include "commands/objects/RDClearObjectCommand.h"
#include "foundation/containers/CSObArray.h"

class RDClearAnalysisObjectCommand : public RDClearObjectCommand {
    DECLARE_DYNAMIC(RDClearAnalysisObjectCommand)
public:
    RDClearAnalysisObjectCommand(RDReportDocument* document, RDReportObject* object, uint16_t linesAdjust);
    // Links the object made again to the recorded grid.
    [[nodiscard]] uint32_t undo() override;
    // The grid the next undo links the chart or map to; none leaves it as
    // it is made.
    void setGridForUndo(RDReportObject* grid) { m_grid = grid; }

private:
    RDReportObject* m_grid = nullptr;
};

// Owns nothing by itself.
class RDClearAnalysisObjectCommandList : public CSObjectArray {
    DECLARE_DYNAMIC(RDClearAnalysisObjectCommandList)
public:
    RDClearAnalysisObjectCommandList() = default;
    RDClearAnalysisObjectCommand* command(int32_t index) const
    {
        return static_cast<RDClearAnalysisObjectCommand*>(getAt(index));
    }
};

class RDClearGridObjectCommand : public RDClearObjectCommand {
    DECLARE_DYNAMIC(RDClearGridObjectCommand)
public:
    RDClearGridObjectCommand(RDReportDocument* document, RDReportObject* object, uint16_t linesAdjust);
    ~RDClearGridObjectCommand() override;
    // Also makes and sets up a clear of every chart and map of the report
    // that takes its data from the grid; 14594 when one cannot be made.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    int32_t getDependentCount() const { return m_dependents.getSize(); }

private:
    [[nodiscard]] uint32_t clear(bool firstTime);

    RDClearAnalysisObjectCommandList m_dependents;
};
