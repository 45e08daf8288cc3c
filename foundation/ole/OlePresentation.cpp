/*
 * Turns a cached picture into the bytes of a presentation stream and back, carries them to and
 * from an item's storage, and draws them. Writing lays the picture out in memory and stores it
 * with one call. Reading loads the stream whole and then decodes it through a cursor that checks
 * every field against the bytes left. Drawing picks its GDI path by the picture's format. Storage
 * and layout failures come back as status codes, drawing failures as false.
 */
#include "foundation/ole/OlePresentation.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/storage/StorageApi.h"

#include <cstring>

namespace OlePresentation {
namespace {

constexpr uint32_t NamedFormatMarker = 0xFFFFFFFF;
constexpr uint32_t NoTargetDevice = 4;
constexpr uint32_t AllIndexes = 0xFFFFFFFF;
// Structured storage demands exclusive sharing for the streams of a storage, so both modes carry
// it.
constexpr DWORD CreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD ReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// The depth hint that asks bitmaps for halftoning.
constexpr WORD HalftoneDepth = 24;

void put(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads little-endian fields, refusing any that would pass the end.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t count) : m_bytes(bytes), m_count(count) {}

    bool take(uint32_t& value)
    {
        // m_at never passes m_count, so this subtraction cannot wrap. Comparing what is left,
        // rather than m_at + count with the end, also keeps a huge count in skip from overflowing.
        if (m_count - m_at < 4)
            return false;
        value = 0;
        // Builds the value from its highest byte down: 2C 01 00 00 gives 300.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | m_bytes[m_at + i];
        m_at += 4;
        return true;
    }
    bool skip(size_t count)
    {
        if (m_count - m_at < count)
            return false;
        m_at += count;
        return true;
    }
    size_t left() const { return m_count - m_at; }
    const uint8_t* here() const { return m_bytes + m_at; }

private:
    const uint8_t* m_bytes;
    size_t m_count;
    size_t m_at = 0;
};

uint32_t damaged()
{
    return ReportError(Status::UnrecognizedBitmapFormat);
}

bool drawDIB(HDC dc, const RECT& rect, const Picture& picture)
{
    HGLOBAL block = GlobalBlockOf(picture.bytes.data(), picture.bytes.size());
    if (!block)
        return false;
    CSDIB dib;
    // The block is freed here only when the DIB refuses it; once attached it is left to the DIB.
    if (!dib.attachGlobal(block)) {
        GlobalFree(block);
        return false;
    }
    return dib.draw(dc, rect, HalftoneDepth);
}

// Takes over `metafile` and deletes it whether or not it played, so a caller can pass a fresh
// handle straight in. Null, from bits GDI could not convert, draws nothing.
bool drawMetafile(HDC dc, const RECT& rect, HENHMETAFILE metafile)
{
    if (!metafile)
        return false;
    const bool drawn = PlayEnhMetaFile(dc, metafile, &rect) != FALSE;
    DeleteEnhMetaFile(metafile);
    return drawn;
}

} // namespace

std::vector<uint8_t> encode(const Picture& picture)
{
    std::vector<uint8_t> out;
    // The ten fields before the picture take 40 bytes, so this reserve spares the appends any
    // regrowth.
    out.reserve(44 + picture.bytes.size());
    put(out, NamedFormatMarker);
    put(out, picture.format);
    put(out, NoTargetDevice);
    put(out, picture.aspect);
    put(out, AllIndexes);
    // The advise flags and the reserved field, both zero; decode reads past them without looking
    // at their values.
    put(out, 0);
    put(out, 0);
    put(out, static_cast<uint32_t>(picture.width));
    put(out, static_cast<uint32_t>(picture.height));
    put(out, static_cast<uint32_t>(picture.bytes.size()));
    out.insert(out.end(), picture.bytes.begin(), picture.bytes.end());
    return out;
}

