/*
 * Drives CArchive through writes and reads against memory files and compares the results with
 * legacy archive bytes built by hand. Most tests run a lambda through a helper that stores to a
 * byte vector, then hand that vector, or a crafted one, to a second helper that loads from it.
 * Small serial classes supply object content, and two of them count their live instances so that
 * leaks and double deletes show up. Expected failures are turned into a cause number, which a test
 * compares with the one it wants. Objects read back belong to the test and are collected in a
 * holder that deletes each once.
 */
#include "platform/mfc/files/CArchive.h"

#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "tests/platform/mfc/files/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

namespace {

// A serial class with a value, a name and a link to another object (not owned).
class ArchiveSample : public CObject {
    DECLARE_SERIAL(ArchiveSample)
public:
    ArchiveSample() { ++live; }
    ~ArchiveSample() override { --live; }

    // Both branches must keep the same order: value, name, link. Writing the link serializes the
    // linked object inside this call, so a chain of samples nests one level deeper per link, both
    // when storing and when loading.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive << value << name;
            archive.WriteObject(link);
        } else {
            archive >> value >> name;
            // The static_cast relies on ReadObject being given the expected class: an object of
            // another class throws badClass instead of being returned.
            link = static_cast<ArchiveSample*>(archive.ReadObject(RUNTIME_CLASS(ArchiveSample)));
        }
    }

    // Constructors minus destructors. Tests take the count before a load and compare it
    // afterwards, so an object left behind raises it and one deleted twice lowers it.
    static inline int live = 0;
    int32_t value = 0;
    CString name;
    ArchiveSample* link = nullptr;
};
IMPLEMENT_SERIAL(ArchiveSample, CObject, 1)

// One byte of content, for exact tag layouts.
class TagSample : public CObject {
    DECLARE_SERIAL(TagSample)
public:
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring())
            archive << mark;
        else
            archive >> mark;
    }
    BYTE mark = 0;
};
// Schema 2 appears in the class record, so hand-built bytes for this class start with newClass(2,
// "TagSample"); any other schema is refused because the class is not versionable.
IMPLEMENT_SERIAL(TagSample, CObject, 2)

// A class that accepts older schemas and remembers the one it was read with.
class VersionedSample : public CObject {
    DECLARE_SERIAL(VersionedSample)
public:
    // Storing writes nothing, so an instance occupies only its tag in the archive. GetObjectSchema
    // gives its value once per object and then returns -1, so it is called a single time here.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsLoading())
            loadedSchema = archive.GetObjectSchema();
    }
    UINT loadedSchema = 0;
};
// The flag is not stored: the class record holds plain 3. It lets a record with schema 1 load,
// where a class without the flag would throw badSchema.
IMPLEMENT_SERIAL(VersionedSample, CObject, VERSIONABLE_SCHEMA | 3)

// A class that fails while it loads, after reading the object it owns.
class FailingSample : public CObject {
    DECLARE_SERIAL(FailingSample)
public:
    FailingSample() { ++live; }
    ~FailingSample() override { --live; }
    // Storing succeeds and loading fails on purpose. The throw comes after the child has been read
    // in full, so the archive then stands exactly at the next tag and a test can go on reading
    // from there.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive.WriteObject(child.get());
            return;
        }
        // The child must be in the unique_ptr before the throw. Deleting the half-loaded parent
        // then deletes the child too.
        child.reset(archive.ReadObject(nullptr));
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    static inline int live = 0;
    std::unique_ptr<CObject> child;
};
IMPLEMENT_SERIAL(FailingSample, CObject, 1)

class NotSerial : public CObject {
    // Has a runtime class and can be created dynamically but has no serial support, so the archive
    // must refuse it both when writing and when its name turns up in a class record.
    DECLARE_DYNCREATE(NotSerial)
};
IMPLEMENT_DYNCREATE(NotSerial, CObject)

std::vector<BYTE> stored(const std::function<void(CArchive&)>& write, int bufferSize = 4096)
{
    CMemFile file;
    CArchive archive(&file, CArchive::store, bufferSize);
    write(archive);
    // Bytes may still sit in the archive's buffer, so the file's contents are complete only after
    // Close.
    archive.Close();
    return contentsOf(file);
}

void loaded(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read, int bufferSize = 4096)
{
    // The file is declared before the archive so that it is destroyed after it; the archive still
    // uses the file when its destructor closes it.
    FixedMemFile file(bytes);
    CArchive archive(&file, CArchive::load, bufferSize);
    read(archive);
}

