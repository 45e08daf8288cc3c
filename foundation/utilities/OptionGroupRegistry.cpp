/*
 * Keeps a map from subkey to living option group and a list of accessors that can make the groups
 * not yet there. A lookup by subkey goes through findOption to group, which tries the map first
 * and then the accessor, so asking for one option may create its whole group. The remembered data
 * and export folders are filled from options through that same path. The public methods take one
 * recursive lock, because they call each other and because an accessor run under the lock may come
 * back in on the same thread. The free functions at the end read an option from its group in
 * memory and turn to the registry when no group supplies a number.
 */
#include "foundation/utilities/OptionGroupRegistry.h"

#include <utility>

namespace {

// The drive and folder of a path: everything up to its last separator.
CString folderOf(const CString& path)
{
    int32_t last = -1;
    for (int32_t i = 0; i < path.GetLength(); ++i) {
        if (path[i] == u'\\' || path[i] == u'/')
            last = i;
    }
    // Without a separator only a drive can be kept: "C:sales.mdb" gives "C:", while "sales.mdb"
    // gives the empty text.
    if (last < 0)
        return path.GetLength() >= 2 && path[1] == u':' ? path.Left(2) : CString();
    // The separator stays on the result, so "C:\data\sales.mdb" gives "C:\data\" and a root path
    // keeps its backslash.
    return path.Left(last + 1);
}

} // namespace

OptionGroupRegistry::OptionGroupRegistry()
{
    m_groups.reserve(10);
}

OptionGroupRegistry::~OptionGroupRegistry()
{
    deleteAllGroups();
}

LumoraReportsOptions* OptionGroupRegistry::findGroup(const char16_t* subkey)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A null subkey is looked up as the empty name, since a std::u16string cannot be built from a
    // null pointer; installGroup and group map null the same way.
    const auto found = m_groups.find(subkey ? subkey : u"");
    return found == m_groups.end() ? nullptr : found->second;
}

void OptionGroupRegistry::registerGroup(LumoraReportsOptions* group)
{
    if (!group)
        return;
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_groups[group->getSubkey()] = group;
}

void OptionGroupRegistry::forgetGroup(LumoraReportsOptions* group)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto found = m_groups.find(group->getSubkey());
    // The pointer is compared as well as the subkey: a group that was replaced in the map by a
    // later one of the same subkey must not take its successor out.
    if (found != m_groups.end() && found->second == group)
        m_groups.erase(found);
}

void OptionGroupRegistry::installGroup(const char16_t* subkey, GroupAccessor accessor)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::u16string key(subkey ? subkey : u"");
    for (auto& [installed, each] : m_accessors) {
        if (installed == key) {
            // The entry is overwritten where it stands, so a reinstalled subkey keeps its first
            // place in the order installedSubkeys reports.
            each = accessor;
            return;
        }
    }
    m_accessors.emplace_back(key, accessor);
}

std::vector<CString> OptionGroupRegistry::installedSubkeys()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<CString> subkeys;
    for (const auto& [subkey, accessor] : m_accessors) {
        if (accessor)
            subkeys.emplace_back(subkey);
    }
    return subkeys;
}

LumoraReportsOptions* OptionGroupRegistry::group(const char16_t* subkey)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (LumoraReportsOptions* found = findGroup(subkey))
        return found;
    const std::u16string key(subkey ? subkey : u"");
    for (const auto& [installed, accessor] : m_accessors) {
        // The accessor runs with the lock held. When it goes through instanceOf, that locks again
        // on this thread, which a plain mutex would not allow.
        if (installed == key && accessor)
            return accessor();
    }
    return nullptr;
}

OptionVariable* OptionGroupRegistry::findOption(const char16_t* subkey, const char16_t* name)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    LumoraReportsOptions* found = group(subkey);
    return found ? found->findOption(name) : nullptr;
}

void OptionGroupRegistry::setLastDataDirectory(const CString& path)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    // After an empty path the member is empty too, so the next getLastDataDirectory goes back to
    // the option's text.
    m_lastDataDirectory = folderOf(path);
}

