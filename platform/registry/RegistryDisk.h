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

enum class RegistryReadResult { Read, Missing, Failed, NotRegular, TooLarge };

// The most a hive file may hold. A hive is read whole and decoded into a
// tree several times its size, so a larger file (a sparse one costs nothing
// to make) is refused instead of filling the memory.
constexpr int64_t RegistryMaxFileBytes = 64 * 1024 * 1024;

// The stamp of the file now; `exists` is false when it is missing or cannot
// be examined.
RegistryFileStamp RegistryStampFile(const std::filesystem::path& file);

// Reads the whole of a regular file with its stamp. Missing when there is no
// file; Failed (with the errno value in *error) when it exists but cannot be
// read; NotRegular when it is a FIFO, folder or device (refused at once,
// never waited for); TooLarge when it holds more than `limit` bytes (checked
// before anything is read, and again as it is read, in case it grows).
RegistryReadResult RegistryReadFile(const std::filesystem::path& file, std::string& content, RegistryFileStamp& stamp,
    int* error = nullptr, int64_t limit = RegistryMaxFileBytes);

// Writes `content` to a new file in the file's folder (creating missing
// folders with `folderMode`) and renames it over `file` once it is whole, so
// a failure leaves the old file as it was; a link is followed to the file it
// names. The new file gets the mode of the file it replaces, `fileMode` when
// there is none. The stamp of the new file is returned in `stamp`. False when
// anything failed (with its errno value in *error), or when the file there is
// not a regular file (EINVAL).
[[nodiscard]] bool RegistryReplaceFile(const std::filesystem::path& file, std::string_view content, mode_t folderMode,
    mode_t fileMode, RegistryFileStamp& stamp, int* error = nullptr);

// Takes the lock that every process holds while it reads, changes and
// rewrites a hive: an exclusive lock on a file beside the hive (created with
// the folders on its way), waited for. The descriptor to close to release it,
// -1 when the lock cannot be taken (with the errno value in *error).
int RegistryLockHive(const std::filesystem::path& file, mode_t folderMode, int* error = nullptr);

// The current time in the unit of the stamps.
int64_t RegistryNow();
