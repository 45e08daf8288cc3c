/*
 * Runs CSArchive over memory files: values and objects are written, the bytes are read back in the
 * same order, and statuses, values and live object counts are compared. Small record classes
 * return the first nonzero status they meet, so a failure deep inside a nested record reaches the
 * outermost read. Byte sequences composed by hand stand for damaged streams. Later tests attach a
 * document with side streams to the main archive, and a last group checks helpers that set and
 * clear bits. The order of reads matters throughout, because a back-reference names an object by
 * its place among those already seen.
 */
#include "foundation/object/CSArchive.h"

#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/mfc/files/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// An archive status is a base plus the framework's cause, so a test can demand one exact cause and
// not just any failure.
constexpr uint32_t kEndOfFile = Status::ArchiveExceptionBase + CArchiveException::endOfFile;
constexpr uint32_t kBadIndex = Status::ArchiveExceptionBase + CArchiveException::badIndex;
constexpr uint32_t kBadClass = Status::ArchiveExceptionBase + CArchiveException::badClass;
constexpr uint32_t kBadSchema = Status::ArchiveExceptionBase + CArchiveException::badSchema;

// A legacy record: the version word 0x500, then a long, a string, a double,
// a rectangle and a boolean byte. Counts the fields it reads.
class LegacyLeaf : public CSObject {
    DECLARE_SERIAL(LegacyLeaf)
public:
    // The constructor and destructor keep a count of living leaves. A test notes it before loading
    // and compares afterwards: a higher value means a leak, a lower one a deletion too many.
    LegacyLeaf() { ++live; }
    ~LegacyLeaf() override { --live; }

    // The storing and loading branches must keep the same field order and widths, because the
    // fields carry no tags or lengths that could resynchronise a reader. A failure returns at once
    // and leaves the fields read so far changed.
    uint32_t serialize(CSArchive& archive) override
    {
        // The base class adds no bytes of its own: the records composed by hand below put the
        // version word directly behind the class record.
        if (uint32_t status = CSObject::serialize(archive))
            return status;
        if (archive.IsStoring()) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
                return status;
            if (uint32_t status = archive.writeLongSafe(value))
                return status;
            if (uint32_t status = archive.writeStringSafe(name))
                return status;
            if (uint32_t status = archive.writeDoubleSafe(ratio))
                return status;
            if (uint32_t status = archive.writeRectSafe(bounds))
                return status;
            return archive.writeByteSafe(flag ? 1 : 0);
        }
        uint16_t version = 0;
        if (uint32_t status = archive.readWordSafe(version))
            return status;
        // The version is checked before any member is touched, so a refused record leaves the
        // defaults in place and fieldsRead unchanged.
        if (version != 0x500)
            return ReportError(Status::BadVersion);
        // The counter goes up before each read, so a field whose read fails is counted too. A
        // complete leaf adds five, a refused version adds none.
        ++fieldsRead;
        if (uint32_t status = archive.readLongSafe(value))
            return status;
        ++fieldsRead;
        if (uint32_t status = archive.readStringSafe(name))
            return status;
        ++fieldsRead;
        if (uint32_t status = archive.readDoubleSafe(ratio))
            return status;
        ++fieldsRead;
        if (uint32_t status = archive.readRectSafe(bounds))
            return status;
        ++fieldsRead;
        return archive.readByteSafe(flag);
    }

    // Both counters are shared by all leaves and outlast a test, so tests compare against a noted
    // value or reset them first.
    static inline int live = 0;
    static inline int fieldsRead = 0;
    int32_t value = 0;
    CString name;
    double ratio = 0;
    RECT bounds;
    bool flag = false;
};
IMPLEMENT_SERIAL(LegacyLeaf, CSObject, 0)

// A record that owns one leaf, read by its run-time class.
class LegacyNode : public CSObject {
    DECLARE_SERIAL(LegacyNode)
public:
    // The node stores its version, its title and then its leaf as a full object record. A null
    // leaf is written as a null object and comes back as a null pointer.
    uint32_t serialize(CSArchive& archive) override
    {
        if (archive.IsStoring()) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
                return status;
            if (uint32_t status = archive.writeStringSafe(title))
                return status;
            // The archive gets a plain pointer for the duration of the store, and the node stays
            // the owner.
            return archive.writeObjectSafe(leaf.get());
        }
        uint16_t version = 0;
        if (uint32_t status = archive.readWordSafe(version))
            return status;
        if (version != 0x500)
            return ReportError(Status::BadVersion);
        if (uint32_t status = archive.readStringSafe(title))
            return status;
        CObject* object = nullptr;
        uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), object);
        // Ownership is taken before the status is returned, so an early exit cannot lose the leaf.
        // The static_cast relies on the class passed to readObjectSafe, which refuses an object of
        // another class.
        leaf.reset(static_cast<LegacyLeaf*>(object));
        return status;
    }

    CString title;
    std::unique_ptr<LegacyLeaf> leaf;
};
IMPLEMENT_SERIAL(LegacyNode, CSObject, 0)

// A leaf's fields after its version word: the long 5, an empty 8-bit
// string, the double 0, an empty rectangle and false.
std::vector<BYTE> leafFields()
{
    // These are 4 + 1 + 8 + 16 + 1 = 30 bytes. The single zero byte is a string length of 0, and
    // the four dwords are the sides of the rectangle. The order must follow LegacyLeaf::serialize.
    return ArchiveBytes().dword(5).byte(0).qword(0).dword(0).dword(0).dword(0).dword(0).byte(0);
}

// Supports only loading.
class LoadOnlyRecord : public CSObject {
    DECLARE_SERIAL(LoadOnlyRecord)
public:
    uint32_t serialize(CSArchive& archive) override
    {
        // Refusing here gives the store a status that writeObjectSafe passes on to its caller.
        if (archive.IsStoring())
            return ReportError(Status::NotSupported);
        return Status::Ok;
    }
};
IMPLEMENT_SERIAL(LoadOnlyRecord, CSObject, 0)

// Fails with a given status, recorded with a detail or not at all.
class FailingRecord : public CSObject {
public:
    uint32_t serialize(CSArchive&) override
    {
        // Both ways return the same status. The difference is whether an error record with a
        // detail exists by the time the status is turned into an exception.
        return recorded ? ReportError(status, 0, u"recorded detail") : status;
    }
    uint32_t status = Status::BadVersion;
    bool recorded = false;
};

