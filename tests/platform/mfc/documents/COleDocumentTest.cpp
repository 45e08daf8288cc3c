/*
 * Checks how a compound document numbers and lists its items, takes or drops their storages, and
 * saves to and opens compound files, plain files and storages handed to it. The helper document
 * writes a line of text ahead of its items, so a test can tell which save a file came from, and it
 * can throw or run a callback in the middle of its writing. The first tests work in memory; those
 * on the fixture go through OnSaveDocument and OnOpenDocument, with message boxes caught by a
 * sink. Where saved contents matter, a second document reads them, since the first one's memory
 * proves nothing about the file.
 */
#include "platform/mfc/documents/COleDocument.h"

#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/StorageApi.h"
#include "tests/platform/mfc/documents/DocumentTestSupport.h"
#include "tests/support/LinkSwapping.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A client item whose type, modified state and blankness the test sets.
class TestItem : public COleClientItem {
public:
    // The base constructor enters the item in the container's list and numbers it, so a test may
    // drop the pointer from `new`: the item stays reachable through the document, and
    // DeleteContents deletes it.
    explicit TestItem(COleDocument* container, OLE_OBJTYPE type = OT_EMBEDDED, BOOL modified = FALSE)
        : COleClientItem(container)
    {
        m_nItemType = type;
        m_bModified = modified;
    }
    // Asked by HasBlankItems; a save leaves out an item that answers true.
    BOOL IsBlank() const override { return blank; }
    bool blank = false;
};

// An item that is not a client item.
class PlainItem : public CDocItem {
public:
    // The base class is not given the document here, so the item has to add itself to the list.
    // DeleteContents leaves such an item in place.
    explicit PlainItem(COleDocument* document) { document->AddItem(this); }
};

// A compound document with a line of text ahead of its items; it can fail
// half-way through its writing, and lets a test act while it is written.
class CompoundDocument : public COleDocument {
public:
    explicit CompoundDocument(BOOL compound = TRUE)
    {
        // FALSE gives the plain form, where the archive's bytes are the whole file and no root
        // storage is held.
        EnableCompoundFile(compound);
        // The tests keep their documents on the stack, so a document must never delete itself when
        // it closes.
        m_bAutoDelete = FALSE;
    }

    // Text and items share one stream without markers between them, so loading has to read them in
    // the order they were written.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            // Runs before the first byte of text is archived, but after the save has chosen and
            // made the file it writes to.
            if (whileStoring)
                whileStoring();
            archive << text;
            // The throw comes after the text and the filler but before the base class writes the
            // items, so what has been written is incomplete. With 70000, for example, the text and
            // 70000 bytes of 'y' go out and the item count never does.
            if (failAfterBytes > 0) {
                const std::string filler(failAfterBytes, 'y');
                archive.Write(filler.data(), static_cast<UINT>(filler.size()));
                AfxThrowArchiveException(CArchiveException::genericException);
            }
        } else {
            archive >> text;
        }
        COleDocument::Serialize(archive);
    }

    void DeleteContents() override
    {
        // The base class knows nothing of this member; without the line, text from earlier
        // contents would outlive them.
        text.Empty();
        COleDocument::DeleteContents();
    }

    std::vector<COleClientItem*> clientItems() const
    {
        std::vector<COleClientItem*> items;
        POSITION position = GetStartPosition();
        // GetNextClientItem moves the position on, skips items of other kinds and returns null
        // when no client item is left. The loop therefore ends properly for an empty document and
        // for a list that ends in a plain item.
        while (COleClientItem* item = GetNextClientItem(position))
            items.push_back(item);
        return items;
    }

    CString text;
    // Zero saves normally. A value stays in force for later saves until the test sets it back.
    size_t failAfterBytes = 0;
    std::function<void()> whileStoring;
};

// Makes a compound file in global memory and hands the caller its one reference.
IStorage* memoryStorage()
{
    ILockBytes* bytes = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
        S_OK);
    // The storage keeps its own reference to the bytes. As they were created with TRUE, the memory
    // is freed with the last reference, so releasing the storage is all the cleanup there is.
    bytes->Release();
    return storage;
}

