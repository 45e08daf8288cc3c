// Decodes arbitrary bytes as a picture of each kind the kit knows; a damaged
// picture must end in an error, within the limits.
#include "platform/images/PictureDecoder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    images::DecodeLimits limits;
    limits.maxWidth = 2048;
    limits.maxHeight = 2048;
    limits.maxBitmapBytes = 8u * 1024 * 1024;
    std::vector<uint8_t> dib;
    if (images::DecodePicture(data, size, dib, limits) == images::DecodeError::None &&
        (dib.size() < 40 || dib.size() > limits.maxBitmapBytes))
        __builtin_trap();
    return 0;
}
