/*
 * Formats log entries and sends them to the debug output, a file or both, as the bits in
 * m_destinations say. writeLine expands one format per destination with formatLine and drops an
 * empty result; file lines go on through writeFileLine to appendToFile, which opens and closes the
 * file for each piece of text. The path is built on construction and can be changed with setFile,
 * which also makes the header due again. Failed file operations are retried, and a line that still
 * can't be written is reported in a second file beside the log.
 */
#include "foundation/logging/CSLog.h"

#include "foundation/utilities/RegistryValues.h"
#include "platform/kernel/Module.h"
#include "platform/nls/CodePages.h"
#include "platform/registry/Registry.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

IMPLEMENT_DYNAMIC(CSLog, CSObject)

namespace {

// After the first retry, ten more follow with this pause between them.
constexpr int DelayedRetries = 10;
constexpr auto RetryPause = std::chrono::milliseconds(10);

// Runs `attempt` (true on success) once, again at once, then up to ten more
// times after a pause; each failure records `operation` and errno.
template <typename Attempt>
bool withRetries(const char16_t* operation, CSLogWriteError& error, Attempt attempt)
{
    // This makes 12 attempts at most, with pauses of at least 100 ms in all, during which the
    // calling thread is blocked.
    for (int tries = 0; tries < DelayedRetries + 2; ++tries) {
        if (tries > 1)
            std::this_thread::sleep_for(RetryPause);
        if (attempt())
            return true;
        error.operation = operation;
        // The attempt must leave errno as its failing call set it. A later success doesn't clear
        // the error, so the caller has to.
        error.errnoValue = static_cast<uint32_t>(errno);
    }
    return false;
}

// One argument of a log line: the thread id is a number, the rest texts.
struct LineArgument {
    bool isNumber;
    uint32_t number;
    const CString* text;
};

// Text longer than the width is kept whole; "1A2B" in a width of 8 gets 4 spaces.
void appendPadded(std::u16string& out, std::u16string_view text, size_t width, bool leftAlign)
{
    size_t padding = text.size() < width ? width - text.size() : 0;
    if (!leftAlign)
        out.append(padding, u' ');
    out.append(text);
    if (leftAlign)
        out.append(padding, u' ');
}

std::u16string toUtf16Ascii(const std::string& text)
{
    // Widens each char by itself, which is right only for ASCII; the callers in this file pass
    // digits and hex letters.
    return std::u16string(text.begin(), text.end());
}

// Expands the printf-style conversions of the log formats (flag "-", a
// width, length letters, and "s", "d", "u", "x", "X", "%") over the line's
// arguments in order; a conversion past the last argument gives nothing.
std::u16string formatLine(const CString& format, const LineArgument* arguments, size_t count)
{
    std::u16string out;
    std::u16string_view text = format.view();
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A lone percent sign at the very end is copied as text.
        if (c != u'%' || i + 1 >= text.size()) {
            out.push_back(c);
            continue;
        }
        ++i;
        if (text[i] == u'%') {
            out.push_back(u'%');
            continue;
        }
        bool leftAlign = false;
        while (i < text.size() && text[i] == u'-') {
            leftAlign = true;
            ++i;
        }
        size_t width = 0;
        // The bound stops the width at four digits, so padding can't exceed 9999 characters.
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && width < 1000) {
            width = width * 10 + static_cast<size_t>(text[i] - u'0');
            ++i;
        }
        while (i < text.size() && (text[i] == u'l' || text[i] == u'h'))
            ++i;
        if (i >= text.size())
            break;
        char16_t conversion = text[i];
        if (next >= count)
            continue;
        const LineArgument& argument = arguments[next++];
        std::u16string value;
        switch (conversion) {
        case u's':
            // With thread id 42, "%-6d|" gives "42", four spaces and the bar; "%s" accepts the
            // number too.
            value = argument.isNumber ? toUtf16Ascii(std::to_string(argument.number)) : argument.text->str();
            break;
        case u'x':
        case u'X': {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, conversion == u'x' ? "%x" : "%X",
                          argument.isNumber ? argument.number : 0u);
            value = toUtf16Ascii(buffer);
            break;
        }
        case u'd':
            // As a signed number an id above 2147483647 prints negative, while "%u" prints it in
            // full. A text argument gives 0 for either.
            value = toUtf16Ascii(std::to_string(argument.isNumber ? static_cast<int32_t>(argument.number) : 0));
            break;
        case u'u':
            value = toUtf16Ascii(std::to_string(argument.isNumber ? argument.number : 0u));
            break;
        // An unknown letter still uses up its argument and yields only the padding.
        default:
            break;
        }
        appendPadded(out, value, width, leftAlign);
    }
    return out;
}

