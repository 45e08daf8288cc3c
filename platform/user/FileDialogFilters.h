#pragma once
// The filter strings and results of the file dialogs, apart from any
// window: a filter list parsed into its entries, and what a chosen path
// becomes in the caller's OPENFILENAMEW. Pure, so a native chooser and
// the tests share them.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

struct OPENFILENAMEW;

// One entry of a filter list: what the user reads and the patterns
// ("*.rpt", "*.*") a name is matched with.
struct FileDialogFilter {
    std::u16string description;
    std::vector<std::u16string> patterns;
};

// The most entries and patterns a filter list gives; the rest are dropped.
constexpr size_t MaxFileDialogFilters = 64;
constexpr size_t MaxFileDialogFilterPatterns = 64;

// Entries of the framework's form: description and pattern list, each
// ended by '|', the list ended by an empty part ("Reports|*.rpt||");
// patterns are separated by ';' (a last part without its '|' still
// counts). A description without its pattern list and empty patterns are
// dropped.
std::vector<FileDialogFilter> ParseFileDialogFilter(std::u16string_view filter);
// The same from an OPENFILENAMEW filter: the parts ended by NUL, the list
// by a second NUL. Null gives no entries.
std::vector<FileDialogFilter> ParseFileDialogFilterList(LPCWSTR filter);
// The framework's form of an OPENFILENAMEW filter, for a file dialog request.
std::u16string FileDialogFilterText(LPCWSTR filter);

// Whether `name` (a file name, no folder) matches the pattern: '*' any
// run, '?' one character; letters compare without case as the original
// platform's names do. "*.*" matches every name.
bool FileDialogPatternMatches(std::u16string_view pattern, std::u16string_view name);

// `path` with ".extension" added when its file name has no extension and
// `extension` is not empty.
std::u16string WithDefaultExtension(const std::u16string& path, std::u16string_view extension);

// Why a chosen path is refused under the request's flags.
enum class ChosenFileProblem { None, FileMissing, FolderMissing };
// OFN_FILEMUSTEXIST: the file must exist; OFN_PATHMUSTEXIST: its folder
// must. `exists` tells whether a path names something.
ChosenFileProblem CheckChosenFile(const std::u16string& path, DWORD flags, bool (*exists)(const std::u16string&));

// Fills the caller's OPENFILENAMEW with the chosen path: lpstrFile (with
// its terminator, within nMaxFile), nFileOffset, nFileExtension (0 when
// the name has none) and lpstrFileTitle when given. False, with the first
// two bytes of lpstrFile holding the units the path needs, when nMaxFile
// is too small.
bool FillOpenFileName(OPENFILENAMEW& dialog, const std::u16string& path);
