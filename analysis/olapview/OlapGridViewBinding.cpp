/*
 * Brings the live view of a cube into line with an OLAP grid's definition, then takes back what
 * the view now holds. RefreshOlapGrid runs the whole sequence: it attaches the cube if the view
 * has no source, lays out the dimensions, binds groups and conditions to the view's dimension
 * objects, reads the selections back and saves the level ranges. RebuildOlapViewLayout does the
 * layout from the stored selections and drops them once the view has them, so its steps cannot be
 * reordered. Status codes are zero on success, and most helpers return the first failure to their
 * caller.
 */
#include "analysis/olapview/OlapGridViewBinding.h"

#include "analysis/grid/RDGridStyle.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olapview/OlapReportUpdates.h"
#include "database/olap/OlapDimensionNames.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapLevelNames.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <array>
#include <new>
#include <type_traits>
#include <vector>

namespace {

uint32_t bindingFailed()
{
    return ReportError(OlapStatus::MetaDataFailed);
}

// Orientation numbers are passed as VT_I2 and list positions as VT_I4. The type decides which
// member of the variant's union is filled, so a new type needs its own branch here.
VARIANT bindingNumber(VARTYPE type, LONG value)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = type;
    if (type == VT_I2)
        at.iVal = static_cast<SHORT>(value);
    else
        at.lVal = value;
    return at;
}

// The variant borrows the object: no reference is added, so it must not be given to VariantClear,
// and the caller has to keep the object alive during the call it is passed to.
VARIANT bindingObject(IUnknown* object)
{
    VARIANT what;
    VariantInit(&what);
    what.vt = VT_UNKNOWN;
    what.punkVal = object;
    return what;
}

// A BSTR variant the caller clears.
VARIANT bindingText(const CString& text)
{
    VARIANT what;
    VariantInit(&what);
    what.vt = VT_BSTR;
    what.bstrVal = SysAllocString(text.GetString());
    return what;
}


// The dimension list of orientation `index` and its count; 31779 when the
// view does not answer.
uint32_t bindingList(IOlapView* view, int index, ComPtr<IOlapDimensionList>& list, LONG& count)
{
    ComPtr<IOlapOrientation> orientation;
    if (const uint32_t status = GetOlapOrientation(view, index, orientation))
        return status;
    if (FAILED(orientation->getDimensions(list.out())) || !list || FAILED(list->getCount(&count)))
        return bindingFailed();
    return Status::Ok;
}

// `position` counts from 1, as the loops that call this do. A call that succeeds without handing
// out a dimension is treated as a failure, so callers need not test the pointer.
uint32_t bindingItem(IOlapDimensionList* list, LONG position, ComPtr<IOlapDimension>& dimension)
{
    if (FAILED(list->getItem(bindingNumber(VT_I4, position), dimension.out())) || !dimension)
        return bindingFailed();
    return Status::Ok;
}

// `position` counts from 1 within the target orientation, and -1 puts the dimension at its end.
uint32_t moveToOrientation(IOlapView* view, IOlapDimension* dimension, int orientation, LONG position)
{
    if (FAILED(view->moveDimension(bindingObject(dimension), bindingNumber(VT_I2, orientation), position)))
        return bindingFailed();
    return Status::Ok;
}

// A dimension the view must have; 31779 when it has none of that name.
uint32_t requireViewDimension(IOlapView* view, const CString& name, ComPtr<IOlapDimension>& dimension)
{
    if (const uint32_t status = FindOlapViewDimension(view, name, dimension))
        return status;
    return dimension ? Status::Ok : bindingFailed();
}

// The view's dimensions, orientation by orientation, in order.
using AxesSnapshot = std::array<std::vector<ComPtr<IOlapDimension>>, 3>;

