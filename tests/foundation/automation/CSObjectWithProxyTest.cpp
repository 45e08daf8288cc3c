/*
 * Exercises model objects and the proxies that automation clients hold in their place, then named
 * objects that register their names in a document. A model creates its proxy on first request and
 * keeps it; the proxy's item asks checkModelObject before it works. When the model goes, a proxy
 * with clients lives on as an orphan until its last release, which a flag in the fixture records.
 * The later tests store a name in an archive or a record and load it into another object.
 */
#include "foundation/automation/CSObjectWithProxy.h"

#include "foundation/object/CSArchive.h"
#include "foundation/document/CSDoc.h"
#include "foundation/automation/CSNamedObjectWithProxy.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/files/CSMemFile.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/automation/AutomationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr IID IID_ITestItem = {0x6C0F5E21, 0x8B3A, 0x4A7D, {0x9E, 0x14, 0x2B, 0x6D, 0x70, 0xC1, 0x55, 0x0A}};

struct ITestItem : IDispatch {
    virtual HRESULT get_Size(LONG* size) = 0;
};

// The proxy of a test model object: one automation property that refuses
// to work once the model object is gone.
class TestProxy final : public CSProxy {
public:
    TestProxy(CSObjectWithProxy* model, bool* destroyed) : CSProxy(model), m_destroyed(destroyed) {}
    // Writes without a null check, so the flag must exist and outlive the proxy, even one that
    // outlives its model.
    ~TestProxy() override { *m_destroyed = true; }

protected:
    void* GetInterfaceHook(REFIID iid) override
    {
        if (iid == IID_ITestItem || iid == IID_IDispatch)
            return static_cast<ITestItem*>(&m_xItem);
        return CSProxy::GetInterfaceHook(iid);
    }

private:
    struct XItem final : CSDualPart<TestProxy, ITestItem> {
        using CSDualPart::CSDualPart;
        HRESULT get_Size(LONG* size) override
        {
            // Once the model is gone this returns the failure before `size` is written, so the
            // caller's variable keeps its old value.
            if (HRESULT result = outer()->checkModelObject(); FAILED(result))
                return result;
            *size = 42;
            return S_OK;
        }
    };
    bool* m_destroyed;
    XItem m_xItem{this};
};

// A model object whose proxies set the test's flag when they are deleted.
class TestModel : public CSObjectWithProxy {
public:
    explicit TestModel(bool* proxyDestroyed, CSDoc* document = nullptr)
        : m_proxyDestroyed(proxyDestroyed), m_document(document)
    {
    }

    CSDoc* getDocument() const override { return m_document; }
    // Counts each request, including those made to fail, so tests can tell a kept proxy from a new
    // attempt. The null result stands in for a creation that failed.
    CSProxy* createProxy() override
    {
        ++proxiesAsked;
        return failCreation ? nullptr : new TestProxy(this, m_proxyDestroyed);
    }

    int proxiesAsked = 0;
    bool failCreation = false;

private:
    bool* m_proxyDestroyed;
    CSDoc* m_document;
};

// The pointer carries a reference that the caller must release. If the query fails, the result is
// null after a recorded failure, so callers check it before use.
ITestItem* itemOf(TestModel& model)
{
    ITestItem* item = nullptr;
    EXPECT_EQ(model.queryProxyInterface(IID_ITestItem, reinterpret_cast<void**>(&item)), S_OK);
    return item;
}

class ProxyTest : public ::testing::Test {
protected:
    TestModule m_module;
    // A fixture member and not a local, so it is still there when models and proxies are destroyed
    // at the end of a test body.
    bool m_proxyDestroyed = false;
};

TEST_F(ProxyTest, AskingTwiceGivesTheSameProxy)
{
    TestModel model(&m_proxyDestroyed);
    // getProxy gives a borrowed pointer: nothing is released here, and the proxy goes with the
    // model.
    CSProxy* first = model.getProxy();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(model.getProxy(), first);
    EXPECT_EQ(model.proxiesAsked, 1);
    EXPECT_EQ(first->getModelObject(), &model);
    EXPECT_EQ(first->checkModelObject(), S_OK);
    EXPECT_FALSE(first->isDeletable());
}

