#pragma once
// A recorded or loaded enhanced metafile: its bytes, already checked to be a
// header, records that fit, and an end record.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

namespace gdi {

struct EnhMetaFilePicture : HENHMETAFILE__ {
    std::vector<uint8_t> bytes;
};

EnhMetaFilePicture* FindPicture(HENHMETAFILE handle);
HENHMETAFILE NewPicture(std::vector<uint8_t> bytes);

} // namespace gdi
