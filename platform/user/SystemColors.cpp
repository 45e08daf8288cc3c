#include "platform/user/SystemColors.h"

#include <array>
#include <atomic>

namespace {

constexpr DWORD rgb(DWORD r, DWORD g, DWORD b)
{
    return r | (g << 8) | (b << 16);
}

// The platform's standard light scheme.
constexpr std::array<DWORD, 31> standardColours = {
    rgb(200, 200, 200), // scroll bar
    rgb(0, 0, 0),       // desktop
    rgb(153, 180, 209), // active caption
    rgb(191, 205, 219), // inactive caption
    rgb(240, 240, 240), // menu
    rgb(255, 255, 255), // window
    rgb(100, 100, 100), // window frame
    rgb(0, 0, 0),       // menu text
    rgb(0, 0, 0),       // window text
    rgb(0, 0, 0),       // caption text
    rgb(180, 180, 180), // active border
    rgb(244, 247, 252), // inactive border
    rgb(171, 171, 171), // application workspace
    rgb(0, 120, 215),   // highlight
    rgb(255, 255, 255), // highlight text
    rgb(240, 240, 240), // button face
    rgb(160, 160, 160), // button shadow
    rgb(109, 109, 109), // grey text
    rgb(0, 0, 0),       // button text
    rgb(0, 0, 0),       // inactive caption text
    rgb(255, 255, 255), // button highlight
    rgb(105, 105, 105), // 3-D dark shadow
    rgb(227, 227, 227), // 3-D light
    rgb(0, 0, 0),       // tooltip text
    rgb(255, 255, 225), // tooltip background
    rgb(0, 0, 0),       // unused index 25
    rgb(0, 102, 204),   // hot-tracked item
    rgb(185, 209, 234), // active caption gradient
    rgb(215, 228, 242), // inactive caption gradient
    rgb(51, 153, 255),  // menu highlight
    rgb(240, 240, 240), // menu bar
};

// The process's colours, each read and written whole by any thread.
struct ProcessColours {
    ProcessColours()
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i].store(standardColours[i], std::memory_order_relaxed);
    }
    std::array<std::atomic<DWORD>, standardColours.size()> values;
};

std::array<std::atomic<DWORD>, standardColours.size()>& colours()
{
    static ProcessColours current;
    return current.values;
}

bool knownIndex(int index)
{
    return index >= 0 && static_cast<size_t>(index) < standardColours.size();
}

} // namespace

DWORD GetSysColor(int index)
{
    if (!knownIndex(index))
        return 0;
    return colours()[static_cast<size_t>(index)].load(std::memory_order_relaxed);
}

BOOL SetSysColors(int count, const int* elements, const DWORD* values)
{
    if (count <= 0 || !elements || !values)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        if (!knownIndex(elements[i]))
            return FALSE;
    }
    for (int i = 0; i < count; ++i)
        colours()[static_cast<size_t>(elements[i])].store(values[i] & 0xFFFFFF, std::memory_order_relaxed);
    return TRUE;
}
