#pragma once
// The functions of HarfBuzz that text shaping calls, as one table over the
// library opened on the first shaping (SystemLibrary.h): a command that
// shapes no text maps neither it nor GLib, Graphite and PCRE2 beneath it.
#include <hb-ot.h>
#include <hb.h>

struct HarfBuzzLibrary {
    decltype(&::hb_blob_create_from_file_or_fail) hb_blob_create_from_file_or_fail;
    decltype(&::hb_blob_destroy) hb_blob_destroy;
    decltype(&::hb_buffer_add_utf16) hb_buffer_add_utf16;
    decltype(&::hb_buffer_create) hb_buffer_create;
    decltype(&::hb_buffer_destroy) hb_buffer_destroy;
    decltype(&::hb_buffer_get_glyph_infos) hb_buffer_get_glyph_infos;
    decltype(&::hb_buffer_get_glyph_positions) hb_buffer_get_glyph_positions;
    decltype(&::hb_buffer_set_direction) hb_buffer_set_direction;
    decltype(&::hb_buffer_set_flags) hb_buffer_set_flags;
    decltype(&::hb_buffer_set_language) hb_buffer_set_language;
    decltype(&::hb_buffer_set_script) hb_buffer_set_script;
    decltype(&::hb_face_create) hb_face_create;
    decltype(&::hb_face_destroy) hb_face_destroy;
    decltype(&::hb_face_get_empty) hb_face_get_empty;
    decltype(&::hb_face_get_glyph_count) hb_face_get_glyph_count;
    decltype(&::hb_face_get_upem) hb_face_get_upem;
    decltype(&::hb_face_reference) hb_face_reference;
    decltype(&::hb_font_create) hb_font_create;
    decltype(&::hb_font_destroy) hb_font_destroy;
    decltype(&::hb_font_get_face) hb_font_get_face;
    decltype(&::hb_font_get_glyph_extents) hb_font_get_glyph_extents;
    decltype(&::hb_font_get_glyph_h_advance) hb_font_get_glyph_h_advance;
    decltype(&::hb_font_get_nominal_glyph) hb_font_get_nominal_glyph;
    decltype(&::hb_font_set_ppem) hb_font_set_ppem;
    decltype(&::hb_font_set_scale) hb_font_set_scale;
    decltype(&::hb_language_get_default) hb_language_get_default;
    decltype(&::hb_ot_layout_get_glyph_class) hb_ot_layout_get_glyph_class;
    decltype(&::hb_script_from_string) hb_script_from_string;
    decltype(&::hb_script_get_horizontal_direction) hb_script_get_horizontal_direction;
    decltype(&::hb_shape) hb_shape;
    decltype(&::hb_tag_from_string) hb_tag_from_string;
    decltype(&::hb_unicode_funcs_get_default) hb_unicode_funcs_get_default;
    decltype(&::hb_unicode_script) hb_unicode_script;
};

// The functions, or null when the library or one of them is missing.
const HarfBuzzLibrary* LoadHarfBuzzLibrary();

// The functions, for the shaping code; without them the process ends with
// the loader's message (SystemLibrary::exitForFailure).
const HarfBuzzLibrary& HarfBuzz();