// The cause of the archive exception `operation` throws; -1 when it throws none.
template <typename Operation> int archiveCause(Operation&& operation)
{
    // Only archive exceptions are translated. Anything else, such as a CFileException or
    // std::bad_alloc, passes through and fails the test that called this.
    try {
        operation();
    } catch (const CArchiveException& error) {
        return error.m_cause;
    }
    return -1;
}

// Deletes every distinct object of a set of pointers read from an archive.
struct Owned {
    // Runs at scope end, also when an ASSERT leaves the lambda early or an exception passes. Links
    // between samples do not own, so the order of deletion does not matter.
    ~Owned()
    {
        for (CObject* each : objects)
            delete each;
    }
    // Returns its argument so that a read can be wrapped in place. Null is skipped and the set
    // drops repeats, so an object that came back through a reference is still deleted once.
    template <typename T> T* take(T* object)
    {
        if (object)
            objects.insert(object);
        return object;
    }
    std::set<CObject*> objects;
};

TEST(CArchiveTest, PrimitivesAreLittleEndianWhateverTheHost)
{
    const std::vector<BYTE> bytes = stored([](CArchive& archive) {
        archive << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<int16_t>(-2)
                << static_cast<DWORD>(0x89ABCDEF) << static_cast<int32_t>(-3) << 1.0 << 1.5f << true
                << static_cast<int8_t>(-1) << static_cast<ULONGLONG>(0x0102030405060708);
    });
    // Negative values show as two's complement, -2 as 0xFFFE and -3 as 0xFFFFFFFD. The
    // floating-point values are their IEEE bit patterns, 1.0 as 0x3FF0000000000000 and 1.5f as
    // 0x3FC00000, and a bool takes one byte.
    const std::vector<BYTE> expected = ArchiveBytes()
                                           .byte(0xAB)
                                           .word(0x1234)
                                           .word(0xFFFE)
                                           .dword(0x89ABCDEF)
                                           .dword(0xFFFFFFFD)
                                           .qword(0x3FF0000000000000)
                                           .dword(0x3FC00000)
                                           .byte(1)
                                           .byte(0xFF)
                                           .qword(0x0102030405060708);
    EXPECT_EQ(bytes, expected);
}

TEST(CArchiveTest, PrimitivesRoundTripAcrossATinyBuffer)
{
    // Zero and minus zero compare equal, so the loop that reads these back checks the sign bit as
    // well as the value.
    const double doubles[] = {0.0, -0.0, 3.25, -1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::denorm_min()};
    // The requested buffer of 3 bytes is smaller than most of the values here, so an 8-byte double
    // has to be split over several refills and flushes.
    const std::vector<BYTE> bytes = stored(
        [&](CArchive& archive) {
            for (double each : doubles)
                archive << each;
            archive << static_cast<int32_t>(INT32_MIN) << static_cast<int16_t>(INT16_MIN) << static_cast<WORD>(0xFFFF)
                    << static_cast<LONGLONG>(-5) << -2.5f;
        },
        3);
    loaded(
        bytes,
        [&](CArchive& archive) {
            for (double each : doubles) {
                // Starts at 1, which is none of the stored values, so a read that leaves it
                // untouched is noticed.
                double value = 1;
                archive >> value;
                EXPECT_EQ(std::signbit(value), std::signbit(each));
                EXPECT_EQ(value, each);
            }
            int32_t i32 = 0;
            int16_t i16 = 0;
            WORD w = 0;
            LONGLONG i64 = 0;
            float f = 0;
            archive >> i32 >> i16 >> w >> i64 >> f;
            EXPECT_EQ(i32, INT32_MIN);
            EXPECT_EQ(i16, INT16_MIN);
            EXPECT_EQ(w, 0xFFFF);
            EXPECT_EQ(i64, -5);
            EXPECT_EQ(f, -2.5f);
            // One byte past the last float must throw endOfFile, which proves that reading
            // consumed exactly what was written.
            BYTE past = 0;
            EXPECT_EQ(archiveCause([&] { archive >> past; }), CArchiveException::endOfFile);
        },
        3);
}

