// Takes arbitrary bytes as the CF_METAFILEPICT block of pasted data, the
// icon picture an OLE object is given: it is read through the bounded
// reader and, when it reads, drawn into a small bitmap and written back.
// A damaged block must give a status or draw nothing, never a crash.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/ole/MetafilePictureBlock.h"
#include "foundation/ole/OlePresentation.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/CDC.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OlePresentation::Picture picture;
    if (MetafilePictureBlock::decode(data, size, 4, picture) == 0) {
        // What was read is written back as read, but for the mapping mode.
        const std::vector<uint8_t> block = MetafilePictureBlock::encode(picture);
        if (block.size() != size || !std::equal(block.begin() + 4, block.end(), data + 4))
            std::abort();
        BITMAPINFO target{};
        target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        target.bmiHeader.biWidth = 16;
        target.bmiHeader.biHeight = -16;
        target.bmiHeader.biPlanes = 1;
        target.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP surface = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc.GetSafeHdc(), surface);
        (void)OlePresentation::draw(dc.GetSafeHdc(), RECT{0, 0, 16, 16}, picture);
        SelectObject(dc.GetSafeHdc(), old);
        DeleteObject(surface);
    }
    ClearCurrentError();
    return 0;
}
