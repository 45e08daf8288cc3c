/*
 * Gives drawing tests a white canvas of fixed size whose pixels can be checked without GetPixel.
 * SetUp fixes the display geometry, selects the bitmap into dc and clears it; TearDown undoes this
 * in reverse. The section owns the memory behind bits, which is therefore valid only while bitmap
 * exists.
 */
#pragma once
// A memory context over a 32-bit top-down DIB section, whose pixels the
// tests read straight from the section's memory.
#include "platform/gdi/Gdi.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class CanvasFixture : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 200;
    static constexpr int32_t kHeight = 100;

    void SetUp() override
    {
        SetDisplayGeometry(1920, 1080, 96);
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A negative height puts the top row first, which pixel relies on.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        bits = static_cast<uint32_t*>(memory);
        original = SelectObject(dc, bitmap);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override
    {
        // The bitmap must leave the context before it is deleted.
        SelectObject(dc, original);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The colour at (x, y) as COLORREF, read from the section's memory.
    COLORREF pixel(int32_t x, int32_t y) const
    {
        // Rows of 32-bit pixels need no padding, so the stride is kWidth. Coordinates are not
        // checked. Memory holds 0x00RRGGBB, whereas COLORREF keeps red lowest.
        uint32_t value = bits[y * kWidth + x];
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    static std::filesystem::path artifactPath(const std::string& name)
    {
        std::filesystem::path folder = testpaths::programFolder().parent_path() / "artifacts";
        std::filesystem::create_directories(folder);
        return folder / name;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ original = nullptr;
    uint32_t* bits = nullptr;
};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
