#pragma once
// What a design file, its companion block file and its cache file may make
// the import read or allocate. Designer files come from outside the engine:
// every count and length in them is checked against these limits and
// against what remains of the file before it is used.
#include <cstddef>
#include <cstdint>

namespace DesignImportLimits {

// The largest designer text or cache file read; a larger one is refused.
inline constexpr uint32_t MaxFileBytes = 16u << 20;
// The largest picture copied out of a companion file.
inline constexpr uint32_t MaxPictureBytes = 32u << 20;
// The most picture bytes one import copies out of companion files.
inline constexpr uint64_t MaxPictureBytesPerImport = 256u << 20;
// The most entries one numbered array (sections, controls, connections,
// recordsets, fields ...) may be given by its count line.
inline constexpr int32_t MaxArrayCount = 4096;
// The most entries all count lines of one file may make together.
inline constexpr int32_t MaxEntriesPerFile = 20000;
// The most groups the group headers of one design may make.
inline constexpr int32_t MaxGroups = 255;
// The most records one list of the cache file may hold.
inline constexpr uint32_t MaxCacheRecords = 65536;
// The longest string of the cache file, in bytes.
inline constexpr uint32_t MaxCacheStringBytes = 1u << 20;

} // namespace DesignImportLimits