TEST(CArchiveTest, StringsUseTheUnicodeMarkerForm)
{
    const std::vector<BYTE> shortBytes = stored([](CArchive& archive) { archive << CString(u"Ab\u20AC"); });
    // A string starts with 0xFF and the word 0xFFFE to mark 16-bit units, then its length in units
    // rather than bytes: 3 for six bytes of text.
    EXPECT_EQ(shortBytes, ArchiveBytes().byte(0xFF).word(0xFFFE).byte(3).word('A').word('b').word(0x20AC).bytes());

    const std::vector<BYTE> empty = stored([](CArchive& archive) { archive << CString(); });
    EXPECT_EQ(empty, ArchiveBytes().byte(0xFF).word(0xFFFE).byte(0).bytes());

    const CString longText(u'x', 300);
    const std::vector<BYTE> longBytes = stored([&](CArchive& archive) { archive << longText; });
    // 300 does not fit the one-byte length, so 0xFF escapes to a word. The prefix is 3 marker
    // bytes, 1 escape and 2 length bytes, followed by 300 units of 2 bytes.
    ASSERT_EQ(longBytes.size(), 6u + 600u);
    EXPECT_EQ(std::vector<BYTE>(longBytes.begin(), longBytes.begin() + 6),
              ArchiveBytes().byte(0xFF).word(0xFFFE).byte(0xFF).word(300).bytes());
    EXPECT_EQ(longBytes[6], 'x');
    EXPECT_EQ(longBytes[7], 0);
}

TEST(CArchiveTest, StringLengthsRoundTripAtEveryPrefixBoundary)
{
    struct Case {
        int length;
        size_t prefixBytes;
    };
    // 254 is the last length held in one byte, since 255 is the escape: 3 + 1 = 4 against 3 + 1 +
    // 2 = 6. In the word form 0xFFFE is taken by the Unicode marker and 0xFFFF is the next escape,
    // so 0xFFFD is the last that fits and longer text adds a dword, 3 + 1 + 2 + 4 = 10.
    const Case cases[] = {{254, 4}, {255, 6}, {0xFFFD, 6}, {0xFFFE, 10}, {0x10000, 10}};
    for (const Case& each : cases) {
        const CString text(u'q', each.length);
        const std::vector<BYTE> bytes = stored([&](CArchive& archive) { archive << text; });
        EXPECT_EQ(bytes.size(), each.prefixBytes + 2 * static_cast<size_t>(each.length)) << each.length;
        loaded(bytes, [&](CArchive& archive) {
            CString back;
            archive >> back;
            EXPECT_EQ(back, text) << each.length;
        });
    }
}

TEST(CArchiveTest, EightBitStringsAreReadAsCodePage1252)
{
    // Without the 0xFFFE marker the units are single bytes. Code page 1252 maps 0x80 to U+20AC and
    // 0x9F to U+0178, which a plain widening would get wrong, while 0xE9 keeps its number. In the
    // second string the word after 0xFF is 3, not the marker, so it is already the length.
    const std::vector<BYTE> bytes = ArchiveBytes()
                                        .byte(4)
                                        .byte('a')
                                        .byte(0x80)
                                        .byte(0xE9)
                                        .byte(0x9F)
                                        .byte(0xFF) // two-byte length, 8-bit units
                                        .word(3)
                                        .text("xyz");
    loaded(bytes, [](CArchive& archive) {
        CString first;
        CString second;
        archive >> first >> second;
        EXPECT_EQ(first, CString(u"a\u20AC\u00E9\u0178"));
        EXPECT_EQ(second, CString(u"xyz"));
    });
}

TEST(CArchiveTest, AHugeStringLengthFailsBeforeAllocating)
{
    // In order: an eight-byte length of all ones, a four-byte length with a single unit behind it,
    // an 8-bit string claiming 0x7FFFFFFF bytes but holding three, and data that stops right after
    // the length escape.
    const std::vector<std::vector<BYTE>> damaged = {
        ArchiveBytes().byte(0xFF).word(0xFFFE).byte(0xFF).word(0xFFFF).dword(0xFFFFFFFF).qword(~0ull).word('a'),
        ArchiveBytes().byte(0xFF).word(0xFFFE).byte(0xFF).word(0xFFFF).dword(0xFFFFFFFE).word('a'),
        ArchiveBytes().byte(0xFF).word(0xFFFF).dword(0x7FFFFFFF).text("abc"),
        ArchiveBytes().byte(0xFF).word(0xFFFE).byte(0xFF),
    };
    for (const std::vector<BYTE>& bytes : damaged) {
        loaded(bytes, [](CArchive& archive) {
            CString text;
            // An attempt to allocate the claimed length could end in a different exception, which
            // archiveCause would not catch, so the cause also guards the order of the checks.
            EXPECT_EQ(archiveCause([&] { archive >> text; }), CArchiveException::endOfFile);
        });
    }
}

