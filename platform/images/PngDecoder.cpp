// PNG through libpng: every colour type is expanded to 8-bit RGB, or RGBA
// when the picture has transparency.
#include "platform/images/DibBuilder.h"
#include "platform/images/PngLibrary.h"

#include <csetjmp>
#include <cstring>

namespace images {

namespace {

// Called only below DecodePng, which returns first when libpng is missing.
const PngLibrary& libpng()
{
    return *LoadPngLibrary();
}

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep into, size_t count)
{
    auto* source = static_cast<PngSource*>(libpng().png_get_io_ptr(png));
    // position never passes size, so the difference cannot wrap. With 10 bytes and position 8, a
    // request for 4 copies nothing and fails the decode.
    if (count > source->size - source->position)
        libpng().png_error(png, "truncated");
    std::memcpy(into, source->data + source->position, count);
    source->position += count;
}

// libpng's warnings (unknown chunks, gamma notes) say nothing the caller
// can act on.
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng requires that its error callback never returns; the jump makes setjmp in DecodePng yield
// 1. The message is dropped, as the error variable there carries the reason.
void FailDecode(png_structp png, png_const_charp)
{
    libpng().png_longjmp(png, 1);
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Here rather than a local made after setjmp, whose destructor a
    // longjmp would skip.
    std::vector<png_bytep> rows;
    ~PngReader() { libpng().png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

DecodeError DecodePng(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib)
{
    if (!LoadPngLibrary())
        return DecodeError::Unsupported;
    PngReader reader;
    reader.png = libpng().png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailDecode, IgnoreWarning);
    if (!reader.png)
        return DecodeError::NoMemory;
    reader.info = libpng().png_create_info_struct(reader.png);
    if (!reader.info)
        return DecodeError::NoMemory;
    PngSource source{data, size, 0};
    DibBuilder builder;
    // Set just before each deliberate png_error. It is volatile because a plain local changed
    // after setjmp has no defined value after the longjmp. Damaged covers the failures libpng
    // finds itself.
    volatile DecodeError error = DecodeError::Damaged;
    // A libpng failure in the calls below jumps back here, and the return then runs the
    // destructors of builder and reader.
    if (setjmp(*libpng().png_set_longjmp_fn(reader.png, std::longjmp, sizeof(std::jmp_buf))))
        return error;
    libpng().png_set_read_fn(reader.png, &source, ReadFromMemory);
    // Bounds what a single chunk, such as a compressed text or colour profile, may make libpng
    // allocate.
    libpng().png_set_chunk_malloc_max(reader.png, static_cast<png_alloc_size_t>(limits.maxBitmapBytes));
    libpng().png_read_info(reader.png, reader.info);

    const png_uint_32 width = libpng().png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = libpng().png_get_image_height(reader.png, reader.info);
    if (DecodeError checked = CheckPictureSize(width, height, limits); checked != DecodeError::None) {
        error = checked;
        libpng().png_error(reader.png, "too large");
    }
    const int colourType = libpng().png_get_color_type(reader.png, reader.info);
    // png_set_expand turns tRNS into an alpha channel, so a palette picture with that chunk gets
    // four bytes a pixel though its colour type lacks the alpha bit.
    const bool transparent = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                             libpng().png_get_valid(reader.png, reader.info, PNG_INFO_tRNS) != 0;
    // These requests must precede png_read_update_info, which applies them to the info struct, so
    // that png_get_rowbytes reports the converted rows. BGR is the byte order of a DIB.
    libpng().png_set_expand(reader.png);
    libpng().png_set_strip_16(reader.png);
    libpng().png_set_gray_to_rgb(reader.png);
    libpng().png_set_bgr(reader.png);
    libpng().png_set_interlace_handling(reader.png);
    libpng().png_read_update_info(reader.png, reader.info);
    // Guards the row buffers libpng will write to: a row of 100 pixels must take 400 bytes with
    // alpha, 300 without.
    if (libpng().png_get_rowbytes(reader.png, reader.info) != static_cast<size_t>(width) * (transparent ? 4 : 3)) {
        error = DecodeError::Unsupported;
        libpng().png_error(reader.png, "unexpected row layout");
    }
    if (DecodeError started = builder.start(width, height, transparent, limits, dib); started != DecodeError::None) {
        error = started;
        libpng().png_error(reader.png, "too large");
    }
    png_uint_32 xPerUnit = 0;
    png_uint_32 yPerUnit = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    // Without the metre unit, pHYs gives only the pixel's aspect ratio, so no resolution is set
    // from it.
    if (libpng().png_get_pHYs(reader.png, reader.info, &xPerUnit, &yPerUnit, &unit) != 0 && unit == PNG_RESOLUTION_METER &&
        xPerUnit <= INT32_MAX && yPerUnit <= INT32_MAX)
        builder.setPixelsPerMetre(static_cast<int32_t>(xPerUnit), static_cast<int32_t>(yPerUnit));

    // png_read_image returns to the rows in each pass of an interlaced picture, so it needs all
    // their addresses at once.
    reader.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        reader.rows[y] = builder.rowFromTop(y);
    libpng().png_read_image(reader.png, reader.rows.data());
    // Reads on to the end chunk, so data cut off after the last row still fails as Damaged.
    libpng().png_read_end(reader.png, nullptr);
    return DecodeError::None;
}

} // namespace images
