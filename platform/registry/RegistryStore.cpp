#include "platform/registry/RegistryStore.h"

#include "platform/registry/RegistryName.h"

#include <algorithm>

namespace {

// The standard right to delete an object, part of KEY_ALL_ACCESS.
constexpr REGSAM DeleteRight = 0x10000;

std::vector<std::u16string> joined(const std::vector<std::u16string>& path, const std::vector<std::u16string>& more)
{
    std::vector<std::u16string> whole = path;
    whole.insert(whole.end(), more.begin(), more.end());
    return whole;
}

DWORD sizeOf(size_t size)
{
    return static_cast<DWORD>(size);
}

} // namespace

RegistryStore& RegistryStore::instance()
{
    static RegistryStore* store = new RegistryStore; // lives past every static destructor
    return *store;
}

RegistryStore::RegistryStore() : m_machine(RegistryHiveKind::LocalMachine), m_user(RegistryHiveKind::CurrentUser) {}

RegistryHive& RegistryStore::hive(RegistryHiveKind kind)
{
    return kind == RegistryHiveKind::LocalMachine ? m_machine : m_user;
}

LONG RegistryStore::use(HKEY key, REGSAM needed, const RegistryOpenKey*& open)
{
    open = m_handles.find(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if ((open->access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    // What a transaction reads, it reads under its locks: a key it found
    // there, or a value it found already set, cannot be changed by another
    // process before it saves.
    if (m_transactionDepth > 0)
        lockForTransaction();
    RegistryHive& target = hive(open->hive);
    target.refresh();
    return target.readResult();
}

void RegistryStore::lockForTransaction()
{
    if (m_machine.locked() || m_user.locked())
        return;
    // A hive that cannot be locked is one that cannot be written either.
    (void)m_machine.lock();
    (void)m_user.lock();
}

const RegistryKey* RegistryStore::readKey(const RegistryOpenKey& open)
{
    static const RegistryKey empty;
    const RegistryKey* key = hive(open.hive).root().find(open.path);
    return key ? key : open.root ? &empty : nullptr;
}

template <class Change>
LONG RegistryStore::changeHive(RegistryHiveKind kind, Change&& change)
{
    RegistryHive& target = hive(kind);
    // The change is made to the file as it is under the lock, so that a
    // change another process committed meanwhile is kept.
    bool inTransaction = m_transactionDepth > 0;
    if (inTransaction)
        lockForTransaction();
    if (!target.lock())
        return ERROR_ACCESS_DENIED;
    LONG result = target.readResult();
    if (result != ERROR_SUCCESS) {
        if (!inTransaction)
            target.unlock();
        return result;
    }
    if (inTransaction) {
        // Changed in place, without a copy of the whole tree per change: a
        // change that fails leaves the tree as it was, and an abort reads
        // the file again.
        RegistryKey* staged = target.stage();
        return staged ? change(*staged) : ERROR_ACCESS_DENIED;
    }
    RegistryKey tree = target.root();
    result = change(tree);
    if (result == ERROR_SUCCESS && !target.commit(std::move(tree)))
        result = ERROR_ACCESS_DENIED;
    target.unlock();
    return result;
}

void RegistryStore::beginTransaction()
{
    std::lock_guard lock(m_mutex);
    ++m_transactionDepth;
}

LONG RegistryStore::commitTransaction()
{
    std::lock_guard lock(m_mutex);
    if (m_transactionDepth == 0 || --m_transactionDepth > 0)
        return m_transactionAborted ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    LONG result = m_transactionAborted ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    m_transactionAborted = false;
    for (RegistryHive* each : {&m_machine, &m_user}) {
        if (result == ERROR_SUCCESS && !each->save())
            result = ERROR_ACCESS_DENIED;
        each->unlock();
    }
    return result;
}

void RegistryStore::abortTransaction()
{
    std::lock_guard lock(m_mutex);
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0) {
        m_transactionAborted = true;
        return;
    }
    m_transactionAborted = false;
    m_machine.unlock();
    m_user.unlock();
}

template <class Change>
LONG RegistryStore::changeKey(const RegistryOpenKey& open, Change&& change)
{
    return changeHive(open.hive, [&](RegistryKey& tree) {
        bool created = false;
        RegistryKey* key = open.root ? &tree.create(open.path, created) : tree.find(open.path);
        return key ? change(*key) : ERROR_KEY_DELETED;
    });
}

LONG RegistryStore::openKey(HKEY parent, std::u16string_view subKey, REGSAM access, bool create, HKEY& result, DWORD& disposition)
{
    std::vector<std::u16string> names;
    if (!RegistrySplitPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(parent, 0, open))
        return status;
    const RegistryKey* base = readKey(*open);
    if (!base)
        return ERROR_KEY_DELETED;
    RegistryOpenKey opened{open->hive, joined(open->path, names), access, open->root && names.empty()};
    if (opened.path.size() > RegistryMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    if (base->find(names)) {
        disposition = REG_OPENED_EXISTING_KEY;
    } else if (!create) {
        return ERROR_FILE_NOT_FOUND;
    } else if ((open->access & KEY_CREATE_SUB_KEY) == 0) {
        return ERROR_ACCESS_DENIED;
    } else {
        LONG status = changeKey(*open, [&](RegistryKey& key) {
            bool created = false;
            key.create(names, created);
            return ERROR_SUCCESS;
        });
        if (status)
            return status;
        disposition = REG_CREATED_NEW_KEY;
    }
    result = m_handles.open(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegistryStore::closeKey(HKEY key)
{
    std::lock_guard lock(m_mutex);
    return m_handles.close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegistryStore::queryValue(HKEY key, std::u16string_view name, RegistryValue& value)
{
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, KEY_QUERY_VALUE, open))
        return status;
    const RegistryKey* found = readKey(*open);
    if (!found)
        return ERROR_KEY_DELETED;
    const RegistryValue* stored = found->findValue(name);
    if (!stored)
        return ERROR_FILE_NOT_FOUND;
    value = *stored;
    return ERROR_SUCCESS;
}

LONG RegistryStore::setValue(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    if (!RegistryIsValidValueName(name))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, KEY_SET_VALUE, open))
        return status;
    // Setting a value to what it holds changes nothing, and rewrites no file.
    if (const RegistryKey* found = readKey(*open)) {
        const RegistryValue* stored = found->findValue(name);
        if (stored && stored->type == type && stored->data == data)
            return ERROR_SUCCESS;
    }
    return changeKey(*open, [&](RegistryKey& target) {
        target.setValue(name, type, std::move(data));
        return ERROR_SUCCESS;
    });
}

LONG RegistryStore::deleteValue(HKEY key, std::u16string_view name)
{
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, KEY_SET_VALUE, open))
        return status;
    const RegistryKey* found = readKey(*open);
    if (!found)
        return ERROR_KEY_DELETED;
    if (!found->findValue(name))
        return ERROR_FILE_NOT_FOUND;
    return changeKey(*open, [&](RegistryKey& target) {
        target.removeValue(name);
        return ERROR_SUCCESS;
    });
}

