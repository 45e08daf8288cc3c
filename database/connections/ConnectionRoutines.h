#pragma once
// Two small routines of the database connection: bytes read from a
// connection turned into a BSTR, and the connection's optional extension,
// which it never has.
#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"

#include <cstdint>

struct IUnknown;

// `out` becomes a new BSTR of `count` / 2 characters from the first `count`
// rounded down to even bytes of `bytes` (the caller owns it); 0. No bytes
// or a count of 0 leave `out` as it was and give 0; 14594 when the BSTR
// cannot be made, with nothing stored.
[[nodiscard]] uint32_t MakeBstrFromBytes(const uint8_t* bytes, uint32_t count, BSTR& out);
// Clears `extension` and gives 0: callers always take their direct path.
uint32_t QueryConnectionExtension(IUnknown*& extension);
