// The name, kind, parent, position and size members every report object's
// interfaces share.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISection.h"

#include <string_view>

namespace {

// These ids go to runPut with each change, one for each placement member that can be put.
constexpr DISPID placementLeftMember = 0x66;
constexpr DISPID placementTopMember = 0x67;
constexpr DISPID placementWidthMember = 0x68;
constexpr DISPID placementHeightMember = 0x69;

// "Invalid Name."
constexpr uint32_t placementInvalidNameString = 31410;
// "Error in File %1s:\nInvalid negative value."
constexpr uint32_t placementNegativeValueString = 30475;
// Smallest width, and smallest height for objects that are not drawing objects. The limit itself
// is allowed: 60 passes, 59 is refused.
constexpr int32_t placementLeastExtent = 60;

// The read of `read` into `out`: E_POINTER for a null `out` or an orphan.
template <typename Out, typename Read>
HRESULT placementReadObject(const RDReportObjectProxy& proxy, Out* out, Read&& read)
{
    if (!out)
        return E_POINTER;
    RDReportObject* object = nullptr;
    if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
        return reached;
    *out = read(*object);
    return S_OK;
}

// Position is read from the outer bounds while changes are made to the inner bounds, so putLeft
// and putTop have to convert between the two.
LONG placementOuterLeft(const RDReportObject& object)
{
    return object.getOuterBounds().left;
}

LONG placementOuterTop(const RDReportObject& object)
{
    return object.getOuterBounds().top;
}

LONG placementWidth(const RDReportObject& object)
{
    return object.getWidth();
}

LONG placementHeight(const RDReportObject& object)
{
    return object.getHeight();
}

// The object and its document for a change of its place: E_POINTER for an
// orphan, E_ACCESSDENIED when its section allows no change.
HRESULT placementReachForChange(const RDReportObjectProxy& proxy, RDReportObject*& object, RDReportDocument*& document)
{
    if (const HRESULT reached = proxy.reachObject(object, document); FAILED(reached))
        return reached;
    return RDReportObjectProxy::testSection(*object);
}

// The history goes before the bounds change, so a failure to clear it
// leaves the object where it was.
HRESULT placementChangeBounds(REFIID iid, RDReportObject& object, RDReportDocument& document, const RECT& bounds)
{
    if (const HRESULT cleaned = document.cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    RDReportDefinition* definition = object.getReportDefinition();
    if (!definition)
        return E_POINTER;
    // The definition makes the change rather than the object, and answers with a status of 0 for
    // success. Other values become an automation error under the caller's interface.
    const uint32_t status = definition->changeObjectBounds(&object, bounds, 0);
    return status ? SetAutomationErrorFromStatus(iid, status) : S_OK;
}

} // namespace

// Clears the output first so that a failed call returns a null string, which a client can free
// without harm.
HRESULT RDReportObjectProxy::getName(REFIID, BSTR* name)
{
    return runGet([&] {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        return ReturnBstr(name, CString(object->getName()));
    });
}

// Checks the section and the name first, then lets the definition rename the object. Outside
// instance mode it goes on to clear the undo history and mark the document modified.
HRESULT RDReportObjectProxy::putName(REFIID iid, BSTR name)
{
    return runPut(ReportObjectNameMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = reachObject(object, document); FAILED(reached))
            return reached;
        // Asks for an editable section explicitly, where the placement changes use the test's
        // default requirement.
        if (const HRESULT open = testSection(*object, EditableSection); FAILED(open))
            return open;
        // A null BSTR becomes an empty string here, so null and empty names meet the same refusal
        // below.
        const CString newName = name ? CString(std::u16string_view(name, SysStringLen(name))) : CString();
        if (newName.IsEmpty())
            return SetAutomationErrorFromStringId(iid, placementInvalidNameString);
        RDReportDefinition* definition = object->getReportDefinition();
        if (!definition)
            return E_POINTER;
        // The definition announces the new name (hint 2000) itself.
        if (definition->renameObject(object, newName) != 0)
            return SetAutomationErrorFromStringId(iid, placementInvalidNameString);
        // In instance mode the new name stands, but the undo history and the document's modified
        // state are left as they are.
        if (object->isInInstanceMode())
            return S_OK;
        if (const HRESULT cleaned = document->cleanUndoStack(iid); FAILED(cleaned))
            return cleaned;
        document->setModified(TRUE, FALSE);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::getKind(REFIID, LMObjectKind* kind)
{
    return runGet([&] { return placementReadObject(*this, kind, &RDReportObjectProxy::kindOf); });
}

// Reaches the object, then its section, and asks that section for its ISection proxy. An object
// that belongs to no section gives E_POINTER, the same code as a null argument.
HRESULT RDReportObjectProxy::getParent(REFIID, ISection** section)
{
    return runGet([&] {
        if (!section)
            return E_POINTER;
        *section = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        RDSection* owner = object->getSection();
        if (!owner)
            return E_POINTER;
        // The section writes the interface pointer itself, so its result is returned unchanged and
        // the output stays null unless it fills it.
        return owner->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(section));
    });
}

HRESULT RDReportObjectProxy::getLeft(REFIID, LONG* left)
{
    return runGet([&] { return placementReadObject(*this, left, &placementOuterLeft); });
}

HRESULT RDReportObjectProxy::getTop(REFIID, LONG* top)
{
    return runGet([&] { return placementReadObject(*this, top, &placementOuterTop); });
}

HRESULT RDReportObjectProxy::getWidth(REFIID, LONG* width)
{
    return runGet([&] { return placementReadObject(*this, width, &placementWidth); });
}

HRESULT RDReportObjectProxy::getHeight(REFIID, LONG* height)
{
    return runGet([&] { return placementReadObject(*this, height, &placementHeight); });
}

// The value given is the wanted outer left edge. Because the section is tested first, a negative
// value on a locked section reports the access error, not E_INVALIDARG.
HRESULT RDReportObjectProxy::putLeft(REFIID iid, LONG left)
{
    return runPut(placementLeftMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = placementReachForChange(*this, object, document); FAILED(reached))
            return reached;
        if (left < 0)
            return E_INVALIDARG;
        RECT bounds = object->getBounds();
        // The offset between inner and outer edge is kept. With inner left 120, outer left 100 and
        // a wanted left of 200, moved is 200 + 20 - 120 = 100, so the inner edge goes to 220 and
        // the outer one to 200.
        const int32_t moved = left + (bounds.left - object->getOuterBounds().left) - bounds.left;
        bounds.left += moved;
        // Shifting the right edge by the same amount keeps the width.
        bounds.right += moved;
        return placementChangeBounds(iid, *object, *document, bounds);
    });
}

