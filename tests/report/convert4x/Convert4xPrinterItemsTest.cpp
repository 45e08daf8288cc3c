// The printer items of a 4.x report: the narrow device mode widened field
// by field as its field bits say, and the names item's three offsets.
#include "report/convert4x/Convert4xPrinterItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace convert4x {
namespace {

// A narrow device mode of `size` bytes naming `fields`, every printer field
// holding a value of its own.
Bytes narrowDevMode4x(uint32_t fields, size_t size)
{
    Bytes bytes(156, 0);
    const std::string device = "Old Printer";
    std::copy(device.begin(), device.end(), bytes.begin());
    const auto put = [&](size_t offset, uint32_t value, size_t width) {
        for (size_t i = 0; i < width; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(40, fields, 4);
    put(44, 2, 2);   // orientation: landscape
    put(46, 9, 2);   // paper size
    put(54, 3, 2);   // copies
    put(68, 1, 2);   // collate
    const std::string form = "Letter Small";
    std::copy(form.begin(), form.end(), bytes.begin() + 70);
    put(104, 24, 4); // bits per pel
    put(152, 77, 4); // panning height
    bytes.resize(size);
    return bytes;
}

TEST(Report4xPrinter, TheNarrowDevModeIsWidenedFieldByField)
{
    struct Case {
        const char* name;
        uint32_t fields;
        size_t size;
        uint32_t wideFields;
        short orientation;
        short paperSize;
        short copies;
        short collate;
        uint32_t bitsPerPel;
        uint32_t panningHeight;
        const char16_t* formName;
    };
    const Case cases[] = {
        {"orientation and paper", DM_ORIENTATION | DM_PAPERSIZE, 156, DM_ORIENTATION | DM_PAPERSIZE, 2, 9, 0, 0, 0, 0,
            u""},
        {"copies, collate and form", DM_COPIES | DM_COLLATE | DM_FORMNAME, 156, DM_COPIES | DM_COLLATE | DM_FORMNAME, 0,
            0, 3, 1, 0, 0, u"Letter Small"},
        {"display fields", DM_BITSPERPEL | DM_PANNINGHEIGHT, 156, DM_BITSPERPEL | DM_PANNINGHEIGHT, 0, 0, 0, 0, 24, 77,
            u""},
        // An older, shorter form holds no panning height: its bit stays off.
        {"short form", DM_ORIENTATION | DM_PANNINGHEIGHT, 120, DM_ORIENTATION, 2, 0, 0, 0, 0, 0, u""},
        {"no fields", 0, 156, 0, 0, 0, 0, 0, 0, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DEVMODEW wide = widenDevMode(narrowDevMode4x(c.fields, c.size));
        EXPECT_EQ(std::u16string(wide.dmDeviceName), u"Old Printer");
        EXPECT_EQ(wide.dmSize, sizeof(DEVMODEW));
        EXPECT_EQ(wide.dmFields, c.wideFields);
        EXPECT_EQ(wide.dmOrientation, c.orientation);
        EXPECT_EQ(wide.dmPaperSize, c.paperSize);
        EXPECT_EQ(wide.dmCopies, c.copies);
        EXPECT_EQ(wide.dmCollate, c.collate);
        EXPECT_EQ(wide.dmBitsPerPel, c.bitsPerPel);
        EXPECT_EQ(wide.dmPanningHeight, c.panningHeight);
        EXPECT_EQ(std::u16string(wide.dmFormName), c.formName);
    }
}

TEST(Report4xPrinter, TheNamesItemGivesDriverDevicePort)
{
    Bytes item = {8, 0, 12, 0, 16, 0, 0, 0};
    for (const char* name : {"drv", "dev", "prt"}) {
        const std::string text(name);
        item.insert(item.end(), text.begin(), text.end());
        item.push_back(0);
    }
    Convert4xPrinterNames names;
    ASSERT_TRUE(printerNamesOf(item, names));
    EXPECT_EQ(names.driver, CString(u"drv"));
    EXPECT_EQ(names.device, CString(u"dev"));
    EXPECT_EQ(names.port, CString(u"prt"));
    // Offsets past the item give empty names; a short item none.
    item = {40, 0, 40, 0, 40, 0, 0, 0};
    ASSERT_TRUE(printerNamesOf(item, names));
    EXPECT_TRUE(names.device.IsEmpty());
    EXPECT_FALSE(printerNamesOf(Bytes(7, 0), names));
}

} // namespace
} // namespace convert4x
