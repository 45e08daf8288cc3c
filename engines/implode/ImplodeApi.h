#pragma once
// The entry points of the implode library, as the library exports them; their
// types, the work sizes and the stream layout are in the interface the
// engine loads it through.
#include "foundation/codecs/ImplodeInterface.h"

extern "C" {
// Compresses everything `read` gives into `write`'s stream. `work` must hold
// ImplodeWorkSize bytes.
int32_t implode(ImplodeReadFunction read, ImplodeWriteFunction write, char* work, void* parameter, uint32_t* type,
    uint32_t* dictionarySize);
// Expands one compressed stream up to its end token (input read past it in
// the same piece is dropped).
// `work` must hold ExplodeWorkSize bytes.
int32_t explode(ImplodeReadFunction read, ImplodeWriteFunction write, char* work, void* parameter);
}
