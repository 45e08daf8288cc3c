/*
 * Keeps one packed bitmap in a global memory block and checks, measures, draws, compresses, saves
 * and builds such blocks. attachGlobal is the gate: a block becomes the object's own after its
 * header, its extent and the picture limits have been checked there, and fromDIBSection and
 * loadFromFile build a block and pass it through the same gate. The other methods rely on those
 * checks: they lock the block for the length of the call, copy the header out and find the rows
 * behind the 40-byte header and the colour table. The picture limits are shared by the whole
 * process.
 */
#include "foundation/images/CSDIB.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/images/CSStretchModeScope.h"
#include "foundation/utilities/OsVersion.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"

#include <cstring>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CSDIB, CObject)

namespace {

constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t FileHeaderBytes = 14;
// Metres per inch as the resolution fix rounds them.
constexpr double InchesPerMetre = 0.025403;

// The block's bytes while the object lives.
class LockedBlock {
public:
    // A null handle and a failed lock both end as null bytes(), so one test of bytes() covers the
    // two cases.
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_bytes(block ? GlobalLock(block) : nullptr) {}
    ~LockedBlock()
    {
        // Unlocks when the lock succeeded, which keeps the block's lock count balanced.
        if (m_bytes)
            GlobalUnlock(m_block);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    uint8_t* bytes() const { return static_cast<uint8_t*>(m_bytes); }
    // GlobalSize may report more than was asked for at allocation, so this is an upper bound for
    // the bitmap's bytes, not their exact length.
    size_t size() const { return m_block ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    void* m_bytes;
};

uint32_t HeaderSize(const void* header)
{
    uint32_t size = 0;
    // Copied byte by byte because the header need not be aligned: in a BMP file it starts at
    // offset 14.
    std::memcpy(&size, header, sizeof size);
    return size;
}

// The fields of a 12-byte core header.
struct CoreHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
};

CoreHeader ReadCoreHeader(const uint8_t* bytes)
{
    // Builds each word from two bytes, low byte first: 0x40 0x01 at offset 4 is 0x0140, a width of
    // 320.
    auto word = [bytes](int at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    return CoreHeader{word(4), word(6), word(8), word(10)};
}

// Needs 40 readable bytes. isValidDIB tests the size before it calls this, and attached blocks
// have passed that test.
BITMAPINFOHEADER InfoHeader(const uint8_t* bytes)
{
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

// The screen's resolution, read once.
POINT ScreenDpi()
{
    // The static is initialised once, on the first call; a later change of the screen's resolution
    // is not noticed by this process.
    static const POINT dpi = [] {
        HDC screen = CreateCompatibleDC(nullptr);
        POINT value{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
        DeleteDC(screen);
        // A missing value becomes 96. getSizeInTwips may divide by these numbers, so they must not
        // be 0.
        if (value.x <= 0)
            value.x = 96;
        if (value.y <= 0)
            value.y = 96;
        return value;
    }();
    return dpi;
}

int32_t DpiOf(LONG pixelsPerMetre)
{
    // Adding 0.5 before the cut rounds to the nearest value: 3780 pixels per metre give 96.02 and
    // so 96. The smallest value that counts as 72 dpi is 2815 (71.51); 2814 gives 71.
    return static_cast<int32_t>(pixelsPerMetre * InchesPerMetre + 0.5);
}

void FixResolution(BITMAPINFOHEADER& header)
{
    // Each axis is repaired on its own. With a 96 dpi screen an unset value becomes 3779 (96 /
    // 0.025403 = 3779.08), which DpiOf turns back into 96. Negative values also fall below 72 and
    // are replaced.
    const POINT screen = ScreenDpi();
    if (DpiOf(header.biXPelsPerMeter) < 72)
        header.biXPelsPerMeter = static_cast<LONG>(screen.x / InchesPerMetre + 0.5);
    if (DpiOf(header.biYPelsPerMeter) < 72)
        header.biYPelsPerMeter = static_cast<LONG>(screen.y / InchesPerMetre + 0.5);
}

uint64_t RowBytes(uint64_t width, uint32_t bitCount)
{
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 words, 32 bytes. The 64-bit width makes the product 64-bit too.
    return (bitCount * width + 31) / 32 * 4;
}

} // namespace

namespace {

images::DecodeLimits& PictureLimits()
{
    // Being local to the function, the object is built on first use, so even a static initialiser
    // elsewhere can ask for the limits.
    static images::DecodeLimits limits;
    return limits;
}

} // namespace

const images::DecodeLimits& CSDIB::pictureLimits()
{
    return PictureLimits();
}

void CSDIB::setPictureLimits(const images::DecodeLimits& limits)
{
    // Assigns in place, so references handed out by pictureLimits() see the new values. Blocks
    // already attached are not checked again.
    PictureLimits() = limits;
}

CSDIB::~CSDIB()
{
    if (m_block)
        GlobalFree(m_block);
}

uint32_t CSDIB::colourTableEntries(const BITMAPINFOHEADER& header)
{
    // Returned as it stands, without a bound. FitsBlock limits it for blocks that come in through
    // attachGlobal.
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    // The three masks are 4 bytes each, like colour table entries, so the callers' "entries * 4"
    // skips 12 bytes of masks with the same sum as a palette.
    case 16:
    case 32:
        return header.biCompression == BI_BITFIELDS ? 3 : 0;
    default:
        return 0;
    }
}

uint32_t CSDIB::imageSize(BITMAPINFOHEADER& header)
{
    if (header.biSizeImage == 0) {
        // Widened to 64 bits before the sign changes, because the lowest 32-bit height has no
        // positive counterpart in 32 bits.
        const uint64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
        const uint64_t size = RowBytes(static_cast<uint32_t>(header.biWidth), header.biBitCount) * rows;
        // Too large a size is held at UINT32_MAX instead of wrapping to a small one. An 8-bit
        // bitmap of 100 by 50 gives 100 * 50 = 5000.
        header.biSizeImage = size > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(size);
    }
    return header.biSizeImage;
}

bool CSDIB::isValidDIB(const void* header, size_t bytes)
{
    // Twelve bytes are the smaller header and also cover the read of the size word that follows.
    if (bytes < CoreHeaderBytes)
        return false;
    const auto* at = static_cast<const uint8_t*>(header);
    const uint32_t size = HeaderSize(header);
    if (size == CoreHeaderBytes) {
        const CoreHeader core = ReadCoreHeader(at);
        // Looks at the header alone; whether table and rows fit in the block is FitsBlock's
        // question.
        return core.width > 0 && core.height > 0 && core.planes == 1 &&
               (core.bitCount == 1 || core.bitCount == 4 || core.bitCount == 8 || core.bitCount == 24);
    }
    // Just the 40-byte form passes, not longer headers, since the other methods look for the
    // colour table at offset 40.
    if (size != InfoHeaderBytes || bytes < InfoHeaderBytes)
        return false;
    const BITMAPINFOHEADER info = InfoHeader(at);
    // A negative height is let through: it marks a bitmap whose rows run from the top down.
    if (info.biWidth < 1 || info.biHeight == 0 || info.biPlanes != 1)
        return false;
    switch (info.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // The compression must suit the depth: RLE8 needs 8 bits, RLE4 needs 4, and bit fields need 16
    // or 32. A 24-bit bitmap can therefore be BI_RGB and nothing else.
    switch (info.biCompression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return info.biBitCount == 8;
    case BI_RLE4:
        return info.biBitCount == 4;
    case BI_BITFIELDS:
        return info.biBitCount == 16 || info.biBitCount == 32;
    default:
        return false;
    }
}

namespace {

// Whether the colour table and the rows the header announces lie inside the
// block, reckoned in 64 bits so that no header can wrap them around.
bool FitsBlock(const uint8_t* bytes, size_t size)
{
    // Runs after isValidDIB, which guarantees that the header can be read and that the width is
    // positive; the casts to unsigned below depend on that.
    const uint32_t headerSize = HeaderSize(bytes);
    if (headerSize == CoreHeaderBytes) {
        const CoreHeader core = ReadCoreHeader(bytes);
        const images::DecodeLimits& limits = CSDIB::pictureLimits();
        // The byte limit is reckoned at 4 bytes a pixel whatever the depth: a 1-bit bitmap of 1000
        // by 1000 has 128,000 bytes of rows but counts as 4,000,000.
        if (core.width > limits.maxWidth || core.height > limits.maxHeight ||
            uint64_t{core.width} * core.height * 4 > limits.maxBitmapBytes)
            return false;
        // A core header is followed by 3-byte colours, one for each value a pixel can have: 256 *
        // 3 = 768 bytes at 8 bits, and none at 24.
        const uint64_t entries = core.bitCount <= 8 ? uint64_t{1} << core.bitCount : 0;
        return CoreHeaderBytes + entries * 3 + RowBytes(core.width, core.bitCount) * core.height <= size;
    }
    const BITMAPINFOHEADER info = InfoHeader(bytes);
    const uint64_t entries = CSDIB::colourTableEntries(info);
    // A palette may not be longer than the depth can index, so at most 16 entries at 4 bits.
    // Deeper bitmaps are held to 256 by the next test.
    if (info.biBitCount <= 8 && entries > (uint64_t{1} << info.biBitCount))
        return false;
    if (entries > 256)
        return false;
    const uint64_t rows = info.biHeight < 0 ? -static_cast<int64_t>(info.biHeight) : info.biHeight;
    const images::DecodeLimits& limits = CSDIB::pictureLimits();
    if (static_cast<uint64_t>(info.biWidth) > limits.maxWidth || rows > limits.maxHeight ||
        static_cast<uint64_t>(info.biWidth) * rows * 4 > limits.maxBitmapBytes)
        return false;
    const uint64_t rowsBytes = RowBytes(static_cast<uint32_t>(info.biWidth), info.biBitCount) * rows;
    const bool compressed = info.biCompression == BI_RLE8 || info.biCompression == BI_RLE4;
    // The length of RLE data can't be worked out from width and height, so the header has to state
    // it. Top-down RLE is refused because the format allows compression for bottom-up bitmaps
    // only.
    if (compressed && (info.biSizeImage == 0 || info.biHeight < 0))
        return false;
    // Drawing reads every row, so a stated size smaller than the rows is refused; 0 is allowed and
    // means that the size follows from the dimensions.
    if (!compressed && info.biSizeImage != 0 && info.biSizeImage < rowsBytes)
        return false;
    // The image size is what saving and copying take, so it must fit too.
    const uint64_t image = compressed || info.biSizeImage > rowsBytes ? info.biSizeImage : rowsBytes;
    // For an 8-bit bitmap of 100 by 50 with a full palette the block needs 40 + 1024 + 5000 = 6064
    // bytes.
    return InfoHeaderBytes + entries * 4 + image <= size;
}

} // namespace

bool CSDIB::attachGlobal(HGLOBAL block)
{
    {
        LockedBlock locked(block);
        // The order matters: isValidDIB makes sure the header is there before FitsBlock reads it.
        // Nothing has been written yet, so a refused block goes back unchanged.
        if (!locked.bytes() || !isValidDIB(locked.bytes(), locked.size()) || !FitsBlock(locked.bytes(), locked.size()))
            return false;
        // A core header has no resolution fields. For the other form the repaired header is
        // written back into the block itself.
        if (HeaderSize(locked.bytes()) == InfoHeaderBytes) {
            BITMAPINFOHEADER header = InfoHeader(locked.bytes());
            FixResolution(header);
            std::memcpy(locked.bytes(), &header, sizeof header);
        }
    }
    // Attaching the block that is already held must not free it, hence the comparison.
    if (m_block && m_block != block)
        GlobalFree(m_block);
    m_block = block;
    return true;
}

HGLOBAL CSDIB::detach()
{
    HGLOBAL block = m_block;
    // Clearing the handle keeps the destructor from freeing a block that now belongs to the
    // caller.
    m_block = nullptr;
    return block;
}

HGLOBAL CSDIB::copyGlobal() const
{
    LockedBlock source(m_block);
    if (!source.bytes())
        return nullptr;
    // Copies the whole block, including bytes beyond the bitmap. Both locks end on return, so the
    // caller gets an unlocked block.
    HGLOBAL copy = GlobalAlloc(GHND, source.size());
    if (!copy)
        return nullptr;
    LockedBlock target(copy);
    std::memcpy(target.bytes(), source.bytes(), source.size());
    return copy;
}

WORD CSDIB::getBitCount() const
{
    LockedBlock locked(m_block);
    if (!locked.bytes())
        return 0;
    // The two header forms keep the bit count at different offsets, so the form is settled first.
    if (HeaderSize(locked.bytes()) == CoreHeaderBytes) {
        return ReadCoreHeader(locked.bytes()).bitCount;
    }
    return InfoHeader(locked.bytes()).biBitCount;
}

SIZE CSDIB::getSizeInTwips() const
{
    LockedBlock locked(m_block);
    if (!locked.bytes() || HeaderSize(locked.bytes()) != InfoHeaderBytes)
        return SIZE{0, 0};
    const BITMAPINFOHEADER header = InfoHeader(locked.bytes());
    const POINT screen = ScreenDpi();
    int32_t dpiX = DpiOf(header.biXPelsPerMeter);
    int32_t dpiY = DpiOf(header.biYPelsPerMeter);
    if (dpiX < 72)
        dpiX = screen.x;
    if (dpiY < 72)
        dpiY = screen.y;
    const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    // There are 1440 twips to an inch: 192 pixels at 96 dpi are 192 * 1440 / 96 = 2880. The
    // product is 64-bit because widths above 1,491,308 would overflow 32 bits.
    return SIZE{static_cast<LONG>(int64_t{header.biWidth} * 1440 / dpiX), static_cast<LONG>(rows * 1440 / dpiY)};
}

bool CSDIB::draw(HDC dc, const RECT& rect, WORD depthHint) const
{
    LockedBlock locked(m_block);
    if (!locked.bytes() || HeaderSize(locked.bytes()) != InfoHeaderBytes)
        return false;
    BITMAPINFOHEADER header = InfoHeader(locked.bytes());
    const int32_t width = header.biWidth;
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const int32_t destinationWidth = rect.right - rect.left;
    const int32_t destinationHeight = rect.bottom - rect.top;
    // An empty source or target counts as drawn. Negative extents are passed on, and StretchDIBits
    // mirrors the picture for them.
    if (width == 0 || height == 0 || destinationWidth == 0 || destinationHeight == 0)
        return true;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(locked.bytes());
    // With a full 8-bit palette the rows start at 40 + 256 * 4 = 1064.
    const uint8_t* bits = locked.bytes() + InfoHeaderBytes + colourTableEntries(header) * 4;
    // On Windows NT the first attempt must copy at least one row. If it does not, its scope ends
    // at the brace and the drawing is tried again with the scope's last argument set to true, the
    // way other systems start. In that second attempt a result of 0 still counts as success and
    // GDI_ERROR alone fails.
    if (IsWindowsNT()) {
        CSStretchModeScope scope(dc, rect.left, rect.top, depthHint, false);
        if (StretchDIBits(dc, rect.left, rect.top, destinationWidth, destinationHeight, 0, 0, width, height, bits,
                          info, DIB_RGB_COLORS, SRCCOPY) > 0)
            return true;
    }
    CSStretchModeScope scope(dc, rect.left, rect.top, depthHint, true);
    return StretchDIBits(dc, rect.left, rect.top, destinationWidth, destinationHeight, 0, 0, width, height, bits, info,
                         DIB_RGB_COLORS, SRCCOPY) != static_cast<int32_t>(GDI_ERROR);
}

namespace {

// The RLE8 stream of rows of `width` bytes each `stride` apart; stops once
// the output reaches `limit` (then it is no smaller than the rows).
void EncodeRle8(const uint8_t* rows, uint32_t width, uint32_t stride, uint32_t rowCount, size_t limit,
                std::vector<uint8_t>& out)
{
    // The limit is tested between rows, so the output can pass it by one row; compressRLE8
    // reserves room for that.
    for (uint32_t r = 0; r < rowCount && out.size() < limit; ++r) {
        const uint8_t* row = rows + static_cast<size_t>(r) * stride;
        // A pixel beyond the row equals no byte.
        auto pixel = [&](uint32_t i) { return i < width ? static_cast<int32_t>(row[i]) : 256; };
        uint32_t i = 0;
        while (i < width) {
            // A run is a count and a value. The count must fit in a byte, so 300 equal pixels
            // become (255, v) and (45, v). The value 256 beyond the row ends a run at the row's
            // edge.
            if (pixel(i) == pixel(i + 1)) {
                uint32_t n = 2;
                while (pixel(i + n) == pixel(i) && n < 255)
                    ++n;
                out.push_back(static_cast<uint8_t>(n));
                out.push_back(row[i]);
                i += n;
            } else if (pixel(i + 2) == pixel(i + 1)) {
                // A lone pixel before a run goes out as a run of one. The last pixel of a row
                // lands here too, because the two positions after it both read 256.
                out.push_back(1);
                out.push_back(row[i]);
                i += 1;
            } else if (pixel(i + 3) == pixel(i + 2)) {
                // Two single pixels go out as two runs of one: a literal of two is impossible,
                // since a 0 followed by 0, 1 or 2 is an escape code in RLE8.
                out.push_back(1);
                out.push_back(row[i]);
                out.push_back(1);
                out.push_back(row[i + 1]);
                i += 2;
            } else {
                // At least three pixels are left here. The literal grows in steps of two until an
                // equal pair follows or the count reaches 254.
                uint32_t n = 4;
                while (n < 254 && pixel(i + n) != pixel(i + n + 1))
                    n += 2;
                // The even count may reach one past the row and is then cut by one. For the row 1
                // 2 3 4 5, n grows from 4 to 6 and is cut to 5, which gives 0 5 1 2 3 4 5 and a
                // padding 0.
                if (i + n - 1 >= width)
                    n -= 1;
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(n));
                out.insert(out.end(), row + i, row + i + n);
                // Literals must fill whole 16-bit words, so an odd one gets a zero byte that the
                // count leaves out.
                if (n % 2 == 1)
                    out.push_back(0);
                i += n;
            }
        }
        // The pair 0 0 ends a row, and 0 1 after the loop ends the bitmap.
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
}

} // namespace

uint32_t CSDIB::compressRLE8()
{
    LockedBlock locked(m_block);
    if (!locked.bytes())
        return ReportError(Status::InvalidFileHandle);
    if (HeaderSize(locked.bytes()) != InfoHeaderBytes)
        return ReportError(Status::NotSupported);
    BITMAPINFOHEADER header = InfoHeader(locked.bytes());
    // Refuses a bitmap that is compressed already, so a second call reports NotSupported. Top-down
    // rows are refused because RLE8 data is bottom-up.
    if (header.biBitCount != 8 || header.biCompression != BI_RGB || header.biHeight < 0)
        return ReportError(Status::NotSupported);
    const uint32_t size = imageSize(header);
    const auto width = static_cast<uint32_t>(header.biWidth);
    const auto stride = static_cast<uint32_t>(RowBytes(width, 8));
    std::vector<uint8_t> out;
    try {
        // Enough for the worst case: the rows before the last stay below size, one more row takes
        // at most 2 bytes a pixel and its end mark 2, and the final mark 2. The vector so has no
        // need to grow outside this try block.
        out.reserve(static_cast<size_t>(size) + 2 * static_cast<size_t>(width) + 4);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    uint8_t* bits = locked.bytes() + InfoHeaderBytes + colourTableEntries(header) * 4;
    EncodeRle8(bits, width, stride, static_cast<uint32_t>(header.biHeight), size, out);
    // Not smaller, or encoding stopped early: the bitmap stays as it was, and that is a success.
    if (out.size() >= size)
        return Status::Ok;
    // The shorter data overwrites the start of the rows. The block keeps its size, and biSizeImage
    // says how much of it counts from now on.
    std::memcpy(bits, out.data(), out.size());
    header.biCompression = BI_RLE8;
    header.biSizeImage = static_cast<DWORD>(out.size());
    std::memcpy(locked.bytes(), &header, sizeof header);
    return Status::Ok;
}

void CSDIB::saveAsBmp(const CString& fileName) const
{
    if (fileName.IsEmpty())
        return;
    LockedBlock locked(m_block);
    if (!locked.bytes() || HeaderSize(locked.bytes()) != InfoHeaderBytes)
        return;
    BITMAPINFOHEADER header = InfoHeader(locked.bytes());
    const uint32_t tableBytes = colourTableEntries(header) * 4;
    // Fills in the size in the local copy; the header written to the file comes from the block and
    // keeps its own value.
    const uint32_t image = imageSize(header);
    CSFile file;
    if (file.open(fileName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive) != Status::Ok) {
        ClearCurrentError();
        return;
    }
    // The offset counts from the start of the file: 40 + 1024 + 14 = 1078 for a full 8-bit
    // palette.
    const uint32_t bitsOffset = header.biSize + tableBytes + FileHeaderBytes;
    uint8_t fileHeader[FileHeaderBytes] = {'B', 'M'};
    const uint32_t fileSize = bitsOffset + image;
    // Writes both numbers low byte first, so 1078 (0x436) becomes 36 04 00 00. Bytes 6 to 9
    // between them stay zero.
    for (int i = 0; i < 4; ++i) {
        fileHeader[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        fileHeader[10 + i] = static_cast<uint8_t>(bitsOffset >> (8 * i));
    }
    if (file.write(fileHeader, FileHeaderBytes) == Status::Ok &&
        file.write(locked.bytes(), InfoHeaderBytes + tableBytes) == Status::Ok)
        (void)file.write(locked.bytes() + InfoHeaderBytes + tableBytes, image);
    (void)file.close();
    ClearCurrentError();
}

uint32_t CSDIB::fromDIBSection(HBITMAP bitmap)
{
    DIBSECTION section{};
    // GetObjectW fills the full DIBSECTION just for a DIB section; for a device-dependent bitmap
    // it returns a smaller size, and there would be no bits to copy.
    if (GetObjectW(bitmap, sizeof section, &section) != static_cast<int32_t>(sizeof section) || !section.dsBm.bmBits)
        return ReportError(Status::NotSupported);
    BITMAPINFOHEADER header = section.dsBmih;
    const uint32_t entries = colourTableEntries(header);
    // imageSize also stores the size in header, and the copy of the rows further down takes its
    // length from there.
    const uint64_t total = uint64_t{InfoHeaderBytes} + uint64_t{entries} * 4 + imageSize(header);
    HGLOBAL block = GlobalAlloc(GHND, static_cast<size_t>(total));
    if (!block)
        return ReportError(Status::MemoryFull);
    uint32_t status = Status::Ok;
    {
        LockedBlock locked(block);
        std::memcpy(locked.bytes(), &header, sizeof header);
        auto* table = reinterpret_cast<RGBQUAD*>(locked.bytes() + InfoHeaderBytes);
        if (header.biCompression == BI_BITFIELDS) {
            std::memcpy(table, section.dsBitfields, sizeof section.dsBitfields);
        } else if (entries > 0) {
            // GetDIBColorTable reads from the bitmap selected into a device context, so a memory
            // one is made for it. The old object is selected back before the context is deleted,
            // also when the read fails.
            HDC memory = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(memory, bitmap);
            if (GetDIBColorTable(memory, 0, entries, table) != entries)
                status = ReportError(Status::NotSupported);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        if (status == Status::Ok)
            std::memcpy(locked.bytes() + InfoHeaderBytes + entries * 4, section.dsBm.bmBits, header.biSizeImage);
    }
    if (status == Status::Ok && !attachGlobal(block))
        status = ReportError(Status::UnrecognizedBitmapFormat);
    // On a failure here the block was not taken by the object, so it is freed; after success it
    // belongs to the object.
    if (status != Status::Ok)
        GlobalFree(block);
    return status;
}

uint32_t StatusFromDecodeError(images::DecodeError error)
{
    switch (error) {
    case images::DecodeError::None:
        return Status::Ok;
    case images::DecodeError::BadDirectory:
        return Status::InvalidDirectory;
    case images::DecodeError::FileNotFound:
    case images::DecodeError::FileUnreadable:
        return Status::FileNotFound;
    // A picture beyond the limits is reported as a lack of memory, not as a bad format.
    case images::DecodeError::NoMemory:
    case images::DecodeError::TooLarge:
        return Status::MemoryFull;
    default:
        return Status::UnrecognizedBitmapFormat;
    }
}

uint32_t CSDIB::loadFromFile(const CString& fileName, const images::DecodeLimits& limits)
{
    std::vector<uint8_t> dib;
    // Decodes into a separate buffer first, so a file that can't be read leaves the present bitmap
    // in place.
    const images::DecodeError error = images::DecodePictureFile(ToUtf8(fileName.GetString()).c_str(), dib, limits);
    if (error != images::DecodeError::None)
        return ReportError(StatusFromDecodeError(error), 0,
                           CString(FromUtf8(images::DecodeErrorText(error)).c_str()));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, dib.size());
    if (!block)
        return ReportError(Status::MemoryFull);
    {
        LockedBlock locked(block);
        std::memcpy(locked.bytes(), dib.data(), dib.size());
    }
    // attachGlobal applies the process-wide limits as well, so wider limits passed by the caller
    // do not let a larger picture in.
    if (!attachGlobal(block)) {
        GlobalFree(block);
        return ReportError(Status::UnrecognizedBitmapFormat);
    }
    return Status::Ok;
}
