/*
 * Validates grfMode before anything is opened. Both public checks begin with validBasics, which
 * looks at single fields, and then refuse combinations that do not suit a root or a child. The
 * first failed test decides the result.
 */
#include "platform/storage/interfaces/StorageModes.h"

#include "platform/storage/interfaces/StorageErrors.h"

namespace cfb {

namespace {

// A bit outside this set makes the mode invalid, so a new flag must be added here as well.
constexpr DWORD KnownBits = AccessMask | ShareMask | STGM_CREATE | STGM_CONVERT | STGM_TRANSACTED | STGM_PRIORITY |
                            STGM_NOSCRATCH | STGM_NOSNAPSHOT | STGM_SIMPLE | STGM_DELETEONRELEASE;

bool validBasics(DWORD mode)
{
    // The access field is a two-bit number with the values 0 to 2; 3 is no access mode.
    if ((mode & ~KnownBits) != 0 || (mode & AccessMask) == AccessMask)
        return false;
    // Sharing is also a number, not a set of flags: 0x30 is deny-read, although it contains the
    // bits of 0x20 and 0x10. The whole field is therefore compared, and 0x50 to 0x70 fail.
    DWORD share = mode & ShareMask;
    return share == 0 || share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE ||
           share == STGM_SHARE_DENY_READ || share == STGM_SHARE_DENY_NONE;
}

} // namespace

HRESULT CheckRootMode(DWORD mode, bool creating)
{
    if (!validBasics(mode))
        return STG_E_INVALIDFLAG;
    if ((mode & STGM_CREATE) && (mode & STGM_CONVERT))
        return STG_E_INVALIDFLAG;
    if ((mode & STGM_PRIORITY) && (creating || ModeWrites(mode) || (mode & STGM_TRANSACTED)))
        return STG_E_INVALIDFLAG;
    if (creating && !ModeWrites(mode))
        return STG_E_INVALIDFLAG;
    if (!creating && (mode & (STGM_CREATE | STGM_CONVERT | STGM_DELETEONRELEASE)))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

HRESULT CheckChildMode(DWORD mode, bool stream, bool creating)
{
    if (!validBasics(mode))
        return STG_E_INVALIDFLAG;
    // Tested before the sharing mode so that this flag gets its own result.
    if (mode & STGM_DELETEONRELEASE)
        return STG_E_INVALIDFUNCTION;
    // An omitted sharing mode (0) passes validBasics but is refused here.
    if ((mode & ShareMask) != STGM_SHARE_EXCLUSIVE)
        return STG_E_INVALIDFLAG;
    if (mode & (STGM_CONVERT | STGM_PRIORITY | STGM_SIMPLE | STGM_NOSNAPSHOT))
        return STG_E_INVALIDFLAG;
    if (stream && (mode & STGM_TRANSACTED))
        return STG_E_INVALIDFLAG;
    if (!creating && (mode & STGM_CREATE))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

} // namespace cfb
