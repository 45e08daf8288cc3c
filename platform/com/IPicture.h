#pragma once
// The identity of the picture interface of a COM picture object: a client
// hands such an object to a report object for one instance of its picture,
// and the report object keeps the interface it answers for it.
#include "platform/com/IUnknown.h"

constexpr IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
