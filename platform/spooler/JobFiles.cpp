#include "platform/spooler/JobFiles.h"

#include "platform/base/Utf.h"
#include "platform/spooler/Spooler.h"
#include "platform/spooler/SpoolerErrors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t longestName = 200;
constexpr int attemptsForFreeName = 10000;

DWORD writeError(int error)
{
    return error == ENOENT || error == ENOTDIR ? spooler::errorPathNotFound : spooler::ErrorFromErrno(error);
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and reports whether everything written reached the file.
    bool close()
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file with a name of its own in `folder`, opened for writing.
DWORD createScratch(const std::string& folder, Descriptor& file, std::string& path)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "/.lumora-job-%016llx", static_cast<unsigned long long>(random()));
        std::string candidate = folder + name;
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file.reset(fd);
            path = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return writeError(errno);
    }
    return ERROR_WRITE_FAULT;
}

DWORD copyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ERROR_WRITE_FAULT;
        }
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return writeError(errno);
            }
            done += put;
        }
    }
}

// Copies `source` into a scratch file in `folder`, complete and on disk.
DWORD writeScratchCopy(const std::string& source, const std::string& folder, std::string& scratch)
{
    Descriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? spooler::errorFileNotFound : spooler::ErrorFromErrno(errno);
    struct stat status {};
    if (::fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return spooler::errorFileNotFound;
    Descriptor output;
    if (DWORD error = createScratch(folder, output, scratch))
        return error;
    DWORD error = copyBytes(input.get(), output.get());
    if (!error && ::fsync(output.get()) != 0)
        error = writeError(errno);
    if (!output.close() && !error)
        error = writeError(errno);
    if (error)
        ::unlink(scratch.c_str());
    return error;
}

// Gives the scratch file the name `target` unless that exists.
int placeWithoutReplacing(const std::string& scratch, const std::string& target)
{
    if (::link(scratch.c_str(), target.c_str()) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    // File systems without hard links can still refuse to replace.
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

} // namespace

DWORD CopyFileAtomically(const std::string& source, const std::string& target)
{
    std::string scratch;
    if (DWORD error = writeScratchCopy(source, folderOf(target), scratch))
        return error;
    if (::rename(scratch.c_str(), target.c_str()) != 0) {
        DWORD error = writeError(errno);
        ::unlink(scratch.c_str());
        return error;
    }
    return 0;
}

DWORD CopyFileUnderFreeName(const std::string& source, const std::string& folder, const std::string& name,
                            std::string& placed)
{
    std::string scratch;
    if (DWORD error = writeScratchCopy(source, folder, scratch))
        return error;
    DWORD result = ERROR_WRITE_FAULT;
    for (int number = 1; number <= attemptsForFreeName; ++number) {
        std::string candidate = folder + "/" + name + (number == 1 ? "" : " (" + std::to_string(number) + ")") + ".pdf";
        int error = placeWithoutReplacing(scratch, candidate);
        if (error == EEXIST)
            continue;
        if (error == 0) {
            placed = candidate;
            result = 0;
        } else {
            result = writeError(error);
        }
        break;
    }
    // After a hard link the scratch name is a second name of the job's file;
    // after a rename it is gone and this does nothing.
    ::unlink(scratch.c_str());
    return result;
}

std::string JobFileName(std::u16string_view title)
{
    std::u16string cleaned(title);
    for (char16_t& c : cleaned)
        if (c < 0x20 || c == 0x7F || c == u'/')
            c = u'_';
    size_t first = cleaned.find_first_not_of(u". ");
    size_t last = cleaned.find_last_not_of(u' ');
    std::string name = first == std::u16string::npos ? std::string() : ToUtf8(cleaned.substr(first, last - first + 1));
    if (name.size() > longestName) {
        size_t cut = longestName;
        // Cut before a continuation byte's sequence, never inside it.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name.empty() ? std::string("Document") : name;
}

DWORD MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return spooler::errorPathNotFound;
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return writeError(errno);
        if (end == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return spooler::errorPathNotFound;
    return 0;
}
