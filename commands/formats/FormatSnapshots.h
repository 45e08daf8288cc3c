#pragma once
// The format commands keep their formats as stored images
// (VFormatOptionsCmdHelper): these take the copies they are given into
// the images and turn a recreated format back into the interface the
// report objects take.
#include "commands/framework/VFormatOptionsCmdHelper.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"

#include <cstdint>
#include <memory>

class RDUseCountedFormat;

// Stores the two copies (owned by the caller) into the helper's images.
// 14596 when either is none or not one of the formats subsystem's, else
// the status of the capture.
[[nodiscard]] uint32_t captureFormatCopies(VFormatOptionsCmdHelper& helper, RDUseCountedFormat* before,
    RDUseCountedFormat* after);

// A format recreated from an image, seen as `Format`; none when the image
// gave none or a format of another kind.
template <typename Format>
std::unique_ptr<Format> recreatedFormat(std::unique_ptr<RDFormatOptionsBase> made)
{
    auto* format = dynamic_cast<Format*>(made.get());
    if (!format)
        return nullptr;
    (void)made.release();
    return std::unique_ptr<Format>(format);
}