uint32_t captureAxes(IOlapView* view, AxesSnapshot& axes)
{
    // Growing the vectors can throw when memory runs out; the exception is turned into a status
    // here because the callers only look at codes. The snapshot holds a reference to each
    // dimension, so the objects stay alive while the layout moves them.
    try {
        for (int orientation = OlapColumns; orientation <= OlapSlicer; ++orientation) {
            ComPtr<IOlapDimensionList> list;
            LONG count = 0;
            if (const uint32_t status = bindingList(view, orientation, list, count))
                return status;
            for (LONG i = 1; i <= count; ++i) {
                ComPtr<IOlapDimension> dimension;
                if (const uint32_t status = bindingItem(list.get(), i, dimension))
                    return status;
                axes[static_cast<size_t>(orientation - 1)].push_back(dimension);
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Each dimension moved to the end of its old orientation, in the old order,
// which gives back the old axes whatever a failed layout had moved.
void restoreAxes(IOlapView* view, const AxesSnapshot& axes)
{
    // Works because each dimension goes to the end in turn. With old columns A, B and a present
    // order B, C, A, moving A and then B gives C, A, B, and C leaves when its own orientation is
    // handled. Results are ignored, since the caller already has the failure it will return.
    for (int orientation = OlapColumns; orientation <= OlapSlicer; ++orientation) {
        for (const ComPtr<IOlapDimension>& dimension : axes[static_cast<size_t>(orientation - 1)])
            static_cast<void>(view->moveDimension(bindingObject(dimension.get()),
                bindingNumber(VT_I2, orientation), -1));
    }
}

// The number of distinct selections along the rows or the columns.
int32_t distinctSelectionCount(const RDOlapGridDefinition& definition, bool rows)
{
    int32_t count = 0;
    // Asks for index 0, 1, 2 and so on until a getter returns null, so each index below the result
    // has a selection. The list is walked again on each call.
    while (rows ? definition.getRowDimensionSelection(count) : definition.getColumnDimensionSelection(count))
        ++count;
    return count;
}

// `Group` chooses the axis at compile time. The result is null when the grouping at `i` is not of
// that class, so callers test it before use.
template <typename Group>
Group* olapGroupAt(const RDOlapGridDefinition& definition, int32_t i)
{
    if constexpr (std::is_same_v<Group, RDOlapGridRow>)
        return dynamic_cast<RDOlapGridRow*>(definition.getRowGrouping(i));
    else
        return dynamic_cast<RDOlapGridColumn*>(definition.getColumnGrouping(i));
}

template <typename Group>
int32_t olapGroupCount(const RDOlapGridDefinition& definition)
{
    if constexpr (std::is_same_v<Group, RDOlapGridRow>)
        return definition.getRowGroupingCount();
    else
        return definition.getColumnGroupingCount();
}

// The name a group's dimension is found by: its display name, else its key.
CString groupDimensionName(const RDOlapDimensionFieldDefinition& field)
{
    return field.getDimensionName().IsEmpty() ? field.getKey() : field.getDimensionName();
}

// Each row (column) given the dimension of orientation `orientation` its
// dimension field names, or none; a field without a unique name takes
// both names from the dimension.
template <typename Group>
uint32_t bindGroups(IOlapView* view, int orientation, const RDOlapGridDefinition& definition)
{
    // Only the dimensions standing on this one orientation are searched, so the layout must have
    // moved them into place before the groups are bound.
    ComPtr<IOlapDimensionList> list;
    LONG count = 0;
    if (const uint32_t status = bindingList(view, orientation, list, count))
        return status;
    for (int32_t i = 0; i < olapGroupCount<Group>(definition); ++i) {
        Group* group = olapGroupAt<Group>(definition, i);
        RDOlapDimensionFieldDefinition* field = group ? group->getDimension() : nullptr;
        if (!field)
            continue;
        ComPtr<IOlapDimension> found;
        if (const uint32_t status = FindOlapDimensionInList(groupDimensionName(*field), list.get(), found))
            return status;
        group->setDimensionObject(found.get());
        if (!field->hasUniqueName())
            UpdateDimensionNames(field, found.get());
    }
    return Status::Ok;
}

// A slicer condition given the slicer's dimension of its preferred name, or
// none; kept by its first name alone, it takes both names from it.
uint32_t bindSlicerCondition(IOlapDimensionList* list, RDOlapGridQualifyDimCondition& condition)
{
    ComPtr<IOlapDimension> found;
    if (const uint32_t status = FindOlapDimensionInList(condition.getDimensionPreferredName(), list, found))
        return status;
    condition.setServerDimension(found.get());
    RDFieldDefinitionInterface* dimension = condition.getDimension();
    // A condition may have no dimension, or one whose field is not an OLAP dimension field; its
    // server dimension is still set, but there are no names to update.
    auto* field = dimension ? dynamic_cast<RDOlapDimensionFieldDefinition*>(dimension->asFieldDefinition()) : nullptr;
    if (field && !field->hasUniqueName())
        UpdateDimensionNames(field, found.get());
    return Status::Ok;
}

// The definition's slicer conditions, then those the section heading's
// labels show, in order.
uint32_t bindSlicerConditions(IOlapView* view, RDOlapGridDefinition& definition, const RDOlapGridObject& grid)
{
    ComPtr<IOlapDimensionList> list;
    LONG count = 0;
    // Only the slicer's own list is searched. A condition whose dimension placeDimensions left on
    // the rows or columns therefore finds nothing here and ends up without a server dimension.
    if (const uint32_t status = bindingList(view, OlapSlicer, list, count))
        return status;
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        if (!condition)
            continue;
        if (const uint32_t status = bindSlicerCondition(list.get(), *condition))
            return status;
    }
    const auto* heading = dynamic_cast<const RDOlapGridSectionHeadingObject*>(grid.getSectionHeading());
    for (int32_t i = 0; heading && i < heading->getElementCount(); ++i) {
        const RDSectHeadElement* element = heading->getElement(i);
        if (!element || !element->condition)
            continue;
        if (const uint32_t status = bindSlicerCondition(list.get(), *element->condition))
            return status;
    }
    return Status::Ok;
}

template <typename Group>
void releaseGroupSelections(const RDOlapGridDefinition& definition)
{
    for (int32_t i = 0; i < olapGroupCount<Group>(definition); ++i) {
        if (Group* group = olapGroupAt<Group>(definition, i))
            group->setSelection(nullptr);
    }
}

uint32_t setOrientationSuppressEmpty(IOlapView* view, int orientation, bool suppress)
{
    ComPtr<IOlapOrientation> axis;
    if (const uint32_t status = GetOlapOrientation(view, orientation, axis))
        return status;
    // VARIANT_TRUE is -1, not 1, so the bool is mapped by hand and not simply converted.
    if (FAILED(axis->setSuppressEmpty(suppress ? VARIANT_TRUE : VARIANT_FALSE)))
        return bindingFailed();
    return Status::Ok;
}

// The dimension a stored selection names found in the view, placed by
// `place` and given the stored selection.
template <typename Place>
uint32_t placeSelected(IOlapView* view, const RDOlapDimensionSelection& selection, const RDOlapCubeInfo& cube,
    Place place)
{
    // The dimension has to exist: a stored selection naming one the view lacks ends the layout
    // with a failure, and RefreshOlapGrid then puts the old axes back. The selection is applied
    // only after `place` has succeeded.
    ComPtr<IOlapDimension> dimension;
    if (const uint32_t status = requireViewDimension(view, selection.getDimensionName(), dimension))
        return status;
    if (const uint32_t status = place(dimension.get()))
        return status;
    return ApplyDimensionSelection(&selection, dimension.get(), cube);
}

// Whether a distinct row or column selection of the definition is named as
// `named` says.
template <typename Named>
bool selectionNamed(const RDOlapGridDefinition& definition, Named named)
{
    for (bool rows : {false, true}) {
        for (int32_t k = 0; k < distinctSelectionCount(definition, rows); ++k) {
            // Not null here, because distinctSelectionCount counts only indexes that have a
            // selection.
            const RDOlapDimensionSelection* selection =
                rows ? definition.getRowDimensionSelection(k) : definition.getColumnDimensionSelection(k);
            if (named(selection->getDimensionName()))
                return true;
        }
    }
    return false;
}

// The texts the report keeps a dimension by: the caption or the bracketed
// name (the caption when the name cannot be read); false without a caption.
struct DimensionTexts {
    CString caption;
    CString name;
    bool names(const CString& text) const { return text == caption || text == name; }
};

bool readDimensionTexts(IOlapDimension* dimension, DimensionTexts& texts)
{
    if (GetOlapObjectText1(dimension, texts.caption))
        return false;
    // Without this the name could stay empty and match an empty stored text; with the caption
    // copied in, both comparisons test the same text.
    if (GetOlapObjectText2(dimension, texts.name))
        texts.name = texts.caption;
    return true;
}

// Whether the definition lays the dimension on its rows or columns.
bool laidOnAxis(const RDOlapGridDefinition& definition, IOlapDimension* dimension)
{
    // A dimension whose caption cannot be read counts as not laid out, so a condition on it is
    // moved to the slicer.
    DimensionTexts texts;
    return readDimensionTexts(dimension, texts)
        && selectionNamed(definition, [&](const CString& text) { return texts.names(text); });
}

// The moves of the layout: used slicer dimensions to the columns, the
// columns and rows in place, the slicer conditions on the slicer.
uint32_t placeDimensions(IOlapView* view, RDOlapGridDefinition& definition, const RDOlapCubeInfo& cube)
{
    ComPtr<IOlapDimensionList> slicer;
    LONG count = 0;
    if (const uint32_t status = bindingList(view, OlapSlicer, slicer, count))
        return status;
    // Runs from the last position to the first, so that taking a dimension off the slicer cannot
    // shift the ones still to be visited. With A, B, C on the slicer, a forward loop that moved A
    // away could find C at position 2 and skip B.
    for (LONG position = count; position >= 1; --position) {
        ComPtr<IOlapDimension> dimension;
        if (const uint32_t status = bindingItem(slicer.get(), position, dimension))
            return status;
        // Dimensions named by a slicer condition count as used too, so they leave the slicer here
        // along with those of the rows and columns. The last loop below brings them back in the
        // order of the conditions, unless the grid lays them on an axis.
        if (!IsDimensionUnusedByGrid(definition, dimension.get())) {
            if (const uint32_t status = moveToOrientation(view, dimension.get(), OlapColumns, -1))
                return status;
        }
    }

    const int32_t columns = distinctSelectionCount(definition, false);
    // The view's order is the reverse of the definition's: with three column selections, index 2
    // goes to position 1, index 1 to position 2 and index 0 to position 3. This must follow the
    // slicer loop, which brings to the columns the dimensions these positions may need.
    for (int32_t k = columns - 1; k >= 0; --k) {
        const auto exchange = [&](IOlapDimension* dimension) {
            ComPtr<IOlapDimensionList> list;
            LONG listed = 0;
            ComPtr<IOlapDimension> standing;
            // The list is read anew for each column, because the exchange before it may have
            // changed which dimension stands where.
            if (const uint32_t status = bindingList(view, OlapColumns, list, listed))
                return status;
            if (const uint32_t status = bindingItem(list.get(), columns - k, standing))
                return status;
            // An exchange swaps two dimensions and keeps the number on each axis, even when the
            // wanted one stands on the rows. One already in its place is left alone.
            if (standing.get() != dimension
                && FAILED(view->exchangeDimensions(bindingObject(dimension), bindingObject(standing.get()))))
                return bindingFailed();
            return Status::Ok;
        };
        if (const uint32_t status = placeSelected(view, *definition.getColumnDimensionSelection(k), cube, exchange))
            return status;
    }

    const int32_t rows = distinctSelectionCount(definition, true);
    // The order is reversed as for the columns: with two row selections, index 1 goes to position
    // 1 and index 0 to position 2. Rows are moved, not exchanged, so a row dimension that came
    // from the slicer and still stands on the columns leaves them here.
    for (int32_t k = rows - 1; k >= 0; --k) {
        const auto move = [&](IOlapDimension* dimension) {
            return moveToOrientation(view, dimension, OlapRows, rows - k);
        };
        if (const uint32_t status = placeSelected(view, *definition.getRowDimensionSelection(k), cube, move))
            return status;
    }

    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        if (!condition)
            continue;
        ComPtr<IOlapDimension> dimension;
        if (const uint32_t status = requireViewDimension(view, condition->getDimensionPreferredName(), dimension))
            return status;
        // A condition tied to the group of a dimension the grid lays out
        // leaves it on its axis: the grid shows its members.
        if (laidOnAxis(definition, dimension.get()))
            continue;
        // Appending keeps the slicer in the order of the conditions.
        if (const uint32_t status = moveToOrientation(view, dimension.get(), OlapSlicer, -1))
            return status;
        // With any member flag set, the dimension is put on the slicer but neither a member nor a
        // selection is applied to it.
        if (condition->getMemberFlags() != 0)
            continue;
        // Without a stored member (a condition that follows its group's
        // value) the slicer keeps its current member.
        if (!condition->getMemberName().IsEmpty())
            if (const uint32_t status = ApplySlicerMember(*condition, dimension.get(), cube))
                return status;
        // A condition without a selection passes null, which ApplyDimensionSelection takes as
        // nothing to do.
        if (const uint32_t status = ApplyDimensionSelection(condition->getSelection(), dimension.get(), cube))
            return status;
    }
    return Status::Ok;
}

// The pointer to member lets one helper read either the name or the identifier of a member.
// ReadOlapText gives true on success, which is turned into a status here.
uint32_t readMemberText(IOlapMember* member, HRESULT (IOlapMember::*read)(BSTR*), CString& text)
{
    return ReadOlapText([member, read](BSTR* out) { return (member->*read)(out); }, text) ? Status::Ok
                                                                                          : bindingFailed();
}

// `name` must already be in the form the cube looks members up by. `failure` is the code reported
// for each way the lookup can fail, so that a selection and a slicer member can fail with
// different codes.
uint32_t lookUpDimensionMember(IOlapDimension* dimension, const CString& name, ComPtr<IOlapMember>& member, uint32_t failure)
{
    ComPtr<IOlapMemberCollection> members;
    if (FAILED(dimension->getMembers(members.out())) || !members
        || FAILED(members->getMember(name.GetString(), member.out())) || !member)
        return ReportError(failure);
    return Status::Ok;
}

// A dimension the user fixed no member of stands on its first one.
uint32_t currentOrFirstMember(IOlapDimension* dimension, ComPtr<IOlapMember>& member)
{
    if (SUCCEEDED(dimension->getCurrentMember(member.out())) && member)
        return Status::Ok;
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    // Item 1 is the first member, as the list counts from 1.
    if (FAILED(dimension->getMembers(members.out())) || !members || FAILED(members->getMemberList(list.out()))
        || !list || FAILED(list->getItem(bindingNumber(VT_I4, 1), member.out())) || !member)
        return bindingFailed();
    return Status::Ok;
}

} // namespace

// The result must be tested: it is null when the viewpoint offers no IOlapView. `adopt` takes over
// the reference that getViewpoint hands out, so it is released on return.
ComPtr<IOlapView> GetOlapGridView(const RDOlapGridDefinition& definition)
{
    IUnknown* viewpoint = nullptr;
    definition.getViewpoint(viewpoint);
    ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    return ComPtr<IOlapView>::query(held.get(), IID_IOlapView);
}

// A dimension whose caption cannot be read counts as unused, so placeDimensions leaves it where it
// is on the slicer. Rows and columns are asked before the conditions, and one match is enough.
bool IsDimensionUnusedByGrid(RDOlapGridDefinition& definition, IOlapDimension* dimension)
{
    DimensionTexts texts;
    if (!readDimensionTexts(dimension, texts))
        return true;
    const auto named = [&](const CString& text) { return texts.names(text); };
    if (selectionNamed(definition, named))
        return false;
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        if (condition && named(condition->getDimensionFirstName()))
            return false;
    }
    return true;
}

