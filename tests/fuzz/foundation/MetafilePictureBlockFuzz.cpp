// Takes arbitrary bytes as the CF_METAFILEPICT block of pasted data, the
// icon picture an OLE object is given: it is read through the bounded
// reader and, when it reads, drawn into a small bitmap and written back.
// A damaged block must give a status or draw nothing, never a crash.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/ole/MetafilePictureBlock.h"
#include "foundation/ole/OlePresentation.h"
#include "tests/fuzz/foundation/FuzzCanvas.h"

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
        FuzzCanvas canvas;
        (void)OlePresentation::draw(canvas.hdc(), RECT{0, 0, FuzzCanvas::Size, FuzzCanvas::Size}, picture);
    }
    ClearCurrentError();
    return 0;
}
