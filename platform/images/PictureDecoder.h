#pragma once
// The picture decoder kit: decodes BMP, PNG, JPEG and TIFF pictures, from a
// file or a block of memory, into a packed device-independent bitmap (a
// 40-byte info header, its colour table or masks, then the rows, bottom row
// first) with the picture's resolution in pixels per metre.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// The kit's error codes. The engine maps them to its statuses, so the
// numbers are fixed: 3 a folder that cannot be reached, 4 and 5 a file that
// cannot be found or read, 9 and 10 memory.
enum class DecodeError : int32_t {
    None = 0,
    UnknownFormat = 1,   // no decoder of the kit knows the data
    Damaged = 2,         // a known format whose data is broken or truncated
    BadDirectory = 3,
    FileNotFound = 4,
    FileUnreadable = 5,
    Unsupported = 6,     // a known format in a variant the kit does not decode
    NoMemory = 9,
    TooLarge = 10,       // beyond the decoder's limits
};

enum class PictureType { Unknown, Bmp, Png, Jpeg, Tiff };

// What a picture may make the kit allocate. The defaults let through any
// picture a report reasonably holds and stop a few header bytes from asking
// for gigabytes.
struct DecodeLimits {
    uint32_t maxWidth = 32768;
    uint32_t maxHeight = 32768;
    uint64_t maxBitmapBytes = 256u * 1024 * 1024; // the packed DIB made
};

// The type the data's first bytes announce; Unknown when none fits.
PictureType DetectPictureType(const uint8_t* data, size_t size);

// Decodes data into dib (replaced). Any failure leaves dib empty and says why.
[[nodiscard]] DecodeError DecodePicture(const uint8_t* data, size_t size, std::vector<uint8_t>& dib,
                                        const DecodeLimits& limits = DecodeLimits());
// The same for a file (UTF-8 path); the file may be no larger than the
// limit on the bitmap.
[[nodiscard]] DecodeError DecodePictureFile(const char* path, std::vector<uint8_t>& dib,
                                            const DecodeLimits& limits = DecodeLimits());

// A short English text for an error, for logs.
const char* DecodeErrorText(DecodeError error);

} // namespace images
