/*
 * Implements the repository interfaces over maps in memory, so that repository code can run in a
 * test without a server. An InstalledRepository makes itself the current component while it lives
 * and hands out one shared handle, through which objects are found, opened, added, updated,
 * renamed and deleted. Each interface operation of the handle first passes through enter(), which
 * counts the call and may refuse it, while the direct helpers for tests skip that step. Adding and
 * updating store deep copies, but opening and querying give out the stored objects themselves.
 * Interface pointers returned through out parameters carry a reference that the caller must
 * release.
 */
#pragma once
// An in-memory repository component for tests: one repository with folders
// and stored objects, a handle that can be made to refuse any operation,
// and an installer that puts the component in place for a test's duration.
#include "report/repository/RepositoryComponent.h"
#include "platform/com/ComPtr.h"
#include "report/repository/RepositoryServices.h"
#include "platform/com/ComObject.h"
#include "platform/com/ErrorInfo.h"

#include <map>
#include <string>
#include <vector>

namespace repositorytest {

// A reference to an object made with one reference of its own.
template <class Interface>
ComPtr<Interface> adopt(Interface* made)
{
    // Takes over the reference the object was made with; adding another here would keep the object
    // alive after its last ComPtr has gone.
    return ComPtr<Interface>::adopt(made);
}

inline std::u16string textOf(const CString& text)
{
    // The copy ends at the first null character, since it is built from a bare pointer. Names and
    // ids converted here are compared exactly, case included.
    return std::u16string(text.GetString());
}

inline std::vector<std::u16string> textsOf(const CSStringArray& texts)
{
    std::vector<std::u16string> result;
    for (int32_t i = 0; i < texts.getSize(); ++i)
        result.push_back(textOf(texts.getAt(i)));
    return result;
}

// Texts, lists and records live in separate maps, so one name can hold a value of each sort
// without conflict. Reading a text, a list or a count under an unknown name succeeds; asking for a
// record there fails.
class MemoryPropertySet final : public ComObject<ComInterface<IRepositoryPropertySet, IID_IRepositoryPropertySet>> {
public:
    HRESULT getText(const CString& name, CString& value) override;
    HRESULT putText(const CString& name, const CString& value) override;
    HRESULT getTextList(const CString& name, CSStringArray& values) override;
    HRESULT putTextList(const CString& name, const CSStringArray& values) override;
    HRESULT getRecordCount(const CString& name, int32_t& count) override;
    HRESULT getRecord(const CString& name, int32_t index, IRepositoryPropertySet** record) override;
    HRESULT clearRecords(const CString& name) override;
    HRESULT addRecord(const CString& name, IRepositoryPropertySet** record) override;

    // A deep copy, as the server stores what it is given.
    ComPtr<MemoryPropertySet> copy() const;

    std::map<std::u16string, std::u16string> texts;
    std::map<std::u16string, std::vector<std::u16string>> lists;
    // Nested sets are held by reference, so a record got through getRecord is the stored one and
    // writes to it show up here.
    std::map<std::u16string, std::vector<ComPtr<MemoryPropertySet>>> records;
};

// Title and id have getters but no setters among the interface methods; the handle assigns them
// when it stores or renames an object. The fields are public so that a test can inspect them
// directly.
class MemoryObject final : public ComObject<ComInterface<IRepositoryObject, IID_IRepositoryObject>> {
public:
    MemoryObject();

    HRESULT getTitle(CString& title) override;
    HRESULT getId(CString& id) override;
    HRESULT getAuthor(CString& author) override;
    HRESULT putAuthor(const CString& author) override;
    HRESULT getSynopsis(CString& synopsis) override;
    HRESULT putSynopsis(const CString& synopsis) override;
    HRESULT getProperties(IRepositoryPropertySet** properties) override;
    HRESULT getFormula(CString& name, CString& text, uint32_t& syntax) override;
    HRESULT putFormula(const CString& name, const CString& text) override;
    HRESULT putFormulaSyntax(uint32_t syntax) override;

    ComPtr<MemoryObject> copy() const;