// A file that cannot tell its length, as a pipe cannot.
class StreamOnlyFile : public FixedMemFile {
public:
    using FixedMemFile::FixedMemFile;
    // bytesRemaining answers with an empty optional for such a file, so a string length cannot be
    // checked against the file beforehand.
    ULONGLONG GetLength() const override { throwCause(CFileException::badSeek); }
};

TEST(CArchiveTest, AHugeStringLengthOnAFileWithoutLengthReadsInChunks)
{
    // Claims 0x7FFFFFF0 units but supplies one. The shortage can be found only by reading on until
    // the data ends.
    const std::vector<BYTE> bytes =
        ArchiveBytes().byte(0xFF).word(0xFFFE).byte(0xFF).word(0xFFFF).dword(0x7FFFFFF0).word('a');
    StreamOnlyFile file(bytes);
    CArchive archive(&file, CArchive::load);
    EXPECT_FALSE(archive.bytesRemaining().has_value());
    CString text;
    EXPECT_EQ(archiveCause([&] { archive >> text; }), CArchiveException::endOfFile);
}

TEST(CArchiveTest, BytesRemainingCountsTheBufferedBytes)
{
    const std::vector<BYTE> bytes(100, 7);
    FixedMemFile file(bytes);
    // The 16-byte buffer makes the archive read ahead, so the file's own position can be past what
    // the caller has consumed; the count must include the bytes still buffered.
    CArchive archive(&file, CArchive::load, 16);
    EXPECT_EQ(archive.bytesRemaining(), 100u);
    BYTE skip[10];
    EXPECT_EQ(archive.Read(skip, sizeof skip), 10u);
    EXPECT_EQ(archive.bytesRemaining(), 90u);
    // Closing a loading archive leaves the file at the first unread byte.
    archive.Close();
    EXPECT_EQ(file.GetPosition(), 10u);
}

TEST(CArchiveTest, ObjectsUseClassTagsAndBackReferences)
{
    TagSample first;
    first.mark = 0xA1;
    TagSample second;
    second.mark = 0xB2;
    const std::vector<BYTE> bytes = stored([&](CArchive& archive) {
        archive.WriteObject(&first);
        archive.WriteObject(&second);
        archive.WriteObject(&first);
        archive.WriteObject(nullptr);
    });
    // The class takes index 1, the objects 2 and 3.
    const std::vector<BYTE> expected = ArchiveBytes()
                                           .newClass(2, "TagSample")
                                           .byte(0xA1)
                                           .word(0x8001)
                                           .byte(0xB2)
                                           .word(0x0002)
                                           .word(0x0000);
    EXPECT_EQ(bytes, expected);

    loaded(bytes, [](CArchive& archive) {
        Owned owned;
        auto* a = owned.take(static_cast<TagSample*>(archive.ReadObject(RUNTIME_CLASS(TagSample))));
        auto* b = owned.take(static_cast<TagSample*>(archive.ReadObject(RUNTIME_CLASS(TagSample))));
        // Not handed to the holder, because it should be the object already taken as the first
        // one.
        CObject* again = archive.ReadObject(RUNTIME_CLASS(TagSample));
        CObject* none = archive.ReadObject(RUNTIME_CLASS(TagSample));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->mark, 0xA1);
        EXPECT_EQ(b->mark, 0xB2);
        // Pointer identity is the point: tag 0x0002 must give back the same object, not a second
        // one with equal content.
        EXPECT_EQ(again, a);
        EXPECT_EQ(none, nullptr);
    });
}

