#pragma once
// The element enumerator: a list of descriptions taken when it was made,
// shared with its clones.
#include "platform/com/ComObject.h"
#include "platform/storage/interfaces/IStorage.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cfb {

class StatStgEnumerator final : public ComObject<ComInterface<IEnumSTATSTG, IID_IEnumSTATSTG>> {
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

    HRESULT Next(ULONG count, STATSTG* elements, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumSTATSTG** clone) override;

private:
    StatStgEnumerator(std::shared_ptr<const std::vector<Entry>> entries, size_t position);
    ~StatStgEnumerator() override = default;

    std::mutex m_mutex;
    std::shared_ptr<const std::vector<Entry>> m_entries;
    size_t m_position;
};

} // namespace cfb
