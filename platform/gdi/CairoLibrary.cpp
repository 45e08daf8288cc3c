/*
 * Cairo is reached through a table of function pointers filled from the shared library by name.
 * resolveCairoLibrary pairs table members with exported symbols, and cairoLibraryTable owns the
 * single table that both public accessors go through. Drawing code such as Blit.cpp takes types
 * and constants from cairo.h but makes its calls through Cairo(), so a function has to be listed
 * here before it can be used that way.
 */
#include "platform/gdi/CairoLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// Passed to the table as a callback that fills in the function pointers. Each line names the
// function twice, and the compiler does not compare the string with the member: a mismatched pair
// would put another function's address behind the pointer. Adding a function therefore takes a
// member in CairoLibrary and a matching line here.
void resolveCairoLibrary(SystemLibrary& library, CairoLibrary& functions)
{
    library.resolve(functions.cairo_clip, "cairo_clip");
    library.resolve(functions.cairo_close_path, "cairo_close_path");
    library.resolve(functions.cairo_create, "cairo_create");
    library.resolve(functions.cairo_curve_to, "cairo_curve_to");
    library.resolve(functions.cairo_destroy, "cairo_destroy");
    library.resolve(functions.cairo_fill, "cairo_fill");
    library.resolve(functions.cairo_fill_preserve, "cairo_fill_preserve");
    library.resolve(functions.cairo_font_face_destroy, "cairo_font_face_destroy");
    library.resolve(functions.cairo_font_options_create, "cairo_font_options_create");
    library.resolve(functions.cairo_font_options_destroy, "cairo_font_options_destroy");
    library.resolve(functions.cairo_font_options_set_antialias, "cairo_font_options_set_antialias");
    library.resolve(functions.cairo_font_options_set_hint_metrics, "cairo_font_options_set_hint_metrics");
    library.resolve(functions.cairo_font_options_set_hint_style, "cairo_font_options_set_hint_style");
    // The FreeType entry points exist only in a cairo built with that font backend, so this list
    // assumes more than the core drawing interface.
    library.resolve(functions.cairo_ft_font_face_create_for_ft_face, "cairo_ft_font_face_create_for_ft_face");
    library.resolve(functions.cairo_ft_font_face_set_synthesize, "cairo_ft_font_face_set_synthesize");
    library.resolve(functions.cairo_get_matrix, "cairo_get_matrix");
    library.resolve(functions.cairo_get_target, "cairo_get_target");
    library.resolve(functions.cairo_image_surface_create, "cairo_image_surface_create");
    // A surface made this way draws into the caller's buffer without copying it, so the buffer has
    // to outlive the surface's use of it.
    library.resolve(functions.cairo_image_surface_create_for_data, "cairo_image_surface_create_for_data");
    library.resolve(functions.cairo_image_surface_get_data, "cairo_image_surface_get_data");
    library.resolve(functions.cairo_image_surface_get_height, "cairo_image_surface_get_height");
    library.resolve(functions.cairo_image_surface_get_stride, "cairo_image_surface_get_stride");
    library.resolve(functions.cairo_image_surface_get_width, "cairo_image_surface_get_width");
    library.resolve(functions.cairo_line_to, "cairo_line_to");
    library.resolve(functions.cairo_matrix_init, "cairo_matrix_init");
    library.resolve(functions.cairo_matrix_init_scale, "cairo_matrix_init_scale");
    library.resolve(functions.cairo_matrix_init_translate, "cairo_matrix_init_translate");
    library.resolve(functions.cairo_move_to, "cairo_move_to");
    library.resolve(functions.cairo_new_path, "cairo_new_path");
    library.resolve(functions.cairo_paint, "cairo_paint");
    library.resolve(functions.cairo_pattern_create_for_surface, "cairo_pattern_create_for_surface");
    library.resolve(functions.cairo_pattern_destroy, "cairo_pattern_destroy");
    library.resolve(functions.cairo_pattern_set_extend, "cairo_pattern_set_extend");
    library.resolve(functions.cairo_pattern_set_filter, "cairo_pattern_set_filter");
    library.resolve(functions.cairo_pattern_set_matrix, "cairo_pattern_set_matrix");
    // Like the FreeType pair, the PDF functions depend on how cairo was built. The stream variant
    // passes its output to a write callback instead of a named file.
    library.resolve(functions.cairo_pdf_surface_create_for_stream, "cairo_pdf_surface_create_for_stream");
    library.resolve(functions.cairo_pdf_surface_set_metadata, "cairo_pdf_surface_set_metadata");
    library.resolve(functions.cairo_pdf_surface_set_size, "cairo_pdf_surface_set_size");
    library.resolve(functions.cairo_rectangle, "cairo_rectangle");
    library.resolve(functions.cairo_restore, "cairo_restore");
    library.resolve(functions.cairo_rotate, "cairo_rotate");
    library.resolve(functions.cairo_save, "cairo_save");
    library.resolve(functions.cairo_scale, "cairo_scale");
    library.resolve(functions.cairo_set_antialias, "cairo_set_antialias");
    library.resolve(functions.cairo_set_dash, "cairo_set_dash");
    library.resolve(functions.cairo_set_fill_rule, "cairo_set_fill_rule");
    library.resolve(functions.cairo_set_font_face, "cairo_set_font_face");
    library.resolve(functions.cairo_set_font_size, "cairo_set_font_size");
    library.resolve(functions.cairo_set_font_matrix, "cairo_set_font_matrix");
    library.resolve(functions.cairo_set_font_options, "cairo_set_font_options");
    library.resolve(functions.cairo_set_line_cap, "cairo_set_line_cap");
    library.resolve(functions.cairo_set_line_join, "cairo_set_line_join");
    library.resolve(functions.cairo_set_line_width, "cairo_set_line_width");
    library.resolve(functions.cairo_set_matrix, "cairo_set_matrix");
    library.resolve(functions.cairo_set_operator, "cairo_set_operator");
    library.resolve(functions.cairo_set_source, "cairo_set_source");
    library.resolve(functions.cairo_set_source_rgb, "cairo_set_source_rgb");
    library.resolve(functions.cairo_show_glyphs, "cairo_show_glyphs");
    library.resolve(functions.cairo_show_text, "cairo_show_text");
    library.resolve(functions.cairo_stroke, "cairo_stroke");
    library.resolve(functions.cairo_stroke_preserve, "cairo_stroke_preserve");
    library.resolve(functions.cairo_surface_destroy, "cairo_surface_destroy");
    library.resolve(functions.cairo_surface_finish, "cairo_surface_finish");
    // Flushing belongs before direct access to a surface's pixels and cairo_surface_mark_dirty
    // after direct writes; sourceSurface in Blit.cpp does the latter once its rows are filled.
    library.resolve(functions.cairo_surface_flush, "cairo_surface_flush");
    library.resolve(functions.cairo_surface_get_type, "cairo_surface_get_type");
    library.resolve(functions.cairo_surface_mark_dirty, "cairo_surface_mark_dirty");
    library.resolve(functions.cairo_surface_show_page, "cairo_surface_show_page");
    library.resolve(functions.cairo_surface_status, "cairo_surface_status");
    library.resolve(functions.cairo_surface_write_to_png, "cairo_surface_write_to_png");
    library.resolve(functions.cairo_text_extents, "cairo_text_extents");
    library.resolve(functions.cairo_transform, "cairo_transform");
    library.resolve(functions.cairo_translate, "cairo_translate");
}

// The function-local static is constructed on the first call, so use from another file's static
// initialisation still finds it ready. The language makes that construction happen once even when
// several threads arrive together, and later calls return the same object.
const SystemLibraryTable<CairoLibrary>& cairoLibraryTable()
{
    static const SystemLibraryTable<CairoLibrary> table("libcairo.so.2", resolveCairoLibrary);
    return table;
}

} // namespace

// Gives the table's pointer as it is, without the message that Cairo() supplies, for callers that
// want to look at the result themselves before drawing.
const CairoLibrary* LoadCairoLibrary()
{
    return cairoLibraryTable().functions();
}

// Returns a reference, so callers chain straight into a function, as in Cairo().cairo_paint(cr),
// with no check of their own. The text passed to required() states why the library is needed.
const CairoLibrary& Cairo()
{
    return cairoLibraryTable().required("drawing needs cairo");
}
