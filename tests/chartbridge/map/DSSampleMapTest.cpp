// The sample map of the amount by country: each country's square is filled
// with the colour of the range its sum falls in, the sums as sqlite3
// computes them from the sample database and the ranges computed here.
#include "tests/chartbridge/map/MapInstanceDoubles.h"

#include "foundation/drawing/CSPort.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

using maptest::FillGrid;
using maptest::MapInstanceTest;

// Country → the sum of quantity × unit price × (1 − discount) of its order lines.
std::map<std::string, double> SqliteSums()
{
    const std::string command = std::string("sqlite3 -separator '|' '") + LUMORA_SAMPLE_DATABASE
        + "' \"select c.country, sum(l.quantity * l.unit_price * (1 - l.discount)) from order_lines l"
          " join orders o on o.order_id = l.order_id join customers c on c.customer_id = o.customer_id"
          " group by c.country\"";
    std::map<std::string, double> sums;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return sums;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        const size_t bar = text.find('|');
        if (bar != std::string::npos)
            sums[text.substr(0, bar)] = std::stod(text.substr(bar + 1));
    }
    pclose(pipe);
    return sums;
}

// Five equal ranges from the least to the greatest sum, black to white.
uint32_t ExpectedColour(double value, double low, double high)
{
    const int32_t range = std::clamp(static_cast<int32_t>((value - low) / (high - low) * 5), 0, 4);
    const auto grey = static_cast<uint32_t>(std::lround(255.0 * range / 4));
    return grey | grey << 8 | grey << 16;
}

TEST_F(MapInstanceTest, TheSampleMapFillsEachCountryByTheRangeOfItsSqliteSum)
{
    const std::map<std::string, double> sums = SqliteSums();
    ASSERT_EQ(sums.size(), 12u) << "sqlite3 and the sample database are needed";
    std::vector<std::pair<CString, std::vector<double>>> rows;
    double low = sums.begin()->second;
    double high = low;
    for (const auto& [country, sum] : sums) {
        rows.push_back({CString(FromUtf8(country).c_str()), {sum}});
        low = std::min(low, sum);
        high = std::max(high, sum);
    }
    FillGrid(grid, {u"Sum of Amount"}, rows);
    style.band = false;
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    control.renderPictures(5760, 4320);
    ASSERT_NE(instance.getFirstMetafile(), nullptr);

    HDC dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 500, 400);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    {
        CSPort port(CDC::FromHandle(dc));
        // The object has the map's aspect (460 by 340 map units).
        const RECT pixels{10, 10, 10 + 460, 10 + 340};
        control.drawMapAndLegend(port, port.unmapRect(pixels, false), &instance);
        const RECT& view = control.controlRect();
        const mapcontrol::MCGeoset sample = mapcontrol::SampleGeoset();
        for (const mapcontrol::MapRegion& region : sample.regions()) {
            double mx = (region.bounds.minX + region.bounds.maxX) / 2.0;
            double my = (region.bounds.minY + region.bounds.maxY) / 2.0;
            float sx = 0;
            float sy = 0;
            control.control().ConvertCoord(sx, sy, mx, my, 2);
            const auto x = static_cast<int32_t>(pixels.left + sx * 460.0 / view.right);
            const auto y = static_cast<int32_t>(pixels.top + sy * 340.0 / view.bottom);
            ASSERT_TRUE(sums.count(region.name)) << region.name;
            EXPECT_EQ(GetPixel(dc, x, y), ExpectedColour(sums.at(region.name), low, high)) << region.name;
        }
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
