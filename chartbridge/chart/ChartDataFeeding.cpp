// The attached chart's data into the current graph before every layout or
// draw: legend font, titles, the data sheet's size, series and group labels
// with their colours, and the values. Rows are the engine's series and
// columns its groups. Only the count of points that did not fit stays in
// the bridge; it replaces the next drawing by the too-many-points box.
#include "analysis/chart/ChartSeriesNames.h"
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"

#include <algorithm>
#include <cstring>

using namespace chartengine;

namespace {

// The grid's colour of a row (0) or column (1), 0xFF000000 when it has none.
COLORREF gridColour(IDSValueGrid* grid, int32_t index, int32_t kind)
{
    // The call's result is dropped, so this start value stands whenever the grid writes no colour.
    uint32_t colour = DSChartBridge::NoColour;
    (void)grid->getLabelIndex(static_cast<uint16_t>(index), kind, &colour);
    return colour;
}

// A failed call or a null text both give an empty label. The text is copied into the CString
// before it is freed, and SysFreeString accepts null.
CString gridLabel(IDSValueGrid* grid, int32_t index, bool row)
{
    BSTR text = nullptr;
    const HRESULT result = row ? grid->getRowLabel(index, &text) : grid->getColumnLabel(index, &text);
    CString label(SUCCEEDED(result) && text ? text : u"");
    SysFreeString(text);
    return label;
}

// A text for the engine: a single space instead of nothing.
const char16_t* engineText(const CString& text)
{
    // The pointer reaches into the caller's CString, which must outlive its use; the callers keep
    // it in a local variable for that.
    return text.IsEmpty() ? u" " : text.GetString();
}

// The X coordinate a heading value gives, false when it gives none.
bool headingNumber(const VARIANT& value, double& number)
{
    switch (value.vt) {
    case VT_I1: number = value.cVal; return true;
    case VT_UI1: number = value.bVal; return true;
    case VT_I2: number = value.iVal; return true;
    case VT_UI2: number = value.uiVal; return true;
    case VT_I4: number = value.lVal; return true;
    case VT_UI4: number = value.ulVal; return true;
    // A true VARIANT_BOOL is -1, so a true heading gives the coordinate -1.
    case VT_BOOL: number = value.boolVal; return true;
    case VT_R8: number = value.dblVal; return true;
    // Currency is a whole number of ten-thousandths: 12345 gives 1.2345.
    case VT_CY: number = static_cast<double>(value.cyVal.int64) / 10000.0; return true;
    // The value grids' day serial (2000-01-01 is 36526), time as its fraction.
    case VT_DATE: number = value.date; return true;
    // Texts, empty values and other types leave number untouched; pushXYValues then keeps the
    // column's index as X.
    default: return false;
    }
}

} // namespace

// One limit for the whole process, handed out by reference so that callers can change it.
// clampDataRange reads it afresh, so a change takes effect at the next push.
int32_t& DSChartBridge::processPointLimit()
{
    static int32_t limit = MaxSheetSize;
    return limit;
}

RDChartStyle* DSChartBridge::reportStyleOf(IChartStyle* style)
{
    // Gives null for a style of another class, which the callers have to allow for. The result is
    // the same object seen as another type and carries no reference of its own.
    return dynamic_cast<RDChartStyle*>(style);
}

// S_FALSE is a success code, so SUCCEEDED holds even when nothing was pushed; a caller that needs
// to know must compare with S_OK.
HRESULT DSChartBridge::pushChartData()
{
    return pushData() ? S_OK : S_FALSE;
}