// The host executable's file name without its extension; empty when it
// cannot be had.
CString executableBaseName()
{
    const std::string& executable = RunningProgramPath();
    if (executable.empty())
        return CString();
    // Only the last extension is removed: "tool.v2.bin" gives "tool.v2".
    return CString::FromUtf8(std::filesystem::path(executable).stem().string());
}

// Makes every missing folder of `folder` with mode 0700, so the log folder
// is private to the user; folders that exist are left as they are.
void createPrivateFolders(const std::filesystem::path& folder)
{
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // Folders that exist, the root included, answer EEXIST and the walk goes on. Any other
        // failure ends it without a report, and opening the file then shows whether the path can
        // be used.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

bool endsWith(const CString& text, const char16_t* suffix)
{
    std::u16string_view end(suffix);
    // The length is compared first, because the subtraction would wrap around for a text shorter
    // than the suffix.
    return text.view().size() >= end.size() && text.view().substr(text.view().size() - end.size()) == end;
}

} // namespace

void WriteDebugOutput(const CString& line)
{
    // Only the presence of the variable counts, so even an empty value turns the output on.
    if (!std::getenv("LUMORA_DEBUG_OUTPUT"))
        return;
    std::string text = line.ToUtf8();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}


CSLog::CSLog(const char16_t* name, const char16_t* subName, uint32_t position)
    : m_name(name), m_subName(subName), m_position(position)
{
    // buildFilePath reads m_name and m_subName, which the initialiser list has already set.
    m_filePath = buildFilePath(getDefaultFolder());
}

// Adds to the bits already set and returns the bits passed in, not the resulting set.
uint32_t CSLog::addDestinations(uint32_t bits)
{
    m_destinations |= bits;
    return bits;
}

void CSLog::setFile(const CString& path, BOOL asFolder)
{
    // A new file needs its own header, so writeFileLine has to try it again.
    m_fileReady = 0;
    if (asFolder) {
        m_filePath = buildFilePath(path);
        return;
    }
    m_filePath = path;
    if (!m_subName.IsEmpty()) {
        // The extension comes off before the sub-name goes on: "run.log" with the sub-name "Net"
        // becomes "run_Net.log".
        if (m_filePath.GetLength() > 4 && endsWith(m_filePath, u".log"))
            m_filePath.Truncate(m_filePath.GetLength() - 4);
        m_filePath += u"_" + m_subName + u".log";
    } else if (m_filePath.GetLength() > 4 && !endsWith(m_filePath, u".log")) {
        m_filePath += u".log";
    }
}

CString CSLog::getHeaderLine() const
{
    return CString();
}

CString CSLog::getFileLineFormat() const
{
    // An empty format expands to an empty line, which writeLine doesn't send to the file.
    return CString();
}

CString CSLog::getDebugLineFormat() const
{
    return CString();
}

// Reads the key named after the log and its sub-name below keyPath. A missing key or value leaves
// the present setting alone, but a stored Destinations value replaces the bits set before,
// including those from addDestinations, and 0 turns the log off.
void CSLog::readSettings(const CString& keyPath)
{
    HKEY key = nullptr;
    CString path = keyPath + u"\\" + m_name + u"." + m_subName;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD value = 0;
    if (QueryRegistryDword(key, u"Destinations", value))
        m_destinations = value;
    // A stored position of 0 is ignored and the present one stays.
    if (QueryRegistryDword(key, u"Position", value) && value != 0)
        m_position = value;
    if (QueryRegistryDword(key, u"LogErrorsOnly", value))
        m_errorsOnly = value != 0 ? 1 : 0;
    RegCloseKey(key);
}

