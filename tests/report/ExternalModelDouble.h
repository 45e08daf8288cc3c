/*
 * While a ModelDouble lives it is the installed external object model; its destructor puts back
 * the one it replaced. The objects it creates count their references and delete themselves at
 * zero, and the model keeps one reference to each, so a test can still look at an object the code
 * under test has released. Property values hold references of their own, and each object owns its
 * facets. Tests steer failures and read results through the public fields.
 */
#pragma once
// An external object model for tests: objects keep what is put into them,
// answer the interfaces a test gives them and can carry bytes as streams;
// the model keeps every object it made, in order, for the test to look at.
#include "report/objects/ExternalObjectModel.h"

#include "platform/base/Guid.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace modeltest {

class ModelObjectDouble final : public ExternalModelObject, public ExternalModelStream {
public:
    ModelObjectDouble(const CLSID& made, const IID& asked) : classId(made), interfaceId(asked) {}

    void addRef() override { ++references; }
    void release() override
    {
        if (--references == 0)
            delete this;
    }
    HRESULT getProperty(uint32_t number, ExternalModelValue& value) override
    {
        const auto found = properties.find(number);
        if (found == properties.end())
            return E_FAIL;
        value = found->second;
        // The copy handed out carries its own reference, which the caller must release.
        if (value.object)
            value.object->addRef();
        return S_OK;
    }
    HRESULT putProperty(uint32_t number, const ExternalModelValue& value) override
    {
        // A refused put is not recorded in `puts` and leaves the earlier value in place.
        if (number == refusedPut)
            return E_ACCESSDENIED;
        puts.push_back(number);
        // Taken before the old value is dropped: putting back an object whose only reference is
        // this property goes 1, 2, 1, where the other order would delete it first.
        if (value.object)
            value.object->addRef();
        dropProperty(number);
        properties[number] = value;
        return S_OK;
    }
    // Each interface the object answers besides its own is a facet with
    // properties of its own, as the interfaces of one object number their
    // properties each from 1.
    HRESULT queryInterface(const IID& iid, ExternalModelObject*& object) override
    {
        object = facet(iid);
        if (!object)
            return E_NOINTERFACE;
        object->addRef();
        return S_OK;
    }
    ModelObjectDouble* facet(const IID& iid)
    {
        // Only listed interfaces are answered, so the object's own `interfaceId` gets null unless
        // it is listed too. A facet is made on first request and found again later, so its
        // properties persist; the pointer returned is borrowed.
        for (const IID& answered : interfaces) {
            if (answered != iid)
                continue;
            for (auto& [facetId, facetObject] : facets) {
                if (facetId == iid)
                    return facetObject;
            }
            facets.emplace_back(iid, new ModelObjectDouble(classId, iid));
            return facets.back().second;
        }
        return nullptr;
    }
    // The stream is this same object, returned without an added reference.
    ExternalModelStream* getStream() override { return isStream ? this : nullptr; }

    HRESULT write(const uint8_t* bytes, uint32_t count) override
    {
        written.insert(written.end(), bytes, bytes + count);
        return S_OK;
    }
    HRESULT commit() override
    {
        // `written` is not cleared, so commits accumulate: 3 bytes, commit, 2 bytes, commit leaves
        // 5 in `content`. Until a commit, reads and the size show the earlier content.
        content = written;
        return S_OK;
    }
    HRESULT getSize(uint64_t& size) override
    {
        size = claimedSize ? claimedSize : content.size();
        return S_OK;
    }
    HRESULT read(uint8_t* bytes, uint32_t count, uint32_t& read) override
    {
        // There is no read position: each call starts at the first byte. Asking for 10 of 4 bytes
        // gives 4, whatever `claimedSize` says.
        read = static_cast<uint32_t>(std::min<size_t>(count, content.size()));
        std::copy(content.begin(), content.begin() + read, bytes);
        return S_OK;
    }

