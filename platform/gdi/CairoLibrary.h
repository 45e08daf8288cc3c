#pragma once
// The functions of cairo that the drawing layer calls, from libcairo opened
// on the first device context, bitmap, font face or print job instead of at
// every start: linked, cairo brings pixman and the X11 and XCB client
// libraries into every process, one that never draws included.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

struct CairoLibrary {
    decltype(&::cairo_clip) cairo_clip;
    decltype(&::cairo_close_path) cairo_close_path;
    decltype(&::cairo_create) cairo_create;
    decltype(&::cairo_curve_to) cairo_curve_to;
    decltype(&::cairo_destroy) cairo_destroy;
    decltype(&::cairo_fill) cairo_fill;
    decltype(&::cairo_fill_preserve) cairo_fill_preserve;
    decltype(&::cairo_font_face_destroy) cairo_font_face_destroy;
    decltype(&::cairo_font_options_create) cairo_font_options_create;
    decltype(&::cairo_font_options_destroy) cairo_font_options_destroy;
    decltype(&::cairo_font_options_set_antialias) cairo_font_options_set_antialias;
    decltype(&::cairo_font_options_set_hint_metrics) cairo_font_options_set_hint_metrics;
    decltype(&::cairo_font_options_set_hint_style) cairo_font_options_set_hint_style;
    decltype(&::cairo_ft_font_face_create_for_ft_face) cairo_ft_font_face_create_for_ft_face;
    decltype(&::cairo_ft_font_face_set_synthesize) cairo_ft_font_face_set_synthesize;
    decltype(&::cairo_get_matrix) cairo_get_matrix;
    decltype(&::cairo_get_target) cairo_get_target;
    decltype(&::cairo_image_surface_create) cairo_image_surface_create;
    decltype(&::cairo_image_surface_create_for_data) cairo_image_surface_create_for_data;
    decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data;
    decltype(&::cairo_image_surface_get_height) cairo_image_surface_get_height;
    decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride;
    decltype(&::cairo_image_surface_get_width) cairo_image_surface_get_width;
    decltype(&::cairo_line_to) cairo_line_to;
    decltype(&::cairo_matrix_init) cairo_matrix_init;
    decltype(&::cairo_matrix_init_scale) cairo_matrix_init_scale;
    decltype(&::cairo_matrix_init_translate) cairo_matrix_init_translate;
    decltype(&::cairo_move_to) cairo_move_to;
    decltype(&::cairo_new_path) cairo_new_path;
    decltype(&::cairo_paint) cairo_paint;
    decltype(&::cairo_pattern_create_for_surface) cairo_pattern_create_for_surface;
    decltype(&::cairo_pattern_destroy) cairo_pattern_destroy;
    decltype(&::cairo_pattern_set_extend) cairo_pattern_set_extend;
    decltype(&::cairo_pattern_set_filter) cairo_pattern_set_filter;
    decltype(&::cairo_pattern_set_matrix) cairo_pattern_set_matrix;
    decltype(&::cairo_pdf_surface_create_for_stream) cairo_pdf_surface_create_for_stream;
    decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata;
    decltype(&::cairo_pdf_surface_set_size) cairo_pdf_surface_set_size;
    decltype(&::cairo_rectangle) cairo_rectangle;
    decltype(&::cairo_restore) cairo_restore;
    decltype(&::cairo_rotate) cairo_rotate;
    decltype(&::cairo_save) cairo_save;
    decltype(&::cairo_scale) cairo_scale;
    decltype(&::cairo_set_antialias) cairo_set_antialias;
    decltype(&::cairo_set_dash) cairo_set_dash;
    decltype(&::cairo_set_fill_rule) cairo_set_fill_rule;
    decltype(&::cairo_set_font_face) cairo_set_font_face;
    decltype(&::cairo_set_font_size) cairo_set_font_size;
    decltype(&::cairo_set_font_matrix) cairo_set_font_matrix;
    decltype(&::cairo_set_font_options) cairo_set_font_options;
    decltype(&::cairo_set_line_cap) cairo_set_line_cap;
    decltype(&::cairo_set_line_join) cairo_set_line_join;
    decltype(&::cairo_set_line_width) cairo_set_line_width;
    decltype(&::cairo_set_matrix) cairo_set_matrix;
    decltype(&::cairo_set_operator) cairo_set_operator;
    decltype(&::cairo_set_source) cairo_set_source;
    decltype(&::cairo_set_source_rgb) cairo_set_source_rgb;
    decltype(&::cairo_show_glyphs) cairo_show_glyphs;
    decltype(&::cairo_show_text) cairo_show_text;
    decltype(&::cairo_stroke) cairo_stroke;
    decltype(&::cairo_stroke_preserve) cairo_stroke_preserve;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy;
    decltype(&::cairo_surface_finish) cairo_surface_finish;
    decltype(&::cairo_surface_flush) cairo_surface_flush;
    decltype(&::cairo_surface_get_type) cairo_surface_get_type;
    decltype(&::cairo_surface_mark_dirty) cairo_surface_mark_dirty;
    decltype(&::cairo_surface_show_page) cairo_surface_show_page;
    decltype(&::cairo_surface_status) cairo_surface_status;
    decltype(&::cairo_surface_write_to_png) cairo_surface_write_to_png;
    decltype(&::cairo_text_extents) cairo_text_extents;
    decltype(&::cairo_transform) cairo_transform;
    decltype(&::cairo_translate) cairo_translate;
};

// The functions, resolved on the first call; null when libcairo.so.2 or one
// of them is missing. The drawing layer's creators of device contexts and
// bitmaps check this and fail; everything else that draws does so on one.
const CairoLibrary* LoadCairoLibrary();

// The functions, for code below those creators. Should a path reach cairo
// without passing one (a font face made without a context), the process
// ends with the loader's message (exit status 127, as for a missing
// program) instead of calling through null.
const CairoLibrary& Cairo();
