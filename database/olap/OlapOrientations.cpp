/*
 * Finds dimensions on the rows, columns and slicer of a view, and changes which members of a
 * dimension are selected. The list getters share one walk from the view through its orientations
 * to a dimension list, and the name searches build on those lists. Items are addressed by
 * variants, counting from 1 in the dimension and member lists. SelectMemberListExcept and
 * SelectLevelSetMember add to the existing selection, while SelectSingleMember clears it first.
 */
#include "database/olap/OlapOrientations.h"

#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"

namespace {

// `type` decides which union member is filled, and VT_I2 narrows the index to 16 bits. The result
// owns nothing, so it needs no VariantClear.
VARIANT indexVariant(VARTYPE type, LONG index)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    if (type == VT_I2)
        value.iVal = static_cast<SHORT>(index);
    else
        value.lVal = index;
    return value;
}

// The pointer is borrowed without a new reference: the object has to outlive the variant, and
// VariantClear on it would release a reference that was never taken.
VARIANT objectVariant(IUnknown* object)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    value.punkVal = object;
    return value;
}

// Returns the plain HRESULT without reporting, so that each caller chooses: the axis and slicer
// getters report a failure, GetOlapOrientationDimensionList answers with null.
HRESULT dimensionList(IOlapView* view, VARTYPE type, int index, ComPtr<IOlapDimensionList>& list)
{
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> orientation;
    if (!view)
        return E_POINTER;
    if (const HRESULT result = view->getOrientations(orientations.out()); FAILED(result))
        return result;
    if (const HRESULT result = orientations->getItem(indexVariant(type, index), orientation.out()); FAILED(result))
        return result;
    return orientation->getDimensions(list.out());
}

