#pragma once
// Free helpers around the drawing port: a twips mapping mode for contexts,
// twips and screen pixels through a display information context, script
// string drawing and measuring with tab stops, creating information
// contexts and resource bitmaps into framework objects, turning an Aldus
// placeable metafile into an enhanced metafile, and a DWORD registry read.
#include "platform/gdi/GdiTypes.h"

struct DEVMODEW;
struct HKEY__;
class CBitmap;
class CDC;

// MM_ANISOTROPIC with one logical unit a twip at zoomPercent: window extent
// 1440 x 1440, viewport extent LOGPIXELSX/Y * zoomPercent / 100.
void setTwipsMapping(HDC dc, int32_t zoomPercent);
// A display information context in the twips mapping at 100 %; null when
// none can be made. The caller deletes it.
HDC createDisplayTwipsIC();
// Twips to display pixels; the point unchanged when no display context can
// be had.
POINT twipsToScreenPixels(POINT point);
// Display pixels to twips, never negative; (x, y) unchanged without a
// display context.
POINT screenPixelsToTwips(int16_t x, int16_t y);
// The twips of n display pixels, at least 1 for n above 0 and 0 for n = 0.
// One to five pixels come from a table filled on first use.
int32_t twipsOfPixelsX(uint16_t n);
int32_t twipsOfPixelsY(uint16_t n);

// Draws the zero-terminated text at (x, y) with options and clipRect (may
// be null); false when the analysis or the drawing failed.
bool drawUniscribeString(HDC dc, int32_t x, int32_t y, const char16_t* text, const RECT* clipRect, UINT options);
// Draws length characters expanding tabs at tabStops (device units; none:
// every eight average character widths); returns the string's width, 0
// when the analysis failed.
int32_t drawUniscribeStringWithTabs(HDC dc, int32_t x, int32_t y, const char16_t* text, int32_t length,
                                    int32_t tabCount, const int32_t* tabStops, UINT options);
// The width and height of the string laid out as the drawing above does;
// (0, 0) when the analysis failed.
SIZE measureUniscribeStringWithTabs(HDC dc, const char16_t* text, int32_t length, int32_t tabCount,
                                    const int32_t* tabStops);

// Creates an information context and attaches it to dc (which must hold
// none); false when it cannot be made.
bool createIC(CDC& dc, LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* devmode);
// Loads a bitmap resource of the current resource module (an integer id
// through MAKEINTRESOURCEW) into bitmap, which must hold none.
bool loadBitmap(CBitmap& bitmap, LPCWSTR resourceName);

// The enhanced metafile of an Aldus placeable metafile's bytes (the 22-byte
// header, then a 16-bit metafile); null when the data is not one.
HENHMETAFILE createEnhMetafileFromPlaceable(const BYTE* bytes, uint32_t size);

// True only when the value exists as a REG_DWORD of four bytes.
bool readRegistryDword(HKEY__* key, LPCWSTR valueName, DWORD& value);
