#pragma once
// What whoever can write in a folder can do to a save: swap the file it
// writes beside its target for a link to another file.
#include <filesystem>
#include <string>

// Puts a link to `victim` in place of each file in `folder` whose name
// starts with `prefix`, as whoever can write in the folder could while a
// save writes its file beside the target. The number of files swapped.
inline int swapFilesBesideForLinks(const std::filesystem::path& folder, const std::string& prefix,
    const std::filesystem::path& victim)
{
    int swapped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
        std::filesystem::remove(entry.path());
        std::filesystem::create_symlink(victim, entry.path());
        ++swapped;
    }
    return swapped;
}
