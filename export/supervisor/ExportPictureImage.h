#pragma once
// Pictures handed to a format library as packed device-independent
// bitmaps in movable, zeroed global blocks (the library owns them): a
// BLOB picture that is not a bitmap drawn on white at 24 bits a pixel in
// the object's size, and an OLE object's cached picture as its item
// keeps it.
#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstddef>
#include <cstdint>

class RDOleObject;

// The picture in `bytes` (PNG, JPEG, TIFF or any the decoders read)
// decoded and stretched into a bitmap of `objectTwips` at the screen's
// resolution, first filled white. Null when the picture does not decode,
// the size is empty or the bitmap cannot be made.
HGLOBAL DrawPictureImage(const uint8_t* bytes, size_t size, SIZE objectTwips);

// A copy of the OLE item's picture when the item caches it as a
// device-independent bitmap (clipboard format 8); null otherwise.
HGLOBAL OlePictureImage(const RDOleObject& object);
