#pragma once
// The grid style of a cross-tab, with the options only cross-tabs have:
// the row and column grand totals suppressed, a pair of 32-bit options
// that a pivot exchanges when row labels are indented, four flags kept
// beside the grand-total-only grid lines (kinds 16 to 19) and the switch
// that shows one label per summary.
#include "analysis/grid/RDGridStyle.h"

#include <array>
#include <cstdint>

class CrossTabDescription;

class RDCrossTabStyle : public RDGridStyle {
public:
    static constexpr int32_t FirstFlaggedLine = 16;

    RDCrossTabStyle() = default;

    bool isRowGrandTotalSuppressed() const override { return suppressRowGrandTotals != 0; }
    bool isColumnGrandTotalSuppressed() const override { return suppressColumnGrandTotals != 0; }
    void setRowGrandTotalSuppressed(bool value) override { suppressRowGrandTotals = value ? 1 : 0; }
    void setColumnGrandTotalSuppressed(bool value) override { suppressColumnGrandTotals = value ? 1 : 0; }
    int32_t getRowOption() const override { return rowOption; }
    void setRowOption(int32_t value) override { rowOption = value; }
    // The grid style's plain form, then the cross-tab's own options.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) const override;
    [[nodiscard]] uint32_t readLayout(CSArchive& archive) override;
    // Takes the display options an expert's description holds: the grid
    // shown (both words), its value, the grand totals, the layout words,
    // the option pair, the grid lines and the label switch.
    void applyDescription(const CrossTabDescription& description);

    uint16_t suppressRowGrandTotals = 0;
    uint16_t suppressColumnGrandTotals = 0;
    int32_t rowOption = -1;
    int32_t columnOption = -1;
    // The flags of grid-line kinds 16 to 19.
    std::array<uint16_t, 4> gridLineFlags{};
    uint16_t showSummaryLabels = 0;
};
