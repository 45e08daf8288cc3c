#pragma once
// The process's registry: both hives and the open handles under one lock.
// The registry functions check and copy their arguments and buffers; the
// store does the work on keys and values and answers with their result codes.
#include "platform/registry/RegistryHandleTable.h"
#include "platform/registry/RegistryHive.h"

#include <mutex>
#include <string>
#include <string_view>

struct RegistryKeyInfo {
    DWORD subkeys = 0;
    DWORD maxSubkeyNameLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueSize = 0;
};

class RegistryStore {
public:
    static RegistryStore& instance();

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Opens `subKey` below `parent`; with `create` makes it (and the keys on
    // its way) when missing. `disposition` tells which happened.
    LONG openKey(HKEY parent, std::u16string_view subKey, REGSAM access, bool create, HKEY& result, DWORD& disposition);
    LONG closeKey(HKEY key);
    LONG queryValue(HKEY key, std::u16string_view name, RegistryValue& value);
    LONG setValue(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data);
    LONG deleteValue(HKEY key, std::u16string_view name);
    LONG deleteKey(HKEY key, std::u16string_view subKey);
    LONG enumKey(HKEY key, DWORD index, std::u16string& name);
    LONG enumValue(HKEY key, DWORD index, RegistryValue& value);
    LONG queryInfo(HKEY key, RegistryKeyInfo& info);
    // The hive's problem() (see RegistryHive.h).
    std::string hiveProblem(RegistryHiveKind kind);

    // A transaction gathers the changes of the whole process until its end
    // into one rewrite per hive, made under one lock: both hives stay locked
    // from its first read or change to the end (locked then, always in one
    // order, so two processes never wait for each other), so that what it
    // read still holds when it saves. Transactions nest; only the outermost
    // end saves (or drops) the changes.
    void beginTransaction();
    // Saves the changed hives; ERROR_ACCESS_DENIED when one cannot be
    // written, which leaves the hives not yet written unchanged.
    LONG commitTransaction();
    // Drops every change made since the outermost begin; an inner abort
    // makes the outermost end drop them too.
    void abortTransaction();

private:
    RegistryStore();

    RegistryHive& hive(RegistryHiveKind kind);
    // In a transaction: takes both hives' locks unless it holds them.
    void lockForTransaction();
    // Finds an open handle that has the `needed` access and brings its hive
    // up to date with its file; the hive's read result when it could not be
    // read.
    LONG use(HKEY key, REGSAM needed, const RegistryOpenKey*& open);
    // The key an open handle names; null when it has been deleted.
    const RegistryKey* readKey(const RegistryOpenKey& open);
    // Applies `change` to a copy of the hive's tree and saves the copy when
    // the change answers ERROR_SUCCESS; in a transaction, to the staged tree
    // itself. A change that fails must leave the tree as it was.
    template <class Change>
    LONG changeHive(RegistryHiveKind kind, Change&& change);
    // As changeHive, with the change applied to the handle's key.
    template <class Change>
    LONG changeKey(const RegistryOpenKey& open, Change&& change);

    std::mutex m_mutex;
    RegistryHive m_machine;
    RegistryHive m_user;
    RegistryHandleTable m_handles;
    int m_transactionDepth = 0;
    bool m_transactionAborted = false;
};
