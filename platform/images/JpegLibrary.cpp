#include "platform/images/JpegLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

const JpegLibrary* openJpegLibrary()
{
    static SystemLibrary library("libjpeg.so.62");
    static JpegLibrary functions;
    library.resolve(functions.jpeg_CreateDecompress, "jpeg_CreateDecompress");
    library.resolve(functions.jpeg_destroy_decompress, "jpeg_destroy_decompress");
    library.resolve(functions.jpeg_finish_decompress, "jpeg_finish_decompress");
    library.resolve(functions.jpeg_mem_src, "jpeg_mem_src");
    library.resolve(functions.jpeg_read_header, "jpeg_read_header");
    library.resolve(functions.jpeg_read_scanlines, "jpeg_read_scanlines");
    library.resolve(functions.jpeg_start_decompress, "jpeg_start_decompress");
    library.resolve(functions.jpeg_std_error, "jpeg_std_error");
    return library.usable() ? &functions : nullptr;
}

} // namespace

const JpegLibrary* LoadJpegLibrary()
{
    static const JpegLibrary* loaded = openJpegLibrary();
    return loaded;
}
