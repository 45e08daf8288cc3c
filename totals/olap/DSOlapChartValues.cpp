// The values of OLAP-based charts and maps, and the members a map asks for,
// read from a query view of the OLAP server.
#include "totals/olap/DSOlapValueGridManager.h"

#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapCellSet.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The detail text of too many positions.
constexpr UINT ChartPositionLimitText = 31689;

// Makes the VARIANT index that getItem takes. The member lists here are counted from 1, so callers
// pass 1 to count, not 0 to count - 1.
VARIANT chartItemAt(LONG index)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = index;
    return at;
}

// Calls the getter passed in and takes over the BSTR it hands out: the text is copied, then the
// BSTR is freed. A null BSTR becomes an empty text; on failure `text` keeps what it held.
bool chartMemberText(IOlapMember* member, HRESULT (IOlapMember::*getter)(BSTR*), CString& text)
{
    BSTR value = nullptr;
    if (FAILED((member->*getter)(&value)))
        return false;
    text = CString(value ? value : u"");
    SysFreeString(value);
    return true;
}

// The members a dimension shows as positions (every member where the
// server cannot tell), in order.
uint32_t positionMembers(IOlapDimension* dimension, std::vector<ComPtr<IOlapMember>>& members)
{
    ComPtr<IOlapMemberList> list;
    // The levels interface is optional. Where the dimension lacks it, the full member collection
    // is read instead; where it is there but fails, that is an error and not a reason to fall
    // back.
    ComPtr<IOlapDimensionLevels> levels = ComPtr<IOlapDimensionLevels>::query(dimension, IID_IOlapDimensionLevels);
    if (levels) {
        if (FAILED(levels->getPositionMembers(list.out())))
            return ReportError(OlapStatus::MetaDataFailed);
    } else {
        ComPtr<IOlapMemberCollection> collection;
        if (FAILED(dimension->getMembers(collection.out())) || !collection
            || FAILED(collection->getMemberList(list.out())))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    LONG count = 0;
    if (!list || FAILED(list->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<IOlapMember> member;
        if (FAILED(list->getItem(chartItemAt(i), member.out())) || !member)
            return ReportError(OlapStatus::MetaDataFailed);
        members.push_back(std::move(member));
    }
    return 0;
}

// One axis of the query: whether it holds the named dimension, and the
// caption of each position (the captions of its members, outermost first,
// joined by ", "), the innermost dimension turning fastest.
struct ChartAxis {
    bool holdsSeries = false;
    bool empty = true;
    std::vector<CString> labels;
};

// Builds the labels as a cross product, one dimension at a time. With 2023 and 2024 outside and Q1
// and Q2 inside, the first pass gives "2023", "2024" and the second "2023, Q1", "2023, Q2", "2024,
// Q1", "2024, Q2". The order must match that of the query's cells, because fillOlapValueGrid finds
// a label by position alone.
uint32_t readChartAxis(IOlapView& view, LONG orientation, const CString& series, ChartAxis& axis)
{
    std::vector<ComPtr<IOlapDimension>> dimensions;
    if (uint32_t status = GetOlapAxisDimensions(&view, orientation, dimensions))
        return status;
    axis.empty = dimensions.empty();
    // The single empty label is the seed of the product. It also lets an axis without dimensions
    // count as one position, which is what the later check against the cell set's position count
    // compares with.
    axis.labels.assign(1, CString());
    // The view lists the innermost first.
    for (auto at = dimensions.rbegin(); at != dimensions.rend(); ++at) {
        CString name;
        if (uint32_t status = GetOlapObjectText1(at->get(), name))
            return status;
        // An empty series name matches no dimension, so neither axis then claims the series.
        axis.holdsSeries = axis.holdsSeries || (!series.IsEmpty() && name == series);
        std::vector<ComPtr<IOlapMember>> members;
        if (uint32_t status = positionMembers(at->get(), members))
            return status;
        std::vector<CString> captions;
        for (const ComPtr<IOlapMember>& member : members) {
            CString caption;
            if (!chartMemberText(member.get(), &IOlapMember::getCaption, caption))
                return ReportError(OlapStatus::MetaDataFailed);
            captions.push_back(caption);
        }
        // Checked before the crossing is built, so an oversized query costs no memory for its
        // labels. A dimension without members makes the product 0, and the axis ends up with no
        // labels at all.
        if (axis.labels.size() * captions.size() > static_cast<size_t>(DSOlapValueGridManager::MostPositions)) {
            const auto detail = LoadFormattedMessage(ChartPositionLimitText, {DSOlapValueGridManager::MostPositions});
            return ReportError(DSOlapValueGridManager::TooManyPositions, 0, detail ? CString(detail.get()) : CString());
        }
        std::vector<CString> crossed;
        // The outer loop runs over the labels made so far, which is what makes the newest, inner
        // dimension turn fastest. An empty outer label, such as the seed, adds no ", " in front of
        // the caption.
        for (const CString& outer : axis.labels)
            for (const CString& caption : captions)
                crossed.push_back(outer.IsEmpty() ? caption : outer + CString(u", ") + caption);
        axis.labels = std::move(crossed);
    }
    return 0;
}

// Whether the member of path `identifier` ("[France].[Paris]") is the
// member `name` names, or lies below it: by its path ("[France]") or by the
// value of one of its steps ("France").
bool isAtOrBelow(const CString& identifier, const CString& name)
{
    // For "[France].[Paris]", the name "[France]" matches as a leading path, and "France" or
    // "Paris" as the value of a step. "Fran" matches neither way: the path test wants a full stop
    // after the name, and a step must be equal as a whole. An empty name matches nothing.
    const std::u16string path = identifier.str();
    const std::u16string wanted = name.str();
    if (wanted.empty())
        return false;
    if (path == wanted || path.starts_with(wanted + u"."))
        return true;
    size_t at = 0;
    while (at < path.size()) {
        const size_t open = path.find(u'[', at);
        const size_t close = open == std::u16string::npos ? open : path.find(u']', open);
        // Reached when no further opening bracket, or no closing one, is left; a path without
        // brackets can match only by the whole-path test above.
        if (close == std::u16string::npos)
            return false;
        if (path.compare(open + 1, close - open - 1, wanted) == 0)
            return true;
        at = close + 1;
    }
    return false;
}

} // namespace

// Reads the labels of both axes, opens a cell set on the same view, and copies the cells into
// `grid` in the order the server lists them. A failure on the way does not undo the labels and
// values already put into the grid.
uint32_t DSOlapValueGridManager::fillOlapValueGrid(IUnknown* query, const CString& seriesDimension,
    DSGridValueBase& grid)
{
    ComPtr<IOlapView> view = query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    ChartAxis rows;
    ChartAxis columns;
    ComPtr<IOlapCellSet> cellSet;
    ComPtr<IOlapCellEnumerator> cells;
    try {
        if (uint32_t status = readChartAxis(*view, 2, seriesDimension, rows))
            return status;
        if (uint32_t status = readChartAxis(*view, 1, seriesDimension, columns))
            return status;
        if (FAILED(CreateOlapComponentObject(CLSID_OlapCellSet, CLSCTX_INPROC_SERVER, IID_IOlapCellSet,
                reinterpret_cast<void**>(cellSet.out())))
            || !cellSet)
            return ReportError(OlapStatus::OpenCubeFailed);
        LONG rowCount = 0;
        LONG columnCount = 0;
        if (FAILED(cellSet->open(view.get())) || FAILED(cellSet->getPositionCount(2, &rowCount))
            || FAILED(cellSet->getPositionCount(1, &columnCount)) || FAILED(cellSet->setFirstOrdinal(0))
            || FAILED(cellSet->getCells(cells.out())) || !cells)
            return ReportError(OlapStatus::CellDataFailed);
        // The cells must lie on the positions whose labels were read.
        if (static_cast<size_t>(rowCount) != rows.labels.size()
            || static_cast<size_t>(columnCount) != columns.labels.size())
            return ReportError(OlapStatus::MetaDataFailed);
        // The series axis gives the grid's rows: the query's rows unless the
        // series dimension lies on its columns.
        const bool swapped = columns.holdsSeries && !rows.holdsSeries;
        // If both axes or neither hold the series dimension, the query's rows stay the series.
        // Labels and cells must use the same choice, which is why `swapped` is applied again when
        // each value is added.
        const ChartAxis& series = swapped ? columns : rows;
        const ChartAxis& across = swapped ? rows : columns;
        for (size_t i = 0; i < series.labels.size(); ++i)
            grid.setRowLabel(static_cast<int32_t>(i), series.labels[i]);
        // An axis without dimensions is one unlabelled column.
        if (!across.empty)
            for (size_t i = 0; i < across.labels.size(); ++i)
                grid.setColumnLabel(static_cast<int32_t>(i), across.labels[i]);
        VARIANT_BOOL end = VARIANT_FALSE;
        if (FAILED(cells->isAtEnd(&end)))
            return ReportError(OlapStatus::CellDataFailed);
        // Counted from 0 over every cell read: its row and column on the
        // query's axes.
        for (LONG ordinal = 0; end == VARIANT_FALSE && columnCount > 0; ++ordinal) {
            // With 2 columns, ordinal 5 is row 2, column 1 of the query. If the series lies on the
            // columns, the value goes to grid row 1, column 2.
            const LONG row = ordinal / columnCount;
            const LONG column = ordinal % columnCount;
            if (row >= rowCount)
                break;
            VARIANT value;
            VariantInit(&value);
            if (FAILED(cells->getValue(&value)))
                return ReportError(OlapStatus::CellDataFailed);
            // One error value fails the whole fill; it is not passed to the grid as a cell.
            if (value.vt == VT_ERROR)
                return ReportError(OlapStatus::CellDataFailed);
            grid.addVariantValue(swapped ? column : row, swapped ? row : column, 0, value);
            // Frees whatever the variant holds, such as a string, before the next cell is read
            // into a fresh one.
            VariantClear(&value);
            if (FAILED(cells->moveNext()) || FAILED(cells->isAtEnd(&end)))
                return ReportError(OlapStatus::CellDataFailed);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Finds the dimension by name on the view's axes and collects the captions of its members at
// `level` that fit one of the names. Captions come in the server's order, and equal captions of
// different members are all kept. The list is emptied first, so it is empty when nothing fits, and
// after an error it may hold the captions found up to then.
uint32_t DSOlapValueGridManager::collectMapMembers(IUnknown* query, const CString& dimension, int32_t level,
    const std::vector<CString>& names, std::vector<CString>& captions)
{
    captions.clear();
    ComPtr<IOlapView> view = query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    try {
        ComPtr<IOlapDimension> found;
        for (LONG orientation = 1; orientation <= 3 && !found; ++orientation) {
            std::vector<ComPtr<IOlapDimension>> dimensions;
            if (uint32_t status = GetOlapAxisDimensions(view.get(), orientation, dimensions))
                return status;
            for (ComPtr<IOlapDimension>& each : dimensions) {
                CString name;
                if (uint32_t status = GetOlapObjectText1(each.get(), name))
                    return status;
                if (name == dimension) {
                    // The vector dies at the end of this pass, so the reference is moved out to
                    // keep the dimension alive. A set `found` also stops the outer loop.
                    found = std::move(each);
                    break;
                }
            }
        }
        if (!found)
            return ReportError(OlapStatus::DimensionNotFound);
        ComPtr<IOlapMemberCollection> collection;
        ComPtr<IOlapMemberList> list;
        LONG count = 0;
        // Unlike positionMembers, this goes through the whole member collection, so members that
        // the query does not show as positions can be found too.
        if (FAILED(found->getMembers(collection.out())) || !collection || FAILED(collection->getMemberList(list.out()))
            || !list || FAILED(list->getCount(&count)))
            return ReportError(OlapStatus::MetaDataFailed);
        for (LONG i = 1; i <= count; ++i) {
            ComPtr<IOlapMember> member;
            ComPtr<IOlapLevel> memberLevel;
            LONG number = 0;
            CString caption;
            CString identifier;
            if (FAILED(list->getItem(chartItemAt(i), member.out())) || !member || FAILED(member->getLevel(memberLevel.out()))
                || !memberLevel || FAILED(memberLevel->getNumber(&number))
                || !chartMemberText(member.get(), &IOlapMember::getCaption, caption)
                || !chartMemberText(member.get(), &IOlapMember::getIdentifier, identifier))
                return ReportError(OlapStatus::MetaDataFailed);
            // Only members of the asked level are returned, even if another one is named outright.
            // Given "France" and the level of "[France].[Paris]", Paris is collected through its
            // path, while France itself is passed over if its level number differs.
            if (number != level)
                continue;
            const bool named = std::any_of(names.begin(), names.end(),
                [&](const CString& name) { return name == caption || isAtOrBelow(identifier, name); });
            if (named)
                captions.push_back(caption);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}
