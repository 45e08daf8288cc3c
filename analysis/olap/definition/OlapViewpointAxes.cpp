/*
 * Reads which dimensions lie on a viewpoint's axes and rebuilds a viewpoint on another cube. Each
 * step goes through COM collections whose items count from 1, and a failure comes back as a
 * reported status while results travel in reference parameters. The transfer builds on the small
 * readers: it makes a view, attaches it to the cube, then takes the old axes one by one, finds
 * each dimension by name in the new view, moves it to the same axis and copies its selection. The
 * attaching has to come before the lookups, which search the new view's own axes.
 */
#include "analysis/olap/definition/OlapViewpointAxes.h"

#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "foundation/errors/ErrorReporting.h"

namespace olapaxes {

// Fails in two stages: up to the axes collection the caller's `axesFailure` is reported, from
// there on the fixed metadata status. `dimensions` is empty after either.
uint32_t axisDimensions(IUnknown* viewpoint, int16_t axis, ComPtr<IOlapDimensionList>& dimensions,
    uint32_t axesFailure)
{
    dimensions.reset();
    ComPtr<IOlapView> view;
    ComPtr<IOlapOrientations> axes;
    if (!viewpoint || FAILED(viewpoint->QueryInterface(IID_IOlapView, reinterpret_cast<void**>(view.out())))
        || !view || FAILED(view->getOrientations(axes.out())) || !axes)
        return ReportError(axesFailure);
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I2;
    at.iVal = axis;
    ComPtr<IOlapOrientation> orientation;
    if (FAILED(axes->getItem(at, orientation.out())) || !orientation
        || FAILED(orientation->getDimensions(dimensions.out())) || !dimensions) {
        // The list may have been filled by a call that still failed, so it is emptied again before
        // reporting.
        dimensions.reset();
        return ReportError(OlapStatus::MetaDataFailed);
    }
    return 0;
}

// `count` is written only on success; a negative count is treated like a failed call.
uint32_t dimensionCount(IOlapDimensionList* dimensions, int32_t& count)
{
    LONG read = 0;
    if (!dimensions || FAILED(dimensions->getCount(&read)) || read < 0)
        return ReportError(OlapStatus::MetaDataFailed);
    count = static_cast<int32_t>(read);
    return 0;
}

bool dimensionAt(IOlapDimensionList* dimensions, int32_t i, ComPtr<IOlapDimension>& dimension)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = i;
    return dimensions && SUCCEEDED(dimensions->getItem(at, dimension.out())) && dimension;
}

// The interface query doubles as the type test: an object that is no dimension fails here, before
// its name is asked for.
uint32_t objectName(IUnknown* object, CString& name)
{
    ComPtr<IOlapDimension> dimension;
    if (!object
        || FAILED(object->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(dimension.out()))))
        return ReportError(OlapStatus::MetaDataFailed);
    return GetOlapObjectText2(dimension.get(), name);
}

// Not finding the name is a success with status 0, so callers must test `found` as well as the
// status. With equal names the lowest index wins.
uint32_t findByName(IOlapDimensionList* dimensions, const CString& name, ComPtr<IOlapDimension>& found)
{
    found.reset();
    int32_t count = 0;
    if (uint32_t status = dimensionCount(dimensions, count))
        return status;
    for (int32_t i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        if (!dimensionAt(dimensions, i, dimension))
            return ReportError(OlapStatus::MetaDataFailed);
        CString own;
        if (uint32_t status = GetOlapObjectText2(dimension.get(), own))
            return status;
        if (own == name) {
            found = dimension;
            return 0;
        }
    }
    return 0;
}

namespace {

// The members `from` selects, those the other cube has of them selected on
// `to` (nothing selected stays nothing selected: every member shows).
uint32_t copySelection(IOlapDimension* from, IOlapDimension* to)
{
    ComPtr<IOlapSelection> old;
    ComPtr<IOlapSelectedMembers> selected;
    ComPtr<IOlapMemberCursor> cursor;
    ComPtr<IOlapSelection> made;
    // Clearing the target comes last in this chain, so its selection is untouched when the
    // source's selection, members or cursor cannot be had.
    if (FAILED(from->getSelection(old.out())) || !old || FAILED(old->getSelectedMembers(selected.out())) || !selected
        || FAILED(selected->getCursor(cursor.out())) || !cursor || FAILED(to->getSelection(made.out())) || !made
        || FAILED(made->clear()))
        return ReportError(OlapStatus::MetaDataFailed);
    VARIANT_BOOL end = VARIANT_FALSE;
    while (SUCCEEDED(cursor->isAtEnd(&end)) && end == VARIANT_FALSE) {
        ComPtr<IOlapMember> member;
        CString identifier;
        if (FAILED(cursor->getMember(member.out())) || !member
            || !ReadOlapText([&member](BSTR* out) { return member->getIdentifier(out); }, identifier))
            return ReportError(OlapStatus::MetaDataFailed);
        // The cursor has to move on after each member, or the loop would read the same one again.
        if (FAILED(AddOlapMemberByName(made.get(), identifier)) || FAILED(cursor->moveNext(nullptr)))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    return 0;
}

} // namespace

uint32_t transferViewpoint(IUnknown* viewpoint, IUnknown* cube, ComPtr<IUnknown>& transferred)
{
    transferred.reset();
    ComPtr<IOlapView> view;
    if (uint32_t status = CreateOlapQueryView(view))
        return status;
    if (uint32_t status = AttachOlapViewSource(cube, view.get()))
        return status;
    // Every old axis is handled in the order columns, rows, filter. If the old columns hold A and
    // B and the cube knows only B, A is passed over and B is moved to the new columns.
    for (int16_t axis = ColumnAxis; axis <= FilterAxis; ++axis) {
        ComPtr<IOlapDimensionList> old;
        if (uint32_t status = axisDimensions(viewpoint, axis, old, OlapStatus::MetaDataFailed))
            return status;
        int32_t count = 0;
        if (uint32_t status = dimensionCount(old.get(), count))
            return status;
        for (int32_t i = 1; i <= count; ++i) {
            ComPtr<IOlapDimension> dimension;
            CString name;
            if (!dimensionAt(old.get(), i, dimension))
                return ReportError(OlapStatus::MetaDataFailed);
            if (uint32_t status = GetOlapObjectText2(dimension.get(), name))
                return status;
            ComPtr<IOlapDimension> found;
            // The new view may hold the dimension on an axis other than the old one, so all three
            // are searched until one has it.
            for (int16_t where = ColumnAxis; where <= FilterAxis && !found.get(); ++where) {
                ComPtr<IOlapDimensionList> list;
                if (uint32_t status = axisDimensions(view.get(), where, list, OlapStatus::MetaDataFailed))
                    return status;
                if (uint32_t status = findByName(list.get(), name, found))
                    return status;
            }
            // A dimension that the cube lacks is left out of the new view and is no error.
            if (!found.get())
                continue;
            VARIANT what;
            VariantInit(&what);
            what.vt = VT_UNKNOWN;
            // The variant only borrows the pointer; `found` keeps the reference during the call,
            // so the variant is not cleared afterwards.
            what.punkVal = found.get();
            VARIANT to;
            VariantInit(&to);
            to.vt = VT_I2;
            to.iVal = axis;
            if (FAILED(view->moveDimension(what, to, -1)))
                return ReportError(OlapStatus::MetaDataFailed);
            if (uint32_t status = copySelection(dimension.get(), found.get()))
                return status;
        }
    }
    // Handed out only after every axis went through; an earlier return leaves `transferred` empty.
    transferred = ComPtr<IUnknown>(view.get());
    return 0;
}

} // namespace olapaxes
