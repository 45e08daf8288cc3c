#pragma once
// OLE colours: a COLORREF, or in the form 0x800000nn the system colour of
// display element nn (SystemColors.h), or a palette entry (0x01 and 0x02
// in the high byte).
#include "platform/base/HResult.h"
#include "platform/base/WinTypes.h"

using OLE_COLOR = DWORD;
// A GDI palette (platform/gdi); none is ever realised here.
struct HPALETTE__;

// The RGB value of `colour` into `result`: a plain COLORREF as it is, a
// system colour by the system's scheme, a palette entry without a palette
// as its RGB part. E_INVALIDARG for any other high byte and for a system
// colour index the system does not have.
HRESULT OleTranslateColor(OLE_COLOR colour, HPALETTE__* palette, DWORD* result);