TEST(CArchiveTest, AnObjectMappedInPlaceIsReferredToByItsNumber)
{
    // The mapped object takes the next number (1), as a read object would;
    // the class of the object after it 2 and that object 3.
    TagSample inPlace;
    inPlace.mark = 0x11;
    TagSample after;
    after.mark = 0x22;
    const std::vector<BYTE> bytes = stored([&](CArchive& archive) {
        // Mapping writes no bytes. The expected data therefore begins with the mark 0x11 and not
        // with a tag.
        archive.MapObject(&inPlace);
        archive << static_cast<BYTE>(inPlace.mark);
        archive.WriteObject(&after);
        archive.WriteObject(&inPlace);
        archive.WriteObject(&after);
        // Mapping an object twice keeps its number.
        archive.MapObject(&inPlace);
        archive.WriteObject(&inPlace);
    });
    const std::vector<BYTE> expected =
        ArchiveBytes().byte(0x11).newClass(2, "TagSample").byte(0x22).word(0x0001).word(0x0003).word(0x0001);
    EXPECT_EQ(bytes, expected);

    loaded(bytes, [](CArchive& archive) {
        Owned owned;
        TagSample read;
        // The reader must map its object at the same point as the writer did. Otherwise the class
        // would take number 1, the later numbers would shift down by one, and tag 0x0001 would
        // name a class. This object is on the stack, so it must stay out of the holder.
        archive.MapObject(&read);
        BYTE mark = 0;
        archive >> mark;
        auto* next = owned.take(static_cast<TagSample*>(archive.ReadObject(RUNTIME_CLASS(TagSample))));
        EXPECT_EQ(archive.ReadObject(RUNTIME_CLASS(TagSample)), &read);
        EXPECT_EQ(archive.ReadObject(RUNTIME_CLASS(TagSample)), next);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->mark, 0x22);
        EXPECT_EQ(mark, 0x11);
        // A reference to it is no object the reader made.
        EXPECT_EQ(archive.ReadObject(RUNTIME_CLASS(TagSample)), &read);
        EXPECT_FALSE(archive.WasLastObjectMade());
    });
}

TEST(CArchiveTest, LinkedObjectsComeBackAsOneGraph)
{
    ArchiveSample top;
    top.value = 7;
    top.name = u"top";
    ArchiveSample shared;
    shared.value = -9;
    shared.name = u"shared";
    // The self link works only if an object gets its number before its content is handled. Here
    // the class is 1, top 2 and shared 3, and shared's link is stored as a reference to 3 from
    // inside shared itself.
    shared.link = &shared; // refers to itself
    top.link = &shared;
    // Taken after the two samples above were built, so they are included and only loaded objects
    // change the count.
    const int liveBefore = ArchiveSample::live;
    const std::vector<BYTE> bytes = stored([&](CArchive& archive) {
        archive << &top;
        // Shared was already written as part of top, so this adds just a reference.
        archive << &shared;
    });
    loaded(bytes, [&](CArchive& archive) {
        Owned owned;
        CObject* readTop = nullptr;
        CObject* readShared = nullptr;
        archive >> readTop >> readShared;
        owned.take(readTop);
        owned.take(readShared);
        auto* topBack = dynamic_cast<ArchiveSample*>(readTop);
        ASSERT_NE(topBack, nullptr);
        EXPECT_EQ(topBack->value, 7);
        EXPECT_EQ(topBack->name, CString(u"top"));
        ASSERT_EQ(topBack->link, readShared);
        EXPECT_EQ(topBack->link->link, topBack->link);
        EXPECT_EQ(topBack->link->name, CString(u"shared"));
        // Two new objects for three uses of shared: through top, through itself and as the second
        // value read.
        EXPECT_EQ(ArchiveSample::live, liveBefore + 2);
    });
    EXPECT_EQ(ArchiveSample::live, liveBefore);
}

TEST(CArchiveTest, ManyObjectsSwitchToBigTags)
{
    // The class takes index 1, so 0x7FFF objects take 2 to 0x8000. That last index no longer fits
    // a word tag, whose top bit marks a class.
    std::vector<TagSample> samples(0x7FFF);
    const std::vector<BYTE> bytes = stored([&](CArchive& archive) {
        for (TagSample& each : samples)
            archive.WriteObject(&each);
        archive.WriteObject(&samples.back()); // index 0x8000
        archive.WriteObject(&samples.front()); // index 2
    });
    // The word 0x7FFF announces a four-byte index, so the reference to the last object is 6 bytes
    // long, while the one to index 2 keeps the short form.
    const std::vector<BYTE> tail = ArchiveBytes().word(0x7FFF).dword(0x8000).word(0x0002);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);

    loaded(bytes, [&](CArchive& archive) {
        Owned owned;
        std::vector<CObject*> read;
        for (size_t i = 0; i < samples.size(); ++i)
            read.push_back(owned.take(archive.ReadObject(RUNTIME_CLASS(TagSample))));
        EXPECT_EQ(archive.ReadObject(RUNTIME_CLASS(TagSample)), read.back());
        EXPECT_EQ(archive.ReadObject(RUNTIME_CLASS(TagSample)), read.front());
    });

    // Big class tags: 0x7FFF followed by the index with the class bit.
    const std::vector<BYTE> bigClassTag =
        ArchiveBytes().newClass(2, "TagSample").byte(1).word(0x7FFF).dword(0x80000001).byte(2);
    // The four-byte form is accepted on reading even for an index as small as 1, which would have
    // fitted a word tag.
    loaded(bigClassTag, [](CArchive& archive) {
        Owned owned;
        auto* first = owned.take(static_cast<TagSample*>(archive.ReadObject(nullptr)));
        auto* second = owned.take(static_cast<TagSample*>(archive.ReadObject(nullptr)));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(second->mark, 2);
    });
}

