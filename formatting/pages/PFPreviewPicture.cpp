/*
 * Draws one formatted page with its margins, scaled down, into an off-screen bitmap and hands back
 * a palette version of it. Make sizes the bitmap from PaperSize, lets the page draw itself through
 * a port on a memory DC, and quantizes the result only after the DC is gone. The full-colour
 * bitmap is temporary and deleted on success and failure alike, while the quantized one goes to
 * the caller.
 */
#include "formatting/pages/PFPreviewPicture.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFPagePicture.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"

#include <algorithm>

namespace PFPreviewPicture {

SIZE PaperSize(PFFormattedPage& page, const PFPreviewFrame& frame)
{
    int32_t width = page.horizontalPageWidth;
    const int32_t content = page.getContentWidth();
    // The test for a positive width also guards the division. Width 10000 with content 25000 gives
    // 34999 / 10000 = 3, so 30000.
    if (width > 0 && content > width)
        width = (content + width - 1) / width * width;
    return SIZE{width + frame.leftMargin + frame.rightMargin, page.height + frame.topMargin + frame.bottomMargin};
}

uint32_t Make(PFFormattedPage& page, const PFPreviewFrame& frame, HBITMAP& picture)
{
    picture = nullptr;
    HDC dc = CreateCompatibleDC(frame.deviceInfo ? frame.deviceInfo->m_hDC : nullptr);
    if (!dc)
        return ReportError(Status::MemoryFull);
    CDC context;
    context.Attach(dc);
    uint32_t status = 0;
    HBITMAP bitmap = nullptr;
    {
        // The inner scope ends the port while the context it draws through is still attached to a
        // live DC.
        CSPort port(&context, ZoomPercent, 100);
        const SIZE paper = PaperSize(page, frame);
        const RECT pixels = port.mapRect(RECT{0, 0, paper.cx, paper.cy}, true);
        // A very small page can map to zero pixels at this zoom, and a bitmap needs at least one
        // each way.
        const int32_t width = std::max<int32_t>(1, pixels.right - pixels.left);
        const int32_t height = std::max<int32_t>(1, pixels.bottom - pixels.top);
        status = PFPagePicture::CreateBitmap(width, height, bitmap);
        if (!status) {
            HGDIOBJ old = SelectObject(dc, bitmap);
            const RECT all{0, 0, width, height};
            context.FillSolidRect(&all, 0xFFFFFF);
            status = page.draw(port, frame.leftMargin, frame.topMargin, 0);
            // GDI does not delete a bitmap that is still selected into a DC, so the old one goes
            // back first.
            SelectObject(dc, old);
        }
    }
    // Without this the CDC's destructor would delete the DC a second time.
    context.Detach();
    DeleteDC(dc);
    if (!status)
        status = PFPagePicture::QuantizeBitmap(bitmap, picture);
    if (bitmap)
        DeleteObject(bitmap);
    return status;
}

} // namespace PFPreviewPicture
