#pragma once
// The heading line of a database expert page, shown in a bold copy
// (weight 700) of its own font. The object owns the copy; a heading given
// a new one deletes the old.
#include "platform/gdi/GdiTypes.h"

class BoldHeading {
public:
    BoldHeading() = default;
    ~BoldHeading();
    BoldHeading(const BoldHeading&) = delete;
    BoldHeading& operator=(const BoldHeading&) = delete;

    // Control `id` of `page` shown bold; nothing when it is missing.
    void apply(HWND page, int id);

private:
    HFONT m_font = nullptr;
};
