#pragma once
// The platform's picture object: a bitmap a client holds as IPicture and
// IPictureDisp. It is made from a packed device-independent bitmap, as the
// picture decoders make one; its extent comes from the bitmap's size and
// resolution (96 pixels an inch when the bitmap gives none).
#include "platform/com/IPicture.h"

#include <cstdint>
#include <vector>

// A new picture of `dib`, queried for `iid` into *object. E_INVALIDARG
// when `dib` is shorter than its 40-byte info header or holds no positive
// width and height; E_OUTOFMEMORY when the object cannot be made.
HRESULT CreatePictureFromDib(std::vector<uint8_t> dib, REFIID iid, void** object);
