#include "platform/storage/docfile/DocfileStorage.h"

#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/docfile/DocfileStream.h"
#include "platform/storage/docfile/StatStgEnumerator.h"
#include "platform/storage/format/StatStg.h"
#include "platform/storage/interfaces/FileTimes.h"
#include "platform/storage/interfaces/StorageModes.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace cfb {

namespace {

constexpr DWORD KnownCommitFlags =
    STGC_OVERWRITE | STGC_ONLYIFCURRENT | STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE | STGC_CONSOLIDATE;
constexpr DWORD CopyMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

bool excludedName(SNB names, const std::u16string& name)
{
    for (SNB entry = names; entry && *entry; ++entry) {
        if (CompareElementNames(*entry, name) == 0)
            return true;
    }
    return false;
}

bool excludedIid(DWORD count, const IID* iids, const IID& iid)
{
    return iids && std::find(iids, iids + count, iid) != iids + count;
}

} // namespace

DocfileStorage::DocfileStorage(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode, bool root)
    : OpenElement(std::move(file), element, mode), m_root(root)
{
    if (!root && (mode & STGM_TRANSACTED)) {
        m_snapshot = m_file->makeSnapshot();
        m_snapshot->replace(CopyElementTree(*element));
        element->transaction = m_snapshot.get();
    }
}

DocfileStorage::~DocfileStorage()
{
    std::lock_guard lock(m_file->mutex());
    finish();
}

IStorage* DocfileStorage::makeRoot(std::shared_ptr<CompoundFile> file, DWORD mode)
{
    Element* root = &file->root();
    return new DocfileStorage(std::move(file), root, mode, true);
}

IStorage* DocfileStorage::makeChild(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode)
{
    return new DocfileStorage(std::move(file), element, mode, false);
}

void DocfileStorage::finish()
{
    if (!m_element)
        return;
    try {
        if (m_root) {
            // A transacted root goes back to what it committed, which also
            // gives back the space its uncommitted changes took.
            if (m_file->writable() && (m_mode & STGM_TRANSACTED))
                m_file->revert(this);
            else if (m_file->writable())
                (void)m_file->commit(STGC_DEFAULT);
            m_file->close();
        } else if (m_snapshot) {
            discardChanges();
            invalidate();
        }
    } catch (const std::bad_alloc&) {
        if (m_root)
            m_file->close();
        else
            invalidate();
    }
}

void DocfileStorage::invalidate()
{
    if (m_element && m_snapshot)
        m_element->transaction = nullptr;
    m_snapshot.reset();
    OpenElement::invalidate();
}

void DocfileStorage::discardChanges()
{
    m_file->invalidateWithin(*m_element, this);
    std::unique_ptr<Element> copy = CopyElementTree(m_snapshot->tree());
    m_file->hold(*copy);
    m_file->release(*m_element);
    m_file->replaceContents(*m_element, std::move(copy));
    m_file->markChanged();
}

// A change of the list of children also stamps the storage's time.
void DocfileStorage::noteChange(bool listChanged)
{
    if (listChanged)
        m_element->modified = CurrentFileTime();
    m_file->markChanged();
}