// Replaces what the dimension selects in the view by the stored selection. A null selection
// changes nothing, whereas a selection with an empty member list and a nonzero value leaves the
// dimension with nothing selected.
uint32_t ApplyDimensionSelection(const RDOlapDimensionSelection* selection, IOlapDimension* dimension,
    const RDOlapCubeInfo& cubeInfo)
{
    if (!selection)
        return Status::Ok;
    CString dimensionName;
    if (const uint32_t status = GetOlapObjectText2(dimension, dimensionName))
        return status;
    ComPtr<IOlapSelection> chosen;
    // Cleared first, as members are only added below and earlier ones would otherwise stay
    // selected.
    if (FAILED(dimension->getSelection(chosen.out())) || !chosen || FAILED(chosen->clear()))
        return bindingFailed();
    // Selection value 0 means all members, and the stored member list is then not read.
    if (selection->getSelectionValue() == 0)
        return FAILED(chosen->selectAll()) ? bindingFailed() : Status::Ok;
    const bool oleDb = cubeInfo.isOleDbForOlap();
    const RDOlapFieldInfoList& members = selection->getMembers();
    for (int32_t i = 0; i < members.getCount(); ++i) {
        const RDOlapFieldInfo* entry = members.getItem(i);
        CString path;
        ToOlapMemberPath(entry->name, path, oleDb);
        // With the dimension name [Time] and a converted path [1998], an OLE DB cube is asked for
        // [Time].[1998]; for other cubes the two parts are joined without the dot.
        CString name = dimensionName + (oleDb ? CString(u".") : CString()) + path;
        // On an Essbase server the joined name only serves to find the member; its identifier then
        // replaces `name` and is what gets added. A member that cannot be found ends the whole
        // call, unlike a failed addByName below.
        if (cubeInfo.isEssbaseServer()) {
            ComPtr<IOlapMember> member;
            if (const uint32_t status = lookUpDimensionMember(dimension, name, member, OlapStatus::OpenCubeFailed))
                return status;
            if (readMemberText(member.get(), &IOlapMember::getIdentifier, name))
                return ReportError(OlapStatus::OpenCubeFailed);
        }
        VARIANT named = bindingText(name);
        VARIANT missing;
        VariantInit(&missing);
        const HRESULT added = chosen->addByName(named, &missing);
        // The call can succeed and still hand something back in `missing`, so both are tested.
        // Only OLE DB cubes get a second try, with the suffixes stripped from the name. Its result
        // is ignored, so a member that still cannot be added is left out and does not stop the
        // layout.
        if ((FAILED(added) || missing.vt != VT_EMPTY) && oleDb) {
            StripOlapNameSuffixes(name);
            // `named` owns its string and `missing` may own a value, so both are cleared before
            // they are used again.
            VariantClear(&named);
            VariantClear(&missing);
            named = bindingText(name);
            static_cast<void>(chosen->addByName(named, &missing));
        }
        // Uses whichever name was tried last, the stripped one after a second try. Value 1 passes
        // 1 as the last argument and value 2 passes -1; members with other values are not
        // expanded.
        if (entry->value == 1 || entry->value == 2)
            static_cast<void>(chosen->expand(named, -1, entry->value == 1 ? 1 : -1));
        VariantClear(&named);
        VariantClear(&missing);
    }
    return Status::Ok;
}

