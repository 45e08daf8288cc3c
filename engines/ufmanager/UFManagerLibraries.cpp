/*
 * Finds the user function libraries on disk, checks and loads them, and fills the Catalog that the
 * manager's entry points read. LoadLibraries empties the catalog, lists the given folders and
 * sorts what it found, then takes each file through a file check, dlopen, UFLGetLibrary and
 * IsUsableDescription before it adds the library and its functions; a file that fails goes to the
 * refused list with a reason. Functions keep pointers into the library's memory, so they last only
 * while its handle is open, and UnloadLibraries drops both. Name comparison and text conversion
 * for the manager are here as well.
 */
#include "engines/ufmanager/UFManagerLibraries.h"

#include "platform/base/TrustedLibraryFiles.h"
#include "platform/base/Utf.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ufmanager {

namespace {

constexpr const char* LibraryPrefix = "xpl";
constexpr const char* LibrarySuffix = ".so";
constexpr const char* WordsLibraryName = "xplwords";
constexpr const char* WordsEntryName = "UFLTranslateNumberToWords";
// No library may describe more functions than this.
constexpr uint16_t MaxFunctionsPerLibrary = 4096;

// A list, not a range test, because the numbers have gaps: 18 lies between two node types but is
// none.
bool isNodeType(uint32_t type)
{
    static const uint32_t types[] = {UF_NODE_NUMBER, UF_NODE_CURRENCY, UF_NODE_NUMBER_OR_CURRENCY, UF_NODE_BOOLEAN,
        UF_NODE_DATE, UF_NODE_STRING, UF_NODE_NUMBER_RANGE, UF_NODE_CURRENCY_RANGE, UF_NODE_NUMBER_OR_CURRENCY_RANGE,
        UF_NODE_DATE_RANGE, UF_NODE_STRING_RANGE, UF_NODE_NUMBER_ARRAY, UF_NODE_CURRENCY_ARRAY,
        UF_NODE_NUMBER_OR_CURRENCY_ARRAY, UF_NODE_BOOLEAN_ARRAY, UF_NODE_DATE_ARRAY, UF_NODE_STRING_ARRAY, UF_NODE_TIME,
        UF_NODE_DATETIME, UF_NODE_TIME_RANGE, UF_NODE_DATETIME_RANGE, UF_NODE_TIME_ARRAY, UF_NODE_DATETIME_ARRAY,
        UF_NODE_NUMBER_RANGE_ARRAY, UF_NODE_CURRENCY_RANGE_ARRAY, UF_NODE_NUMBER_OR_CURRENCY_RANGE_ARRAY,
        UF_NODE_DATE_RANGE_ARRAY, UF_NODE_TIME_RANGE_ARRAY, UF_NODE_DATETIME_RANGE_ARRAY, UF_NODE_STRING_RANGE_ARRAY};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool isLibraryFileName(const std::string& name)
{
    const size_t prefix = std::strlen(LibraryPrefix);
    const size_t suffix = std::strlen(LibrarySuffix);
    // The name must be longer than prefix and suffix together, so xpl.so (6 characters) is refused
    // and xpla.so passes. A backslash is legal in a Linux file name, but libraryNamed refuses
    // names holding one, so such a library could not be addressed.
    return name.size() > prefix + suffix && name.compare(0, prefix, LibraryPrefix) == 0
        && name.compare(name.size() - suffix, suffix, LibrarySuffix) == 0
        && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

std::string managerFolder()
{
    Dl_info info{};
    // Asks the loader which module holds LibraryFolders, so the folder is that of the module and
    // not the current directory.
    if (!dladdr(reinterpret_cast<void*>(&LibraryFolders), &info) || !info.dli_fname)
        return std::string();
    // The module as it was opened, which may be relative to the folder
    // current then.
    // Held so that a failing copy cannot leak it.
    const std::unique_ptr<char, decltype(&std::free)> full(realpath(info.dli_fname, nullptr), &std::free);
    if (!full)
        return std::string();
    const std::string path = full.get();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string userDataFolder()
{
    // A relative value is passed over, as the XDG rules ask; it would also change meaning with the
    // current directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return std::string();
}

// The library file names of a folder, each with its folder. Whether a file
// may be loaded is asked later, of the one file kept for each name.
void listFolder(const std::string& folder, std::vector<std::pair<std::string, std::string>>& found,
    std::vector<RefusedLibrary>& refused)
{
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (!isLibraryFileName(name))
            continue;
        const std::string title = name.substr(0, name.size() - std::strlen(LibrarySuffix));
        const bool known = std::any_of(
            found.begin(), found.end(), [&](const auto& each) { return each.first == title; });
        if (known)
            refused.push_back({folder + "/" + name, "a library of this name was found first in another folder"});
        else
            found.emplace_back(title, folder + "/" + name);
    }
    closedir(directory);
}

// Compares as UFManagerLookUpUF does, which stops at the first match, so a second function of the
// same name could not be found by name.
bool hasFunctionNamed(const Catalog& catalog, const char* name)
{
    const std::u16string wide = Utf8ToUtf16(name);
    return std::any_of(catalog.functions.begin(), catalog.functions.end(),
        [&](const Function& each) { return SameNameIgnoringCase(each.name, wide.c_str()); });
}

} // namespace

// The order sets precedence: the installation's folder comes first, so its libraries win over the
// user's files of the same name.
std::vector<std::string> LibraryFolders()
{
    std::vector<std::string> folders;
    if (std::string installation = managerFolder(); !installation.empty())
        folders.push_back(installation + "/ufl");
    if (std::string user = userDataFolder(); !user.empty())
        folders.push_back(user + "/lumora/ufl");
    return folders;
}

bool IsUsableDescription(const UFLLibrary* description)
{
    // The size is tested before the later fields are read, as a shorter record might not have
    // them; a longer one passes.
    if (!description || description->size < sizeof(UFLLibrary) || description->version != UFL_LIBRARY_VERSION)
        return false;
    if (description->functionCount > MaxFunctionsPerLibrary
        || (description->functionCount > 0 && !description->functions))
        return false;
    for (uint16_t i = 0; i < description->functionCount; ++i) {
        const UFLFunction& function = description->functions[i];
        const UFFunctionInfo& info = function.info;
        // Return types run without gaps from 1 to 26, so two bounds are enough. The text and
        // template may be null, and become empty strings on loading.
        if (!function.name || !function.name[0] || !function.call || info.returnType < UF_RETURN_STRING
            || info.returnType > UF_RETURN_STRING_RANGE_ARRAY || info.argumentCount > UF_MAX_ARGUMENTS
            || (info.argumentCount > 0 && !info.argumentTypes)
            || (info.hasSizeCalculation && !function.sizeCalculation))
            return false;
        for (uint16_t k = 0; k < info.argumentCount; ++k) {
            if (!isNodeType(info.argumentTypes[k]))
                return false;
        }
    }
    return true;
}

void LoadLibraries(const std::vector<std::string>& folders, Catalog& catalog)
{
    UnloadLibraries(catalog);
    std::vector<std::pair<std::string, std::string>> found;
    for (const std::string& folder : folders)
        listFolder(folder, found, catalog.refused);
    // readdir gives no fixed order, so sorting by name keeps the function indexes the same from
    // run to run while the files stay the same.
    std::sort(found.begin(), found.end());
    for (const auto& [title, path] : found) {
        const bool words = title == WordsLibraryName;
        // Loading runs the library's code; a words library refused here is
        // one not found.
        std::string why;
        if (!IsTrustedLibraryFile(path, why)) {
            catalog.refused.push_back({path, why});
            continue;
        }
        // RTLD_NOW makes an unresolved function fail here and not in the middle of a call;
        // RTLD_LOCAL keeps the libraries' symbols, such as UFLGetLibrary, apart.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto get = handle ? reinterpret_cast<UFLGetLibraryFunction>(dlsym(handle, "UFLGetLibrary")) : nullptr;
        const UFLLibrary* description = get ? get() : nullptr;
        if (!IsUsableDescription(description)) {
            if (handle)
                dlclose(handle);
            catalog.refused.push_back(
                {path, handle ? "its description (UFLGetLibrary) cannot be used" : "cannot be loaded"});
            if (words)
                catalog.wordsStatus = UF_WORDS_LIBRARY_DAMAGED;
            continue;
        }
        const size_t index = catalog.libraries.size();
        catalog.libraries.push_back({title, Utf8ToUtf16(title.c_str()), handle, description, path});
        // `i` goes on counting over skipped names, so the stored number stays the library's own,
        // which errorMessage needs.
        for (uint16_t i = 0; i < description->functionCount; ++i) {
            const UFLFunction& function = description->functions[i];
            // Functions are numbered in a u16; a name given before keeps its
            // first library.
            if (catalog.functions.size() >= 0xFFFF || hasFunctionNamed(catalog, function.name))
                continue;
            catalog.functions.push_back({index, i, &function, Utf8ToUtf16(function.name),
                Utf8ToUtf16(function.text), Utf8ToUtf16(function.callTemplate), 0});
        }
        if (words) {
            // This entry is separate from the description: without it the words are reported as
            // damaged, while the library's functions stay in the catalog.
            catalog.numberToWords = reinterpret_cast<UFLNumberToWordsFunction>(dlsym(handle, WordsEntryName));
            catalog.wordsStatus = catalog.numberToWords ? UF_OK : UF_WORDS_LIBRARY_DAMAGED;
        }
    }
}

void UnloadLibraries(Catalog& catalog)
{
    // Functions go first because they point into memory that dlclose may unmap; numberToWords is
    // nulled for the same reason.
    catalog.functions.clear();
    for (Library& library : catalog.libraries) {
        if (library.handle)
            dlclose(library.handle);
    }
    catalog.libraries.clear();
    catalog.wordsStatus = UF_WORDS_LIBRARY_NOT_FOUND;
    catalog.numberToWords = nullptr;
    catalog.refused.clear();
}

std::u16string Utf8ToUtf16(const char* text)
{
    return text ? FromUtf8(text) : std::u16string();
}

std::string Utf16ToUtf8(const char16_t* text)
{
    return text ? ToUtf8(text) : std::string();
}

bool SameNameIgnoringCase(const std::u16string& left, const char16_t* right)
{
    // Folds only A to Z, by 32 (A is 65, a is 97); other letters must match exactly.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    size_t i = 0;
    for (; i < left.size(); ++i) {
        // Stops at the end of `right` before reading past it. With left Sum, SU fails here at i =
        // 2 and SUMS at the final test.
        if (!right[i] || lower(left[i]) != lower(right[i]))
            return false;
    }
    return right[i] == 0;
}

} // namespace ufmanager