HRESULT DocfileStorage::prepareCreate(const std::u16string& name, DWORD mode)
{
    if (!AccessWithin(mode, m_mode))
        return STG_E_ACCESSDENIED;
    if (Element* existing = m_element->child(name)) {
        if (!(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        m_file->destroy(*existing);
    }
    return S_OK;
}

HRESULT DocfileStorage::findChildToOpen(const std::u16string& key, DWORD mode, bool storage, Element*& element)
{
    element = m_element->child(key);
    if (!element || element->isStorage != storage)
        return STG_E_FILENOTFOUND;
    if (!AccessWithin(mode, m_mode) || element->openCount > 0)
        return STG_E_ACCESSDENIED;
    return S_OK;
}

HRESULT DocfileStorage::addChild(const std::u16string& key, DWORD mode, bool storage, Element*& added)
{
    if (HRESULT result = prepareCreate(key, mode); FAILED(result))
        return result;
    auto element = std::make_unique<Element>();
    element->name = key;
    if (storage) {
        element->isStorage = true;
        element->created = element->modified = CurrentFileTime();
    } else {
        element->mini = true;
    }
    added = m_element->adopt(std::move(element));
    noteChange(true);
    return S_OK;
}

template <typename Interface>
HRESULT DocfileStorage::openChild(const OLECHAR* name, DWORD mode, bool reservedUsed, bool creating, Interface** out)
{
    constexpr bool stream = std::is_same_v<Interface, IStream>;
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (reservedUsed)
        return STG_E_INVALIDPARAMETER;
    std::u16string key;
    HRESULT hr = CheckElementName(name, key);
    if (SUCCEEDED(hr))
        hr = CheckChildMode(mode, stream, creating);
    if (FAILED(hr))
        return hr;
    return guarded(creating ? Need::Write : Need::Use, [&] {
        Element* element = nullptr;
        HRESULT result =
            creating ? addChild(key, mode, !stream, element) : findChildToOpen(key, mode, !stream, element);
        if (FAILED(result))
            return result;
        if constexpr (stream)
            *out = DocfileStream::make(m_file, element, mode);
        else
            *out = makeChild(m_file, element, mode);
        return S_OK;
    });
}

HRESULT DocfileStorage::CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
    IStream** stream)
{
    return openChild(name, mode, reserved1 || reserved2, true, stream);
}

HRESULT DocfileStorage::OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
    IStream** stream)
{
    return openChild(name, mode, reserved1 || reserved2, false, stream);
}

HRESULT DocfileStorage::CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
    IStorage** storage)
{
    return openChild(name, mode, reserved1 || reserved2, true, storage);
}

HRESULT DocfileStorage::OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
    DWORD reserved, IStorage** storage)
{
    return openChild(name, mode, priority || exclude || reserved, false, storage);
}

bool DocfileStorage::containsTarget(IStorage* destination, const Element& source) const
{
    auto* target = dynamic_cast<DocfileStorage*>(destination);
    return target && target->m_file == m_file && target->m_element && target->m_element->within(&source);
}

HRESULT DocfileStorage::copyStream(const Element& source, IStream* destination)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(source.size, StreamCopyChunk)));
    for (uint64_t offset = 0; offset < source.size;) {
        size_t got = 0;
        HRESULT hr = m_file->store().read(source, offset, buffer.data(), buffer.size(), got);
        if (FAILED(hr))
            return hr;
        ULONG written = 0;
        hr = destination->Write(buffer.data(), static_cast<ULONG>(got), &written);
        if (FAILED(hr))
            return hr;
        if (written != got)
            return STG_E_WRITEFAULT;
        offset += got;
    }
    return S_OK;
}

HRESULT DocfileStorage::copyTree(const Element& source, IStorage* destination, DWORD excludeCount,
    const IID* excludeIids, SNB excludeNames)
{
    struct Pending {
        const Element* source;
        ComPtr<IStorage> destination;
    };
    std::vector<Pending> pending;
    pending.push_back({&source, ComPtr<IStorage>(destination)});
    HRESULT hr = S_OK;
    bool top = true;
    while (!pending.empty() && SUCCEEDED(hr)) {
        Pending current = std::move(pending.back());
        pending.pop_back();
        for (const auto& entry : current.source->children) {
            const Element& child = *entry.second;
            if (top && (excludedName(excludeNames, child.name) ||
                           excludedIid(excludeCount, excludeIids, child.isStorage ? IID_IStorage : IID_IStream)))
                continue;
            if (child.isStorage) {
                ComPtr<IStorage> target;
                hr = current.destination->OpenStorage(child.name.c_str(), nullptr, CopyMode, nullptr, 0, target.out());
                if (hr == STG_E_FILENOTFOUND)
                    hr = current.destination->CreateStorage(child.name.c_str(), CopyMode | STGM_CREATE, 0, 0,
                        target.out());
                if (FAILED(hr))
                    break;
                pending.push_back({&child, std::move(target)});
            } else {
                ComPtr<IStream> target;
                hr = current.destination->CreateStream(child.name.c_str(), CopyMode | STGM_CREATE, 0, 0, target.out());
                if (FAILED(hr))
                    break;
                hr = copyStream(child, target.get());
                if (FAILED(hr))
                    break;
            }
        }
        if (SUCCEEDED(hr))
            hr = current.destination->SetClass(current.source->clsid);
        if (SUCCEEDED(hr))
            hr = current.destination->SetStateBits(current.source->stateBits, 0xFFFFFFFF);
        top = false;
    }
    return hr;
}

