// IGraphObject: the common report-object members run the shared implementations
// with the interface's IID.
#include "automation/reportobjects/RDChartObjectProxy.h"

// Implements the members of IGraphObject that a chart shares with other report objects. Each
// method passes its argument unchanged to the proxy's shared implementation, together with
// IID_IGraphObject, and returns that call's HRESULT as it is. Nothing is tested, converted or
// stored on the way, so a change of behaviour belongs in the shared implementation, while a change
// of the IID here would make the call speak for another interface.
HRESULT RDChartObjectProxy::XGraphObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_IGraphObject, name);
}

HRESULT RDChartObjectProxy::XGraphObject::put_Name(BSTR name)
{
    return outer()->putName(IID_IGraphObject, name);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_IGraphObject, left);
}

// The number is not looked at here; whether a position is acceptable is decided by putLeft, whose
// failure goes straight back to the client.
HRESULT RDChartObjectProxy::XGraphObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_IGraphObject, left);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_IGraphObject, top);
}

HRESULT RDChartObjectProxy::XGraphObject::put_Top(LONG top)
{
    return outer()->putTop(IID_IGraphObject, top);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_IGraphObject, width);
}

// Only the width is handed on; position and height have putters of their own.
HRESULT RDChartObjectProxy::XGraphObject::put_Width(LONG width)
{
    return outer()->putWidth(IID_IGraphObject, width);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_IGraphObject, height);
}

HRESULT RDChartObjectProxy::XGraphObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_IGraphObject, height);
}

// The four sides have separate getters and putters, so a client that wants a full border sets each
// side in turn.
HRESULT RDChartObjectProxy::XGraphObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_IGraphObject, style);
}

HRESULT RDChartObjectProxy::XGraphObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_IGraphObject, value);
}

// The VARIANT_BOOL travels as given, without being brought to VARIANT_TRUE or VARIANT_FALSE at
// this level; the same goes for the other flags below.
HRESULT RDChartObjectProxy::XGraphObject::put_HasDropShadow(VARIANT_BOOL value)
{
    return outer()->putHasDropShadow(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_IGraphObject, colour);
}

// The colour is passed as the raw LONG of the interface, with no translation here.
HRESULT RDChartObjectProxy::XGraphObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_IGraphObject, colour);
}

HRESULT RDChartObjectProxy::XGraphObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_IGraphObject, colour);
}

HRESULT RDChartObjectProxy::XGraphObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_IGraphObject, colour);
}

// The parent section has a getter and no putter among these members. By the COM rules for out
// parameters, a returned interface pointer carries a reference that the client releases.
HRESULT RDChartObjectProxy::XGraphObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_IGraphObject, section);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_IGraphObject, value);
}

// By the automation rules for strings, the client frees a BSTR it receives from a getter, and
// keeps ownership of one it passes to a putter.
HRESULT RDChartObjectProxy::XGraphObject::get_CssClass(BSTR* value)
{
    return outer()->getCssClass(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_CssClass(BSTR value)
{
    return outer()->putCssClass(IID_IGraphObject, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_IGraphObject, type);
}

// Type and text of the hyperlink are two independent calls; this one does not touch the text.
HRESULT RDChartObjectProxy::XGraphObject::put_HyperlinkType(LMHyperlinkType type)
{
    return outer()->putHyperlinkType(IID_IGraphObject, type);
}

HRESULT RDChartObjectProxy::XGraphObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_IGraphObject, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_HyperlinkText(BSTR text)
{
    return outer()->putHyperlinkText(IID_IGraphObject, text);
}