TEST(COleDocumentTest, ItemsAreListedInOrderWithRisingNumbers)
{
    CompoundDocument document;
    auto* first = new TestItem(&document);
    auto* plain = new PlainItem(&document);
    auto* second = new TestItem(&document);
    auto* third = new TestItem(&document);
    EXPECT_EQ(first->m_dwItemNumber, 1u);
    // The plain item takes no number: `second` stands third in the list and still gets 2.
    EXPECT_EQ(second->m_dwItemNumber, 2u);
    EXPECT_EQ(third->m_dwItemNumber, 3u);
    EXPECT_EQ(document.m_dwNextItemNumber, 4u);
    EXPECT_EQ(first->GetDocument(), &document);
    EXPECT_EQ(third->GetStorageName(), CString(u"Embedding 3"));

    std::vector<CDocItem*> all;
    POSITION position = document.GetStartPosition();
    while (position)
        all.push_back(document.GetNextItem(position));
    EXPECT_EQ(all, (std::vector<CDocItem*>{first, plain, second, third}));
    EXPECT_EQ(document.clientItems(), (std::vector<COleClientItem*>{first, second, third}));

    delete second; // leaves the list
    EXPECT_EQ(document.clientItems(), (std::vector<COleClientItem*>{first, third}));
    // RemoveItem only unlinks the item. It no longer knows a document, nothing else will delete
    // it, and the test has to.
    document.RemoveItem(third);
    EXPECT_EQ(third->GetDocument(), nullptr);
    EXPECT_EQ(document.clientItems(), std::vector<COleClientItem*>{first});
    delete third;

    // Deleting the contents deletes the client items only.
    document.DeleteContents();
    EXPECT_TRUE(document.clientItems().empty());
    position = document.GetStartPosition();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(document.GetNextItem(position), plain);
}

TEST(COleDocumentTest, ModifiedFlagFollowsTheItemsThatAreNotStatic)
{
    struct Case {
        OLE_OBJTYPE type;
        BOOL itemModified;
        BOOL expected;
    };
    // Only OT_STATIC is exempt: a modified static item leaves the flag alone, while one of unknown
    // type sets it just as an embedded or linked one does.
    const Case cases[] = {
        {OT_EMBEDDED, TRUE, TRUE},
        {OT_LINK, TRUE, TRUE},
        {OT_UNKNOWN, TRUE, TRUE},
        {OT_STATIC, TRUE, FALSE},
        {OT_EMBEDDED, FALSE, FALSE},
        {OT_LINK, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        CompoundDocument document;
        // An unmodified item stands first, so the update has to look past it to find the modified
        // one.
        new TestItem(&document, OT_EMBEDDED, FALSE);
        new TestItem(&document, c.type, c.itemModified);
        document.UpdateModifiedFlag();
        EXPECT_EQ(document.IsModified(), c.expected) << c.type << " " << c.itemModified;
        // An unmodified state of the items never clears the document's flag.
        document.SetModifiedFlag(TRUE);
        document.UpdateModifiedFlag();
        EXPECT_TRUE(document.IsModified());
    }
}

TEST(COleDocumentTest, BlankItemsAreFoundAndNotSaved)
{
    CompoundDocument document;
    auto* kept = new TestItem(&document);
    EXPECT_FALSE(document.HasBlankItems());
    auto* blank = new TestItem(&document);
    blank->blank = true;
    EXPECT_TRUE(document.HasBlankItems());

    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        // Serialize is called directly here, without OnSaveDocument, so the test itself must tell
        // the archive which document it serves.
        archive.m_pDocument = &document;
        document.Serialize(archive);
        // Closing flushes what the archive still buffers; the file may only be rewound and read
        // after that.
        archive.Close();
    }
    file.SeekToBegin();
    CompoundDocument loaded;
    CArchive archive(&file, CArchive::load);
    archive.m_pDocument = &loaded;
    loaded.Serialize(archive);
    const auto items = loaded.clientItems();
    // The stored count must leave out the blank item as well. A count of 2 with one item written
    // would send the load past the end of the data.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->m_dwItemNumber, kept->m_dwItemNumber);
}

