#pragma once
// The element enumerator: a list of descriptions taken when it was made,
// shared with its clones.
#include "platform/storage/IStorage.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cfb {

class StatStgEnumerator final : public IEnumSTATSTG {
public:
    struct Entry {
        std::u16string name;
        DWORD type = 0;
        uint64_t size = 0;
        CLSID clsid;
        DWORD stateBits = 0;
        uint64_t created = 0;
        uint64_t modified = 0;
    };

    // An enumerator with one reference, at `position` in `entries`.
    static IEnumSTATSTG* make(std::shared_ptr<const std::vector<Entry>> entries, size_t position = 0);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Next(ULONG count, STATSTG* elements, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumSTATSTG** clone) override;

private:
    StatStgEnumerator(std::shared_ptr<const std::vector<Entry>> entries, size_t position);
    ~StatStgEnumerator() = default;

    std::atomic<ULONG> m_references{1};
    std::mutex m_mutex;
    std::shared_ptr<const std::vector<Entry>> m_entries;
    size_t m_position;
};

} // namespace cfb
