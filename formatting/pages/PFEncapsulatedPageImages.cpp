/*
 * Writes the images of a page: for each report a record 70, then a metafile record 106, a bitmap
 * record 72 or both for an object, and a closing record 71. writeImagesOf chooses the form from
 * the object's option mode, its split state and the image settings. A metafile is recorded by
 * drawing the object into it; a bitmap comes from the cache, from the picture's own data or from a
 * rendering. New bitmaps pass through writeOwnBitmap, which fills the cache after a successful
 * write. Both drawing paths put the object's position back after the draw.
 */
#include "formatting/pages/PFEncapsulatedPageImages.h"

#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFPagePicture.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/pictures/PictureCropScale.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/gdi/CDC.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {

constexpr uint16_t kImageVersion = 0x550;
constexpr uint32_t kImageFailed = 31557;

// A twip value in 0.01 mm, to the nearest.
int32_t epfHimetric(int32_t twips)
{
    // Widened before the multiplication so that large twip values do not overflow. 567 twips are 1
    // cm, and 283 is half of that, added away from zero because the division truncates: 1440 twips
    // give 1440283 / 567 = 2540.
    const int64_t scaled = static_cast<int64_t>(twips) * 1000;
    return static_cast<int32_t>(scaled >= 0 ? (scaled + 283) / 567 : (scaled - 283) / 567);
}

