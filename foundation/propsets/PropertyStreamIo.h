#pragma once
// Little-endian transfers of property set fields over a stream; every call
// answers false on a failed stream call or a short transfer.
#include "platform/base/Guid.h"
#include "platform/mfc/core/CString.h"
#include "platform/storage/interfaces/IStream.h"

#include <cstdint>
#include <string>

namespace PropertyStreamIo {

bool seekTo(IStream* stream, uint64_t position);
bool position(IStream* stream, uint64_t& position);
bool length(IStream* stream, uint64_t& length);

bool readBytes(IStream* stream, void* bytes, uint32_t count);
bool readU16(IStream* stream, uint16_t& value);
bool readU32(IStream* stream, uint32_t& value);
bool readGuid(IStream* stream, GUID& value);

bool writeBytes(IStream* stream, const void* bytes, uint32_t count);
bool writeU16(IStream* stream, uint16_t value);
bool writeU32(IStream* stream, uint32_t value);
bool writeGuid(IStream* stream, const GUID& value);
// Zero bytes up to the next multiple of 4 of `length`.
bool writePadding(IStream* stream, uint64_t length);

// Texts of the ANSI code page to and from UTF-16; `count` bytes, stopping
// at a zero byte.
CString wideFromAnsi(const char* bytes, uint32_t count);
// As wideFromAnsi, from the text of code page `codePage` (0: the ANSI one).
CString wideFromCodePage(UINT codePage, const char* bytes, uint32_t count);
// The text in the ANSI code page with its terminator.
std::string ansiFromWide(const CString& text);

} // namespace PropertyStreamIo