uint32_t ApplySlicerMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension* dimension,
    const RDOlapCubeInfo& cubeInfo)
{
    const CString stored = condition.getMemberName();
    // On an Essbase server the form of the stored name decides: one with an @ is looked up as it
    // stands, one with neither @ nor backslash leaves the slicer's member alone, and a backslash
    // path goes on below like the names of other cubes.
    if (cubeInfo.isEssbaseServer()) {
        if (stored.Find(u'@') >= 0)
            return ApplyEssbaseSlicerMember(condition, dimension);
        if (stored.Find(u'\\') < 0)
            return Status::Ok;
    }
    const bool oleDb = cubeInfo.isOleDbForOlap();
    CString dimensionName;
    if (const uint32_t status = GetOlapObjectText2(dimension, dimensionName))
        return status;
    CString path;
    ToOlapMemberPath(stored, path, oleDb);
    const CString name = dimensionName + (oleDb ? CString(u".") : CString()) + path;
    ComPtr<IOlapMember> current;
    // Fetched before the lookup as a fallback, for the case where the member found has no readable
    // name of its own.
    if (const uint32_t status = currentOrFirstMember(dimension, current))
        return status;
    ComPtr<IOlapMember> found;
    if (const uint32_t status = lookUpDimensionMember(dimension, name, found, OlapStatus::MetaDataFailed))
        return status;
    CString ownName;
    if (readMemberText(found.get(), &IOlapMember::getName, ownName) == Status::Ok && !ownName.IsEmpty()) {
        if (FAILED(dimension->setCurrentMember(found.get())))
            return bindingFailed();
        // The condition now keeps the full name that was looked up in place of the stored text;
        // its flags stay as they were.
        condition.setMemberName(name, condition.getMemberFlags());
        return Status::Ok;
    }
    CString identifier;
    // The slicer stays on the fallback member and the condition takes that member's identifier, so
    // view and condition agree on the member.
    if (FAILED(dimension->setCurrentMember(current.get())) || readMemberText(current.get(), &IOlapMember::getIdentifier,
                                                                  identifier))
        return bindingFailed();
    condition.setMemberName(identifier, condition.getMemberFlags());
    return Status::Ok;
}

