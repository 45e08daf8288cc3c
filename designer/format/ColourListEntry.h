#pragma once
// The entry of the designer's colour lists (colour combo and list boxes,
// highlighting, the chart colour dialog): a colour word and its name. The
// lists hold one entry per item as the item's data and sort by
// `CompareColourListEntries`.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class ColourListEntry {
public:
    // Bits of the colour word besides 0x00BBGGRR.
    static constexpr uint32_t DefaultColourMark = 0x2000000;
    static constexpr uint32_t NoColourMark = 0x4000000;

    ColourListEntry(uint32_t colour, const CString& name) : m_colour(colour), m_name(name) {}

    uint32_t colour() const { return m_colour; }
    void setColour(uint32_t colour) { m_colour = colour; }
    const CString& name() const { return m_name; }

private:
    uint32_t m_colour;
    CString m_name;
};

// Darker colours first (red + green + blue of the low 24 bits); among equal
// brightness bluer before greener before redder: -1, 0 or 1. Equal colours
// give 0, so the order is a strict weak one that std::sort may use.
int32_t CompareColourListEntries(const ColourListEntry& first, const ColourListEntry& second);
