/*
 * Recognises what kind of picture a global block holds from its leading bytes and builds the
 * matching image object. createImage runs the tests in a fixed order and hands the block to the
 * creator of the first kind that fits. Bitmaps are attached as blocks, while metafiles and
 * pictures decoded by the kit are turned into data of their own and leave the block as it was. The
 * image classes then share one pattern: getSize answers in twips, and draw maps the rectangle
 * through the port to device units before it calls GDI.
 */
#include "foundation/images/CSImage.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/drawing/GdiHelpers.h"
#include "foundation/images/CSImageKinds.h"
#include "foundation/images/CSStretchModeScope.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/images/PictureDecoder.h"
#include "platform/mfc/gdi/CDC.h"

#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CSImage, CSObject)
IMPLEMENT_DYNAMIC(CSDIBImage, CSImage)
IMPLEMENT_DYNAMIC(CSMetafileImage, CSImage)
IMPLEMENT_DYNAMIC(CSPaintlibImage, CSImage)

namespace {

constexpr size_t BmpFileHeaderBytes = 14;
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr uint32_t EnhancedSignature = 0x464D4520;
constexpr uint16_t OleHeaderSignature = 0x1C15;

// The block's bytes while the object lives.
class LockedImageBlock {
public:
    explicit LockedImageBlock(HGLOBAL block)
        : m_block(block), m_bytes(block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr)
    {
    }
    ~LockedImageBlock()
    {
        if (m_bytes)
            GlobalUnlock(m_block);
    }
    LockedImageBlock(const LockedImageBlock&) = delete;
    LockedImageBlock& operator=(const LockedImageBlock&) = delete;
    uint8_t* bytes() const { return m_bytes; }
    // Gives 0 when the lock failed, so the size tests in the functions below also keep them from
    // reading through a null pointer.
    size_t size() const { return m_bytes ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    uint8_t* m_bytes;
};

uint32_t ImageWord32(const uint8_t* at)
{
    // Low byte first: D7 CD C6 9A reads as 0x9AC6CDD7. The top byte is made unsigned before the
    // shift, since 0x9A << 24 does not fit in a signed int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

uint16_t ImageWord16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

bool IsBmpFile(const uint8_t* bytes, size_t size)
{
    // The size test comes first so that the two letters can be read; isValidDIB then checks what
    // remains after the 14-byte file header.
    return size > BmpFileHeaderBytes && bytes[0] == 'B' && bytes[1] == 'M' &&
           CSDIB::isValidDIB(bytes + BmpFileHeaderBytes, size - BmpFileHeaderBytes);
}

RECT DeviceRect(const CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return port.mapRect(RECT{left, top, right, bottom}, false);
}

// Twips from hundredths of a millimetre.
int32_t TwipsOfHimetric(int32_t value)
{
    // 1000 hundredths of a millimetre are 567 twips, so an inch (2540) gives 1440. MulDiv rounds
    // and keeps the product in 64 bits.
    return MulDiv(value, 567, 1000);
}

} // namespace

bool isDIBData(HGLOBAL block)
{
    LockedImageBlock locked(block);
    if (!locked.bytes())
        return false;
    // Both forms count as a bitmap: the packed one and a whole BMP file. createDIBImage turns the
    // second into the first.
    return CSDIB::isValidDIB(locked.bytes(), locked.size()) || IsBmpFile(locked.bytes(), locked.size());
}

bool isPlaceableMetafileData(HGLOBAL block)
{
    LockedImageBlock locked(block);
    return locked.size() >= 5 && ImageWord32(locked.bytes()) == PlaceableKey;
}

bool isEnhancedMetafileData(HGLOBAL block)
{
    LockedImageBlock locked(block);
    // An enhanced metafile has its signature at offset 40 of the header, not at the start.
    return locked.size() >= 45 && ImageWord32(locked.bytes() + 40) == EnhancedSignature;
}

bool isWindowsMetafileData(HGLOBAL block)
{
    LockedImageBlock locked(block);
    // Tests the start of a Windows metafile header: type 1, a header of 9 words (18 bytes) and
    // version 0x0100.
    return locked.size() >= 19 && ImageWord16(locked.bytes()) == 1 && ImageWord16(locked.bytes() + 2) == 9 &&
           ImageWord16(locked.bytes() + 4) == 0x0100;
}

bool isMetafileData(HGLOBAL block)
{
    return isPlaceableMetafileData(block) || isEnhancedMetafileData(block) || isWindowsMetafileData(block);
}

bool isOleData(HGLOBAL block)
{
    LockedImageBlock locked(block);
    return locked.size() >= 2 && ImageWord16(locked.bytes()) == OleHeaderSignature;
}

bool isKitData(HGLOBAL block)
{
    LockedImageBlock locked(block);
    return locked.bytes() && images::DetectPictureType(locked.bytes(), locked.size()) != images::PictureType::Unknown;
}

bool isImageData(HGLOBAL block)
{
    // True means that the leading bytes were recognised; createImage can still return null when
    // the rest can't be used.
    return isDIBData(block) || isMetafileData(block) || isOleData(block) || isKitData(block);
}

CSImage* createImage(HGLOBAL block)
{
    // The first kind that matches decides. If its creator fails, the result is null and the later
    // kinds are not tried.
    if (isDIBData(block))
        return createDIBImage(block);
    if (isMetafileData(block))
        return createMetafileImage(block);
    if (isOleData(block))
        return createOleImage(block);
    if (isKitData(block))
        return createKitImage(block);
    return nullptr;
}

CSImage* createDIBImage(HGLOBAL block)
{
    {
        LockedImageBlock locked(block);
        if (!locked.bytes())
            return nullptr;
        // Moves the bitmap down over the file header so that the block starts with the DIB header,
        // as attaching needs. The ranges overlap, hence memmove. The block is changed even if it
        // is refused afterwards.
        if (IsBmpFile(locked.bytes(), locked.size()))
            std::memmove(locked.bytes(), locked.bytes() + BmpFileHeaderBytes, locked.size() - BmpFileHeaderBytes);
    }
    std::unique_ptr<CSDIBImage> image(new (std::nothrow) CSDIBImage);
    // The lock has ended by now. When attach refuses the block, the unique_ptr deletes the image.
    if (!image || !image->attach(block))
        return nullptr;
    return image.release();
}

CSImage* createMetafileImage(HGLOBAL block)
{
    HENHMETAFILE metafile = nullptr;
    {
        LockedImageBlock locked(block);
        // The metafile calls take a 32-bit size, so a larger block is refused instead of being cut
        // short.
        if (!locked.bytes() || locked.size() > UINT32_MAX)
            return nullptr;
        const auto size = static_cast<uint32_t>(locked.size());
        if (ImageWord32(locked.bytes()) == PlaceableKey) {
            metafile = createEnhMetafileFromPlaceable(locked.bytes(), size);
        } else {
            // Tries the bytes as an enhanced metafile first. If that fails they are taken as a
            // Windows metafile and played into a recording context, so that the image has one kind
            // of handle to deal with.
            metafile = SetEnhMetaFileBits(size, locked.bytes());
            if (!metafile) {
                if (HMETAFILE windows = SetMetaFileBitsEx(size, locked.bytes())) {
                    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
                    const BOOL played = recorder && PlayMetaFile(recorder, windows);
                    // Closing is what ends the recording context, so it happens after a failed
                    // playback too; the incomplete metafile is then deleted.
                    HENHMETAFILE made = recorder ? CloseEnhMetaFile(recorder) : nullptr;
                    if (played)
                        metafile = made;
                    else if (made)
                        DeleteEnhMetaFile(made);
                    DeleteMetaFile(windows);
                }
            }
        }
    }
    if (!metafile)
        return nullptr;
    CSImage* image = new (std::nothrow) CSMetafileImage(metafile);
    // The image would have deleted the metafile in its destructor; without an image that has to
    // happen here.
    if (!image)
        DeleteEnhMetaFile(metafile);
    return image;
}

CSImage* createOleImage(HGLOBAL)
{
    return nullptr;
}

CSImage* createKitImage(HGLOBAL block)
{
    // The decoded bitmap goes to the image by move, without a second copy, and the source block is
    // just read.
    std::vector<uint8_t> dib;
    {
        LockedImageBlock locked(block);
        if (!locked.bytes() ||
            images::DecodePicture(locked.bytes(), locked.size(), dib, CSDIB::pictureLimits()) !=
                images::DecodeError::None)
            return nullptr;
    }
    return new (std::nothrow) CSPaintlibImage(std::move(dib));
}

bool CSDIBImage::getSize(int32_t& width, int32_t& height) const
{
    // A core header has no resolution, so the size is then (0, 0) and the result is still true.
    const SIZE size = m_dib.getSizeInTwips();
    width = size.cx;
    height = size.cy;
    return true;
}

bool CSDIBImage::draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    CDC* dc = port.getDC();
    if (!dc || !dc->GetSafeHdc())
        return false;
    // The target's bits per pixel serve as the depth hint, so the choice of halftoning follows the
    // device, not the bitmap.
    const auto depth = static_cast<WORD>(GetDeviceCaps(dc->GetSafeHdc(), BITSPIXEL));
    return m_dib.draw(dc->GetSafeHdc(), DeviceRect(port, left, top, right, bottom), depth);
}

CSMetafileImage::~CSMetafileImage()
{
    if (m_metafile)
        DeleteEnhMetaFile(m_metafile);
}

bool CSMetafileImage::getSize(int32_t& width, int32_t& height) const
{
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(m_metafile, sizeof header, &header) == 0)
        return false;
    // The frame is in hundredths of a millimetre: a width of 21000 (21 cm) gives 11907 twips.
    width = TwipsOfHimetric(header.rclFrame.right - header.rclFrame.left);
    height = TwipsOfHimetric(header.rclFrame.bottom - header.rclFrame.top);
    return true;
}