uint32_t decode(const uint8_t* bytes, size_t count, Picture& picture)
{
    Cursor cursor(bytes, count);
    uint32_t marker = 0;
    if (!cursor.take(marker))
        return damaged();
    // Only the marker announces a format number. A stream that starts with 0, for no picture, ends
    // here as not supported rather than damaged.
    if (marker != NamedFormatMarker)
        return ReportError(Status::NotSupported);
    uint32_t format = 0;
    // A size of 4 means no target device and skips nothing; 60 skips 56 bytes. It is tested
    // against 4 first, since the unsigned subtraction would wrap for anything less.
    uint32_t targetSize = 0;
    if (!cursor.take(format) || !cursor.take(targetSize))
        return damaged();
    if (format != FormatDIB && format != FormatMetafilePicture && format != FormatEnhancedMetafile)
        return ReportError(Status::NotSupported);
    // The target device's size counts its own four bytes.
    if (targetSize < NoTargetDevice || !cursor.skip(targetSize - NoTargetDevice))
        return damaged();
    uint32_t aspect = 0;
    uint32_t index = 0;
    uint32_t advise = 0;
    uint32_t reserved = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t size = 0;
    if (!cursor.take(aspect) || !cursor.take(index) || !cursor.take(advise) || !cursor.take(reserved)
        || !cursor.take(width) || !cursor.take(height) || !cursor.take(size))
        return damaged();
    // The count must fit both the limit and the bytes that are left; bytes after the picture are
    // ignored.
    if (size > MaxStreamBytes || size > cursor.left())
        return damaged();
    // Every refusal lies above, so a refused stream leaves `picture` as it was.
    picture.format = format;
    picture.aspect = aspect;
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    picture.bytes.assign(cursor.here(), cursor.here() + size);
    return Status::Ok;
}

uint32_t write(IStorage* storage, const Picture& picture, const char16_t* name)
{
    if (!storage)
        return ReportError(Status::NotSupported);
    ComPtr<IStream> stream;
    HRESULT result = storage->CreateStream(name, CreateMode, 0, 0, stream.out());
    if (FAILED(result))
        return StatusFromOleResult(result);
    const std::vector<uint8_t> bytes = encode(picture);
    ULONG written = 0;
    result = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (FAILED(result))
        return StatusFromOleResult(result);
    // A stream may take fewer bytes than asked and still answer success, so the count is compared
    // as well.
    return written == bytes.size() ? Status::Ok : ReportError(Status::NoSystemResources);
}

uint32_t read(IStorage* storage, Picture& picture, const char16_t* name)
{
    if (!storage)
        return ReportError(Status::NotSupported);
    ComPtr<IStream> stream;
    HRESULT result = storage->OpenStream(name, nullptr, ReadMode, 0, stream.out());
    // Any failure to open the stream, not only a missing one, is reported as no supported
    // presentation.
    if (FAILED(result))
        return ReportError(Status::NotSupported);
    STATSTG stat{};
    // STATFLAG_NONAME leaves the name out, which would otherwise have to be freed here.
    result = stream->Stat(&stat, STATFLAG_NONAME);
    // Tested before the resize, so no oversized stream is allocated for, and the size surely fits
    // the ULONG of the read.
    if (FAILED(result) || stat.cbSize.QuadPart > MaxStreamBytes)
        return FAILED(result) ? StatusFromOleResult(result) : damaged();
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ULONG got = 0;
    result = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    if (FAILED(result))
        return StatusFromOleResult(result);
    // Decodes only the bytes really read: a stream that ends early is found damaged instead of
    // being filled up with the zeros of the resize.
    return decode(bytes.data(), got, picture);
}

bool draw(HDC dc, const RECT& rect, const Picture& picture)
{
    if (!dc || picture.bytes.empty())
        return false;
    const UINT size = static_cast<UINT>(picture.bytes.size());
    switch (picture.format) {
    case FormatDIB:
        return drawDIB(dc, rect, picture);
    case FormatEnhancedMetafile:
        return drawMetafile(dc, rect, SetEnhMetaFileBits(size, picture.bytes.data()));
    case FormatMetafilePicture: {
        // The bits of a Windows metafile do not tell the size of the picture, so the mapping mode
        // and the HIMETRIC extent go along in the frame. The bits are passed on their own, so the
        // frame names no metafile handle.
        const METAFILEPICT frame{MM_ANISOTROPIC, picture.width, picture.height, nullptr};
        return drawMetafile(dc, rect, SetWinMetaFileBits(size, picture.bytes.data(), nullptr, &frame));
    }
    default:
        return false;
    }
}

} // namespace OlePresentation
