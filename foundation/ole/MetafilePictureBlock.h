#pragma once
// The CF_METAFILEPICT block of a data object: a Windows metafile with its
// picture description. Where the original platform hands out a handle to
// the metafile, the block holds its bytes (little-endian):
//   mapping mode (32-bit): MM_ANISOTROPIC (8) or MM_ISOTROPIC (7);
//   width and height (32-bit signed, above 0): the extent in HIMETRIC;
//   the bytes of the Windows metafile, to the end of the block.
// An OLE item keeps such a picture as a presentation of format 3
// (OlePresentation.h), which draws it stretched to its frame.
#include "foundation/ole/OlePresentation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MetafilePictureBlock {

constexpr size_t HeaderBytes = 12;

// The picture (of format 3) as a block; empty for a picture of another
// format or when the block cannot be had.
std::vector<uint8_t> encode(const OlePresentation::Picture& picture);
// Reads a block into a picture of format 3 for `aspect`. 14849 for a block
// shorter than its header or past the presentation limit, an extent that
// is not above 0, or bytes that are no Windows metafile; 14596 for another
// mapping mode; 14594 when the picture's bytes cannot be had. `picture` is
// left as it was on failure.
[[nodiscard]] uint32_t decode(const uint8_t* bytes, size_t count, uint32_t aspect,
    OlePresentation::Picture& picture);

} // namespace MetafilePictureBlock
