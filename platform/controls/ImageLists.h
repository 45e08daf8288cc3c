#pragma once
// Image lists: rows of images of one size, kept as their pixels with the
// transparent ones marked, which the tree view and its owners draw items
// with. A masked list (ILC_MASK) leaves the pixels of the mask colour
// transparent; an unmasked one keeps every pixel. A list's background
// colour, when it has one, fills an image's transparent pixels as it is
// drawn; CLR_NONE (the default) leaves what is under them.
#include "platform/gdi/GdiTypes.h"

struct ImageList;
using HIMAGELIST = ImageList*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// A list of images cx by cy; the initial and growth counts are the
// caller's wishes only. Null for a size of 0 or less.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Appends the bitmap's images (its width / cx of them, cut at cy rows);
// with a mask bitmap, its white pixels make the image's pixels transparent.
// The index of the first image added, -1 when nothing could be added.
int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask);
// As ImageList_Add, the pixels of `maskColour` transparent in a masked list.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF maskColour);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// The previous background colour.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Draws image `index` with its top left at (x, y); ILD_TRANSPARENT leaves
// transparent pixels alone even when the list has a background colour.
// FALSE for no such image.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
