// Takes arbitrary bytes as the cached picture of an OLE item, as a report
// file's item storage hands it over: it is read through the bounded reader
// and, when it reads, drawn into a small bitmap. A damaged stream must give
// a status or draw nothing, never a crash.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/images/CSDIB.h"
#include "foundation/ole/OlePresentation.h"
#include "tests/fuzz/foundation/FuzzCanvas.h"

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
    OlePresentation::Picture picture;
    if (OlePresentation::decode(data, size, picture) == 0) {
        FuzzCanvas canvas;
        (void)OlePresentation::draw(canvas.hdc(), RECT{0, 0, FuzzCanvas::Size, FuzzCanvas::Size}, picture);
    }
    ClearCurrentError();
    return 0;
}
