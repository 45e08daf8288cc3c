// ILMOleObject: the common and picture members run the shared
// implementations with the interface's IID.
#include "automation/reportobjects/PictureCropScaleMembers.h"
#include "automation/reportobjects/RDOleObjectProxy.h"

// The nested part's members are split over two sources; a member defined here must not be defined
// in RDOleObjectProxy.cpp as well, or the link fails. getName is not declared by this proxy but
// inherited, as are the other lower-case methods called below.
HRESULT RDOleObjectProxy::XOleObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_ILMOleObject, name);
}

HRESULT RDOleObjectProxy::XOleObject::put_Name(BSTR name)
{
    // By COM rules an incoming BSTR stays the client's property, so nothing here frees it.
    return outer()->putName(IID_ILMOleObject, name);
}

HRESULT RDOleObjectProxy::XOleObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_ILMOleObject, left);
}

HRESULT RDOleObjectProxy::XOleObject::put_Left(LONG left)
{
    // LONG is signed, so a negative position can arrive, and it is passed on as it is.
    return outer()->putLeft(IID_ILMOleObject, left);
}

HRESULT RDOleObjectProxy::XOleObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_ILMOleObject, top);
}

HRESULT RDOleObjectProxy::XOleObject::put_Top(LONG top)
{
    return outer()->putTop(IID_ILMOleObject, top);
}

HRESULT RDOleObjectProxy::XOleObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_ILMOleObject, width);
}

HRESULT RDOleObjectProxy::XOleObject::put_Width(LONG width)
{
    // Unlike the OLAP grid, an OLE object takes a new width from clients. This goes to the shared
    // size method, a different route from the scaling members further down.
    return outer()->putWidth(IID_ILMOleObject, width);
}

HRESULT RDOleObjectProxy::XOleObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_ILMOleObject, height);
}

HRESULT RDOleObjectProxy::XOleObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_ILMOleObject, height);
}

HRESULT RDOleObjectProxy::XOleObject::get_LeftLineStyle(LMLineStyle* style)
{
    // A null out pointer is not tested here; the inherited getter receives it unchanged.
    return outer()->getLeftLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_ILMOleObject, style);
}

// Each border side has its own pair of inherited methods, so the side is chosen by the method's
// name. When one of these members is copied for another side, the name in the call has to change
// with it.
HRESULT RDOleObjectProxy::XOleObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_ILMOleObject, style);
}

HRESULT RDOleObjectProxy::XOleObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_HasDropShadow(VARIANT_BOOL value)
{
    // The flag is not normalised on the way: a client that sends 1 instead of VARIANT_TRUE, which
    // is -1, has that 1 passed on.
    return outer()->putHasDropShadow(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_ILMOleObject, colour);
}

HRESULT RDOleObjectProxy::XOleObject::put_BackColor(LONG colour)
{
    // Because LONG is signed, a colour with its top bit set arrives as a negative number:
    // 0x80000005 reads as -2147483643. A negative value is therefore not in itself a sign of bad
    // input.
    return outer()->putBackColor(IID_ILMOleObject, colour);
}

HRESULT RDOleObjectProxy::XOleObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_ILMOleObject, colour);
}

HRESULT RDOleObjectProxy::XOleObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_ILMOleObject, colour);
}

HRESULT RDOleObjectProxy::XOleObject::get_Parent(ISection** section)
{
    // The client owns the reference on the returned section and has to release it.
    return outer()->getParent(IID_ILMOleObject, section);
}

HRESULT RDOleObjectProxy::XOleObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_ILMOleObject, value);
}

// Cropping runs one helper for the four sides and picks the side by argument. The helper takes the
// proxy by reference and, unlike getLeft and its kin, no IID.
HRESULT RDOleObjectProxy::XOleObject::get_LeftCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Left, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_LeftCropping(LONG value)
{
    // The setter does pass the IID, so the helper knows the interface through which the change was
    // asked for.
    return PutPictureCropping(*outer(), IID_ILMOleObject, PictureSide::Left, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_RightCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Right, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_RightCropping(LONG value)
{
    return PutPictureCropping(*outer(), IID_ILMOleObject, PictureSide::Right, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_TopCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Top, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_TopCropping(LONG value)
{
    // The side given here must match the one in get_TopCropping. A mismatch would still compile,
    // and clients would write one edge and read another.
    return PutPictureCropping(*outer(), IID_ILMOleObject, PictureSide::Top, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_BottomCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Bottom, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_BottomCropping(LONG value)
{
    return PutPictureCropping(*outer(), IID_ILMOleObject, PictureSide::Bottom, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_XScaling(double* value)
{
    // The factor is returned just as the helper gives it; no unit is converted at this level.
    return GetPictureScaling(*outer(), PictureAxis::X, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_XScaling(double value)
{
    // The call names a single axis, and put_YScaling makes its own call for the other. A double
    // can also hold zero, a negative number or NaN, and none of these is filtered before the
    // helper.
    return PutPictureScaling(*outer(), IID_ILMOleObject, PictureAxis::X, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_YScaling(double* value)
{
    return GetPictureScaling(*outer(), PictureAxis::Y, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_YScaling(double value)
{
    return PutPictureScaling(*outer(), IID_ILMOleObject, PictureAxis::Y, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_CssClass(BSTR* value)
{
    // This is the fixed class name. The condition formula for the CSS class is a separate matter,
    // and get_ConditionFormula puts its type through a check of its own.
    return outer()->getCssClass(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::put_CssClass(BSTR value)
{
    return outer()->putCssClass(IID_ILMOleObject, value);
}

HRESULT RDOleObjectProxy::XOleObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_ILMOleObject, type);
}

HRESULT RDOleObjectProxy::XOleObject::put_HyperlinkType(LMHyperlinkType type)
{
    // Type and text are set by separate calls, so between the two a new type can stand beside the
    // old text.
    return outer()->putHyperlinkType(IID_ILMOleObject, type);
}

HRESULT RDOleObjectProxy::XOleObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_ILMOleObject, text);
}

HRESULT RDOleObjectProxy::XOleObject::put_HyperlinkText(BSTR text)
{
    // A null text is legal input, since COM treats a null BSTR as an empty string.
    return outer()->putHyperlinkText(IID_ILMOleObject, text);
}
