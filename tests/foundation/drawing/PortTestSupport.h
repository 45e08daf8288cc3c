#pragma once
// Contexts for the drawing port tests: display information contexts at a
// chosen resolution, a memory canvas over a 32-bit top-down DIB section
// whose pixels are read straight from memory, and faces realised on a
// reference port.
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace porttest {

inline constexpr COLORREF White = RGB(255, 255, 255);

// Contexts made while it lives have `pixelsPerInch`; the standard display
// comes back afterwards.
class DisplayResolution {
public:
    explicit DisplayResolution(int32_t pixelsPerInch) { SetDisplayGeometry(1920, 1080, pixelsPerInch); }
    ~DisplayResolution() { SetDisplayGeometry(1920, 1080, 96); }
    DisplayResolution(const DisplayResolution&) = delete;
    DisplayResolution& operator=(const DisplayResolution&) = delete;
};

// A display information context at the resolution, owned by the CDC.
inline std::unique_ptr<CDC> displayIC(int32_t pixelsPerInch)
{
    DisplayResolution resolution(pixelsPerInch);
    auto dc = std::make_unique<CDC>();
    if (!dc->CreateIC(u"DISPLAY", nullptr, nullptr, nullptr))
        return nullptr;
    return dc;
}

// A white memory canvas at 96 pixels per inch.
class Canvas {
public:
    Canvas(int32_t width, int32_t height) : m_width(width), m_height(height)
    {
        SetDisplayGeometry(1920, 1080, 96);
        if (!m_dc.CreateCompatibleDC(nullptr))
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        m_bitmap = CreateDIBSection(m_dc.m_hDC, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        if (!m_bitmap)
            return;
        m_bits = static_cast<uint32_t*>(memory);
        m_original = SelectObject(m_dc.m_hDC, m_bitmap);
        RECT all{0, 0, width, height};
        FillRect(m_dc.m_hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        if (m_original)
            SelectObject(m_dc.m_hDC, m_original);
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ready() const { return m_bits != nullptr; }
    CDC& dc() { return m_dc; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    COLORREF pixel(int32_t x, int32_t y) const
    {
        uint32_t value = m_bits[y * m_width + x];
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    // The smallest rectangle holding every pixel that is not white; empty
    // when all are.
    RECT inkBounds(const RECT& within) const
    {
        RECT bounds{within.right, within.bottom, within.left, within.top};
        for (int32_t y = within.top; y < within.bottom; ++y)
            for (int32_t x = within.left; x < within.right; ++x)
                if (pixel(x, y) != White) {
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
        return bounds.left < bounds.right ? bounds : RECT{};
    }
    int32_t inkCount(const RECT& within) const
    {
        int32_t count = 0;
        for (int32_t y = within.top; y < within.bottom; ++y)
            for (int32_t x = within.left; x < within.right; ++x)
                count += pixel(x, y) != White ? 1 : 0;
        return count;
    }
    void clear()
    {
        RECT all{0, 0, m_width, m_height};
        FillRect(m_dc.m_hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

private:
    int32_t m_width;
    int32_t m_height;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_original = nullptr;
    uint32_t* m_bits = nullptr;
};

inline std::filesystem::path artifactPath(const std::string& name)
{
    std::filesystem::path folder = testpaths::programFolder().parent_path() / "artifacts";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// A face with one font of `size` twips realised on `reference`; null when
// it cannot be realised.
inline LogicalFont* realizedFont(TypeFace& face, CSPort& reference, int32_t size, uint16_t weight = 400)
{
    LogicalFont* font = face.addFont(size, 0, 0, 0, weight);
    return font && font->realize(reference) ? font : nullptr;
}

} // namespace porttest
