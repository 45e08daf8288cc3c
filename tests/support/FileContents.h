#pragma once
// What a test reads from and writes to files by name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// The bytes of the file at `path`, through a link there; none when nothing
// is at the name.
inline std::optional<std::string> contentsOf(const std::filesystem::path& path)
{
    if (!std::filesystem::exists(std::filesystem::symlink_status(path)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` as the whole file at `path`, making its folders first.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
