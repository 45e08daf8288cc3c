#pragma once
// What the storage and stream objects share: the file, the element they
// are open on and the mode they were opened with. The file makes the object
// unusable (STG_E_REVERTED) when the element goes away or is reverted.
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/interfaces/Guarded.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <memory>

namespace cfb {

class OpenElement {
public:
    OpenElement(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode);
    virtual ~OpenElement();
    OpenElement(const OpenElement&) = delete;
    OpenElement& operator=(const OpenElement&) = delete;

    Element* element() const { return m_element; }
    CompoundFile& file() const { return *m_file; }
    // Lets go of the element; called with the file's lock held.
    virtual void invalidate();

protected:
    // What a method needs of the object before it starts.
    enum class Need { Use, Read, Write };
    // S_OK when the object is still usable (STG_E_REVERTED otherwise) and
    // was opened for what `need` asks (STG_E_ACCESSDENIED otherwise).
    HRESULT usable(Need need = Need::Use) const;
    // Runs `body` under the file's lock, as Guarded runs it, once the
    // object is usable for `need`.
    template <typename Body>
    HRESULT guarded(Need need, Body body)
    {
        std::lock_guard lock(m_file->mutex());
        return Guarded([&] {
            const HRESULT hr = usable(need);
            return FAILED(hr) ? hr : body();
        });
    }
    bool canRead() const;
    bool canWrite() const;

    std::shared_ptr<CompoundFile> m_file;
    Element* m_element;
    DWORD m_mode;
};

} // namespace cfb
