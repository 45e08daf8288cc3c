/*
 * Loads cairo at run time and offers its functions as a table of pointers. The first call of
 * EngineCairo opens the library and resolves each name; later calls return the same result. The
 * table is handed out only when complete, so one null check by the caller covers all its entries.
 */
#include "engines/chartengine/CECairo.h"

#include <dlfcn.h>

#include <atomic>

namespace chartengine {

namespace {

// Set before dlopen is tried, so it also reads true after a failed attempt.
std::atomic<bool> cairoOpened{false};

// Function is deduced from the table's member, so the untyped address from dlsym gets the
// signature declared in cairo.h.
template <typename Function>
bool resolveCairo(void* library, Function*& function, const char* name)
{
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library or any function is missing. The library stays open
// for the process's life, as the host's does.
const CECairo* openCairo()
{
    cairoOpened = true;
    void* library = dlopen("libcairo.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return nullptr;
    // Static, because the pointer returned must stay valid after this call.
    static CECairo table{};
    bool all = true;
    // The &= does not short-circuit: the remaining names are still looked up after one is missing.
    all &= resolveCairo(library, table.cairo_arc, "cairo_arc");
    all &= resolveCairo(library, table.cairo_clip, "cairo_clip");
    all &= resolveCairo(library, table.cairo_close_path, "cairo_close_path");
    all &= resolveCairo(library, table.cairo_create, "cairo_create");
    all &= resolveCairo(library, table.cairo_destroy, "cairo_destroy");
    all &= resolveCairo(library, table.cairo_fill, "cairo_fill");
    all &= resolveCairo(library, table.cairo_image_surface_create, "cairo_image_surface_create");
    all &= resolveCairo(library, table.cairo_line_to, "cairo_line_to");
    all &= resolveCairo(library, table.cairo_move_to, "cairo_move_to");
    all &= resolveCairo(library, table.cairo_rectangle, "cairo_rectangle");
    all &= resolveCairo(library, table.cairo_restore, "cairo_restore");
    all &= resolveCairo(library, table.cairo_rotate, "cairo_rotate");
    all &= resolveCairo(library, table.cairo_save, "cairo_save");
    all &= resolveCairo(library, table.cairo_set_antialias, "cairo_set_antialias");
    all &= resolveCairo(library, table.cairo_set_fill_rule, "cairo_set_fill_rule");
    all &= resolveCairo(library, table.cairo_set_font_size, "cairo_set_font_size");
    all &= resolveCairo(library, table.cairo_set_line_width, "cairo_set_line_width");
    all &= resolveCairo(library, table.cairo_set_operator, "cairo_set_operator");
    all &= resolveCairo(library, table.cairo_set_source_rgb, "cairo_set_source_rgb");
    all &= resolveCairo(library, table.cairo_show_text, "cairo_show_text");
    all &= resolveCairo(library, table.cairo_stroke, "cairo_stroke");
    all &= resolveCairo(library, table.cairo_surface_destroy, "cairo_surface_destroy");
    all &= resolveCairo(library, table.cairo_surface_status, "cairo_surface_status");
    all &= resolveCairo(library, table.cairo_surface_write_to_png, "cairo_surface_write_to_png");
    all &= resolveCairo(library, table.cairo_text_extents, "cairo_text_extents");
    all &= resolveCairo(library, table.cairo_translate, "cairo_translate");
    return all ? &table : nullptr;
}

} // namespace

const CECairo* EngineCairo()
{
    // Initialised once, even when several threads make the first call together. A null result is
    // kept too, so a failed load is not tried again.
    static const CECairo* const table = openCairo();
    return table;
}

bool EngineCairoOpened()
{
    return cairoOpened;
}

} // namespace chartengine
