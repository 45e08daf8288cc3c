// Storage objects: creating, opening, destroying, renaming, enumerating,
// copying and moving elements, and the checks on names and modes.
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

// Each test gets a new fixture object, so it starts from an empty root in a byte array of its own
// and can reuse short names such as "s" or "f" without meeting another test's elements.
class StorageTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use root without
    // checking it.
    void SetUp() override
    {
        bytes = MemoryHolding({});
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), CreateReadWrite, 0, root.out()), S_OK);
    }

    // Lists the direct children in the order the enumerator gives them. Nothing is sorted here, so
    // comparing the result with a vector checks the order as well as the names.
    std::vector<std::u16string> names(IStorage* storage)
    {
        std::vector<std::u16string> found;
        Ref<IEnumSTATSTG> elements;
        EXPECT_EQ(storage->EnumElements(0, nullptr, 0, elements.out()), S_OK);
        STATSTG stat;
        // A null count is allowed because one element is requested at a time. The loop ends on
        // S_FALSE at the end, and equally on an error code.
        while (elements->Next(1, &stat, nullptr) == S_OK) {
            found.push_back(stat.pwcsName);
            // The enumerator hands over a name allocated with the task allocator. The vector has
            // copied it by now, so it can be freed.
            CoTaskMemFree(stat.pwcsName);
        }
        return found;
    }

    // Declared before root so that it is destroyed after it: members go in reverse order, and the
    // storage is released before this holder of its bytes.
    Ref<ILockBytes> bytes;
    Ref<IStorage> root;
};

// One expected result serves both calls in the test, since streams and storages follow the same
// name rules.
struct NameCase {
    const char16_t* name;
    HRESULT expected;
};

class ElementNameCheckTest : public StorageTest, public ::testing::WithParamInterface<NameCase> {};

