#pragma once
// The engine's cipher settings, kept together: the key with which the
// compressed bodies of record archives are enciphered, the key and
// initial register of the saved pictures' "zlibBLOB" streams, and the key
// and initialisation vector of saved data compressed from a buffer. Each is the
// same for every document, so a file can only be read with the settings it
// was written with.
#include <array>
#include <cstdint>

using DocumentKeyBytes = std::array<uint8_t, 16>;

// The binary value "DocumentKey" under HKEY_LOCAL_MACHINE
// "Software\Orvanta\10.5\Lumora Reports" when it is there with exactly 16
// bytes; otherwise the engine's built-in key.
DocumentKeyBytes GetDocumentKey();
// The built-in key alone.
const DocumentKeyBytes& DefaultDocumentKey();

// The key and initial feedback register of the "zlibBLOB" picture streams.
struct PictureCipherSettings {
    DocumentKeyBytes key{};
    DocumentKeyBytes initialRegister{};
};

// The binary values "PictureKey" and "PictureInitialRegister" under the
// document key's registry key, each where it is there with exactly 16
// bytes; otherwise the engine's built-in value.
PictureCipherSettings GetPictureCipherSettings();
// The built-in pair alone.
const PictureCipherSettings& DefaultPictureCipherSettings();

// The key and initialisation vector with which saved data compressed from a
// caller's buffer (spilled field values and the like) is enciphered. This
// cipher is obfuscation kept so that files stay readable in their format:
// the values are built in and the same everywhere, and it protects no
// secret.
struct SavedDataCipherSettings {
    DocumentKeyBytes key{};
    DocumentKeyBytes initialVector{};
};

// The binary values "SavedDataKey" and "SavedDataInitialVector" under the
// document key's registry key, each where it is there with exactly 16
// bytes; otherwise the engine's built-in value.
SavedDataCipherSettings GetSavedDataCipherSettings();
// The built-in pair alone.
const SavedDataCipherSettings& DefaultSavedDataCipherSettings();

// The initialisation vector of a saved totaller image's cipher pass (under
// the document key). Like the others it is obfuscation for the format's
// sake, not protection: the binary value "TotallerImageInitialVector" under
// the document key's registry key when it is there with exactly 16 bytes,
// otherwise the engine's built-in value.
DocumentKeyBytes GetTotallerImageInitialVector();
// The built-in value alone.
const DocumentKeyBytes& DefaultTotallerImageInitialVector();