    // The object `number` holds; none.
    ModelObjectDouble* objectAt(uint32_t number) const
    {
        const auto found = properties.find(number);
        return found == properties.end() ? nullptr : static_cast<ModelObjectDouble*>(found->second.object);
    }
    int32_t numberAt(uint32_t number) const
    {
        const auto found = properties.find(number);
        // A missing property gives -1, the same as a stored -1.
        return found == properties.end() ? -1 : found->second.number;
    }

    CLSID classId;
    IID interfaceId;
    // The first reference belongs to the maker: the model's list, or the parent object for a
    // facet.
    int32_t references = 1;
    std::map<uint32_t, ExternalModelValue> properties;
    // The properties put, in order.
    std::vector<uint32_t> puts;
    std::vector<IID> interfaces;
    std::vector<std::pair<IID, ModelObjectDouble*>> facets;
    uint32_t refusedPut = 0;
    bool isStream = false;
    std::vector<uint8_t> written;
    std::vector<uint8_t> content;
    // A size the stream claims in place of its content's; 0: the content's.
    uint64_t claimedSize = 0;

private:
    // Private, so an object can only live on the heap and end through release().
    ~ModelObjectDouble()
    {
        for (auto& [number, value] : properties)
            (void)number, dropValue(value);
        for (auto& [iid, facetObject] : facets)
            (void)iid, facetObject->release();
    }
    void dropProperty(uint32_t number)
    {
        const auto found = properties.find(number);
        if (found != properties.end())
            dropValue(found->second);
    }
    static void dropValue(ExternalModelValue& value)
    {
        if (value.object)
            value.object->release();
        // Cleared so that a second drop of the same entry releases nothing.
        value.object = nullptr;
    }
};

class ModelDouble final : public ExternalObjectModel {
public:
    ModelDouble() : m_previous(SetExternalObjectModel(this)) {}
    ~ModelDouble() override
    {
        // Doubles that overlap must be destroyed in reverse order of construction, or a destroyed
        // model would be installed again.
        SetExternalObjectModel(m_previous);
        for (ModelObjectDouble* object : made)
            object->release();
    }
    ModelDouble(const ModelDouble&) = delete;
    ModelDouble& operator=(const ModelDouble&) = delete;

    HRESULT createObject(const CLSID& classId, const IID& interfaceId, ExternalModelObject*& object) override
    {
        object = nullptr;
        if (classId == refusedClass)
            return E_OUTOFMEMORY;
        auto* created = new ModelObjectDouble(classId, interfaceId);
        created->isStream = streamsMade;
        made.push_back(created);
        // The count is now 2: one for `made`, one for the caller.
        created->addRef();
        object = created;
        return S_OK;
    }
    HRESULT toXml(ExternalModelObject& object, CString& xml) override
    {
        const auto& kept = static_cast<ModelObjectDouble&>(object);
        xml = CString(u"<object class=\"") + CString(GuidToString(kept.classId).c_str()) + u"\"/>";
        return S_OK;
    }

    // A new object the test hands in, kept with the made ones.
    ModelObjectDouble* external(std::vector<IID> interfaces = {})
    {
        // No reference is added for the test: the pointer is borrowed from the model.
        // `streamsMade` does not apply here, so the object is no stream unless the test sets
        // `isStream`.
        auto* object = new ModelObjectDouble(CLSID{}, IID{});
        object->interfaces = std::move(interfaces);
        made.push_back(object);
        return object;
    }
    // The first object made of `classId`; none.
    ModelObjectDouble* madeOf(const CLSID& classId) const
    {
        // Facets are not in `made`, so they are not found here.
        for (ModelObjectDouble* object : made) {
            if (object->classId == classId)
                return object;
        }
        return nullptr;
    }

    std::vector<ModelObjectDouble*> made;
    CLSID refusedClass{0xFFFFFFFF, 0, 0, {0}};
    bool streamsMade = true;

private:
    ExternalObjectModel* m_previous;
};

} // namespace modeltest