CString OptionGroupRegistry::getLastDataDirectory()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_lastDataDirectory.IsEmpty()) {
        if (const OptionVariable* directory = findOption(u"DatabaseOptions", u"DataDirectory"))
            m_lastDataDirectory = directory->text();
    }
    return m_lastDataDirectory;
}

void OptionGroupRegistry::setLastExportDirectory(const CString& path)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (path.IsEmpty())
        return;
    // The cast gives null both for a missing option and for one that is not a string. The
    // remembered folder is changed only after this check, so it and the option change together or
    // not at all.
    auto* directory = dynamic_cast<StringOption*>(findOption(u"Export", u"ExportDirectory"));
    if (!directory)
        return;
    m_lastExportDirectory = folderOf(path);
    directory->setText(m_lastExportDirectory);
}

CString OptionGroupRegistry::getLastExportDirectory()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_lastExportDirectory.IsEmpty()) {
        if (const OptionVariable* directory = findOption(u"Export", u"ExportDirectory"))
            m_lastExportDirectory = directory->text();
    }
    return m_lastExportDirectory;
}

void OptionGroupRegistry::saveAllGroups()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Two passes, so that every group has finished prepareShutdown before the first one is saved.
    for (const auto& [subkey, group] : m_groups)
        group->prepareShutdown();
    for (const auto& [subkey, group] : m_groups)
        group->save();
}

FindTextOptions* OptionGroupRegistry::getFindTextOptions()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_findTextOptions)
        m_findTextOptions.reset(new (std::nothrow) FindTextOptions);
    return m_findTextOptions.get();
}

void OptionGroupRegistry::deleteAllGroups()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_findTextOptions.reset();
    std::unordered_map<std::u16string, LumoraReportsOptions*> groups;
    // Swapping empties m_groups before the first delete, so a forgetGroup call made while a group
    // is being destroyed finds nothing and cannot invalidate this loop's iterator.
    groups.swap(m_groups);
    for (const auto& [subkey, group] : groups) {
        group->m_registered = false;
        delete group;
    }
    // Each callback nulls one cached pointer that instanceOf filled; otherwise the next
    // getInstance would hand out a deleted group. The callbacks stay in the map, ready for groups
    // made again later.
    for (const auto& [address, clear] : m_caches)
        clear();
}

void OptionGroupRegistry::rememberCache(void* address, std::function<void()> clear)
{
    // The key is the address of the cached pointer, so repeated calls for one group class keep a
    // single callback. No lock is taken here; instanceOf already holds it.
    m_caches.try_emplace(address, std::move(clear));
}

OptionGroupRegistry& GetOptionGroups()
{
    static OptionGroupRegistry registry;
    return registry;
}

namespace {

// The installed group's value for the option when it has one, else what
// the registry read gives over the default.
template <class Value>
Value optionValue(const char16_t* subkey, const char16_t* name, Value defaultValue,
                  void (*readValue)(const char16_t*, const char16_t*, Value&))
{
    const OptionVariable* variable = GetOptionGroups().findOption(subkey, name);
    // An option that holds no number, such as a string, makes number return false and falls
    // through to the registry read, just as a missing option does.
    if (int64_t number = 0; variable && variable->number(number))
        return static_cast<Value>(number);
    // The read takes the value's current content as its default, so it has to be set before the
    // call.
    Value value = defaultValue;
    readValue(subkey, name, value);
    return value;
}

} // namespace

int16_t GetOptionFlag(const char16_t* subkey, const char16_t* name, int16_t defaultValue)
{
    return optionValue(subkey, name, defaultValue, readBooleanValue);
}

uint32_t GetOptionColour(const char16_t* subkey, const char16_t* name, uint32_t defaultValue)
{
    return optionValue(subkey, name, defaultValue, readColourValue);
}

int32_t GetOptionLong(const char16_t* subkey, const char16_t* name, int32_t defaultValue)
{
    return optionValue(subkey, name, defaultValue, readLongValue);
}
