// TIFF through libtiff: the first directory, through libtiff's RGBA
// reader, so every photometric kind libtiff knows comes out as RGB(A).
#include "platform/images/DibBuilder.h"
#include "platform/images/TiffLibrary.h"

#include <cstring>
#include <new>

namespace images {

namespace {

// Called only below DecodeTiff, which returns first when libtiff is missing.
const TiffLibrary& libtiff()
{
    return *LoadTiffLibrary();
}

// The handle libtiff passes to the callbacks below. position may lie beyond size after a seek.
struct TiffSource {
    const uint8_t* data;
    uint64_t size;
    uint64_t position;
};

// Gives what is left when less than count remains: with size 100 and position 90, a request for 20
// yields 10 and moves position to 100. At or past the end it yields 0.
tmsize_t ReadTiff(thandle_t handle, void* into, tmsize_t count)
{
    auto* source = static_cast<TiffSource*>(handle);
    // Checked before the casts below, which would turn a negative count into a huge one.
    if (count < 0)
        return -1;
    const uint64_t left = source->position < source->size ? source->size - source->position : 0;
    const uint64_t taken = static_cast<uint64_t>(count) < left ? static_cast<uint64_t>(count) : left;
    std::memcpy(into, source->data + source->position, static_cast<size_t>(taken));
    source->position += taken;
    return static_cast<tmsize_t>(taken);
}

// The client interface asks for a write callback, but the picture is opened for reading, so a
// write reports an error.
tmsize_t WriteTiff(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t SeekTiff(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = source->position;
    else if (whence == SEEK_END)
        base = source->size;
    // SEEK_SET keeps base at 0. A sum that wraps past 64 bits ends up below base and is refused; a
    // target past the end is accepted, and ReadTiff then finds nothing left.
    const uint64_t target = base + offset;
    if (target < base)
        return static_cast<toff_t>(-1);
    source->position = target;
    return target;
}

// The bytes belong to DecodeTiff's caller, so there is nothing to release.
int CloseTiff(thandle_t)
{
    return 0;
}

toff_t SizeOfTiff(thandle_t handle)
{
    return static_cast<TiffSource*>(handle)->size;
}

// Zero says that no mapping is available, so libtiff fetches the data through ReadTiff.
int MapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

// libtiff reports through handlers; the status says enough.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list)
{
    // Non-zero tells libtiff that the message is handled, which keeps it from its global handler
    // as well.
    return 1;
}

struct TiffOptions {
    TIFFOpenOptions* options = libtiff().TIFFOpenOptionsAlloc();
    ~TiffOptions() { libtiff().TIFFOpenOptionsFree(options); }
};

struct TiffFile {
    TIFF* tiff = nullptr;
    ~TiffFile()
    {
        if (tiff)
            libtiff().TIFFClose(tiff);
    }
};

// Gives 0 for a resolution that cannot be expressed per metre. 300 per inch becomes 300 / 0.0254 +
// 0.5, cut to 11811; 118 per centimetre becomes 11800.
int32_t PixelsPerMetre(float resolution, uint16_t unit)
{
    // The negated comparison also catches NaN. The upper bound keeps the result within int32_t:
    // 1e7 per centimetre is 1e9 per metre.
    if (!(resolution > 0) || resolution > 1e7f)
        return 0;
    if (unit == RESUNIT_INCH)
        return static_cast<int32_t>(resolution / 0.0254 + 0.5);
    if (unit == RESUNIT_CENTIMETER)
        return static_cast<int32_t>(resolution * 100 + 0.5);
    return 0;
}

} // namespace

DecodeError DecodeTiff(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib)
{
    // Must come before TiffOptions, whose initialiser already calls through the table.
    if (!LoadTiffLibrary())
        return DecodeError::Unsupported;
    TiffOptions options;
    if (!options.options)
        return DecodeError::NoMemory;
    // Limits each single allocation of libtiff, not their sum.
    libtiff().TIFFOpenOptionsSetMaxSingleMemAlloc(options.options,
                                                  static_cast<tmsize_t>(limits.maxBitmapBytes));
    libtiff().TIFFOpenOptionsSetErrorHandlerExtR(options.options, QuietHandler, nullptr);
    libtiff().TIFFOpenOptionsSetWarningHandlerExtR(options.options, QuietHandler, nullptr);
    // Declared before file, so that the reverse order of destruction closes the TIFF while its
    // source and options still exist.
    TiffSource source{data, size, 0};
    TiffFile file;
    file.tiff = libtiff().TIFFClientOpenExt("image", "rm", &source, ReadTiff, WriteTiff, SeekTiff, CloseTiff,
                                            SizeOfTiff, MapNothing, UnmapNothing, options.options);
    if (!file.tiff)
        return DecodeError::Damaged;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!libtiff().TIFFGetField(file.tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !libtiff().TIFFGetField(file.tiff, TIFFTAG_IMAGELENGTH, &height))
        return DecodeError::Damaged;
    if (DecodeError checked = CheckPictureSize(width, height, limits); checked != DecodeError::None)
        return checked;
    // TIFFRGBAImageOK writes its reason into a buffer that must hold 1024 bytes; only its verdict
    // is used.
    char message[1024] = {};
    if (!libtiff().TIFFRGBAImageOK(file.tiff, message))
        return DecodeError::Unsupported;
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    // An extra sample can be something other than alpha, so only the two alpha kinds give the
    // bitmap a fourth channel. extraKinds points to memory libtiff owns.
    const bool alpha = libtiff().TIFFGetField(file.tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) &&
                       extraCount > 0 &&
                       (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA);

    // The RGBA raster costs as much as a 32-bit bitmap; the builder checks
    // that against the limit first.
    DibBuilder builder;
    if (DecodeError started = builder.start(width, height, alpha, limits, dib); started != DecodeError::None)
        return started;
    std::vector<uint32_t> raster;
    try {
        // The cast makes the product a size_t; two uint32_t values would multiply in 32 bits and
        // could wrap.
        raster.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        return DecodeError::NoMemory;
    }
    // ORIENTATION_TOPLEFT puts the top row first, so raster row y matches rowFromTop(y). The final
    // 0 asks libtiff to carry on past errors in the picture data where it can.
    if (!libtiff().TIFFReadRGBAImageOriented(file.tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
        return DecodeError::Damaged;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = builder.rowFromTop(y);
        const uint32_t* pixels = raster.data() + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            // libtiff packs red into the lowest byte and alpha into the highest: 0xFF102030 is
            // written as 10 20 30, then FF with alpha.
            const uint32_t pixel = pixels[x];
            *row++ = static_cast<uint8_t>(TIFFGetB(pixel));
            *row++ = static_cast<uint8_t>(TIFFGetG(pixel));
            *row++ = static_cast<uint8_t>(TIFFGetR(pixel));
            if (alpha)
                *row++ = static_cast<uint8_t>(TIFFGetA(pixel));
        }
    }
    float xResolution = 0;
    float yResolution = 0;
    uint16_t unit = RESUNIT_INCH;
    // The defaulted getter supplies inches when the file names no unit. The resolution itself has
    // no default, so it is set only when both axes are present.
    libtiff().TIFFGetFieldDefaulted(file.tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (libtiff().TIFFGetField(file.tiff, TIFFTAG_XRESOLUTION, &xResolution) &&
        libtiff().TIFFGetField(file.tiff, TIFFTAG_YRESOLUTION, &yResolution))
        builder.setPixelsPerMetre(PixelsPerMetre(xResolution, unit), PixelsPerMetre(yResolution, unit));
    return DecodeError::None;
}

} // namespace images
