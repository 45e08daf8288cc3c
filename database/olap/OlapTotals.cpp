/*
 * Rebuilds a target view's totals from a summary of the source's instead of copying them one by
 * one. CopyOlapTotals reduces the source to four flags, clears the target's rows and columns, then
 * adds new totals chosen by the target's own filters and sorts. The choice is crossed: totals on
 * the rows depend on the filters and sorts of the columns, and the other way round.
 */
#include "database/olap/OlapTotals.h"

#include "database/engine/QETexts.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapHeadings.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

constexpr UINT TotalText = 16909;
constexpr UINT TotalDisplayedText = 31773;
constexpr UINT TotalExcludedText = 31774;
constexpr LONG KindShown = 2;
constexpr LONG KindAll = 4;

uint32_t totalsOf(IOlapOrientation* orientation, ComPtr<IOlapTotals>& totals)
{
    if (!orientation || FAILED(orientation->getTotals(totals.out())) || !totals)
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

// The first total speaks for its whole orientation. The collection must not be empty, since item 1
// is asked for; ReadOlapTotalsState checks the count before calling.
uint32_t firstKindIs4(IOlapTotals* totals, bool& answer)
{
    ComPtr<IOlapTotal> total;
    LONG kind = 0;
    if (FAILED(totals->getItem(IndexKey(1), total.out())) || FAILED(total->getKind(&kind)))
        return ReportError(OlapStatus::TotalsFailed);
    answer = kind == KindAll;
    return Status::Ok;
}

uint32_t addTotal(IOlapTotals* totals, const CString& name, LONG type, LONG kind)
{
    ComPtr<IOlapTotal> total;
    if (FAILED(totals->add(name.GetString(), type, kind, u"", 0, total.out())))
        return ReportError(OlapStatus::TotalsFailed);
    return Status::Ok;
}

// Filters and sort lists are reached through this second interface of the orientation. Both
// readers below report MetaDataFailed when the result is empty.
ComPtr<IOlapOrientationState> stateOf(IOlapOrientation* orientation)
{
    return ComPtr<IOlapOrientationState>::query(orientation, IID_IOlapOrientationState);
}

} // namespace

uint32_t ReadOlapTotalsState(OlapTotalsState& state, IOlapOrientation* rows, IOlapOrientation* columns)
{
    ComPtr<IOlapTotals> rowTotals;
    ComPtr<IOlapTotals> columnTotals;
    if (const uint32_t status = totalsOf(columns, columnTotals))
        return status;
    if (const uint32_t status = totalsOf(rows, rowTotals))
        return status;
    LONG columnCount = 0;
    LONG rowCount = 0;
    if (FAILED(columnTotals->getCount(&columnCount)) || FAILED(rowTotals->getCount(&rowCount)))
        return ReportError(OlapStatus::TotalsFailed);
    // Reset only once both counts are read: a failure before this leaves the caller's state as it
    // was, one in the kind reads below leaves it partly filled.
    state = OlapTotalsState();
    state.columnsHaveTotals = columnCount > 0;
    state.rowsHaveTotals = rowCount > 0;
    if (state.rowsHaveTotals)
        if (const uint32_t status = firstKindIs4(rowTotals.get(), state.rowsFirstKind4))
            return status;
    if (state.columnsHaveTotals)
        if (const uint32_t status = firstKindIs4(columnTotals.get(), state.columnsFirstKind4))
            return status;
    return Status::Ok;
}

uint32_t DeleteAllTotals(IOlapTotals* totals)
{
    LONG count = 0;
    if (!totals || FAILED(totals->getCount(&count)))
        count = 0;
    // Item 1 is asked for each time because the items behind a removed one move down. With three
    // totals, a rising index would remove the first, then the former third, and then ask for item
    // 3 when one is left.
    for (LONG deleted = 0; deleted < count; ++deleted) {
        ComPtr<IOlapTotal> total;
        if (FAILED(totals->getItem(IndexKey(1), total.out())) || FAILED(total->remove()))
            return ReportError(OlapStatus::TotalsFailed);
    }
    return Status::Ok;
}

uint32_t ClearOrientationTotals(IOlapOrientation* orientation)
{
    ComPtr<IOlapTotals> totals;
    if (const uint32_t status = totalsOf(orientation, totals))
        return status;
    return DeleteAllTotals(totals.get());
}

uint32_t GetFilterConditionCount(IOlapOrientation* orientation, LONG& count)
{
    const ComPtr<IOlapOrientationState> state = stateOf(orientation);
    ComPtr<IOlapFilter> filter;
    if (!state || FAILED(state->getFilter(filter.out())) || !filter)
        return ReportError(OlapStatus::MetaDataFailed);
    if (FAILED(filter->getCount(&count)))
        return ReportError(OlapStatus::FilterFailed);
    return Status::Ok;
}

uint32_t CountUnflaggedSortEntries(IOlapOrientation* orientation, LONG& count)
{
    const ComPtr<IOlapOrientationState> state = stateOf(orientation);
    ComPtr<IOlapSortList> sorts;
    LONG entries = 0;
    if (!state || FAILED(state->getSortList(sorts.out())) || !sorts)
        return ReportError(OlapStatus::MetaDataFailed);
    if (FAILED(sorts->getCount(&entries)))
        return ReportError(OlapStatus::SortFailed);
    count = 0;
    for (LONG number = 1; number <= entries; ++number) {
        ComPtr<IOlapSortEntry> entry;
        if (FAILED(sorts->getItem(IndexKey(number), entry.out())))
            return ReportError(OlapStatus::SortFailed);
        // Starting from VARIANT_TRUE keeps an unread flag from counting: entries flagged false,
        // true and unreadable give 1. An entry that cannot be fetched at all fails the whole count
        // instead.
        VARIANT_BOOL flag = VARIANT_TRUE;
        if (SUCCEEDED(entry->getFlag(&flag)) && flag == VARIANT_FALSE)
            ++count;
    }
    return Status::Ok;
}

