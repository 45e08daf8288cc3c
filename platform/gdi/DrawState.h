#pragma once
// Drawing an image, a text or an owner's drawing in a state: as it is,
// disabled (embossed in the highlight and shadow colours), in one colour,
// or dithered over with a colour.
#include "platform/gdi/GdiTypes.h"

// Draws the owner's image at (0, 0) of dc, cx by cy pixels; TRUE when drawn.
using DRAWSTATEPROC = BOOL (*)(HDC dc, LPARAM data, WPARAM wData, int32_t cx, int32_t cy);

// What data holds.
constexpr UINT DST_COMPLEX = 0x0000;    // nothing of its own: the procedure draws
constexpr UINT DST_TEXT = 0x0001;       // a text, wData characters (0: up to its terminator)
constexpr UINT DST_PREFIXTEXT = 0x0002; // the same, an '&' underlining the next character
constexpr UINT DST_ICON = 0x0003;       // not drawn here: the layer has no icons
constexpr UINT DST_BITMAP = 0x0004;     // an HBITMAP
// The state.
constexpr UINT DSS_NORMAL = 0x0000;
constexpr UINT DSS_UNION = 0x0010;    // every other pixel of the shape in the brush's colour
constexpr UINT DSS_DISABLED = 0x0020; // the shape in highlight one pixel right and down, then in shadow
constexpr UINT DSS_MONO = 0x0080;     // the shape in the brush's colour
constexpr UINT DSS_HIDEPREFIX = 0x0200;
constexpr UINT DSS_PREFIXONLY = 0x0400;
constexpr UINT DSS_RIGHT = 0x8000;

// Draws at (x, y), cx by cy (0 takes the text's or the bitmap's size).
// Normal text is drawn in the context's font, text colour and background
// mode; in the other states the shape is what the text's strokes or the
// bitmap's pixels that are not white cover. The brush colours the mono and
// union states (none: the text colour). With a procedure it draws the
// image whatever data holds. FALSE for an icon, a null context or nothing
// to draw.
BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int32_t x, int32_t y,
                int32_t cx, int32_t cy, UINT flags);
