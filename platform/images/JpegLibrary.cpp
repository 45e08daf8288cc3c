/*
 * Looks up the libjpeg functions by symbol name and hands the JPEG decoder one shared table of
 * them.
 */
#include "platform/images/JpegLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

void resolveJpegLibrary(SystemLibrary& library, JpegLibrary& functions)
{
    library.resolve(functions.jpeg_CreateDecompress, "jpeg_CreateDecompress");
    library.resolve(functions.jpeg_destroy_decompress, "jpeg_destroy_decompress");
    library.resolve(functions.jpeg_finish_decompress, "jpeg_finish_decompress");
    library.resolve(functions.jpeg_mem_src, "jpeg_mem_src");
    library.resolve(functions.jpeg_read_header, "jpeg_read_header");
    library.resolve(functions.jpeg_read_scanlines, "jpeg_read_scanlines");
    library.resolve(functions.jpeg_start_decompress, "jpeg_start_decompress");
    library.resolve(functions.jpeg_std_error, "jpeg_std_error");
}

} // namespace

const JpegLibrary* LoadJpegLibrary()
{
    // A local static is constructed on the first call, even if several threads arrive together,
    // and later calls use the same object.
    static const SystemLibraryTable<JpegLibrary> table("libjpeg.so.62", resolveJpegLibrary);
    return table.functions();
}