// For a good name the second call meets the stream just created, which is still held open.
// CreateReadWrite contains STGM_CREATE, so the storage must replace it and return S_OK, not report
// a duplicate or a sharing conflict.
TEST_P(ElementNameCheckTest, CreateChecksTheName)
{
    Ref<IStream> stream;
    EXPECT_EQ(root->CreateStream(GetParam().name, CreateReadWrite, 0, 0, stream.out()), GetParam().expected);
    Ref<IStorage> storage;
    EXPECT_EQ(root->CreateStorage(GetParam().name, CreateReadWrite, 0, 0, storage.out()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ElementNameCheckTest,
    ::testing::Values(NameCase{u"Contents", S_OK}, NameCase{u"\x05SummaryInformation", S_OK},
        NameCase{u"A name of thirty-one characters", S_OK}, NameCase{u"A name of thirty-two characters.", STG_E_INVALIDNAME},
        NameCase{u"", STG_E_INVALIDNAME}, NameCase{u"a/b", STG_E_INVALIDNAME}, NameCase{u"a\\b", STG_E_INVALIDNAME},
        NameCase{u"a:b", STG_E_INVALIDNAME}, NameCase{u"a!b", STG_E_INVALIDNAME}, NameCase{nullptr, STG_E_INVALIDPOINTER}));

// Streams and storages have separate results because STGM_TRANSACTED is refused for a stream and
// accepted for a storage.
struct ModeCase {
    DWORD mode;
    HRESULT stream;
    HRESULT storage;
};

class ChildModeTest : public StorageTest, public ::testing::WithParamInterface<ModeCase> {};

// The two elements have different names on purpose. One case lacks STGM_CREATE, and with a shared
// name its second call would fail with STG_E_FILEALREADYEXISTS whatever the mode check said.
TEST_P(ChildModeTest, CreateChecksTheMode)
{
    Ref<IStream> stream;
    EXPECT_EQ(root->CreateStream(u"s", GetParam().mode, 0, 0, stream.out()), GetParam().stream);
    Ref<IStorage> storage;
    EXPECT_EQ(root->CreateStorage(u"t", GetParam().mode, 0, 0, storage.out()), GetParam().storage);
}

// Children must be opened with STGM_SHARE_EXCLUSIVE, so both another share mode and a missing one
// are invalid flags. The access values are 0, 1 and 2, which makes 3 invalid too.
// STGM_DELETEONRELEASE is told apart by its own error code.
INSTANTIATE_TEST_SUITE_P(Modes, ChildModeTest,
    ::testing::Values(ModeCase{CreateReadWrite, S_OK, S_OK},
        ModeCase{STGM_READWRITE | STGM_SHARE_EXCLUSIVE, S_OK, S_OK},
        ModeCase{CreateReadWrite | STGM_TRANSACTED, STG_E_INVALIDFLAG, S_OK},
        ModeCase{STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG, STG_E_INVALIDFLAG},
        ModeCase{STGM_CREATE | STGM_READWRITE, STG_E_INVALIDFLAG, STG_E_INVALIDFLAG},
        ModeCase{CreateReadWrite | STGM_DELETEONRELEASE, STG_E_INVALIDFUNCTION, STG_E_INVALIDFUNCTION},
        ModeCase{STGM_CREATE | 3 | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG, STG_E_INVALIDFLAG},
        ModeCase{CreateReadWrite | 0x80000000u, STG_E_INVALIDFLAG, STG_E_INVALIDFLAG}));

// Names are compared without case, so "Name", "name" and "NAME" are one element. Without
// STGM_CREATE neither kind of element may take the place of the existing stream.
TEST_F(StorageTest, CreatingOverAnExistingElementNeedsTheCreateFlag)
{
    ASSERT_EQ(WriteStream(root.get(), u"Name", "old"), S_OK);
    Ref<IStream> stream;
    EXPECT_EQ(root->CreateStream(u"name", ReadWriteExclusive, 0, 0, stream.out()), STG_E_FILEALREADYEXISTS);
    Ref<IStorage> storage;
    EXPECT_EQ(root->CreateStorage(u"NAME", ReadWriteExclusive, 0, 0, storage.out()), STG_E_FILEALREADYEXISTS);
    // With it, a storage takes the stream's place.
    ASSERT_EQ(root->CreateStorage(u"NAME", CreateReadWrite, 0, 0, storage.out()), S_OK);
    // Released so that the storage can be opened again below; while this holder is alive a second
    // open would be refused.
    storage.reset();
    // A single entry in the new spelling shows that the old stream was removed, not kept beside
    // the storage.
    EXPECT_EQ(names(root.get()), std::vector<std::u16string>{u"NAME"});
    STATSTG stat;
    Ref<IStorage> opened = OpenStorage(root.get(), u"name");
    ASSERT_EQ(opened->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, STGTY_STORAGE);
}

// Lookup ignores case but not the kind of element: asking for a stream as a storage, or the
// reverse, reports that nothing was found.
TEST_F(StorageTest, OpeningFindsNamesWithoutCase)
{
    ASSERT_EQ(WriteStream(root.get(), u"Contents", "data"), S_OK);
    EXPECT_EQ(ReadStream(root.get(), u"CONTENTS"), "data");
    Ref<IStream> stream;
    EXPECT_EQ(root->OpenStream(u"Missing", nullptr, ReadWriteExclusive, 0, stream.out()), STG_E_FILENOTFOUND);
    Ref<IStorage> storage;
    EXPECT_EQ(root->OpenStorage(u"Contents", nullptr, ReadWriteExclusive, nullptr, 0, storage.out()),
        STG_E_FILENOTFOUND);
    // The folder is closed again at once, so the failure on the next line can come only from its
    // kind and not from it being open.
    CreateStorage(root.get(), u"Folder").reset();
    EXPECT_EQ(root->OpenStream(u"folder", nullptr, ReadWriteExclusive, 0, stream.out()), STG_E_FILENOTFOUND);
    // CreateReadWrite carries STGM_CREATE, which is a flag for creating and is refused when
    // opening, even though the stream exists.
    EXPECT_EQ(root->OpenStream(u"Contents", nullptr, CreateReadWrite, 0, stream.out()), STG_E_INVALIDFLAG);
}

// Exclusive sharing applies within one parent storage: a second open fails even if it asks just to
// read, and succeeds once the first holder is released.
TEST_F(StorageTest, AnElementOpensOnceAtATime)
{
    ASSERT_EQ(WriteStream(root.get(), u"s", "x"), S_OK);
    Ref<IStream> first;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, ReadWriteExclusive, 0, first.out()), S_OK);
    Ref<IStream> second;
    EXPECT_EQ(root->OpenStream(u"s", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, second.out()), STG_E_ACCESSDENIED);
    first.reset();
    EXPECT_EQ(root->OpenStream(u"s", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, second.out()), S_OK);

    // The holder returned by creation counts as an open one, so the storage cannot be opened a
    // second time either.
    Ref<IStorage> folder = CreateStorage(root.get(), u"f");
    Ref<IStorage> again;
    EXPECT_EQ(root->OpenStorage(u"f", nullptr, ReadWriteExclusive, nullptr, 0, again.out()), STG_E_ACCESSDENIED);
}

