#pragma once
// The data sets a host handed over, each kept alive in a process-wide table
// under an opaque handle. An explorer item names its data set by the key
// "DataSet:<handle>", never by the object's address; a handle is never given
// out twice, so a key whose object has gone (the table was cleared) is
// refused rather than reaching another object. The keys mean nothing in
// another process and are never saved.
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <mutex>

class DataSetHandleTable {
public:
    // The prefix of every data-set key.
    static constexpr const char16_t* KeyPrefix = u"DataSet:";

    static DataSetHandleTable& instance();

    // The key of `object` (asked for IUnknown, so that one object has one
    // key however it came); the table holds a reference until cleared.
    // Empty for a null object.
    CString add(IUnknown* object);
    // The live object of `key`; false for a key that is malformed, stale or
    // not a data-set key.
    bool resolve(const CString& key, ComPtr<IUnknown>& object) const;
    // Drops every object: their keys are stale from then on.
    void clear();
    size_t size() const;

    // The text starts with "DataSet:" (exactly, as keys are made).
    static bool isDataSetKey(const CString& text);

private:
    DataSetHandleTable() = default;

    mutable std::mutex m_lock;
    std::map<uint64_t, ComPtr<IUnknown>> m_objects;
    uint64_t m_nextHandle = 1;
};
