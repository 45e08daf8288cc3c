#include "database/queryfiles/QueryFileReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include <cerrno>
#include <cstdio>
#include <memory>

uint32_t OpenQueryObject(const CString& path, CString& text)
{
    text.Empty();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ToUtf8(path.view()).c_str(), "rb"), &std::fclose);
    if (!file)
        return ReportError(errno == ENOENT || errno == ENOTDIR ? Status::FileNotFound : Status::AccessDenied, 0, path);
    std::string bytes;
    char chunk[8192];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (bytes.size() + got > MaximumQueryFileBytes)
            return ReportError(Status::NotSupported, 0, path);
        bytes.append(chunk, got);
    }
    if (std::ferror(file.get()))
        return ReportError(Status::AccessDenied, 0, path);
    std::u16string decoded = FromUtf8(bytes);
    // The strict decoder turns what is not UTF-8 into U+FFFD; text that does
    // not come back as the same bytes was not UTF-8.
    if (ToUtf8(decoded) != bytes || decoded.find(u'\0') != std::u16string::npos)
        return ReportError(Status::NotSupported, 0, path);
    if (!decoded.empty() && decoded.front() == u'\xFEFF')
        decoded.erase(0, 1);
    text = CString(std::move(decoded));
    return Status::Ok;
}