TEST(CArchiveTest, ClassRecordsRoundTripWithTheirSchema)
{
    const std::vector<BYTE> bytes = stored([](CArchive& archive) {
        archive.WriteClass(RUNTIME_CLASS(TagSample));
        archive.WriteClass(RUNTIME_CLASS(TagSample));
        archive.WriteClass(RUNTIME_CLASS(VersionedSample));
    });
    // The second TagSample is only a reference to class index 1, and VersionedSample is stored
    // with schema 3, without its versionable flag.
    EXPECT_EQ(bytes, ArchiveBytes().newClass(2, "TagSample").word(0x8001).newClass(3, "VersionedSample").bytes());
    loaded(bytes, [](CArchive& archive) {
        UINT schema = 0;
        EXPECT_EQ(archive.ReadClass(nullptr, &schema), RUNTIME_CLASS(TagSample));
        EXPECT_EQ(schema, 2u);
        // A base class is enough as the expected class: TagSample derives from CObject. The schema
        // is also known for a class read through a reference.
        EXPECT_EQ(archive.ReadClass(RUNTIME_CLASS(CObject), &schema), RUNTIME_CLASS(TagSample));
        // With no schema pointer passed, the schema is left for GetObjectSchema, which gives 3
        // once and -1 after that.
        EXPECT_EQ(archive.ReadClass(), RUNTIME_CLASS(VersionedSample));
        EXPECT_EQ(archive.GetObjectSchema(), 3u);
        EXPECT_EQ(archive.GetObjectSchema(), static_cast<UINT>(-1));
    });
}

TEST(CArchiveTest, ClassesThatAreNotSerialCannotBeWritten)
{
    NotSerial plain;
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    EXPECT_THROW(archive.WriteObject(&plain), CNotSupportedException);
    EXPECT_THROW(archive.WriteClass(RUNTIME_CLASS(CObject)), CNotSupportedException);
}

TEST(CArchiveTest, VersionableClassesTakeOlderSchemas)
{
    // The first object has no content, so the tag of the second follows the class record directly.
    // That tag carries no schema; the reader has to remember the 1 from the record.
    const std::vector<BYTE> bytes = ArchiveBytes().newClass(1, "VersionedSample").word(0x8001);
    loaded(bytes, [](CArchive& archive) {
        Owned owned;
        auto* first = owned.take(static_cast<VersionedSample*>(archive.ReadObject(nullptr)));
        auto* second = owned.take(static_cast<VersionedSample*>(archive.ReadObject(nullptr)));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->loadedSchema, 1u);
        EXPECT_EQ(second->loadedSchema, 1u); // the schema stored with the class
    });
}

