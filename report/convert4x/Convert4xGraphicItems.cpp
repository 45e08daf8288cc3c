/*
 * Decodes the graphic objects of a 4.x area from tagged items that must be read strictly in order.
 * Read4xGraphic reads the object item and lets the next item's tag choose the reader for the rest.
 * A chart is left standing at its own item, where Read4xChartLayout and then Read4xChartTitles can
 * go on; the second needs the graph size found by the first. Item lengths are checked before
 * numbers are taken from them, and the first failure ends the reading, possibly with the result
 * partly filled.
 */
#include "report/convert4x/Convert4xGraphicItems.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xItems.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace convert4x {

namespace {

// The lengths here are minimums, so longer items pass; ChartLayoutLength is the length from which
// the axis values are present.
constexpr size_t GraphicLength = 30;
constexpr size_t PictureLength = 10;
constexpr size_t OleTrailerLength = 6;
constexpr size_t BlobPictureLength = 14;
constexpr size_t ChartLayoutShortest = 12;
constexpr size_t ChartLayoutLength = 28;
constexpr uint16_t NoSecondGroup = 0xFFFF;
constexpr size_t ChartTitleCount = 8;

// `count` chunk items of `tag` appended to `bits`: each but the last of
// the full chunk size, together `total` bytes. Memory grows with the
// chunks read, never with the declared total.
uint32_t readChunks(TLVDescriptor& items, uint16_t tag, uint16_t count, uint32_t total, std::vector<uint8_t>& bits)
{
    // The total must need exactly `count` chunks: three chunks allow 65535 to 98301 bytes. No
    // chunks go only with a total of 0, and a total of 0 only with no chunks.
    if (total > static_cast<uint64_t>(count) * PictureChunkSize
        || (count > 0 && total <= static_cast<uint64_t>(count - 1) * PictureChunkSize))
        return ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; i < count; ++i) {
        Bytes chunk;
        if (const uint32_t status = readItemOf(items, tag, chunk))
            return status;
        // For three chunks and a total of 70000 the sizes are 32767, 32767 and 4466. The check
        // above keeps the last one between 1 and the full chunk size.
        const uint32_t expected = i + 1 < count ? PictureChunkSize : total - (count - 1u) * PictureChunkSize;
        if (chunk.size() != expected)
            return ReportError(Status::InvalidTlvRecord);
        // Growing the vector can throw; the exception becomes a status like every other failure
        // here, and the chunks gathered so far stay in `bits`.
        try {
            bits.insert(bits.end(), chunk.begin(), chunk.end());
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t readPicture(TLVDescriptor& items, const Bytes& picture, Convert4xGraphic& graphic)
{
    if (picture.size() < PictureLength)
        return ReportError(Status::InvalidTlvRecord);
    // The name is read only to get past it to the chunks; the result has no place for it.
    CString name;
    if (const uint32_t status = readTextItem(items, Tag::PictureName, name))
        return status;
    return readChunks(items, Tag::PictureChunk, wordAt(picture, 8), dwordAt(picture, 0), graphic.bits);
}

uint32_t readOleObject(TLVDescriptor& items, const Bytes& name, Convert4xGraphic& graphic)
{
    graphic.storageName = textAt(name, 0);
    // The name is the only link to the object's data, so an item without one is refused.
    if (graphic.storageName.IsEmpty())
        return ReportError(Status::InvalidTlvRecord);
    Bytes trailer;
    if (const uint32_t status = readItemOf(items, Tag::OleObjectTrailer, trailer))
        return status;
    // The trailer must be present and long enough, but none of its values are kept.
    return trailer.size() < OleTrailerLength ? ReportError(Status::InvalidTlvRecord) : Status::Ok;
}

uint32_t readBlobPicture(TLVDescriptor& items, const Bytes& blob, Convert4xGraphic& graphic)
{
    if (blob.size() < BlobPictureLength)
        return ReportError(Status::InvalidTlvRecord);
    graphic.savedDataWords[0] = wordAt(blob, 10);
    graphic.savedDataWords[1] = wordAt(blob, 12);
    uint16_t tag = 0;
    Bytes name;
    if (const uint32_t status = readAnyItem(items, tag, name))
        return status;
    // The tag tells where the name starts: at 0 in the plain item, at 8 in the long one. A long
    // item under 8 bytes falls through to the refusal.
    if (tag == Tag::DatabaseFieldName) {
        graphic.fieldName = textAt(name, 0);
    } else if (tag == Tag::DatabaseFieldNameLong && name.size() >= 8) {
        graphic.fieldName = textAt(name, 8);
    } else {
        return ReportError(Status::InvalidTlvRecord);
    }
    const uint32_t total = dwordAt(blob, 0);
    const uint16_t count = wordAt(blob, 8);
    // readChunks would refuse a total of 0 with a nonzero count, so this case has its own loop.
    // The chunks still have to be consumed, or the next read would meet them; their sizes are not
    // checked.
    if (total == 0) {
        // No picture bytes: the chunks are read past.
        for (uint16_t i = 0; i < count; ++i) {
            Bytes chunk;
            if (const uint32_t status = readItemOf(items, Tag::BlobPictureChunk, chunk))
                return status;
        }
        return Status::Ok;
    }
    return readChunks(items, Tag::BlobPictureChunk, count, total, graphic.bits);
}

double doubleAt(const Bytes& bytes, size_t offset)
{
    // The low half comes first in the item. The bits are copied with memcpy because reading them
    // through a cast pointer would break the aliasing rules.
    const uint64_t bits = static_cast<uint64_t>(dwordAt(bytes, offset)) | static_cast<uint64_t>(dwordAt(bytes, offset + 4)) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

uint32_t Read4xChartLayout(TLVDescriptor& items, Convert4xChartLayout& layout)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Chart, value))
        return status;
    if (value.size() < ChartLayoutShortest)
        return ReportError(Status::InvalidTlvRecord);
    layout = Convert4xChartLayout {};
    layout.fullLength = value.size() == ChartLayoutLength;
    layout.graphSize = dwordAt(value, 0);
    layout.twoGroupLevels = wordAt(value, 6) != NoSecondGroup;
    layout.oldType = wordAt(value, 8);
    layout.dataKind = wordAt(value, 10);
    // An item longer than 28 bytes also gives its axis values, though fullLength is true only for
    // exactly 28.
    if (value.size() >= ChartLayoutLength) {
        layout.axisValues[0] = doubleAt(value, 12);
        layout.axisValues[1] = doubleAt(value, 20);
    }
    return Status::Ok;
}

uint32_t Read4xChartTitles(TLVDescriptor& items, const Convert4xChartLayout& layout, std::vector<CString>& titles)
{
    // With a graph size of 0 no graph item is expected, and the titles item comes next; asking for
    // a graph then would fail on the tag.
    if (layout.graphSize > 0) {
        Bytes graph;
        if (const uint32_t status = readItemOf(items, Tag::ChartGraph, graph))
            return status;
        if (graph.size() != layout.graphSize)
            return ReportError(Status::InvalidTlvRecord);
    }
    Bytes texts;
    if (const uint32_t status = readItemOf(items, Tag::ChartTitles, texts))
        return status;
    titles.clear();
    // The texts stand one after another, each ended by a zero byte, and `at` steps past each zero.
    // For the five bytes A, b, 0, C, 0 it goes 0, 3, 5, then stays at 5, the end, for the
    // remaining titles. A last text without its zero also moves it to the end.
    size_t at = 0;
    for (size_t i = 0; i < ChartTitleCount; ++i) {
        titles.push_back(textAt(texts, at));
        const auto end = std::find(texts.begin() + static_cast<std::ptrdiff_t>(std::min(at, texts.size())), texts.end(), uint8_t(0));
        at = end == texts.end() ? texts.size() : static_cast<size_t>(end - texts.begin()) + 1;
    }
    return Status::Ok;
}

uint32_t Read4xGraphic(TLVDescriptor& items, Convert4xGraphic& graphic)
{
    Bytes object;
    if (const uint32_t status = readItemOf(items, Tag::GraphicObject, object))
        return status;
    // The last word read below starts at 28, so 30 bytes cover every offset used.
    if (object.size() < GraphicLength)
        return ReportError(Status::InvalidTlvRecord);
    graphic = Convert4xGraphic {};
    graphic.suppressed = wordAt(object, 2) != 0;
    graphic.naturalSize = {std::max(signedWordAt(object, 6), 1), std::max(signedWordAt(object, 8), 1)};
    graphic.cropping = {signedWordAt(object, 14), signedWordAt(object, 16), signedWordAt(object, 18),
        signedWordAt(object, 20)};
    const int32_t left = signedWordAt(object, 22);
    const int32_t top = signedWordAt(object, 24);
    graphic.bounds = {std::max(left, 0), std::max(top, 0), std::max(signedWordAt(object, 26), left + 1),
        std::max(signedWordAt(object, 28), top + 1)};

    uint16_t tag = 0;
    uint16_t length = 0;
    // Peeking leaves the item in place. Read4xChartLayout reads the chart item itself, so it must
    // not be consumed here.
    if (const uint32_t status = TLVPeek(items, tag, length))
        return status;
    if (tag == Tag::Chart) {
        graphic.kind = Convert4xGraphic::Kind::Chart;
        return Status::Ok;
    }
    Bytes kind;
    // For the other kinds the item is now consumed, and its bytes go to the reader chosen by the
    // tag. Each reader starts at the item after it.
    if (const uint32_t status = readAnyItem(items, tag, kind))
        return status;
    switch (tag) {
    case Tag::Picture:
        graphic.kind = Convert4xGraphic::Kind::Picture;
        return readPicture(items, kind, graphic);
    case Tag::OleObject:
        graphic.kind = Convert4xGraphic::Kind::OleObject;
        return readOleObject(items, kind, graphic);
    case Tag::BlobPicture:
        graphic.kind = Convert4xGraphic::Kind::BlobPicture;
        return readBlobPicture(items, kind, graphic);
    // Without a known kind there is no telling which items follow, so the reading cannot skip
    // ahead and fails.
    default:
        return ReportError(Status::InvalidTlvRecord);
    }
}

} // namespace convert4x
