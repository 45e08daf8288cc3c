#include "platform/gdi/HarfBuzzLibrary.h"

namespace {

// The table over the linked library: shaping is not opened by name or
// searched for, so every process shapes with the HarfBuzz it was built
// against.
HarfBuzzLibrary linkedHarfBuzz()
{
    HarfBuzzLibrary functions{};
    functions.hb_blob_create_from_file_or_fail = &::hb_blob_create_from_file_or_fail;
    functions.hb_blob_destroy = &::hb_blob_destroy;
    functions.hb_buffer_add_utf16 = &::hb_buffer_add_utf16;
    functions.hb_buffer_create = &::hb_buffer_create;
    functions.hb_buffer_destroy = &::hb_buffer_destroy;
    functions.hb_buffer_get_glyph_infos = &::hb_buffer_get_glyph_infos;
    functions.hb_buffer_get_glyph_positions = &::hb_buffer_get_glyph_positions;
    functions.hb_buffer_set_direction = &::hb_buffer_set_direction;
    functions.hb_buffer_set_flags = &::hb_buffer_set_flags;
    functions.hb_buffer_set_language = &::hb_buffer_set_language;
    functions.hb_buffer_set_script = &::hb_buffer_set_script;
    functions.hb_face_create = &::hb_face_create;
    functions.hb_face_destroy = &::hb_face_destroy;
    functions.hb_face_get_empty = &::hb_face_get_empty;
    functions.hb_face_get_glyph_count = &::hb_face_get_glyph_count;
    functions.hb_face_get_upem = &::hb_face_get_upem;
    functions.hb_face_reference = &::hb_face_reference;
    functions.hb_font_create = &::hb_font_create;
    functions.hb_font_destroy = &::hb_font_destroy;
    functions.hb_font_get_face = &::hb_font_get_face;
    functions.hb_font_get_glyph_extents = &::hb_font_get_glyph_extents;
    functions.hb_font_get_glyph_h_advance = &::hb_font_get_glyph_h_advance;
    functions.hb_font_get_nominal_glyph = &::hb_font_get_nominal_glyph;
    functions.hb_font_set_ppem = &::hb_font_set_ppem;
    functions.hb_font_set_scale = &::hb_font_set_scale;
    functions.hb_language_get_default = &::hb_language_get_default;
    functions.hb_ot_layout_get_glyph_class = &::hb_ot_layout_get_glyph_class;
    functions.hb_script_from_string = &::hb_script_from_string;
    functions.hb_script_get_horizontal_direction = &::hb_script_get_horizontal_direction;
    functions.hb_shape = &::hb_shape;
    functions.hb_tag_from_string = &::hb_tag_from_string;
    functions.hb_unicode_funcs_get_default = &::hb_unicode_funcs_get_default;
    functions.hb_unicode_script = &::hb_unicode_script;
    return functions;
}

} // namespace

const HarfBuzzLibrary* LoadHarfBuzzLibrary()
{
    static const HarfBuzzLibrary table = linkedHarfBuzz();
    return &table;
}

const HarfBuzzLibrary& HarfBuzz()
{
    return *LoadHarfBuzzLibrary();
}