// Clamps the key's data range first, because the sheet's size, the labels and the values all work
// from the clamped bounds. Returns 0 when the grid, engine, graph, key or style is wanting, before
// anything is sent to the graph.
int16_t DSChartBridge::pushData()
{
    // The helpers below use m_valueGrid without a test of their own and rely on this one.
    if (!m_valueGrid || !engineAvailable() || !m_graph || !m_key)
        return 0;
    IChartStyle* face = nullptr;
    if (FAILED(m_key->getChartStyle(&face)) || !face)
        return 0;
    // May be null. Labels and values are still pushed then, but the legend font, the saved colours
    // and the detached slice are left out.
    RDChartStyle* style = reportStyleOf(face);
    uint32_t family = RDChartStyle::NoFamily;
    (void)face->getGraphType(&family);
    if (style)
        setObjectFont(objects::Legend, style->getFont(RDChartStyle::LegendFont));
    pushTitles(style);
    // An empty range to start with. If the key leaves it so, the clamp turns 0 to -1 into 0 to 0,
    // and one row and one group are pushed.
    int32_t firstRow = 0, firstGroup = 0, lastRow = -1, lastGroup = -1;
    (void)m_key->getDataRange(&firstRow, &firstGroup, &lastRow, &lastGroup);
    const bool numericAxis = family == 11;
    clampDataRange(firstRow, firstGroup, lastRow, lastGroup, numericAxis);
    if (numericAxis) {
        // Groups with a null heading drop out, and each of the rest takes two sheet columns, X
        // then Y: three groups make six columns.
        const std::vector<int32_t> pushed = pushedNumericGroups(firstGroup, lastGroup);
        setDataSize(lastRow - firstRow + 1, 2 * static_cast<int32_t>(pushed.size()));
        pushSeriesLabels(style, firstRow, lastRow);
        pushNumericAxisGroupLabels(style, pushed);
        pushXYValues(firstRow, lastRow, pushed);
    } else {
        setDataSize(lastRow - firstRow + 1, lastGroup - firstGroup + 1);
        pushSeriesLabels(style, firstRow, lastRow);
        pushGroupLabels(style, firstGroup, lastGroup);
        if (family == 13)
            pushTwoRows(firstRow, firstGroup, lastRow, lastGroup);
        else
            pushValues(firstRow, firstGroup, lastRow, lastGroup);
    }
    int16_t wanted = 0;
    if (SUCCEEDED(m_key->hasDetachedSlice(&wanted)) && wanted && style)
        detachSlice(style->sliceDetachment);
    // Gives back the reference from getChartStyle. It comes last because style points to the same
    // object.
    face->Release();
    return 1;
}

void DSChartBridge::clampDataRange(int32_t& firstRow, int32_t& firstGroup, int32_t& lastRow, int32_t& lastGroup,
    bool numericAxis)
{
    // On a numeric axis a group takes two columns, so half as many fit. The halved limit holds for
    // the rows as well.
    const int32_t limit = numericAxis ? processPointLimit() / 2 : processPointLimit();
    auto clamp = [limit](int32_t& first, int32_t& last) {
        // Counted in 64 bits, since the distance between two 32-bit bounds can overflow 32 bits.
        const int64_t requested = static_cast<int64_t>(last) - first + 1;
        // A range that starts past HighestIndex loses all its points, although the clamp below
        // still leaves one index to draw.
        int64_t dropped = first > HighestIndex && requested > 0 ? requested : 0;
        first = std::clamp(first, 0, HighestIndex);
        // With a limit of 100 and HighestIndex above that, 0 to 149 becomes 0 to 99: 150
        // requested, 100 kept, 50 returned as dropped.
        last = std::min({std::max(last, 0), first + limit - 1, HighestIndex});
        const int64_t kept = static_cast<int64_t>(last) - first + 1;
        return static_cast<int32_t>(std::max(dropped, requested - kept));
    };
    const int32_t rowsDropped = clamp(firstRow, lastRow);
    const int32_t groupsDropped = clamp(firstGroup, lastGroup);
    // The larger of the two losses, not their sum. It is overwritten at each push, so a range that
    // fits sets it back to 0.
    m_truncatedPoints = std::max(rowsDropped, groupsDropped);
    m_pointLimit = limit;
}

void DSChartBridge::setDataSize(int32_t rows, int32_t groups)
{
    uint8_t info[DataInfoSize] = {};
    // Reads the graph's present block first, so that the fields not set below go back as they
    // were.
    GetGraphDataInfo(m_graph, WordOf(info));
    WriteWordLE(info, 8, 1);
    WriteWordLE(info, DataInfoRows, static_cast<int16_t>(rows));
    WriteWordLE(info, DataInfoGroups, static_cast<int16_t>(groups));
    (void)SetGraphDataInfo(m_graph, WordOf(info));
    (void)CreateRisers(m_graph, std::max(rows, groups));
}

