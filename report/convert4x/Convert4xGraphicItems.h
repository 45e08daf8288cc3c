#pragma once
// The graphic object items of a 4.x area as plain values: the object item's
// fifteen words and its kind item, a picture's bitmap gathered from its
// chunks, an OLE object's sub-storage name, a BLOB field picture's field
// name.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class TLVDescriptor;

namespace convert4x {

namespace Tag {
constexpr uint16_t GraphicObject = 0x101B;
constexpr uint16_t Picture = 0x101C;
constexpr uint16_t PictureName = 0x101D;
constexpr uint16_t PictureChunk = 0x101E;
constexpr uint16_t OleObject = 0x1020;
constexpr uint16_t BlobPictureChunk = 0x1021;
constexpr uint16_t OleObjectTrailer = 0x102B;
constexpr uint16_t BlobPicture = 0x1038;
constexpr uint16_t Chart = 0x103A;
constexpr uint16_t ChartTitles = 0x103B;
constexpr uint16_t ChartGraph = 0x103C;
} // namespace Tag

// Every chunk but the last holds this many bytes.
constexpr uint32_t PictureChunkSize = 32767;

struct Convert4xGraphic {
    enum class Kind { Picture, OleObject, BlobPicture, Chart };
    Kind kind = Kind::Picture;
    bool suppressed = false;
    // A BLOB field picture's own size before scaling (each at least 1).
    SIZE naturalSize {1, 1};
    // Left, top, right and bottom croppings.
    RECT cropping {};
    // In the area, right and bottom at least one past left and top, left
    // and top not below 0.
    RECT bounds {};
    // A picture's device-independent bitmap; a BLOB picture's stored bytes.
    std::vector<uint8_t> bits;
    // An OLE object's sub-storage.
    CString storageName;
    // A BLOB field picture's database field ("table.field") and the words
    // that register it with kept saved data.
    CString fieldName;
    uint16_t savedDataWords[2] {};
};

// A chart's layout item: the stored graph's size, whether a second group
// level is charted, the old chart type, the chart data kind and the two
// axis values; whether the item had its full 28 bytes.
struct Convert4xChartLayout {
    uint32_t graphSize = 0;
    bool twoGroupLevels = false;
    uint16_t oldType = 0;
    uint16_t dataKind = 0;
    double axisValues[2] {};
    bool fullLength = false;
};

// The layout item (at least 12 bytes; the axis values 0 when shorter than
// 28); else 14563.
[[nodiscard]] uint32_t Read4xChartLayout(TLVDescriptor& items, Convert4xChartLayout& layout);
// The stored graph, when the layout gives it a size: an item of exactly
// that size, read past. Then the titles item's eight texts.
[[nodiscard]] uint32_t Read4xChartTitles(TLVDescriptor& items, const Convert4xChartLayout& layout,
    std::vector<CString>& titles);

// The object item and its kind item with the items that follow it; 14563
// for a wrong tag, a short item, chunks that do not add up to the total
// size, or a kind that is none of the four. A chart's items are left
// unread (the caller refuses it).
[[nodiscard]] uint32_t Read4xGraphic(TLVDescriptor& items, Convert4xGraphic& graphic);

} // namespace convert4x
