/*
 * Exchanges two groups of dialog controls and rearranges their window order to match. Each group
 * is looked up by control id, measured as one bounding rectangle and shifted as a block, so
 * spacing inside a group is kept. The language test is separate: callers decide with it whether to
 * swap.
 */
#include "designer/format/SwapControlGroups.h"

#include "platform/nls/Locale.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <vector>

namespace {

constexpr LANGID swapJapanese = 17;
constexpr LANGID swapKorean = 18;

// The group's controls that exist, in the dialog's window order.
std::vector<HWND> groupWindows(HWND dialog, const int* ids, size_t count)
{
    std::vector<HWND> windows;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (std::find(ids, ids + count, GetDlgCtrlID(child)) != ids + count)
            windows.push_back(child);
    return windows;
}

// The smallest rectangle round the windows, in the dialog's client coordinates. An empty group
// would give an all-zero rectangle, so the caller rules that out.
RECT groupBounds(HWND dialog, const std::vector<HWND>& windows)
{
    RECT bounds{};
    bool first = true;
    for (HWND window : windows) {
        RECT place{};
        GetWindowRect(window, &place);
        // SetWindowPos places a child relative to its parent's client area, while GetWindowRect
        // gives screen coordinates; the count of 2 converts both corners.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        if (first) {
            bounds = place;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, place.left);
        bounds.top = std::min(bounds.top, place.top);
        bounds.right = std::max(bounds.right, place.right);
        bounds.bottom = std::max(bounds.bottom, place.bottom);
    }
    return bounds;
}

void moveGroup(HWND dialog, const std::vector<HWND>& windows, int dx, int dy)
{
    for (HWND window : windows) {
        RECT place{};
        GetWindowRect(window, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(window, nullptr, place.left + dx, place.top + dy, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

bool IsJapaneseOrKoreanUI()
{
    // The user's default locale is asked, and its low ten bits are the primary language: 1041
    // gives 17 and 1042 gives 18.
    const LANGID primary = PRIMARYLANGID(GetUserDefaultLangID());
    return primary == swapJapanese || primary == swapKorean;
}

void SwapControlGroups(HWND dialog, const int* first, size_t firstCount, const int* second, size_t secondCount,
    bool horizontal)
{
    const std::vector<HWND> firstWindows = groupWindows(dialog, first, firstCount);
    const std::vector<HWND> secondWindows = groupWindows(dialog, second, secondCount);
    if (firstWindows.empty() || secondWindows.empty())
        return;
    // Both rectangles are measured before anything moves. The first group is expected to be the
    // left or upper one: with groups at 10 to 60 and 70 to 200, the first moves by 140 to 150 to
    // 200 and the second by -60 to 10 to 140, keeping the outer edges and the gap of 10.
    const RECT one = groupBounds(dialog, firstWindows);
    const RECT two = groupBounds(dialog, secondWindows);
    if (horizontal) {
        moveGroup(dialog, firstWindows, two.right - one.right, 0);
        moveGroup(dialog, secondWindows, one.left - two.left, 0);
    } else {
        moveGroup(dialog, firstWindows, 0, two.bottom - one.bottom);
        moveGroup(dialog, secondWindows, 0, one.top - two.top);
    }
    HWND after = firstWindows.back();
    for (HWND window : secondWindows) {
        // SWP_NOZORDER is left out here so that `after` takes effect; chaining each window behind
        // the previous one keeps the group's own order.
        SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = window;
    }
}