HRESULT DocfileStorage::CopyTo(DWORD excludeCount, const IID* excludeIids, SNB excludeNames, IStorage* destination)
{
    if (!destination || (excludeCount > 0 && !excludeIids))
        return STG_E_INVALIDPOINTER;
    return guarded(Need::Read, [&] {
        if (containsTarget(destination, *m_element))
            return STG_E_ACCESSDENIED;
        // Copy from a held copy: the destination may be in this file and
        // change the very tree being copied.
        std::unique_ptr<Element> source = m_file->committedCopy(*m_element);
        m_file->hold(*source);
        const HRESULT hr = copyTree(*source, destination, excludeCount, excludeIids, excludeNames);
        m_file->release(*source);
        return hr;
    });
}

HRESULT DocfileStorage::MoveElementTo(const OLECHAR* name, IStorage* destination, const OLECHAR* newName,
    DWORD flags)
{
    if (!destination)
        return STG_E_INVALIDPOINTER;
    if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY)
        return STG_E_INVALIDFLAG;
    std::u16string key;
    std::u16string newKey;
    HRESULT hr = CheckElementName(name, key);
    if (SUCCEEDED(hr))
        hr = CheckElementName(newName, newKey);
    if (FAILED(hr))
        return hr;
    return guarded(Need::Use, [&] {
        Element* element = m_element->child(key);
        if (!element)
            return STG_E_FILENOTFOUND;
        if (element->openCount > 0 || (flags == STGMOVE_MOVE && !canWrite()) || containsTarget(destination, *element))
            return STG_E_ACCESSDENIED;
        std::unique_ptr<Element> source = CopyElementTree(*element);
        m_file->hold(*source);
        HRESULT result = S_OK;
        if (source->isStorage) {
            ComPtr<IStorage> target;
            result = destination->CreateStorage(newKey.c_str(), CopyMode, 0, 0, target.out());
            if (SUCCEEDED(result))
                result = copyTree(*source, target.get(), 0, nullptr, nullptr);
        } else {
            ComPtr<IStream> target;
            result = destination->CreateStream(newKey.c_str(), CopyMode, 0, 0, target.out());
            if (SUCCEEDED(result))
                result = copyStream(*source, target.get());
        }
        m_file->release(*source);
        if (SUCCEEDED(result) && flags == STGMOVE_MOVE && m_element) {
            if (Element* moved = m_element->child(key)) {
                m_file->destroy(*moved);
                noteChange(true);
            }
        }
        return result;
    });
}

HRESULT DocfileStorage::Commit(DWORD commitFlags)
{
    if (commitFlags & ~KnownCommitFlags)
        return STG_E_INVALIDFLAG;
    return guarded(Need::Use, [&] {
        if (m_root)
            return m_file->writable() ? m_file->commit(commitFlags) : S_OK;
        if (m_snapshot) {
            m_snapshot->replace(m_file->committedCopy(*m_element));
            noteChange(false);
        }
        return S_OK;
    });
}

HRESULT DocfileStorage::Revert()
{
    return guarded(Need::Use, [&] {
        if (m_root && (m_mode & STGM_TRANSACTED)) {
            m_file->revert(this);
        } else if (m_snapshot) {
            discardChanges();
        }
        return S_OK;
    });
}

HRESULT DocfileStorage::EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** enumerator)
{
    if (!enumerator)
        return STG_E_INVALIDPOINTER;
    *enumerator = nullptr;
    if (reserved1 || reserved2 || reserved3)
        return STG_E_INVALIDPARAMETER;
    return guarded(Need::Use, [&] {
        auto entries = std::make_shared<std::vector<StatStgEnumerator::Entry>>();
        entries->reserve(m_element->children.size());
        for (const auto& child : m_element->children) {
            // A transacted storage below shows what it last committed.
            const Element& shown = child.second->transaction ? child.second->transaction->tree() : *child.second;
            StatStgEnumerator::Entry entry;
            entry.name = child.second->name;
            entry.type = shown.isStorage ? STGTY_STORAGE : STGTY_STREAM;
            entry.size = shown.isStorage ? 0 : shown.size;
            entry.clsid = shown.clsid;
            entry.stateBits = shown.stateBits;
            entry.created = shown.created;
            entry.modified = shown.modified;
            entries->push_back(std::move(entry));
        }
        *enumerator = StatStgEnumerator::make(std::move(entries));
        return S_OK;
    });
}

