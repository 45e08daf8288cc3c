/*
 * Copies, pivots and fills the editable description of a cross-tab. Group and style entries sit
 * behind unique_ptr and are duplicated one by one through copyEntries, while summaries are copied
 * by value, so their field pointers and formats are shared between copies. Copy construction and
 * assignment cannot return a status; they leave it in m_copyStatus, to be read through
 * getCopyStatus before the copy is relied on.
 */
#include "analysis/crosstab/CrossTabDescription.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <utility>

// The groups and summaries go, while cellStyles, rowStyles and columnStyles keep their entries
// along with the options.
void CrossTabDescription::clear()
{
    rowGroups.clear();
    columnGroups.clear();
    summarizedFields.clear();
}

namespace {

// `to` is emptied first, so it must not be the same list as `from`. When an entry cannot be made,
// `to` holds the ones copied before it.
template <typename Entry>
uint32_t copyEntries(std::vector<std::unique_ptr<Entry>>& to, const std::vector<std::unique_ptr<Entry>>& from)
{
    to.clear();
    for (const std::unique_ptr<Entry>& entry : from) {
        std::unique_ptr<Entry> copy(new (std::nothrow) Entry(*entry));
        if (!copy)
            return ReportError(Status::MemoryFull);
        to.push_back(std::move(copy));
    }
    return 0;
}

} // namespace

// m_copyStatus is declared after the lists and options, so they are already constructed when its
// initialiser runs copyFrom. Declared earlier, it would have copyFrom write into members that do
// not exist yet.
CrossTabDescription::CrossTabDescription(const CrossTabDescription& other)
    : RDGridStyleOperations(other), m_copyStatus(copyFrom(other))
{
}

// The status tells of this copy alone, not of the one `other` was made by. Self-assignment changes
// nothing, the status included.
CrossTabDescription& CrossTabDescription::operator=(const CrossTabDescription& other)
{
    if (&other != this) {
        clear();
        m_copyStatus = copyFrom(other);
    }
    return *this;
}

uint32_t CrossTabDescription::copyFrom(const CrossTabDescription& other)
{
    if (&other == this)
        return 0;
    // After the first failure the remaining lists are not copied, and the summaries and options
    // below keep their former values.
    uint32_t status = copyEntries(rowGroups, other.rowGroups);
    status = status ? status : copyEntries(columnGroups, other.columnGroups);
    status = status ? status : copyEntries(cellStyles, other.cellStyles);
    status = status ? status : copyEntries(rowStyles, other.rowStyles);
    status = status ? status : copyEntries(columnStyles, other.columnStyles);
    if (status)
        return status;
    summarizedFields = other.summarizedFields;
    showGrid = other.showGrid;
    gridValue = other.gridValue;
    showCellMargins = other.showCellMargins;
    suppressRowGrandTotals = other.suppressRowGrandTotals;
    suppressColumnGrandTotals = other.suppressColumnGrandTotals;
    rowGrandTotalColour = other.rowGrandTotalColour;
    columnGrandTotalColour = other.columnGrandTotalColour;
    repeatRowLabels = other.repeatRowLabels;
    keepColumnsTogether = other.keepColumnsTogether;
    suppressEmptyRows = other.suppressEmptyRows;
    suppressEmptyColumns = other.suppressEmptyColumns;
    columnTotalsOnTop = other.columnTotalsOnTop;
    rowTotalsOnLeft = other.rowTotalsOnLeft;
    indentRowLabels = other.indentRowLabels;
    rowLabelIndent = other.rowLabelIndent;
    rowOption = other.rowOption;
    columnOption = other.columnOption;
    formattingOptions = other.formattingOptions;
    summaryOrientation = other.summaryOrientation;
    showSummaryLabels = other.showSummaryLabels;
    cellStylesEnabled = other.cellStylesEnabled;
    rowStylesEnabled = other.rowStylesEnabled;
    columnStylesEnabled = other.columnStylesEnabled;
    objectFormatWord = other.objectFormatWord;
    sectionValue1 = other.sectionValue1;
    sectionValue2 = other.sectionValue2;
    return 0;
}

