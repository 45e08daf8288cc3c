#pragma once
// Small counted objects for the automation base tests: a client's sink, a
// foreign component, an automation object whose document and deletability
// a test chooses, and a connection point with a chosen event interface.
#include "foundation/automation/CSCOMObject.h"
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/document/CSDoc.h"

#include <vector>

namespace automation_test {

constexpr IID IID_ITestEvents = {0x3F2A6C10, 0x5D41, 0x4E8B, {0x92, 0x0C, 0x1A, 0x7E, 0x44, 0xB3, 0x09, 0x5D}};
constexpr IID IID_IOtherEvents = {0x3F2A6C11, 0x5D41, 0x4E8B, {0x92, 0x0C, 0x1A, 0x7E, 0x44, 0xB3, 0x09, 0x5D}};
constexpr IID IID_IThirdEvents = {0x3F2A6C12, 0x5D41, 0x4E8B, {0x92, 0x0C, 0x1A, 0x7E, 0x44, 0xB3, 0x09, 0x5D}};
constexpr IID IID_INobodyAnswers = {0x3F2A6C1F, 0x5D41, 0x4E8B, {0x92, 0x0C, 0x1A, 0x7E, 0x44, 0xB3, 0x09, 0x5D}};

// A client's sink (or any component of another vendor): answers IUnknown
// and, when given, one event interface, and counts its references. It is
// made with the test's own reference.
class TestSink final : public IUnknown {
public:
    explicit TestSink(const IID& answers = IID_ITestEvents, bool answersEvents = true)
        : m_answers(answers), m_answersEvents(answersEvents)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || (m_answersEvents && iid == m_answers)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    ULONG references = 1;

private:
    IID m_answers;
    bool m_answersEvents;
};

// An automation object of a test: its document, whether its final release
// deletes it, and a flag set by its destructor.
class TestObject : public CSCOMObject {
public:
    explicit TestObject(CSDoc* document = nullptr, bool deletable = false, bool* destroyed = nullptr)
        : m_document(document), m_deletable(deletable), m_destroyed(destroyed)
    {
    }
    ~TestObject() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

    BOOL isDeletable() const override { return m_deletable ? TRUE : FALSE; }
    CSDoc* getDocument() const override { return m_document; }
    const CSConnectionMap* getConnectionMap() const override { return connectionMap; }

    const CSConnectionMap* connectionMap = nullptr;

private:
    CSDoc* m_document;
    bool m_deletable;
    bool* m_destroyed;
};

// A connection point for one event interface, with a chosen limit, that
// records what OnAdvise hears.
class TestConnectionPoint : public CSConnectionPoint {
public:
    template <class Owner>
    explicit TestConnectionPoint(Owner* owner, const IID& iid = IID_ITestEvents, int32_t maxConnections = -1)
        : CSConnectionPoint(owner), m_iid(iid), m_maxConnections(maxConnections)
    {
    }

    GUID GetIID() const override { return m_iid; }
    int32_t GetMaxConnections() const override { return m_maxConnections; }
    void OnAdvise(BOOL connected) override { advised.push_back(connected != FALSE); }

    // The sinks in the order of the walk that event sources use.
    std::vector<IUnknown*> walk() const
    {
        std::vector<IUnknown*> sinks;
        for (POSITION position = getStartPosition(); position;) {
            if (IUnknown* sink = getNextConnection(position))
                sinks.push_back(sink);
        }
        return sinks;
    }

    std::vector<bool> advised;

private:
    IID m_iid;
    int32_t m_maxConnections;
};

// The reference count of a document or an automation object.
inline LONG referencesOf(const CCmdTarget& target)
{
    return target.m_dwRef;
}

} // namespace automation_test