// Least significant byte first: 40 is stored as 28 00 00 00. `out` must already reach four bytes
// past `at`.
void epfPutLittle(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The DIB section packed as it lies in memory: the 40-byte header with its
// image size completed, the colour table, the bits.
uint32_t epfPackDib(HBITMAP bitmap, std::vector<uint8_t>& packed)
{
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section. Other bitmaps return a smaller
    // size and have no bits to copy, so they are refused here.
    if (GetObjectW(bitmap, sizeof section, &section) != static_cast<int32_t>(sizeof section) || !section.dsBm.bmBits)
        return ReportError(Status::MemoryFull);
    BITMAPINFOHEADER header = section.dsBmih;
    const uint32_t bits = header.biBitCount;
    uint32_t colours = header.biClrUsed;
    // A colour count of 0 in the header means the full palette of the depth; depths above 8 bits
    // get no table here.
    if (colours == 0)
        colours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, so (240 + 31) / 32 * 4 = 32
    // bytes a row. The height is taken without its sign, which is negative for top-down rows.
    if (header.biSizeImage == 0)
        header.biSizeImage = (bits * static_cast<uint32_t>(header.biWidth) + 31) / 32 * 4 * static_cast<uint32_t>(height);
    std::vector<RGBQUAD> table(colours);
    if (colours) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc)
            return ReportError(Status::MemoryFull);
        // The colour table can only be read while the bitmap is selected into a device context.
        HGDIOBJ old = SelectObject(dc, bitmap);
        const UINT read = GetDIBColorTable(dc, 0, colours, table.data());
        SelectObject(dc, old);
        DeleteDC(dc);
        // The palette of an 8-bit bitmap must be readable.
        if (read == 0)
            return ReportError(Status::MemoryFull);
    }
    try {
        // The zero fill supplies what is not set below: the high bytes of the plane and bit
        // counts, the resolution fields and the fourth byte of each palette entry.
        packed.assign(40 + 4 * colours + header.biSizeImage, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    epfPutLittle(packed, 0, 40);
    epfPutLittle(packed, 4, static_cast<uint32_t>(header.biWidth));
    epfPutLittle(packed, 8, static_cast<uint32_t>(header.biHeight));
    packed[12] = 1;
    packed[14] = static_cast<uint8_t>(bits);
    epfPutLittle(packed, 16, 0);
    epfPutLittle(packed, 20, header.biSizeImage);
    // Copied as it stood: a 0 stays 0 even where `colours` was derived from the depth, and a
    // reader then expects the full table that follows.
    epfPutLittle(packed, 32, header.biClrUsed);
    epfPutLittle(packed, 36, header.biClrImportant);
    for (uint32_t i = 0; i < colours; ++i) {
        packed[40 + 4 * i] = table[i].rgbBlue;
        packed[40 + 4 * i + 1] = table[i].rgbGreen;
        packed[40 + 4 * i + 2] = table[i].rgbRed;
    }
    // The bits start right after the table, for 256 colours at 40 + 1024 = 1064.
    std::memcpy(packed.data() + 40 + 4 * colours, section.dsBm.bmBits, header.biSizeImage);
    return 0;
}

// Image bytes never carry a count, whatever the page's strings do.
uint32_t epfWriteImageRecord(CSRecordArchive& archive, uint16_t tag, PFEncapsulatedPageLists& lists, uint32_t index,
    const std::vector<uint8_t>& bytes)
{
    // Saved to be put back at the end. A failing step skips the later ones but does not return, so
    // the archive gets its form back on failure too.
    const uint16_t form = archive.getWriteStringForm();
    archive.setWriteStringForm(0);
    uint32_t status = archive.beginRecord(tag, kImageVersion, 4);
    status = status ? status : lists.writeIndex(archive, index, tag, u"image index");
    status = status ? status : archive.writeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    status = status ? status : archive.endRecord();
    archive.setWriteStringForm(form);
    return status;
}

// The picture objects of the page answer for their images through this.
class EpfPictureImageSource : public PFPageImageSource {
public:
    // Keeps a reference only, so the picture must outlive this adapter.
    explicit EpfPictureImageSource(PFFormattedGraphicObject& picture) : m_picture(picture) {}
    uint16_t imageOptionKey() const override { return m_picture.getImageOptionKey(); }
    bool canDrawIntoMetafile() const override { return m_picture.canDrawIntoMetafile(); }
    bool isCropped() const override
    {
        const PictureCropScale* crop = m_picture.getCropScale();
        return crop && crop->hasCropping();
    }
    bool supplyOwnBitmap(std::vector<uint8_t>& bitmap) override
    {
        // The global block belongs to this method once supplied: it is copied, unlocked and freed.
        // False, also when memory runs short for the copy, sends the caller on to render the
        // object instead.
        HGLOBAL block = nullptr;
        if (!m_picture.canSupplyOwnBitmap() || m_picture.supplyOwnBitmap(block) != 0 || !block)
            return false;
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        const size_t size = GlobalSize(block);
        bool made = false;
        if (bytes) {
            try {
                bitmap.assign(bytes, bytes + size);
                made = true;
            } catch (const std::bad_alloc&) {
            }
            GlobalUnlock(block);
        }
        GlobalFree(block);
        return made;
    }

private:
    PFFormattedGraphicObject& m_picture;
};

// The metafile's header in the reference port's logical units (twips):
// the right and bottom of its bounds (through the recording port's zoom,
// `zoomNum` / `zoomDen`) and the reference device's size, and that size
// in millimetres, so that a reader places it without the device it was
// recorded on.
void epfEditMetafileHeader(std::vector<uint8_t>& bytes, uint16_t zoomNum, uint16_t zoomDen)
{
    ENHMETAHEADER header{};
    // Bytes too short for the header, or not an enhanced metafile, are left as they are.
    if (bytes.size() < sizeof header)
        return;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    CDC context;
    context.Attach(dc);
    {
        // The bounds were recorded through the zoomed port and are undone with the same zoom; the
        // device size never went through it and takes the plain port. The inner block ends both
        // ports while their context is still attached.
        CSPort reference(&context);
        CSPort recording(&context, zoomNum, zoomDen);
        const RECT bounds = recording.unmapRect(RECT{0, 0, header.rclBounds.right, header.rclBounds.bottom}, true);
        const RECT device = reference.unmapRect(RECT{0, 0, header.szlDevice.cx, header.szlDevice.cy}, true);
        header.rclBounds.right = bounds.right;
        header.rclBounds.bottom = bounds.bottom;
        header.szlDevice.cx = device.right;
        header.szlDevice.cy = device.bottom;
        // 567 twips are 10 mm, so 5670 twips give 100; the division drops the fraction.
        header.szlMillimeters.cx = device.right * 10 / 567;
        header.szlMillimeters.cy = device.bottom * 10 / 567;
    }
    // Detached first, since the CDC would otherwise delete the device context a second time when
    // it is destroyed.
    context.Detach();
    DeleteDC(dc);
    std::memcpy(bytes.data(), &header, sizeof header);
}

} // namespace