bool CSMetafileImage::draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    CDC* dc = port.getDC();
    if (!dc || !dc->GetSafeHdc())
        return false;
    const RECT device = DeviceRect(port, left, top, right, bottom);
    return PlayEnhMetaFile(dc->GetSafeHdc(), m_metafile, &device) != FALSE;
}

bool CSPaintlibImage::getSize(int32_t& width, int32_t& height) const
{
    BITMAPINFOHEADER header{};
    std::memcpy(&header, m_dib.data(), sizeof header);
    // A resolution so low that it rounds to 0 dpi is measured at 96, like
    // none at all.
    auto dpiOf = [](LONG pixelsPerMetre) {
        // Cuts instead of rounding, unlike CSDIB: 3780 pixels per metre give 96, but 3779 give 95.
        // Values up to 39 give 0 and so 96.
        const auto dpi = static_cast<int32_t>(pixelsPerMetre / 39.37);
        return dpi > 0 ? dpi : 96;
    };
    const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    // 300 pixels at 96 dpi are 300 * 1440 / 96 = 4500 twips; the 64-bit product leaves room for
    // wide pictures.
    width = static_cast<int32_t>(int64_t{header.biWidth} * 1440 / dpiOf(header.biXPelsPerMeter));
    height = static_cast<int32_t>(rows * 1440 / dpiOf(header.biYPelsPerMeter));
    return true;
}

