/*
 * Reads a whole script into a string, from a named file or, for "-", from standard input, and
 * reports a failure as a command error before answering false.
 */
#include "tools/lumora/host/ScriptFiles.h"

#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadScriptFile(const std::string& file, std::string& text, size_t maxBytes)
{
    text.clear();
    const bool standardInput = file == "-";
    std::FILE* in = standardInput ? stdin : std::fopen(file.c_str(), "rb");
    if (!in) {
        ReportCommandError("cannot read %s: %s", TerminalSafe(file).c_str(), std::strerror(errno));
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    // A pipe or a device tells no size: what is read is counted.
    while (text.size() <= maxBytes && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, got);
    const bool failed = std::ferror(in) != 0;
    // Kept before fclose, which may change errno.
    const int error = errno;
    if (!standardInput)
        std::fclose(in);
    if (failed) {
        ReportCommandError("cannot read %s: %s", TerminalSafe(file).c_str(), std::strerror(error));
        return false;
    }
    // The loop stops at the first block past the limit: with 5000 allowed, two blocks of 4096 make
    // 8192, refused here.
    if (text.size() > maxBytes) {
        ReportCommandError("%s: longer than %zu bytes", TerminalSafe(file).c_str(), maxBytes);
        return false;
    }
    return true;
}
