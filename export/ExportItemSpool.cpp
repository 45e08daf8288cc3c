#include "export/ExportItemSpool.h"

#include "engines/exportlibs/FileCopy.h"
#include "platform/kernel/TempFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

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
    std::string path = folder + "/itemXXXXXX";
    m_file = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_file < 0)
        return false;
    // Nothing is left behind, however the export ends.
    ::unlink(path.c_str());
    return true;
}

bool ExportItemSpool::writeOut(uint64_t position, const uint8_t* bytes, size_t length) const
{
    size_t done = 0;
    while (done < length) {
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
        m_failed = m_failed || !writeOut(m_pendingAt, m_pending.data(), m_pending.size());
        m_pending.clear();
    }
    return !m_failed;
}

bool ExportItemSpool::write(uint64_t position, const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return !m_failed;
    if (m_failed || !open())
        return false;
    const bool follows = position == m_pendingAt + m_pending.size();
    if (!follows || m_pending.size() + length > CopyPiece) {
        if (!flush())
            return false;
        m_pendingAt = position;
    }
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
    m_failed = m_file >= 0 && ::ftruncate(m_file, 0) != 0;
    m_size = 0;
    return !m_failed;
}
