#pragma once
// Debian's independent expander of imploded streams (the `dynamite` tool of
// libdynamite), for the tests that check what our implode writes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace dynamite {

// The path of the `dynamite` program on PATH, when it is installed.
inline std::optional<std::filesystem::path> dynamiteProgram()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "dynamite";
        if (std::filesystem::exists(candidate))
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

// The bytes the independent expander makes of `stream`, or nothing when it
// fails or does not finish.
inline std::optional<std::vector<uint8_t>> explodeWithDynamite(const std::filesystem::path& program,
    const std::filesystem::path& folder, const std::vector<uint8_t>& stream)
{
    const auto in = folder / "stream.imploded";
    const auto out = folder / "stream.plain";
    std::filesystem::remove(out);
    {
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    }
    // The tool loops on some damaged streams; a stream of ours it cannot
    // finish in time is a failure, not a hang.
    const std::string command = "timeout 60 '" + program.string() + "' '" + in.string() + "' '" + out.string()
        + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out))
        return std::nullopt;
    std::ifstream file(out, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace dynamite
