#pragma once
// The packed DIB the decoders fill: a 40-byte header, no colour table, and
// 24-bit (blue, green, red) or 32-bit (blue, green, red, alpha) rows,
// bottom row first.
#include "platform/images/PictureDecoder.h"

namespace images {

constexpr uint32_t DibInfoHeaderBytes = 40;

inline uint32_t Little32(const uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

inline uint16_t Little16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline void PutLittle32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutLittle16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

class DibBuilder {
public:
    // Checks the size against the limits (in 64 bits) and allocates the
    // block into dib; TooLarge or NoMemory when that cannot be done.
    [[nodiscard]] DecodeError start(uint32_t width, uint32_t height, bool alpha, const DecodeLimits& limits,
                                    std::vector<uint8_t>& dib);
    void setPixelsPerMetre(int32_t x, int32_t y);
    // The bytes of row y counted from the top of the picture.
    uint8_t* rowFromTop(uint32_t y);
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }

private:
    std::vector<uint8_t>* dib_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    size_t rowBytes_ = 0;
};

// Checks a decoder's size (nonzero, within the limits) before it allocates.
DecodeError CheckPictureSize(uint64_t width, uint64_t height, const DecodeLimits& limits);

DecodeError DecodeBmp(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib);
DecodeError DecodePng(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib);
DecodeError DecodeJpeg(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib);
// Unsupported when libtiff is missing.
DecodeError DecodeTiff(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib);

} // namespace images