// Null for an unknown key. The result points into the cache, so it is good only while the entry
// stays there.
const std::vector<uint8_t>* PFPageImageCache::find(uint32_t key) const
{
    const auto found = m_bitmaps.find(key);
    return found == m_bitmaps.end() ? nullptr : &found->second;
}

// Gives 1/1 for a zero term, a reduction or a magnification beyond about 12.5. The check works in
// truncated tenths: 25/2 gives 125 and is kept, 13/1 gives 130 and falls back to 1/1.
void PFImageMagnification(uint16_t numerator, uint16_t denominator, uint16_t& num, uint16_t& den)
{
    num = 1;
    den = 1;
    if (numerator == 0 || denominator == 0 || denominator > numerator)
        return;
    if (static_cast<uint32_t>(numerator) * 10 / denominator > 125)
        return;
    num = numerator;
    den = denominator;
}

uint32_t PFEncapsulatedPageLists::writeImages(CSRecordArchive& archive, const RDReportDefinition* mainDefinition)
{
    if (const uint32_t status = writeImagesOf(archive, mainDefinition, 0))
        return status;
    uint32_t ordinal = 0;
    for (int32_t i = 0; i < getSubreportInstanceCount(); ++i) {
        const RDReportDefinition* definition = subreportInstanceAt(i).definition;
        // Only the preceding instance is compared, so a run of one definition is written once: A,
        // A, B takes ordinals 1 and 2. Ordinal 0 is the main report.
        if (i != 0 && definition == subreportInstanceAt(i - 1).definition)
            continue;
        if (const uint32_t status = writeImagesOf(archive, definition, ++ordinal))
            return status;
    }
    return 0;
}

uint32_t PFEncapsulatedPageLists::writeImagesOf(CSRecordArchive& archive, const RDReportDefinition* definition,
    uint32_t ordinal)
{
    if (!imagesWritten())
        return 0;
    uint32_t status = archive.beginRecord(70, kImageVersion, 1);
    status = status ? status : writeIndex(archive, ordinal, 70, u"report");
    status = status ? status : archive.endRecord();
    if (status)
        return status;
    const std::vector<PFFormattedReportObjectBase*>& objects = imageObjects(definition);
    for (size_t i = 0; i < objects.size(); ++i) {
        PFFormattedReportObjectBase& object = *objects[i];
        // The index is the place in the object list, not a count of written images, so a skipped
        // object leaves a gap in the numbers.
        const auto index = static_cast<uint32_t>(i);
        auto* picture = dynamic_cast<PFFormattedGraphicObject*>(&object);
        // Declared outside the branch because `source` points into it for the rest of the
        // iteration.
        std::optional<EpfPictureImageSource> pictureSource;
        if (picture)
            pictureSource.emplace(*picture);
        PFPageImageSource* source = picture ? &*pictureSource : dynamic_cast<PFPageImageSource*>(&object);
        // Skipped only when both extents are 0: an object with a height but no width, such as a
        // vertical line, is still written.
        if (!source || (object.width == 0 && object.height == 0))
            continue;
        // A picture whose natural size has no extent has nothing to show.
        SIZE natural{};
        if (picture && picture->getNaturalSize(natural) && (natural.cx == 0 || natural.cy == 0))
            continue;
        const bool split = object.continuesOnNextPage || object.continuedFromPreviousPage;
        const uint32_t mode =
            hasOption(source->imageOptionKey()) ? getOption(source->imageOptionKey()) : PFImageModes::Default;
        if (PFImageModes::wantsMetafile(mode, source->canDrawIntoMetafile())) {
            m_metafileWritten = true;
            if (const uint32_t failed = writeMetafileRecord(archive, object, index))
                return ReportError(kImageFailed, failed);
        }
        // A split object always gets a bitmap.
        if (!split && !PFImageModes::wantsBitmap(mode, source->canDrawIntoMetafile()))
            continue;
        m_bitmapWritten = true;
        PFPageImageCache* cache = m_imageSettings.cache;
        // Key 0 means not cached. A split object shows only this page's part, which must not be
        // stored or found as the image of the whole object.
        const uint32_t key = split || !cache ? 0 : source->imageCacheKey();
        if (const std::vector<uint8_t>* cached = key ? cache->find(key) : nullptr) {
            if (const uint32_t failed = writeBitmapRecord(archive, index, *cached))
                return ReportError(kImageFailed, failed);
            continue;
        }
        // The picture's own data is the whole image in its own colours, so it serves only when the
        // depth is kept and nothing is split or cropped. 40 bytes is the size of the bitmap header
        // alone.
        if (m_imageSettings.keepColourDepth && !split && !source->isCropped()) {
            std::vector<uint8_t> own;
            if (source->supplyOwnBitmap(own) && own.size() >= 40) {
                if (const uint32_t failed = writeOwnBitmap(archive, key, std::move(own), index))
                    return ReportError(kImageFailed, failed);
                continue;
            }
        }
        HBITMAP bitmap = nullptr;
        uint32_t failed = renderToBitmap(object, bitmap);
        // The bitmap stays owned here, and is deleted below whether or not the write succeeded.
        failed = failed ? failed : writeObjectBitmap(archive, key, bitmap, index, !m_imageSettings.keepColourDepth);
        if (bitmap)
            DeleteObject(bitmap);
        if (failed)
            return ReportError(kImageFailed, failed);
    }
    // Written even when no object gave an image, so on success each record 70 has its 71; a
    // failure above returns without it.
    status = archive.beginRecord(71, kImageVersion, 0);
    return status ? status : archive.endRecord();
}

