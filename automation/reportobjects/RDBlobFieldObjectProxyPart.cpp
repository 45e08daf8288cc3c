// IBlobFieldObject: the common and picture members run the shared
// implementations with the interface's IID.
#include "automation/reportobjects/PictureCropScaleMembers.h"
#include "automation/reportobjects/RDBlobFieldObjectProxy.h"

// outer() is the proxy this part is embedded in. The pointer is not tested here, so a null `name`
// is for the shared implementation to judge.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_IBlobFieldObject, name);
}

// The IID tells the shared code which interface the call came through. The box proxy calls the
// same base methods with IID_IBoxObject, so a member copied from one proxy to the other needs its
// IID changed; the compiler accepts either.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_Name(BSTR name)
{
    return outer()->putName(IID_IBlobFieldObject, name);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_IBlobFieldObject, left);
}

// A box compares the value with its end point before it moves an edge; here the position goes to
// the shared put as it stands.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_IBlobFieldObject, left);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_IBlobFieldObject, top);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_Top(LONG top)
{
    return outer()->putTop(IID_IBlobFieldObject, top);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_IBlobFieldObject, width);
}

// Width and height are put directly on this interface, whereas a box takes a right and a bottom
// edge and derives its width and height from them.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_Width(LONG width)
{
    return outer()->putWidth(IID_IBlobFieldObject, width);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_IBlobFieldObject, height);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_IBlobFieldObject, height);
}

// The sides are reached one by one, so a uniform frame takes four puts. Nothing here keeps them
// equal.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_IBlobFieldObject, style);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_IBlobFieldObject, style);
}

// VARIANT_TRUE is -1, not 1, so the value travels as a VARIANT_BOOL all the way and is not turned
// into a bool in between.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_IBlobFieldObject, value);
}

// No corner test comes first: the conflict between rounded corners and a shadow is checked by the
// box proxy alone.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_HasDropShadow(VARIANT_BOOL value)
{
    return outer()->putHasDropShadow(IID_IBlobFieldObject, value);
}

// The shared getter used here also answers FillColor on a box, and the border colour below answers
// a box's LineColor.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_IBlobFieldObject, colour);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_IBlobFieldObject, colour);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_IBlobFieldObject, colour);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_IBlobFieldObject, colour);
}

// By COM convention a section handed out here carries a reference that the caller releases.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_IBlobFieldObject, section);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_IBlobFieldObject, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_IBlobFieldObject, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_IBlobFieldObject, value);
}

// The shared put is the whole job here; a box has a second flag of its own to set beside it.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_IBlobFieldObject, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_IBlobFieldObject, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_IBlobFieldObject, value);
}

// The four croppings differ only in the PictureSide they name, so a wrong side compiles and
// silently addresses another edge.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_LeftCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Left, value);
}

// The put takes the IID where the get does not, because it can refuse with a numbered message
// (31413) that is reported for an interface.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_LeftCropping(LONG value)
{
    return PutPictureCropping(*outer(), IID_IBlobFieldObject, PictureSide::Left, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_RightCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Right, value);
}

// Left and right are limited together, so the order of puts matters. On a picture 1000 twips wide
// with left 600 and right 100, swapping the two must start with left: 100 and 100 total 200, then
// right 600 makes 700. Starting with right would total 1200 and be refused.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_RightCropping(LONG value)
{
    return PutPictureCropping(*outer(), IID_IBlobFieldObject, PictureSide::Right, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_TopCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Top, value);
}

// Judged together with the bottom cropping against the picture's height; the left and right
// croppings do not count.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_TopCropping(LONG value)
{
    return PutPictureCropping(*outer(), IID_IBlobFieldObject, PictureSide::Top, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_BottomCropping(LONG* value)
{
    return GetPictureCropping(*outer(), PictureSide::Bottom, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_BottomCropping(LONG value)
{
    return PutPictureCropping(*outer(), IID_IBlobFieldObject, PictureSide::Bottom, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_XScaling(double* value)
{
    return GetPictureScaling(*outer(), PictureAxis::X, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_XScaling(double value)
{
    return PutPictureScaling(*outer(), IID_IBlobFieldObject, PictureAxis::X, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_YScaling(double* value)
{
    return GetPictureScaling(*outer(), PictureAxis::Y, value);
}

// Names the vertical axis alone, so keeping a picture's proportions takes a put on each axis with
// the same factor.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_YScaling(double value)
{
    return PutPictureScaling(*outer(), IID_IBlobFieldObject, PictureAxis::Y, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->getConditionFormula(IID_IBlobFieldObject, FormulaType, text);
}

// The VARIANT is passed by value, which copies the structure but not what it points to; the caller
// still clears the original.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putConditionFormula(IID_IBlobFieldObject, FormulaType, text);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_CssClass(BSTR* value)
{
    return outer()->getCssClass(IID_IBlobFieldObject, value);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_CssClass(BSTR value)
{
    return outer()->putCssClass(IID_IBlobFieldObject, value);
}

// Type and text have separate puts and nothing here ties them together, so a caller changing a
// link sets both.
HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_IBlobFieldObject, type);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_HyperlinkType(LMHyperlinkType type)
{
    return outer()->putHyperlinkType(IID_IBlobFieldObject, type);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_IBlobFieldObject, text);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::put_HyperlinkText(BSTR text)
{
    return outer()->putHyperlinkText(IID_IBlobFieldObject, text);
}
