#pragma once
// Runs a shell command line and gathers what it writes to its standard
// output, for the tests that run the built program.
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The command's exit code, -1 when it could not run or did not exit.
inline int RunForOutput(const std::string& commandLine, std::string& output)
{
    output.clear();
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