// Shared by pushTitles and applyTitles, which differ in where the subtitle comes from. Without a
// style the other titles become empty texts.
void DSChartBridge::setTitleTexts(const RDChartStyle* style, const CString& subtitle)
{
    auto text = [style](RDChartStyle::Title which) {
        return WordOf(style ? style->getTitle(which).GetString() : u"");
    };
    (void)SetGraphTitle(m_graph, text(RDChartStyle::TitleText));
    (void)SetGraphSubTitle(m_graph, WordOf(subtitle.GetString()));
    (void)SetGraphFootNote(m_graph, text(RDChartStyle::FootnoteText));
    int16_t type[2] = {};
    // Title, subtitle and footnote are set by now for any graph; which axis titles apply depends
    // on the type, so they are left alone when it cannot be read.
    if (!getGraphAttribute(attr::GraphType, type))
        return;
    const int16_t major = type[0];
    // Type 5 with subtype 32 fails this test and falls to the last branch, where it gets the
    // groups title alone. A graph here without a second data axis has that axis's title emptied.
    if (major == 1 || major == 2 || major == 3 || (major == 5 && type[1] != 32)) {
        (void)SetGraphGroupsTitle(m_graph, text(RDChartStyle::GroupsTitleText));
        (void)SetGraphY1AxisTitle(m_graph, text(RDChartStyle::DataTitleText));
        (void)SetGraphY2AxisTitle(m_graph, hasSecondDataAxis() ? text(RDChartStyle::SeriesTitleText) : WordOf(u""));
    } else if (major == 0) {
        (void)SetGraphGroupsTitle(m_graph, text(RDChartStyle::GroupsTitleText));
        (void)SetGraphY1AxisTitle(m_graph, text(RDChartStyle::DataTitleText));
        (void)SetGraphY2AxisTitle(m_graph, text(RDChartStyle::DataTitleText));
        (void)SetGraphSeriesTitle(m_graph, text(RDChartStyle::SeriesTitleText));
    } else if (major == 4 || major == 5) {
        (void)SetGraphGroupsTitle(m_graph, text(RDChartStyle::GroupsTitleText));
    }
}

// Takes the subtitle from the key, not from the style; a missing one is set as an empty text,
// which replaces any earlier subtitle.
void DSChartBridge::pushTitles(const RDChartStyle* style)
{
    BSTR subtitle = nullptr;
    if (m_key)
        (void)m_key->getSubTitleText(&subtitle);
    setTitleTexts(style, CString(subtitle ? subtitle : u""));
    SysFreeString(subtitle);
    for (int16_t code : {598, 597, 596, 124, 319, 125, 322, 126, 326})
        setGraphWord(code, 1);
}

void DSChartBridge::applyTitles(const RDChartStyle& style)
{
    // Here the subtitle comes from the style itself, and the graph words that pushTitles sets
    // afterwards are not touched.
    setTitleTexts(&style, style.getTitle(RDChartStyle::SubTitleText));
}

// Gives an empty text when the key does not offer IChartSeriesNames or has no name for the row, so
// callers need no error path.
CString DSChartBridge::seriesSummaryName(int32_t row)
{
    IChartSeriesNames* names = nullptr;
    if (!m_key || FAILED(m_key->QueryInterface(IID_IChartSeriesNames, reinterpret_cast<void**>(&names))) || !names)
        return CString();
    BSTR name = nullptr;
    (void)names->getSeriesSummaryName(row, &name);
    names->Release();
    CString text(name ? name : u"");
    SysFreeString(name);
    return text;
}

// A style without saved colours gives NoColour even where the grid has a colour. Otherwise the
// grid's colour goes first, then the saved one.
COLORREF DSChartBridge::labelColour(const RDChartStyle* style, int32_t index, int32_t kind)
{
    if (!style || style->getSavedSeriesColours().empty())
        return NoColour;
    COLORREF colour = gridColour(m_valueGrid, index, kind);
    if (colour != NoColour)
        return colour;
    // The saved colours repeat after SeriesColourCount entries: were that 10, index 12 would take
    // entry 2. The list can be shorter than the count, hence the bounds test.
    const size_t entry = static_cast<size_t>(index % RDChartStyle::SeriesColourCount);
    return entry < style->getSavedSeriesColours().size() ? style->getSavedSeriesColours()[entry] : NoColour;
}

