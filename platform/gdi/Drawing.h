#pragma once
// Drawing into device contexts: lines and shapes with the selected pen and
// brush, rectangles, pixels, block transfers and text. Coordinates are
// logical; rectangles exclude their right and bottom edges.
#include "platform/gdi/GdiTypes.h"

BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
// A line from the current position up to, not including, (x, y), which
// becomes the current position.
BOOL LineTo(HDC dc, int32_t x, int32_t y);
BOOL Polyline(HDC dc, const POINT* points, int32_t count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
BOOL Polygon(HDC dc, const POINT* points, int32_t count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int32_t polygons);
BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height);
BOOL Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Arcs run counter-clockwise from the radial through (xStart, yStart) to the
// radial through (xEnd, yEnd).
BOOL Arc(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart, int32_t xEnd,
         int32_t yEnd);
BOOL Pie(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart, int32_t xEnd,
         int32_t yEnd);
BOOL Chord(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
           int32_t xEnd, int32_t yEnd);

// Rectangles with a brush, independent of the selected pen and brush.
int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int32_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);

COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color);
BOOL SetPixelV(HDC dc, int32_t x, int32_t y, COLORREF color);
// CLR_INVALID outside the clip or for a context without pixels.
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);

// Raster operations of block transfers (pattern P, source S, destination D).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

BOOL PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop);
BOOL BitBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t xSource,
            int32_t ySource, DWORD rop);
// A negative width or height mirrors the image on that axis.
BOOL StretchBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t xSource,
                int32_t ySource, int32_t sourceWidth, int32_t sourceHeight, DWORD rop);

// Text. ETO_* options of ExtTextOutW.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT ETO_GLYPH_INDEX = 0x0010;
constexpr UINT ETO_RTLREADING = 0x0080;
constexpr UINT ETO_NUMERICSLOCAL = 0x0400;
constexpr UINT ETO_NUMERICSLATIN = 0x0800;
constexpr UINT ETO_IGNORELANGUAGE = 0x1000;
constexpr UINT ETO_PDY = 0x2000;

BOOL TextOutW(HDC dc, int32_t x, int32_t y, LPCWSTR text, int32_t count);
// dx (when given) holds the logical distance from each character to the
// next (pairs of x and y distances with ETO_PDY); with ETO_GLYPH_INDEX the
// text holds glyph indices of the selected font.
BOOL ExtTextOutW(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);

// Writes the pixels of a display or memory context (the selected bitmap) or
// of a bitmap to a PNG file; false when there are no pixels or the file
// cannot be written.
bool WriteDCToPng(HDC dc, const char* path);
bool WriteBitmapToPng(HBITMAP bitmap, const char* path);
