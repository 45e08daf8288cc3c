#pragma once
// The storage object of a compound file. A direct storage changes the
// working tree at once; a transacted one keeps its last committed state
// beside it, publishes the working state to its parent on Commit and goes
// back on Revert or when released uncommitted. The root commits to the
// file: a direct root on Commit and when released, a transacted one only
// on Commit.
#include "platform/com/ComObject.h"
#include "platform/storage/compound/OpenElement.h"
#include "platform/storage/interfaces/IStorage.h"

#include <memory>

namespace cfb {

class DocfileStorage final : public ComObject<ComInterface<IStorage, IID_IStorage>>, private OpenElement {
public:
    // Storage objects with one reference; the caller holds the file's lock.
    static IStorage* makeRoot(std::shared_ptr<CompoundFile> file, DWORD mode);
    static IStorage* makeChild(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode);

    HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
        IStream** stream) override;
    HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) override;
    HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
        IStorage** storage) override;
    HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
        IStorage** storage) override;
    HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, SNB excludeNames, IStorage* destination) override;
    HRESULT MoveElementTo(const OLECHAR* name, IStorage* destination, const OLECHAR* newName, DWORD flags) override;
    HRESULT Commit(DWORD commitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** enumerator) override;
    HRESULT DestroyElement(const OLECHAR* name) override;
    HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override;
    HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
        const FILETIME* modified) override;
    HRESULT SetClass(REFCLSID clsid) override;
    HRESULT SetStateBits(DWORD stateBits, DWORD mask) override;
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;

    // Empties the named children (streams cut to nothing, storages
    // cleared), as an open with an exclusion list asks.
    HRESULT emptyElements(SNB names);

private:
    DocfileStorage(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode, bool root);
    // Closes the file (a root) or drops uncommitted changes (a transacted
    // child) before the element is let go.
    ~DocfileStorage() override;

    void invalidate() override;
    void finish();
    void discardChanges();
    void noteChange(bool listChanged);
    HRESULT prepareCreate(const std::u16string& name, DWORD mode);
    // The existing child `key` that may be opened with `mode` as a storage
    // (or a stream); not found or access denied otherwise. This storage is
    // usable.
    HRESULT findChildToOpen(const std::u16string& key, DWORD mode, bool storage, Element*& element);
    // A new child `key` (a storage, or an empty stream), replacing one of
    // that name when `mode` asks for it. This storage is usable for writing.
    HRESULT addChild(const std::u16string& key, DWORD mode, bool storage, Element*& added);
    // Creates (or opens) the child stream or storage `name` into `out`: the
    // one path of the four child operations, `reservedUsed` when the caller
    // passed any argument that must be left empty.
    template <typename Interface>
    HRESULT openChild(const OLECHAR* name, DWORD mode, bool reservedUsed, bool creating, Interface** out);
    HRESULT copyTree(const Element& source, IStorage* destination, DWORD excludeCount, const IID* excludeIids,
        SNB excludeNames);
    HRESULT copyStream(const Element& source, IStream* destination);
    bool containsTarget(IStorage* destination, const Element& source) const;

    bool m_root;
    std::unique_ptr<TransactionSnapshot> m_snapshot;
};

} // namespace cfb
