#pragma once
// Laying out a string for ScriptStringAnalyse: itemising, choosing faces,
// shaping, then the widths the flags ask for (caller's widths, tabs,
// clipping, fitting) and the visual position of every character.
#include "platform/uniscribe/ScriptStringAnalysis.h"

namespace usp {

struct StringLayoutRequest {
    HDC dc = nullptr;
    DWORD flags = 0;
    int32_t requiredWidth = 0;
    const SCRIPT_CONTROL* control = nullptr;
    const SCRIPT_STATE* state = nullptr;
    const int32_t* widths = nullptr; // the caller's logical widths, one per character
    const SCRIPT_TABDEF* tabs = nullptr;
};

// Lays out text into analysis. Tab stops: none or no definition means one
// every eight average character widths; one stop gives the interval of all;
// more are the stops themselves, followed by stops at the distance between
// the last two. Positions count from the string's start plus the tab
// origin. E_INVALIDARG when the context has no usable font, E_OUTOFMEMORY
// when the bidi analysis fails.
[[nodiscard]] HRESULT layoutString(const StringLayoutRequest& request, std::u16string text,
                                   ScriptStringAnalysis& analysis);

} // namespace usp
