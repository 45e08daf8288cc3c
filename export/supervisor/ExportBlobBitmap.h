#pragma once
// A BLOB field's bitmap as an export image: the bitmap file's "BM" header
// found within the first 500 bytes (at any position before the last byte
// of that span) and the packed bitmap after its 14-byte file header taken
// out. The bitmap is taken only when its information header (at least 40
// bytes) and the pixel rows it describes fit the block, sizes reckoned in
// 64 bits: a block that names a bigger bitmap than it holds is damaged.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class ExportBlobBitmap { Found, NotABitmap, Damaged };

// The packed bitmap (information header and what follows) into `packed`
// when found.
ExportBlobBitmap FindBlobBitmap(const uint8_t* bytes, size_t size, std::vector<uint8_t>& packed);