// Looks the stored name up as it is, without dimension name or path conversion. The identifier is
// read before the current member is set, so a failed read leaves the slicer unchanged.
uint32_t ApplyEssbaseSlicerMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension* dimension)
{
    ComPtr<IOlapMember> member;
    if (const uint32_t status = lookUpDimensionMember(dimension, condition.getMemberName(), member, OlapStatus::MetaDataFailed))
        return status;
    CString identifier;
    if (readMemberText(member.get(), &IOlapMember::getIdentifier, identifier) || FAILED(dimension->setCurrentMember(member.get())))
        return bindingFailed();
    condition.setMemberNameWithoutSelection(identifier, condition.getMemberFlags());
    return Status::Ok;
}

uint32_t PivotOlapGridView(RDOlapGridDefinition& definition)
{
    ComPtr<IOlapView> view = GetOlapGridView(definition);
    if (!view)
        return Status::Ok;
    // Both axes are recorded before anything moves; otherwise dimensions just moved across would
    // be listed on the other axis and moved back.
    std::vector<ComPtr<IOlapDimension>> axes[2];
    const int orientations[2] = {OlapRows, OlapColumns};
    for (int a = 0; a < 2; ++a) {
        ComPtr<IOlapDimensionList> list;
        LONG count = 0;
        if (const uint32_t status = bindingList(view.get(), orientations[a], list, count))
            return status;
        for (LONG position = 1; position <= count; ++position) {
            ComPtr<IOlapDimension> dimension;
            if (const uint32_t status = bindingItem(list.get(), position, dimension))
                return status;
            axes[a].push_back(dimension);
        }
    }
    for (int a = 0; a < 2; ++a) {
        // 1 - a picks the other axis. With rows A, B and column C, A and B go to column positions
        // 1 and 2, then C goes to row position 1, which leaves C on the rows and A, B on the
        // columns.
        for (size_t i = 0; i < axes[a].size(); ++i) {
            if (const uint32_t status = moveToOrientation(view.get(), axes[a][i].get(), orientations[1 - a],
                    static_cast<LONG>(i + 1)))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t RebuildOlapViewLayout(RDOlapGridDefinition& definition)
{
    ComPtr<IOlapView> view = GetOlapGridView(definition);
    // Tested before the view is, so a definition without column selections succeeds even where no
    // view can be had.
    if (distinctSelectionCount(definition, false) == 0)
        return Status::Ok;
    auto* grid = dynamic_cast<RDOlapGridObject*>(definition.getOwner());
    RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
    if (!report)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = UpdateOlapChartsOfGrid(*report, *grid))
        return status;
    const RDOlapCubeInfo* cube = definition.getCubeInfo();
    if (!cube)
        return ReportError(Status::NotSupported);
    if (!view)
        return ReportError(OlapStatus::OpenCubeFailed);
    if (const uint32_t status = placeDimensions(view.get(), definition, *cube))
        return status;
    if (cube->isOleDbForOlap()) {
        if (const uint32_t status = UpdateOlapGroupConditions(definition))
            return status;
    }
    // The view holds the selections from here on, so the stored ones are dropped; RefreshOlapGrid
    // reads them back with takeServerSelections. This must stay behind placeDimensions, which
    // works from them. A failure above returns before this point and keeps them for another
    // attempt.
    releaseGroupSelections<RDOlapGridColumn>(definition);
    releaseGroupSelections<RDOlapGridRow>(definition);
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        if (RDOlapGridQualifyDimCondition* condition = conditions.condition(i))
            condition->setSelection(nullptr);
    }
    RDGridStyle* style = definition.getStyle();
    if (style) {
        if (const uint32_t status = setOrientationSuppressEmpty(view.get(), OlapRows, style->suppressEmptyRows != 0))
            return status;
        if (const uint32_t status = setOrientationSuppressEmpty(view.get(), OlapColumns, style->suppressEmptyColumns != 0))
            return status;
        // Both are set whatever the style held before.
        style->columnTotalsOnTop = 1;
        style->rowTotalsOnLeft = 1;
    }
    return Status::Ok;
}

uint32_t SaveOlapSelectedLevelRanges(RDOlapGridDefinition& definition)
{
    ComPtr<IOlapUndoManager> undo;
    if (FAILED(CreateOlapComponentObject(CLSID_OlapUndoManager, CLSCTX_INPROC_SERVER, IID_IOlapUndoManager,
            reinterpret_cast<void**>(undo.out()))))
        return ReportError(OlapStatus::UndoFailed);
    // A failure in one run does not stop the others; the last failure met is what the caller gets.
    uint32_t result = Status::Ok;
    // `first` is a null pointer that only carries the group's type and is not dereferenced.
    const auto saveGroups = [&](auto* first, bool rows) {
        using Group = std::remove_pointer_t<decltype(first)>;
        const RDOlapDimensionFieldDefinition* runField = nullptr;
        RDOlapDimensionSelectionSaveInfo* runInfo = nullptr;
        for (int32_t i = 0; i < (rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount());
             ++i) {
            Group* group = olapGroupAt<Group>(definition, i);
            // A group that already has its save info keeps it and does not start a run, so the
            // next group without one reads the range itself.
            if (!group || group->getSaveInfo() || !group->getDimension())
                continue;
            // Neighbouring groups on the same dimension field form a run and share one save info.
            // For groups on Time, Time and Product, the first reads the range of Time, the second
            // takes the same object, and the third starts a new run.
            if (group->getDimension() != runField) {
                runField = group->getDimension();
                // Reset at once, so that when the range cannot be read the rest of the run gets no
                // info, not that of the run before.
                runInfo = nullptr;
                IUnknown* object = nullptr;
                group->getDimensionObject(object);
                ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(object);
                auto dimension = ComPtr<IOlapDimension>::query(held.get(), IID_IOlapDimension);
                int32_t lowest = 0;
                int32_t highest = 0;
                if (!dimension)
                    continue;
                if (const uint32_t status = GetSelectedLevelRange(dimension.get(), lowest, highest, undo.get())) {
                    result = status;
                    continue;
                }
                runInfo = new (std::nothrow) RDOlapDimensionSelectionSaveInfo(lowest, highest);
                if (!runInfo) {
                    result = ReportError(Status::MemoryFull);
                    continue;
                }
                // The groups of the run hold it; the maker's use goes below.
                runInfo->addUse();
                group->setSaveInfo(runInfo);
                runInfo->releaseUse();
                continue;
            }
            if (runInfo)
                group->setSaveInfo(runInfo);
        }
    };
    saveGroups(static_cast<RDOlapGridRow*>(nullptr), true);
    saveGroups(static_cast<RDOlapGridColumn*>(nullptr), false);
    return result;
}

uint32_t RefreshOlapGrid(RDOlapCubeInfo* cubeInfo, RDOlapGridObject* grid)
{
    RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    if (!cubeInfo || !definition)
        return ReportError(Status::NotSupported);
    ComPtr<IOlapView> view = GetOlapGridView(*definition);
    if (!view)
        return ReportError(OlapStatus::OpenCubeFailed);
    ComPtr<IOlapView> root;
    // Whether a cube is attached is asked of the root of the view chain, not of the grid's own
    // view.
    if (const uint32_t status = GetRootOlapView(view.get(), root))
        return status;
    ComPtr<IUnknown> source;
    if (const uint32_t status = GetOlapItemObject(root.get(), source))
        return status;
    // With a source attached and no layout pending there is nothing to do, and the definition is
    // left untouched.
    if (source && !definition->isViewLayoutPending())
        return Status::Ok;
    if (!source) {
        ComPtr<IUnknown> connection;
        if (const uint32_t status = cubeInfo->connect(connection.out()))
            return status;
        ComPtr<IUnknown> cube;
        cubeInfo->getCube(cube.out());
        if (!cube)
            return ReportError(OlapStatus::OpenCubeFailed);
        if (const uint32_t status = AttachOlapViewSource(cube.get(), view.get()))
            return status;
    }
    // Set before the layout and cleared only once it succeeds. After a failure the source is
    // already attached, and without this mark the next refresh would return early and not lay out
    // the view again.
    definition->setViewLayoutPending(true);
    AxesSnapshot before;
    if (const uint32_t status = captureAxes(view.get(), before))
        return status;
    if (const uint32_t status = RebuildOlapViewLayout(*definition)) {
        // Puts back only which axis each dimension stands on and its order; selections and slicer
        // members already applied are not part of the snapshot.
        restoreAxes(view.get(), before);
        return status;
    }
    definition->setViewLayoutPending(false);
    if (const uint32_t status = bindGroups<RDOlapGridColumn>(view.get(), OlapColumns, *definition))
        return status;
    if (const uint32_t status = bindGroups<RDOlapGridRow>(view.get(), OlapRows, *definition))
        return status;
    if (const uint32_t status = bindSlicerConditions(view.get(), *definition, *grid))
        return status;
    // The layout gave the view the stored selections; the rows and columns
    // keep what the view now selects, so a store writes it again.
    if (const uint32_t status = definition->takeServerSelections())
        return status;
    // Comes last because it reads the dimension objects that bindGroups stored in the groups; a
    // group without one gets no level range.
    return SaveOlapSelectedLevelRanges(*definition);
}
