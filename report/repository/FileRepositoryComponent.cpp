/*
 * Serves one repository, held in memory and backed by a repository file, through the COM
 * interfaces the engine calls. The component owns a handle, the handle owns the contents, and
 * objects given to clients carry deep copies, so an edit reaches the repository only through
 * addObject or updateObject. A change is made on a copy of the whole contents, and commit writes
 * that copy to the file before it becomes the current one; a failed write therefore leaves memory
 * as it was. Until open or serve has succeeded, getHandle has nothing to give.
 */
#include "report/repository/FileRepositoryComponent.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComObject.h"
#include "platform/com/ErrorInfo.h"
#include "report/repository/RepositoryServices.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// What the repository answers for an id it does not hold.
constexpr HRESULT NoSuchObject = MakeHResult(0x80047019u);

std::u16string textOf(const CString& text)
{
    return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

CString cstringOf(const std::u16string& text)
{
    return CString(text.c_str(), static_cast<int>(text.size()));
}

// `result` with `description` as the thread's COM error information.
HRESULT refuse(HRESULT result, const CString& description)
{
    // The description is an extra: if the error object cannot be made, the caller still gets
    // `result`.
    ICreateErrorInfo* created = nullptr;
    if (CreateErrorInfo(&created) == S_OK && created) {
        created->SetDescription(description.GetString());
        created->SetSource(u"Repository file");
        IErrorInfo* info = nullptr;
        if (created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)) == S_OK && info) {
            SetErrorInfo(0, info);
            info->Release();
        }
        created->Release();
    }
    return result;
}

// The reference that `made` was created with passes to the caller. Calls name the interface
// explicitly because the two arguments would otherwise deduce different types.
template <class Interface>
HRESULT handOut(Interface* made, Interface** out)
{
    *out = made;
    return made ? S_OK : E_OUTOFMEMORY;
}

// A view on shared values, not a copy: several sets may work on the same values, and the shared
// pointer keeps them alive after the object they came from is gone.
class FilePropertySet final : public ComObject<ComInterface<IRepositoryPropertySet, IID_IRepositoryPropertySet>> {
public:
    explicit FilePropertySet(std::shared_ptr<RepositoryValues> values) : m_values(std::move(values)) {}

    HRESULT getText(const CString& name, CString& value) override
    {
        // An unknown name reads as an empty text with S_OK; find, unlike [], does not add it.
        const auto found = m_values->texts.find(textOf(name));
        value = found == m_values->texts.end() ? CString() : cstringOf(found->second);
        return S_OK;
    }
    HRESULT putText(const CString& name, const CString& value) override
    {
        m_values->texts[textOf(name)] = textOf(value);
        return S_OK;
    }
    HRESULT getTextList(const CString& name, CSStringArray& values) override
    {
        const auto found = m_values->lists.find(textOf(name));
        if (found == m_values->lists.end())
            return S_OK;
        for (const std::u16string& text : found->second) {
            if (!values.add(cstringOf(text)))
                return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT putTextList(const CString& name, const CSStringArray& values) override
    {
        std::vector<std::u16string>& list = m_values->lists[textOf(name)];
        list.clear();
        for (int32_t i = 0; i < values.getSize(); ++i)
            list.push_back(textOf(values.getAt(i)));
        return S_OK;
    }
    HRESULT getRecordCount(const CString& name, int32_t& count) override
    {
        const auto found = m_values->records.find(textOf(name));
        count = found == m_values->records.end() ? 0 : static_cast<int32_t>(found->second.size());
        return S_OK;
    }
    HRESULT getRecord(const CString& name, int32_t index, IRepositoryPropertySet** record) override
    {
        *record = nullptr;
        const auto found = m_values->records.find(textOf(name));
        // A negative index is refused before the cast to size_t, which would turn it into a huge
        // one.
        if (found == m_values->records.end() || index < 0 || index >= static_cast<int32_t>(found->second.size()))
            return E_INVALIDARG;
        // The new set shares the stored record, so what the caller puts into it changes the record
        // in place.
        return handOut<IRepositoryPropertySet>(new FilePropertySet(found->second[static_cast<size_t>(index)]),
            record);
    }
    HRESULT clearRecords(const CString& name) override
    {
        m_values->records[textOf(name)].clear();
        return S_OK;
    }
    HRESULT addRecord(const CString& name, IRepositoryPropertySet** record) override
    {
        auto made = std::make_shared<RepositoryValues>();
        m_values->records[textOf(name)].push_back(made);
        return handOut<IRepositoryPropertySet>(new FilePropertySet(made), record);
    }

private:
    std::shared_ptr<RepositoryValues> m_values;
};

} // namespace

// An object as the client sees it: a copy of a stored entry, or a new one.
class FileRepositoryObject final : public ComObject<ComInterface<IRepositoryObject, IID_IRepositoryObject>> {
public:
    explicit FileRepositoryObject(RepositoryFileEntry entry) : entry(std::move(entry)) {}

