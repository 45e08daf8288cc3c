/*
 * Gives tests a drawing surface whose result can be checked in memory. Text is drawn through dc()
 * after selectFont(), and the drawing lands in the DIB section's memory, which pixel(), inkBox()
 * and samePixels() read directly through one shared pointer. clear() wipes that memory to white
 * again without touching the selected font, so one canvas can serve several drawings.
 */
#pragma once
// A memory context over a white 32-bit bitmap whose pixels the tests read,
// with a font of the installed faces selected into it.
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

class TextCanvas {
public:
    TextCanvas(int32_t width, int32_t height) : m_width(width), m_height(height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height makes the bitmap top-down, so row 0 in memory is the top row and
        // pixel() can use y unflipped.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint8_t*>(bits);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, RGB(0, 0, 0));
        clear();
    }

    ~TextCanvas()
    {
        // GDI objects must be out of the context before they are deleted, so the original font and
        // bitmap go back in first. m_oldFont is null if selectFont() was never called.
        if (m_oldFont)
            SelectObject(m_dc, m_oldFont);
        if (m_font)
            DeleteObject(m_font);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    HDC dc() const { return m_dc; }
    bool ready() const { return m_dc && m_bits; }

    // Selects a font of the face with this character height in pixels.
    void selectFont(const char16_t* face, int32_t height, int32_t escapement = 0)
    {
        // A negative height asks for character height rather than cell height. Escapement is in
        // tenths of a degree (900 is a quarter turn) and is passed as orientation too, so glyphs
        // turn with the baseline.
        HFONT font = CreateFontW(-height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
        HGDIOBJ previous = SelectObject(m_dc, font);
        // Only the first call sees the context's original font; later ones get back m_font, which
        // is deleted once the new font has replaced it.
        if (!m_oldFont)
            m_oldFont = previous;
        if (m_font)
            DeleteObject(m_font);
        m_font = font;
    }

    void clear() { std::memset(m_bits, 0xFF, static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4); }

    // 0x00RRGGBB.
    uint32_t pixel(int32_t x, int32_t y) const
    {
        // Rows of 32-bit pixels need no padding, so the stride is m_width * 4. Bytes lie blue,
        // green, red, unused: 10 20 30 FF in hex reads as 0x302010.
        const uint8_t* p =
            m_bits + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
        return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }

    // The smallest rectangle holding every pixel that is not white, empty
    // when there is none; with a colour, every pixel of that colour.
    RECT inkBox(uint32_t color = 0xFFFFFFFF) const
    {
        // Starts inside out so the first match sets all four edges. Right and bottom are
        // exclusive: a single match at (3, 5) gives {3, 5, 4, 6}, so right stays 0 only when
        // nothing matched.
        RECT box{m_width, m_height, 0, 0};
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x = 0; x < m_width; ++x) {
                uint32_t value = pixel(x, y);
                if (color == 0xFFFFFFFF ? value == 0xFFFFFF : value != color)
                    continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        if (box.right == 0)
            return RECT{};
        return box;
    }

    bool samePixels(const TextCanvas& other) const
    {
        // Compares the fourth byte of each pixel too, which pixel() leaves out.
        return m_width == other.m_width && m_height == other.m_height &&
               std::memcmp(m_bits, other.m_bits, static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4) == 0;
    }

    // Keeps the picture as a test artefact in the build tree.
    void save(const std::string& name) const
    {
        std::filesystem::path folder = testpaths::programFolder().parent_path() / "artifacts" / "uniscribe";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        EXPECT_TRUE(WriteDCToPng(m_dc, (folder / (name + ".png")).c_str())) << name;
    }

private:
    int32_t m_width;
    int32_t m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    uint8_t* m_bits = nullptr;
};

// Shared edges count as inside.
inline bool contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
