/*
 * Converts between a picture and a block of three 32-bit fields followed by the metafile's bytes.
 * The encoder answers an empty block when memory runs out, the decoder a status. Decoding tests
 * the length, the mapping mode, the extent and the metafile in that order, and only then copies
 * anything.
 */
#include "foundation/ole/MetafilePictureBlock.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"

#include <new>

namespace MetafilePictureBlock {
namespace {

void put(std::vector<uint8_t>& out, uint32_t value)
{
    // Low byte first whatever the host's byte order: 8 becomes 08 00 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t take(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool isWindowsMetafile(const uint8_t* bytes, size_t count)
{
    // The test is whether GDI can build a metafile from the bytes; the handle serves nothing else
    // and is deleted at once.
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(count), bytes);
    if (!metafile)
        return false;
    DeleteMetaFile(metafile);
    return true;
}

} // namespace

std::vector<uint8_t> encode(const OlePresentation::Picture& picture)
{
    std::vector<uint8_t> block;
    if (picture.format != OlePresentation::FormatMetafilePicture)
        return block;
    try {
        block.reserve(HeaderBytes + picture.bytes.size());
        put(block, MM_ANISOTROPIC);
        put(block, static_cast<uint32_t>(picture.width));
        put(block, static_cast<uint32_t>(picture.height));
        block.insert(block.end(), picture.bytes.begin(), picture.bytes.end());
    } catch (const std::bad_alloc&) {
        // Drops what was already written, so that a caller gets a whole block or an empty one.
        block.clear();
    }
    return block;
}

uint32_t decode(const uint8_t* bytes, size_t count, uint32_t aspect, OlePresentation::Picture& picture)
{
    // The length is compared with the header first because the subtraction is unsigned: 10 - 12
    // would wrap to a huge count.
    if (!bytes || count < HeaderBytes || count - HeaderBytes > OlePresentation::MaxStreamBytes)
        return ReportError(Status::UnrecognizedBitmapFormat);
    const uint32_t mappingMode = take(bytes);
    // The extents are signed: FF FF FF FF reads as -1 and is refused below.
    const auto width = static_cast<int32_t>(take(bytes + 4));
    const auto height = static_cast<int32_t>(take(bytes + 8));
    // Only these two modes give the extents in HIMETRIC, the size the item
    // is laid out by.
    if (mappingMode != MM_ANISOTROPIC && mappingMode != MM_ISOTROPIC)
        return ReportError(Status::NotSupported);
    const uint8_t* metafile = bytes + HeaderBytes;
    const size_t metafileBytes = count - HeaderBytes;
    if (width <= 0 || height <= 0 || !isWindowsMetafile(metafile, metafileBytes))
        return ReportError(Status::UnrecognizedBitmapFormat);
    // Filled aside and moved over at the end, so that a failed copy leaves `picture` untouched.
    OlePresentation::Picture read;
    try {
        read.bytes.assign(metafile, metafile + metafileBytes);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    read.format = OlePresentation::FormatMetafilePicture;
    read.aspect = aspect;
    read.width = width;
    read.height = height;
    picture = std::move(read);
    return Status::Ok;
}

} // namespace MetafilePictureBlock
