#pragma once
// The functions of cairo the engine draws with, from libcairo opened on the
// first drawing instead of by the loader with the module: linked, cairo and
// the libraries it needs were mapped and bound whenever a report with a chart
// was read, one that is only listed or exported as text included. The host
// draws with the same libcairo, so the contexts it hands in are of this one.
#include <cairo.h>

namespace chartengine {

struct CECairo {
    decltype(&::cairo_arc) cairo_arc;
    decltype(&::cairo_clip) cairo_clip;
    decltype(&::cairo_close_path) cairo_close_path;
    decltype(&::cairo_create) cairo_create;
    decltype(&::cairo_destroy) cairo_destroy;
    decltype(&::cairo_fill) cairo_fill;
    decltype(&::cairo_image_surface_create) cairo_image_surface_create;
    decltype(&::cairo_line_to) cairo_line_to;
    decltype(&::cairo_move_to) cairo_move_to;
    decltype(&::cairo_rectangle) cairo_rectangle;
    decltype(&::cairo_restore) cairo_restore;
    decltype(&::cairo_rotate) cairo_rotate;
    decltype(&::cairo_save) cairo_save;
    decltype(&::cairo_set_antialias) cairo_set_antialias;
    decltype(&::cairo_set_fill_rule) cairo_set_fill_rule;
    decltype(&::cairo_set_font_size) cairo_set_font_size;
    decltype(&::cairo_set_line_width) cairo_set_line_width;
    decltype(&::cairo_set_operator) cairo_set_operator;
    decltype(&::cairo_set_source_rgb) cairo_set_source_rgb;
    decltype(&::cairo_show_text) cairo_show_text;
    decltype(&::cairo_stroke) cairo_stroke;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy;
    decltype(&::cairo_surface_status) cairo_surface_status;
    decltype(&::cairo_surface_write_to_png) cairo_surface_write_to_png;
    decltype(&::cairo_text_extents) cairo_text_extents;
    decltype(&::cairo_translate) cairo_translate;
};

// The table, opened on the first call; null when libcairo or one of its
// functions is missing, and then nothing is drawn.
const CECairo* EngineCairo();
// Whether libcairo has been opened by EngineCairo (for tests: reading and
// saving graphs must not open it).
bool EngineCairoOpened();

} // namespace chartengine
