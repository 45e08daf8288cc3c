/*
 * Makes global blocks and metafiles out of pictures by drawing them with GDI. Sizes come in twips
 * and are turned into pixels of the target device; a 24-bit bitmap is selected into a
 * MemoryCanvas, whitened, drawn on and packed through CSDIB, whose detached block goes to the
 * caller. MetafileOfImage takes such a packed block and plays it into a recording. Each failure
 * gives null after releasing what was made so far.
 */
#include "export/supervisor/ExportPictureImage.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/images/CSDIB.h"
#include "foundation/ole/OlePresentation.h"
#include "formatting/pages/PFPagePicture.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int64_t TwipsPerInch = 1440;
// HIMETRIC units (0.01 mm) an inch.
constexpr int64_t HimetricPerInch = 2540;
// Two texts, each ended by a zero, and a second zero after them.
constexpr char16_t MetafileDescription[] = u"Lumora Reports\0Lumora Reports\0";

// Rounds to the nearest pixel for sizes from zero up: 100 twips at 96 dpi are 6.67 pixels and give
// 7. The product is taken in 64 bits because twips times dpi can pass 32.
int32_t twipsToPixels(int32_t twips, int32_t dpi)
{
    return static_cast<int32_t>((int64_t{twips} * dpi + TwipsPerInch / 2) / TwipsPerInch);
}

// The caller owns the block returned. No bytes, no memory or a failed lock all give null, with
// nothing left allocated.
HGLOBAL copyToGlobal(const uint8_t* bytes, size_t size)
{
    HGLOBAL block = size ? GlobalAlloc(GHND, size) : nullptr;
    void* target = block ? GlobalLock(block) : nullptr;
    if (!target) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(block);
    return block;
}

// A memory device context compatible with the screen, with a bitmap
// selected into it for as long as it lives.
class MemoryCanvas {
public:
    MemoryCanvas() : m_dc(CreateCompatibleDC(nullptr)) {}
    ~MemoryCanvas()
    {
        // The bitmap must leave the context before the context is deleted; it belongs to the code
        // that made it, not to the canvas.
        unselect();
        if (m_dc)
            DeleteDC(m_dc);
    }
    // A copy would delete the same device context twice.
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return m_dc; }
    bool select(HBITMAP bitmap)
    {
        // SelectObject returns the object it replaced, or null when it fails, so a non-null m_old
        // also means a bitmap is selected.
        m_old = SelectObject(m_dc, bitmap);
        return m_old != nullptr;
    }
    // The bitmap selected before, so that the selected one can be deleted.
    void unselect()
    {
        if (m_dc && m_old)
            SelectObject(m_dc, m_old);
        // Clearing it makes a second call, such as the destructor's, do nothing.
        m_old = nullptr;
    }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

} // namespace

HGLOBAL DrawPictureImage(const uint8_t* bytes, size_t size, SIZE objectTwips)
{
    std::vector<uint8_t> decoded;
    if (images::DecodePicture(bytes, size, decoded, CSDIB::pictureLimits()) != images::DecodeError::None)
        return nullptr;
    CSDIB picture;
    HGLOBAL decodedBlock = copyToGlobal(decoded.data(), decoded.size());
    if (!decodedBlock)
        return nullptr;
    if (!picture.attachGlobal(decodedBlock)) {
        // A block that could not be attached is still owned here.
        GlobalFree(decodedBlock);
        return nullptr;
    }
    MemoryCanvas canvas;
    if (!canvas.dc())
        return nullptr;
    const int32_t width = twipsToPixels(objectTwips.cx, GetDeviceCaps(canvas.dc(), LOGPIXELSX));
    const int32_t height = twipsToPixels(objectTwips.cy, GetDeviceCaps(canvas.dc(), LOGPIXELSY));
    HBITMAP bitmap = nullptr;
    if (PFPagePicture::CreateBitmap(width, height, bitmap) != 0)
        return nullptr;
    HGLOBAL out = nullptr;
    if (canvas.select(bitmap) && PatBlt(canvas.dc(), 0, 0, width, height, WHITENESS)
        && picture.draw(canvas.dc(), RECT{0, 0, width, height}, 24)) {
        CSDIB packed;
        if (packed.fromDIBSection(bitmap) == 0)
            out = packed.detach();
    }
    // GDI does not delete a bitmap while it is selected into a device context, so this comes
    // before DeleteObject.
    canvas.unselect();
    DeleteObject(bitmap);
    return out;
}