void DSChartBridge::pushSeriesLabels(const RDChartStyle* style, int32_t firstRow, int32_t lastRow)
{
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // The sheet counts from 0 whatever the range's start: with firstRow 3, grid row 5 is sheet
        // row 2. Grid lookups use row, engine calls use k.
        const int32_t k = row - firstRow;
        const CString label = gridLabel(m_valueGrid, row, true);
        const CString text = style ? ChartLegendText(*style, seriesSummaryName(row), label) : label;
        (void)SetGraphSeriesLabel(m_graph, k, WordOf(engineText(text)));
        const COLORREF colour = labelColour(style, row, 0);
        if (colour != NoColour)
            setSeriesOrGroupColour(k, -1, colour);
    }
}

// Works as pushSeriesLabels does, but over columns: no summary name goes into the text, and
// colours are looked up as kind 1.
void DSChartBridge::pushGroupLabels(const RDChartStyle* style, int32_t firstGroup, int32_t lastGroup)
{
    for (int32_t group = firstGroup; group <= lastGroup; ++group) {
        const int32_t k = group - firstGroup;
        const CString label = gridLabel(m_valueGrid, group, false);
        const CString text = style ? ChartLegendText(*style, CString(), label) : label;
        (void)SetGraphGroupsLabel(m_graph, k, WordOf(engineText(text)));
        const COLORREF colour = labelColour(style, group, 1);
        if (colour != NoColour)
            setSeriesOrGroupColour(-1, k, colour);
    }
}

void DSChartBridge::pushNumericAxisGroupLabels(const RDChartStyle* style, const std::vector<int32_t>& groups)
{
    for (size_t k = 0; k < groups.size(); ++k) {
        const CString label = gridLabel(m_valueGrid, groups[k], false);
        const CString text = style ? ChartLegendText(*style, CString(), label) : label;
        // Both columns of a pair carry the group's label: the third group, k = 2, labels columns 4
        // and 5.
        const auto pair = static_cast<ChartWord>(2 * k);
        (void)SetGraphGroupsLabel(m_graph, pair, WordOf(engineText(text)));
        (void)SetGraphGroupsLabel(m_graph, pair + 1, WordOf(engineText(text)));
        const COLORREF colour = labelColour(style, groups[k], 1);
        if (colour != NoColour)
            setSeriesOrGroupColour(-1, static_cast<int32_t>(k), colour);
    }
}

// Only a VT_R8 cell counts as a value. For anything else it returns false and leaves value as it
// was.
bool DSChartBridge::cellValue(int32_t row, int32_t group, double& value)
{
    VARIANT cell;
    VariantInit(&cell);
    if (FAILED(m_valueGrid->getValue(row, group, &cell)) || cell.vt != VT_R8)
        return false;
    value = cell.dblVal;
    return true;
}

void DSChartBridge::pushValues(int32_t firstRow, int32_t firstGroup, int32_t lastRow, int32_t lastGroup)
{
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t group = firstGroup; group <= lastGroup; ++group) {
            double value = 0;
            // An absent cell is passed as a null address, not as a pointer to 0, which keeps it
            // distinct from a real zero.
            const bool present = cellValue(row, group, value);
            (void)_SetGraphRowColData(m_graph, row - firstRow, group - firstGroup, present ? WordOf(&value) : 0);
        }
    }
}

void DSChartBridge::pushTwoRows(int32_t firstRow, int32_t firstGroup, int32_t lastRow, int32_t lastGroup)
{
    // Only the first two rows of the range are sent: rows 3 to 7 send 3 and 4. With a single row
    // no values are sent at all.
    if (lastRow - firstRow + 1 >= 2)
        pushValues(firstRow, firstGroup, firstRow + 1, lastGroup);
}

bool DSChartBridge::columnHeading(int32_t column, bool& present, VARIANT& value)
{
    present = false;
    // Initialised before any return, so that callers may clear the heading even after a false
    // answer. Clearing it is their part.
    VariantInit(&value);
    IChartColumnHeadings* headings = nullptr;
    if (FAILED(m_valueGrid->QueryInterface(IID_IChartColumnHeadings, reinterpret_cast<void**>(&headings)))
        || !headings)
        return false;
    int16_t has = 0;
    const bool answered = SUCCEEDED(headings->getColumnHeading(column, &has, &value));
    headings->Release();
    present = answered && has != 0;
    return present;
}