// Deletes every distinct object read from an archive.
struct OwnedObjects {
    // A back-reference can deliver the same pointer twice. Holding the pointers in a set means
    // that each object is deleted once.
    ~OwnedObjects()
    {
        for (CObject* each : objects)
            delete each;
    }
    // Null passes through without being kept, so a caller may hand over the result of a failed
    // read before looking at its status.
    template <typename T> T* take(T* object)
    {
        if (object)
            objects.insert(object);
        return object;
    }
    std::set<CObject*> objects;
};

// The module is a member so that it is built before each test body and outlives the archives and
// errors used in it.
class CSArchiveTest : public ::testing::Test {
protected:
    // Returns the bytes the callback wrote. An ASSERT inside the callback leaves only the
    // callback, so the rest of the test still runs.
    std::vector<BYTE> stored(const std::function<void(CSArchive&)>& write)
    {
        CMemFile file;
        CSArchive archive(&file, CArchive::store);
        write(archive);
        // The archive buffers its output, so it must be closed before the file is copied.
        // Otherwise the last bytes would be missing from the result.
        archive.Close();
        return contentsOf(file);
    }

    // Runs the callback over the given bytes. The archive lives until this method returns, while
    // the objects the callback reads belong to the callback.
    void loaded(const std::vector<BYTE>& bytes, const std::function<void(CSArchive&)>& read)
    {
        FixedMemFile file(bytes);
        CSArchive archive(&file, CArchive::load);
        read(archive);
    }

    TestModule m_module;
};

TEST_F(CSArchiveTest, SafePrimitivesRoundTrip)
{
    // The values sit near sign and width limits, and the reads below must follow the same order,
    // since nothing in the stream tells one type from another.
    const std::vector<BYTE> bytes = stored([](CSArchive& archive) {
        EXPECT_EQ(archive.writeByteSafe(0xC3), 0u);
        // This byte is 0xFE in the stream and is read back below as a boolean, where any nonzero
        // byte counts as true.
        EXPECT_EQ(archive.writeCharSafe(-2), 0u);
        EXPECT_EQ(archive.writeShortSafe(-300), 0u);
        EXPECT_EQ(archive.writeWordSafe(static_cast<uint16_t>(0xBEEF)), 0u);
        EXPECT_EQ(archive.writeWordSafe(static_cast<int32_t>(0x12345)), 0u); // the low 16 bits
        // Stored as 0xFFFE and read back by readShortAsLongSafe, which has to extend the sign: the
        // result is -2, not 65534.
        EXPECT_EQ(archive.writeShortSafe(-2), 0u);
        EXPECT_EQ(archive.writeLongSafe(-70000), 0u);
        EXPECT_EQ(archive.writeDwordSafe(0xFEDCBA98), 0u);
        // The fraction .375 is 3/8 and has an exact binary form, so the comparison after reading
        // can ask for equality.
        EXPECT_EQ(archive.writeDoubleSafe(-12.375), 0u);
        EXPECT_EQ(archive.writePointSafe(POINT{-1, 2}), 0u);
        // A pair has the layout of a SIZE: the first value comes back as cx and the second as cy.
        EXPECT_EQ(archive.writePairSafe(30, 40), 0u);
        EXPECT_EQ(archive.writeRectSafe(RECT{1, -2, 3, -4}), 0u);
        EXPECT_EQ(archive.writeStringSafe(u"text \u00FC"), 0u);
    });
    loaded(bytes, [](CSArchive& archive) {
        uint8_t byte = 0;
        bool flag = false;
        int16_t shortValue = 0;
        uint16_t word = 0;
        uint16_t lowWord = 0;
        int32_t widened = 0;
        int32_t longValue = 0;
        uint32_t dword = 0;
        double number = 0;
        POINT point;
        SIZE size;
        RECT rect;
        CString text;
        EXPECT_EQ(archive.readByteSafe(byte), 0u);
        EXPECT_EQ(archive.readByteSafe(flag), 0u);
        EXPECT_EQ(archive.readShortSafe(shortValue), 0u);
        EXPECT_EQ(archive.readWordSafe(word), 0u);
        EXPECT_EQ(archive.readWordSafe(lowWord), 0u);
        EXPECT_EQ(archive.readShortAsLongSafe(widened), 0u);
        EXPECT_EQ(archive.readLongSafe(longValue), 0u);
        EXPECT_EQ(archive.readDwordSafe(dword), 0u);
        EXPECT_EQ(archive.readDoubleSafe(number), 0u);
        EXPECT_EQ(archive.readPointSafe(point), 0u);
        EXPECT_EQ(archive.readSizeSafe(size), 0u);
        EXPECT_EQ(archive.readRectSafe(rect), 0u);
        EXPECT_EQ(archive.readStringSafe(text), 0u);
        EXPECT_EQ(byte, 0xC3);
        EXPECT_TRUE(flag);
        EXPECT_EQ(shortValue, -300);
        EXPECT_EQ(word, 0xBEEF);
        EXPECT_EQ(lowWord, 0x2345);
        EXPECT_EQ(widened, -2);
        EXPECT_EQ(longValue, -70000);
        EXPECT_EQ(dword, 0xFEDCBA98);
        EXPECT_EQ(number, -12.375);
        EXPECT_EQ(point, (POINT{-1, 2}));
        EXPECT_EQ(size, (SIZE{30, 40}));
        EXPECT_EQ(rect, (RECT{1, -2, 3, -4}));
        EXPECT_EQ(text, CString(u"text \u00FC"));
        // One read more must hit the end, which shows that the reads consumed exactly as many
        // bytes as the writes produced.
        EXPECT_EQ(archive.readByteSafe(byte), kEndOfFile);
    });
}

TEST_F(CSArchiveTest, FrameworkExceptionsBecomeStatuses)
{
    // Reading past the end: an archive exception.
    loaded(ArchiveBytes().byte(1), [](CSArchive& archive) {
        // A long needs four bytes and the stream holds one.
        int32_t value = 0;
        EXPECT_EQ(archive.readLongSafe(value), kEndOfFile);
        // The failure is also recorded as the thread's current error, so code that looks there
        // sees the same status as the caller.
        EXPECT_EQ(GetCurrentError().getCode(), kEndOfFile);
    });

    // A full disk: a file exception.
    class FullDiskFile : public CMemFile {
    public:
        void Write(const void*, UINT) override { throwCause(CFileException::diskFull); }
    } fullDisk;
    {
        // The double's eight bytes do not fit the requested buffer of four, so the write reaches
        // the file during this call and the exception is turned into a status here, not at
        // closing.
        CSArchive archive(&fullDisk, CArchive::store, 4);
        EXPECT_EQ(archive.writeDoubleSafe(1.0), Status::FileExceptionBase + CFileException::diskFull);
    }

    // A memory file that cannot grow: a memory exception.
    BYTE small[2] = {};
    CMemFile fixed(small, sizeof small);
    // With a 16-byte buffer the dword below fits without touching the file. The 20 characters that
    // follow overflow the buffer, and emptying it into the two-byte file fails.
    CSArchive archive(&fixed, CArchive::store, 16);
    EXPECT_EQ(archive.writeDwordSafe(7), 0u); // still buffered
    EXPECT_EQ(archive.writeStringSafe(CString(u'm', 20)), Status::MemoryFull);

    // The wrong direction.
    uint8_t byte = 0;
    EXPECT_EQ(archive.readByteSafe(byte), Status::ArchiveExceptionBase + CArchiveException::writeOnly);
}

