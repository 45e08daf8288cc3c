#include "platform/registry/RegistryHive.h"

#include "platform/registry/RegistryFile.h"

#include <cstring>
#include <unistd.h>

namespace {

// Comfortably above the resolution of file times on common file systems.
constexpr int64_t RacyWindow = 2'000'000'000;

std::string hiveSentence(const std::filesystem::path& file, const std::string& what)
{
    return "the registry hive " + file.string() + " " + what;
}

std::string because(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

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
    const RegistryLocation location = RegistryHiveLocation(m_kind);
    int error = 0;
    m_lockFd = RegistryLockHive(location.file, location.folderMode, &error);
    if (!locked()) {
        m_problem = location.file.empty() ? std::string("no folder for the registry hives can be found")
                                          : hiveSentence(location.file, because("cannot be locked", error));
        return false;
    }
    bringUpToDate(location);
    if (m_readResult == ERROR_SUCCESS)
        m_problem.clear(); // an earlier lock or write problem is over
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
    if (!locked())
        bringUpToDate(RegistryHiveLocation(m_kind));
}

void RegistryHive::bringUpToDate(const RegistryLocation& location)
{
    if (!m_loaded || m_readResult != ERROR_SUCCESS || location.file != m_location.file) {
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
    int error = 0;
    RegistryReadResult result = RegistryReadFile(m_location.file, content, stamp, &error);
    if (result != RegistryReadResult::Read || stamp != m_stamp || content != m_content)
        take(result, error, std::move(content), stamp);
    else
        m_racy = recentlyModified(m_stamp);
}

void RegistryHive::load()
{
    std::string content;
    RegistryFileStamp stamp;
    int error = 0;
    RegistryReadResult result = RegistryReadFile(m_location.file, content, stamp, &error);
    take(result, error, std::move(content), stamp);
}

void RegistryHive::take(RegistryReadResult result, int error, std::string content, const RegistryFileStamp& stamp)
{
    m_loaded = true;
    m_stamp = stamp;
    m_racy = recentlyModified(stamp);
    m_form = {};
    m_root = RegistryKey();
    m_readResult = ERROR_SUCCESS;
    m_problem.clear();
    if (result == RegistryReadResult::Failed) {
        m_readResult = ERROR_CANTREAD;
        m_problem = hiveSentence(m_location.file, because("cannot be read", error));
    } else if (result == RegistryReadResult::NotRegular) {
        m_readResult = ERROR_CANTREAD;
        m_problem = hiveSentence(m_location.file, "cannot be read: it is not a regular file");
    } else if (result == RegistryReadResult::TooLarge) {
        m_readResult = ERROR_CANTREAD;
        m_problem = hiveSentence(m_location.file,
            "cannot be read: it holds more than " + std::to_string(RegistryMaxFileBytes) + " bytes");
    } else if (result == RegistryReadResult::Read) {
        const std::string text = DecodeRegistryFile(content, m_form);
        if (IsRegistryText(text)) {
            m_root = ReadRegistryText(text, m_rootName);
        } else {
            m_readResult = ERROR_BADDB;
            m_problem = hiveSentence(m_location.file, "is not a registry file (its first line is not REGEDIT4)");
        }
    }
    m_content = std::move(content);
}

bool RegistryHive::recentlyModified(const RegistryFileStamp& stamp) const
{
    return stamp.exists && RegistryNow() - stamp.modified < RacyWindow;
}

bool RegistryHive::commit(RegistryKey tree)
{
    if (!write(tree))
        return false;
    m_root = std::move(tree);
    return true;
}

bool RegistryHive::write(const RegistryKey& tree)
{
    if (!m_loaded || m_readResult != ERROR_SUCCESS)
        return false;
    std::string content = EncodeRegistryFile(WriteRegistryText(tree, m_rootName), m_form);
    // A hive too large to be read back is not written.
    if (static_cast<int64_t>(content.size()) > RegistryMaxFileBytes) {
        m_problem = hiveSentence(m_location.file,
            "cannot be written: it would hold more than " + std::to_string(RegistryMaxFileBytes) + " bytes");
        return false;
    }
    RegistryFileStamp stamp;
    int error = 0;
    if (!RegistryReplaceFile(m_location.file, content, m_location.folderMode, m_location.fileMode, stamp, &error)) {
        m_problem = m_location.file.empty() ? std::string("no folder for the registry hives can be found")
                    : error == EINVAL ? hiveSentence(m_location.file, "cannot be written: it is not a regular file")
                                      : hiveSentence(m_location.file, because("cannot be written", error));
        return false;
    }
    m_content = std::move(content);
    m_stamp = stamp;
    m_racy = recentlyModified(stamp);
    return true;
}

RegistryKey* RegistryHive::stage()
{
    if (!locked() || !m_loaded || m_readResult != ERROR_SUCCESS)
        return nullptr;
    m_staged = true;
    return &m_root;
}

bool RegistryHive::save()
{
    if (!m_staged)
        return true;
    if (!write(m_root))
        return false;
    m_staged = false;
    return true;
}
