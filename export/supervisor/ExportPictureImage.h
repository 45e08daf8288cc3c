#pragma once
// Pictures handed to a format library as packed device-independent
// bitmaps in movable, zeroed global blocks (the library owns them): a
// BLOB picture that is not a bitmap drawn on white at 24 bits a pixel in
// the object's size, an OLE object's cached picture as its item keeps
// it, and what a chart or map draws through a port. A chart goes out as
// an enhanced metafile holding its drawn bitmap: the chart engine paints
// on a device's own surface, which a metafile being recorded has not.
#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class CSPort;
class RDOleObject;

// Draws an object through a port in twips into the rectangle
// (0, 0, width, height) of the object's size.
using ObjectImagePainter = std::function<void(CSPort& port, const RECT& twips)>;
// A bitmap of `objectTwips` at the screen's resolution, 24 bits a pixel,
// filled white and then painted; null when the size is empty or the
// bitmap cannot be made.
HGLOBAL DrawObjectImage(SIZE objectTwips, const ObjectImagePainter& paint);
// The packed bitmap recorded into an enhanced metafile whose frame is
// the object's size and whose description is the product's; null when
// the bitmap is not one or recording fails. The bitmap stays the caller's.
HENHMETAFILE MetafileOfImage(HGLOBAL packed, SIZE objectTwips);

// The picture in `bytes` (PNG, JPEG, TIFF or any the decoders read)
// decoded and stretched into a bitmap of `objectTwips` at the screen's
// resolution, first filled white. Null when the picture does not decode,
// the size is empty or the bitmap cannot be made.
HGLOBAL DrawPictureImage(const uint8_t* bytes, size_t size, SIZE objectTwips);

// A copy of the OLE item's picture when the item caches it as a
// device-independent bitmap (clipboard format 8); null otherwise.
HGLOBAL OlePictureImage(const RDOleObject& object);