    std::u16string title;
    std::u16string id;
    std::u16string author;
    std::u16string synopsis;
    // Made by the constructor and expected to stay non-null: getProperties and copy use it
    // unchecked.
    ComPtr<MemoryPropertySet> properties;
    std::u16string formulaName;
    std::u16string formulaText;
    uint32_t syntax = 0;
    // Tells a syntax that was put explicitly, even as 0, from the default 0.
    bool syntaxSet = false;
};

// The operations a test can make the handle refuse.
enum class Operation { name, findFolder, query, open, create, add, update, rename, remove };

// What a test puts in the repository directly.
struct StoredFunction {
    std::u16string title;
    std::u16string category;
    std::u16string returnType = u"number";
    // Held as text rather than bool because store() writes it unchanged among the property texts.
    std::u16string exposed = u"true";
    std::u16string text;
    uint32_t syntax = 0;
    std::vector<std::u16string> dependees;
    std::u16string helpText;
};

// There are two ways in. The interface operations are counted and can be refused; store, object,
// objectTitled and versionOf touch the map directly, so a test can prepare and inspect the
// contents without disturbing the counts.
class MemoryRepositoryHandle final : public ComObject<ComInterface<IRepositoryHandle, IID_IRepositoryHandle>> {
public:
    explicit MemoryRepositoryHandle(std::u16string repositoryName);

    HRESULT getName(CString& name) override;
    HRESULT findFolder(const CString& repositoryName, const CString& folderName, CString& folderId) override;
    HRESULT query(const CString& folderId, const CString& propertyName, const CString& value,
        IRepositoryObjectList** result) override;
    HRESULT openObject(const CString& id, IRepositoryObject** object, uint32_t& version) override;
    HRESULT createObject(IRepositoryObject** object) override;
    HRESULT addObject(const CString& folderId, const CString& programId, const CString& name,
        IRepositoryObject* object, CString& id) override;
    HRESULT updateObject(const CString& id, IRepositoryObject* object, uint32_t& version) override;
    HRESULT renameObject(const CString& id, const CString& name) override;
    HRESULT deleteObject(const CString& id) override;

    // Stores a custom function in the custom-function folder; its id.
    std::u16string store(const StoredFunction& function);
    // The stored object of the id, or none.
    MemoryObject* object(const std::u16string& id);
    // The stored object titled so (exact), or none.
    MemoryObject* objectTitled(const std::u16string& title);
    uint32_t versionOf(const std::u16string& id) const;
    size_t objectCount() const { return m_objects.size(); }

    // Every call of the operation answers `result` until cleared with S_OK.
    void refuse(Operation operation, HRESULT result) { m_refusals[operation] = result; }
    // The next `times` folder searches find nothing.
    void hideFolder(int times) { m_hiddenFolderSearches = times; }
    // The next query answers an empty slot at the end of its list.
    void addMissingItemToQueries() { m_missingItem = true; }
    // Counts refused calls and hidden folder searches as well as successful ones.
    int calls(Operation operation) const;

    std::u16string repositoryName;
    // Given out by findFolder and used by store(). Changing it later does not move objects already
    // stored, which keep the folder id they were filed under.
    std::u16string folderId = u"folder-cf";
    // Every refusal carries this description and source as COM error info.
    std::u16string errorDescription = u"The server is busy";
    std::u16string errorSource = u"Memory repository";

private:
    // Copying an entry shares its object, since the ComPtr is copied and not what it points to.
    struct Stored {
        std::u16string folderId;
        std::u16string programId;
        ComPtr<MemoryObject> object;
        uint32_t version = 1;
    };
    // S_OK, or the refusal of the operation with its error info set.
    HRESULT enter(Operation operation);

    // Keyed by object id, so queries and title searches go in the order of the id text, not of
    // insertion: "cf-10" comes before "cf-2".
    std::map<std::u16string, Stored> m_objects;
    std::map<Operation, HRESULT> m_refusals;
    std::map<Operation, int> m_calls;
    int m_hiddenFolderSearches = 0;
    bool m_missingItem = false;
    // Advances when addObject succeeds, so a refused add leaves no gap in the ids.
    int m_nextId = 1;
};

// setAddress has to be called with a non-empty address before resolve can succeed.
class MemoryAddressResolver final
    : public ComObject<ComInterface<IRepositoryAddressResolver, IID_IRepositoryAddressResolver>> {
public:
    HRESULT setAddress(const CString& address) override;
    // "key:" and the address.
    HRESULT resolve(IRepositoryHandle* handle, CString& key) override;

private:
    std::u16string m_address;
};

// Installed while it lives; hands out its handle (when it has one).
class InstalledRepository final : public RepositoryComponent {
public:
    // Without a handle, getHandle answers E_NOTIMPL and handle() is null, while address resolvers
    // can still be created.
    explicit InstalledRepository(bool withHandle = true);
    ~InstalledRepository() override;
    // A copy would restore the replaced component a second time from its own destructor, so
    // copying is ruled out.
    InstalledRepository(const InstalledRepository&) = delete;
    InstalledRepository& operator=(const InstalledRepository&) = delete;

