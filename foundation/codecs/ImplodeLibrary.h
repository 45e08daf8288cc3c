#pragma once
// The implode library (implode.so, ours, in engines/implode): found and
// loaded on first use, its entry points "implode" and "explode" looked up
// by name on their first call, kept until engine shut-down. Only one
// implode or explode runs at a time: the callers hold the automation lock.
#include "foundation/codecs/ImplodeInterface.h"
#include "foundation/module/CSDLL.h"

#include <cstdint>

// The library's file on this platform.
constexpr const char16_t* ImplodeLibraryName = u"implode.so";

// What expanding outside input may produce: every explode of the engine
// stops with a failure past this many bytes.
struct ImplodeLimits {
    uint32_t maxExplodedLength = 256u * 1024 * 1024;
};

const ImplodeLimits& GetImplodeLimits();
// Replaces the limits in force and returns the previous ones.
ImplodeLimits SetImplodeLimits(const ImplodeLimits& limits);

class ImplodeDLL : public CSDLL {
    DECLARE_DYNAMIC(ImplodeDLL)
public:
    // Resolves no entry points on load; they are found on first call.
    explicit ImplodeDLL(const CString& path);
    // The module deletes the libraries still loaded when it exits; the one
    // in use is forgotten then, as UnloadImplodeLibrary forgets it.
    ~ImplodeDLL() override;
};

// Loads the library once: searched in the engine's own folder (or the
// folders set with SetImplodeSearchFolders), the folder of the product
// setting "CommonFiles", "lumora" under the Windows folder and the system
// folder. Later calls answer whether it is loaded. When no folder holds it
// the current error is cleared, false returned, and the next call searches
// again; a library that is found but cannot be loaded leaves its status as
// the current error and is not tried again until UnloadImplodeLibrary.
bool LoadImplodeLibrary();
// Forgets the entry points and deletes the library object, which unloads it.
void UnloadImplodeLibrary();
// Replaces the engine's own folder at the head of the search (folders
// separated by ';'; empty restores the engine's folder), for hosts that keep
// the library elsewhere and for tests.
void SetImplodeSearchFolders(const CString& folders);

// The entry points, through the cache: -1 when the library is not loaded or
// lacks the name.
int32_t CallImplode(ImplodeReadFunction read, ImplodeWriteFunction write, char* work, void* parameter,
    uint32_t* type, uint32_t* dictionarySize);
int32_t CallExplode(ImplodeReadFunction read, ImplodeWriteFunction write, char* work, void* parameter);