    HRESULT getTitle(CString& title) override { return give(entry.title, title); }
    HRESULT getId(CString& id) override { return give(entry.id, id); }
    HRESULT getAuthor(CString& author) override { return give(entry.author, author); }
    HRESULT putAuthor(const CString& author) override { return take(author, entry.author); }
    HRESULT getSynopsis(CString& synopsis) override { return give(entry.synopsis, synopsis); }
    HRESULT putSynopsis(const CString& synopsis) override { return take(synopsis, entry.synopsis); }
    HRESULT getProperties(IRepositoryPropertySet** properties) override
    {
        // The set works on this object's own values: puts through it are part of what a later
        // addObject or updateObject stores.
        return handOut<IRepositoryPropertySet>(new FilePropertySet(entry.properties), properties);
    }
    HRESULT getFormula(CString& name, CString& text, uint32_t& syntax) override
    {
        name = cstringOf(entry.formulaName);
        text = cstringOf(entry.formulaText);
        syntax = entry.syntax;
        return S_OK;
    }
    HRESULT putFormula(const CString& name, const CString& text) override
    {
        entry.formulaName = textOf(name);
        entry.formulaText = textOf(text);
        return S_OK;
    }
    HRESULT putFormulaSyntax(uint32_t syntax) override
    {
        // The file reader accepts only 0 and 1 too; another value would be written and then
        // refused on the next load.
        if (syntax > 1)
            return E_INVALIDARG;
        entry.syntax = syntax;
        return S_OK;
    }

    RepositoryFileEntry entry;

private:
    static HRESULT give(const std::u16string& from, CString& to)
    {
        to = cstringOf(from);
        return S_OK;
    }
    static HRESULT take(const CString& from, std::u16string& to)
    {
        to = textOf(from);
        return S_OK;
    }
};

namespace {

class FileObjectList final : public ComObject<ComInterface<IRepositoryObjectList, IID_IRepositoryObjectList>> {
public:
    HRESULT getCount(int32_t& count) override
    {
        count = static_cast<int32_t>(items.size());
        return S_OK;
    }
    HRESULT getItem(int32_t index, IRepositoryObject** object) override
    {
        *object = nullptr;
        if (index < 0 || index >= static_cast<int32_t>(items.size()))
            return E_INVALIDARG;
        // Each call makes a new object with its own copy, so two objects taken from the same index
        // do not see each other's edits.
        return handOut<IRepositoryObject>(new FileRepositoryObject(items[static_cast<size_t>(index)].copy()), object);
    }

    std::vector<RepositoryFileEntry> items;
};

// Uses the address itself as the key. setAddress must have given a text that is not empty before
// resolve succeeds; the handle only has to be there.
class NameResolver final : public ComObject<ComInterface<IRepositoryAddressResolver, IID_IRepositoryAddressResolver>> {
public:
    HRESULT setAddress(const CString& address) override
    {
        m_address = address;
        return S_OK;
    }
    HRESULT resolve(IRepositoryHandle* handle, CString& key) override
    {
        if (!handle || m_address.IsEmpty())
            return E_INVALIDARG;
        key = m_address;
        return S_OK;
    }

private:
    CString m_address;
};

} // namespace

// The holder of the current contents. Methods that change something follow one pattern: copy, edit
// the copy, commit; outputs are set only once commit has succeeded.
class FileRepositoryHandle final : public ComObject<ComInterface<IRepositoryHandle, IID_IRepositoryHandle>> {
public:
    FileRepositoryHandle(CString path, RepositoryFileContents contents)
        : m_path(std::move(path)), contents(std::move(contents))
    {
    }