void CrossTabDescription::transpose()
{
    std::swap(rowGroups, columnGroups);
    std::swap(suppressRowGrandTotals, suppressColumnGrandTotals);
    std::swap(rowGrandTotalColour, columnGrandTotalColour);
    std::swap(suppressEmptyRows, suppressEmptyColumns);
    std::swap(columnTotalsOnTop, rowTotalsOnLeft);
    // The grid lines are pivoted by the options object itself.
    formattingOptions.transpose();
    // The pair goes with the indented row labels.
    if (indentRowLabels)
        std::swap(rowOption, columnOption);
    std::swap(rowStylesEnabled, columnStylesEnabled);
    std::swap(rowStyles, columnStyles);
    // Entry 3 x row level + column level becomes 3 x column level + row level.
    if (cellStyles.size() == 9) {
        // Starting c at r + 1 swaps each pair once; a full loop would swap it back. Entries 1 and
        // 3, 2 and 6, and 5 and 7 change places, while 0, 4 and 8 stay. A list of another size is
        // left as it is.
        for (size_t r = 0; r < 3; ++r) {
            for (size_t c = r + 1; c < 3; ++c)
                std::swap(cellStyles[3 * r + c], cellStyles[3 * c + r]);
        }
    }
}

// The entry is filled before it joins the list, so the list never holds a half-filled one from
// here.
uint32_t CrossTabDescription::addGroup(std::vector<std::unique_ptr<GroupEntry>>& list, const RDGroupOptions& options,
    uint32_t colour, const CString& alias, int32_t extra)
{
    std::unique_ptr<GroupEntry> entry(new (std::nothrow) GroupEntry);
    if (!entry)
        return ReportError(Status::MemoryFull);
    entry->options = options;
    entry->colour = colour;
    entry->alias = alias;
    entry->extra = extra;
    list.push_back(std::move(entry));
    return 0;
}

uint32_t CrossTabDescription::addRowGroup(const RDGroupOptions& options, uint32_t colour, const CString& alias,
    int32_t extra)
{
    return addGroup(rowGroups, options, colour, alias, extra);
}

uint32_t CrossTabDescription::addColumnGroup(const RDGroupOptions& options, uint32_t colour, const CString& alias,
    int32_t extra)
{
    return addGroup(columnGroups, options, colour, alias, extra);
}

uint32_t CrossTabDescription::addSummary(const SummaryEntry& entry)
{
    summarizedFields.push_back(entry);
    return 0;
}

// The caller owns the result and must test it for null, as the allocation does not throw.
std::unique_ptr<RDGroupOptions> CrossTabDescription::buildGroupOptions(const GroupEntry& entry)
{
    return std::unique_ptr<RDGroupOptions>(new (std::nothrow) RDGroupOptions(entry.options));
}

// With two row groups, indexes 0 and 1 take the colour and 2 is ignored. The grand total has its
// own colour field.
void CrossTabDescription::setRowColour(uint16_t index, uint32_t colour)
{
    if (index < rowGroups.size())
        rowGroups[index]->colour = colour;
}

void CrossTabDescription::setColumnColour(uint16_t index, uint32_t colour)
{
    if (index < columnGroups.size())
        columnGroups[index]->colour = colour;
}

// Replaces the entries of an earlier style. An empty array leaves the row styles enabled with no
// entries.
uint32_t CrossTabDescription::setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats)
{
    rowStylesEnabled = 1;
    return copyEntries(rowStyles, formats);
}

uint32_t CrossTabDescription::setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats)
{
    columnStylesEnabled = 1;
    return copyEntries(columnStyles, formats);
}

uint32_t CrossTabDescription::setCellFormats(const ObjectInGridFmtOptionsArray& formats)
{
    cellStylesEnabled = 1;
    return copyEntries(cellStyles, formats);
}

// An unknown line number is ignored. The change is made on a copy that is assigned back whole, and
// any non-zero `draw` turns the line on.
void CrossTabDescription::setGridLine(uint16_t line, uint16_t draw, uint32_t colour, int32_t width, int32_t style)
{
    if (line >= RDGridObjectFormattingOptions::LineCount)
        return;
    RDGridObjectFormattingOptions options(formattingOptions);
    options.setGridLine(line, draw != 0, colour, width, static_cast<uint32_t>(style));
    formattingOptions = options;
}