// The member list of the dimension's member collection and its count.
uint32_t memberList(IOlapDimension* dimension, ComPtr<IOlapMemberList>& list, LONG& count)
{
    ComPtr<IOlapMemberCollection> members;
    // The order matters: each call uses the object that the one before it produced, and the chain
    // stops at the first failure.
    if (!dimension || FAILED(dimension->getMembers(members.out())) || FAILED(members->getMemberList(list.out())) ||
        FAILED(list->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

// Adds the related set of member `position` to the dimension's selection.
uint32_t selectRelatedSet(IOlapDimension* dimension, IOlapMemberList* list, const VARIANT& position)
{
    ComPtr<IOlapMember> member;
    ComPtr<IUnknown> set;
    ComPtr<IOlapSelection> selection;
    // `set` keeps the related set alive until the selection's add has returned, as the variant
    // holds no reference of its own.
    if (FAILED(list->getItem(position, member.out())) || FAILED(member->getRelatedSet(1, set.out())) ||
        FAILED(dimension->getSelection(selection.out())) || FAILED(selection->add(objectVariant(set.get()))))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

} // namespace

uint32_t GetOlapOrientation(IOlapView* view, int index, ComPtr<IOlapOrientation>& orientation)
{
    ComPtr<IOlapOrientations> orientations;
    if (!view || FAILED(view->getOrientations(orientations.out())) ||
        FAILED(orientations->getItem(indexVariant(VT_I4, index), orientation.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

uint32_t GetOlapAxisDimensionLists(IOlapView* view, ComPtr<IOlapDimensionList>& rows,
    ComPtr<IOlapDimensionList>& columns)
{
    // The columns are not asked for when the rows fail, and `rows` may already be filled when the
    // columns fail.
    if (FAILED(dimensionList(view, VT_I4, OlapRows, rows)) || FAILED(dimensionList(view, VT_I4, OlapColumns, columns)))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

uint32_t GetOlapSlicerDimensionList(IOlapView* view, ComPtr<IOlapDimensionList>& list)
{
    if (FAILED(dimensionList(view, VT_I4, OlapSlicer, list)))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

// The quiet form of the lookup: a null view or any failing step gives a null list, with no status
// and no report.
ComPtr<IOlapDimensionList> GetOlapOrientationDimensionList(IOlapView* view, int index)
{
    ComPtr<IOlapDimensionList> list;
    if (!view || FAILED(dimensionList(view, VT_I2, index, list)))
        return ComPtr<IOlapDimensionList>();
    return list;
}

uint32_t FindOlapDimensionInList(const CString& name, IOlapDimensionList* list, ComPtr<IOlapDimension>& dimension)
{
    // Cleared first, so status 0 with a null `dimension` means that no entry has the name.
    dimension = ComPtr<IOlapDimension>();
    LONG count = 0;
    // A null list or an unreadable count is treated as an empty list, which lets
    // FindOlapViewDimension go on to the next one.
    if (!list || FAILED(list->getCount(&count)))
        count = 0;
    for (LONG position = 1; position <= count; ++position) {
        ComPtr<IOlapDimension> candidate;
        if (FAILED(list->getItem(indexVariant(VT_I4, position), candidate.out())))
            return ReportError(OlapStatus::MetaDataFailed);
        CString text1;
        CString text2;
        if (const uint32_t status = GetOlapObjectText1(candidate.get(), text1))
            return status;
        if (const uint32_t status = GetOlapObjectText2(candidate.get(), text2))
            return status;
        // Either text may match, and the first match in list order wins. Both texts are read
        // beforehand, so a failing read of the second ends the search even if the first would have
        // matched.
        if (name == text1 || name == text2) {
            dimension = candidate;
            return Status::Ok;
        }
    }
    return Status::Ok;
}

uint32_t FindOlapViewDimension(IOlapView* view, const CString& name, ComPtr<IOlapDimension>& dimension)
{
    dimension = ComPtr<IOlapDimension>();
    ComPtr<IOlapDimensionList> rows;
    ComPtr<IOlapDimensionList> columns;
    if (const uint32_t status = GetOlapAxisDimensionLists(view, rows, columns))
        return status;
    // Rows are searched before columns, and the slicer list is fetched only when neither has the
    // name. A name found on both axes therefore gives the row dimension.
    for (IOlapDimensionList* list : {rows.get(), columns.get()}) {
        if (const uint32_t status = FindOlapDimensionInList(name, list, dimension))
            return status;
        if (dimension)
            return Status::Ok;
    }
    ComPtr<IOlapDimensionList> slicer;
    if (const uint32_t status = GetOlapSlicerDimensionList(view, slicer))
        return status;
    return FindOlapDimensionInList(name, slicer.get(), dimension);
}

uint32_t MapDimensionToGridView(IOlapView* gridView, IOlapDimension* dimension, ComPtr<IOlapDimension>& mapped)
{
    ComPtr<IOlapView> owner;
    if (!dimension || FAILED(dimension->getOwningView(owner.out())))
        return ReportError(OlapStatus::OpenCubeFailed);
    // A dimension that already belongs to the grid's view is used as it is. One from another view
    // is looked up by its second text, so `mapped` may come back null with status 0 when the grid
    // has no such dimension.
    if (owner.get() == gridView) {
        mapped = ComPtr<IOlapDimension>(dimension);
        return Status::Ok;
    }
    CString text2;
    if (const uint32_t status = GetOlapObjectText2(dimension, text2))
        return status;
    return FindOlapViewDimension(gridView, text2, mapped);
}

uint32_t GetFirstRowDimensionObject(IOlapView* view, ComPtr<IOlapLevelList>& object)
{
    ComPtr<IOlapDimensionList> rows;
    ComPtr<IOlapDimensionList> columns;
    if (const uint32_t status = GetOlapAxisDimensionLists(view, rows, columns))
        return status;
    LONG count = 0;
    ComPtr<IOlapDimension> first;
    // A view without any row dimension counts as a failure here, not as an empty result.
    if (FAILED(rows->getCount(&count)) || count < 1 || FAILED(rows->getItem(indexVariant(VT_I4, 1), first.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    ComPtr<IOlapDescriptor> descriptor;
    if (const uint32_t status = GetOlapDescriptor(first.get(), descriptor))
        return status;
    ComPtr<IOlapCubeDimension> described;
    // The levels come from the cube's description of the dimension, reached through the
    // descriptor, and not from the view's dimension itself.
    if (FAILED(descriptor->getCubeDimension(described.out())) || FAILED(described->getLevels(object.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}

uint32_t SelectMemberListExcept(IOlapDimension* dimension, int32_t excluded)
{
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (const uint32_t status = memberList(dimension, list, count))
        return status;
    for (LONG position = 1; position <= count; ++position) {
        // Positions count from 1: with 4 members and `excluded` 2, members 1, 3 and 4 are added. A
        // value outside the list, such as 0, leaves nobody out. A failure part way keeps the
        // members added so far.
        if (position == excluded)
            continue;
        if (const uint32_t status = selectRelatedSet(dimension, list.get(), indexVariant(VT_I4, position)))
            return status;
    }
    return Status::Ok;
}

uint32_t SelectLevelSetMember(IOlapDimension* dimension, int32_t position)
{
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (const uint32_t status = memberList(dimension, list, count))
        return status;
    // A position outside the list is no error; the selection simply stays as it was.
    if (count < position || position < 1)
        return Status::Ok;
    return selectRelatedSet(dimension, list.get(), indexVariant(VT_I2, position));
}

// Returns the HRESULT unreported and leaves the handling to the caller. `selection` must not be
// null.
HRESULT AddOlapMemberByName(IOlapSelection* selection, const CString& member)
{
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    // The variant owns this copy, which the VariantClear on `name` frees after the call.
    name.bstrVal = SysAllocString(member.GetString());
    VARIANT missing;
    VariantInit(&missing);
    // The call may fill `missing`, so it is cleared as well, whether or not the add succeeded.
    const HRESULT added = selection->addByName(name, &missing);
    VariantClear(&missing);
    VariantClear(&name);
    return added;
}

void SelectSingleMember(IOlapDimension* dimension, const CString& member)
{
    ComPtr<IOlapSelection> selection;
    // Without the clear the member would join the earlier selection instead of replacing it.
    // Nothing is reported or returned, so a caller cannot tell whether the member was selected.
    if (!dimension || FAILED(dimension->getSelection(selection.out())) || FAILED(selection->clear()))
        return;
    (void)AddOlapMemberByName(selection.get(), member);
}
