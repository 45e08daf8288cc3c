#pragma once
// The rendering files a page request leaves in the temporary folder, for
// the tests that check each one goes once its answer is made.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The rendering files (prefix "epf", "etf" or "htm") anywhere below `folder`.
inline std::vector<std::string> RenderingFilesUnder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ignored)
            && (name.rfind("epf", 0) == 0 || name.rfind("etf", 0) == 0 || name.rfind("htm", 0) == 0))
            found.push_back(it->path().string());
    }
    return found;
}
