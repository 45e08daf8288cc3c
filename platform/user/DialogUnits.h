#pragma once
// Dialog units: a horizontal unit is a quarter of the dialog font's
// average character width, a vertical one an eighth of its height. The
// layer has no font engine below it, so the two base units of a font are
// pinned: looked up in a table a host or test may add to, and for a font not
// in it scaled from the system dialog font's by point size.
#include "platform/base/WinTypes.h"

#include <string_view>

struct DialogBaseUnits {
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const DialogBaseUnits&) const = default;
};

// The base units of the face (names compare without case) at the point size.
DialogBaseUnits GetDialogFontBaseUnits(std::u16string_view face, WORD pointSize);
// Pins the base units of the face at the point size, replacing any pinned before.
void PinDialogFontBaseUnits(std::u16string_view face, WORD pointSize, DialogBaseUnits units);
// Dialog units to pixels in the base units, rounded as MulDiv rounds.
RECT DialogUnitsToPixels(const RECT& rect, DialogBaseUnits units);
