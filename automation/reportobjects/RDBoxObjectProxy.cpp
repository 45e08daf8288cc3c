/*
 * Implements the box's automation members and the rules that tie its edges, corners, shadow and
 * page-break closing together. Most plain reads go straight to the shared base, while puts with
 * rules of their own run as lambdas inside drawing::runPut, which supplies the object and its
 * document. A box has a start point and an end point, and the end point may belong to another
 * section, so edge puts first settle which section a coordinate is measured in. Where a section
 * has to grow, it does so only after the edge change has succeeded.
 */
#include "automation/reportobjects/RDBoxObjectProxy.h"

#include "automation/reportobjects/DrawingObjectMembers.h"
#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "report/sections/RDSection.h"

#include <cstdlib>
#include <new>

IMPLEMENT_DYNAMIC(RDBoxObjectProxy, RDReportObjectProxy)

namespace {

namespace drawing = DrawingObjectMembers;

// Each id tells drawing::runPut which member is being put; the ids for edges and line style come
// from the drawing namespace instead.
constexpr DISPID dropShadowMember = 0x6F;
constexpr DISPID closeAtPageBreakMember = 0x73;
constexpr DISPID fillColorMember = 0xC9;
constexpr DISPID cornerHeightMember = 0x21F;
constexpr DISPID cornerWidthMember = 0x220;
// "CloseAtPageBreak cannot set to be false for rounded corner box object."
constexpr uint32_t roundedMustCloseString = 31431;
// "DropShadow cannot set to be true for rounded corner box object."
constexpr uint32_t roundedHasNoShadowString = 31432;

CSProxy* makeBoxObjectProxy(RDBoxObject* object)
{
    return new (std::nothrow) RDBoxObjectProxy(object);
}

// Gives null both when the object has no adornment and when its adornment is of another type;
// callers take that as square corners.
const RDAdornmentType* borderOf(const RDDrawingObject& object)
{
    return dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
}

// Both measures must be above 0. A corner 200 wide and 0 high counts as square, so a shadow is
// still accepted on it.
bool hasRoundedCorners(const RDDrawingObject& object)
{
    const RDAdornmentType* border = borderOf(object);
    return border && border->getCornerWidth() > 0 && border->getCornerHeight() > 0;
}

} // namespace

// Accepts nothing but a box, which is what allows the CloseAtPageBreak members to downcast with
// static_cast.
RDBoxObjectProxy::RDBoxObjectProxy(RDBoxObject* object) : RDReportObjectProxy(object) {}

void RDBoxObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDBoxObject::setProxyMaker(&makeBoxObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDBoxObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IBoxObject || iid == IID_IDispatch)
        return static_cast<IBoxObject*>(&m_xBoxObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

// Changes one corner measure and keeps the other. With corners of 100 by 80, a width of 150 leads
// to setCorners(150, 80).
HRESULT RDBoxObjectProxy::putCorner(DISPID dispid, bool width, LONG value)
{
    return drawing::runPut(*this, dispid, [&](RDDrawingObject& object, RDReportDocument&) {
        // A negative width is refused as a negative height is: a box's
        // corners cannot bulge outwards.
        if (value < 0)
            return E_INVALIDARG;
        // The work is done on a copy, so a return before applyAdornment leaves the object's own
        // border as it was.
        std::unique_ptr<RDAdornmentType> border = CopyReportObjectBorder(object);
        if (!border)
            return E_OUTOFMEMORY;
        const int32_t cornerWidth = border->getCornerWidth();
        const int32_t cornerHeight = border->getCornerHeight();
        // Putting the present value succeeds without touching the shadow or the page-break
        // setting.
        if ((width ? cornerWidth : cornerHeight) == value)
            return S_OK;
        border->setCorners(width ? value : cornerWidth, width ? cornerHeight : value);
        // Only a value above 0 brings in these side effects. Going back to 0 does not restore a
        // shadow that was removed earlier.
        if (value > 0) {
            border->setHasDropShadow(0);
            // Comes before the border is applied, so a failure here returns with the new corners
            // not yet on the object.
            if (const HRESULT closed = putCloseAtPageBreak(IID_IBoxObject, VARIANT_TRUE); FAILED(closed))
                return closed;
        }
        return applyAdornment(IID_IBoxObject, *border);
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_IBoxObject, name);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_Name(BSTR name)
{
    return outer()->putName(IID_IBoxObject, name);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Kind(LMObjectKind* kind)
{
    return drawing::getKind(*outer(), lmBoxObject, kind);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_IBoxObject, left);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_Left(LONG left)
{
    // Only a left edge beyond the end point is refused by this test; one equal to it passes on to
    // moveLeftEdge.
    RDBoxObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::LeftMember, [&](RDDrawingObject& object, RDReportDocument& document) {
        if (object.getEndPoint().x < left)
            return E_INVALIDARG;
        return drawing::moveLeftEdge(IID_IBoxObject, object, document, left);
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_IBoxObject, top);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_Top(LONG top)
{
    RDBoxObjectProxy* proxy = outer();
    // The end point's y is measured in the section where the box ends. It can be compared with the
    // top only when that is the box's own section; across sections a smaller y may still lie
    // further down the page.
    return drawing::runPut(*proxy, drawing::TopMember, [&](RDDrawingObject& object, RDReportDocument& document) {
        if (drawing::endsInOwnSection(object) && object.getEndPoint().y < top)
            return E_INVALIDARG;
        if (const HRESULT moved = drawing::moveTopEdge(*proxy, IID_IBoxObject, object, document, top); FAILED(moved))
            return moved;
        // Grown last, so a refused move leaves the section's height alone.
        drawing::growSection(*object.getSection(), top, document);
        return S_OK;
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Right(LONG* right)
{
    return drawing::getRight(*outer(), right);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_Right(LONG right)
{
    RDBoxObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::RightMember, [&](RDDrawingObject& object, RDReportDocument&) {
        const POINT start = object.getTopLeft();
        // A null end section means that the box ends where it starts, so its own section sets the
        // width limit.
        const RDSection* endSection = object.getEndSection() ? object.getEndSection() : object.getSection();
        // With a left edge at 1000 and the least extent of 60, 1059 is refused and 1060 accepted.
        if (right < start.x || right > endSection->getWidth() || right - start.x < drawing::LeastExtent)
            return E_INVALIDARG;
        // The end point and the width describe the same edge, so they are changed in one step: a
        // right edge of 3000 with the left at 1000 puts a width of 2000. The end point's y is
        // kept.
        return drawing::withEndPoint(object, POINT{right, object.getEndPoint().y},
            [&] { return proxy->putWidth(IID_IBoxObject, right - start.x); });
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Bottom(LONG* bottom)
{
    return drawing::getBottom(*outer(), bottom);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_Bottom(LONG bottom)
{
    RDBoxObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::BottomMember, [&](RDDrawingObject& object, RDReportDocument& document) {
        const POINT start = object.getTopLeft();
        // The least extent holds within one section only: with the top at 500, 559 is refused and
        // 560 accepted. A box ending in another section needs just a bottom that is not negative.
        if (bottom < 0 || (drawing::endsInOwnSection(object) && bottom < start.y + drawing::LeastExtent))
            return E_INVALIDARG;
        // Across sections the bottom can be the smaller number, and std::abs keeps the height
        // positive: a top at 900 and a bottom at 200 give 700.
        const HRESULT sized = drawing::withEndPoint(object, POINT{object.getEndPoint().x, bottom},
            [&] { return proxy->putHeight(IID_IBoxObject, std::abs(bottom - start.y)); });
        if (FAILED(sized))
            return sized;
        RDSection* endSection = object.getEndSection();
        // The section to grow is the one the bottom is measured in, not necessarily the one
        // holding the top.
        drawing::growSection(endSection ? *endSection : *object.getSection(), bottom, document);
        return S_OK;
    });
}

// The left side answers for all four, because put_LineStyle writes the same style to each.
HRESULT RDBoxObjectProxy::XBoxObject::get_LineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_IBoxObject, style);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_LineStyle(LMLineStyle style)
{
    RDBoxObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::LineStyleMember, [&](RDDrawingObject&, RDReportDocument&) {
        // Tested before any side is written, so a refused double line changes nothing.
        if (style == drawing::DoubleLine)
            return E_INVALIDARG;
        // A put within a put: the thickness is set through its own member while this one is still
        // running, and before the sides take their style.
        if (style == drawing::DashLine || style == drawing::DotLine)
            (void)put_LineThickness(0);
        (void)proxy->putLeftLineStyle(IID_IBoxObject, style);
        (void)proxy->putRightLineStyle(IID_IBoxObject, style);
        (void)proxy->putTopLineStyle(IID_IBoxObject, style);
        return proxy->putBottomLineStyle(IID_IBoxObject, style);
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_HasDropShadow(VARIANT_BOOL* shadow)
{
    return outer()->getHasDropShadow(IID_IBoxObject, shadow);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_HasDropShadow(VARIANT_BOOL shadow)
{
    RDBoxObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, dropShadowMember, [&](RDDrawingObject& object, RDReportDocument&) {
        // Only switching the shadow on is refused; switching it off is allowed whatever the
        // corners are.
        if (shadow != 0 && hasRoundedCorners(object))
            return SetAutomationErrorFromStringId(IID_IBoxObject, roundedHasNoShadowString);
        return proxy->putHasDropShadow(IID_IBoxObject, shadow);
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_LineColor(LONG* colour)
{
    return outer()->getBorderColor(IID_IBoxObject, colour);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_LineColor(LONG colour)
{
    return drawing::putLineColor(*outer(), IID_IBoxObject, colour, false);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_FillColor(LONG* colour)
{
    return outer()->getBackColor(IID_IBoxObject, colour);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_FillColor(LONG colour)
{
    RDBoxObjectProxy* proxy = outer();
    // The fill is the shared background colour. Going through runPut, not straight to the base,
    // puts it under the same conditions as the other box changes.
    return drawing::runPut(*proxy, fillColorMember,
        [&](RDDrawingObject&, RDReportDocument&) { return proxy->putBackColor(IID_IBoxObject, colour); });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_IBoxObject, section);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_Suppress(VARIANT_BOOL* suppress)
{
    return outer()->getSuppress(IID_IBoxObject, suppress);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_Suppress(VARIANT_BOOL suppress)
{
    return drawing::putSuppress(*outer(), IID_IBoxObject, suppress, false);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_CloseAtPageBreak(VARIANT_BOOL* close)
{
    // Reads the flag kept on the box itself, not the one in the object format.
    return drawing::read(*outer(), close, [](const RDDrawingObject& object) {
        return static_cast<const RDBoxObject&>(object).closesAtPageBreak() ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::put_CloseAtPageBreak(VARIANT_BOOL close)
{
    RDBoxObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, closeAtPageBreakMember, [&](RDDrawingObject& object, RDReportDocument&) {
        if (close == 0 && hasRoundedCorners(object))
            return SetAutomationErrorFromStringId(IID_IBoxObject, roundedMustCloseString);
        // Two settings are written, the box's flag and the shared one. The getter reads only the
        // first, so leaving it out would make a successful put read back unchanged.
        static_cast<RDBoxObject&>(object).setCloseAtPageBreak(close != 0);
        return proxy->putCloseAtPageBreak(IID_IBoxObject, close);
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::get_BottomRightSection(ISection** section)
{
    return drawing::getEndSection(*outer(), section);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_LineThickness(LONG* thickness)
{
    return drawing::getLineThickness(*outer(), thickness);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_LineThickness(LONG thickness)
{
    return drawing::putLineThickness(*outer(), IID_IBoxObject, thickness);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_ExtendToBottomOfSection(VARIANT_BOOL* extend)
{
    return drawing::getExtendToBottomOfSection(*outer(), extend);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_ExtendToBottomOfSection(VARIANT_BOOL extend)
{
    return drawing::putExtendToBottomOfSection(*outer(), IID_IBoxObject, extend);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_CornerEllipseHeight(LONG* height)
{
    // A box without a readable border reports 0, the same as square corners.
    return drawing::read(*outer(), height, [](const RDDrawingObject& object) {
        const RDAdornmentType* border = borderOf(object);
        return border ? border->getCornerHeight() : 0;
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::put_CornerEllipseHeight(LONG height)
{
    // The id and the flag have to agree: false selects the height, true the width. A mismatch
    // would change one measure under the other's id.
    return outer()->putCorner(cornerHeightMember, false, height);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_CornerEllipseWidth(LONG* width)
{
    return drawing::read(*outer(), width, [](const RDDrawingObject& object) {
        const RDAdornmentType* border = borderOf(object);
        return border ? border->getCornerWidth() : 0;
    });
}

HRESULT RDBoxObjectProxy::XBoxObject::put_CornerEllipseWidth(LONG width)
{
    return outer()->putCorner(cornerWidthMember, true, width);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->getConditionFormula(IID_IBoxObject, FormulaType, text);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putConditionFormula(IID_IBoxObject, FormulaType, text);
}

HRESULT RDBoxObjectProxy::XBoxObject::get_CssClass(BSTR* cssClass)
{
    return outer()->getCssClass(IID_IBoxObject, cssClass);
}

HRESULT RDBoxObjectProxy::XBoxObject::put_CssClass(BSTR cssClass)
{
    return outer()->putCssClass(IID_IBoxObject, cssClass);
}