uint32_t AddOlapTotals(IOlapTotals* totals, const CString& totalName, const CString& displayedName,
    const CString& excludedName, LONG kind, bool otherFiltered, bool otherHasUnflaggedSort)
{
    if (!totals)
        return ReportError(OlapStatus::TotalsFailed);
    // A filter on the other orientation overrides both its sorts and `kind`: three totals of kind
    // 2 are added, of types 2, 3 and 1 in that order. If one of them fails, those added before it
    // stay.
    if (otherFiltered) {
        if (const uint32_t status = addTotal(totals, displayedName, 2, KindShown))
            return status;
        if (const uint32_t status = addTotal(totals, excludedName, 3, KindShown))
            return status;
        return addTotal(totals, totalName, 1, KindShown);
    }
    // Without a filter there is a single total of type 2. One unflagged sort entry on the other
    // orientation is enough to force kind 2, whatever `kind` says.
    return addTotal(totals, totalName, 2, otherHasUnflaggedSort ? KindShown : kind);
}

uint32_t ApplyOlapTotals(bool columnsHaveTotals, bool rowsHaveTotals, IOlapOrientation* rows,
    IOlapOrientation* columns, bool kindFlag)
{
    LONG rowFilters = 0;
    LONG columnFilters = 0;
    LONG rowSorts = 0;
    LONG columnSorts = 0;
    // Filters, sorts and totals of both orientations are read before the first total is added,
    // even when just one of them gets totals, so a failing read adds nothing.
    if (const uint32_t status = GetFilterConditionCount(rows, rowFilters))
        return status;
    if (const uint32_t status = GetFilterConditionCount(columns, columnFilters))
        return status;
    if (const uint32_t status = CountUnflaggedSortEntries(rows, rowSorts))
        return status;
    if (const uint32_t status = CountUnflaggedSortEntries(columns, columnSorts))
        return status;
    ComPtr<IOlapTotals> rowTotals;
    ComPtr<IOlapTotals> columnTotals;
    if (const uint32_t status = totalsOf(rows, rowTotals))
        return status;
    if (const uint32_t status = totalsOf(columns, columnTotals))
        return status;
    CString total;
    CString displayed;
    CString excluded;
    total.LoadString(TotalText);
    displayed.LoadString(TotalDisplayedText);
    excluded.LoadString(TotalExcludedText);
    const LONG kind = kindFlag ? KindShown : KindAll;
    // The rows are given the columns' counts and the columns the rows'. With one filter condition
    // on the columns and nothing filtered or sorted on the rows, the rows get three totals and the
    // columns one of the kind chosen above.
    if (rowsHaveTotals)
        if (const uint32_t status = AddOlapTotals(rowTotals.get(), total, displayed, excluded, kind,
                columnFilters > 0, columnSorts > 0))
            return status;
    if (columnsHaveTotals)
        return AddOlapTotals(columnTotals.get(), total, displayed, excluded, kind, rowFilters > 0, rowSorts > 0);
    return Status::Ok;
}

uint32_t CopyOlapTotals(IOlapView* source, IOlapView* target)
{
    ComPtr<IOlapOrientation> sourceRows;
    ComPtr<IOlapOrientation> sourceColumns;
    if (const uint32_t status = GetOlapOrientation(source, OlapRows, sourceRows))
        return status;
    if (const uint32_t status = GetOlapOrientation(source, OlapColumns, sourceColumns))
        return status;
    OlapTotalsState state;
    if (const uint32_t status = ReadOlapTotalsState(state, sourceRows.get(), sourceColumns.get()))
        return status;
    // One orientation whose first total is of kind 4 is enough to clear the flag, and
    // ApplyOlapTotals then uses kind 4 for both. With rows starting at kind 2 and columns at kind
    // 4, the flag is false.
    const bool kindFlag = !((state.columnsHaveTotals && state.columnsFirstKind4) ||
        (state.rowsHaveTotals && state.rowsFirstKind4));
    ComPtr<IOlapOrientation> targetRows;
    ComPtr<IOlapOrientation> targetColumns;
    if (const uint32_t status = GetOlapOrientation(target, OlapRows, targetRows))
        return status;
    if (const uint32_t status = GetOlapOrientation(target, OlapColumns, targetColumns))
        return status;
    // Deleting starts only after the source is summed up and both target orientations are held, so
    // a failure before this point leaves the target's totals untouched.
    if (const uint32_t status = ClearOrientationTotals(targetRows.get()))
        return status;
    if (const uint32_t status = ClearOrientationTotals(targetColumns.get()))
        return status;
    // A source without totals leaves the target with none.
    if (!state.columnsHaveTotals && !state.rowsHaveTotals)
        return Status::Ok;
    return ApplyOlapTotals(state.columnsHaveTotals, state.rowsHaveTotals, targetRows.get(), targetColumns.get(),
        kindFlag);
}
