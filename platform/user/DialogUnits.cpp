/*
 * Finds the base units of a dialog font and converts rectangles with them. A lookup tries the
 * pinned table for the face and size, and otherwise scales the units of the system dialog font, or
 * the reference units when that font is not pinned either. Lookups and pins share the table under
 * one mutex.
 */
#include "platform/user/DialogUnits.h"

#include "platform/user/SystemMetrics.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The base units dialog templates are laid out against: an 8-point face
// averaging 6 pixels a character in lines of 13 at 96 pixels per inch.
constexpr WORD referencePointSize = 8;
constexpr DialogBaseUnits referenceUnits{6, 13};

std::u16string foldedFace(std::u16string_view face)
{
    std::u16string folded(face);
    for (char16_t& c : folded)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return folded;
}

struct PinnedUnits {
    std::mutex lock;
    std::map<std::pair<std::u16string, WORD>, DialogBaseUnits> units;
};

PinnedUnits& pinnedUnits()
{
    // Allocated once and never freed, so the table is still usable while static objects are
    // destroyed at exit.
    static auto* instance = new PinnedUnits;
    return *instance;
}

} // namespace

DialogBaseUnits GetDialogFontBaseUnits(std::u16string_view face, WORD pointSize)
{
    PinnedUnits& pinned = pinnedUnits();
    std::lock_guard guard(pinned.lock);
    auto found = pinned.units.find({foldedFace(face), pointSize});
    if (found != pinned.units.end())
        return found->second;
    SystemDialogFont system = GetSystemDialogFont();
    auto fromSystem = pinned.units.find({foldedFace(system.face), system.pointSize});
    DialogBaseUnits base = fromSystem != pinned.units.end() ? fromSystem->second : referenceUnits;
    WORD baseSize = fromSystem != pinned.units.end() ? system.pointSize : referencePointSize;
    if (pointSize == 0 || pointSize == baseSize)
        return base;
    // The scale depends on the point size alone, not on the face: from the reference 6 by 13 at 8
    // points, 16 points give 12 by 26.
    return DialogBaseUnits{MulDiv(base.cx, pointSize, baseSize), MulDiv(base.cy, pointSize, baseSize)};
}

void PinDialogFontBaseUnits(std::u16string_view face, WORD pointSize, DialogBaseUnits units)
{
    PinnedUnits& pinned = pinnedUnits();
    std::lock_guard guard(pinned.lock);
    pinned.units[{foldedFace(face), pointSize}] = units;
}

RECT DialogUnitsToPixels(const RECT& rect, DialogBaseUnits units)
{
    // Edges are converted, not sizes: with units of 6 by 13, {4, 8, 54, 24} becomes {6, 13, 81,
    // 39}.
    return RECT{MulDiv(rect.left, units.cx, 4), MulDiv(rect.top, units.cy, 8), MulDiv(rect.right, units.cx, 4),
                MulDiv(rect.bottom, units.cy, 8)};
}
