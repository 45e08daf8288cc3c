#pragma once
// What a summary taken inside a grid (a cross-tab, or the value grid of a
// chart over the report's records) asks of the grid that holds it: the
// levels a percentage of it can be taken of, a summary of its own for the
// percentage's numerator, and the formats of the field objects that show
// it. The grids, built above the summaries, implement it. The link runs
// both ways: a summary the grid claims refers to it, and whichever of the
// two goes first lets the other forget it.
#include <cstdint>
#include <vector>

class RDFieldDefinition;
class RDSummaryFieldDefinition;

class RDSummaryGrid {
public:
    RDSummaryGrid() = default;
    RDSummaryGrid(const RDSummaryGrid&) = delete;
    RDSummaryGrid& operator=(const RDSummaryGrid&) = delete;
    // Every summary it claimed forgets it.
    virtual ~RDSummaryGrid();

    // The grid percentage direction of a percentage of a row's level; any
    // other non-zero direction is of a column's.
    static constexpr uint32_t RowDirection = 1;

    // The levels of `direction` (the grand total, level 0, not counted).
    virtual int32_t countBaseLevels(uint32_t direction) const = 0;
    // The field the groups of level `level` (1 to countBaseLevels) are made
    // on; none outside.
    virtual RDFieldDefinition* getBaseLevelField(uint32_t direction, int32_t level) const = 0;
    // A summary of `field` by `operation` taken in this grid, typed; the
    // grid keeps it until it is unused or the grid goes, and the caller
    // takes a use. 14594 when it cannot be made.
    [[nodiscard]] virtual uint32_t createGridSummary(RDFieldDefinition* field, int32_t operation,
        RDSummaryFieldDefinition*& summary) = 0;
    // The field objects of the grid that show `summary` take a fresh
    // format: a percent format with `percentage`, else the plain one.
    [[nodiscard]] virtual uint32_t refreshSummaryFormats(const RDFieldDefinition& summary, bool percentage) = 0;

    // Makes this the grid `summary` is taken in, unless it has one.
    void claimSummary(RDSummaryFieldDefinition& summary);
    // The summary leaves the grid or goes: each forgets the other.
    void releaseSummary(RDSummaryFieldDefinition& summary);

private:
    std::vector<RDSummaryFieldDefinition*> m_claimedSummaries;
};
