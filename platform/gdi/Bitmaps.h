#pragma once
// Device-dependent bitmaps, device-independent bitmaps (DIBs) and transfers
// between them and device contexts.
#include "platform/gdi/GdiTypes.h"

// A bitmap of planes x bitsPerPixel: 1 gives a monochrome bitmap, anything
// else a colour one; bits (rows of whole 16-bit words, top row first) may be
// null.
HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Like the bitmap selected into dc when dc is a memory context (so a fresh
// memory context gives a monochrome bitmap), else a colour bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
// A DIB with pixel memory in the DIB layout (rows padded to 4 bytes, bottom
// row first for a positive height); *bits receives that memory, owned by the
// bitmap. Drawing through a memory context reaches the memory before the
// drawing call returns. Depths 1, 4, 8, 16, 24 and 32, BI_RGB (and
// BI_BITFIELDS for 16 and 32).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
constexpr DWORD CBM_INIT = 0x04;
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);

BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* dimension);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// Reads rows [start, start + lines) of the bitmap (rows counted from the
// bottom for a bottom-up info) in the depth info asks for; with bits null and
// a zero biBitCount only the header (and colour table) is filled in. Returns
// the rows copied, 0 on error.
int32_t GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int32_t SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                  UINT usage);
// The colour table of the DIB section selected into dc.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);

// Draws a DIB stretched into the destination rectangle (logical units); the
// source rectangle counts rows from the DIB's bottom-left as the platform
// does. Returns the rows drawn, 0 on error.
int32_t StretchDIBits(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xSource, int32_t ySource,
                      int32_t sourceWidth, int32_t sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                      DWORD rop);
int32_t SetDIBitsToDevice(HDC dc, int32_t x, int32_t y, DWORD width, DWORD height, int32_t xSource, int32_t ySource,
                          UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);

// Bytes of one DIB row.
constexpr DWORD DibRowBytes(LONG width, WORD bitCount)
{
    return ((static_cast<DWORD>(width < 0 ? -width : width) * bitCount + 31) / 32) * 4;
}
