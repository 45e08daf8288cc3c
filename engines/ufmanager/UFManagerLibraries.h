#pragma once
// The manager's inner side: the libraries it found and loaded and the
// functions they give, numbered over all of them. Libraries are modules
// named xpl*.so, looked for only in two folders: "ufl" beside the manager's
// own file (the installation's) and "lumora/ufl" under the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share). A library is loaded only
// when IsTrustedLibraryFile (platform/base/TrustedLibraryFiles.h) trusts it,
// as an export library is; one it refuses, one that cannot be loaded and
// one that describes itself badly are left out with the reason, and the
// others still serve.
#include "engines/ufmanager/UFLibraryApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ufmanager {

struct Library {
    std::string name;
    std::u16string wideName;
    void* handle = nullptr;
    const UFLLibrary* description = nullptr;
    std::string path;
};

// A library file of the folders that is not loaded, and why.
struct RefusedLibrary {
    std::string path;
    std::string why;
};

struct Function {
    size_t library = 0;
    uint16_t indexInLibrary = 0;
    const UFLFunction* description = nullptr;
    std::u16string name;
    std::u16string text;
    std::u16string callTemplate;
    uint32_t useCount = 0;
};

struct Catalog {
    std::vector<Library> libraries;
    std::vector<Function> functions;
    // 0, or why the words library cannot serve.
    int32_t wordsStatus = UF_WORDS_LIBRARY_NOT_FOUND;
    UFLNumberToWordsFunction numberToWords = nullptr;
    // Every library file of the folders left out, in the order seen.
    std::vector<RefusedLibrary> refused;
};

// The two folders, the installation's first; a folder that cannot be
// named is left out.
std::vector<std::string> LibraryFolders();
// Loads every usable library of the folders into `catalog` (emptied
// first). A library name found in both folders is taken from the first,
// even when that file is refused.
void LoadLibraries(const std::vector<std::string>& folders, Catalog& catalog);
// Unloads every library and empties the catalog, its refusals too.
void UnloadLibraries(Catalog& catalog);
// Whether a description can be called safely: its version, size, counts,
// types and entries.
bool IsUsableDescription(const UFLLibrary* description);

std::u16string Utf8ToUtf16(const char* text);
std::string Utf16ToUtf8(const char16_t* text);
// Equal without regard to the case of ASCII letters.
bool SameNameIgnoringCase(const std::u16string& left, const char16_t* right);

} // namespace ufmanager
