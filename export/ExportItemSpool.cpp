/*
 * Puts a small write buffer in front of a scratch file. write collects consecutive pieces in
 * m_pending, and flush sends them on through writeOut; copyTo, nameAs and bytes flush first so
 * that they see every byte. A failed write is remembered in m_failed until clear. Once nameAs has
 * linked the file, the next write moves the item to a new file through unshare, and clear lets go
 * of the named one.
 */
#include "export/ExportItemSpool.h"

#include "engines/exportlibs/FileCopy.h"
#include "platform/base/BesideFiles.h"
#include "platform/base/RandomNames.h"
#include "platform/kernel/TempFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

// The most bytes held back in m_pending, 65536.
constexpr size_t CopyPiece = 1 << 16;

} // namespace

ExportItemSpool::~ExportItemSpool()
{
    if (m_file >= 0)
        ::close(m_file);
}

bool ExportItemSpool::open()
{
    if (m_file >= 0)
        return true;
    std::string folder;
    TempFolderFailure failure;
    if (!EngineTempFolderPath(TempFileUse::Scratch, folder, failure))
        return false;
    // Made without a name where the file system allows: nothing is left
    // behind, however the export ends, and the delivery can still name it.
    m_file = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    m_nameable = m_file >= 0;
    if (m_nameable)
        return true;
    // A file whose last name is removed cannot be linked again, so m_nameable stays false on this
    // path and nameAs refuses.
    std::string path = folder + "/itemXXXXXX";
    m_file = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_file < 0)
        return false;
    ::unlink(path.c_str());
    return true;
}

bool ExportItemSpool::unshare()
{
    if (!m_named)
        return true;
    // open makes a file only while m_file is negative, so the named descriptor is set aside first.
    // It is put back on failure, which leaves the item's bytes readable.
    const int named = m_file;
    m_file = -1;
    if (!open() || exportlibs::CopyFileBytes(named, 0, m_size, m_file) != static_cast<int64_t>(m_size)) {
        if (m_file >= 0)
            ::close(m_file);
        m_file = named;
        return false;
    }
    ::close(named);
    m_named = false;
    return true;
}

bool ExportItemSpool::writeOut(uint64_t position, const uint8_t* bytes, size_t length) const
{
    size_t done = 0;
    while (done < length) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t wrote = ::pwrite(m_file, bytes + done, length - done, static_cast<off_t>(position + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool ExportItemSpool::flush() const
{
    if (!m_pending.empty()) {
        // The held bytes are dropped even when writing fails; m_failed records the loss.
        m_failed = m_failed || !writeOut(m_pendingAt, m_pending.data(), m_pending.size());
        m_pending.clear();
    }
    return !m_failed;
}

bool ExportItemSpool::write(uint64_t position, const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return !m_failed;
    if (m_failed || !open() || !unshare())
        return false;
    const bool follows = position == m_pendingAt + m_pending.size();
    // A piece that does not continue the held bytes, or would take them past the limit, sends them
    // out first: 65000 held and 1000 more make 66000, so the 65000 are written.
    if (!follows || m_pending.size() + length > CopyPiece) {
        if (!flush())
            return false;
        m_pendingAt = position;
    }
    // Nothing is held at this point, since any held byte plus a piece this large passes the limit
    // above. The piece can therefore go straight to the file.
    if (length >= CopyPiece) {
        m_failed = !writeOut(position, bytes, length);
        if (m_failed)
            return false;
        m_pendingAt = position + length;
    } else {
        m_pending.insert(m_pending.end(), bytes, bytes + length);
    }
    if (position + length > m_size)
        m_size = position + length;
    return true;
}

bool ExportItemSpool::copyTo(int file) const
{
    if (!flush())
        return false;
    return exportlibs::CopyFileBytes(m_file, 0, m_size, file) == static_cast<int64_t>(m_size);
}

bool ExportItemSpool::nameAs(std::string& path)
{
    constexpr char Pattern[] = "XXXXXX";
    constexpr size_t Length = sizeof Pattern - 1;
    if (!m_nameable || m_file < 0 || path.size() < Length || path.compare(path.size() - Length, Length, Pattern) != 0
        || !flush())
        return false;
    // A new name, not one renamed over a file: the file system would write
    // a file renamed over another out at once.
    const std::string self = DescriptorPath(m_file);
    // A taken name is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Each attempt starts from the pattern again, and `path` changes only once the link
        // exists.
        std::string name = path;
        FillRandomNamePart(name, Length);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path = name;
            m_named = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

std::vector<uint8_t> ExportItemSpool::bytes() const
{
    if (!flush())
        return {};
    std::vector<uint8_t> all(static_cast<size_t>(m_size));
    size_t at = 0;
    while (at < all.size()) {
        const ssize_t got = ::pread(m_file, all.data() + at, all.size() - at, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        // A file that ends early counts as a failure too. An empty result can also mean an empty
        // item; size() tells the two apart.
        if (got <= 0)
            return {};
        at += static_cast<size_t>(got);
    }
    return all;
}

bool ExportItemSpool::clear()
{
    m_pending.clear();
    m_pendingAt = 0;
    if (m_named) {
        // The named file keeps its bytes; the item starts a file anew.
        ::close(m_file);
        m_file = -1;
        m_named = false;
    }
    // Without a file, or with one cut to nothing, the item starts afresh and an earlier failure is
    // forgotten.
    m_failed = m_file >= 0 && ::ftruncate(m_file, 0) != 0;
    m_size = 0;
    return !m_failed;
}
