#pragma once
// The saved form of a spilled totaller image: the image's bytes deflated
// into the report file's stream and, when the document enciphers its saved
// data, enciphered under the document key and the totaller image vector.
// The cipher is obfuscation kept for the format's sake, not protection.
#include "foundation/records/DocumentKey.h"

#include <cstdint>

class CSFileBase;

struct DSSpilledImageCipher {
    bool enabled = false;
    DocumentKeyBytes key{};
    DocumentKeyBytes initialVector{};
    // The document key and the totaller image vector of this installation.
    static DSSpilledImageCipher fromSettings(bool enabled);
};

namespace DSSpilledImageStore {

// Deflates `length` bytes of `spill` from `base` at the end of `target`;
// `start` and `storedLength` receive where they went. 30355 with cause
// 30356 and the compressor's status.
[[nodiscard]] uint32_t store(CSFileBase& spill, uint32_t base, uint32_t length, CSFileBase& target,
                             const DSSpilledImageCipher& cipher, uint32_t& start, uint32_t& storedLength);
// Inflates `length` bytes of `source` from `start` at the end of `spill`,
// at most `limit` bytes of image; `base` and `imageLength` receive where
// the image now lies. 30354 with cause 30357 and the status (a damaged,
// enciphered-otherwise or oversized stream is 14570).
[[nodiscard]] uint32_t expand(CSFileBase& source, uint32_t start, uint32_t length, CSFileBase& spill,
                              const DSSpilledImageCipher& cipher, uint32_t limit, uint32_t& base,
                              uint32_t& imageLength);

// Expands an imploded older image, the whole of `source` from its start,
// at the end of `spill`; at most `limit` bytes. 30354 with cause 30357
// when the expansion fails or passes the limit; without the implode
// library 30354 on top of 26565 (said to the diagnostic log too) on top of
// 14593, for the caller to pass on to its host as a warning.
[[nodiscard]] uint32_t expandImploded(CSFileBase& source, CSFileBase& spill, uint32_t limit, uint32_t& base,
                                      uint32_t& imageLength);

// The older form carried into the current one: the imploded image, the
// whole of `source`, expanded (at most `limit` bytes) and stored deflated
// without the cipher at the end of `target`. The statuses of
// expandImploded and store.
[[nodiscard]] uint32_t convertImploded(CSFileBase& source, CSFileBase& target, uint32_t limit, uint32_t& start,
                                       uint32_t& storedLength);

// How many images store has deflated since the process started: saving
// unchanged data copies its stream and leaves this as it was.
uint64_t storeCount();

} // namespace DSSpilledImageStore