TEST(CArchiveTest, DamagedObjectStreamsThrowTheMatchingCause)
{
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        const CRuntimeClass* expected;
        int cause;
    };
    // In these streams a new class takes index 1 and its first object index 2. A plain 0x0001 thus
    // names a class where an object is needed, and 0x8002 names an object where a class is needed.
    // A name shorter than its stated length gives badClass, while a cut tag or cut object content
    // gives endOfFile.
    const std::vector<Case> cases = {
        {"class tag without class", ArchiveBytes().word(0x8005), nullptr, CArchiveException::badIndex},
        {"class tag 0", ArchiveBytes().word(0x8000), nullptr, CArchiveException::badIndex},
        {"object index too high", ArchiveBytes().word(0x0003), nullptr, CArchiveException::badIndex},
        {"big object index too high", ArchiveBytes().word(0x7FFF).dword(0x00123456), nullptr,
         CArchiveException::badIndex},
        {"object index naming a class", ArchiveBytes().newClass(2, "TagSample").byte(0).word(0x0001), nullptr,
         CArchiveException::badIndex},
        {"class index naming an object", ArchiveBytes().newClass(2, "TagSample").byte(0).word(0x8002), nullptr,
         CArchiveException::badIndex},
        {"unknown class", ArchiveBytes().newClass(1, "NoSuchClass"), nullptr, CArchiveException::badClass},
        {"class name of 64 bytes",
         ArchiveBytes().newClass(1, "TagSampleTagSampleTagSampleTagSampleTagSampleTagSampleTagSampleT"), nullptr,
         CArchiveException::badClass},
        {"class name cut short", ArchiveBytes().word(0xFFFF).word(2).word(9).text("TagS"), nullptr,
         CArchiveException::badClass},
        {"class name with a terminator", ArchiveBytes().word(0xFFFF).word(2).word(10).text("TagSample").byte(0),
         nullptr, CArchiveException::badClass},
        {"class that is not serial", ArchiveBytes().newClass(0xFFFF, "NotSerial"), nullptr,
         CArchiveException::badClass},
        {"schema mismatch", ArchiveBytes().newClass(1, "TagSample").byte(0), nullptr, CArchiveException::badSchema},
        {"unexpected class", ArchiveBytes().newClass(2, "TagSample").byte(0), RUNTIME_CLASS(ArchiveSample),
         CArchiveException::badClass},
        {"truncated tag", ArchiveBytes().byte(0xFF), nullptr, CArchiveException::endOfFile},
        {"truncated object", ArchiveBytes().newClass(2, "TagSample"), nullptr, CArchiveException::endOfFile},
    };
    for (const Case& each : cases) {
        loaded(each.bytes, [&](CArchive& archive) {
            Owned owned;
            // Objects are read until one fails; every case fails before the data ends.
            EXPECT_EQ(archiveCause([&] {
                          // Some cases hold a good object before the damaged tag, so reading goes
                          // on until the exception ends the loop. The holder keeps those earlier
                          // objects and deletes them.
                          for (;;)
                              owned.take(archive.ReadObject(each.expected));
                      }),
                      each.cause)
                << each.what;
        });
    }
}

TEST(CArchiveTest, ABackReferenceMustBeOfTheExpectedClass)
{
    const std::vector<BYTE> bytes = ArchiveBytes().newClass(2, "TagSample").byte(0).word(0x0002);
    loaded(bytes, [](CArchive& archive) {
        Owned owned;
        ASSERT_NE(owned.take(archive.ReadObject(RUNTIME_CLASS(TagSample))), nullptr);
        // The class check covers references as well as new objects. Without it the caller's
        // static_cast would turn a TagSample into an ArchiveSample.
        EXPECT_EQ(archiveCause([&] { archive.ReadObject(RUNTIME_CLASS(ArchiveSample)); }), CArchiveException::badClass);
    });
}

TEST(CArchiveTest, AnObjectThatFailsToLoadIsDeletedAndCannotBeReferred)
{
    FailingSample failing;
    failing.child = std::make_unique<TagSample>();
    const std::vector<BYTE> bytes = stored([&](CArchive& archive) {
        archive.WriteObject(&failing);
        archive.WriteObject(&failing);
    });
    // The local failing sample is alive at this point, so the count to return to is not zero.
    const int liveBefore = FailingSample::live;
    loaded(bytes, [&](CArchive& archive) {
        EXPECT_EQ(archiveCause([&] { archive.ReadObject(nullptr); }), CArchiveException::genericException);
        EXPECT_EQ(FailingSample::live, liveBefore);
    });
    // Neither the failed object nor the one it made while loading can be
    // referred to any more.
    const std::vector<BYTE> withBackReference =
        ArchiveBytes().newClass(1, "FailingSample").newClass(2, "TagSample").byte(5).word(0x0002).word(0x0004);
    loaded(withBackReference, [&](CArchive& archive) {
        CObject* stale = nullptr;
        EXPECT_EQ(archiveCause([&] { archive.ReadObject(nullptr); }), CArchiveException::genericException);
        EXPECT_EQ(archiveCause([&] { stale = archive.ReadObject(nullptr); }), CArchiveException::badIndex);
        EXPECT_EQ(archiveCause([&] { stale = archive.ReadObject(nullptr); }), CArchiveException::badIndex);
        EXPECT_EQ(stale, nullptr);
    });
}

// A chain of `length` linked samples, each holding the next.
std::vector<BYTE> sampleChain(int length)
{
    ArchiveBytes bytes;
    // Each sample is a value, an empty name (length byte 0) and then its link, which is the next
    // sample's tag. For a length of 2: class record, 0, empty name, 0x8001, 1, empty name, null
    // tag. Lengths below 1 still give one sample.
    bytes.newClass(1, "ArchiveSample").dword(0).byte(0);
    for (int i = 1; i < length; ++i)
        bytes.word(0x8001).dword(static_cast<DWORD>(i)).byte(0);
    // The null tag ends the last link, and the builder converts to a vector that is copied into
    // the result.
    return bytes.word(CArchive::wNullTag);
}