TEST(COleDocumentTest, CommittingAnItemTakesOrDropsTheNewStorage)
{
    struct Case {
        bool needCommit;
        bool newStorage;
        BOOL success;
        bool takesNew;
    };
    // The third row is an item without a new storage: success must not replace the one it holds
    // with null.
    const Case cases[] = {
        {true, true, TRUE, true},
        {true, true, FALSE, false},
        {true, false, TRUE, false},
        {false, true, TRUE, false}, // nothing was saved: nothing changes
    };
    for (const Case& c : cases) {
        CompoundDocument document;
        auto* item = new TestItem(&document);
        IStorage* own = memoryStorage();
        IStorage* written = c.newStorage ? memoryStorage() : nullptr;
        item->m_lpStorage = own;
        item->m_lpNewStorage = written;
        item->m_bNeedCommit = c.needCommit;
        document.CommitItems(c.success);
        // The pointers are only compared, never used, because the storage that was not kept may
        // already be released.
        EXPECT_EQ(item->m_lpStorage, c.takesNew ? written : own);
        if (c.needCommit) {
            EXPECT_EQ(item->m_lpNewStorage, nullptr);
            // The mark goes after a failure too, so a later commit does not act on a save that is
            // over.
            EXPECT_FALSE(item->m_bNeedCommit);
        } else {
            EXPECT_EQ(item->m_lpNewStorage, written);
        }
    }
}

TEST(COleDocumentTest, ItemStorageIsReleasedAndReopenedByName)
{
    IStorage* root = memoryStorage();
    IStorage* embedding = nullptr;
    // Only the name for item number 2 exists in the root, so `second` finds its storage below and
    // `first`, number 1, does not.
    ASSERT_EQ(root->CreateStorage(u"Embedding 2", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                  &embedding),
        S_OK);
    // Substorages are opened exclusively, so this one has to be closed before the item can open it
    // by name.
    embedding->Release();

    CompoundDocument document;
    auto* first = new TestItem(&document);
    auto* second = new TestItem(&document);
    EXPECT_EQ(second->ReopenStorage(root), S_OK);
    ASSERT_NE(second->m_lpStorage, nullptr);
    EXPECT_EQ(second->ReopenStorage(root), S_OK); // open already: kept
    EXPECT_EQ(first->ReopenStorage(root), STG_E_FILENOTFOUND);
    EXPECT_EQ(first->m_lpStorage, nullptr);
    // With no parent the call reports an error instead of using the pointer.
    EXPECT_EQ(first->ReopenStorage(nullptr), E_POINTER);
    second->ReleaseStorage();
    EXPECT_EQ(second->m_lpStorage, nullptr);
    EXPECT_EQ(second->ReopenStorage(root), S_OK);
    EXPECT_NE(second->m_lpStorage, nullptr);
    EXPECT_EQ(second->IsLinkUpToDate(), S_OK);
    EXPECT_EQ(second->GetLinkUpdateOptions(), OLEUPDATE_ALWAYS);
    second->SetLinkUpdateOptions(OLEUPDATE_ONCALL);
    EXPECT_EQ(second->GetLinkUpdateOptions(), OLEUPDATE_ONCALL);
    document.DeleteContents(); // items release their storages
    // The test's own reference goes last, after the items have let go of what they opened inside
    // the root.
    root->Release();
}

class COleDocumentFileTest : public ::testing::Test {
protected:
    CString pathOf(const char* name) const { return CString::FromUtf8((folder.path() / name).string()); }

    // Members are destroyed in reverse order: the message sink and the strings are put back before
    // the folder goes. The documents are locals of the test bodies and are gone by then.
    TemporaryFolder folder;
    // Lets the documents find the framework's message texts, which the tests compare word for
    // word.
    ScopedFrameworkStrings strings;
    AnsweringSink boxes;
};