    HRESULT getName(CString& name) override
    {
        name = cstringOf(contents.name);
        return S_OK;
    }
    // Every name is a folder of the repository; its id is its name.
    HRESULT findFolder(const CString& repositoryName, const CString& folderName, CString& folderId) override
    {
        if (textOf(repositoryName) != contents.name)
            return refuse(NoSuchObject, u"No repository " + repositoryName);
        if (folderName.IsEmpty())
            return E_INVALIDARG;
        folderId = folderName;
        return S_OK;
    }
    // Only the program id can be asked for.
    HRESULT query(const CString& folderId, const CString& propertyName, const CString& value,
        IRepositoryObjectList** result) override
    {
        *result = nullptr;
        if (propertyName != u"SI_PROGID")
            return refuse(E_INVALIDARG, u"Objects cannot be found by " + propertyName);
        auto* list = new FileObjectList;
        // Folder and program id must both match exactly; no match gives an empty list and S_OK.
        // The pushed entries still share their property sets with the repository, which works
        // because stored sets are replaced, not edited, and getItem copies before handing one out.
        for (const RepositoryFileEntry& entry : contents.entries) {
            if (entry.folder == textOf(folderId) && entry.programId == textOf(value))
                list->items.push_back(entry);
        }
        return handOut<IRepositoryObjectList>(list, result);
    }
    HRESULT openObject(const CString& id, IRepositoryObject** object, uint32_t& version) override
    {
        *object = nullptr;
        const RepositoryFileEntry* entry = find(id);
        if (!entry)
            return refuse(NoSuchObject, u"No object " + id);
        version = entry->version;
        return handOut<IRepositoryObject>(new FileRepositoryObject(entry->copy()), object);
    }
    HRESULT createObject(IRepositoryObject** object) override
    {
        return handOut<IRepositoryObject>(new FileRepositoryObject(RepositoryFileEntry()), object);
    }
    HRESULT addObject(const CString& folderId, const CString& programId, const CString& name,
        IRepositoryObject* object, CString& id) override
    {
        // The cast gives null both for a null object and for one of another implementation, whose
        // entry could not be read.
        auto* made = dynamic_cast<FileRepositoryObject*>(object);
        if (!made || folderId.IsEmpty() || name.IsEmpty())
            return E_INVALIDARG;
        RepositoryFileContents changed = copyOfContents();
        RepositoryFileEntry& entry = changed.entries.emplace_back(made->entry.copy());
        // newId looks at the current contents, not at `changed`, so the entry just appended does
        // not count.
        entry.id = newId();
        entry.folder = textOf(folderId);
        entry.programId = textOf(programId);
        entry.title = textOf(name);
        entry.version = 1;
        // Taken now because `entry` refers into `changed`, which the next line moves away.
        const std::u16string madeId = entry.id;
        if (const HRESULT result = commit(std::move(changed)); FAILED(result))
            return result;
        id = cstringOf(madeId);
        return S_OK;
    }
    // The stored object keeps its id, title, folder and program id.
    HRESULT updateObject(const CString& id, IRepositoryObject* object, uint32_t& version) override
    {
        auto* given = dynamic_cast<FileRepositoryObject*>(object);
        if (!given)
            return E_INVALIDARG;
        RepositoryFileContents changed = copyOfContents();
        RepositoryFileEntry* stored = find(changed, id);
        if (!stored)
            return refuse(NoSuchObject, u"No object " + id);
        // The given object supplies author, synopsis, formula and properties. The version counts
        // on from the stored one, whatever the object carries: a stored 3 becomes 4, even for an
        // object fresh from createObject.
        RepositoryFileEntry replaced = given->entry.copy();
        replaced.id = stored->id;
        replaced.title = stored->title;
        replaced.folder = stored->folder;
        replaced.programId = stored->programId;
        replaced.version = stored->version + 1;
        *stored = std::move(replaced);
        const uint32_t madeVersion = stored->version;
        if (const HRESULT result = commit(std::move(changed)); FAILED(result))
            return result;
        version = madeVersion;
        return S_OK;
    }
    HRESULT renameObject(const CString& id, const CString& name) override
    {
        if (name.IsEmpty())
            return E_INVALIDARG;
        RepositoryFileContents changed = copyOfContents();
        RepositoryFileEntry* stored = find(changed, id);
        if (!stored)
            return refuse(NoSuchObject, u"No object " + id);
        // Only the title changes; the version stays, unlike in updateObject.
        stored->title = textOf(name);
        return commit(std::move(changed));
    }
    HRESULT deleteObject(const CString& id) override
    {
        RepositoryFileContents changed = copyOfContents();
        std::vector<RepositoryFileEntry>& entries = changed.entries;
        for (auto at = entries.begin(); at != entries.end(); ++at) {
            if (at->id == textOf(id)) {
                entries.erase(at);
                return commit(std::move(changed));
            }
        }
        return refuse(NoSuchObject, u"No object " + id);
    }

