/*
 * Fills a table of libpng function pointers by looking each one up by name in the shared library,
 * and hands the table out through LoadPngLibrary. The lookup belongs to a static table that is
 * built on the first call, so later calls only return its pointers.
 */
#include "platform/images/PngLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// Each line pairs a member with the exported symbol of the same name. A function added to
// PngLibrary needs its line here too, or nothing looks its address up.
void resolvePngLibrary(SystemLibrary& library, PngLibrary& functions)
{
    library.resolve(functions.png_create_info_struct, "png_create_info_struct");
    library.resolve(functions.png_create_read_struct, "png_create_read_struct");
    library.resolve(functions.png_destroy_read_struct, "png_destroy_read_struct");
    library.resolve(functions.png_error, "png_error");
    library.resolve(functions.png_get_color_type, "png_get_color_type");
    library.resolve(functions.png_get_image_height, "png_get_image_height");
    library.resolve(functions.png_get_image_width, "png_get_image_width");
    library.resolve(functions.png_get_io_ptr, "png_get_io_ptr");
    library.resolve(functions.png_get_pHYs, "png_get_pHYs");
    library.resolve(functions.png_get_rowbytes, "png_get_rowbytes");
    library.resolve(functions.png_get_valid, "png_get_valid");
    library.resolve(functions.png_longjmp, "png_longjmp");
    library.resolve(functions.png_read_end, "png_read_end");
    library.resolve(functions.png_read_image, "png_read_image");
    library.resolve(functions.png_read_info, "png_read_info");
    library.resolve(functions.png_read_update_info, "png_read_update_info");
    library.resolve(functions.png_set_bgr, "png_set_bgr");
    library.resolve(functions.png_set_chunk_malloc_max, "png_set_chunk_malloc_max");
    library.resolve(functions.png_set_expand, "png_set_expand");
    library.resolve(functions.png_set_gray_to_rgb, "png_set_gray_to_rgb");
    library.resolve(functions.png_set_interlace_handling, "png_set_interlace_handling");
    library.resolve(functions.png_set_longjmp_fn, "png_set_longjmp_fn");
    library.resolve(functions.png_set_read_fn, "png_set_read_fn");
    library.resolve(functions.png_set_strip_16, "png_set_strip_16");
}

} // namespace

const PngLibrary* LoadPngLibrary()
{
    // A function-local static is built once even when several threads make the first call. The
    // soname has to fit the png.h that gives the pointers their types.
    static const SystemLibraryTable<PngLibrary> table("libpng16.so.16", resolvePngLibrary);
    return table.functions();
}
