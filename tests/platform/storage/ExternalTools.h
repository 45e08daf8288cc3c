#pragma once
// Running the compound-file tools of the system (python3-olefile, gsf) on
// files the tests write, when they are installed.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace storagetest {

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The command's standard output, or nothing when it could not run or failed.
inline std::optional<std::string> RunCommand(const std::string& command)
{
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    int status = pclose(pipe);
    if (status != 0)
        return std::nullopt;
    return output;
}

// A python that has the olefile module, or empty.
inline std::string PythonWithOlefile()
{
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        if (RunCommand(std::string(candidate) + " -c 'import olefile'"))
            return candidate;
    }
    return {};
}

inline bool HaveGsf()
{
    return RunCommand("gsf --version >/dev/null").has_value();
}

} // namespace storagetest