TEST_F(COleDocumentFileTest, CompoundFileKeepsTextAndItemsAcrossSaveAndOpen)
{
    const CString path = pathOf("report.cfb");
    {
        CompoundDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        ASSERT_NE(document.m_lpRootStg, nullptr); // a scratch compound file
        document.text = u"contents of the report";
        new TestItem(&document, OT_LINK);
        auto* later = new TestItem(&document, OT_STATIC);
        later->SetLinkUpdateOptions(OLEUPDATE_ONCALL);
        // Leaves a gap in the numbers on purpose. After loading, counting two items would suggest
        // 3 as the next number, while the highest number read gives 9 + 1 = 10.
        later->m_dwItemNumber = 9;
        document.SetModifiedFlag();
        ASSERT_TRUE(document.OnSaveDocument(path));
        EXPECT_FALSE(document.IsModified());
        EXPECT_TRUE(document.m_bSameAsLoad);
        EXPECT_TRUE(document.m_bRemember);
        // A save is in place when its path is the document's own, so the path must be set before
        // the next two saves. FALSE keeps it off the recent file list.
        document.SetPathName(path, FALSE);

        // Saving again in place goes through the same storage.
        document.text = u"changed in place";
        ASSERT_TRUE(document.OnSaveDocument(path));

        // A save in place that fails commits nothing.
        document.text = u"never committed";
        document.failAfterBytes = 70000;
        EXPECT_FALSE(document.OnSaveDocument(path));
        ASSERT_EQ(boxes.shown.size(), 1u);
        // Emptied so that the check after reopening sees only boxes shown by the open.
        boxes.shown.clear();
    }
    // Checked after the block has destroyed the document, which held the file's storage open until
    // then.
    EXPECT_EQ(StgIsStorageFile(path), S_OK);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"report.cfb"});

    CompoundDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    // Tells the three saves apart: the second was committed, and the third left no trace.
    EXPECT_EQ(opened.text, CString(u"changed in place"));
    const auto items = opened.clientItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->m_dwItemNumber, 1u);
    EXPECT_EQ(items[0]->GetType(), OT_LINK);
    EXPECT_EQ(items[1]->m_dwItemNumber, 9u);
    EXPECT_EQ(items[1]->GetType(), OT_STATIC);
    EXPECT_EQ(items[1]->GetLinkUpdateOptions(), OLEUPDATE_ONCALL);
    EXPECT_EQ(opened.m_dwNextItemNumber, 10u); // read-back numbers are not given again
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(boxes.shown.empty());

    // The stream is opened exclusively, which succeeds only if the document closed its own
    // "Contents" stream after loading.
    IStream* contents = nullptr;
    EXPECT_EQ(opened.m_lpRootStg->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &contents),
        S_OK);
    if (contents)
        contents->Release();
}

TEST_F(COleDocumentFileTest, SaveAsOverAnotherFileKeepsItWholeWhenTheSaveFails)
{
    const CString mine = pathOf("mine.cfb");
    const CString other = pathOf("other.cfb");
    {
        CompoundDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        document.text = u"the other file";
        ASSERT_TRUE(document.OnSaveDocument(other));
    }
    // Taken once the first document is gone, so these are the file's final bytes to compare with.
    const std::string before = readBytes(other.ToUtf8());

    CompoundDocument document;
    ASSERT_TRUE(document.OnNewDocument());
    document.text = u"my document";
    ASSERT_TRUE(document.OnSaveDocument(mine));
    document.SetPathName(mine, FALSE);
    IStorage* own = document.m_lpRootStg;

    document.failAfterBytes = 50000;
    document.SetModifiedFlag();
    EXPECT_FALSE(document.OnSaveDocument(other));
    // Compared byte for byte: the failed save must have done its writing somewhere other than in
    // this file.
    EXPECT_EQ(readBytes(other.ToUtf8()), before);
    // The half-written file is cleaned away as well.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"mine.cfb", "other.cfb"}));
    EXPECT_EQ(document.m_lpRootStg, own); // still on its own storage
    EXPECT_TRUE(document.IsModified());
    // The document must count as living in its old storage again, or the save to `mine` below
    // would not be one in place.
    EXPECT_TRUE(document.m_bSameAsLoad);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Failed to save document.");

    // The document still saves where it lives, and then as the other file.
    document.failAfterBytes = 0;
    document.text = u"saved after the failure";
    ASSERT_TRUE(document.OnSaveDocument(mine));
    ASSERT_TRUE(document.OnSaveDocument(other));
    CompoundDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(other));
    EXPECT_EQ(opened.text, CString(u"saved after the failure"));
}