LONG RegistryStore::deleteKey(HKEY key, std::u16string_view subKey)
{
    std::vector<std::u16string> names;
    if (!RegistrySplitPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, 0, open))
        return status;
    if ((open->access & (KEY_CREATE_SUB_KEY | DeleteRight)) == 0)
        return ERROR_ACCESS_DENIED;
    if (!readKey(*open))
        return ERROR_KEY_DELETED;
    std::vector<std::u16string> path = joined(open->path, names);
    if (path.empty() || (names.empty() && open->root))
        return ERROR_ACCESS_DENIED;
    const RegistryKey* target = hive(open->hive).root().find(path);
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    if (!target->subkeys().empty())
        return ERROR_ACCESS_DENIED;
    return changeHive(open->hive, [&](RegistryKey& tree) {
        std::u16string last = path.back();
        path.pop_back();
        RegistryKey* parent = tree.find(path);
        return parent && parent->removeSubkey(last) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegistryStore::enumKey(HKEY key, DWORD index, std::u16string& name)
{
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, KEY_ENUMERATE_SUB_KEYS, open))
        return status;
    const RegistryKey* found = readKey(*open);
    if (!found)
        return ERROR_KEY_DELETED;
    if (index >= found->subkeys().size())
        return ERROR_NO_MORE_ITEMS;
    name = found->subkeys()[index].name();
    return ERROR_SUCCESS;
}

LONG RegistryStore::enumValue(HKEY key, DWORD index, RegistryValue& value)
{
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, KEY_QUERY_VALUE, open))
        return status;
    const RegistryKey* found = readKey(*open);
    if (!found)
        return ERROR_KEY_DELETED;
    if (index >= found->values().size())
        return ERROR_NO_MORE_ITEMS;
    value = found->values()[index];
    return ERROR_SUCCESS;
}

LONG RegistryStore::queryInfo(HKEY key, RegistryKeyInfo& info)
{
    std::lock_guard lock(m_mutex);
    const RegistryOpenKey* open = nullptr;
    if (LONG status = use(key, KEY_QUERY_VALUE, open))
        return status;
    const RegistryKey* found = readKey(*open);
    if (!found)
        return ERROR_KEY_DELETED;
    info = {};
    info.subkeys = sizeOf(found->subkeys().size());
    for (const RegistryKey& subkey : found->subkeys())
        info.maxSubkeyNameLength = std::max(info.maxSubkeyNameLength, sizeOf(subkey.name().size()));
    info.values = sizeOf(found->values().size());
    for (const RegistryValue& value : found->values()) {
        info.maxValueNameLength = std::max(info.maxValueNameLength, sizeOf(value.name.size()));
        info.maxValueSize = std::max(info.maxValueSize, sizeOf(value.data.size()));
    }
    return ERROR_SUCCESS;
}

std::string RegistryStore::hiveProblem(RegistryHiveKind kind)
{
    std::lock_guard lock(m_mutex);
    return hive(kind).problem();
}