TEST_F(CSArchiveTest, ObjectsRoundTripByClassNameAndBackReference)
{
    LegacyNode node;
    node.title = u"node";
    node.leaf = std::make_unique<LegacyLeaf>();
    node.leaf->value = 99;
    node.leaf->name = u"leaf";
    node.leaf->ratio = 0.5;
    node.leaf->bounds = RECT{1, 2, 3, 4};
    node.leaf->flag = true;
    // The stream holds the node with its leaf inside, then a reference to that leaf, then a null
    // object. The leaf's data is therefore present once.
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeObjectSafe(&node), 0u);
        EXPECT_EQ(archive.writeObjectSafe(node.leaf.get()), 0u); // a back-reference
        EXPECT_EQ(archive.writeObjectSafe(nullptr), 0u);
    });
    // Noted while node.leaf is alive, so that leaf is part of the baseline and loading may add
    // just one more.
    const int liveBefore = LegacyLeaf::live;
    loaded(bytes, [&](CSArchive& archive) {
        CObject* readNode = nullptr;
        CObject* readLeaf = nullptr;
        // Starts as a real pointer so that the later check for null proves the read wrote its
        // output.
        CObject* readNull = &node;
        // The node is asked for by its base class: a stored object is accepted if its class
        // derives from the wanted one.
        ASSERT_EQ(archive.readObjectSafe(RUNTIME_CLASS(CSObject), readNode), 0u);
        std::unique_ptr<LegacyNode> nodeBack(dynamic_cast<LegacyNode*>(readNode));
        ASSERT_TRUE(nodeBack);
        ASSERT_EQ(archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), readLeaf), 0u);
        // A null class puts no condition on what is read.
        EXPECT_EQ(archive.readObjectSafe(nullptr, readNull), 0u);
        EXPECT_EQ(readNull, nullptr);
        EXPECT_EQ(nodeBack->title, CString(u"node"));
        ASSERT_TRUE(nodeBack->leaf);
        EXPECT_EQ(readLeaf, nodeBack->leaf.get()); // one object, read once
        EXPECT_EQ(nodeBack->leaf->value, 99);
        EXPECT_EQ(nodeBack->leaf->name, CString(u"leaf"));
        EXPECT_EQ(nodeBack->leaf->ratio, 0.5);
        EXPECT_EQ(nodeBack->leaf->bounds, (RECT{1, 2, 3, 4}));
        EXPECT_TRUE(nodeBack->leaf->flag);
        EXPECT_EQ(LegacyLeaf::live, liveBefore + 1);
    });
    EXPECT_EQ(LegacyLeaf::live, liveBefore);
}

TEST_F(CSArchiveTest, OwnedAndReferencedObjectsAreToldApart)
{
    LegacyLeaf leaf;
    leaf.value = 7;
    LegacyLeaf other;
    // The four entries are consumed one by one below. Each refused read still moves past its
    // entry, so the next call meets the next entry.
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeObjectSafe(&leaf), 0u);  // made
        EXPECT_EQ(archive.writeObjectSafe(&leaf), 0u);  // a reference back
        EXPECT_EQ(archive.writeObjectSafe(&other), 0u); // made
        EXPECT_EQ(archive.writeObjectSafe(&other), 0u); // a reference back
    });
    // The two leaves on the stack are already counted here.
    const int liveBefore = LegacyLeaf::live;
    loaded(bytes, [&](CSArchive& archive) {
        CObject* owned = nullptr;
        ASSERT_EQ(archive.readOwnedObjectSafe(RUNTIME_CLASS(LegacyLeaf), owned), 0u);
        // The first object needs an owner for the rest of the callback, since the failures below
        // must not delete it.
        std::unique_ptr<CObject> keep(owned);
        // An owner cannot take what another owner holds.
        CObject* again = &leaf;
        // The second entry refers to the object held by keep. The read refuses it and sets the
        // output to null, but leaves the object itself alive, as the count below confirms.
        EXPECT_EQ(archive.readOwnedObjectSafe(RUNTIME_CLASS(LegacyLeaf), again), kBadIndex);
        EXPECT_EQ(again, nullptr);
        // A reference must name an object read before: one made here is
        // dropped at once, and a later reference back to it is damage.
        CObject* made = &leaf;
        EXPECT_EQ(archive.readObjectReferenceSafe(RUNTIME_CLASS(LegacyLeaf), made), kBadIndex);
        EXPECT_EQ(made, nullptr);
        // Just the leaf in keep is left over the baseline: the one made by the refused reference
        // read is gone.
        EXPECT_EQ(LegacyLeaf::live, liveBefore + 1);
        CObject* dangling = &leaf;
        // The fourth entry points to the object that was dropped. A plain read, which accepts
        // references, must report it too and not return a dead pointer.
        EXPECT_EQ(archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), dangling), kBadIndex);
    });
    EXPECT_EQ(LegacyLeaf::live, liveBefore);
}

TEST_F(CSArchiveTest, ADiscardedObjectCannotBeReferencedAgain)
{
    LegacyLeaf leaf;
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeObjectSafe(&leaf), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&leaf), 0u);
    });
    loaded(bytes, [&](CSArchive& archive) {
        CObject* read = nullptr;
        ASSERT_EQ(archive.readOwnedObjectSafe(RUNTIME_CLASS(LegacyLeaf), read), 0u);
        // From here on the object's place in the archive's table yields nothing, so the second
        // entry, which refers to it, ends as a bad index with a null output.
        archive.discardLoadedObject(read);
        CObject* back = nullptr;
        EXPECT_EQ(archive.readObjectReferenceSafe(RUNTIME_CLASS(LegacyLeaf), back), kBadIndex);
        EXPECT_EQ(back, nullptr);
    });
}