// The contents are written while the folder is writable. It is then released and opened read-only,
// because the two holders could not exist together.
TEST_F(StorageTest, ChildrenGetNoMoreAccessThanTheirStorage)
{
    Ref<IStorage> folder = CreateStorage(root.get(), u"f");
    ASSERT_EQ(WriteStream(folder.get(), u"s", "x"), S_OK);
    folder.reset();
    Ref<IStorage> readOnly = OpenStorage(root.get(), u"f", STGM_READ | STGM_SHARE_EXCLUSIVE);
    Ref<IStream> stream;
    EXPECT_EQ(readOnly->OpenStream(u"s", nullptr, ReadWriteExclusive, 0, stream.out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->CreateStream(u"t", CreateReadWrite, 0, 0, stream.out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->DestroyElement(u"s"), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->RenameElement(u"s", u"t"), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->SetClass(CLSID{}), STG_E_ACCESSDENIED);
    // Reading "s" under its old name comes last, so it also proves that the refused destroy and
    // rename changed nothing.
    EXPECT_EQ(readOnly->OpenStream(u"s", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out()), S_OK);
}

// Three nested objects stay open while their common ancestor is destroyed. Destroying is not
// blocked by them, unlike renaming an open element; they are cut off and answer STG_E_REVERTED.
TEST_F(StorageTest, DestroyRemovesTheSubtreeAndRevertsOpenObjects)
{
    Ref<IStorage> folder = CreateStorage(root.get(), u"f");
    Ref<IStorage> inner = CreateStorage(folder.get(), u"inner");
    Ref<IStream> stream;
    ASSERT_EQ(inner->CreateStream(u"s", CreateReadWrite, 0, 0, stream.out()), S_OK);
    ASSERT_EQ(stream->Write("data", 4, nullptr), S_OK);
    ASSERT_EQ(WriteStream(root.get(), u"kept", Pattern(5000, 1)), S_OK);

    ASSERT_EQ(root->DestroyElement(u"F"), S_OK);
    // This check has to precede the next one, whose stream.out() releases the held stream before
    // CreateStream runs.
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(inner->CreateStream(u"t", CreateReadWrite, 0, 0, stream.out()), STG_E_REVERTED);
    EXPECT_EQ(folder->Commit(STGC_DEFAULT), STG_E_REVERTED);
    EXPECT_EQ(root->DestroyElement(u"f"), STG_E_FILENOTFOUND);
    EXPECT_EQ(names(root.get()), std::vector<std::u16string>{u"kept"});
    // The sibling is read back in full to show that freeing the subtree's space did not touch
    // space still in use.
    EXPECT_EQ(ReadStream(root.get(), u"kept"), Pattern(5000, 1));
}

// Renaming changes the name alone. It never replaces another element, and it is refused while the
// element is open.
TEST_F(StorageTest, RenameKeepsTheContents)
{
    ASSERT_EQ(WriteStream(root.get(), u"old", Pattern(300, 2)), S_OK);
    ASSERT_EQ(WriteStream(root.get(), u"other", "o"), S_OK);
    EXPECT_EQ(root->RenameElement(u"old", u"other"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->RenameElement(u"missing", u"x"), STG_E_FILENOTFOUND);
    ASSERT_EQ(root->RenameElement(u"old", u"new"), S_OK);
    // A change of case only must not be taken for a clash of the element with itself.
    ASSERT_EQ(root->RenameElement(u"new", u"NEW"), S_OK);
    // "NEW" comes before "other" because shorter names sort first.
    EXPECT_EQ(names(root.get()), (std::vector<std::u16string>{u"NEW", u"other"}));
    EXPECT_EQ(ReadStream(root.get(), u"new"), Pattern(300, 2));
    Ref<IStream> open;
    ASSERT_EQ(root->OpenStream(u"other", nullptr, ReadWriteExclusive, 0, open.out()), S_OK);
    EXPECT_EQ(root->RenameElement(u"other", u"third"), STG_E_ACCESSDENIED);
}

// The elements are created in mixed order, so the result cannot simply repeat the order of
// creation.
TEST_F(StorageTest, EnumerationFollowsTheDirectoryOrder)
{
    for (const char16_t* name : {u"b", u"Zzz", u"aa", u"A", u"Ab", u"c", u"\u00e9t\u00e9", u"\u00c9T"})
        ASSERT_EQ(WriteStream(root.get(), name, "x"), S_OK);
    EXPECT_EQ(names(root.get()),
        (std::vector<std::u16string>{u"A", u"b", u"c", u"aa", u"Ab", u"\u00c9T", u"Zzz", u"\u00e9t\u00e9"}));
}

TEST_F(StorageTest, EnumeratorsStepSkipResetAndClone)
{
    // Only "c" gets contents, three bytes, so the size reported for it further down cannot be
    // confused with that of a neighbour.
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"})
        ASSERT_EQ(WriteStream(root.get(), name, name == std::u16string(u"c") ? "ccc" : ""), S_OK);
    Ref<IEnumSTATSTG> elements;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, elements.out()), S_OK);
    STATSTG stats[3];
    ULONG fetched = 0;
    ASSERT_EQ(elements->Next(3, stats, &fetched), S_OK);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(std::u16string(stats[2].pwcsName), u"c");
    EXPECT_EQ(stats[2].cbSize.QuadPart, 3u);
    for (STATSTG& stat : stats)
        CoTaskMemFree(stat.pwcsName);
    Ref<IEnumSTATSTG> clone;
    // The clone starts where the original stands, after a, b and c, and moves on its own from
    // there.
    ASSERT_EQ(elements->Clone(clone.out()), S_OK);
    // Two elements are left, so skipping five reports S_FALSE and leaves the enumerator at the
    // end, where Next returns nothing.
    EXPECT_EQ(elements->Skip(5), S_FALSE);
    EXPECT_EQ(elements->Next(1, stats, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    // Asking for three with d and e left gives S_FALSE but still fills two entries. Just those two
    // names may be freed.
    ASSERT_EQ(clone->Next(3, stats, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(std::u16string(stats[0].pwcsName), u"d");
    CoTaskMemFree(stats[0].pwcsName);
    CoTaskMemFree(stats[1].pwcsName);
    ASSERT_EQ(elements->Reset(), S_OK);
    ASSERT_EQ(elements->Next(1, stats, nullptr), S_OK);
    EXPECT_EQ(std::u16string(stats[0].pwcsName), u"a");
    CoTaskMemFree(stats[0].pwcsName);
    // The count may be null only when a single element is requested, since otherwise a caller
    // could not tell how many entries were filled.
    EXPECT_EQ(elements->Next(2, stats, nullptr), STG_E_INVALIDPOINTER);
}

// Copying merges into the target: same-named elements are replaced, the target's other elements
// stay, and excluded ones are left out.
TEST_F(StorageTest, CopyToAnotherFileHonoursExclusions)
{
    Tree tree;
    tree["keep"] = Pattern(100, 1);
    tree["skip me"] = Pattern(100, 2);
    // Indexing the map is enough to insert the key with empty contents, which is how a tree notes
    // a storage.
    tree["folder/"];
    tree["folder/inner"] = Pattern(9000, 3);
    tree["folder/sub/"];
    tree["folder/sub/leaf"] = "leaf";
    BuildTree(root.get(), tree);
    const CLSID folderClass = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    {
        // A Tree records names and bytes but no class, so the class is set by hand here and
        // checked separately after the copy.
        Ref<IStorage> folder = OpenStorage(root.get(), u"folder");
        ASSERT_EQ(folder->SetClass(folderClass), S_OK);
    }

    Ref<ILockBytes> otherBytes = MemoryHolding({});
    Ref<IStorage> other;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(otherBytes.get(), CreateReadWrite, 0, other.out()), S_OK);
    ASSERT_EQ(WriteStream(other.get(), u"keep", "to be replaced"), S_OK);
    ASSERT_EQ(WriteStream(other.get(), u"theirs", "kept"), S_OK);
    // Spelled in another case than the element to show that exclusion ignores case. It is a
    // writable array because the exclusion list takes non-const pointers.
    OLECHAR skipName[] = u"Skip Me";
    // The list has no count, so a null pointer must end it.
    OLECHAR* exclude[] = {skipName, nullptr};
    ASSERT_EQ(root->CopyTo(0, nullptr, exclude, other.get()), S_OK);
    Tree expected = tree;
    expected.erase("skip me");
    expected["theirs"] = "kept";
    EXPECT_SAME_TREE(expected, TreeOf(other.get()));
    Ref<IStorage> copied = OpenStorage(other.get(), u"folder");
    STATSTG stat;
    ASSERT_EQ(copied->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.clsid, folderClass);
    copied.reset();

    // Without streams only the storages and what is below them come over.
    Ref<IStorage> third;
    Ref<ILockBytes> thirdBytes = MemoryHolding({});
    ASSERT_EQ(StgCreateDocfileOnILockBytes(thirdBytes.get(), CreateReadWrite, 0, third.out()), S_OK);
    // Excluding IID_IStream leaves out the streams directly in the source. Streams deeper down,
    // such as "folder/inner", are still copied as part of their storage.
    ASSERT_EQ(root->CopyTo(1, &IID_IStream, nullptr, third.get()), S_OK);
    Tree storagesOnly = tree;
    storagesOnly.erase("keep");
    storagesOnly.erase("skip me");
    EXPECT_SAME_TREE(storagesOnly, TreeOf(third.get()));
}

// The two streams lie on either side of the 4096-byte mini-stream cutoff, so both ways of keeping
// stream data are copied inside one file.
TEST_F(StorageTest, CopyWithinOneFile)
{
    Ref<IStorage> source = CreateStorage(root.get(), u"source");
    ASSERT_EQ(WriteStream(source.get(), u"a", Pattern(5000, 1)), S_OK);
    ASSERT_EQ(WriteStream(source.get(), u"b", Pattern(50, 2)), S_OK);
    Ref<IStorage> inner = CreateStorage(source.get(), u"inner");
    inner.reset();
    Ref<IStorage> target = CreateStorage(root.get(), u"target");
    ASSERT_EQ(source->CopyTo(0, nullptr, nullptr, target.get()), S_OK);
    EXPECT_EQ(ReadStream(target.get(), u"a"), Pattern(5000, 1));
    EXPECT_EQ(ReadStream(target.get(), u"b"), Pattern(50, 2));
    inner = OpenStorage(source.get(), u"inner");
    // A target inside the source would make the copy feed on its own output, so it is refused, as
    // is copying a storage onto itself.
    EXPECT_EQ(source->CopyTo(0, nullptr, nullptr, inner.get()), STG_E_ACCESSDENIED);
    EXPECT_EQ(source->CopyTo(0, nullptr, nullptr, source.get()), STG_E_ACCESSDENIED);
}

TEST_F(StorageTest, MoveElementToMovesOrCopies)
{
    ASSERT_EQ(WriteStream(root.get(), u"stream", Pattern(6000, 1)), S_OK);
    Ref<IStorage> folder = CreateStorage(root.get(), u"folder");
    ASSERT_EQ(WriteStream(folder.get(), u"inside", "in"), S_OK);
    Ref<IStorage> target = CreateStorage(root.get(), u"target");
    folder.reset();
    ASSERT_EQ(root->MoveElementTo(u"stream", target.get(), u"moved", STGMOVE_MOVE), S_OK);
    ASSERT_EQ(root->MoveElementTo(u"folder", target.get(), u"copied", STGMOVE_COPY), S_OK);
    // The first move already put "moved" in the target. Unlike CopyTo, which replaces elements of
    // the same name, this call refuses.
    EXPECT_EQ(root->MoveElementTo(u"folder", target.get(), u"moved", STGMOVE_COPY), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->MoveElementTo(u"folder", target.get(), u"x", 7), STG_E_INVALIDFLAG);
    // The moved stream has left the root, while the folder is still there because it was copied.
    EXPECT_EQ(names(root.get()), (std::vector<std::u16string>{u"folder", u"target"}));
    Tree expected;
    expected["moved"] = Pattern(6000, 1);
    expected["copied/"];
    expected["copied/inside"] = "in";
    // Comparing the whole target also shows that the refused calls left no partial element such as
    // "x".
    EXPECT_SAME_TREE(expected, TreeOf(target.get()));
}

// A stream goes on working after the storage it was created from is released, but not after the
// root is.
TEST_F(StorageTest, ChildrenOutliveTheirDirectParent)
{
    Ref<IStorage> folder = CreateStorage(root.get(), u"f");
    Ref<IStream> stream;
    ASSERT_EQ(folder->CreateStream(u"s", CreateReadWrite, 0, 0, stream.out()), S_OK);
    folder.reset();
    ASSERT_EQ(stream->Write("late", 4, nullptr), S_OK);
    // Closed so that ReadStream can open the same element exclusively.
    stream.reset();
    folder = OpenStorage(root.get(), u"f");
    EXPECT_EQ(ReadStream(folder.get(), u"s"), "late");
    // Releasing the root leaves nothing usable.
    ASSERT_EQ(folder->CreateStream(u"t", CreateReadWrite, 0, 0, stream.out()), S_OK);
    // Releasing the root cuts off both the stream and the storage still held below it.
    root.reset();
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(folder->DestroyElement(u"s"), STG_E_REVERTED);
}

// Arguments are checked before elements are looked up: "s" was never created, yet opening it with
// a reserved pointer reports the bad parameter and not a missing element.
TEST_F(StorageTest, ReservedArgumentsMustBeEmpty)
{
    Ref<IStream> stream;
    EXPECT_EQ(root->CreateStream(u"s", CreateReadWrite, 1, 0, stream.out()), STG_E_INVALIDPARAMETER);
    int dummy = 0;
    EXPECT_EQ(root->OpenStream(u"s", &dummy, ReadWriteExclusive, 0, stream.out()), STG_E_INVALIDPARAMETER);
    Ref<IEnumSTATSTG> elements;
    EXPECT_EQ(root->EnumElements(1, nullptr, 0, elements.out()), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(root->CreateStream(u"s", CreateReadWrite, 0, 0, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(root->Commit(0x100), STG_E_INVALIDFLAG);
}

} // namespace
