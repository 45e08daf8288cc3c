#include "platform/controls/ImageLists.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"

#include <vector>

struct ImageList {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    COLORREF background = CLR_NONE;
    // Each image's pixels row by row; CLR_INVALID where transparent.
    std::vector<std::vector<COLORREF>> images;
};

namespace {

// The images of `bitmap`, with `transparent` telling which pixels of the
// bitmap (x, y) are not drawn.
template <typename Transparent>
int imageListAppend(HIMAGELIST list, HBITMAP bitmap, Transparent transparent)
{
    BITMAP facts{};
    if (!list || !bitmap || !GetObjectW(bitmap, sizeof facts, &facts) || facts.bmWidth < list->cx)
        return -1;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return -1;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const int first = static_cast<int>(list->images.size());
    for (int left = 0; left + list->cx <= facts.bmWidth; left += list->cx) {
        std::vector<COLORREF> pixels(static_cast<size_t>(list->cx) * static_cast<size_t>(list->cy), CLR_INVALID);
        for (int y = 0; y < list->cy && y < facts.bmHeight; ++y)
            for (int x = 0; x < list->cx; ++x) {
                const COLORREF colour = GetPixel(dc, left + x, y);
                if (!transparent(left + x, y, colour))
                    pixels[static_cast<size_t>(y * list->cx + x)] = colour;
            }
        list->images.push_back(std::move(pixels));
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return first;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto* list = new ImageList;
    list->cx = cx;
    list->cy = cy;
    list->masked = (flags & ILC_MASK) != 0;
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    if (!list)
        return FALSE;
    delete list;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask)
{
    HDC maskDc = mask ? CreateCompatibleDC(nullptr) : nullptr;
    HGDIOBJ previous = maskDc ? SelectObject(maskDc, mask) : nullptr;
    const int first = imageListAppend(list, bitmap, [&](int x, int y, COLORREF) {
        return maskDc && GetPixel(maskDc, x, y) == RGB(255, 255, 255);
    });
    if (maskDc) {
        SelectObject(maskDc, previous);
        DeleteDC(maskDc);
    }
    return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF maskColour)
{
    const bool masked = list && list->masked;
    return imageListAppend(list, bitmap, [&](int, int, COLORREF colour) { return masked && colour == maskColour; });
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour)
{
    if (!list)
        return CLR_NONE;
    const COLORREF previous = list->background;
    list->background = colour;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    const std::vector<COLORREF>& pixels = list->images[static_cast<size_t>(index)];
    const bool fill = list->background != CLR_NONE && !(style & ILD_TRANSPARENT);
    for (int row = 0; row < list->cy; ++row)
        for (int column = 0; column < list->cx; ++column) {
            COLORREF colour = pixels[static_cast<size_t>(row * list->cx + column)];
            if (colour == CLR_INVALID && fill)
                colour = list->background;
            if (colour != CLR_INVALID)
                SetPixelV(dc, x + column, y + row, colour);
        }
    return TRUE;
}
