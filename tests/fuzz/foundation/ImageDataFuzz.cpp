// Takes arbitrary bytes as a picture block, as report files and the
// clipboard hand them over: the image made of it (if any) is measured,
// copied and drawn into a small bitmap, and a DIB is compressed to RLE8.
// A damaged block must give no image or a status, never a crash.
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/CSImage.h"
#include "tests/fuzz/foundation/FuzzCanvas.h"

#include <cstring>
#include <memory>

namespace {

HGLOBAL BlockOf(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
    if (block && size > 0) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Small limits, so that each input is drawn quickly.
    static const bool limited = [] {
        images::DecodeLimits limits;
        limits.maxWidth = 2048;
        limits.maxHeight = 2048;
        limits.maxBitmapBytes = 8u * 1024 * 1024;
        CSDIB::setPictureLimits(limits);
        return true;
    }();
    (void)limited;
    FuzzCanvas canvas;
    CDC& dc = canvas.dc();

    HGLOBAL block = BlockOf(data, size);
    const bool takenByDib = isDIBData(block);
    {
        std::unique_ptr<CSImage> image(createImage(block));
        if (image) {
            int32_t width = 0;
            int32_t height = 0;
            (void)image->getSize(width, height);
            if (HGLOBAL copy = image->getDIB())
                GlobalFree(copy);
            CSPort port(&dc);
            (void)image->draw(port, 0, 0, 240, 240);
        } else if (takenByDib) {
            GlobalFree(block);
        }
    }
    if (!takenByDib)
        GlobalFree(block);

    CSDIB dib;
    HGLOBAL second = BlockOf(data, size);
    if (dib.attachGlobal(second)) {
        (void)dib.getSizeInTwips();
        (void)dib.compressRLE8();
        (void)dib.draw(canvas.hdc(), RECT{0, 0, FuzzCanvas::Size, FuzzCanvas::Size}, 24);
    } else {
        GlobalFree(second);
    }
    ClearCurrentError();
    return 0;
}
