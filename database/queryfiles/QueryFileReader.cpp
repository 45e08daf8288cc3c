/*
 * Loads query files whole into memory under a size limit and tells the text form from the binary
 * one. One shared routine reads the bytes and reports failures; one entry point then decodes and
 * checks them as text, the other hands them over unchanged. Both empty their output first, so a
 * failed call leaves nothing in it.
 */
#include "database/queryfiles/QueryFileReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

uint32_t readFileBytes(const CString& path, std::string& bytes)
{
    bytes.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ToUtf8(path.view()).c_str(), "rb"), &std::fclose);
    // A path that runs through a plain file as if it were a folder counts as missing too.
    if (!file)
        return ReportError(errno == ENOENT || errno == ENOTDIR ? Status::FileNotFound : Status::AccessDenied, 0, path);
    char chunk[8192];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Tested before the append, so the buffer never outgrows the limit: 262144 bytes pass, one
        // more is refused.
        if (bytes.size() + got > MaximumQueryFileBytes)
            return ReportError(Status::NotSupported, 0, path);
        bytes.append(chunk, got);
    }
    // fread returns 0 at the end and on an error alike; without this test a partly read file would
    // pass as complete.
    if (std::ferror(file.get()))
        return ReportError(Status::AccessDenied, 0, path);
    return Status::Ok;
}

} // namespace

uint32_t OpenQueryObject(const CString& path, CString& text)
{
    text.Empty();
    std::string bytes;
    if (const uint32_t status = readFileBytes(path, bytes))
        return status;
    std::u16string decoded = FromUtf8(bytes);
    // The strict decoder turns what is not UTF-8 into U+FFFD; text that does
    // not come back as the same bytes was not UTF-8.
    if (ToUtf8(decoded) != bytes || decoded.find(u'\0') != std::u16string::npos)
        return ReportError(Status::NotSupported, 0, path);
    // Dropped only after the comparison above, since the file's bytes still hold the mark.
    if (!decoded.empty() && decoded.front() == u'\xFEFF')
        decoded.erase(0, 1);
    text = CString(std::move(decoded));
    return Status::Ok;
}

uint32_t OpenQueryFileBytes(const CString& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::string read;
    if (const uint32_t status = readFileBytes(path, read))
        return status;
    bytes.assign(read.begin(), read.end());
    return Status::Ok;
}

bool IsQueryFileText(const std::vector<uint8_t>& bytes)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::string_view line = text.substr(0, text.find('\n'));
    // As the engine's reader takes it: trimmed, in any case.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    const auto sameIgnoringCase = [line](std::string_view known) {
        if (line.size() != known.size())
            return false;
        // Only the file's line is lowered, so `known` must be given in lower case.
        for (size_t index = 0; index < line.size(); ++index)
            if (std::tolower(static_cast<unsigned char>(line[index])) != known[index])
                return false;
        return true;
    };
    return sameIgnoringCase("#lumora-query 1") || sameIgnoringCase("#lumora-dictionary 1");
}
