#pragma once
// The functions of libjpeg that the JPEG decoder calls, from the library
// opened on the first JPEG picture: linked, libjpeg would load into every
// process, which mostly reads no picture at all.
#include <cstdio>
#include <jpeglib.h>

struct JpegLibrary {
    // What jpeg_create_decompress() expands to.
    decltype(&::jpeg_CreateDecompress) jpeg_CreateDecompress;
    decltype(&::jpeg_destroy_decompress) jpeg_destroy_decompress;
    decltype(&::jpeg_finish_decompress) jpeg_finish_decompress;
    decltype(&::jpeg_mem_src) jpeg_mem_src;
    decltype(&::jpeg_read_header) jpeg_read_header;
    decltype(&::jpeg_read_scanlines) jpeg_read_scanlines;
    decltype(&::jpeg_start_decompress) jpeg_start_decompress;
    decltype(&::jpeg_std_error) jpeg_std_error;
};

// The functions, resolved on the first call; null when libjpeg.so.62 or one
// of them is missing.
const JpegLibrary* LoadJpegLibrary();
