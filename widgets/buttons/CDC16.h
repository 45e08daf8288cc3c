#pragma once
// The drawing object of the image buttons: bitmaps with the four standard
// greys drawn in the system colours, disabled bitmaps embossed, one cell
// cut out of a bitmap holding a grid of images, and 3D edges drawn from a
// table of sixteen colours. It draws on a context it does not own.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class CDC;

// Entries of the colour table.
enum CDC16Colour {
    CDC16FaceUp = 0,
    CDC16FacePushed = 1,
    CDC16OuterLight = 2,
    CDC16InnerLight = 3,
    CDC16InnerDark = 4,
    CDC16OuterDark = 5,
    CDC16Frame = 6,
    CDC16Black = 7,
    CDC16ColourCount = 16,
};

// drawImage kinds: the low four bits say what is drawn, the bits above how.
constexpr UINT CDC16TextNoPrefix = 1;
constexpr UINT CDC16Text = 2;
constexpr UINT CDC16BitmapMapped = 3;
constexpr UINT CDC16BitmapUnchanged = 4;
constexpr UINT CDC16Brushed = 0x10;
constexpr UINT CDC16Embossed = 0x20;
constexpr UINT CDC16Silhouette = 0x80;

// drawEdge edges (bits 1 and 2 the outer border, 4 and 8 the inner) and flags.
constexpr UINT CDC16EdgeRaised = 5;
constexpr UINT CDC16EdgeSunken = 10;
constexpr UINT CDC16EdgeBump = 9;
constexpr UINT CDC16EdgeEtched = 6;
constexpr UINT CDC16Left = 0x1;
constexpr UINT CDC16Top = 0x2;
constexpr UINT CDC16Right = 0x4;
constexpr UINT CDC16Bottom = 0x8;
constexpr UINT CDC16AllSides = 0xF;
constexpr UINT CDC16Diagonals = 0x10;
constexpr UINT CDC16DarkFrame = 0x40;
constexpr UINT CDC16NoCorners = 0x80;
constexpr UINT CDC16FillPushed = 0x100;
constexpr UINT CDC16FillUp = 0x200;
constexpr UINT CDC16SystemColours = 0x400;

// getImageRect requests.
constexpr int CDC16CellAtOrigin = 0;
constexpr int CDC16WholeBitmap = 1;
constexpr int CDC16CellInBitmap = 2;

class CDC16 {
public:
    // The first eight entries of the default table: face up and pushed,
    // outer and inner light, inner and outer dark, dark frame, black.
    static void defaultColours(COLORREF colours[CDC16ColourCount]);

    // colours (sixteen, copied) may be null for the default table.
    CDC16(CDC* dc, const COLORREF* colours);
    CDC16(const CDC16&) = delete;
    CDC16& operator=(const CDC16&) = delete;
    virtual ~CDC16() = default;

    // Mode 0 uses the whole bitmap; mode 1 a grid of cells of the size,
    // read row by row, of which `index` is drawn. `extra` is kept, unused.
    void setImageGeometry(int16_t mode, int16_t cellWidth, int16_t cellHeight, int16_t index, int16_t extra);
    // `what`: the cell's size at the origin, the whole bitmap, or the cell's
    // place in the bitmap; the whole bitmap for every request in mode 0.
    void getImageRect(HBITMAP bitmap, RECT* out, int what);
    // A bitmap (kinds 3 and 4) with its top-left corner at `at`.
    void drawImage(const POINT* at, HBITMAP bitmap, UINT kind);
    // A text (kinds 1 and 2, the second underlining the letter after '&') at `at`.
    void drawImage(const POINT* at, LPCWSTR text, UINT kind);
    void drawEdge(RECT* rect, UINT edge, UINT flags);
    // The context drawn on.
    HDC target() const;

private:
    // The source rectangle of the bitmap drawn: the cell, or the whole
    // bitmap, a side over 1024 pixels taken as 16.
    RECT sourceRect(HBITMAP bitmap);
    COLORREF colour(int entry, UINT flags) const;
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF colour);

    CDC* m_dc;
    HINSTANCE m_resources;
    int16_t m_mode = 0;
    int16_t m_cellWidth = 0;
    int16_t m_cellHeight = 0;
    int16_t m_index = 0;
    // Worked out from the index: the cell's column and row, then its origin in the bitmap.
    int16_t m_cellX = 0;
    int16_t m_cellY = 0;
    COLORREF m_colours[CDC16ColourCount];
};
