#pragma once
// The side streams of a legacy archive kept in a storage beside the stream
// the archive reads: the prefix the archive gives (its stream's name and
// " SS"), a blank, the id in decimal and "l" ("Contents SS 1538l"). They
// are only read: a store finds none.
#include "foundation/object/CSArchive.h"

#include <functional>

struct IStorage;

class CSStorageSideStreams : public CSSlipStreamDocument {
public:
    // Over `storage` (not owned; none: no side streams). `prefix`, when not
    // empty, stands for the one the archive gives; `supported`, when given,
    // says which ids are looked for at all.
    explicit CSStorageSideStreams(IStorage* storage, const CString& prefix = CString(),
        std::function<bool(uint16_t)> supported = {});

    bool hasSideStream(const CString& prefix, uint16_t id) override;
    // The whole stream read into memory, so that the storage's stream is
    // let go at once; none when storing or when it cannot be read.
    CFile* openSideStream(const CString& prefix, uint16_t id, bool forStoring) override;

private:
    const CString& prefixFor(const CString& given) const { return m_prefix.IsEmpty() ? given : m_prefix; }

    IStorage* m_storage;
    CString m_prefix;
    std::function<bool(uint16_t)> m_supported;
};
