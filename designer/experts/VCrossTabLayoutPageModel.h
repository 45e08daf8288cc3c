#pragma once
// What the cross-tab expert's Customize Style page edits: an entry per row
// and column grouping and one for each Grand Total (background colour,
// alias for formulas, the suppress-subtotal and suppress-label flags), the
// grid options and the summary layout. Applying writes them into the
// expert's description and tells whether the look the chosen style gave
// has changed, so that the expert switches to the custom style.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CrossTabDescription;

class VCrossTabLayoutPageModel {
public:
    enum List { Columns = 0, Rows = 1 };
    static constexpr uint32_t NoColour = 0xFFFFFFFF;
    static constexpr UINT GrandTotalTextId = 17016;
    // Indent widths the page accepts, in twips (16 inches).
    static constexpr int32_t MaximumIndent = 23040;
    // The unit conversion may round an unchanged width by this much.
    static constexpr int32_t IndentTolerance = 1;

    struct Entry {
        CString text;
        CString alias;
        uint32_t colour = NoColour;
        uint16_t suppressSubtotal = 0;
        uint16_t suppressLabel = 0;
    };
    // What the group option controls show for the selection.
    struct GroupControls {
        bool subtotalEnabled = false;
        bool subtotalChecked = false;
        bool labelEnabled = false;
        bool labelChecked = false;
        bool aliasEnabled = false;
    };
    enum class AliasAnswer { Accepted, Empty, InUse };

    void loadFromDescription(const CrossTabDescription& description);
    // Writes the entries and options into `description`; answers whether
    // the look changed (the caller then takes the custom style).
    bool applyToDescription(CrossTabDescription& description) const;

    const std::vector<Entry>& entries(List list) const { return m_entries[list]; }
    Entry* entry(List list, int index);
    // Selecting in one list clears the other's selection; -1 selects none.
    void select(List list, int index);
    // The selected entry's list (rows first) and index; false with none.
    bool selection(List& list, int& index) const;
    GroupControls groupControls() const;

    void setSuppressSubtotal(bool checked);
    void setSuppressLabel(bool checked);
    void setColour(uint32_t colour);
    // The alias typed for the selected entry: empty, used by another
    // entry of either list (case counts), or taken.
    AliasAnswer commitAlias(const CString& alias);

    // Repeat Row Labels follows Keep Columns Together; the indent width
    // follows Indent Row Labels.
    bool repeatRowLabelsEnabled() const { return keepColumnsTogether != 0; }
    bool indentWidthEnabled() const { return indentRowLabels != 0; }

    int32_t showCellMargins = 1;
    int32_t indentRowLabels = 0;
    int32_t repeatRowLabels = 0;
    int32_t keepColumnsTogether = 1;
    int32_t columnTotalsOnTop = 0;
    int32_t rowTotalsOnLeft = 0;
    int32_t suppressEmptyRows = 0;
    int32_t suppressEmptyColumns = 0;
    int32_t suppressRowGrandTotals = 0;
    int32_t suppressColumnGrandTotals = 0;
    int32_t showSummaryLabels = 0;
    // 0 Vertical, 1 Horizontal; any other value checks neither.
    int32_t summariesHorizontal = 0;
    int32_t rowLabelIndent = 720;
    int32_t summarizedFieldCount = 0;
    // The expert was on the custom style when the page was entered, or
    // the grid lines were formatted by hand.
    bool customized = false;

private:
    static void fill(std::vector<Entry>& list, const CrossTabDescription& description, bool rows);

    std::vector<Entry> m_entries[2];
    int m_selected[2] = {-1, -1};
};