TEST_F(ProxyTest, ReleasingEveryClientReferenceKeepsTheProxyOfALiveModelObject)
{
    auto model = std::make_unique<TestModel>(&m_proxyDestroyed);
    ITestItem* item = itemOf(*model);
    ASSERT_NE(item, nullptr);
    item->AddRef();
    item->Release();
    // The client count goes 1, 2, 1 and now 0, yet the proxy stays because its model still lives.
    // The next query must give the same interface pointer without creating a second proxy.
    item->Release();
    EXPECT_FALSE(m_proxyDestroyed);
    ITestItem* again = itemOf(*model);
    EXPECT_EQ(again, item);
    LONG size = 0;
    EXPECT_EQ(again->get_Size(&size), S_OK);
    EXPECT_EQ(size, 42);
    again->Release();
    EXPECT_EQ(model->proxiesAsked, 1);
    model.reset();
    EXPECT_TRUE(m_proxyDestroyed) << "an unreferenced proxy goes with its model object";
}

TEST_F(ProxyTest, AnOrphanRefusesToWorkAndItsLastReleaseDeletesIt)
{
    auto model = std::make_unique<TestModel>(&m_proxyDestroyed);
    ITestItem* item = itemOf(*model);
    ASSERT_NE(item, nullptr);
    item->AddRef();
    EXPECT_EQ(GetModelObject(item), model.get());
    // Two client references are still out, so deleting the model cuts the link but leaves the
    // proxy. Of the two releases below only the second deletes it.
    model.reset();
    EXPECT_FALSE(m_proxyDestroyed);
    LONG size = 0;
    EXPECT_EQ(item->get_Size(&size), E_POINTER);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(GetModelObject(item), nullptr);
    item->Release();
    EXPECT_FALSE(m_proxyDestroyed);
    item->Release();
    EXPECT_TRUE(m_proxyDestroyed);
}