// Works like putLeft on the vertical axis, but a negative value raises an error with its own
// message.
HRESULT RDReportObjectProxy::putTop(REFIID iid, LONG top)
{
    return runPut(placementTopMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = placementReachForChange(*this, object, document); FAILED(reached))
            return reached;
        if (top < 0)
            return failWithString(iid, placementNegativeValueString);
        RECT bounds = object->getBounds();
        // The same conversion as for left: the terms reduce to the wanted top minus the current
        // outer top.
        const int32_t moved = top + (bounds.top - object->getOuterBounds().top) - bounds.top;
        bounds.top += moved;
        bounds.bottom += moved;
        // The definition grows the section and announces it (hint 1000).
        return placementChangeBounds(iid, *object, *document, bounds);
    });
}

HRESULT RDReportObjectProxy::putWidth(REFIID iid, LONG width)
{
    return runPut(placementWidthMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = placementReachForChange(*this, object, document); FAILED(reached))
            return reached;
        if (width < placementLeastExtent)
            return E_INVALIDARG;
        RECT bounds = object->getBounds();
        // The left edge is fixed. With left at 100 and a width of 300 the right edge becomes 400,
        // whatever it was before.
        bounds.right = bounds.left + width;
        return placementChangeBounds(iid, *object, *document, bounds);
    });
}

HRESULT RDReportObjectProxy::putHeight(REFIID iid, LONG height)
{
    return runPut(placementHeightMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = placementReachForChange(*this, object, document); FAILED(reached))
            return reached;
        // Lines and boxes may be lower, but not turned upside down.
        if (height < 0 || (height < placementLeastExtent && !object->isDrawingObject()))
            return E_INVALIDARG;
        RECT bounds = object->getBounds();
        // Only the bottom edge moves, so a change of height never shifts the object's top.
        bounds.bottom = bounds.top + height;
        return placementChangeBounds(iid, *object, *document, bounds);
    });
}
