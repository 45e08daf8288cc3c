#pragma once
// The two streams in which a BLOB field object keeps its saved picture, in
// the root storage of the report's compound file, named prefix, blank,
// number and "l" ("zlibBLOB 7l", "BLOB 7l"):
//   "zlibBLOB": the picture's bytes as one zlib stream (deflate level 3),
//     enciphered with AES-128 in CFB mode under the picture cipher settings
//     (GetPictureCipherSettings); nothing else, no header or length.
//   "BLOB": the same bytes imploded by the implode library (binary mode,
//     4096-byte dictionary), the form older readers take.
// Pictures are movable global blocks; every block made here is the
// caller's.
#include "platform/kernel/GlobalMemory.h"

#include <cstdint>

class CSDoc;
struct IStorage;

namespace BlobPictureStreams {

constexpr const char16_t* ZlibPrefix = u"zlibBLOB";
constexpr const char16_t* ImplodedPrefix = u"BLOB";

// Writes the "zlibBLOB" stream of `zlibNumber` (replacing one that is
// there) into the document's root storage. 14595 when the stream cannot be
// made, 14596 without a root storage; a compressor failure as it is.
[[nodiscard]] uint32_t saveZlibStream(CSDoc& document, HGLOBAL picture, uint32_t zlibNumber);
// Writes the "BLOB" stream of `number` when the implode library can be
// loaded. When it cannot and `previous` (the storage of the file the
// document was read from, or null) holds that stream, it is copied over
// unchanged; otherwise nothing is written. A failed implode removes what
// it wrote of the stream and returns its status; 14594 when the stream
// cannot be made, 14595 for a copy that comes out short.
[[nodiscard]] uint32_t saveImplodedStream(CSDoc& document, HGLOBAL picture, uint32_t number, IStorage* previous);

// The picture of the "zlibBLOB" stream of `zlibNumber`: `picture` is null
// and the result 0 when there is no such stream; a stream that does not
// decipher and inflate gives its status (14570 for a damaged one).
[[nodiscard]] uint32_t loadZlibStream(CSDoc& document, uint32_t zlibNumber, HGLOBAL& picture);
// The picture of the "BLOB" stream of `number`: null and 0 when there is
// no such stream; a stream that does not explode (or a library that cannot
// be loaded) gives its status, never an empty success.
[[nodiscard]] uint32_t loadImplodedStream(CSDoc& document, uint32_t number, HGLOBAL& picture);

// Removes both streams; true only when both removals succeed.
bool removeStreams(CSDoc& document, uint32_t number, uint32_t zlibNumber);

} // namespace BlobPictureStreams
