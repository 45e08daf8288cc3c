#pragma once
// The sixteen named colours of the designer's colour choosers (the colour
// picker's grid, the colour lists), in their one order, with the string ids
// of their names. A colour not among them is named "Custom".
#include "platform/gdi/GdiTypes.h"

#include <array>
#include <cstdint>

struct StandardColour {
    COLORREF colour;
    UINT nameId;
};

constexpr int StandardColourCount = 16;
// "Custom": the name of every other colour.
constexpr UINT CustomColourNameId = 17005;

const std::array<StandardColour, StandardColourCount>& StandardColours();
// The index of the colour in the table (all 32 bits compared); -1 when it is not there.
int FindStandardColour(COLORREF colour);
// The string id of the colour's name: its own, or "Custom".
UINT StandardColourNameId(COLORREF colour);
