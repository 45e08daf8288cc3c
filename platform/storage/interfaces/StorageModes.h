#pragma once
// The checks of grfMode values: which combinations a root and a child
// element accept, and what a mode grants.
#include "platform/storage/interfaces/StorageTypes.h"

namespace cfb {

constexpr DWORD AccessMask = 0x3;
constexpr DWORD ShareMask = 0x70;

inline bool ModeReads(DWORD mode)
{
    return (mode & AccessMask) != STGM_WRITE;
}

inline bool ModeWrites(DWORD mode)
{
    return (mode & AccessMask) != STGM_READ;
}

// Whether a child opened with `child` asks no more than its parent has.
inline bool AccessWithin(DWORD child, DWORD parent)
{
    return (!ModeWrites(child) || ModeWrites(parent)) && (!ModeReads(child) || ModeReads(parent));
}

// A root file or byte array being created (or else opened): STG_E_INVALIDFLAG
// for unknown bits, an unknown access or sharing value, create with convert,
// priority with more than direct reading, creation without write access,
// and create, convert or delete-on-release when opening.
[[nodiscard]] HRESULT CheckRootMode(DWORD mode, bool creating);

// A child stream or storage: it must be opened exclusively, a stream never
// transacted; STG_E_INVALIDFLAG otherwise, STG_E_INVALIDFUNCTION for
// delete-on-release.
[[nodiscard]] HRESULT CheckChildMode(DWORD mode, bool stream, bool creating);

} // namespace cfb