TEST_F(COleDocumentFileTest, AFileBesideSwappedForALinkWhileSavingRedirectsNothing)
{
    const CString other = pathOf("other.cfb");
    const std::filesystem::path victim = folder.path() / "victim.txt";
    {
        CompoundDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        document.text = u"the other file";
        ASSERT_TRUE(document.OnSaveDocument(other));
    }
    const std::string before = readBytes(other.ToUtf8());
    writeBytes(victim, "v");

    CompoundDocument document;
    ASSERT_TRUE(document.OnNewDocument());
    document.text = u"my document";
    int swapped = 0;
    // At this moment the file beside the target exists but holds no text yet. The prefix is a dot,
    // the target's name and a dot, which picks out that file and neither the target nor the
    // victim.
    document.whileStoring = [&] { swapped += swapFilesBesideForLinks(folder.path(), ".other.cfb.", victim); };
    EXPECT_FALSE(document.OnSaveDocument(other));
    // Guards the test itself: with no file swapped, the checks below would prove nothing.
    EXPECT_EQ(swapped, 1);
    EXPECT_FALSE(std::filesystem::is_symlink(other.ToUtf8())) << "the link took the document's name";
    EXPECT_EQ(readBytes(other.ToUtf8()), before);
    EXPECT_EQ(readBytes(victim), "v");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"other.cfb", "victim.txt"}));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(COleDocumentFileTest, SaveCopyAsLeavesTheDocumentOnItsOwnStorage)
{
    const CString mine = pathOf("mine.cfb");
    const CString copy = pathOf("copy.cfb");
    CompoundDocument document;
    ASSERT_TRUE(document.OnNewDocument());
    document.text = u"copied";
    ASSERT_TRUE(document.OnSaveDocument(mine));
    document.SetPathName(mine, FALSE);
    IStorage* own = document.m_lpRootStg;
    document.SetModifiedFlag();
    // Asks for a copy. The request holds for a single save, which sets the member back to TRUE, as
    // checked below.
    document.m_bRemember = FALSE;
    ASSERT_TRUE(document.OnSaveDocument(copy));
    // A copy is written to a storage of its own and let go again; the document never moves over to
    // it.
    EXPECT_EQ(document.m_lpRootStg, own);
    EXPECT_TRUE(document.IsModified()); // the copy is not the document's file
    EXPECT_TRUE(document.m_bRemember);
    CompoundDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(copy));
    EXPECT_EQ(opened.text, CString(u"copied"));
}

TEST_F(COleDocumentFileTest, PlainFormAndConversionOfAPlainFile)
{
    const CString path = pathOf("plain.doc");
    {
        CompoundDocument plain(FALSE);
        plain.text = u"written plainly";
        new TestItem(&plain);
        ASSERT_TRUE(plain.OnSaveDocument(path));
        EXPECT_EQ(plain.m_lpRootStg, nullptr);
    }
    // S_FALSE means the file was found and is not a compound file; a missing file would give an
    // error code instead.
    EXPECT_EQ(StgIsStorageFile(path), S_FALSE);
    {
        CompoundDocument plain(FALSE);
        ASSERT_TRUE(plain.OnOpenDocument(path));
        EXPECT_EQ(plain.text, CString(u"written plainly"));
        EXPECT_EQ(plain.clientItems().size(), 1u);
    }
    // Opened as a compound document, the plain file's bytes become its
    // contents stream.
    CompoundDocument converted;
    ASSERT_TRUE(converted.OnOpenDocument(path));
    EXPECT_EQ(converted.text, CString(u"written plainly"));
    // No save was asked for: opening alone has already turned the file on disk into a compound
    // one.
    EXPECT_EQ(StgIsStorageFile(path), S_OK);
}

