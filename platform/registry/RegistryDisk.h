#pragma once
// The file operations of the hives: reading a hive file with the stamp that
// tells later whether it changed, and replacing it safely.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

// What identifies one version of a file: a rewrite in place changes its
// size or times, a replacement its inode.
struct RegistryFileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds since the epoch
    int64_t changed = 0;
    bool operator==(const RegistryFileStamp&) const = default;
};

enum class RegistryReadResult { Read, Missing, Failed };

// The stamp of the file now; `exists` is false when it is missing or cannot
// be examined.
RegistryFileStamp RegistryStampFile(const std::filesystem::path& file);

// Reads the whole of a regular file with its stamp. Missing when there is no
// file; Failed when it exists but cannot be read or is not a regular file (a
// FIFO or device is refused at once, never waited for).
RegistryReadResult RegistryReadFile(const std::filesystem::path& file, std::string& content, RegistryFileStamp& stamp);

// Writes `content` to a new file in the file's folder (creating missing
// folders with `folderMode`) and renames it over `file` once it is whole, so
// a failure leaves the old file as it was; a link is followed to the file it
// names. The new file gets the mode of the file it replaces, `fileMode` when
// there is none. The stamp of the new file is returned in `stamp`. False when
// anything failed, or when the file there is not a regular file.
[[nodiscard]] bool RegistryReplaceFile(const std::filesystem::path& file, std::string_view content, mode_t folderMode,
    mode_t fileMode, RegistryFileStamp& stamp);

// Takes the lock that every process holds while it reads, changes and
// rewrites a hive: an exclusive lock on a file beside the hive (created with
// the folders on its way), waited for. The descriptor to close to release it,
// -1 when the lock cannot be taken.
int RegistryLockHive(const std::filesystem::path& file, mode_t folderMode);

// The current time in the unit of the stamps.
int64_t RegistryNow();
