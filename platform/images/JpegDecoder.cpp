// JPEG through libjpeg: grey and colour pictures come out as 8-bit RGB.
#include "platform/images/DibBuilder.h"
#include "platform/images/JpegLibrary.h"

#include <csetjmp>
#include <jerror.h>

namespace images {

namespace {

// Called only below DecodeJpeg, which returns first when libjpeg is missing.
const JpegLibrary& libjpeg()
{
    return *LoadJpegLibrary();
}

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void FailJpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// A picture cut short is decoded to the end with grey filled in; it is
// counted here and refused as damaged afterwards. Other warnings (stray
// bytes between markers, as some cameras write) leave the picture whole.
void CountJpegWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ++info->err->num_warnings;
}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    bool created = false;
    ~JpegReader()
    {
        if (created)
            libjpeg().jpeg_destroy_decompress(&info);
    }
};

int32_t PixelsPerMetre(int unit, UINT16 density)
{
    if (unit == 1)
        return static_cast<int32_t>(density / 0.0254 + 0.5);
    if (unit == 2)
        return static_cast<int32_t>(density) * 100;
    return 0;
}

} // namespace

DecodeError DecodeJpeg(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib)
{
    if (!LoadJpegLibrary())
        return DecodeError::Unsupported;
    JpegReader reader;
    reader.info.err = libjpeg().jpeg_std_error(&reader.failure.manager);
    reader.failure.manager.error_exit = FailJpeg;
    reader.failure.manager.emit_message = CountJpegWarning;
    DibBuilder builder;
    volatile DecodeError error = DecodeError::Damaged;
    if (setjmp(reader.failure.jump))
        return error;
    libjpeg().jpeg_CreateDecompress(&reader.info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    reader.created = true;
    // libjpeg's own work memory is bounded too, so that a progressive
    // picture's coefficient buffers cannot outgrow the limit.
    reader.info.mem->max_memory_to_use = static_cast<long>(limits.maxBitmapBytes);
    libjpeg().jpeg_mem_src(&reader.info, data, static_cast<unsigned long>(size));
    libjpeg().jpeg_read_header(&reader.info, TRUE);
    if (DecodeError checked = CheckPictureSize(reader.info.image_width, reader.info.image_height, limits);
        checked != DecodeError::None)
        return checked;
    const J_COLOR_SPACE space = reader.info.jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB)
        return DecodeError::Unsupported;
    reader.info.out_color_space = JCS_EXT_BGR;
    libjpeg().jpeg_start_decompress(&reader.info);
    if (reader.info.output_components != 3)
        return DecodeError::Unsupported;
    if (DecodeError started = builder.start(reader.info.output_width, reader.info.output_height, false, limits, dib);
        started != DecodeError::None)
        return started;
    if (reader.info.saw_JFIF_marker)
        builder.setPixelsPerMetre(PixelsPerMetre(reader.info.density_unit, reader.info.X_density),
                                  PixelsPerMetre(reader.info.density_unit, reader.info.Y_density));
    while (reader.info.output_scanline < reader.info.output_height) {
        JSAMPROW row = builder.rowFromTop(reader.info.output_scanline);
        libjpeg().jpeg_read_scanlines(&reader.info, &row, 1);
    }
    libjpeg().jpeg_finish_decompress(&reader.info);
    return reader.failure.manager.num_warnings == 0 ? DecodeError::None : DecodeError::Damaged;
}

} // namespace images