TEST_F(CSArchiveTest, AnObjectGivenUpRightAfterItsReadTakesWhatItMadeAlong)
{
    // The node owns the leaf its read made: giving the node up deletes the
    // leaf too, so a later reference back to the leaf is damage.
    LegacyNode node;
    node.leaf = std::make_unique<LegacyLeaf>();
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeObjectSafe(&node), 0u);
        EXPECT_EQ(archive.writeObjectSafe(node.leaf.get()), 0u);
    });
    // Each way reads the first entry, the node, and gives it up by a different route. The checks
    // after it are the same for both.
    struct GiveUp {
        const char* what;
        std::function<void(CSArchive&)> run;
    };
    const GiveUp ways[] = {
        {"a reader wanting a reference",
            [](CSArchive& archive) {
                CObject* read = nullptr;
                EXPECT_EQ(archive.readObjectReferenceSafe(RUNTIME_CLASS(LegacyNode), read), kBadIndex);
                EXPECT_EQ(read, nullptr);
            }},
        {"a reader wanting another class",
            [](CSArchive& archive) {
                CObject* read = nullptr;
                // Reading with a null class succeeds for whatever comes, so the caller finds the
                // mismatch itself and hands the object back through discardWrongObject.
                ASSERT_EQ(archive.readObjectSafe(nullptr, read), 0u);
                archive.discardWrongObject(read);
            }},
    };
    const int liveBefore = LegacyLeaf::live;
    for (const GiveUp& way : ways) {
        SCOPED_TRACE(way.what);
        loaded(bytes, [&](CSArchive& archive) {
            way.run(archive);
            // Equal counts prove that the leaf built during the node's read went with the node,
            // although the caller had seen just the node's pointer.
            EXPECT_EQ(LegacyLeaf::live, liveBefore);
            CObject* back = nullptr;
            // The second entry names the leaf, not the node. Its place in the table must have been
            // emptied as well, or this read would return freed memory.
            EXPECT_EQ(archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), back), kBadIndex);
            EXPECT_EQ(back, nullptr);
        });
    }
}

TEST_F(CSArchiveTest, AReferenceOfAnotherClassIsDamageAndLeavesNothingBehind)
{
    LegacyLeaf leaf;
    LegacyNode node;
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeObjectSafe(&leaf), 0u);    // made, wanted as a node
        EXPECT_EQ(archive.writeObjectSafe(&leaf), 0u);    // a reference back to it
        EXPECT_EQ(archive.writeObjectSafe(&node), 0u);    // made, wanted as a node
        EXPECT_EQ(archive.writeObjectSafe(&node), 0u);    // a reference back, wanted as a leaf
        EXPECT_EQ(archive.writeObjectSafe(nullptr), 0u);  // none
    });
    const int liveBefore = LegacyLeaf::live;
    loaded(bytes, [&](CSArchive& archive) {
        // The wanted class comes from the pointer's type, here LegacyNode. The stream holds a new
        // leaf, so the read deletes it and reports BadVersion.
        LegacyNode* wrong = &node;
        EXPECT_EQ(archive.readObjectOfKindSafe(wrong), Status::BadVersion);
        EXPECT_EQ(wrong, nullptr);
        EXPECT_EQ(LegacyLeaf::live, liveBefore);
        CObject* back = nullptr;
        // Even with no class demanded, the reference to the deleted leaf is a bad index.
        EXPECT_EQ(archive.readObjectSafe(nullptr, back), kBadIndex);

        LegacyNode* read = nullptr;
        ASSERT_EQ(archive.readObjectOfKindSafe(read), 0u);
        ASSERT_NE(read, nullptr);
        // The node must be owned before the next read, which refers back to it and is expected to
        // fail.
        std::unique_ptr<LegacyNode> keep(read);
        // A reference back belongs to its owner: refused, never deleted.
        LegacyLeaf* asLeaf = &leaf;
        EXPECT_EQ(archive.readObjectOfKindSafe(asLeaf), Status::BadVersion);
        EXPECT_EQ(asLeaf, nullptr);
        // Reading the title after the refusal would touch freed memory if the refused read had
        // deleted the node.
        EXPECT_EQ(keep->title, node.title);

        LegacyNode* none = &node;
        // A null object fits every wanted class, so it is a success and the output becomes null.
        EXPECT_EQ(archive.readObjectOfKindSafe(none), 0u);
        EXPECT_EQ(none, nullptr);
    });
    EXPECT_EQ(LegacyLeaf::live, liveBefore);
}

TEST_F(CSArchiveTest, OwnedListsRefuseReferencesAndReferenceListsRefuseNewObjects)
{
    LegacyLeaf first;
    LegacyLeaf second;
    LegacyNode stranger;
    // An owned list of the two leaves, then a list referring to them, then
    // lists with a reference, a new object and a node where they belong.
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        // A list is a long with the count, followed by that many object records. Writing these by
        // hand lets the test place references and new objects freely.
        EXPECT_EQ(archive.writeLongSafe(2), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&first), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&second), 0u);
        EXPECT_EQ(archive.writeLongSafe(2), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&second), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&first), 0u);
        EXPECT_EQ(archive.writeLongSafe(1), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&first), 0u);
    });
    // The two leaves on the stack are in the baseline, and the node without a leaf adds none.
    const int liveBefore = LegacyLeaf::live;
    loaded(bytes, [&](CSArchive& archive) {
        CSObjectArray owned;
        ASSERT_EQ(owned.serializeOwned(archive, RUNTIME_CLASS(LegacyLeaf)), 0u);
        ASSERT_EQ(owned.getSize(), 2);
        CSObjectArray references;
        // The second list names the leaves in reverse order, so its element 0 is the owned element
        // 1 and the other way round.
        ASSERT_EQ(references.serializeReferences(archive, RUNTIME_CLASS(LegacyLeaf)), 0u);
        EXPECT_EQ(references.getAt(0), owned.getAt(1));
        EXPECT_EQ(references.getAt(1), owned.getAt(0));
        CSObjectArray twice;
        // The third list holds one reference to the first leaf. An owned list must not take it,
        // because two lists would then delete the same leaf.
        EXPECT_EQ(twice.serializeOwned(archive, RUNTIME_CLASS(LegacyLeaf)), kBadIndex);
        EXPECT_EQ(twice.getSize(), 0) << "never owned twice";
        // The leaves are deleted through their owning list. The list of references points to the
        // same objects and must not be used after this.
        owned.deleteAll();
    });
    EXPECT_EQ(LegacyLeaf::live, liveBefore);

    const std::vector<BYTE> foreign = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeLongSafe(1), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&first), 0u);
        EXPECT_EQ(archive.writeLongSafe(1), 0u);
        EXPECT_EQ(archive.writeObjectSafe(&stranger), 0u);
    });
    loaded(foreign, [&](CSArchive& archive) {
        CSObjectArray references;
        // The first list holds a newly stored leaf where a reference is wanted. The refused leaf
        // is the last element, so the archive stands at the second list afterwards.
        EXPECT_EQ(references.serializeReferences(archive, RUNTIME_CLASS(LegacyLeaf)), kBadIndex);
        EXPECT_EQ(references.getSize(), 0);
        CSObjectArray owned;
        // The second list holds a new node. It is a new object as an owned list needs, but of the
        // wrong class, hence BadVersion and not a bad index.
        EXPECT_EQ(owned.serializeOwned(archive, RUNTIME_CLASS(LegacyLeaf)), Status::BadVersion);
        EXPECT_EQ(owned.getSize(), 0) << "the node was deleted, not kept";
    });
    EXPECT_EQ(LegacyLeaf::live, liveBefore);
}

