#pragma once
// The manager's inner side: the libraries it found and loaded and the
// functions they give, numbered over all of them. Libraries are modules
// named xpl*.so, looked for only in two folders: "ufl" beside the manager's
// own file (the installation's) and "lumora/ufl" under the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share). A library that cannot be
// loaded or describes itself badly is left out; the others still serve.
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
};

// The two folders, the installation's first; a folder that cannot be
// named is left out.
std::vector<std::string> LibraryFolders();
// Loads every usable library of the folders into `catalog` (emptied
// first). A library name found in both folders is taken from the first.
void LoadLibraries(const std::vector<std::string>& folders, Catalog& catalog);
// Unloads every library and empties the catalog.
void UnloadLibraries(Catalog& catalog);
// Whether a description can be called safely: its version, size, counts,
// types and entries.
bool IsUsableDescription(const UFLLibrary* description);

std::u16string Utf8ToUtf16(const char* text);
std::string Utf16ToUtf8(const char16_t* text);
// Equal without regard to the case of ASCII letters.
bool SameNameIgnoringCase(const std::u16string& left, const char16_t* right);

} // namespace ufmanager