// Lists the grid columns to plot, in order. Only a heading that is present and null removes one: 0
// to 3 with a null at 2 gives 0, 1, 3. A grid without headings keeps them all.
std::vector<int32_t> DSChartBridge::pushedNumericGroups(int32_t firstGroup, int32_t lastGroup)
{
    std::vector<int32_t> pushed;
    for (int32_t group = firstGroup; group <= lastGroup; ++group) {
        bool present = false;
        VARIANT heading;
        // Skipping VariantClear here loses nothing, as a VT_NULL variant owns no memory.
        if (columnHeading(group, present, heading) && heading.vt == VT_NULL)
            continue;
        VariantClear(&heading);
        pushed.push_back(group);
    }
    return pushed;
}

void DSChartBridge::pushXYValues(int32_t firstRow, int32_t lastRow, const std::vector<int32_t>& groups)
{
    std::vector<double> xs(groups.size());
    for (size_t k = 0; k < groups.size(); ++k) {
        // The grid index serves as X unless the heading gives a number, so columns without numeric
        // headings are still spaced one apart.
        xs[k] = static_cast<double>(groups[k]);
        bool present = false;
        VARIANT heading;
        double number = 0;
        if (columnHeading(groups[k], present, heading) && headingNumber(heading, number))
            xs[k] = number;
        VariantClear(&heading);
    }
    // X values were worked out once above and repeat in each row, in the even columns; the row's
    // own values go into the odd ones. Group k = 1 fills columns 2 and 3.
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (size_t k = 0; k < groups.size(); ++k) {
            double value = 0;
            const bool present = cellValue(row, groups[k], value);
            const auto pair = static_cast<ChartWord>(2 * k);
            (void)_SetGraphRowColData(m_graph, row - firstRow, pair, WordOf(&xs[k]));
            (void)_SetGraphRowColData(m_graph, row - firstRow, pair + 1, present ? WordOf(&value) : 0);
        }
    }
}

// Callers give one index and pass -1 for the other. With ColourBy 1, series colours are applied
// and group colours dropped; with 2 it is the reverse, and SwapSeriesGroups turns both round.
// Under any other ColourBy value both kinds are applied.
void DSChartBridge::setSeriesOrGroupColour(int32_t series, int32_t group, COLORREF colour)
{
    const int16_t colourBy = graphWord(attr::ColourBy);
    const bool swapped = graphWord(attr::SwapSeriesGroups) != 0;
    if (series >= 0) {
        if ((colourBy == 1 && swapped) || (colourBy == 2 && !swapped))
            return;
    } else if ((colourBy == 1 && !swapped) || (colourBy == 2 && swapped)) {
        return;
    }
    const auto index = static_cast<int16_t>(series >= 0 ? series : group);
    setElementColour(ChartElement{DataObject, index, index}, colour);
}

void DSChartBridge::detachSlice(uint32_t setting)
{
    // 1 detaches the smallest slice and 2 the largest; other settings leave the graph as it is.
    if (setting != 1 && setting != 2)
        return;
    int32_t single = 0;
    if (!m_key || FAILED(m_key->hasSingleSeries(&single)) || !single || !m_valueGrid)
        return;
    int32_t rows = 0, columns = 0;
    (void)m_valueGrid->getNumberOfRows(&rows);
    (void)m_valueGrid->getNumberOfColumns(&columns);
    int32_t largest = -1, smallest = -1;
    // As the chart has always done: the search starts again on every row,
    // so the last row decides.
    for (int32_t row = 0; row < rows; ++row) {
        double maximum = -1e308, minimum = 1e308;
        largest = smallest = -1;
        for (int32_t column = 0; column < columns; ++column) {
            double value = 0;
            if (FAILED(m_valueGrid->getValueAsDouble(row, column, &value)))
                continue;
            // Only values above zero compete, and the strict comparison keeps the first of equals:
            // 5, 0, 9, -2, 9 gives column 2 as largest and column 0 as smallest.
            if (value > maximum && value > 0) {
                maximum = value;
                largest = column;
            }
            if (value < minimum && value > 0) {
                minimum = value;
                smallest = column;
            }
        }
    }
    // Still -1 when there were no rows or the last one held no positive value; nothing is detached
    // then.
    if (largest < 0 || smallest < 0)
        return;
    const int16_t reset[2] = {-11, 0};
    (void)setElementAttribute(ChartElement{SliceObject, -11, NoIndex}, SliceDetachAttribute, reset);
    const auto chosen = static_cast<int16_t>(setting == 1 ? smallest : largest);
    const int16_t detach[2] = {chosen, 50};
    (void)setElementAttribute(ChartElement{SliceObject, chosen, NoIndex}, SliceDetachAttribute, detach);
}