TEST_F(ProxyTest, WithoutAProxyTheRequestsFailAndAreTriedAgain)
{
    TestModel model(&m_proxyDestroyed);
    model.failCreation = true;
    // Starts non-null, so the test can see that a failed query clears the result.
    void* object = &model;
    EXPECT_EQ(model.queryProxyInterface(IID_ITestItem, &object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(model.getProxyInterface(IID_ITestItem, TRUE), nullptr);
    EXPECT_EQ(model.getProxyDispatch(TRUE), nullptr);
    // Three failed requests made three attempts: a failure is not remembered, so the next request
    // can succeed once creation works.
    EXPECT_EQ(model.proxiesAsked, 3);
    model.failCreation = false;
    IDispatch* dispatch = model.getProxyDispatch(TRUE);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(GetModelObject(dispatch), &model);
    dispatch->Release();
}

TEST_F(ProxyTest, AnInterfaceOfAnotherKindHasNoModelObject)
{
    automation_test::TestSink foreign;
    EXPECT_EQ(GetModelObject(&foreign), nullptr);
    EXPECT_EQ(GetModelObject(nullptr), nullptr);
    automation_test::TestObject plain(nullptr, false);
    // This object does supply an IUnknown, but it is not a proxy, so there is no model object to
    // find.
    EXPECT_EQ(GetModelObject(static_cast<IUnknown*>(plain.getInterfaceAndLock(IID_IUnknown, FALSE))), nullptr);
}

TEST_F(ProxyTest, ClientsOfAnOrphanKeepItsDocumentLocked)
{
    CSDoc document;
    // The document's count before there is any client, and the value it must return to at the end.
    const LONG unlocked = document.m_dwRef;
    auto model = std::make_unique<TestModel>(&m_proxyDestroyed, &document);
    ITestItem* item = itemOf(*model);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(model->getProxy()->getDocument(), &document);
    const LONG locked = document.m_dwRef;
    EXPECT_GT(locked, unlocked);
    // The lock belongs to the client's reference, not to the model, so the count does not move
    // here. The final release has to unlock the document without asking the model for it, since
    // the model no longer exists.
    model.reset();
    EXPECT_EQ(document.m_dwRef, locked);
    item->Release();
    EXPECT_TRUE(m_proxyDestroyed);
    EXPECT_EQ(document.m_dwRef, unlocked);
}

// ---- named objects ----

class TestNamed final : public CSNamedObjectWithProxy {
public:
    explicit TestNamed(CSDoc* document = nullptr) : m_document(document) {}
    CSDoc* getDocument() const override { return m_document; }
    CSProxy* createProxy() override { return nullptr; }
    void getBaseName(CSString& baseName) const override { baseName = u"Box"; }

private:
    CSDoc* m_document;
};

TEST_F(ProxyTest, ANamedObjectFindsItsNamesInItsDocument)
{
    CSDoc document;
    TestNamed named(&document);
    // The document is itself the name registry, so the expected pointer is its CSObjectNameManager
    // base. An object without a document has no registry.
    EXPECT_EQ(named.getNameRegistry(), static_cast<CSObjectNameManager*>(&document));
    EXPECT_EQ(named.getNumber(), -1);
    EXPECT_EQ(named.namedObjectHook(), 0);
    ASSERT_TRUE(named.setName(u"Total"));
    // Names are looked up without regard to case.
    EXPECT_EQ(document.findObject(u"TOTAL"), &named);
    TestNamed orphan;
    EXPECT_EQ(orphan.getNameRegistry(), nullptr);
}

TEST_F(ProxyTest, TheLegacyFormKeepsTheNameAndNumberAndRegistersTheName)
{
    CMemFile file;
    {
        // Has no document, so setName must succeed without a registry to enter the name in.
        TestNamed stored;
        ASSERT_TRUE(stored.setName(u"Heading"));
        stored.setNumber(77);
        CSArchive archive(&file, CArchive::store);
        ASSERT_EQ(stored.serialize(archive), 0u);
        // Closing writes out what the archive still buffers. It has to come before the file is
        // rewound and read.
        archive.Close();
    }
    file.SeekToBegin();
    CSDoc document;
    TestNamed loaded(&document);
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = &document;
    ASSERT_EQ(loaded.serialize(archive), 0u);
    EXPECT_EQ(loaded.getName(), u"Heading");
    EXPECT_EQ(loaded.getNumber(), 77);
    // The test never calls setName on `loaded`, so only loading can have entered the name in the
    // document.
    EXPECT_EQ(document.findObject(u"heading"), &loaded);
}

TEST_F(ProxyTest, ALoadedNameAnotherObjectHoldsStaysUnregistered)
{
    CMemFile file;
    {
        TestNamed stored;
        ASSERT_TRUE(stored.setName(u"Heading"));
        CSArchive archive(&file, CArchive::store);
        ASSERT_EQ(stored.serialize(archive), 0u);
        archive.Close();
    }
    file.SeekToBegin();
    CSDoc document;
    TestNamed holder(&document);
    // Takes the name first. "heading" and "Heading" clash because case is ignored, so the loaded
    // object keeps its own name but the registry goes on giving the holder. Loading still reports
    // success.
    ASSERT_TRUE(holder.setName(u"heading"));
    TestNamed loaded(&document);
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = &document;
    ASSERT_EQ(loaded.serialize(archive), 0u);
    EXPECT_EQ(loaded.getName(), u"Heading");
    EXPECT_EQ(document.findObject(u"Heading"), &holder);
}

TEST_F(ProxyTest, TheNameTravelsAsARecordString)
{
    auto* memory = new CSMemFile(4096);
    CSRecordArchive writer(memory, 0x700, 0);
    TestNamed stored;
    ASSERT_TRUE(stored.setName(u"Grand_Total"));
    ASSERT_EQ(writer.beginRecord(40, 0x700, 2), 0u);
    ASSERT_EQ(stored.storeName(writer), 0u);
    ASSERT_EQ(writer.endRecord(), 0u);
    ASSERT_EQ(writer.flush(), 0u);
    // The bytes are copied only after the record has been ended and flushed, so the copy holds the
    // whole record.
    std::vector<uint8_t> bytes(memory->data(), memory->data() + memory->getLength());

    auto* input = new CSMemFile(4096);
    ASSERT_EQ(input->write(bytes.data(), static_cast<uint32_t>(bytes.size())), 0u);
    // Writing leaves the position at the end of the data, so the file is rewound before the reader
    // starts.
    ASSERT_EQ(input->seekToBegin(), 0u);
    CSRecordArchive reader(input, 0x700, 0);
    CSDoc document;
    TestNamed loaded(&document);
    uint16_t version = 0x700;
    uint32_t length = 0;
    // Finds the record by the same number, 40, that beginRecord was given. This has to come before
    // loadName, which reads the string from inside that record.
    ASSERT_EQ(reader.findRecord(40, version, 101, length), 0u);
    ASSERT_EQ(loaded.loadName(reader), 0u);
    EXPECT_EQ(loaded.getName(), u"Grand_Total");
    EXPECT_EQ(document.findObject(u"grand_total"), &loaded);
}

} // namespace