void CSLog::writeLine(uint32_t threadId, const CString& event, const CString& data, const CString& value)
{
    if (m_destinations == 0)
        return;
    // The conversions of a format take these in order: thread id, event, data, value. The entries
    // only point to the caller's strings, so they must not outlive this call.
    const LineArgument arguments[] = {{true, threadId, nullptr}, {false, 0, &event}, {false, 0, &data}, {false, 0, &value}};
    if (m_destinations & DestinationDebugger) {
        CString line(formatLine(getDebugLineFormat(), arguments, std::size(arguments)));
        if (!line.IsEmpty())
            WriteDebugOutput(line);
    }
    if (m_destinations & DestinationFile) {
        CString line(formatLine(getFileLineFormat(), arguments, std::size(arguments)));
        if (!line.IsEmpty())
            writeFileLine(line);
    }
}

void CSLog::writeFileLine(const CString& line)
{
    std::filesystem::path file(m_filePath.ToUtf8());
    if (file.has_parent_path())
        createPrivateFolders(file.parent_path());
    CSLogWriteError error;
    if (!m_fileReady) {
        CString header = getHeaderLine();
        // The flag is set only once the header has been written, so after a failure the next line
        // tries it again.
        if (!header.IsEmpty() && appendToFile(m_filePath, header, error))
            m_fileReady = 1;
    }
    if (appendToFile(m_filePath, line, error))
        return;
    std::string report = "Unexpected failure in file operation [" + error.operation.ToUtf8() + "], errno is [" +
                         std::to_string(static_cast<int32_t>(error.errnoValue)) + "], log entry string is [" +
                         line.ToUtf8() + "]";
    // A failure to write the report itself is dropped, as reporting it would need yet another
    // file.
    CSLogWriteError ignored;
    (void)appendToFile(m_filePath + u".FAILED", CString::FromUtf8(report), ignored);
}

bool CSLog::appendToFile(const CString& path, const CString& text, CSLogWriteError& error)
{
    if (path.IsEmpty() || text.IsEmpty()) {
        error = {0, u"Incorrect parameters"};
        return false;
    }
    std::string fileName = path.ToUtf8();
    int fd = -1;
    bool opened = withRetries(u"open", error, [&] {
        // O_APPEND puts each write at the current end of the file, even when another process
        // writes to it too. O_NOFOLLOW makes the open fail if the last part of the path is a
        // symbolic link, and a newly made file is open to its owner only.
        fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    if (!opened)
        return false;

    // The first call only measures. As the length is passed explicitly, no terminating null is
    // counted or written.
    int size = WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (size <= 0 ||
        WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), bytes.data(), size, nullptr, nullptr) != size) {
        ::close(fd);
        error = {0, u"MakeMBCS"};
        return false;
    }

    // Kept outside the attempt so that a retry goes on where the last one stopped: if 60 of 100
    // bytes are out when a write fails, the next try sends the remaining 40 and repeats nothing.
    size_t written = 0;
    bool wrote = withRetries(u"write", error, [&] {
        while (written < bytes.size()) {
            ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (result < 0)
                return false;
            written += static_cast<size_t>(result);
        }
        return true;
    });
    // The descriptor is released even by a failed close, so closing is
    // never tried twice.
    int closed = ::close(fd);
    // A write error takes precedence over one from closing, and error still holds it from
    // withRetries.
    if (!wrote)
        return false;
    if (closed != 0) {
        error = {static_cast<uint32_t>(errno), u"close"};
        return false;
    }
    // Clears what failed attempts before the final success have recorded.
    error = {0, CString()};
    return true;
}

CString CSLog::getDefaultFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::filesystem::path base;
    // A relative XDG_STATE_HOME is passed over in favour of HOME, which gives for example
    // "/home/u/.local/state/lumora/logs". With neither, the empty result makes buildFilePath
    // return a bare file name, relative to the current directory.
    if (state && *state == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "state";
    } else {
        return CString();
    }
    return CString::FromUtf8((base / "lumora" / "logs").string());
}

// Folder "/tmp/x", program "app", name "Trace" and sub-name "Net" give "/tmp/x/app.Trace.Net.log".
CString CSLog::buildFilePath(const CString& folder) const
{
    CString path = folder;
    // An empty folder gets no separator, as that would turn the file name into a path at the root.
    if (!path.IsEmpty() && !endsWith(path, u"\\") && !endsWith(path, u"/"))
        path += u"/";
    CString executable = executableBaseName();
    if (!executable.IsEmpty())
        path += executable + u".";
    path += m_name.IsEmpty() ? CString(u"unknown.") : m_name + u".";
    if (!m_subName.IsEmpty())
        path += m_subName + u".";
    path += u"log";
    return path;
}
