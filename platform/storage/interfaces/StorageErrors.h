/*
 * Defines the result codes that storage operations return. In the failures, 0x8003 combines the
 * failure bit with the storage facility, and the low 16 bits hold the code itself. STG_S_CONVERTED
 * has the failure bit clear, so SUCCEEDED accepts it.
 */
#pragma once
// Results of the structured-storage operations, with their well-known values.
#include "platform/base/HResult.h"

constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001u);
// For opening a file that is missing from an existing folder; a missing folder gives
// STG_E_PATHNOTFOUND instead.
constexpr HRESULT STG_E_FILENOTFOUND = MakeHResult(0x80030002u);
constexpr HRESULT STG_E_PATHNOTFOUND = MakeHResult(0x80030003u);
constexpr HRESULT STG_E_TOOMANYOPENFILES = MakeHResult(0x80030004u);
constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005u);
constexpr HRESULT STG_E_INVALIDHANDLE = MakeHResult(0x80030006u);
constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResult(0x80030009u);
constexpr HRESULT STG_E_NOMOREFILES = MakeHResult(0x80030012u);
constexpr HRESULT STG_E_DISKISWRITEPROTECTED = MakeHResult(0x80030013u);
constexpr HRESULT STG_E_SEEKERROR = MakeHResult(0x80030019u);
constexpr HRESULT STG_E_WRITEFAULT = MakeHResult(0x8003001Du);
constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001Eu);
// Many low codes equal the Win32 error of the same meaning: 0x20 is 32, a sharing violation.
constexpr HRESULT STG_E_SHAREVIOLATION = MakeHResult(0x80030020u);
// Replaces STG_E_SHAREVIOLATION when a transacted open of a file meets a conflict, and also
// reports a region lock that another holder blocks.
constexpr HRESULT STG_E_LOCKVIOLATION = MakeHResult(0x80030021u);
constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHResult(0x80030050u);
constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHResult(0x80030057u);
// Covers a full disk or quota as well as sector numbers or file offsets that run out.
constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070u);
constexpr HRESULT STG_E_INVALIDHEADER = MakeHResult(0x800300FBu);
constexpr HRESULT STG_E_INVALIDNAME = MakeHResult(0x800300FCu);
constexpr HRESULT STG_E_UNKNOWN = MakeHResult(0x800300FDu);
constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = MakeHResult(0x800300FEu);
// The answer to mode bits or combinations that the grfMode checks refuse.
constexpr HRESULT STG_E_INVALIDFLAG = MakeHResult(0x800300FFu);
constexpr HRESULT STG_E_INUSE = MakeHResult(0x80030100u);
constexpr HRESULT STG_E_NOTCURRENT = MakeHResult(0x80030101u);
constexpr HRESULT STG_E_REVERTED = MakeHResult(0x80030102u);
constexpr HRESULT STG_E_CANTSAVE = MakeHResult(0x80030103u);
constexpr HRESULT STG_E_OLDFORMAT = MakeHResult(0x80030104u);
constexpr HRESULT STG_E_SHAREREQUIRED = MakeHResult(0x80030106u);
constexpr HRESULT STG_E_NOTFILEBASEDSTORAGE = MakeHResult(0x80030107u);
constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHResult(0x80030109u);
constexpr HRESULT STG_E_DOCFILETOOLARGE = MakeHResult(0x80030111u);
// STG_E_INSUFFICIENTMEMORY (0x80030008) is in platform/base/HResult.h.

// The old file was kept as the "CONTENTS" stream of the new compound file.
constexpr HRESULT STG_S_CONVERTED = MakeHResult(0x00030200u);
