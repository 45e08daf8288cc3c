#pragma once
// The late-bound face of an OLE font (IFontDisp): its properties reached by
// name and by dispid and carried out through the font's own IFont, so that
// a put through the face notifies the font's sinks as an IFont put does.
#include "platform/com/OleFont.h"

// GetIDsOfNames of the face: names[0] is a property name (any case). E_POINTER
// for null names or ids or a count of 0; an unknown name, and every further
// name (the properties take no named parameters), gets DISPID_UNKNOWN and
// the answer DISP_E_UNKNOWNNAME.
HRESULT GetFontDispatchIds(LPOLESTR* names, UINT count, DISPID* ids);

// Invoke of the face on `font`. A get (no argument) answers Name as a BSTR,
// Size as CY, Bold, Italic, Underline and Strikethrough as VT_BOOL, Weight
// and Charset as VT_I2 (nothing is written for a null result). A put takes
// one argument (unnamed or named DISPID_PROPERTYPUT), converted to that
// type; a value that does not convert answers the conversion's HRESULT
// (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW) with *argumentError 0 and leaves
// the font as it was. DISP_E_MEMBERNOTFOUND for another dispid or kind of
// call, DISP_E_BADPARAMCOUNT for a wrong count of arguments,
// DISP_E_PARAMNOTFOUND for another named argument.
HRESULT InvokeFontProperty(IFont& font, DISPID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    UINT* argumentError);
