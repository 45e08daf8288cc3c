#pragma once
// The key with which the compressed bodies of record archives are
// enciphered: the same 16 bytes for every document, so a file can only be
// read with the key it was written with.
#include <array>
#include <cstdint>

using DocumentKeyBytes = std::array<uint8_t, 16>;

// The binary value "DocumentKey" under HKEY_LOCAL_MACHINE
// "Software\Orvanta\10.5\Lumora Reports" when it is there with exactly 16
// bytes; otherwise the engine's built-in key.
DocumentKeyBytes GetDocumentKey();
// The built-in key alone.
const DocumentKeyBytes& DefaultDocumentKey();
