#pragma once
// What the tests of error records and error reporting need to look into a
// chain: its codes in order, and a record that says when it is deleted.
#include "foundation/errors/CSErrorInfo.h"

#include <cstdint>
#include <vector>

// The codes of `chain`, head first.
inline std::vector<uint32_t> codesOf(const CSErrorInfoRef& chain)
{
    std::vector<uint32_t> codes;
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// A record that sets `deleted` when it is deleted; `deleted` must outlive it.
class TrackedRecord : public CSErrorInfo {
public:
    TrackedRecord(uint32_t code, CSErrorInfo* cause, bool& deleted) : CSErrorInfo(code, cause, CString()), m_deleted(deleted)
    {
    }
    ~TrackedRecord() override { m_deleted = true; }

private:
    bool& m_deleted;
};