TEST_F(CSArchiveTest, ClassRecordsRoundTrip)
{
    const std::vector<BYTE> bytes = stored([](CSArchive& archive) {
        EXPECT_EQ(archive.writeClassSafe(RUNTIME_CLASS(LegacyNode)), 0u);
        EXPECT_EQ(archive.writeClassSafe(RUNTIME_CLASS(LegacyNode)), 0u);
        EXPECT_EQ(archive.writeClassSafe(RUNTIME_CLASS(CSObject)), Status::NotImplemented); // not serial
    });
    // The first record spells out schema and name. The second is the single word 0x8001: the class
    // flag 0x8000 plus index 1 of the class already written. The refused third write left no bytes
    // behind.
    EXPECT_EQ(bytes, ArchiveBytes().newClass(0, "LegacyNode").word(0x8001).bytes());
    loaded(bytes, [](CSArchive& archive) {
        const CRuntimeClass* runtimeClass = nullptr;
        // Starts at a value other than the stored 0, so the check below shows that the schema was
        // written.
        UINT schema = 7;
        EXPECT_EQ(archive.readClassSafe(runtimeClass, schema), 0u);
        EXPECT_EQ(runtimeClass, RUNTIME_CLASS(LegacyNode));
        EXPECT_EQ(schema, 0u);
        EXPECT_EQ(archive.readClassSafe(runtimeClass, schema), 0u);
        EXPECT_EQ(runtimeClass, RUNTIME_CLASS(LegacyNode));
    });
}

TEST_F(CSArchiveTest, AWrongVersionWordIsRefusedBeforeAnyField)
{
    // The version is off by one and all the fields follow intact, so the failure can come from the
    // version check and not from a lack of data.
    const std::vector<BYTE> bytes = ArchiveBytes().newClass(0, "LegacyLeaf").word(0x501).append(leafFields());
    const int liveBefore = LegacyLeaf::live;
    // Earlier tests have read leaves, so the shared counter must start again from zero.
    LegacyLeaf::fieldsRead = 0;
    loaded(bytes, [](CSArchive& archive) {
        CObject* object = nullptr;
        EXPECT_EQ(archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), object), Status::BadVersion);
        EXPECT_EQ(object, nullptr);
    });
    EXPECT_EQ(LegacyLeaf::fieldsRead, 0);
    EXPECT_EQ(LegacyLeaf::live, liveBefore); // the object made for the record is gone

    // Nested in another record, the refusal reaches the outer reader.
    const std::vector<BYTE> nested = ArchiveBytes()
                                         .newClass(0, "LegacyNode")
                                         .word(0x500)
                                         .byte(0xFF)
                                         .word(0xFFFE)
                                         .byte(0)
                                         .newClass(0, "LegacyLeaf")
                                         .word(0x501);
    // The leaf's BadVersion is returned by the node's serialize and then by this read. Both
    // half-read objects are deleted on the way.
    loaded(nested, [](CSArchive& archive) {
        CObject* object = nullptr;
        EXPECT_EQ(archive.readObjectSafe(nullptr, object), Status::BadVersion);
        EXPECT_EQ(object, nullptr);
    });
    EXPECT_EQ(LegacyLeaf::live, liveBefore);
}

TEST_F(CSArchiveTest, ALoadOnlyClassRefusesToStore)
{
    LoadOnlyRecord record;
    CMemFile file;
    CSArchive archive(&file, CArchive::store);
    EXPECT_EQ(archive.writeObjectSafe(&record), Status::NotSupported);
}

TEST_F(CSArchiveTest, SerializeThrowsTheSerializersFailure)
{
    FailingRecord record;
    CMemFile file;
    CSArchive archive(&file, CArchive::store);

    // Not recorded: the status still becomes the exception.
    try {
        // Serialize is the framework's entry and returns nothing, so it calls serialize and throws
        // when the status is nonzero.
        record.Serialize(archive);
        ADD_FAILURE() << "no exception";
    } catch (const CException& exception) {
        EXPECT_EQ(ErrorCodeFromException(exception), Status::BadVersion);
    }

    // Recorded: the chain the serializer left is the one thrown.
    record.recorded = true;
    try {
        record.Serialize(archive);
        ADD_FAILURE() << "no exception";
    } catch (const CException& exception) {
        // The thrown exception carries the error record, so the detail given to ReportError is
        // still there for whoever catches it.
        CSErrorInfoRef chain = ErrorRecordFromException(&exception);
        ASSERT_TRUE(chain);
        EXPECT_EQ(chain.getCode(), Status::BadVersion);
        EXPECT_EQ(chain->getDetail(), CString(u"recorded detail"));
    }

    // An archive error thrown as the framework's archive exception.
    record.recorded = false;
    // A status in the archive range maps back to a cause: kEndOfFile less the archive base is
    // endOfFile. This lets code that catches CArchiveException work unchanged.
    record.status = kEndOfFile;
    try {
        record.Serialize(archive);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& exception) {
        EXPECT_EQ(exception.m_cause, CArchiveException::endOfFile);
    }

    // A plain framework archive is not supported.
    CArchive plain(&file, CArchive::store);
    // The record would still fail with kEndOfFile if it ran. Getting NotSupported shows that a
    // plain CArchive is refused before serialize is called.
    try {
        record.Serialize(plain);
        ADD_FAILURE() << "no exception";
    } catch (const CException& exception) {
        EXPECT_EQ(ErrorCodeFromException(exception), Status::NotSupported);
    }
}

