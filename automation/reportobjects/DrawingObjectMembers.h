#pragma once
// What the automation objects of lines and boxes (ILineObject, IBoxObject)
// run through one implementation: the order of their puts (an orphan first,
// then the section's design state, then the sinks), the end corner in the
// end section, the line thickness, the extension to the bottom of the
// section, the end section, and the placement steps their puts combine.
// Every put here needs the design state: a section being formatted does
// not let lines and boxes move or change.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "objects/drawing/RDDrawingObject.h"

class RDSection;

namespace DrawingObjectMembers {

// The least distance, in twips, between the ends of a line or the edges of
// a box within one section.
constexpr int32_t LeastExtent = 60;
// The members' dispids both interfaces share.
constexpr DISPID LeftMember = 0x66;
constexpr DISPID TopMember = 0x67;
constexpr DISPID RightMember = 0xCA;
constexpr DISPID BottomMember = 0xCB;
constexpr DISPID LineStyleMember = 0xCC;
// LMLineStyle numbers the puts test.
constexpr int32_t NoLine = 0;
constexpr int32_t DoubleLine = 2;
constexpr int32_t DashLine = 3;
constexpr int32_t DotLine = 4;

// E_ACCESSDENIED unless the object's section is in design.
HRESULT testDesign(const RDDrawingObject& object);
// Whether the object ends in the section that holds it.
bool endsInOwnSection(const RDDrawingObject& object);

// The object of a line or box proxy; E_POINTER for an orphan.
HRESULT reach(const RDReportObjectProxy& proxy, RDDrawingObject*& object, RDReportDocument*& document);

// A put with its own logic: with the mutex held, E_POINTER for an orphan,
// E_ACCESSDENIED unless the section is in design, then the sinks asked for
// `dispid` (a veto answers S_OK); then `body(object, document)`.
template <typename Body> HRESULT runPut(RDReportObjectProxy& proxy, DISPID dispid, Body&& body)
{
    const AutomationLock lock;
    RDDrawingObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reach(proxy, object, document); FAILED(reached))
        return reached;
    if (const HRESULT open = testDesign(*object); FAILED(open))
        return open;
    if (!proxy.requestEdit(dispid))
        return S_OK;
    return body(*object, *document);
}

// `read(object)` into `out` with the mutex held; E_POINTER for a null out or
// an orphan.
template <typename Out, typename Read> HRESULT read(const RDReportObjectProxy& proxy, Out* out, Read&& read)
{
    const AutomationLock lock;
    if (!out)
        return E_POINTER;
    RDDrawingObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reach(proxy, object, document); FAILED(reached))
        return reached;
    *out = read(*object);
    return S_OK;
}

HRESULT getKind(const RDReportObjectProxy& proxy, LMObjectKind kind, LMObjectKind* out);
// The end point as stored.
HRESULT getRight(const RDReportObjectProxy& proxy, LONG* right);
HRESULT getBottom(const RDReportObjectProxy& proxy, LONG* bottom);
HRESULT getLineThickness(const RDReportObjectProxy& proxy, LONG* thickness);
// 0 to 70; only 0 on a dashed or dotted line (the box's left side).
HRESULT putLineThickness(RDReportObjectProxy& proxy, REFIID iid, LONG thickness);
HRESULT getExtendToBottomOfSection(const RDReportObjectProxy& proxy, VARIANT_BOOL* extend);
// The flag stored, the history cleared, hint 1021 with the object.
HRESULT putExtendToBottomOfSection(RDReportObjectProxy& proxy, REFIID iid, VARIANT_BOOL extend);
// The end section's ISection; E_POINTER without one.
HRESULT getEndSection(const RDReportObjectProxy& proxy, ISection** section);
// Design state and the sinks asked for `dispid`, then the shared put; the
// sinks are asked before the section is tested when `sinksFirst`.
HRESULT putLineColor(RDReportObjectProxy& proxy, REFIID iid, LONG colour, bool sinksFirst);
HRESULT putSuppress(RDReportObjectProxy& proxy, REFIID iid, VARIANT_BOOL suppress, bool sinksFirst);

// The object's bounds become `bounds` within its section, the history
// cleared first (its failure leaves the object as it was).
HRESULT changeBounds(REFIID iid, RDDrawingObject& object, RDReportDocument& document, const RECT& bounds);
// The left (top) edge moved to the outer value given, the right edge
// (bottom) staying: the object's width (height) changes.
HRESULT moveLeftEdge(REFIID iid, RDDrawingObject& object,
    RDReportDocument& document, LONG left);
HRESULT moveTopEdge(const RDReportObjectProxy& proxy, REFIID iid, RDDrawingObject& object,
    RDReportDocument& document, LONG top);
// When `y` passes the section's height the section takes it and the host
// hears hint 1000 with the old height.
void growSection(RDSection& section, int32_t y, RDReportDocument& document);

// The end point becomes `end` for `put`, and goes back to what it was when
// that put fails, so a refused move leaves the whole object as it was.
template <typename Put> HRESULT withEndPoint(RDDrawingObject& object, POINT end, Put&& put)
{
    const POINT old = object.getEndPoint();
    object.setEndPoint(end);
    const HRESULT result = put();
    if (FAILED(result))
        object.setEndPoint(old);
    return result;
}

} // namespace DrawingObjectMembers
