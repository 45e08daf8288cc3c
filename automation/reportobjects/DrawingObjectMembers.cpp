/*
 * Carries out the property reads and puts of drawing objects on the report model. The property
 * functions take the automation lock and resolve the proxy to its object and document through
 * reach; puts also test the section and ask the sinks before anything changes. The placement
 * helpers, such as changeBounds and growSection, take no lock and expect an object or section the
 * caller has already reached. Changes made here directly, not through the proxy or the report
 * definition, are announced to the document with a hint and a change record.
 */
#include "automation/reportobjects/DrawingObjectMembers.h"

#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISection.h"

namespace DrawingObjectMembers {
namespace {

constexpr int32_t largestThickness = 70;
// The host's hints: a section grew; an object format changed.
constexpr int32_t sectionGrewHint = 1000;
constexpr int32_t objectFormatHint = 1021;

// Runs a put whose body goes through the proxy and so needs neither object nor document. The two
// orders differ in what a client sees when a sink vetoes and the section is not in design:
// E_ACCESSDENIED in the usual order, S_OK when the sinks come first.
template <typename Body> HRESULT runColourOrSuppress(RDReportObjectProxy& proxy, DISPID dispid, bool sinksFirst,
    Body&& body)
{
    if (!sinksFirst)
        return runPut(proxy, dispid, [&](RDDrawingObject&, RDReportDocument&) { return body(); });
    const AutomationLock lock;
    RDDrawingObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reach(proxy, object, document); FAILED(reached))
        return reached;
    if (!proxy.requestEdit(dispid))
        return S_OK;
    if (const HRESULT open = testDesign(*object); FAILED(open))
        return open;
    return body();
}

} // namespace

HRESULT reach(const RDReportObjectProxy& proxy, RDDrawingObject*& object, RDReportDocument*& document)
{
    RDReportObject* model = nullptr;
    if (const HRESULT reached = proxy.reachObject(model, document); FAILED(reached))
        return reached;
    // The cast below is unchecked, so this test is what makes it valid. An object of another kind
    // gets the same E_POINTER as an orphan.
    if (!model->isDrawingObject())
        return E_POINTER;
    object = static_cast<RDDrawingObject*>(model);
    return S_OK;
}

HRESULT testDesign(const RDDrawingObject& object)
{
    return RDReportObjectProxy::testSection(object, RDReportObjectProxy::EditableSection);
}

bool endsInOwnSection(const RDDrawingObject& object)
{
    // An object without an end section counts as ending in its own section, so true does not mean
    // that getEndSection returns a pointer.
    return object.getEndSection() == object.getSection() || !object.getEndSection();
}

HRESULT getKind(const RDReportObjectProxy& proxy, LMObjectKind kind, LMObjectKind* out)
{
    // The kind does not depend on the object, but going through read makes an orphan fail with
    // E_POINTER instead of answering a kind.
    return read(proxy, out, [&](const RDDrawingObject&) { return kind; });
}

HRESULT getRight(const RDReportObjectProxy& proxy, LONG* right)
{
    return read(proxy, right, [](const RDDrawingObject& object) { return object.getEndPoint().x; });
}

HRESULT getBottom(const RDReportObjectProxy& proxy, LONG* bottom)
{
    return read(proxy, bottom, [](const RDDrawingObject& object) { return object.getEndPoint().y; });
}

HRESULT getLineThickness(const RDReportObjectProxy& proxy, LONG* thickness)
{
    return read(proxy, thickness, [](const RDDrawingObject& object) { return object.getLineThickness(); });
}

HRESULT putLineThickness(RDReportObjectProxy& proxy, REFIID iid, LONG thickness)
{
    return runPut(proxy, 0xD0, [&](RDDrawingObject& object, RDReportDocument&) {
        // Both ends are allowed: 0 and 70 pass, -1 and 71 are refused before any border is copied.
        if (thickness < 0 || thickness > largestThickness)
            return E_INVALIDARG;
        const int32_t style = object.getLineStyle();
        if ((style == DashLine || style == DotLine) && thickness != 0)
            return E_INVALIDARG;
        // The width is set on a copy of the border, and the object sees it only through
        // applyAdornment. The copy is freed on return whatever the result.
        std::unique_ptr<RDAdornmentType> border = CopyReportObjectBorder(object);
        if (!border)
            return E_OUTOFMEMORY;
        border->setLineWidth(thickness);
        return proxy.applyAdornment(iid, *border);
    });
}

