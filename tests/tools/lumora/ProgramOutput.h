#pragma once
// Runs a shell command line and gathers what it writes to its standard
// output, for the tests that run the built program.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TestPaths.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The command's exit code, -1 when it could not run or did not exit. Its
// standard input is empty unless the command line gives one: run from a
// terminal, the tests must not have the program ask the user.
inline int RunForOutput(const std::string& commandLine, std::string& output)
{
    output.clear();
    FILE* pipe = popen(("exec </dev/null; " + commandLine).c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run of the built program gave: its exit code as RunForOutput
// gives it, and what it wrote.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// A run whose standard output and standard error were read apart.
struct SplitProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the built `lumora` with `arguments`, words already quoted for the
// shell, its standard error redirected by `errors` ("2>&1", "2>/dev/null").
inline ProgramRun RunLumoraSendingErrors(const std::string& arguments, const char* errors)
{
    ProgramRun result;
    result.status = RunForOutput(
        storagetest::Quoted((testpaths::programFolder() / "lumora").string()) + " " + arguments + " " + errors,
        result.output);
    return result;
}

// The standard error joins the output.
inline ProgramRun RunLumora(const std::string& arguments)
{
    return RunLumoraSendingErrors(arguments, "2>&1");
}

// Only the standard output, for output compared line by line.
inline ProgramRun RunLumoraOutputOnly(const std::string& arguments)
{
    return RunLumoraSendingErrors(arguments, "2>/dev/null");
}

// The lines of a program's output, without their line feeds.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