TEST_F(CSArchiveTest, OptionalBstrsRoundTrip)
{
    BSTR text = SysAllocString(u"automation");
    const std::vector<BYTE> bytes = stored([&](CSArchive& archive) {
        EXPECT_EQ(archive.writeOptionalBSTRSafe(nullptr), 0u);
        EXPECT_EQ(archive.writeOptionalBSTRSafe(text), 0u);
    });
    SysFreeString(text);
    // The record of the null string begins with the word 1 and then the word 0.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), ArchiveBytes().word(1).word(0).bytes());
    loaded(bytes, [](CSArchive& archive) {
        BSTR absent = SysAllocString(u"stale");
        // The read overwrites the pointer without freeing the string it held. A second pointer is
        // kept here so that the test can free it.
        BSTR stale = absent;
        EXPECT_EQ(archive.readOptionalBSTRSafe(absent), 0u);
        EXPECT_EQ(absent, nullptr);
        SysFreeString(stale);
        BSTR present = nullptr;
        EXPECT_EQ(archive.readOptionalBSTRSafe(present), 0u);
        ASSERT_NE(present, nullptr);
        // The length is 10 characters, not bytes, and is checked apart from the text.
        EXPECT_EQ(SysStringLen(present), 10u);
        EXPECT_EQ(CString(present), CString(u"automation"));
        SysFreeString(present);
        BSTR missing = nullptr;
        // Both records are used up, so a third read fails and leaves the output null, with nothing
        // for the caller to free.
        EXPECT_EQ(archive.readOptionalBSTRSafe(missing), kEndOfFile);
        EXPECT_EQ(missing, nullptr);
    });
}

// Writes the archive that the damage tests cut and corrupt, and reads it
// back the same way, collecting what it reads.
struct SampleArchive {
    // ASSERT macros return from the function they stand in, which is why this returns nothing and
    // reports failures through the test itself.
    static void write(CSArchive& archive)
    {
        LegacyNode node;
        node.title = u"first node";
        node.leaf = std::make_unique<LegacyLeaf>();
        node.leaf->name = u"inner leaf";
        CSStringArray strings;
        ASSERT_TRUE(strings.add(u"one"));
        // 300 characters exceed what a one-byte length can express, so the sample also contains
        // the longer length form and cuts can fall inside it.
        ASSERT_TRUE(strings.add(CString(u'z', 300)));
        ASSERT_EQ(archive.writeStringSafe(u"header"), 0u);
        ASSERT_EQ(archive.writeObjectSafe(&node), 0u);
        ASSERT_EQ(archive.writeObjectSafe(node.leaf.get()), 0u);
        ASSERT_EQ(strings.serialize(archive), 0u);
        ASSERT_EQ(archive.writeLongSafe(1234), 0u);
    }

    // Follows the write order step by step and returns the first failure. A stream that reads
    // without error but holds other content gives InvalidTlvRecord, which the truncation test does
    // not accept as a result.
    static uint32_t read(CSArchive& archive, OwnedObjects& owned)
    {
        CString header;
        if (uint32_t status = archive.readStringSafe(header))
            return status;
        CObject* node = nullptr;
        uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(LegacyNode), node);
        // The node goes to owned before its status is checked, so it is deleted even if a later
        // step fails.
        owned.take(node);
        if (status)
            return status;
        // The leaf is not handed to owned: it belongs to the node, and listing it there would
        // delete it twice.
        CObject* leaf = nullptr;
        if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), leaf))
            return status;
        // The reference must lead to the very leaf the node holds, not to an equal copy.
        if (leaf != static_cast<LegacyNode*>(node)->leaf.get())
            return Status::InvalidTlvRecord;
        CSStringArray strings;
        if (uint32_t status = strings.serialize(archive))
            return status;
        int32_t last = 0;
        if (uint32_t status = archive.readLongSafe(last))
            return status;
        return last == 1234 && strings.getSize() == 2 ? Status::Ok : Status::InvalidTlvRecord;
    }
};

TEST_F(CSArchiveTest, EveryTruncationOfAValidArchiveFails)
{
    const std::vector<BYTE> bytes = stored(SampleArchive::write);
    // The uncut archive must read cleanly first, otherwise the failures below would prove nothing.
    loaded(bytes, [](CSArchive& archive) {
        OwnedObjects owned;
        EXPECT_EQ(SampleArchive::read(archive, owned), 0u);
    });
    const int liveBefore = LegacyLeaf::live;
    // Runs from the empty stream up to one byte short of the full one, so a cut falls inside each
    // field and length prefix in turn.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        loaded(cut, [&](CSArchive& archive) {
            OwnedObjects owned;
            const uint32_t status = SampleArchive::read(archive, owned);
            // A cut inside a class name leaves a partial name that no class has, which gives
            // kBadClass. Cuts elsewhere run into the end of the stream.
            EXPECT_TRUE(status == kEndOfFile || status == kBadClass) << length << ": " << status;
        });
    }
    EXPECT_EQ(LegacyLeaf::live, liveBefore);
}

TEST_F(CSArchiveTest, DamagedArchivesGiveAStatus)
{
    // A complete valid leaf body, so that the rows using it fail for the tag, index or schema
    // alone.
    const std::vector<BYTE> leafBody = ArchiveBytes().word(0x500).append(leafFields());
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        uint32_t status;
    };
    // The tag 0x8007 names class 7 while no class has been read, and index 9 follows a stream with
    // a single leaf. Schema 3 differs from the 0 LegacyLeaf declares. The huge lengths climb
    // through the byte, word, dword and qword forms, each escaped by its largest value, and must
    // end as a missing end of data rather than as a huge allocation.
    const std::vector<Case> cases = {
        {"bad class tag", ArchiveBytes().word(0x8007), kBadIndex},
        {"bad object index", ArchiveBytes().newClass(0, "LegacyLeaf").append(leafBody).word(0x0009), kBadIndex},
        {"unknown class name", ArchiveBytes().newClass(0, "NoSuchRecord"), kBadClass},
        {"wrong schema", ArchiveBytes().newClass(3, "LegacyLeaf").append(leafBody), kBadSchema},
        {"unexpected class", ArchiveBytes().newClass(0, "LoadOnlyRecord"), kBadClass},
        {"huge string length",
         ArchiveBytes()
             .newClass(0, "LegacyLeaf")
             .word(0x500)
             .dword(1)
             .byte(0xFF)
             .word(0xFFFE)
             .byte(0xFF)
             .word(0xFFFF)
             .dword(0xFFFFFFFF)
             .qword(0xFFFFFFFFFFFFFFFF),
         kEndOfFile},
        {"string length 0xFFFFFFFE",
         ArchiveBytes().newClass(0, "LegacyLeaf").word(0x500).dword(1).byte(0xFF).word(0xFFFF).dword(0xFFFFFFFE),
         kEndOfFile},
    };
    for (const Case& each : cases) {
        loaded(each.bytes, [&](CSArchive& archive) {
            OwnedObjects owned;
            uint32_t status = Status::Ok;
            // Some rows hold a good leaf before the damage, so one read is not enough. With the
            // bad object index the first read succeeds and the second returns the expected status.
            // The limit of four ends the loop even if nothing fails.
            for (int reads = 0; reads < 4 && status == Status::Ok; ++reads) {
                CObject* object = nullptr;
                status = archive.readObjectSafe(RUNTIME_CLASS(LegacyLeaf), object);
                owned.take(object);
            }
            EXPECT_EQ(status, each.status) << each.what;
        });
    }
}

