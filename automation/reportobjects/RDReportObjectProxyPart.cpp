// IReportObject: every member runs the shared implementation with its IID.
#include "automation/reportobjects/RDReportObjectProxy.h"

// The interface id tells the shared code which interface the client called, so errors can be
// raised under it. Each forwarder must pass its own interface's id; the getter for the name
// happens to ignore it, but its signature stays the same as the others.
HRESULT RDReportObjectProxy::XReportObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_IReportObject, name);
}

// Null and empty names are refused with an error message, and so is a name the report definition
// rejects.
HRESULT RDReportObjectProxy::XReportObject::put_Name(BSTR name)
{
    return outer()->putName(IID_IReportObject, name);
}

// The kind is computed by kindOf from the object itself, whereas ITextObject answers with a
// constant.
HRESULT RDReportObjectProxy::XReportObject::get_Kind(LMObjectKind* kind)
{
    return outer()->getKind(IID_IReportObject, kind);
}

// Left and top are those of the outer bounds, which can differ from the bounds the object stores.
HRESULT RDReportObjectProxy::XReportObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_IReportObject, left);
}

// A negative value gets a bare E_INVALIDARG, while a negative top raises an error with a message
// string.
HRESULT RDReportObjectProxy::XReportObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_IReportObject, left);
}

HRESULT RDReportObjectProxy::XReportObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_IReportObject, top);
}

// Moves the object without changing its height, since the top and bottom edges shift by the same
// amount.
HRESULT RDReportObjectProxy::XReportObject::put_Top(LONG top)
{
    return outer()->putTop(IID_IReportObject, top);
}

HRESULT RDReportObjectProxy::XReportObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_IReportObject, width);
}

// Keeps the left edge and moves the right one; a width under 60 is refused.
HRESULT RDReportObjectProxy::XReportObject::put_Width(LONG width)
{
    return outer()->putWidth(IID_IReportObject, width);
}

HRESULT RDReportObjectProxy::XReportObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_IReportObject, height);
}

// Keeps the top edge and moves the bottom one. The least height is lower for drawing objects than
// for others.
HRESULT RDReportObjectProxy::XReportObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_IReportObject, height);
}

HRESULT RDReportObjectProxy::XReportObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_IReportObject, style);
}

HRESULT RDReportObjectProxy::XReportObject::get_EnableTightHorizontal(VARIANT_BOOL* enabled)
{
    return outer()->getEnableTightHorizontal(IID_IReportObject, enabled);
}

HRESULT RDReportObjectProxy::XReportObject::put_EnableTightHorizontal(VARIANT_BOOL enabled)
{
    return outer()->putEnableTightHorizontal(IID_IReportObject, enabled);
}

HRESULT RDReportObjectProxy::XReportObject::get_HasDropShadow(VARIANT_BOOL* shadow)
{
    return outer()->getHasDropShadow(IID_IReportObject, shadow);
}

HRESULT RDReportObjectProxy::XReportObject::put_HasDropShadow(VARIANT_BOOL shadow)
{
    return outer()->putHasDropShadow(IID_IReportObject, shadow);
}

HRESULT RDReportObjectProxy::XReportObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_IReportObject, colour);
}

HRESULT RDReportObjectProxy::XReportObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_IReportObject, colour);
}

HRESULT RDReportObjectProxy::XReportObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_IReportObject, colour);
}

HRESULT RDReportObjectProxy::XReportObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_IReportObject, colour);
}

// Hands out an interface of the section's proxy. By COM rules the caller releases the returned
// pointer.
HRESULT RDReportObjectProxy::XReportObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_IReportObject, section);
}

// May report a value computed from a format that is absent, since the shared getter treats that
// case as a stored 0.
HRESULT RDReportObjectProxy::XReportObject::get_Suppress(VARIANT_BOOL* suppress)
{
    return outer()->getSuppress(IID_IReportObject, suppress);
}

// Putting a value also removes a formula that computed suppression, even when the fixed value
// stays the same.
HRESULT RDReportObjectProxy::XReportObject::put_Suppress(VARIANT_BOOL suppress)
{
    return outer()->putSuppress(IID_IReportObject, suppress);
}

HRESULT RDReportObjectProxy::XReportObject::get_CloseAtPageBreak(VARIANT_BOOL* close)
{
    return outer()->getCloseAtPageBreak(IID_IReportObject, close);
}

HRESULT RDReportObjectProxy::XReportObject::put_CloseAtPageBreak(VARIANT_BOOL close)
{
    return outer()->putCloseAtPageBreak(IID_IReportObject, close);
}

HRESULT RDReportObjectProxy::XReportObject::get_KeepTogether(VARIANT_BOOL* keep)
{
    return outer()->getKeepTogether(IID_IReportObject, keep);
}

// Replaces a keep-together formula with the fixed value, in the same way as the suppress member.
HRESULT RDReportObjectProxy::XReportObject::put_KeepTogether(VARIANT_BOOL keep)
{
    return outer()->putKeepTogether(IID_IReportObject, keep);
}

// The formula type goes on unfiltered, unlike in ITextObject, which first refuses the types a text
// object does not have. The VARIANT is passed by value, so the caller still owns and clears it.
HRESULT RDReportObjectProxy::XReportObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->getConditionFormula(IID_IReportObject, FormulaType, text);
}

HRESULT RDReportObjectProxy::XReportObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putConditionFormula(IID_IReportObject, FormulaType, text);
}

HRESULT RDReportObjectProxy::XReportObject::get_CssClass(BSTR* cssClass)
{
    return outer()->getCssClass(IID_IReportObject, cssClass);
}

// Takes a null BSTR as an empty class and removes a formula attached to the class.
HRESULT RDReportObjectProxy::XReportObject::put_CssClass(BSTR cssClass)
{
    return outer()->putCssClass(IID_IReportObject, cssClass);
}

HRESULT RDReportObjectProxy::XReportObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_IReportObject, type);
}

// May change the hyperlink text as well: switching to or from a field-value kind writes or clears
// the formula. A client setting both should put the type before the text.
HRESULT RDReportObjectProxy::XReportObject::put_HyperlinkType(LMHyperlinkType type)
{
    return outer()->putHyperlinkType(IID_IReportObject, type);
}

HRESULT RDReportObjectProxy::XReportObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_IReportObject, text);
}

// Does not check the current kind, so a text put after a field-value kind replaces the formula
// derived from the field.
HRESULT RDReportObjectProxy::XReportObject::put_HyperlinkText(BSTR text)
{
    return outer()->putHyperlinkText(IID_IReportObject, text);
}
