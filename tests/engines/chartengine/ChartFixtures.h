#pragma once
// A fixed data sheet for the engine's tests: three series over four groups.
#include "engines/chartengine/CEGraph.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace charttest {

constexpr double SheetValues[3][4] = {
    {10.0, 40.0, 25.0, 5.0},
    {30.0, 20.0, 35.0, 15.0},
    {15.0, 45.0, 10.0, 30.0},
};

inline void setType(chartengine::CEGraph& graph, int16_t major, int16_t minor)
{
    graph.setGraphWord(chartengine::attr::GraphType, major, 0);
    graph.setGraphWord(chartengine::attr::GraphType, minor, 2);
}

inline void fillSheet(chartengine::CEGraph& graph)
{
    EXPECT_TRUE(graph.resize(3, 4));
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t group = 0; group < 4; ++group)
            EXPECT_TRUE(graph.setValue(row, group, SheetValues[row][group]));
}

// The ink (near-black pixels) of a drawn PNG within a box: how much, and
// how wide and tall its run is.
struct Ink {
    int count = 0;
    int width = 0;
    int height = 0;
};

// Whether the pixel at (x, y) of an RGB24 image is ink: each component
// under `dark` (small text is drawn smoothed, in greys).
inline bool isInk(const unsigned char* data, int stride, int x, int y, uint32_t dark)
{
    uint32_t argb;
    std::memcpy(&argb, data + y * stride + x * 4, 4);
    return (argb & 0xFF) < dark && ((argb >> 8) & 0xFF) < dark && ((argb >> 16) & 0xFF) < dark;
}

// Calls `each(x, y, ink)` for every pixel of the PNG inside the box (cut to the image).
template <typename Each>
void forPixels(const std::string& path, double boxLeft, double boxTop, double boxRight, double boxBottom, Each each,
    uint32_t dark = 0x40)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int right = std::min(width, static_cast<int>(boxRight));
    const int bottom = std::min(height, static_cast<int>(boxBottom));
    for (int y = std::max(0, static_cast<int>(std::ceil(boxTop))); data && y < bottom; ++y)
        for (int x = std::max(0, static_cast<int>(std::ceil(boxLeft))); x < right; ++x)
            each(x, y, isInk(data, stride, x, y, dark));
    cairo_surface_destroy(image);
}

inline Ink inkIn(const std::string& path, double boxLeft, double boxTop, double boxRight, double boxBottom,
    uint32_t dark = 0x40)
{
    Ink ink;
    int left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
    forPixels(path, boxLeft, boxTop, boxRight, boxBottom, [&](int x, int y, bool inked) {
        if (!inked)
            return;
        ++ink.count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }, dark);
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    return ink;
}

} // namespace charttest
