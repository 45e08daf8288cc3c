// The members a subreport object's ISubreportObject shares with every
// report object: each runs the common implementation with the subreport's
// interface for its error information.
#include "automation/sections/RDSubreportObjectProxy.h"

// Passes the pointer on unchecked, so any null test or locking is up to getName. By the COM rule
// for an out BSTR, the string handed back belongs to the caller, who frees it with SysFreeString.
HRESULT RDSubreportObjectProxy::XSubreportObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_ISubreportObject, name);
}

// An in BSTR stays the caller's, so nothing here frees or keeps it. A null BSTR, which COM treats
// as an empty string, is passed on as it came.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_Name(BSTR name)
{
    return outer()->putName(IID_ISubreportObject, name);
}

// The HRESULT comes back unchanged, which keeps it in step with the error information set under
// the same interface ID. A different IID here would tie that information to an interface the
// caller did not use.
HRESULT RDSubreportObjectProxy::XSubreportObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_ISubreportObject, left);
}

// No range check happens at this level; a negative or oversized position reaches putLeft as given.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_ISubreportObject, left);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_ISubreportObject, top);
}

// Sets the top alone. A move in both directions takes put_Left as well, as two separate calls with
// two results to check.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_Top(LONG top)
{
    return outer()->putTop(IID_ISubreportObject, top);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_ISubreportObject, width);
}

// Zero and negative widths are not filtered here; the HRESULT of putWidth tells the caller whether
// the value was taken.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_Width(LONG width)
{
    return outer()->putWidth(IID_ISubreportObject, width);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_ISubreportObject, height);
}

// As with the width, the value goes on unfiltered and the result of putHeight is the caller's
// answer.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_ISubreportObject, height);
}

// The four sides have a get and put pair apiece, so reading a whole border takes four calls.
HRESULT RDSubreportObjectProxy::XSubreportObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_ISubreportObject, style);
}

// An automation client can pass a number outside the LMLineStyle enumeration, since the enum type
// is not enforced across COM. This level does not test for it.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_ISubreportObject, style);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_ISubreportObject, style);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_ISubreportObject, style);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_ISubreportObject, style);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_ISubreportObject, style);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_ISubreportObject, style);
}

// A uniform border needs this call and the three for the other sides; a failure partway leaves the
// earlier sides as they were set.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_ISubreportObject, style);
}

// A VARIANT_BOOL is a 16-bit value whose true is -1, so callers should test it against zero and
// not against 1.
HRESULT RDSubreportObjectProxy::XSubreportObject::get_HasDropShadow(VARIANT_BOOL* shadow)
{
    return outer()->getHasDropShadow(IID_ISubreportObject, shadow);
}

// The flag is not normalised to VARIANT_TRUE on the way: a C++ caller that passes 1 has 1
// delivered to putHasDropShadow.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_HasDropShadow(VARIANT_BOOL shadow)
{
    return outer()->putHasDropShadow(IID_ISubreportObject, shadow);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_ISubreportObject, colour);
}

// LONG is signed, so a colour value with its top bit set arrives as a negative number and must not
// be rejected for that.
HRESULT RDSubreportObjectProxy::XSubreportObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_ISubreportObject, colour);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_ISubreportObject, colour);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_ISubreportObject, colour);
}

// Read-only here, with no matching put. By the COM rule for out interface pointers, a section
// handed back carries a reference that the caller releases.
HRESULT RDSubreportObjectProxy::XSubreportObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_ISubreportObject, section);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Suppress(VARIANT_BOOL* suppress)
{
    return outer()->getSuppress(IID_ISubreportObject, suppress);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_Suppress(VARIANT_BOOL suppress)
{
    return outer()->putSuppress(IID_ISubreportObject, suppress);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_CloseAtPageBreak(VARIANT_BOOL* close)
{
    return outer()->getCloseAtPageBreak(IID_ISubreportObject, close);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_CloseAtPageBreak(VARIANT_BOOL close)
{
    return outer()->putCloseAtPageBreak(IID_ISubreportObject, close);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_KeepTogether(VARIANT_BOOL* keep)
{
    return outer()->getKeepTogether(IID_ISubreportObject, keep);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_KeepTogether(VARIANT_BOOL keep)
{
    return outer()->putKeepTogether(IID_ISubreportObject, keep);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_CanGrow(VARIANT_BOOL* canGrow)
{
    return outer()->getCanGrow(IID_ISubreportObject, canGrow);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_CanGrow(VARIANT_BOOL canGrow)
{
    return outer()->putCanGrow(IID_ISubreportObject, canGrow);
}

// The same ownership as get_Name: a string returned through the pointer is the caller's to free.
HRESULT RDSubreportObjectProxy::XSubreportObject::get_CssClass(BSTR* cssClass)
{
    return outer()->getCssClass(IID_ISubreportObject, cssClass);
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_CssClass(BSTR cssClass)
{
    return outer()->putCssClass(IID_ISubreportObject, cssClass);
}
