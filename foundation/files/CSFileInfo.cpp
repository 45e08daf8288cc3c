/*
 * Carries attributes and permission bits from one file to another: read fills the object from a
 * path, and write applies what it holds to a second path. Both parts start out unset, and write
 * skips a part that is unset, so writing an object that was never read changes nothing and returns
 * Ok. The attribute rules are shared with FileAttributesOf, which answers for a single path
 * without reporting an error.
 */
#include "foundation/files/CSFileInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr mode_t PermissionBits = 07777;
// All three bits must be clear for read-only: mode 0444 counts, mode 0464 does not because the
// group may still write.
constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The file system keeps no permissions (the "not implemented" answer).
bool isNotImplemented(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

uint32_t attributesFrom(const char* path, const struct stat& status)
{
    uint32_t attributes = 0;
    if ((status.st_mode & WriteBits) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Only the last path component decides: "a/.b/c" is not hidden, "a/.b" is.
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (S_ISDIR(status.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // NORMAL stands only for the absence of other bits, so it is never combined: a writable
    // "x.txt" gives 0x80, a 0444 ".x" gives 0x03.
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

} // namespace

uint32_t FileAttributesOf(const char* path)
{
    struct stat status{};
    if (!path || stat(path, &status) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return attributesFrom(path, status);
}

uint32_t CSFileInfo::read(const char16_t* path)
{
    std::string file = CString(path).ToUtf8();
    struct stat status{};
    if (stat(file.c_str(), &status) != 0)
        return ReportError(Status::FileNotFound, 0, CString(path));
    m_attributes = attributesFrom(file.c_str(), status);
    // The mask drops the file type: st_mode 0100644 is kept as 0644.
    m_security.reset(new (std::nothrow) Security{static_cast<uint32_t>(status.st_mode & PermissionBits)});
    if (!m_security)
        return ReportError(Status::AccessDenied, 0, CString(path));
    return Status::Ok;
}

uint32_t CSFileInfo::write(const char16_t* path) const
{
    std::string file = CString(path).ToUtf8();
    if (m_attributes != INVALID_FILE_ATTRIBUTES) {
        // The hidden and system bits are the only ones that would change,
        // and this file system derives them itself; what remains is to find
        // that the file is there.
        struct stat status{};
        if (stat(file.c_str(), &status) != 0) {
            uint32_t code = errno == ENOENT || errno == ENOTDIR ? Status::FileNotFound : Status::AccessDenied;
            return ReportError(code, 0, CString(path));
        }
    }
    if (m_security) {
        // The mode is set exactly, without the umask. A file system that has no permissions to set
        // counts as success.
        if (chmod(file.c_str(), static_cast<mode_t>(m_security->permissions)) != 0 && !isNotImplemented(errno))
            return ReportError(Status::AccessDenied, 0, CString(path));
    }
    return Status::Ok;
}