    HRESULT getHandle(IUnknown* repositoryObject, IRepositoryHandle** handle) override;
    HRESULT createAddressResolver(IRepositoryAddressResolver** resolver) override;

    MemoryRepositoryHandle* handle() const { return m_handle.get(); }
    // The repository object the last handle request named.
    IUnknown* lastRepositoryObject = nullptr;

private:
    ComPtr<MemoryRepositoryHandle> m_handle;
    // Put back by the destructor. Nested installations must therefore end in reverse order, or an
    // outer one would be undone too early.
    RepositoryComponent* m_replaced;
};

// ---- implementations ----

inline HRESULT MemoryPropertySet::getText(const CString& name, CString& value)
{
    const auto found = texts.find(textOf(name));
    // An unknown name gives empty text and S_OK, so a caller cannot tell it from a name stored
    // with empty text.
    value = found == texts.end() ? CString() : CString(found->second.c_str());
    return S_OK;
}

inline HRESULT MemoryPropertySet::putText(const CString& name, const CString& value)
{
    texts[textOf(name)] = textOf(value);
    return S_OK;
}

inline HRESULT MemoryPropertySet::getTextList(const CString& name, CSStringArray& values)
{
    const auto found = lists.find(textOf(name));
    // Texts are appended to whatever the caller's array already holds, and an unknown name leaves
    // the array as it was. If an add fails, the texts added before it remain.
    if (found != lists.end()) {
        for (const std::u16string& text : found->second) {
            if (!values.add(text.c_str()))
                return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

inline HRESULT MemoryPropertySet::putTextList(const CString& name, const CSStringArray& values)
{
    lists[textOf(name)] = textsOf(values);
    return S_OK;
}

inline HRESULT MemoryPropertySet::getRecordCount(const CString& name, int32_t& count)
{
    // Uses find rather than the subscript operator, so that asking for a count does not create an
    // entry for the name.
    const auto found = records.find(textOf(name));
    count = found == records.end() ? 0 : static_cast<int32_t>(found->second.size());
    return S_OK;
}

inline HRESULT MemoryPropertySet::getRecord(const CString& name, int32_t index, IRepositoryPropertySet** record)
{
    *record = nullptr;
    const auto found = records.find(textOf(name));
    // The sign is checked before the index is cast, as a negative value would turn into a huge
    // unsigned one. With two records, indexes 0 and 1 are valid and 2 fails, leaving the out
    // pointer null.
    if (found == records.end() || index < 0 || index >= static_cast<int32_t>(found->second.size()))
        return E_INVALIDARG;
    *record = found->second[static_cast<size_t>(index)].get();
    (*record)->AddRef();
    return S_OK;
}

inline HRESULT MemoryPropertySet::clearRecords(const CString& name)
{
    // Leaves an empty entry under the name, which counts as 0 just like a missing one. Sets that a
    // caller still references outlive the clearing.
    records[textOf(name)].clear();
    return S_OK;
}

inline HRESULT MemoryPropertySet::addRecord(const CString& name, IRepositoryPropertySet** record)
{
    auto made = adopt(new MemoryPropertySet);
    // The empty set is stored before the caller sees it; the caller then fills it in place and
    // needs no further call to save it.
    records[textOf(name)].push_back(made);
    *record = made.get();
    // The reference for the caller. The count is 3 here, from the local pointer, the vector and
    // this one, and drops to 2 when the local pointer goes.
    made->AddRef();
    return S_OK;
}

inline ComPtr<MemoryPropertySet> MemoryPropertySet::copy() const
{
    auto made = adopt(new MemoryPropertySet);
    made->texts = texts;
    made->lists = lists;
    // Nested sets are copied recursively; copying the vectors alone would leave both sets sharing
    // their records.
    for (const auto& [name, list] : records) {
        auto& copied = made->records[name];
        for (const auto& record : list)
            copied.push_back(record->copy());
    }
    return made;
}

inline MemoryObject::MemoryObject() : properties(adopt(new MemoryPropertySet)) {}

inline HRESULT MemoryObject::getTitle(CString& value)
{
    value = title.c_str();
    return S_OK;
}

inline HRESULT MemoryObject::getId(CString& value)
{
    value = id.c_str();
    return S_OK;
}

inline HRESULT MemoryObject::getAuthor(CString& value)
{
    value = author.c_str();
    return S_OK;
}

inline HRESULT MemoryObject::putAuthor(const CString& value)
{
    author = textOf(value);
    return S_OK;
}

inline HRESULT MemoryObject::getSynopsis(CString& value)
{
    value = synopsis.c_str();
    return S_OK;
}

inline HRESULT MemoryObject::putSynopsis(const CString& value)
{
    synopsis = textOf(value);
    return S_OK;
}

// Gives out the live set, not a copy, so texts put through it change this object directly.
inline HRESULT MemoryObject::getProperties(IRepositoryPropertySet** value)
{
    *value = properties.get();
    (*value)->AddRef();
    return S_OK;
}

inline HRESULT MemoryObject::getFormula(CString& name, CString& text, uint32_t& value)
{
    name = formulaName.c_str();
    text = formulaText.c_str();
    value = syntax;
    return S_OK;
}

inline HRESULT MemoryObject::putFormula(const CString& name, const CString& text)
{
    formulaName = textOf(name);
    formulaText = textOf(text);
    return S_OK;
}

inline HRESULT MemoryObject::putFormulaSyntax(uint32_t value)
{
    syntax = value;
    syntaxSet = true;
    return S_OK;
}

inline ComPtr<MemoryObject> MemoryObject::copy() const
{
    // The copy carries the id and title along; addObject and updateObject then overwrite them with
    // the values the store wants. The empty property set made by the constructor gives way to the
    // deep copy.
    auto made = adopt(new MemoryObject);
    made->title = title;
    made->id = id;
    made->author = author;
    made->synopsis = synopsis;
    made->properties = properties->copy();
    made->formulaName = formulaName;
    made->formulaText = formulaText;
    made->syntax = syntax;
    made->syntaxSet = syntaxSet;
    return made;
}

// The result of a query. It holds references, so its objects stay valid even if they are deleted
// from the repository while the list is in use.
class MemoryObjectList final : public ComObject<ComInterface<IRepositoryObjectList, IID_IRepositoryObjectList>> {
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
        *object = items[static_cast<size_t>(index)].get();
        // An empty slot is still a valid index: the answer is S_OK with a null pointer, and there
        // is nothing to add a reference to. Callers must check the pointer as well as the result.
        if (*object)
            (*object)->AddRef();
        return S_OK;
    }

    std::vector<ComPtr<IRepositoryObject>> items;
};

inline MemoryRepositoryHandle::MemoryRepositoryHandle(std::u16string name) : repositoryName(std::move(name)) {}

inline HRESULT MemoryRepositoryHandle::enter(Operation operation)
{
    // Counted before the refusal is looked up, so that calls() includes the refused attempts.
    ++m_calls[operation];
    const auto found = m_refusals.find(operation);
    // A success code in the map counts as no refusal, which is how refuse(operation, S_OK) clears
    // an earlier one.
    if (found == m_refusals.end() || SUCCEEDED(found->second))
        return S_OK;
    // The error info is an extra for callers that ask COM for details; if it cannot be created,
    // the refusal code is returned all the same.
    ICreateErrorInfo* created = nullptr;
    if (CreateErrorInfo(&created) == S_OK) {
        created->SetDescription(errorDescription.c_str());
        created->SetSource(errorSource.c_str());
        IErrorInfo* info = nullptr;
        if (created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)) == S_OK) {
            // SetErrorInfo keeps its own reference for the current thread, so both local
            // references are released afterwards.
            SetErrorInfo(0, info);
            info->Release();
        }
        created->Release();
    }
    return found->second;
}

inline int MemoryRepositoryHandle::calls(Operation operation) const
{
    const auto found = m_calls.find(operation);
    return found == m_calls.end() ? 0 : found->second;
}

inline HRESULT MemoryRepositoryHandle::getName(CString& name)
{
    if (const HRESULT refused = enter(Operation::name); FAILED(refused))
        return refused;
    name = repositoryName.c_str();
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::findFolder(const CString& repository, const CString& folderName,
    CString& found)
{
    // Cleared before anything can fail, so a refused, hidden or unmatched search never leaves an
    // old id behind.
    found = CString();
    if (const HRESULT refused = enter(Operation::findFolder); FAILED(refused))
        return refused;
    // A hidden search succeeds with an empty id, just as a wrong folder name does. After
    // hideFolder(2) the first two searches find nothing and the third can match; refused searches
    // return earlier and do not use up the count.
    if (m_hiddenFolderSearches > 0) {
        --m_hiddenFolderSearches;
        return S_OK;
    }
    if (textOf(repository) == repositoryName && textOf(folderName) == u"Default folder for custom functions")
        found = folderId.c_str();
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::query(const CString& folder, const CString& propertyName, const CString& value,
    IRepositoryObjectList** result)
{
    *result = nullptr;
    if (const HRESULT refused = enter(Operation::query); FAILED(refused))
        return refused;
    // The reference it is made with passes straight to the caller, so no AddRef follows.
    auto* list = new MemoryObjectList;
    for (const auto& [id, stored] : m_objects) {
        // The folder, the property name and the value must all match exactly. Asking by another
        // property is no error but gives an empty list.
        if (stored.folderId == textOf(folder) && textOf(propertyName) == u"SI_PROGID"
            && stored.programId == textOf(value))
            list->items.emplace_back(stored.object.get());
    }
    // With two matches the list then counts 3 and index 2 is the empty slot. The flag is dropped
    // after one successful query; a refused query leaves it set for the next.
    if (m_missingItem)
        list->items.emplace_back();
    m_missingItem = false;
    *result = list;
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::openObject(const CString& id, IRepositoryObject** result, uint32_t& version)
{
    *result = nullptr;
    if (const HRESULT refused = enter(Operation::open); FAILED(refused))
        return refused;
    const auto found = m_objects.find(textOf(id));
    // An unknown id gives the same failure code here as in update, rename and delete; the object
    // pointer is null and the version is not written.
    if (found == m_objects.end())
        return MakeHResult(0x80047019u);
    *result = found->second.object.get();
    (*result)->AddRef();
    // The caller now shares the stored object, so what it puts there is visible in the store at
    // once, without updateObject and without a new version.
    version = found->second.version;
    return S_OK;
}

// The new object belongs to the caller alone and is not in the repository until addObject stores a
// copy of it.
inline HRESULT MemoryRepositoryHandle::createObject(IRepositoryObject** result)
{
    *result = nullptr;
    if (const HRESULT refused = enter(Operation::create); FAILED(refused))
        return refused;
    *result = new MemoryObject;
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::addObject(const CString& folder, const CString& programId, const CString& name,
    IRepositoryObject* object, CString& id)
{
    if (const HRESULT refused = enter(Operation::add); FAILED(refused))
        return refused;
    Stored stored;
    stored.folderId = textOf(folder);
    stored.programId = textOf(programId);
    // The cast requires an object made by this double, such as one from createObject. Copying cuts
    // the link, so later changes to the caller's object do not reach the store.
    stored.object = static_cast<MemoryObject*>(object)->copy();
    stored.object->title = textOf(name);
    // The digits are widened one by one, as std::to_string gives narrow characters. The first
    // object added gets "cf-1"; the caller learns the id through the out parameter, not from its
    // own object.
    const std::string number = std::to_string(m_nextId++);
    stored.object->id = u"cf-" + std::u16string(number.begin(), number.end());
    id = stored.object->id.c_str();
    m_objects[stored.object->id] = stored;
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::updateObject(const CString& id, IRepositoryObject* object, uint32_t& version)
{
    if (const HRESULT refused = enter(Operation::update); FAILED(refused))
        return refused;
    const auto found = m_objects.find(textOf(id));
    if (found == m_objects.end())
        return MakeHResult(0x80047019u);
    Stored& stored = found->second;
    ComPtr<MemoryObject> replaced = static_cast<MemoryObject*>(object)->copy();
    // Title and id stay those of the stored object, so an update changes the content but cannot
    // rename it.
    replaced->title = stored.object->title;
    replaced->id = stored.object->id;
    // Swaps the object rather than changing it in place: holders of a reference keep the old one,
    // and a raw pointer got earlier from object() may no longer be valid.
    stored.object = replaced;
    // The caller's incoming version is not compared, just overwritten. An added object goes from 1
    // to 2 at its first update.
    version = ++stored.version;
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::renameObject(const CString& id, const CString& name)
{
    if (const HRESULT refused = enter(Operation::rename); FAILED(refused))
        return refused;
    MemoryObject* found = object(textOf(id));
    if (!found)
        return MakeHResult(0x80047019u);
    // Changed in place: the map is keyed by id, so the entry stays where it is, and the version
    // does not rise.
    found->title = textOf(name);
    return S_OK;
}

inline HRESULT MemoryRepositoryHandle::deleteObject(const CString& id)
{
    if (const HRESULT refused = enter(Operation::remove); FAILED(refused))
        return refused;
    // erase returns the number of entries removed, 0 or 1, so 0 means the id was unknown.
    return m_objects.erase(textOf(id)) ? S_OK : MakeHResult(0x80047019u);
}

inline std::u16string MemoryRepositoryHandle::store(const StoredFunction& function)
{
    auto made = adopt(new MemoryObject);
    made->title = function.title;
    // The id follows from the title, so storing the same title again replaces the earlier entry.
    // The prefix keeps these ids apart from the "cf-" ids of addObject.
    made->id = u"stored-" + function.title;
    made->properties->texts[u"Category"] = function.category;
    made->properties->texts[u"ReturnType"] = function.returnType;
    made->properties->texts[u"ExposedInExperts"] = function.exposed;
    made->properties->texts[u"HelpText"] = function.helpText;
    made->properties->lists[u"Dependees"] = function.dependees;
    made->formulaName = function.title;
    made->formulaText = function.text;
    made->syntax = function.syntax;
    made->syntaxSet = true;
    Stored stored;
    stored.folderId = folderId;
    stored.programId = u"Corvalon.MetaData.MetaDataCustomFunction";
    stored.object = made;
    // Differs from the 1 that added objects start with, so a test can recognise a version really
    // read from the store; the first update makes it 4.
    stored.version = 3;
    m_objects[made->id] = stored;
    return made->id;
}

// The pointer is borrowed, without a reference. It must not be used after the object has been
// updated or deleted, unless a reference is held elsewhere.
inline MemoryObject* MemoryRepositoryHandle::object(const std::u16string& id)
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : found->second.object.get();
}

inline MemoryObject* MemoryRepositoryHandle::objectTitled(const std::u16string& title)
{
    // Titles need not be unique; among equal ones the entry with the lowest id text is returned.
    for (auto& [id, stored] : m_objects) {
        if (stored.object->title == title)
            return stored.object.get();
    }
    return nullptr;
}

inline uint32_t MemoryRepositoryHandle::versionOf(const std::u16string& id) const
{
    const auto found = m_objects.find(id);
    // 0 stands for an unknown id, as entries start at version 1 or 3.
    return found == m_objects.end() ? 0 : found->second.version;
}

inline HRESULT MemoryAddressResolver::setAddress(const CString& address)
{
    m_address = textOf(address);
    return S_OK;
}

inline HRESULT MemoryAddressResolver::resolve(IRepositoryHandle* handle, CString& key)
{
    // On failure the key is left as the caller passed it.
    if (!handle || m_address.empty())
        return E_INVALIDARG;
    // The joined string lives until the end of the statement, long enough for the key to be
    // assigned from its pointer.
    key = (u"key:" + m_address).c_str();
    return S_OK;
}

// Installation happens in the initialiser list, before the body makes the handle, and yields the
// previous component for the destructor.
inline InstalledRepository::InstalledRepository(bool withHandle)
    : m_replaced(SetRepositoryComponent(this))
{
    if (withHandle)
        m_handle = adopt(new MemoryRepositoryHandle(u"Central"));
}

inline InstalledRepository::~InstalledRepository()
{
    (void)SetRepositoryComponent(m_replaced);
}

inline HRESULT InstalledRepository::getHandle(IUnknown* repositoryObject, IRepositoryHandle** handle)
{
    // Noted before the handle is checked, so a request that ends in E_NOTIMPL is recorded too. No
    // reference is taken, so the pointer serves for comparing identity.
    lastRepositoryObject = repositoryObject;
    if (!m_handle)
        return E_NOTIMPL;
    *handle = m_handle.get();
    (*handle)->AddRef();
    return S_OK;
}

// Each call makes a new resolver, so an address set on one does not affect another.
inline HRESULT InstalledRepository::createAddressResolver(IRepositoryAddressResolver** resolver)
{
    *resolver = new MemoryAddressResolver;
    return S_OK;
}

} // namespace repositorytest
