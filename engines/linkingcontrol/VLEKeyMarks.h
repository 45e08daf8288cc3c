#pragma once
// The colours of the marks an indexed field carries at the right of its
// row, one per VLEKeyMark, shared by the diagram and the Index Legend.
#include "engines/linkingcontrol/VLEDiagram.h"
#include "platform/gdi/GdiTypes.h"

// A mark's side in pixels.
constexpr int VLEKeyMarkSize = 7;

constexpr COLORREF VLEKeyMarkColour(int32_t mark)
{
    switch (mark) {
    case VLEPrimaryKey:
        return 0x000000C0;
    case VLEUniqueKey:
        return 0x00008000;
    case VLEIndexedKey:
        return 0x00C08000;
    default:
        return 0x00FFFFFF;
    }
}
