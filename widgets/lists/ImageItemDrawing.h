#pragma once
// One owner-drawn row of a list whose items each show a picture and a
// text: the picture of the image list (none for an index of -1, its room
// kept) at the left edge given, centred vertically, and the text
// `textOffset` pixels right of that edge, two pixels below the row's top,
// on a background as wide as the text only: the highlight for a selected
// row, else the context's background colour. The text is drawn in the
// font of the row's control.
#include "platform/controls/ImageLists.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/OwnerDraw.h"

void DrawImageItem(const DRAWITEMSTRUCT& draw, int left, HIMAGELIST images, int imageIndex, const CString& text,
                   int textOffset);