// On success the caller owns `bitmap` and must delete it; on failure it is null.
uint32_t PFEncapsulatedPageLists::renderToBitmap(PFFormattedReportObjectBase& object, HBITMAP& bitmap) const
{
    bitmap = nullptr;
    uint16_t num = 1, den = 1;
    PFImageMagnification(m_imageSettings.magnificationNumerator, m_imageSettings.magnificationDenominator, num, den);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return ReportError(Status::MemoryFull);
    CDC context;
    context.Attach(dc);
    uint32_t status = 0;
    {
        CSPort port(&context, num, den);
        const RECT pixels = port.mapRect(RECT{0, 0, object.width, object.height}, true);
        // At least one pixel each way, since an object may have no width or no height and a bitmap
        // needs both.
        const int32_t width = std::max<int32_t>(1, pixels.right - pixels.left);
        const int32_t height = std::max<int32_t>(1, pixels.bottom - pixels.top);
        status = PFPagePicture::CreateBitmap(width, height, bitmap);
        if (!status) {
            HGDIOBJ old = SelectObject(dc, bitmap);
            const RECT all{0, 0, width, height};
            // What the object does not paint comes out white.
            context.FillSolidRect(&all, 0xFFFFFF);
            const POINT at = object.getPosition();
            // The negated position brings the object's corner to the bitmap's origin: an object at
            // 1440, 720 is drawn with offsets -1440, -720.
            status = object.draw(port, nullptr, -at.x, -at.y, 1, 0);
            object.setPosition(at);
            // The bitmap must leave this context before it is used further: a bitmap can be
            // selected into one context at a time, and epfPackDib selects it into another to read
            // its colours.
            SelectObject(dc, old);
        }
    }
    context.Detach();
    DeleteDC(dc);
    if (status && bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return status;
}

uint32_t PFEncapsulatedPageLists::reduceColours(HBITMAP source, HBITMAP& reduced)
{
    return PFPagePicture::QuantizeBitmap(source, reduced);
}

// Frees only the reduced copy it makes; `bitmap` remains the caller's.
uint32_t PFEncapsulatedPageLists::writeObjectBitmap(CSRecordArchive& archive, uint32_t cacheKey, HBITMAP bitmap,
    uint32_t index, bool reduce)
{
    HBITMAP reduced = nullptr;
    if (reduce) {
        if (const uint32_t status = reduceColours(bitmap, reduced))
            return status;
    }
    std::vector<uint8_t> packed;
    const uint32_t status = epfPackDib(reduced ? reduced : bitmap, packed);
    if (reduced)
        DeleteObject(reduced);
    return status ? status : writeOwnBitmap(archive, cacheKey, std::move(packed), index);
}

uint32_t PFEncapsulatedPageLists::writeOwnBitmap(CSRecordArchive& archive, uint32_t cacheKey,
    std::vector<uint8_t> bitmap, uint32_t index)
{
    // Written before it is cached, so a failed write leaves no entry. The vector is taken by value
    // so that it can then be moved into the cache without another copy.
    if (const uint32_t status = writeBitmapRecord(archive, index, bitmap))
        return status;
    if (cacheKey && m_imageSettings.cache)
        m_imageSettings.cache->put(cacheKey, std::move(bitmap));
    return 0;
}

uint32_t PFEncapsulatedPageLists::writeBitmapRecord(CSRecordArchive& archive, uint32_t index,
    const std::vector<uint8_t>& bitmap)
{
    return epfWriteImageRecord(archive, 72, *this, index, bitmap);
}

uint32_t PFEncapsulatedPageLists::writeMetafileRecord(CSRecordArchive& archive, PFFormattedReportObjectBase& object,
    uint32_t index)
{
    // CreateEnhMetaFileW takes its frame in 0.01 mm, hence the conversion from twips.
    const RECT frame{0, 0, epfHimetric(object.width), epfHimetric(object.height)};
    // Two strings, each ended by a null; the literal's own terminator adds the further null that
    // closes the pair.
    static const char16_t description[] = u"Lumora Reports\0Generated Metafile\0";
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, description);
    if (!dc)
        return ReportError(Status::MemoryFull);
    CDC context;
    context.Attach(dc);
    // The drawing's device units are twips: the port's zoom undoes the
    // recording context's resolution, so that the records agree with the
    // header, whose sizes are given in twips below.
    const int32_t resolution = GetDeviceCaps(dc, LOGPIXELSX);
    const uint16_t zoomNum = 1440;
    // At 96 dots per inch the zoom is 1440/96 = 15, which makes an inch 1440 device units. A
    // resolution that is not positive or does not fit 16 bits gives a zoom of 1.
    const uint16_t zoomDen = static_cast<uint16_t>(resolution > 0 && resolution <= 0xFFFF ? resolution : 1440);
    auto* picture = dynamic_cast<PFFormattedGraphicObject*>(&object);
    // Tells the picture where it is being drawn for the length of the draw; nothing returns before
    // it is cleared again.
    if (picture)
        picture->drawingIntoMetafile = 1;
    uint32_t status = 0;
    {
        CSPort port(&context, zoomNum, zoomDen);
        const POINT at = object.getPosition();
        // Straight into the metafile, not through a bitmap of the object,
        // so that what draws in vectors stays vectors.
        status = object.draw(port, nullptr, -at.x, -at.y, 0, 0);
        object.setPosition(at);
    }
    if (picture)
        picture->drawingIntoMetafile = 0;
    context.Detach();
    // Closing also ends the device context, so there is no DeleteDC. It is done after a failed
    // draw as well, to get the handle that has to be deleted.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile)
        return status ? status : ReportError(Status::MemoryFull);
    std::vector<uint8_t> bytes;
    if (!status) {
        // The first call only asks for the size; the second must deliver exactly that many bytes.
        const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
        try {
            bytes.assign(size, 0);
        } catch (const std::bad_alloc&) {
            DeleteEnhMetaFile(metafile);
            return ReportError(Status::MemoryFull);
        }
        if (size == 0 || GetEnhMetaFileBits(metafile, size, bytes.data()) != size)
            status = ReportError(Status::MemoryFull);
        else
            epfEditMetafileHeader(bytes, zoomNum, zoomDen);
    }
    // The bytes are a copy by now, so the handle can go before the record is written.
    DeleteEnhMetaFile(metafile);
    return status ? status : epfWriteImageRecord(archive, 106, *this, index, bytes);
}