TEST_F(CSArchiveTest, AnAbsurdCountFailsWithoutAllocating)
{
    // The count claims 0x7FFFFFFF objects, but the stream holds one null object. The array must
    // run out of data after that element instead of reserving room for the whole count first.
    const std::vector<BYTE> objects = ArchiveBytes().dword(0x7FFFFFFF).word(0);
    loaded(objects, [](CSArchive& archive) {
        CSObArray array;
        EXPECT_EQ(array.serialize(archive), kEndOfFile);
        EXPECT_EQ(array.getSize(), 0);
    });
    // The same for strings: 0x40000000 are announced and one empty string is present. An
    // end-of-file status, not a memory failure, shows that the count was not taken at its word.
    const std::vector<BYTE> strings = ArchiveBytes().dword(0x40000000).byte(0);
    loaded(strings, [](CSArchive& archive) {
        CSStringArray array;
        EXPECT_EQ(array.serialize(archive), kEndOfFile);
    });
}

// A document whose side streams live in memory. A stream created for
// storing keeps its bytes in the document when it is closed.
class MemorySlipDocument : public CSSlipStreamDocument {
public:
    // Counts the questions as well as answering them, so that a test can tell whether the archive
    // asked at all.
    bool hasSideStream(const CString& prefix, uint16_t id) override
    {
        ++asked;
        return streams.count(key(prefix, id)) != 0;
    }

    // Returns a new file that the caller has to delete, or null if opening fails or no such stream
    // exists for loading.
    CFile* openSideStream(const CString& prefix, uint16_t id, bool forStoring) override
    {
        ++opened;
        if (failOpen)
            return nullptr;
        // Creates the map entry at once, still empty, and passes a reference to it. References
        // into a std::map stay valid when other entries are added, so several side streams can be
        // open together.
        if (forStoring)
            return new CommittingFile(streams[key(prefix, id)]);
        const auto found = streams.find(key(prefix, id));
        return found == streams.end() ? nullptr : new FixedMemFile(found->second);
    }

    // Joins prefix and number, so "Contents SS" and 7 give "Contents SS#7".
    static std::u16string key(const CString& prefix, uint16_t id)
    {
        return prefix.str() + u"#" + CString::FromUtf8(std::to_string(id)).str();
    }

    std::map<std::u16string, std::vector<BYTE>> streams;
    int asked = 0;
    int opened = 0;
    bool failOpen = false;

private:
    class CommittingFile : public CMemFile {
    public:
        explicit CommittingFile(std::vector<BYTE>& target) : m_target(target) {}
        void Close() override
        {
            // The bytes must be copied before the base class closes the memory file and gives up
            // its contents. The flag makes a second Close keep the first copy.
            if (!m_committed)
                m_target = contentsOf(*this);
            m_committed = true;
            CMemFile::Close();
        }

    private:
        // Refers to the vector in the document's map, so the document must outlive this file.
        std::vector<BYTE>& m_target;
        bool m_committed = false;
    };
};

TEST_F(CSArchiveTest, SlipStreamsStoreAndLoadBesideTheMainStream)
{
    MemorySlipDocument document;
    CMemFile mainFile;
    // The side stream's prefix comes from the last part of this path: "/root/Contents" gives
    // "Contents SS".
    mainFile.SetFilePath(u"/root/Contents");
    {
        CSArchive archive(&mainFile, CArchive::store);
        archive.setSlipStreamDocument(&document);
        ASSERT_EQ(archive.writeStringSafe(u"main"), 0u);
        CSArchive* side = archive.getSlipStream(7);
        ASSERT_NE(side, nullptr);
        EXPECT_TRUE(side->IsStoring());
        // A second request for the same id returns the archive already open. Opening again would
        // start an empty stream over the first, so the count of openings must stay at 1.
        EXPECT_EQ(archive.getSlipStream(7), side);
        EXPECT_EQ(document.opened, 1);
        ASSERT_EQ(side->writeStringSafe(u"side text"), 0u);
        ASSERT_EQ(side->writeLongSafe(42), 0u);
        // Closing the main archive closes its side archives as well, which is the moment their
        // bytes reach the document.
        archive.Close();
    }
    ASSERT_EQ(document.streams.count(MemorySlipDocument::key(u"Contents SS", 7)), 1u);
    EXPECT_EQ(document.asked, 0); // storing creates without asking

    FixedMemFile loadFile(contentsOf(mainFile));
    // Loading needs the same last path part as storing, or the prefix would differ and the side
    // stream would not be found.
    loadFile.SetFilePath(u"/root/Contents");
    CSArchive archive(&loadFile, CArchive::load);
    archive.setSlipStreamDocument(&document);
    CString text;
    ASSERT_EQ(archive.readStringSafe(text), 0u);
    EXPECT_EQ(text, CString(u"main"));
    CSArchive* side = archive.getSlipStream(7);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->IsLoading());
    int32_t number = 0;
    ASSERT_EQ(side->readStringSafe(text), 0u);
    ASSERT_EQ(side->readLongSafe(number), 0u);
    EXPECT_EQ(text, CString(u"side text"));
    EXPECT_EQ(number, 42);
}

TEST_F(CSArchiveTest, AnUnknownSlipStreamIsNullWhileLoading)
{
    MemorySlipDocument document;
    FixedMemFile file(std::vector<BYTE>{});
    file.SetFilePath(u"Contents");
    CSArchive archive(&file, CArchive::load);
    // Without a document there is nobody to ask, so this call does not show up in the counts
    // checked below.
    EXPECT_EQ(archive.getSlipStream(3), nullptr); // no document
    archive.setSlipStreamDocument(&document);
    EXPECT_EQ(archive.getSlipStream(3), nullptr);
    EXPECT_EQ(archive.getSlipStream(3), nullptr);
    EXPECT_EQ(document.asked, 2); // nothing was kept from the first request
    EXPECT_EQ(document.opened, 0);
}