bool CSPaintlibImage::draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    CDC* dc = port.getDC();
    if (!dc || !dc->GetSafeHdc())
        return false;
    const RECT device = DeviceRect(port, left, top, right, bottom);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, m_dib.data(), sizeof header);
    const int32_t rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // The rows follow the header and the colour table in the same buffer, so both lengths are
    // needed to find them.
    const uint8_t* bits = m_dib.data() + header.biSize + CSDIB::colourTableEntries(header) * 4;
    // The depth hint is a fixed 24 here, whatever the device has.
    CSStretchModeScope scope(dc->GetSafeHdc(), device.left, device.top, 24, false);
    StretchDIBits(dc->GetSafeHdc(), device.left, device.top, device.right - device.left, device.bottom - device.top,
                  0, 0, header.biWidth, rows, bits, reinterpret_cast<const BITMAPINFO*>(m_dib.data()), DIB_RGB_COLORS,
                  SRCCOPY);
    // True says that there was a device context to draw on; the result of StretchDIBits is not
    // looked at.
    return true;
}

HGLOBAL CSPaintlibImage::getDIB() const
{
    // Each call makes a new block that the image does not keep, so freeing it is up to the caller;
    // m_dib stays as it is.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, m_dib.size());
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), m_dib.data(), m_dib.size());
    GlobalUnlock(block);
    return block;
}