TEST_F(COleDocumentFileTest, DamagedContentsFailTheOpenWithAReport)
{
    struct Case {
        const char* name;
        std::string contents;
    };
    // Text "x", item count 1, a new class tag for COleClientItem, then the
    // item's number, type and update options.
    std::string item = std::string("\xFF\xFE\xFF\x01x\x00", 6) + std::string("\x01\x00\x00\x00", 4)
        + std::string("\xFF\xFF\x01\x00\x0E\x00", 6) + "COleClientItem";
    // Lengths are passed because the bytes contain zeros, where a plain C string would end. The
    // class name is a separate literal, since its leading C is a hex digit and would be swallowed
    // by the \x00 before it.
    const Case cases[] = {
        {"item type out of range", item + std::string("\x01\x00\x00\x00\x09\x00\x01\x00", 8)},
        {"update options unknown", item + std::string("\x01\x00\x00\x00\x02\x00\x02\x00", 8)},
        {"cut inside the item", item + std::string("\x01\x00", 2)},
        {"count past the data", std::string("\xFF\xFE\xFF\x01x\x00", 6) + std::string("\xFF\xFF\xFF\x7F", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = pathOf("damaged.cfb");
        {
            IStorage* storage = nullptr;
            // The compound file itself is sound and only the bytes in its stream are damaged, so
            // the open gets as far as reading the contents before it fails. STGM_CREATE replaces
            // the file of the previous case.
            ASSERT_EQ(StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
            IStream* stream = nullptr;
            ASSERT_EQ(storage->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                          &stream),
                S_OK);
            ASSERT_EQ(stream->Write(c.contents.data(), static_cast<ULONG>(c.contents.size()), nullptr), S_OK);
            stream->Release();
            ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
            // The file was created for exclusive use and must be let go before the document can
            // open it.
            storage->Release();
        }
        boxes.shown.clear();
        CompoundDocument document;
        EXPECT_FALSE(document.OnOpenDocument(path));
        // A failed open leaves nothing half-read behind: items already made are gone, and so is
        // the storage.
        EXPECT_TRUE(document.clientItems().empty());
        EXPECT_EQ(document.m_lpRootStg, nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, u"Unexpected file format.");
    }
}

TEST_F(COleDocumentFileTest, WithoutAPathTheHeldStorageIsUsedAndFailuresThrow)
{
    IStorage* root = memoryStorage();
    CompoundDocument document;
    document.m_bEmbedded = TRUE;
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.m_lpRootStg, nullptr); // embedded: the container gives the storage
    // Hands the document the test's only reference. The second document is given one of its own
    // through AddRef, so each can release the root independently.
    document.m_lpRootStg = root;
    document.text = u"in the container";
    ASSERT_TRUE(document.OnSaveDocument(nullptr));

    CompoundDocument loaded;
    root->AddRef();
    loaded.m_lpRootStg = root;
    ASSERT_TRUE(loaded.OnOpenDocument(nullptr));
    EXPECT_EQ(loaded.text, CString(u"in the container"));

    document.failAfterBytes = 10;
    // Without a path the failure goes to the caller as an exception, and no box is shown.
    EXPECT_THROW((void)document.OnSaveDocument(nullptr), CArchiveException);
    EXPECT_TRUE(document.m_bSameAsLoad);
    EXPECT_TRUE(boxes.shown.empty());

    CompoundDocument none;
    // A document that was never given a storage reports that by throwing, for saving and loading
    // alike.
    EXPECT_THROW(none.SaveToStorage(), COleException);
    EXPECT_THROW(none.LoadFromStorage(), COleException);
}

} // namespace
