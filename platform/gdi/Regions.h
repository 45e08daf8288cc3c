#pragma once
// Regions (sets of device pixels kept as rectangles, right and bottom edges
// exclusive) and the clip region of device contexts.
#include "platform/gdi/GdiObjects.h"

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = ERROR;

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The pixels whose centres lie inside the ellipse, polygon or rounded
// rectangle.
HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height);
HRGN CreatePolygonRgn(const POINT* points, int32_t count, int32_t fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int32_t polygons, int32_t fillMode);
BOOL SetRectRgn(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom);

// destination = first (op) second; RGN_COPY copies first. Returns the
// result's complexity, ERROR on failure. destination may be either source.
int32_t CombineRgn(HRGN destination, HRGN first, HRGN second, int32_t op);
int32_t OffsetRgn(HRGN region, int32_t dx, int32_t dy);
int32_t GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int32_t x, int32_t y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN first, HRGN second);
// The region's rectangles in y-x bands; returns the bytes needed when data
// is null or too small for them.
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data);
HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data);

// Region painting in logical coordinates of dc.
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int32_t width, int32_t height);

// Clipping. Regions given to and taken from a context are in device units;
// rectangles in logical units. Each returns the new clip's complexity.
int32_t SelectClipRgn(HDC dc, HRGN region);
int32_t ExtSelectClipRgn(HDC dc, HRGN region, int32_t mode);
int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t OffsetClipRgn(HDC dc, int32_t dx, int32_t dy);
// 1 and the clip copied into region, 0 when the context has no clip, -1 on
// error.
int32_t GetClipRgn(HDC dc, HRGN region);
// The smallest rectangle around the visible part, in logical units.
int32_t GetClipBox(HDC dc, RECT* box);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL PtVisible(HDC dc, int32_t x, int32_t y);
// Makes the current clip the meta region that later clips intersect; used
// under metafile playback.
int32_t SetMetaRgn(HDC dc);
