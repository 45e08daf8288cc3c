#pragma once
// Splitting, composing, normalising and comparing file paths. Paths are
// UTF-16; both '/' and '\' separate directories when a path is split or
// composed, so that Windows-style paths kept in stored reports still split
// as they were written.
//
// On this platform '/' is the only separator the file system knows, and
// names differ by case: "/Data/A.rpt" and "/data/a.rpt" are two files.
// NormalizePath therefore keeps both the separators and the case, and
// SamePath asks the file system whether two paths name one file.
#include "foundation/strings/CSString.h"

#include <cstdint>
#include <memory>

// The flags of SplitPath.
constexpr uint16_t SPLITPATH_DRIVE = 16;
constexpr uint16_t SPLITPATH_DIRECTORY = 8;
constexpr uint16_t SPLITPATH_NAME = 4;
constexpr uint16_t SPLITPATH_EXTENSION = 2;
constexpr uint16_t SPLITPATH_WILDCARD = 1;

// The longest part SplitPath gives out: 2 units of drive, 255 of each other.
constexpr uint32_t SPLITPATH_MAX_DRIVE = 2;
constexpr uint32_t SPLITPATH_MAX_PART = 255;

// Splits `path` into a drive ("D:", when the second character is ':'), a
// directory (up to and including the last '/' or '\'), a name and an
// extension (from the last '.' of the name part on, the '.' included), and
// returns which it found, with SPLITPATH_WILDCARD when the name part holds
// '*' or '?'. A name part with a '.' sets both the name and the extension
// flag, even when the name before the '.' is empty.
//
// Each output is a buffer of its size in units and may be null; every given
// one with a size is emptied first, and a part is cut to fit its buffer and
// its longest length. A null path returns 0.
uint16_t SplitPath(const char16_t* path, char16_t* drive, uint32_t driveSize, char16_t* directory,
                   uint32_t directorySize, char16_t* name, uint32_t nameSize, char16_t* extension,
                   uint32_t extensionSize);

// SplitPath into buffers of 3, 256, 256 and 256 units, copied into strings.
uint16_t SplitPathStrings(const char16_t* path, CSString& drive, CSString& directory, CSString& name,
                          CSString& extension);

// Composes a path in `buffer` of `size` units: the drive's first character
// followed by ':', the directory followed by a separator when it does not end
// in one (the kind it already uses, '/' when it has none), the name, and the
// extension with a '.' in front when it has none. Null or empty parts are
// left out. False, with an empty buffer, when the path does not fit.
[[nodiscard]] bool MakePath(char16_t* buffer, uint32_t size, const char16_t* drive, const char16_t* directory,
                            const char16_t* name, const char16_t* extension);

// Turns every '/' of the terminated `text` into '\', in place; null is left
// alone.
void SlashesToBackslashes(char16_t* text);

// The longest full path NormalizePath makes, with its terminator.
constexpr uint32_t NORMALIZED_PATH_SIZE = 260;

// The absolute form of `path`, taken from the current directory, with "."
// and ".." resolved, repeated separators and a trailing one dropped; the
// separators and the case stay as they are. Null for a null or empty path,
// one that is not well-formed UTF-16, one whose full path needs more than
// NORMALIZED_PATH_SIZE units, or when memory runs out.
std::unique_ptr<char16_t[]> NormalizePath(const char16_t* path);

// Whether two paths name the same file. When both normalise and both files
// exist, the file system decides (so links and two spellings of one file
// agree); otherwise the normalised texts must be equal. When either path
// cannot be normalised, only two identical, non-empty texts are the same.
bool SamePath(const char16_t* path1, const char16_t* path2);
