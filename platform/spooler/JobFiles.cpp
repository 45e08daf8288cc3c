#include "platform/spooler/JobFiles.h"

#include "platform/base/BesideFiles.h"
#include "platform/base/Utf.h"
#include "platform/spooler/Spooler.h"
#include "platform/spooler/SpoolerErrors.h"

#include <cerrno>
#include <fcntl.h>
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

private:
    int m_fd;
};

// Copies `source` into a new file made beside `target`: its name goes to
// `scratch` and the descriptor it was made with, through which it is
// written and later placed, to `output`.
DWORD writeScratchCopy(const std::string& source, const std::string& target, std::string& scratch,
                       Descriptor& output)
{
    Descriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? spooler::errorFileNotFound : spooler::ErrorFromErrno(errno);
    struct stat status {};
    if (::fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return spooler::errorFileNotFound;
    int made = -1;
    if (int error = CreateFileBeside(target, 0666, scratch, made))
        return writeError(error);
    output.reset(made);
    if (int error = CopyIntoFileMade(input.get(), output.get())) {
        RemoveFileMade(output.get(), scratch.c_str());
        return writeError(error);
    }
    return 0;
}

} // namespace

DWORD CopyFileAtomically(const std::string& source, const std::string& target)
{
    std::string scratch;
    Descriptor output;
    if (DWORD error = writeScratchCopy(source, target, scratch, output))
        return error;
    if (int error = ReplaceWithFileMade(output.get(), scratch, target)) {
        RemoveFileMade(output.get(), scratch.c_str());
        return writeError(error);
    }
    return 0;
}

DWORD CopyFileUnderFreeName(const std::string& source, const std::string& folder, const std::string& name,
                            std::string& placed)
{
    std::string scratch;
    Descriptor output;
    if (DWORD error = writeScratchCopy(source, folder + "/" + name + ".pdf", scratch, output))
        return error;
    DWORD result = ERROR_WRITE_FAULT;
    for (int number = 1; number <= attemptsForFreeName; ++number) {
        std::string candidate = folder + "/" + name + (number == 1 ? "" : " (" + std::to_string(number) + ")") + ".pdf";
        int error = PublishFileMade(output.get(), scratch, candidate);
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
    // A placed copy's scratch name is gone already.
    RemoveFileMade(output.get(), scratch.c_str());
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