HRESULT getExtendToBottomOfSection(const RDReportObjectProxy& proxy, VARIANT_BOOL* extend)
{
    return read(proxy, extend, [](const RDDrawingObject& object) {
        // VARIANT_TRUE is -1, not 1, so the bool is mapped by hand instead of cast.
        return object.extendsToBottomOfSection() ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

HRESULT putExtendToBottomOfSection(RDReportObjectProxy& proxy, REFIID iid, VARIANT_BOOL extend)
{
    return runPut(proxy, 0xD1, [&](RDDrawingObject& object, RDReportDocument& document) {
        // Any non-zero value switches the extension on, not only VARIANT_TRUE.
        object.setExtendToBottomOfSection(extend != 0);
        if (const HRESULT cleaned = document.cleanUndoStack(iid); FAILED(cleaned))
            return cleaned;
        RDChangeObjectFormatData record(&object);
        document.fireChange(nullptr, objectFormatHint, &record);
        document.setModified(TRUE, FALSE);
        return S_OK;
    });
}

// Does not use read, because the answer is an interface pointer asked of the end section, which
// may fail with its own result. The out pointer is cleared only once the object is reached, so an
// orphan leaves it untouched.
HRESULT getEndSection(const RDReportObjectProxy& proxy, ISection** section)
{
    const AutomationLock lock;
    if (!section)
        return E_POINTER;
    RDDrawingObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reach(proxy, object, document); FAILED(reached))
        return reached;
    *section = nullptr;
    RDSection* end = object->getEndSection();
    if (!end)
        return E_POINTER;
    return end->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(section));
}

HRESULT putLineColor(RDReportObjectProxy& proxy, REFIID iid, LONG colour, bool sinksFirst)
{
    return runColourOrSuppress(proxy, 0xC8, sinksFirst, [&] { return proxy.putBorderColor(iid, colour); });
}

HRESULT putSuppress(RDReportObjectProxy& proxy, REFIID iid, VARIANT_BOOL suppress, bool sinksFirst)
{
    return runColourOrSuppress(proxy, 0x72, sinksFirst, [&] { return proxy.putSuppress(iid, suppress); });
}

HRESULT changeBounds(REFIID iid, RDDrawingObject& object, RDReportDocument& document, const RECT& bounds)
{
    if (const HRESULT cleaned = document.cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    RDReportDefinition* definition = object.getReportDefinition();
    if (!definition)
        return E_POINTER;
    // The definition answers a status number, 0 for success; any other number is turned into an
    // automation error for the interface iid.
    const uint32_t status = definition->changeObjectBounds(&object, bounds, 0);
    return status ? SetAutomationErrorFromStatus(iid, status) : S_OK;
}

HRESULT moveLeftEdge(REFIID iid, RDDrawingObject& object,
    RDReportDocument& document, LONG left)
{
    if (left < 0)
        return E_INVALIDARG;
    // The caller gives the outer edge, but changeBounds takes the inner bounds, so the gap between
    // the two is kept. With bounds.left 120, an outer left of 100 and left 300, the new
    // bounds.left is 300 + 20 = 320. The right edge is not touched, so the width shrinks by 200.
    RECT bounds = object.getBounds();
    bounds.left = left + (bounds.left - object.getOuterBounds().left);
    return changeBounds(iid, object, document, bounds);
}

HRESULT moveTopEdge(const RDReportObjectProxy& proxy, REFIID iid, RDDrawingObject& object,
    RDReportDocument& document, LONG top)
{
    // "Error in File %1s:\nInvalid negative value.", as the shared Top put.
    constexpr uint32_t negativeValueString = 30475;
    if (top < 0)
        return proxy.failWithString(iid, negativeValueString);
    // The same conversion from outer to inner edge as in moveLeftEdge, with the bottom edge
    // staying where it is.
    RECT bounds = object.getBounds();
    bounds.top = top + (bounds.top - object.getOuterBounds().top);
    return changeBounds(iid, object, document, bounds);
}

void growSection(RDSection& section, int32_t y, RDReportDocument& document)
{
    // Read before setHeight, since the record must carry the old height. The section only grows:
    // at height 500, a y of 620 sets 620 and reports 500, while a y of 500 or less changes nothing
    // and announces nothing.
    const int32_t oldHeight = section.getHeight();
    if (y <= oldHeight)
        return;
    section.setHeight(y);
    RDChangeSectionHeightData record(&section, oldHeight);
    document.fireChange(nullptr, sectionGrewHint, &record);
}

} // namespace DrawingObjectMembers
