#pragma once
// The process-wide registry of the designer's option groups, with the few
// values the designer shares beside them. Groups enter it when they are
// made and leave it at engine shut-down (saveAllGroups, then
// deleteAllGroups). Its calls and every group's creation are made under one
// lock, so a group is made and read once even when two threads ask for it
// first at the same time.
//
// Code below the layer that defines the groups reaches a value by its
// group's subkey and value name: the layer installs each group's accessor
// with installGroup, and findOption makes the group on first use.
#include "foundation/utilities/FindTextOptions.h"
#include "foundation/utilities/LumoraReportsOptions.h"
#include "platform/mfc/core/CString.h"

#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

class OptionGroupRegistry {
public:
    OptionGroupRegistry();
    ~OptionGroupRegistry();
    OptionGroupRegistry(const OptionGroupRegistry&) = delete;
    OptionGroupRegistry& operator=(const OptionGroupRegistry&) = delete;

    // The registered group of `subkey`, or none.
    LumoraReportsOptions* findGroup(const char16_t* subkey);
    // Enters the group under its subkey; a group already there is replaced
    // in the map without being deleted.
    void registerGroup(LumoraReportsOptions* group);
    // Drops the group from the map when it is the one registered there.
    void forgetGroup(LumoraReportsOptions* group);

    // A group class's accessor, by the group's subkey, for findOption and
    // for listings; installing the same subkey again replaces it, and a null
    // accessor takes the group out of both.
    using GroupAccessor = LumoraReportsOptions* (*)();
    void installGroup(const char16_t* subkey, GroupAccessor accessor);
    // The subkeys of the installed groups in the order they were installed.
    std::vector<CString> installedSubkeys();
    // The group of `subkey`: the registered one, else the one its installed
    // accessor makes; none when neither gives one.
    LumoraReportsOptions* group(const char16_t* subkey);
    // The variable of `name` in the group of `subkey`, or none.
    OptionVariable* findOption(const char16_t* subkey, const char16_t* name);

    // The find options of the report text search, made with their defaults
    // on the first call; none when they cannot be made.
    FindTextOptions* getFindTextOptions();

    // Remembers the drive and folder of `path` (the file name dropped); an
    // empty path forgets it.
    void setLastDataDirectory(const CString& path);
    // The remembered folder; when there is none, first the "DataDirectory" of
    // the group "DatabaseOptions".
    CString getLastDataDirectory();
    // A non-empty path's folder becomes the remembered one and the
    // "ExportDirectory" of the group "Export", when that group can be had.
    void setLastExportDirectory(const CString& path);
    CString getLastExportDirectory();

    // Calls prepareShutdown, then save, of every registered group.
    void saveAllGroups();
    // Deletes the find options and every registered group, and forgets every
    // group's shared instance.
    void deleteAllGroups();

    // The steps of every group class's getInstance: the cached instance, else
    // the registered group of the class's subkey, else a new group (which
    // registers itself), cached and loaded. None when it cannot be made; the
    // next call tries again.
    template <class Group> Group* instanceOf(Group*& cached, const char16_t* subkey);

private:
    void rememberCache(void* address, std::function<void()> clear);

    std::recursive_mutex m_lock;
    std::unique_ptr<FindTextOptions> m_findTextOptions;
    CString m_lastDataDirectory;
    CString m_lastExportDirectory;
    std::unordered_map<std::u16string, LumoraReportsOptions*> m_groups;
    std::vector<std::pair<std::u16string, GroupAccessor>> m_accessors;
    std::unordered_map<void*, std::function<void()>> m_caches;
};

// The one registry of the process.
OptionGroupRegistry& GetOptionGroups();

template <class Group> Group* OptionGroupRegistry::instanceOf(Group*& cached, const char16_t* subkey)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (cached)
        return cached;
    rememberCache(&cached, [&cached] { cached = nullptr; });
    if (Group* found = dynamic_cast<Group*>(findGroup(subkey))) {
        cached = found;
        return cached;
    }
    cached = new (std::nothrow) Group;
    if (cached)
        cached->load();
    return cached;
}

// What code below the groups reads: the value of the option `name` of the
// group of `subkey` when the group is installed (with the changes made to
// it in memory), else what a read of the registry gives over
// `defaultValue`. A boolean is stored as "Yes" or "No", a colour as a
// number's text, a long as a number.
int16_t GetOptionFlag(const char16_t* subkey, const char16_t* name, int16_t defaultValue);
uint32_t GetOptionColour(const char16_t* subkey, const char16_t* name, uint32_t defaultValue);
int32_t GetOptionLong(const char16_t* subkey, const char16_t* name, int32_t defaultValue);
