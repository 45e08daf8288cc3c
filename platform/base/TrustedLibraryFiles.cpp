/*
 * Decides whether a library path may be loaded by testing the form of the path, then the file,
 * then the folder directly holding it. The first test that fails ends the check, and only then is
 * the reason written.
 */
#include "platform/base/TrustedLibraryFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owned by root or the user, writable by neither group nor others.
bool trustedOwner(const struct stat& status, const char* what, std::string& why)
{
    if (status.st_uid != 0 && status.st_uid != geteuid()) {
        why = std::string(what) + " belongs to another user";
        return false;
    }
    // One bit is enough to refuse: 0775 fails for its group write bit, 0755 passes.
    if (status.st_mode & (S_IWGRP | S_IWOTH)) {
        why = std::string(what) + " is writable by others";
        return false;
    }
    return true;
}

} // namespace

bool IsTrustedLibraryFile(const std::string& path, std::string& why)
{
    if (path.empty() || path[0] != '/') {
        why = "not an absolute path";
        return false;
    }
    struct stat status{};
    // lstat describes a link itself, so a link fails the regular file test below.
    if (lstat(path.c_str(), &status) != 0) {
        why = "cannot be read";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (!trustedOwner(status, "the file", why))
        return false;
    // For "/a.so" this is empty, which stands for the root folder below.
    const std::string folder = path.substr(0, path.rfind('/'));
    struct stat folderStatus{};
    if (stat(folder.empty() ? "/" : folder.c_str(), &folderStatus) != 0) {
        why = "its folder cannot be read";
        return false;
    }
    return trustedOwner(folderStatus, "its folder", why);
}
