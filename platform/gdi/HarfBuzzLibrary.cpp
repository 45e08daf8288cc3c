/*
 * Opens HarfBuzz at run time instead of linking it, and hands the shaping code a table of function
 * pointers. Both public functions go through harfBuzzLibraryTable, so they share one table and one
 * loaded library. LoadHarfBuzzLibrary suits a caller that can do without shaping and tests for
 * null; HarfBuzz suits one that cannot go on without it.
 */
#include "platform/gdi/HarfBuzzLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// Fills the table field by field. A function the shaping code newly needs takes two changes: a
// field in HarfBuzzLibrary and a line here with the same name as a string. The field's type comes
// from HarfBuzz's own header through decltype, but the string is matched only at run time, so a
// misspelt one still compiles.
void resolveHarfBuzzLibrary(SystemLibrary& library, HarfBuzzLibrary& functions)
{
    library.resolve(functions.hb_blob_create_from_file_or_fail, "hb_blob_create_from_file_or_fail");
    library.resolve(functions.hb_blob_destroy, "hb_blob_destroy");
    library.resolve(functions.hb_buffer_add_utf16, "hb_buffer_add_utf16");
    library.resolve(functions.hb_buffer_create, "hb_buffer_create");
    library.resolve(functions.hb_buffer_destroy, "hb_buffer_destroy");
    library.resolve(functions.hb_buffer_get_glyph_infos, "hb_buffer_get_glyph_infos");
    library.resolve(functions.hb_buffer_get_glyph_positions, "hb_buffer_get_glyph_positions");
    library.resolve(functions.hb_buffer_set_direction, "hb_buffer_set_direction");
    library.resolve(functions.hb_buffer_set_flags, "hb_buffer_set_flags");
    library.resolve(functions.hb_buffer_set_language, "hb_buffer_set_language");
    library.resolve(functions.hb_buffer_set_script, "hb_buffer_set_script");
    library.resolve(functions.hb_face_create, "hb_face_create");
    library.resolve(functions.hb_face_destroy, "hb_face_destroy");
    library.resolve(functions.hb_face_get_empty, "hb_face_get_empty");
    library.resolve(functions.hb_face_get_glyph_count, "hb_face_get_glyph_count");
    library.resolve(functions.hb_face_get_upem, "hb_face_get_upem");
    library.resolve(functions.hb_face_reference, "hb_face_reference");
    library.resolve(functions.hb_font_create, "hb_font_create");
    library.resolve(functions.hb_font_destroy, "hb_font_destroy");
    library.resolve(functions.hb_font_get_face, "hb_font_get_face");
    library.resolve(functions.hb_font_get_glyph_extents, "hb_font_get_glyph_extents");
    library.resolve(functions.hb_font_get_glyph_h_advance, "hb_font_get_glyph_h_advance");
    library.resolve(functions.hb_font_get_nominal_glyph, "hb_font_get_nominal_glyph");
    library.resolve(functions.hb_font_set_ppem, "hb_font_set_ppem");
    library.resolve(functions.hb_font_set_scale, "hb_font_set_scale");
    library.resolve(functions.hb_language_get_default, "hb_language_get_default");
    library.resolve(functions.hb_ot_layout_get_glyph_class, "hb_ot_layout_get_glyph_class");
    library.resolve(functions.hb_script_from_string, "hb_script_from_string");
    library.resolve(functions.hb_script_get_horizontal_direction, "hb_script_get_horizontal_direction");
    library.resolve(functions.hb_shape, "hb_shape");
    library.resolve(functions.hb_tag_from_string, "hb_tag_from_string");
    library.resolve(functions.hb_unicode_funcs_get_default, "hb_unicode_funcs_get_default");
    library.resolve(functions.hb_unicode_script, "hb_unicode_script");
}

// The static is constructed on the first call, and C++ guarantees that this happens once even when
// several threads arrive together. Later calls return the same table.
const SystemLibraryTable<HarfBuzzLibrary>& harfBuzzLibraryTable()
{
    static const SystemLibraryTable<HarfBuzzLibrary> table("libharfbuzz.so.0", resolveHarfBuzzLibrary);
    return table;
}

} // namespace

const HarfBuzzLibrary* LoadHarfBuzzLibrary()
{
    return harfBuzzLibraryTable().functions();
}

// The text passed on states what the library was needed for. The result is a reference, so callers
// use it without a null test.
const HarfBuzzLibrary& HarfBuzz()
{
    return harfBuzzLibraryTable().required("text shaping needs HarfBuzz");
}
