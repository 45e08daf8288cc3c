#pragma once
// The functions of libpng that the PNG decoder calls, from the library
// opened on the first PNG picture: linked, libpng would load into every
// process, which mostly reads no picture at all.
#include <png.h>

struct PngLibrary {
    decltype(&::png_create_info_struct) png_create_info_struct;
    decltype(&::png_create_read_struct) png_create_read_struct;
    decltype(&::png_destroy_read_struct) png_destroy_read_struct;
    decltype(&::png_error) png_error;
    decltype(&::png_get_color_type) png_get_color_type;
    decltype(&::png_get_image_height) png_get_image_height;
    decltype(&::png_get_image_width) png_get_image_width;
    decltype(&::png_get_io_ptr) png_get_io_ptr;
    decltype(&::png_get_pHYs) png_get_pHYs;
    decltype(&::png_get_rowbytes) png_get_rowbytes;
    decltype(&::png_get_valid) png_get_valid;
    decltype(&::png_longjmp) png_longjmp;
    decltype(&::png_read_end) png_read_end;
    decltype(&::png_read_image) png_read_image;
    decltype(&::png_read_info) png_read_info;
    decltype(&::png_read_update_info) png_read_update_info;
    decltype(&::png_set_bgr) png_set_bgr;
    decltype(&::png_set_chunk_malloc_max) png_set_chunk_malloc_max;
    decltype(&::png_set_expand) png_set_expand;
    decltype(&::png_set_gray_to_rgb) png_set_gray_to_rgb;
    decltype(&::png_set_interlace_handling) png_set_interlace_handling;
    // What png_jmpbuf() expands to.
    decltype(&::png_set_longjmp_fn) png_set_longjmp_fn;
    decltype(&::png_set_read_fn) png_set_read_fn;
    decltype(&::png_set_strip_16) png_set_strip_16;
};

// The functions, resolved on the first call; null when libpng16.so.16 or one
// of them is missing.
const PngLibrary* LoadPngLibrary();
