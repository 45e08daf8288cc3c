#include "platform/mfc/files/AfxReplaceFile.h"

#include "platform/base/BesideFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

CString AfxResolveSaveTarget(const CString& target)
{
    const std::string native = target.ToUtf8();
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return target;
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (!resolved)
        return target; // a dangling link: the save replaces the link itself
    CString result = CString::FromUtf8(resolved);
    std::free(resolved);
    return result;
}

CString AfxCreateFileBeside(const CString& target, int* error, int* descriptor)
{
    if (error)
        *error = EINVAL;
    if (!descriptor)
        return CString();
    const std::string native = AfxResolveSaveTarget(target).ToUtf8();
    struct stat existing {};
    const bool targetExists = ::stat(native.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    std::string path;
    int failure = CreateFileBeside(native, targetExists ? existing.st_mode : 0666, path, *descriptor);
    const auto abandon = [&] {
        RemoveFileMade(*descriptor, path.c_str());
        ::close(*descriptor);
        *descriptor = -1;
    };
    CString made;
    try {
        if (failure == 0)
            made = CString::FromUtf8(path);
    } catch (...) {
        // Running out of memory leaves no file.
        abandon();
        throw;
    }
    if (failure == 0 && targetExists) {
        // The new file stands in for the old one, so it keeps who may read
        // and write it. Taking the owner needs privileges a user lacks; the
        // file then stays the saving user's.
        if (::fchown(*descriptor, existing.st_uid, existing.st_gid) != 0) {
        }
        if (::fchmod(*descriptor, existing.st_mode & 07777) != 0) {
            failure = errno;
            abandon();
            made.Empty();
        }
    }
    if (error)
        *error = failure;
    return made;
}

CString AfxDescriptorPath(int descriptor)
{
    return CString::FromUtf8(DescriptorPath(descriptor));
}

int AfxReplaceFile(const CString& replacement, const CString& target, int descriptor)
{
    const std::string from = replacement.ToUtf8();
    const std::string to = AfxResolveSaveTarget(target).ToUtf8();
    if (descriptor >= 0)
        return ReplaceWithFileMade(descriptor, from, to);
    // Nobody else can put anything at the name, so it is opened again to
    // flush the file.
    const int opened = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0)
        return errno;
    const int error = ReplaceWithFileMade(opened, from, to);
    ::close(opened);
    return error;
}
