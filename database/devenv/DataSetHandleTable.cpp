/*
 * Hands out text keys for COM objects and turns keys back into objects, through one process-wide
 * map guarded by a mutex. Adding reuses the key of an object already held, and resolving succeeds
 * only while the object is held. Clearing empties the map but leaves the handle counter running,
 * so old keys stay dead.
 */
#include "database/devenv/DataSetHandleTable.h"

#include <charconv>
#include <string>

DataSetHandleTable& DataSetHandleTable::instance()
{
    static DataSetHandleTable table;
    return table;
}

CString DataSetHandleTable::add(IUnknown* object)
{
    const ComPtr<IUnknown> identity = ComPtr<IUnknown>::query(object, IID_IUnknown);
    if (!identity)
        return CString();
    std::lock_guard guard(m_lock);
    uint64_t handle = 0;
    for (const auto& [known, kept] : m_objects)
        if (kept.get() == identity.get())
            handle = known;
    // Zero can mean "not found" because the counter starts at 1: the first object gets
    // "DataSet:1", the second "DataSet:2".
    if (handle == 0) {
        handle = m_nextHandle++;
        m_objects.emplace(handle, identity);
    }
    return CString(KeyPrefix) + CString::FromUtf8(std::to_string(handle));
}

bool DataSetHandleTable::resolve(const CString& key, ComPtr<IUnknown>& object) const
{
    object.reset();
    if (!isDataSetKey(key))
        return false;
    const std::string digits = key.Mid(CString(KeyPrefix).GetLength()).ToUtf8();
    uint64_t handle = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), handle);
    // The digits must be used up: "DataSet:12" gives 12, while "DataSet:12x", a bare prefix and a
    // number past 64 bits are refused.
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size())
        return false;
    std::lock_guard guard(m_lock);
    const auto found = m_objects.find(handle);
    if (found == m_objects.end())
        return false;
    object = found->second;
    return true;
}

void DataSetHandleTable::clear()
{
    // Declared outside the locked block so the references go after the mutex is freed; a final
    // release may run code that calls back into this table.
    std::map<uint64_t, ComPtr<IUnknown>> released;
    {
        std::lock_guard guard(m_lock);
        released.swap(m_objects);
    }
}

size_t DataSetHandleTable::size() const
{
    std::lock_guard guard(m_lock);
    return m_objects.size();
}

bool DataSetHandleTable::isDataSetKey(const CString& text)
{
    const CString prefix(KeyPrefix);
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}
