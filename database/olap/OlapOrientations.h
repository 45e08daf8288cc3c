#pragma once
// The orientations of a view (1 columns, 2 rows, 3 slicer), their dimension
// lists, dimensions found by descriptor text, and small selections.
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

constexpr int OlapColumns = 1;
constexpr int OlapRows = 2;
constexpr int OlapSlicer = 3;

// Failures of these reads are 31779.
[[nodiscard]] uint32_t GetOlapOrientation(IOlapView* view, int index, ComPtr<IOlapOrientation>& orientation);
[[nodiscard]] uint32_t GetOlapAxisDimensionLists(IOlapView* view, ComPtr<IOlapDimensionList>& rows,
    ComPtr<IOlapDimensionList>& columns);
[[nodiscard]] uint32_t GetOlapSlicerDimensionList(IOlapView* view, ComPtr<IOlapDimensionList>& list);
// The list of orientation `index` (asked with a VT_I2 index); empty for no
// view or any failure, with nothing on the error chain.
ComPtr<IOlapDimensionList> GetOlapOrientationDimensionList(IOlapView* view, int index);
inline ComPtr<IOlapDimensionList> GetOlapRowDimensionList(IOlapView* view)
{
    return GetOlapOrientationDimensionList(view, OlapRows);
}
inline ComPtr<IOlapDimensionList> GetOlapColumnDimensionList(IOlapView* view)
{
    return GetOlapOrientationDimensionList(view, OlapColumns);
}

// The dimension of the list whose descriptor text 1 or 2 is `name`, exact;
// empty with 0 when none is.
[[nodiscard]] uint32_t FindOlapDimensionInList(const CString& name, IOlapDimensionList* list,
    ComPtr<IOlapDimension>& dimension);
// Rows, then columns, then the slicer.
[[nodiscard]] uint32_t FindOlapViewDimension(IOlapView* view, const CString& name, ComPtr<IOlapDimension>& dimension);
// The counterpart of `dimension` in the grid's view `gridView`: the
// dimension itself when that view holds it, else the one of the same text 2;
// 31776 when the dimension's view cannot be read.
[[nodiscard]] uint32_t MapDimensionToGridView(IOlapView* gridView, IOlapDimension* dimension,
    ComPtr<IOlapDimension>& mapped);

// The levels of the first dimension on the view's rows, as the cube
// describes that dimension; 31779 when the rows are empty or a read fails.
[[nodiscard]] uint32_t GetFirstRowDimensionObject(IOlapView* view, ComPtr<IOlapLevelList>& object);

// Adds every member of the dimension's member list but the one at
// `excluded` (1-based) to its selection.
[[nodiscard]] uint32_t SelectMemberListExcept(IOlapDimension* dimension, int32_t excluded);
// Adds the member at `position` (1-based) of the dimension's member list to
// its selection; nothing for a position beyond the count.
[[nodiscard]] uint32_t SelectLevelSetMember(IOlapDimension* dimension, int32_t position);
// Clears the selection and selects the member named; results are not told.
void SelectSingleMember(IOlapDimension* dimension, const CString& member);
// Adds the member named to the selection; a name the dimension lacks adds
// nothing and is no failure.
HRESULT AddOlapMemberByName(IOlapSelection* selection, const CString& member);