    const CString m_path;
    RepositoryFileContents contents;

private:
    // Assigning the contents directly would share the property sets between copy and original, so
    // each entry is copied with its own.
    RepositoryFileContents copyOfContents() const
    {
        RepositoryFileContents copy;
        copy.name = contents.name;
        for (const RepositoryFileEntry& entry : contents.entries)
            copy.entries.push_back(entry.copy());
        return copy;
    }
    // The returned pointer leads into `in` and lasts until its entry list changes; null when no
    // entry has the id.
    static RepositoryFileEntry* find(RepositoryFileContents& in, const CString& id)
    {
        for (RepositoryFileEntry& entry : in.entries) {
            if (entry.id == textOf(id))
                return &entry;
        }
        return nullptr;
    }
    RepositoryFileEntry* find(const CString& id) { return find(contents, id); }
    // Starts one past the entry count and goes up to the first free number; ids must differ, or
    // the reader refuses the file. With cf-2 and cf-3 left after cf-1 was deleted, it tries cf-3,
    // finds it used and returns cf-4. If cf-3 was the one deleted, cf-3 is given again.
    std::u16string newId() const
    {
        for (size_t number = contents.entries.size() + 1;; ++number) {
            const std::string text = "cf-" + std::to_string(number);
            const std::u16string id(text.begin(), text.end());
            bool used = false;
            for (const RepositoryFileEntry& entry : contents.entries)
                used = used || entry.id == id;
            if (!used)
                return id;
        }
    }
    // Writes `changed` to the file; only then does the repository hold it.
    HRESULT commit(RepositoryFileContents changed)
    {
        // SaveRepositoryFile has reported its failure as the current error; that is cleared
        // because the caller learns of it through the COM result and description instead.
        if (SaveRepositoryFile(m_path, changed) != 0) {
            ClearCurrentError();
            return refuse(MakeHResult(0x80030065u), u"The repository file could not be written: " + m_path);
        }
        contents = std::move(changed);
        return S_OK;
    }
};

// Defined here, where FileRepositoryHandle is complete, because m_handle has to release it.
FileRepositoryComponent::FileRepositoryComponent() = default;
FileRepositoryComponent::~FileRepositoryComponent() = default;

uint32_t FileRepositoryComponent::open(const CString& path, bool createMissing, const RepositoryFileLimits& limits)
{
    // The old repository is let go first, so after a failed open there is none and getHandle
    // answers E_NOTIMPL. Clients that still hold the old handle keep it alive.
    m_handle.reset();
    RepositoryFileContents contents;
    uint32_t status = LoadRepositoryFile(path, contents, limits);
    // A file refused for its contents is not replaced by an empty repository, so the first change
    // cannot overwrite it.
    if (status == Status::FileNotFound && createMissing) {
        ClearCurrentError();
        contents.name = DefaultRepositoryName();
        status = 0;
    }
    if (status)
        return status;
    serve(path, std::move(contents));
    return 0;
}

void FileRepositoryComponent::serve(const CString& path, RepositoryFileContents contents)
{
    m_handle = ComPtr<FileRepositoryHandle>::adopt(new FileRepositoryHandle(path, std::move(contents)));
}

// The report's repository object is ignored: every caller gets the same handle, with a reference
// added.
HRESULT FileRepositoryComponent::getHandle(IUnknown*, IRepositoryHandle** handle)
{
    *handle = m_handle.get();
    if (!*handle)
        return E_NOTIMPL;
    (*handle)->AddRef();
    return S_OK;
}

HRESULT FileRepositoryComponent::createAddressResolver(IRepositoryAddressResolver** resolver)
{
    return handOut<IRepositoryAddressResolver>(new NameResolver, resolver);
}

const RepositoryFileContents& FileRepositoryComponent::contents() const
{
    // One empty value for the whole process, so that a reference can be returned without a handle.
    // A reference to real contents is good only while its handle lives, and open and serve replace
    // the handle.
    static const RepositoryFileContents none;
    return m_handle ? m_handle->contents : none;
}

// Does not own `component`, which must outlive this object.
InstalledRepositoryComponent::InstalledRepositoryComponent(RepositoryComponent* component)
    : m_replaced(SetRepositoryComponent(component))
{
}

// Installations must end in reverse order: ending the second puts the first one's component back.
// Ending the first one early would take the second out, and ending the second would then bring the
// first component back.
InstalledRepositoryComponent::~InstalledRepositoryComponent()
{
    (void)SetRepositoryComponent(m_replaced);
}
