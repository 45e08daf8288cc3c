#pragma once
// Where the engine keeps its temporary files inside a shared temporary
// folder, named independently of the engine so that a test sees a change of
// place, and what a test finds left in a shared folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// The user's private folder in `shared`, which holds kept temporary files.
inline std::filesystem::path userTempFolderIn(const std::filesystem::path& shared)
{
    return shared / ("lumora-" + std::to_string(::getuid()));
}

// This process's scratch folder in `shared`.
inline std::filesystem::path scratchTempFolderIn(const std::filesystem::path& shared)
{
    return userTempFolderIn(shared) / std::to_string(::getpid());
}

// The names in `shared`, sorted, with the engine's private folders replaced
// by what they hold ("lumora-<uid>/<name>", "lumora-<uid>/<pid>/<name>"): an
// empty private folder is no trace, a file in it is.
inline std::vector<std::string> entriesLeftIn(const std::filesystem::path& shared)
{
    const std::filesystem::path user = userTempFolderIn(shared);
    const std::filesystem::path scratch = scratchTempFolderIn(shared);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        if (entry.path() != user) {
            names.push_back(entry.path().filename().string());
            continue;
        }
        for (const auto& kept : std::filesystem::directory_iterator(user)) {
            if (kept.path() != scratch) {
                names.push_back(std::filesystem::relative(kept.path(), shared).string());
                continue;
            }
            for (const auto& file : std::filesystem::directory_iterator(scratch))
                names.push_back(std::filesystem::relative(file.path(), shared).string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
