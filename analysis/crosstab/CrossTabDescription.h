#pragma once
// What the cross-tab expert edits: the row and column groupings, the
// summaries and the display options of one cross-tab, apart from the model.
// A cross-tab fills one from itself and applies one back, matching the
// groupings and summaries it already has so that what the user set on them
// (aliases, heading objects, cells, formats) survives; the change command
// keeps one filled before a change to undo it the same way.
#include "analysis/grid/RDGridFormats.h"
#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "analysis/grid/RDGridStyleOperations.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinition;
class RDFieldFormat;

class CrossTabDescription : public RDGridStyleOperations {
public:
    struct GroupEntry {
        RDGroupOptions options;
        uint32_t colour = 0xFFFFFFFF;
        CString alias;
        // A word the expert and the report wizard keep with the entry.
        int32_t extra = 0;
    };
    struct SummaryEntry {
        RDFieldDefinition* field = nullptr;
        int32_t operation = 0;
        int32_t n = 0;
        RDFieldDefinition* secondField = nullptr;
        int32_t percentage = 0;
        uint16_t optionWord = 0;
        // The format the summary's field objects take; none keeps theirs.
        std::shared_ptr<RDFieldFormat> format;
    };

    CrossTabDescription() = default;
    // Deep copies: every entry and format is the copy's own, so a working
    // copy (the expert's, a command's) never frees what another holds. A
    // copy that runs out of memory is incomplete and says so in
    // getCopyStatus().
    CrossTabDescription(const CrossTabDescription& other);
    CrossTabDescription& operator=(const CrossTabDescription& other);
    virtual ~CrossTabDescription() = default;

    // What a grid style writes. The label and cell formats are copied in and
    // enabled, so the grid's objects take them when the description is
    // applied.
    void setShowCellMargins(uint16_t value) override { showCellMargins = value; }
    void setColumnTotalsOnTop(uint16_t value) override { columnTotalsOnTop = value; }
    void setRowTotalsOnLeft(uint16_t value) override { rowTotalsOnLeft = value; }
    void setIndentRowLabels(uint16_t value) override { indentRowLabels = value; }
    void setRowLabelIndent(uint32_t twips) override { rowLabelIndent = static_cast<int32_t>(twips); }
    void setShowGridLines(uint16_t value) override { showGrid = value; }
    uint16_t getRowCount() const override { return static_cast<uint16_t>(rowGroups.size()); }
    uint16_t getColumnCount() const override { return static_cast<uint16_t>(columnGroups.size()); }
    void setRowColour(uint16_t index, uint32_t colour) override;
    void setColumnColour(uint16_t index, uint32_t colour) override;
    void setColumnGrandTotalColour(uint32_t colour) override { columnGrandTotalColour = colour; }
    void setRowGrandTotalColour(uint32_t colour) override { rowGrandTotalColour = colour; }
    [[nodiscard]] uint32_t setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats) override;
    [[nodiscard]] uint32_t setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats) override;
    [[nodiscard]] uint32_t setCellFormats(const ObjectInGridFmtOptionsArray& formats) override;
    void setGridLine(uint16_t line, uint16_t draw, uint32_t colour, int32_t width, int32_t style) override;

    // Empties every list; the options keep their values.
    void clear();
    // Every entry and option of `other`, the summaries' formats shared;
    // 14594 when an entry cannot be made (this description is then
    // incomplete).
    [[nodiscard]] uint32_t copyFrom(const CrossTabDescription& other);
    // 0, or 14594 when the last copy construction or assignment ran out of
    // memory.
    uint32_t getCopyStatus() const { return m_copyStatus; }
    // The rows become the columns and the columns the rows, with every
    // option that belongs to one of the two: a cross-tab given the result
    // shows its grid pivoted.
    void transpose();
    // Appends an entry through the entry factory; 14594 when it cannot.
    [[nodiscard]] uint32_t addRowGroup(const RDGroupOptions& options, uint32_t colour, const CString& alias,
        int32_t extra = 0);
    [[nodiscard]] uint32_t addColumnGroup(const RDGroupOptions& options, uint32_t colour, const CString& alias,
        int32_t extra = 0);
    [[nodiscard]] uint32_t addSummary(const SummaryEntry& entry);
    // The group options an entry stands for, made anew; none when memory
    // runs out.
    static std::unique_ptr<RDGroupOptions> buildGroupOptions(const GroupEntry& entry);

    std::vector<std::unique_ptr<GroupEntry>> rowGroups;
    std::vector<std::unique_ptr<GroupEntry>> columnGroups;
    std::vector<SummaryEntry> summarizedFields;

    uint16_t showGrid = 1;
    uint32_t gridValue = 0;
    uint16_t showCellMargins = 1;
    uint16_t suppressRowGrandTotals = 0;
    uint16_t suppressColumnGrandTotals = 0;
    uint32_t rowGrandTotalColour = 0xFFFFFFFF;
    uint32_t columnGrandTotalColour = 0xFFFFFFFF;
    uint16_t repeatRowLabels = 0;
    uint16_t keepColumnsTogether = 1;
    uint16_t suppressEmptyRows = 0;
    uint16_t suppressEmptyColumns = 0;
    uint16_t columnTotalsOnTop = 0;
    uint16_t rowTotalsOnLeft = 0;
    uint16_t indentRowLabels = 0;
    int32_t rowLabelIndent = 720;
    int32_t rowOption = -1;
    int32_t columnOption = -1;
    RDGridObjectFormattingOptions formattingOptions;
    int16_t summaryOrientation = -1;
    uint16_t showSummaryLabels = 0;
    // The grid style a format brings the grid's objects into line with,
    // once the grid is rebuilt: the cells' entries (3 x row level + column
    // level), the rows' and the columns' entries by level, each target
    // applied only while enabled. A cross-tab fills none of them.
    uint16_t cellStylesEnabled = 0;
    ObjectInGridFmtOptionsArray cellStyles;
    uint16_t rowStylesEnabled = 0;
    TextAndFieldLabelInGridFmtArray rowStyles;
    uint16_t columnStylesEnabled = 0;
    TextAndFieldLabelInGridFmtArray columnStyles;
    // Filled by the cross-tab object only.
    uint16_t objectFormatWord = 0;
    uint16_t sectionValue1 = 0;
    uint16_t sectionValue2 = 0;

private:
    uint32_t m_copyStatus = 0;

    [[nodiscard]] static uint32_t addGroup(std::vector<std::unique_ptr<GroupEntry>>& list,
        const RDGroupOptions& options, uint32_t colour, const CString& alias, int32_t extra);
};
