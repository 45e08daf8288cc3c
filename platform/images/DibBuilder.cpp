/*
 * Lays out an uncompressed 24-bit or 32-bit DIB in the caller's vector for a decoder to fill row
 * by row. DibBuilder::start must succeed before the row and resolution methods are used, because
 * it sizes the block, writes the header and keeps a pointer to the vector. That vector must
 * outlive this use and keep its size.
 */
#include "platform/images/DibBuilder.h"

#include <new>

namespace images {

DecodeError CheckPictureSize(uint64_t width, uint64_t height, const DecodeLimits& limits)
{
    if (width == 0 || height == 0)
        return DecodeError::Damaged;
    if (width > limits.maxWidth || height > limits.maxHeight)
        return DecodeError::TooLarge;
    return DecodeError::None;
}

DecodeError DibBuilder::start(uint32_t width, uint32_t height, bool alpha, const DecodeLimits& limits,
                              std::vector<uint8_t>& dib)
{
    if (DecodeError error = CheckPictureSize(width, height, limits); error != DecodeError::None)
        return error;
    const uint64_t bitCount = alpha ? 32 : 24;
    // Rounds up to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 = 12.
    const uint64_t rowBytes = (bitCount * width + 31) / 32 * 4;
    const uint64_t imageBytes = rowBytes * height;
    if (imageBytes + DibInfoHeaderBytes > limits.maxBitmapBytes || imageBytes > UINT32_MAX)
        return DecodeError::TooLarge;
    try {
        dib.assign(DibInfoHeaderBytes + imageBytes, 0);
    } catch (const std::bad_alloc&) {
        dib.clear();
        return DecodeError::NoMemory;
    }
    uint8_t* header = dib.data();
    PutLittle32(header, DibInfoHeaderBytes);
    PutLittle32(header + 4, width);
    // A positive height declares the bottom row first, which rowFromTop relies on.
    PutLittle32(header + 8, height);
    PutLittle16(header + 12, 1);
    PutLittle16(header + 14, static_cast<uint16_t>(bitCount));
    PutLittle32(header + 16, 0); // BI_RGB
    PutLittle32(header + 20, static_cast<uint32_t>(imageBytes));
    dib_ = &dib;
    width_ = width;
    height_ = height;
    rowBytes_ = static_cast<size_t>(rowBytes);
    return DecodeError::None;
}

void DibBuilder::setPixelsPerMetre(int32_t x, int32_t y)
{
    PutLittle32(dib_->data() + 24, static_cast<uint32_t>(x));
    PutLittle32(dib_->data() + 28, static_cast<uint32_t>(y));
}

uint8_t* DibBuilder::rowFromTop(uint32_t y)
{
    // With a height of 10, y = 0 gives stored row 9, the last. y must be less than height_, or the
    // unsigned subtraction wraps.
    return dib_->data() + DibInfoHeaderBytes + rowBytes_ * (height_ - 1 - y);
}

} // namespace images
