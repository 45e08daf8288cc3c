#include "platform/registry/RegistryHive.h"

#include "platform/registry/RegistryFile.h"

#include <unistd.h>

namespace {

// Comfortably above the resolution of file times on common file systems.
constexpr int64_t RacyWindow = 2'000'000'000;

} // namespace

RegistryHive::RegistryHive(RegistryHiveKind kind)
    : m_kind(kind)
    , m_rootName(kind == RegistryHiveKind::LocalMachine ? RegistryLocalMachineName : RegistryCurrentUserName)
{
}

RegistryHive::~RegistryHive()
{
    unlock();
}

bool RegistryHive::lock()
{
    if (locked())
        return true;
    m_location = RegistryHiveLocation(m_kind);
    m_lockFd = RegistryLockHive(m_location.file, m_location.folderMode);
    if (!locked())
        return false;
    load();
    return true;
}

void RegistryHive::unlock()
{
    if (!locked())
        return;
    if (m_staged) {
        m_staged = false;
        m_loaded = false;
    }
    ::close(m_lockFd);
    m_lockFd = -1;
}

void RegistryHive::refresh()
{
    if (locked())
        return;
    RegistryLocation location = RegistryHiveLocation(m_kind);
    if (!m_loaded || !m_readable || location.file != m_location.file) {
        m_location = location;
        load();
        return;
    }
    if (RegistryStampFile(m_location.file) != m_stamp) {
        load();
        return;
    }
    if (!m_racy)
        return;
    std::string content;
    RegistryFileStamp stamp;
    RegistryReadResult result = RegistryReadFile(m_location.file, content, stamp);
    if (result != RegistryReadResult::Read || stamp != m_stamp || content != m_content)
        take(result, std::move(content), stamp);
    else
        m_racy = recentlyModified(m_stamp);
}

void RegistryHive::load()
{
    std::string content;
    RegistryFileStamp stamp;
    RegistryReadResult result = RegistryReadFile(m_location.file, content, stamp);
    take(result, std::move(content), stamp);
}

void RegistryHive::take(RegistryReadResult result, std::string content, const RegistryFileStamp& stamp)
{
    m_loaded = true;
    m_readable = result != RegistryReadResult::Failed;
    m_stamp = stamp;
    m_racy = recentlyModified(stamp);
    m_form = {};
    m_root = result == RegistryReadResult::Read ? ReadRegistryText(DecodeRegistryFile(content, m_form), m_rootName)
                                                : RegistryKey();
    m_content = std::move(content);
}

bool RegistryHive::recentlyModified(const RegistryFileStamp& stamp) const
{
    return stamp.exists && RegistryNow() - stamp.modified < RacyWindow;
}

bool RegistryHive::commit(RegistryKey tree)
{
    if (!m_loaded || !m_readable)
        return false;
    std::string content = EncodeRegistryFile(WriteRegistryText(tree, m_rootName), m_form);
    RegistryFileStamp stamp;
    if (!RegistryReplaceFile(m_location.file, content, m_location.folderMode, m_location.fileMode, stamp))
        return false;
    m_root = std::move(tree);
    m_content = std::move(content);
    m_stamp = stamp;
    m_racy = recentlyModified(stamp);
    return true;
}

bool RegistryHive::stage(RegistryKey tree)
{
    if (!m_loaded || !m_readable)
        return false;
    m_root = std::move(tree);
    m_staged = true;
    return true;
}

bool RegistryHive::save()
{
    if (!m_staged)
        return true;
    RegistryKey tree = m_root;
    if (!commit(std::move(tree)))
        return false;
    m_staged = false;
    return true;
}
