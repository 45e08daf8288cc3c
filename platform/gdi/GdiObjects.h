#pragma once
// Drawing objects: pens, brushes, palettes, the stock objects, selecting
// objects into device contexts and deleting them.
#include "platform/gdi/GdiTypes.h"

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// Object types (GetObjectType, GetCurrentObject).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_METADC = 4;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_METAFILE = 9;
constexpr DWORD OBJ_MEMDC = 10;
constexpr DWORD OBJ_EXTPEN = 11;
constexpr DWORD OBJ_ENHMETADC = 12;
constexpr DWORD OBJ_ENHMETAFILE = 13;

// SelectObject's answer for a region: the new clip's complexity.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// A failed SelectObject of a region.
inline const HGDIOBJ HGDI_ERROR = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(-1));

HGDIOBJ GetStockObject(int index);

// Selects object into dc and returns the object of its kind selected before;
// null on failure. A region becomes a copy of the clip region and the answer
// is its complexity cast to a handle (HGDI_ERROR on failure). A bitmap is
// selected into one memory context at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Deletes a pen, brush, font, bitmap, region or palette. An object still
// selected into a context stays alive until it is deselected, but its
// handle is invalid from now on. Stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ object);

// Copies the object's description (LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONTW,
// BITMAP or DIBSECTION, the palette's entry count as a WORD) into buffer and
// returns the bytes written; with a null buffer the bytes needed; 0 on error.
int32_t GetObjectW(HGDIOBJ object, int32_t size, void* buffer);

DWORD GetObjectType(HGDIOBJ object);
DWORD GetObjectType(HDC dc);
DWORD GetObjectType(HENHMETAFILE metafile);

// Whether handle names a live object of this layer.
bool IsGdiObject(HGDIOBJ object);

HPEN CreatePen(int32_t style, int32_t width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
// A geometric or cosmetic pen; styleCount user dash lengths with PS_USERSTYLE.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int32_t hatch, COLORREF color);
// The bitmap is copied; a monochrome bitmap draws in the text and background
// colours of the context.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A brush over a packed DIB (BITMAPINFO, colour table, bits).
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Palettes: the display has no hardware palette, so selecting and realising
// keep the object and change no colours.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
COLORREF GetNearestColor(HDC dc, COLORREF color);