TEST_F(CSArchiveTest, ASlipStreamThatCannotBeOpenedIsNull)
{
    MemorySlipDocument document;
    document.failOpen = true;
    CMemFile file;
    CSArchive archive(&file, CArchive::store);
    archive.setSlipStreamDocument(&document);
    EXPECT_EQ(archive.getSlipStream(1), nullptr);
    EXPECT_EQ(archive.getSlipStream(1), nullptr);
    // A failed opening is not remembered: each of the two requests tries again, so a later one
    // could still succeed.
    EXPECT_EQ(document.opened, 2);
}

TEST_F(CSArchiveTest, DestroyingTheArchiveClosesItsSlipStreams)
{
    MemorySlipDocument document;
    CMemFile file;
    file.SetFilePath(u"Body");
    {
        CSArchive archive(&file, CArchive::store);
        archive.setSlipStreamDocument(&document);
        CSArchive* side = archive.getSlipStream(2);
        ASSERT_NE(side, nullptr);
        // No Close follows. The bytes must reach the document when the archive leaves its scope,
        // side stream included.
        ASSERT_EQ(side->writeLongSafe(5), 0u);
    }
    EXPECT_EQ(document.streams[MemorySlipDocument::key(u"Body SS", 2)], ArchiveBytes().dword(5).bytes());
}

TEST(BitHelpersTest, SetBitRangeSetsWholeBytesInTheMiddle)
{
    uint8_t bytes[4] = {};
    // Both ends are included and bit 0 is the lowest bit of the first byte. Bits 3 to 7 give 0xF8,
    // bits 8 to 15 fill the second byte, and bits 16 and 17 give 0x03.
    SetBitRange(bytes, 3, 17);
    EXPECT_EQ(bytes[0], 0xF8);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x03);
    EXPECT_EQ(bytes[3], 0x00);
}

TEST(BitHelpersTest, SetBitRangeWithinOneByte)
{
    struct Case {
        uint32_t first;
        uint32_t last;
        uint8_t expected[2];
    };
    // The range 9 to 14 covers bits 1 to 6 of the second byte, 0x7E. The range 7 to 8 crosses a
    // byte border and sets one bit on each side. A range whose end lies before its start, 5 to 3,
    // sets nothing.
    const Case cases[] = {
        {2, 5, {0x3C, 0x00}}, {0, 7, {0xFF, 0x00}}, {4, 4, {0x10, 0x00}},
        {9, 14, {0x00, 0x7E}}, {7, 8, {0x80, 0x01}}, {5, 3, {0x00, 0x00}},
    };
    for (const Case& each : cases) {
        uint8_t bytes[2] = {};
        SetBitRange(bytes, each.first, each.last);
        EXPECT_EQ(bytes[0], each.expected[0]) << each.first << "-" << each.last;
        EXPECT_EQ(bytes[1], each.expected[1]) << each.first << "-" << each.last;
    }
}

TEST(BitHelpersTest, SetBitRangeKeepsBitsAlreadySet)
{
    uint8_t bytes[2] = {0x01, 0x80};
    // Bits 3 and 4 are 0x18, and joined with the 0x01 already there they give 0x19. Plain
    // assignment would lose that bit.
    SetBitRange(bytes, 3, 4);
    EXPECT_EQ(bytes[0], 0x19);
    EXPECT_EQ(bytes[1], 0x80);
}

TEST(BitHelpersTest, ClearBitClearsOnlyThatBit)
{
    uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};
    ClearBit(bytes, 0);
    // Bit 13 is bit 5 of the second byte, so 0xFF loses 0x20 and becomes 0xDF.
    ClearBit(bytes, 13);
    ClearBit(bytes, 23);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[1], 0xDF);
    EXPECT_EQ(bytes[2], 0x7F);
}

} // namespace

// A class made by name that has no schema, as the formats are.
class ArchiveValueClassStandIn : public CSObject {
    DECLARE_DYNCREATE(ArchiveValueClassStandIn)
};
IMPLEMENT_DYNCREATE(ArchiveValueClassStandIn, CSObject)

namespace {

// A class without a schema is named whole each time; a reference back or a
// name nobody knows gives no class.
TEST_F(CSArchiveTest, AValueClassRecordNamesAClassWithoutASchemaWholeEachTime)
{
    const std::vector<BYTE> bytes = stored([](CSArchive& archive) {
        EXPECT_EQ(archive.writeValueClassSafe(RUNTIME_CLASS(ArchiveValueClassStandIn)), Status::Ok);
        EXPECT_EQ(archive.writeValueClassSafe(RUNTIME_CLASS(ArchiveValueClassStandIn)), Status::Ok);
        EXPECT_EQ(archive.writeValueClassSafe(RUNTIME_CLASS(LegacyLeaf)), Status::Ok);
    });
    // Tag, schema, name length and name each time.
    const size_t standInRecord = 2 + 2 + 2 + std::strlen("ArchiveValueClassStandIn");
    ASSERT_EQ(bytes.size(), 2 * standInRecord + 2 + 2 + 2 + std::strlen("LegacyLeaf"));
    // The second record repeats the first byte for byte, where writeClassSafe would shorten it to
    // a class index.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + standInRecord, bytes.begin() + standInRecord));
    loaded(bytes, [](CSArchive& archive) {
        const CRuntimeClass* standIn = RUNTIME_CLASS(ArchiveValueClassStandIn);
        for (const CRuntimeClass* expected : {standIn, standIn, RUNTIME_CLASS(LegacyLeaf)}) {
            const CRuntimeClass* read = nullptr;
            EXPECT_EQ(archive.readValueClassSafe(read), Status::Ok);
            EXPECT_EQ(read, expected);
        }
    });

    struct Case {
        std::vector<BYTE> bytes;
        uint32_t status;
    };
    // The words are stored low byte first: 0xFFFF announces a new class, then come the schema and
    // the name length. A name that matches no class, even a cut one, is still Ok with a null
    // class, so callers must check the pointer as well as the status.
    const Case cases[] = {
        // A reference back to class 1.
        {{0x01, 0x80}, Status::BadVersion},
        // A name no class has.
        {{0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'Q', 'Q', 'Q'}, Status::Ok},
        // Cut inside the name.
        {{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'S'}, Status::Ok},
        // Cut inside the schema word.
        {{0xFF, 0xFF, 0x01}, kEndOfFile},
    };
    for (const Case& c : cases) {
        loaded(c.bytes, [&c](CSArchive& archive) {
            // Starts at a real class, so that the check for null shows each failing or unknown
            // record clears the output.
            const CRuntimeClass* read = RUNTIME_CLASS(LegacyLeaf);
            EXPECT_EQ(archive.readValueClassSafe(read), c.status);
            EXPECT_EQ(read, nullptr);
        });
    }
}

} // namespace
