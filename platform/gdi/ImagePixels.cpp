/*
 * Lends a memory context's bitmap pixels to a callback, between beginAccess and endAccess on the
 * bitmap, so the callback must not keep the pointer.
 */
#include "platform/gdi/ImagePixels.h"

#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/GdiObject.h"

using namespace gdi;

bool WithImagePixels(HDC handle,
                     const std::function<void(const unsigned char* data, int width, int height, int stride)>& use)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->kind != DcKind::Memory || !dc->state.bitmap)
        return false;
    GdiBitmap* bitmap = dc->state.bitmap;
    bitmap->beginAccess();
    cairo_surface_t* surface = bitmap->surface;
    if (!surface) {
        bitmap->endAccess(false);
        return false;
    }
    const CairoLibrary& cairo = Cairo();
    // Cairo may still hold drawing back; the flush completes it before the pixels are read
    // directly from memory.
    cairo.cairo_surface_flush(surface);
    use(cairo.cairo_image_surface_get_data(surface), cairo.cairo_image_surface_get_width(surface),
        cairo.cairo_image_surface_get_height(surface), cairo.cairo_image_surface_get_stride(surface));
    bitmap->endAccess(false);
    return true;
}