TEST(CArchiveTest, NestingIsBoundedSoTheStackIsNot)
{
    const int liveBefore = ArchiveSample::live;
    loaded(sampleChain(100), [](CArchive& archive) {
        Owned owned;
        auto* sample = static_cast<ArchiveSample*>(archive.ReadObject(nullptr));
        int length = 0;
        // ReadObject returns only the head, so the chain is walked through the links to collect
        // each sample for deletion.
        for (; sample; sample = sample->link, ++length)
            owned.take(sample);
        EXPECT_EQ(length, 100);
    });
    // One sample more than the allowed depth must end in an exception instead of deeper recursion.
    // The samples made on the way down have to be deleted, which the live count below confirms.
    loaded(sampleChain(static_cast<int>(CArchive::nMaxLoadDepth) + 1), [](CArchive& archive) {
        EXPECT_EQ(archiveCause([&] { archive.ReadObject(nullptr); }), CArchiveException::genericException);
    });
    EXPECT_EQ(ArchiveSample::live, liveBefore);
}

TEST(CArchiveTest, DirectionIsEnforced)
{
    CMemFile file;
    {
        // The inner scope closes this archive before another is opened on the same file.
        CArchive storing(&file, CArchive::store);
        BYTE value = 0;
        EXPECT_EQ(archiveCause([&] { storing >> value; }), CArchiveException::writeOnly);
    }
    CArchive loading(&file, CArchive::load);
    EXPECT_EQ(archiveCause([&] { loading << static_cast<BYTE>(1); }), CArchiveException::readOnly);
    loading.Close();
    EXPECT_EQ(loading.GetFile(), nullptr);
    BYTE value = 0;
    // A closed archive has no file, so the cause is the generic one rather than a direction or
    // end-of-file cause.
    EXPECT_EQ(archiveCause([&] { loading >> value; }), CArchiveException::genericException);
}

// A file whose writes fail as a full disk does.
class FullDiskFile : public CMemFile {
public:
    void Write(const void*, UINT) override { throwCause(CFileException::diskFull); }
};

TEST(CArchiveTest, FileFailuresReachTheCallerOnFlush)
{
    FullDiskFile file;
    // The 4-byte value fits the 16-byte buffer, so the file is not written to until Close and the
    // insertion itself succeeds.
    CArchive archive(&file, CArchive::store, 16);
    archive << static_cast<DWORD>(1); // buffered
    try {
        archive.Close();
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& error) {
        // The file's exception arrives with its own type and cause, not converted to an archive
        // exception. That is why archiveCause is not used here.
        EXPECT_EQ(error.m_cause, CFileException::diskFull);
    }
}

TEST(CArchiveTest, LargeWritesAndReadsBypassTheBuffer)
{
    std::vector<BYTE> payload(10000);
    // The pattern repeats only after 256 bytes, because 7 is odd, so a block that lands a few
    // bytes off does not compare equal.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<BYTE>(i * 7);
    // The caller provides the buffer, and both archives use it in turn. It is declared ahead of
    // them so that it outlives them.
    BYTE callerBuffer[64];
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store, sizeof callerBuffer, callerBuffer);
        archive << static_cast<BYTE>(1);
        // 10000 bytes against a 64-byte buffer. The byte 1 still waiting in the buffer has to
        // reach the file first, or the order would be wrong.
        archive.Write(payload.data(), static_cast<UINT>(payload.size()));
        archive << static_cast<BYTE>(2);
    } // the destructor closes
    ASSERT_EQ(file.GetLength(), payload.size() + 2);
    // Writing left the file position at the end, and the loading archive starts from the current
    // position.
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load, sizeof callerBuffer, callerBuffer);
    BYTE first = 0;
    BYTE last = 0;
    std::vector<BYTE> back(payload.size());
    archive >> first;
    EXPECT_EQ(archive.Read(back.data(), static_cast<UINT>(back.size())), back.size());
    archive >> last;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(back, payload);
    EXPECT_EQ(last, 2);
    // Read reports the end of data by returning a short count, 0 here, whereas the extraction
    // operators throw endOfFile.
    EXPECT_EQ(archive.Read(back.data(), 1), 0u);
}

} // namespace
