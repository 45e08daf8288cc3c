/*
 * Follows the storage that an OLE item owns in its document's compound file through load, save and
 * reload, using real files in a temporary folder. The item's number names that storage, so tests
 * that load an object set the document's next number before they make the item. A save into a new
 * file runs commitObject, the document's CommitItems, handsOffStorage and saveCompleted in that
 * order; m_bSameAsLoad decides whether a second storage comes into play. A root has two owners,
 * the fixture and the document, each with its own reference.
 */
#include "foundation/ole/CSOleItem.h"

#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/records/RecordArchiveTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "platform/storage/StorageApi.h"

#include <gtest/gtest.h>

#include <string>

using namespace recordtest;

namespace {

constexpr DWORD CreateFile = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
// Streams in a compound file have no transacted mode, so the flag is left out here.
constexpr DWORD StreamMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
const std::string ObjectBytes = "the object's native data";

class CSOleItemTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The documents are locals of the tests and already gone here, while m_folder still
        // exists, so the roots are released before the folder object is destroyed.
        for (IStorage* root : m_roots)
            root->Release();
        ClearCurrentError();
    }

    // The caller gets a borrowed pointer, null on failure; m_roots holds the reference. Code that
    // stores the root in a document adds one of its own.
    IStorage* newRoot(const char* name)
    {
        IStorage* root = nullptr;
        const std::u16string path = CString::FromUtf8((m_folder.path() / name).string()).str();
        EXPECT_EQ(StgCreateDocfile(path.c_str(), CreateFile, 0, &root), S_OK);
        if (root)
            m_roots.push_back(root);
        return root;
    }

    // A root holding the object's storage "Embedding <number>" with one stream.
    IStorage* rootWithObject(const char* name, uint32_t number)
    {
        IStorage* root = newRoot(name);
        IStorage* storage = nullptr;
        const std::u16string storageName = u"Embedding " + CString::FromUtf8(std::to_string(number)).str();
        EXPECT_EQ(root->CreateStorage(storageName.c_str(), CreateFile, 0, 0, &storage), S_OK);
        IStream* stream = nullptr;
        EXPECT_EQ(storage->CreateStream(u"CONTENTS", StreamMode, 0, 0, &stream), S_OK);
        ULONG written = 0;
        EXPECT_EQ(stream->Write(ObjectBytes.data(), static_cast<ULONG>(ObjectBytes.size()), &written), S_OK);
        stream->Release();
        // Both levels are transacted: the inner commit hands the stream to the root, the outer one
        // writes it to the file. In the other order the root would be committed without it.
        EXPECT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        storage->Release();
        EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
        return root;
    }

    // The bytes of "CONTENTS" in the item storage `name` of `root`, empty
    // when it is not there.
    static std::string objectBytesIn(IStorage* root, const char16_t* name)
    {
        IStorage* storage = nullptr;
        // Exclusive access fails while an item still has the storage open, and the result is then
        // empty as well, so handsOffStorage has to come first.
        if (FAILED(root->OpenStorage(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
            return {};
        IStream* stream = nullptr;
        std::string bytes(256, '\0');
        ULONG read = 0;
        if (SUCCEEDED(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            (void)stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
            stream->Release();
        }
        storage->Release();
        bytes.resize(read);
        return bytes;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    std::vector<IStorage*> m_roots;
};

TEST_F(CSOleItemTest, SavingIntoANewFileCreatesTheItemsStorageThere)
{
    COleDocument document;
    document.m_dwNextItemNumber = 3;
    document.m_lpRootStg = rootWithObject("old.rpt", 3);
    document.m_lpRootStg->AddRef();
    CSOleItem* item = new CSOleItem(&document);
    ASSERT_EQ(item->m_dwItemNumber, 3u);
    ASSERT_EQ(item->loadObject(), Status::Ok);

    IStorage* target = newRoot("new.rpt");
    // The fixture's reference keeps the old root alive after this, which the item needs, as its
    // open storage belongs to that root.
    document.m_lpRootStg->Release();
    document.m_lpRootStg = target;
    target->AddRef();
    document.m_bSameAsLoad = FALSE;
    ASSERT_EQ(item->commitObject(), Status::Ok);
    // commitObject leaves the commit pending; CommitItems carries it out.
    EXPECT_TRUE(item->m_bNeedCommit);
    document.CommitItems(TRUE);
    item->handsOffStorage();
    EXPECT_EQ(objectBytesIn(target, u"Embedding 3"), ObjectBytes);
    item->saveCompleted();
    EXPECT_NE(item->m_lpStorage, nullptr);
}

TEST_F(CSOleItemTest, SavingIntoTheSameFileCommitsTheItemsOwnStorage)
{
    COleDocument document;
    document.m_dwNextItemNumber = 5;
    document.m_lpRootStg = rootWithObject("same.rpt", 5);
    document.m_lpRootStg->AddRef();
    CSOleItem* item = new CSOleItem(&document);
    ASSERT_EQ(item->loadObject(), Status::Ok);
    IStorage* own = item->m_lpStorage;
    document.m_bSameAsLoad = TRUE;
    ASSERT_EQ(item->commitObject(), Status::Ok);
    EXPECT_EQ(item->m_lpNewStorage, nullptr);
    EXPECT_EQ(item->m_lpStorage, own);
}

TEST_F(CSOleItemTest, AMissingStorageIsAStatus)
{
    COleDocument document;
    document.m_lpRootStg = newRoot("empty.rpt");
    document.m_lpRootStg->AddRef();
    CSOleItem* item = new CSOleItem(&document);
    EXPECT_NE(item->loadObject(), Status::Ok);
    CSOleItem* orphan = new CSOleItem(nullptr);
    EXPECT_EQ(orphan->loadObject(), Status::NotSupported);
    EXPECT_EQ(orphan->commitObject(), Status::NotSupported);
    // No document holds this item, so the test has to delete it.
    delete orphan;
}

TEST_F(CSOleItemTest, TheRecordFieldsComeBackTheStorageIsOpenedAndTheNumberIsReserved)
{
    COleDocument document;
    document.m_dwNextItemNumber = 7;
    document.m_lpRootStg = rootWithObject("fields.rpt", 7);
    document.m_lpRootStg->AddRef();
    CSOleItem* stored = new CSOleItem(&document);
    ASSERT_EQ(stored->loadObject(), Status::Ok);

    Writer writer(Kind::plain);
    ASSERT_EQ(writer.archive->beginRecord(100, 0x700, 4), Status::Ok);
    ASSERT_EQ(stored->storeItem(*writer.archive), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    const Bytes bytes = writer.bytes();
    document.CommitItems(TRUE);
    stored->handsOffStorage();

    auto archive = reader(Kind::plain, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    CSOleItem* loaded = new CSOleItem(&document);
    // Set back after loaded has been made, so at least 8 at the end can only come from loadItem
    // reserving number 7. Without that a later item could get 7 and share the storage.
    document.m_dwNextItemNumber = 1;
    uint32_t counter = 0;
    ASSERT_EQ(loaded->loadItem(*archive, counter), Status::Ok);
    EXPECT_EQ(loaded->m_dwItemNumber, 7u);
    EXPECT_EQ(loaded->getDrawAspect(), CSOleItem::DVASPECT_CONTENT);
    EXPECT_EQ(loaded->isMonikerAssigned(), 0);
    EXPECT_EQ(counter, 10u);
    EXPECT_NE(loaded->m_lpStorage, nullptr);
    EXPECT_GE(document.m_dwNextItemNumber, 8u);
}

TEST_F(CSOleItemTest, VerbsAndLinkUpdatesReportThatNoServerIsAvailable)
{
    CSOleItem item(nullptr);
    EXPECT_FALSE(item.doVerb(0));
    EXPECT_EQ(currentErrorCode(), Status::NotSupported);
    // Cleared so that the second check sees the error of updateItem and not the one from doVerb.
    ClearCurrentError();
    EXPECT_FALSE(item.updateItem());
    EXPECT_EQ(currentErrorCode(), Status::NotSupported);
}

TEST_F(CSOleItemTest, AStaticItemDropsItsConnection)
{
    CSOleItem item(nullptr);
    item.setAdviseConnection(9);
    item.setItemType(OT_EMBEDDED);
    item.dropStaticConnection();
    EXPECT_EQ(item.getAdviseConnection(), 9u);
    // The 9 survives the call on an embedded item and becomes 0 on a static one, so the type
    // decides.
    item.setItemType(OT_STATIC);
    item.dropStaticConnection();
    EXPECT_EQ(item.getAdviseConnection(), 0u);
}

} // namespace