HRESULT DocfileStorage::DestroyElement(const OLECHAR* name)
{
    std::u16string key;
    HRESULT hr = CheckElementName(name, key);
    if (FAILED(hr))
        return hr;
    return guarded(Need::Write, [&] {
        Element* element = m_element->child(key);
        if (!element)
            return STG_E_FILENOTFOUND;
        m_file->destroy(*element);
        noteChange(true);
        return S_OK;
    });
}

HRESULT DocfileStorage::RenameElement(const OLECHAR* oldName, const OLECHAR* newName)
{
    std::u16string oldKey;
    std::u16string newKey;
    HRESULT hr = CheckElementName(oldName, oldKey);
    if (SUCCEEDED(hr))
        hr = CheckElementName(newName, newKey);
    if (FAILED(hr))
        return hr;
    return guarded(Need::Write, [&] {
        Element* element = m_element->child(oldKey);
        if (!element)
            return STG_E_FILENOTFOUND;
        Element* clash = m_element->child(newKey);
        if (clash && clash != element)
            return STG_E_FILEALREADYEXISTS;
        if (element->openCount > 0)
            return STG_E_ACCESSDENIED;
        auto node = m_element->children.extract(oldKey);
        node.key() = newKey;
        node.mapped()->name = newKey;
        m_element->children.insert(std::move(node));
        noteChange(true);
        return S_OK;
    });
}

HRESULT DocfileStorage::SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME*,
    const FILETIME* modified)
{
    std::u16string key;
    if (name) {
        HRESULT hr = CheckElementName(name, key);
        if (FAILED(hr))
            return hr;
    }
    return guarded(Need::Write, [&]() -> HRESULT {
        Element* element = name ? m_element->child(key) : m_element;
        if (!element)
            return STG_E_FILENOTFOUND;
        // Streams keep no times in a compound file.
        if (element->isStorage) {
            if (created)
                element->created = FromFileTime(*created);
            if (modified)
                element->modified = FromFileTime(*modified);
            m_file->markChanged();
        }
        return S_OK;
    });
}

HRESULT DocfileStorage::SetClass(REFCLSID clsid)
{
    return guarded(Need::Write, [&] {
        m_element->clsid = clsid;
        noteChange(false);
        return S_OK;
    });
}

HRESULT DocfileStorage::SetStateBits(DWORD stateBits, DWORD mask)
{
    return guarded(Need::Write, [&] {
        m_element->stateBits = (m_element->stateBits & ~mask) | (stateBits & mask);
        noteChange(false);
        return S_OK;
    });
}

HRESULT DocfileStorage::Stat(STATSTG* statstg, DWORD statFlag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    if (statFlag & ~(STATFLAG_NONAME | STATFLAG_NOOPEN))
        return STG_E_INVALIDFLAG;
    return guarded(Need::Use, [&] {
        if (!m_root)
            return DescribeElement(*m_element, statFlag, m_mode, *statstg);
        // The root is described by its byte array: its name and times.
        STATSTG array;
        HRESULT hr = m_file->bytes()->Stat(&array, statFlag & STATFLAG_NONAME);
        if (FAILED(hr))
            return hr;
        hr = DescribeElement(*m_element, STATFLAG_NONAME, m_mode, *statstg);
        if (FAILED(hr)) {
            CoTaskMemFree(array.pwcsName);
            return hr;
        }
        statstg->pwcsName = array.pwcsName;
        statstg->mtime = array.mtime;
        statstg->ctime = array.ctime;
        statstg->atime = array.atime;
        return S_OK;
    });
}

HRESULT DocfileStorage::emptyElements(SNB names)
{
    return guarded(Need::Use, [&] {
        for (SNB entry = names; entry && *entry; ++entry) {
            std::u16string key;
            if (const HRESULT hr = CheckElementName(*entry, key); FAILED(hr))
                return hr;
            Element* element = m_element->child(key);
            if (!element)
                continue;
            if (element->isStorage) {
                while (!element->children.empty())
                    m_file->destroy(*element->children.begin()->second);
            } else {
                m_file->store().clear(*element);
            }
            m_file->markChanged();
        }
        return S_OK;
    });
}

} // namespace cfb
