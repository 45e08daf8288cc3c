#pragma once
// Where the tests find what the build made for them.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testpaths {

// The folder of the running test program (the build's bin folder).
inline std::filesystem::path programFolder()
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return std::filesystem::current_path();
    return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length))).parent_path();
}

// The language resource libraries built as test fixtures.
inline std::filesystem::path resourceLibraryFolder()
{
    return programFolder() / "resdll";
}

} // namespace testpaths