HGLOBAL OlePictureImage(const RDOleObject& object)
{
    RDOleItem* item = object.getItem();
    const OlePresentation::Picture* picture = item ? item->getPresentation() : nullptr;
    if (!picture || picture->format != OlePresentation::FormatDIB)
        return nullptr;
    return copyToGlobal(picture->bytes.data(), picture->bytes.size());
}

HGLOBAL DrawObjectImage(SIZE objectTwips, const ObjectImagePainter& paint)
{
    if (objectTwips.cx <= 0 || objectTwips.cy <= 0)
        return nullptr;
    MemoryCanvas canvas;
    if (!canvas.dc())
        return nullptr;
    const int32_t width = twipsToPixels(objectTwips.cx, GetDeviceCaps(canvas.dc(), LOGPIXELSX));
    const int32_t height = twipsToPixels(objectTwips.cy, GetDeviceCaps(canvas.dc(), LOGPIXELSY));
    HBITMAP bitmap = nullptr;
    // A size above zero can still round to no pixels: 7 twips at 96 dpi give 0, 8 give 1.
    if (width <= 0 || height <= 0 || PFPagePicture::CreateBitmap(width, height, bitmap) != 0)
        return nullptr;
    HGLOBAL out = nullptr;
    if (canvas.select(bitmap) && PatBlt(canvas.dc(), 0, 0, width, height, WHITENESS)) {
        CDC wrapped;
        if (wrapped.Attach(canvas.dc())) {
            {
                // The port gets its own scope so that it lets go of the context and ends before
                // the CDC it points to is detached.
                CSPort port(&wrapped);
                paint(port, RECT{0, 0, objectTwips.cx, objectTwips.cy});
                port.detachDC();
            }
            // The canvas owns the device context; a CDC still attached to it would delete it when
            // destroyed.
            wrapped.Detach();
        }
        canvas.unselect();
        CSDIB packed;
        if (packed.fromDIBSection(bitmap) == 0)
            out = packed.detach();
    }
    // Covers the path where select worked but the white fill did not; after the unselect above it
    // has no effect.
    canvas.unselect();
    DeleteObject(bitmap);
    return out;
}

HENHMETAFILE MetafileOfImage(HGLOBAL packed, SIZE objectTwips)
{
    const void* bytes = packed ? GlobalLock(packed) : nullptr;
    if (!bytes)
        return nullptr;
    // The picture gets a copy to attach, which leaves the caller's block untouched.
    HGLOBAL copy = copyToGlobal(static_cast<const uint8_t*>(bytes), GlobalSize(packed));
    GlobalUnlock(packed);
    CSDIB picture;
    if (!copy || !picture.attachGlobal(copy)) {
        if (copy)
            GlobalFree(copy);
        return nullptr;
    }
    // The frame is in 0.01 mm, as CreateEnhMetaFileW expects: 2880 twips (2 inches) become 5080.
    const RECT frame{0, 0, static_cast<int32_t>(int64_t{objectTwips.cx} * HimetricPerInch / TwipsPerInch),
        static_cast<int32_t>(int64_t{objectTwips.cy} * HimetricPerInch / TwipsPerInch)};
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, &frame, MetafileDescription);
    if (!recorder)
        return nullptr;
    const int32_t width = twipsToPixels(objectTwips.cx, GetDeviceCaps(recorder, LOGPIXELSX));
    const int32_t height = twipsToPixels(objectTwips.cy, GetDeviceCaps(recorder, LOGPIXELSY));
    const bool drawn = picture.draw(recorder, RECT{0, 0, width, height}, 24);
    // Closing ends the recording context, so it is done even when drawing failed; the metafile it
    // gives is then deleted.
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    if (!drawn && metafile) {
        DeleteEnhMetaFile(metafile);
        return nullptr;
    }
    return metafile;
}
