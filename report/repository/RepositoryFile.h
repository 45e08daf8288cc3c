#pragma once
// The repository file of our own repository component: its contents in
// memory, the bounded reader and the writer. The file is UTF-8 text, one
// item a line; README.md ("The repository file") gives the format. A file
// is outside input: the reader bounds its size, the number of entries and
// values, text lengths and the nesting of records, and checks every entry
// before it is used.
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The named values of one property set: texts, lists of texts and lists of
// nested records.
struct RepositoryValues {
    std::map<std::u16string, std::u16string> texts;
    std::map<std::u16string, std::vector<std::u16string>> lists;
    std::map<std::u16string, std::vector<std::shared_ptr<RepositoryValues>>> records;

    // A deep copy.
    std::shared_ptr<RepositoryValues> copy() const;
};

// One stored object.
struct RepositoryFileEntry {
    std::u16string id;
    std::u16string folder;
    std::u16string programId;
    std::u16string title;
    std::u16string author;
    std::u16string synopsis;
    std::u16string formulaName;
    std::u16string formulaText;
    uint32_t syntax = 0;
    uint32_t version = 1;
    std::shared_ptr<RepositoryValues> properties = std::make_shared<RepositoryValues>();

    RepositoryFileEntry copy() const;
};

struct RepositoryFileContents {
    std::u16string name;
    std::vector<RepositoryFileEntry> entries;
};

struct RepositoryFileLimits {
    size_t maxBytes = 16u << 20;
    size_t maxEntries = 65536;
    // Records inside records, the entry's own property set being level 1.
    int32_t maxDepth = 8;
    // Texts, list items and records of one property set together.
    size_t maxValuesPerSet = 4096;
    size_t maxTextLength = 1u << 20;
};

// The repository name a new file gets.
const std::u16string& DefaultRepositoryName();

// Fills `contents` from the file's bytes: 0, or 14564 with the line and
// what is wrong with it as detail (a text past the limits, a bad escape or
// UTF-8, an unknown item, an entry without id or title, an id given twice,
// a syntax other than 0 or 1, a version of 0, records nested too deep);
// `contents` is left empty then.
[[nodiscard]] uint32_t ReadRepositoryFile(std::string_view bytes, RepositoryFileContents& contents,
    const RepositoryFileLimits& limits = {});
std::string WriteRepositoryFile(const RepositoryFileContents& contents);

// Reads the file at `path` (more bytes than the limit: 14564). 14531 when
// there is no file.
[[nodiscard]] uint32_t LoadRepositoryFile(const CString& path, RepositoryFileContents& contents,
    const RepositoryFileLimits& limits = {});
// Writes `contents` beside `path` and renames it over the file once whole,
// so that a failed save leaves the old file as it was; 0 or 14542 with the
// system's reason.
[[nodiscard]] uint32_t SaveRepositoryFile(const CString& path, const RepositoryFileContents& contents);
