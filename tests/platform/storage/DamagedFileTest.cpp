// A damaged compound file is never trusted: each kind of damage gives a
// storage error, quickly, without a crash or an allocation sized by a
// forged field (the sanitizers would report either).
#include "tests/platform/storage/FixtureBuilder.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace storagetest;

namespace {

// Opens the image and reads every element; the first failure, or S_OK.
HRESULT walkStorage(IStorage* storage, int depth)
{
    // The root is depth 0. The limit bounds the recursion even if a damaged tree leads back into
    // itself; levels below it are left unread and count as success.
    if (depth > 64)
        return S_OK;
    Ref<IEnumSTATSTG> elements;
    HRESULT hr = storage->EnumElements(0, nullptr, 0, elements.out());
    if (FAILED(hr))
        return hr;
    STATSTG stat;
    ULONG fetched = 0;
    while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        // The name is copied first because the enumerator's string belongs to the caller and is
        // freed on the next line, while the copy is still needed to open the element.
        std::u16string name = stat.pwcsName;
        CoTaskMemFree(stat.pwcsName);
        if (stat.type == STGTY_STORAGE) {
            Ref<IStorage> child;
            hr = storage->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, child.out());
            if (SUCCEEDED(hr))
                hr = walkStorage(child.get(), depth + 1);
        } else {
            Ref<IStream> stream;
            hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out());
            char buffer[4096];
            ULONG read = 0;
            // The order of the tests matters: hr from OpenStream is looked at first, so a stream
            // that failed to open is not read. The loop ends on a failure or on a read of zero
            // bytes. For the 5000 bytes of "Big", full reads return 4096, then 904, then 0.
            while (SUCCEEDED(hr) && SUCCEEDED(hr = stream->Read(buffer, sizeof(buffer), &read)) && read > 0) {
            }
        }
        // Both branches leave their result in hr, so a failure deep in the tree stops the walk at
        // each level above it and reaches the caller unchanged.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Damage may show up when the file is opened or only when an element is read. Both come back as
// one result, so a case need not say at which stage it is noticed.
HRESULT openAndWalk(const std::vector<uint8_t>& image)
{
    Ref<IStorage> root;
    HRESULT hr = OpenMemory(image, STGM_READ | STGM_SHARE_EXCLUSIVE, root);
    return FAILED(hr) ? hr : walkStorage(root.get(), 0);
}

// This and the two helpers below take 64-bit offsets, as the builder's offset functions return
// them. They overwrite bytes in place and don't grow the image, so the offset must lie inside it.
void putU32(std::vector<uint8_t>& image, uint64_t offset, uint32_t value)
{
    PutU32(image, static_cast<size_t>(offset), value);
}

void putU64(std::vector<uint8_t>& image, uint64_t offset, uint64_t value)
{
    PutU64(image, static_cast<size_t>(offset), value);
}

void putU16(std::vector<uint8_t>& image, uint64_t offset, uint16_t value)
{
    PutU16(image, static_cast<size_t>(offset), value);
}

// Entries of the undamaged file: 0 root, 1 "Sub", 2 "Sub/Inner" (mini),
// 3 "Big" (10 sectors), 4 "Small" (mini, 5 sectors), 5 "Other" (9 sectors).
// The DIFAT form has 300 FAT sectors, listed through two DIFAT sectors.
enum class Layout { Plain, Difat, Version4 };

// A readable file together with the builder that made it. The builder is kept because the damage
// functions ask it where sectors, FAT links and directory entries ended up. The start fields hold
// the first sector of each stream; for "Small" and "Inner" these are mini sector numbers, counted
// apart from the others.
struct Damaged {
    FixtureBuilder builder;
    std::vector<uint8_t> image;
    uint32_t bigStart = 0;
    uint32_t otherStart = 0;
    uint32_t smallStart = 0;
    uint32_t innerStart = 0;

    explicit Damaged(Layout layout) : builder(layout == Layout::Version4 ? 4 : 3)
    {
        if (layout == Layout::Difat)
            builder.minimumFatSectors = 300;
        // Appends one directory entry and, for a stream (type 2), stores its bytes and reports the
        // first sector through `start`. Fewer than 4096 bytes go to the mini stream, matching the
        // cutoff in the header. A storage (type 1) has no chain, so `start` is left alone.
        auto add = [&](const char16_t* name, uint8_t type, const std::string& bytes, uint32_t& start) {
            FixtureEntry entry{name, type};
            entry.size = bytes.size();
            if (type == 2)
                entry.start = start = bytes.size() < 4096 ? builder.addMiniChain(bytes) : builder.addChain(bytes);
            builder.entries.push_back(entry);
        };
        uint32_t unused = 0;
        // The order of these calls fixes the entry numbers, as the root already holds 0. The links
        // below and the damage table use the numbers directly, so a new entry belongs at the end.
        add(u"Sub", 1, "", unused);
        add(u"Inner", 2, Pattern(100, 1), innerStart);
        add(u"Big", 2, Pattern(5000, 2), bigStart);
        add(u"Small", 2, Pattern(300, 3), smallStart);
        add(u"Other", 2, Pattern(4500, 4), otherStart);
        // The root points to "Big", with "Sub" to its left and "Small" to its right, and "Other"
        // to the right of "Small". "Inner" hangs under "Sub". Several cases bend one of these
        // links.
        builder.entries[0].child = 3;
        builder.entries[3].left = 1;
        builder.entries[3].right = 4;
        builder.entries[4].right = 5;
        builder.entries[1].child = 2;
        // Must come last: it writes out the entries as they stand, and the builder's offsets into
        // the image mean something only once it has run.
        image = builder.build();
    }

    // Turns an entry number and a field offset within its 128-byte record into an offset in the
    // image.
    uint64_t entry(uint32_t index, uint64_t field) const { return builder.entryOffset(index) + field; }
};

// Counts bytes, including the two of the terminator: "Big" has 2 * (3 + 1) = 8. The name field
// holds 64 bytes, so 7 is odd, 10 passes the terminator, 66 passes the field and 0 leaves no name.
constexpr uint64_t NameLength = 0x40;
// The fixture uses 1 for a storage, 2 for a stream and 5 for the root, which must be entry 0 and
// no other.
constexpr uint64_t Type = 0x42;
constexpr uint64_t Colour = 0x43;
// Left, Right and Child hold entry numbers. Six entries are padded to eight to fill two 512-byte
// sectors, so 7 names an empty record and 4000 lies past the directory.
constexpr uint64_t Left = 0x44;
constexpr uint64_t Right = 0x48;
constexpr uint64_t Child = 0x4C;
// For the root this is the first sector of the mini stream. For a stream below 4096 bytes it is a
// mini sector, otherwise a sector of the file.
constexpr uint64_t Start = 0x74;
// Eight bytes wide, so Size + 4 is the high half, and 1 << 30 there means at least 2^62 bytes.
// With 4096-byte sectors, rounding up adds 4095: UINT64_MAX wraps to 4094, which makes 0 sectors,
// and UINT64_MAX - 4094 wraps to exactly 0. A reader that rounds this way would think no chain is
// needed.
constexpr uint64_t Size = 0x78;

// One way to spoil a good file. The name also becomes part of the test's name, and `damage` may
// patch, shorten or empty the image.
struct DamageCase {
    const char* name;
    Layout layout;
    std::function<void(Damaged&)> damage;
    HRESULT expected;
};

// The expected code depends on what is hit. A missing signature or an empty file gives
// STG_E_FILEALREADYEXISTS, a header field with an unsupported value gives STG_E_INVALIDHEADER, and
// the remaining cases give STG_E_DOCFILECORRUPT. Chains are consecutive, so a link is found by
// counting: "Big" has 10 sectors, bigStart + 9 is its last, and that link normally holds
// EndOfChain. The case with a FAT sector listed twice needs the DIFAT layout, because the plain
// file has a single FAT sector and no second header slot in use.
const DamageCase damageCases[] = {
    {"stream chain loops back to its start", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 9), d.bigStart); },
        STG_E_DOCFILECORRUPT},
    {"stream chain loops on itself", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 4), d.bigStart + 4); },
        STG_E_DOCFILECORRUPT},
    {"two stream chains cross", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(5, Start), d.bigStart + 3); },
        STG_E_DOCFILECORRUPT},
    {"stream chain runs into the directory", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 9), d.builder.directoryStart); },
        STG_E_DOCFILECORRUPT},
    {"stream chain runs into a FAT sector", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 2), d.builder.fatSectors[0]); },
        STG_E_DOCFILECORRUPT},
    {"directory chain loops", Layout::Plain,
        [](Damaged& d) {
            // Six entries at four to a sector take two sectors, so this is the last link of the
            // directory, turned back to the first.
            putU32(d.image, d.builder.fatEntryOffset(d.builder.directoryStart + 1), d.builder.directoryStart);
        },
        STG_E_DOCFILECORRUPT},
    {"stream starts past the file", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(3, Start), 100000); },
        STG_E_DOCFILECORRUPT},
    {"chain link past the file", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 1), 5000); }, STG_E_DOCFILECORRUPT},
    {"chain link to a reserved value", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 1), 0xFFFFFFFB); },
        STG_E_DOCFILECORRUPT},
    {"chain reaches a free sector", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.fatEntryOffset(d.bigStart + 1), FreeSector); },
        STG_E_DOCFILECORRUPT},
    {"stream larger than its chain", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(3, Size), 50000); },
        STG_E_DOCFILECORRUPT},
    {"version 4 size of exabytes", Layout::Version4, [](Damaged& d) { putU32(d.image, d.entry(3, Size + 4), 1u << 30); },
        STG_E_DOCFILECORRUPT},
    {"version 4 mini stream of exabytes", Layout::Version4,
        [](Damaged& d) { putU32(d.image, d.entry(0, Size + 4), 1u << 30); }, STG_E_DOCFILECORRUPT},
    {"version 4 size whose sector count wraps to zero", Layout::Version4,
        [](Damaged& d) { putU64(d.image, d.entry(3, Size), UINT64_MAX); }, STG_E_DOCFILECORRUPT},
    {"version 4 size a partial sector short of 2^64", Layout::Version4,
        [](Damaged& d) { putU64(d.image, d.entry(5, Size), UINT64_MAX - 4094); }, STG_E_DOCFILECORRUPT},
    {"version 4 mini stream whose sector count wraps to zero", Layout::Version4,
        [](Damaged& d) { putU64(d.image, d.entry(0, Size), UINT64_MAX); }, STG_E_DOCFILECORRUPT},
    {"mini stream larger than its chain", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(4, Size), 4000); },
        STG_E_DOCFILECORRUPT},
    {"mini chain loops", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.builder.miniFatEntryOffset(d.smallStart + 4), d.smallStart); },
        STG_E_DOCFILECORRUPT},
    {"mini chains cross", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(2, Start), d.smallStart); },
        STG_E_DOCFILECORRUPT},
    {"mini sector past the mini stream", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(4, Start), 1000); },
        STG_E_DOCFILECORRUPT},
    {"mini stream larger than its chain in the file", Layout::Plain,
        [](Damaged& d) { putU32(d.image, d.entry(0, Size), 1u << 20); }, STG_E_DOCFILECORRUPT},
    {"FAT sector count beyond the file", Layout::Plain, [](Damaged& d) { putU32(d.image, 0x2C, 0x7FFFFFFF); },
        STG_E_DOCFILECORRUPT},
    {"FAT sector past the file", Layout::Plain, [](Damaged& d) { putU32(d.image, 0x4C, 999999); }, STG_E_DOCFILECORRUPT},
    {"FAT sector listed twice", Layout::Difat,
        [](Damaged& d) { putU32(d.image, 0x4C + 4, d.builder.fatSectors[0]); }, STG_E_DOCFILECORRUPT},
    {"DIFAT chain loops", Layout::Difat,
        [](Damaged& d) {
            // Byte 508 is the last of the 128 values in a 512-byte DIFAT sector. It links to the
            // next DIFAT sector, and here it names its own.
            putU32(d.image, d.builder.sectorOffset(d.builder.difatSectors[0]) + 508, d.builder.difatSectors[0]);
        },
        STG_E_DOCFILECORRUPT},
    {"DIFAT chain ends early", Layout::Difat, [](Damaged& d) { putU32(d.image, 0x48, 1); }, STG_E_DOCFILECORRUPT},
    {"DIFAT sector count beyond the file", Layout::Difat, [](Damaged& d) { putU32(d.image, 0x48, 0xFFFFFFFF); },
        STG_E_DOCFILECORRUPT},
    {"DIFAT link past the file", Layout::Difat,
        [](Damaged& d) { putU32(d.image, d.builder.sectorOffset(d.builder.difatSectors[0]) + 508, 77777); },
        STG_E_DOCFILECORRUPT},
    {"directory starts past the file", Layout::Plain, [](Damaged& d) { putU32(d.image, 0x30, 88888); },
        STG_E_DOCFILECORRUPT},
    {"directory missing", Layout::Plain, [](Damaged& d) { putU32(d.image, 0x30, EndOfChain); }, STG_E_DOCFILECORRUPT},
    {"storage is its own child", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(1, Child), 1); },
        STG_E_DOCFILECORRUPT},
    {"sibling link back to the root", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(3, Left), 0); },
        STG_E_DOCFILECORRUPT},
    {"child links to its own parent", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(2, Right), 1); },
        STG_E_DOCFILECORRUPT},
    {"two storages share a child", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(5, Left), 2); },
        STG_E_DOCFILECORRUPT},
    {"link past the directory", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(4, Left), 4000); },
        STG_E_DOCFILECORRUPT},
    {"link to an empty entry", Layout::Plain, [](Damaged& d) { putU32(d.image, d.entry(4, Left), 7); },
        STG_E_DOCFILECORRUPT},
    {"bad colour", Layout::Plain, [](Damaged& d) { d.image[d.entry(3, Colour)] = 7; }, STG_E_DOCFILECORRUPT},
    {"unknown entry type", Layout::Plain, [](Damaged& d) { d.image[d.entry(4, Type)] = 3; }, STG_E_DOCFILECORRUPT},
    {"second root entry", Layout::Plain, [](Damaged& d) { d.image[d.entry(4, Type)] = 5; }, STG_E_DOCFILECORRUPT},
    {"first entry not the root", Layout::Plain, [](Damaged& d) { d.image[d.entry(0, Type)] = 1; }, STG_E_DOCFILECORRUPT},
    {"name without terminator", Layout::Plain,
        [](Damaged& d) {
            // All 32 places get a letter, which leaves none for the terminating zero.
            for (uint64_t i = 0; i < 32; ++i)
                putU16(d.image, d.entry(3, 2 * i), u'x');
            // 64 is the largest length the field allows, so the length alone gives nothing away;
            // the last character has to be looked at.
            putU16(d.image, d.entry(3, NameLength), 64);
        },
        STG_E_DOCFILECORRUPT},
    {"name length past its terminator", Layout::Plain, [](Damaged& d) { putU16(d.image, d.entry(3, NameLength), 10); },
        STG_E_DOCFILECORRUPT},
    {"name length odd", Layout::Plain, [](Damaged& d) { putU16(d.image, d.entry(3, NameLength), 7); },
        STG_E_DOCFILECORRUPT},
    {"name length beyond the field", Layout::Plain, [](Damaged& d) { putU16(d.image, d.entry(3, NameLength), 66); },
        STG_E_DOCFILECORRUPT},
    {"empty name", Layout::Plain, [](Damaged& d) { putU16(d.image, d.entry(3, NameLength), 0); }, STG_E_DOCFILECORRUPT},
    {"names equal but for case", Layout::Plain,
        [](Damaged& d) {
            const char16_t upper[] = u"SMALL";
            for (uint64_t i = 0; i < 5; ++i)
                putU16(d.image, d.entry(5, 2 * i), upper[i]);
            // "SMALL" takes 2 * (5 + 1) = 12 bytes, as "Other" did, and entry 4, "Small", has the
            // same parent.
            putU16(d.image, d.entry(5, NameLength), 12);
        },
        STG_E_DOCFILECORRUPT},
    {"file cut in half", Layout::Plain, [](Damaged& d) { d.image.resize(d.image.size() / 2); }, STG_E_DOCFILECORRUPT},
    {"file cut inside a FAT sector", Layout::Plain,
        [](Damaged& d) { d.image.resize(static_cast<size_t>(d.builder.sectorOffset(d.builder.fatSectors[0]) + 100)); },
        STG_E_DOCFILECORRUPT},
    {"file cut inside the header", Layout::Plain, [](Damaged& d) { d.image.resize(300); }, STG_E_DOCFILECORRUPT},
    {"file of the header alone", Layout::Plain, [](Damaged& d) { d.image.resize(512); }, STG_E_DOCFILECORRUPT},
    {"wrong byte order mark", Layout::Plain, [](Damaged& d) { putU16(d.image, 0x1C, 0xFEFF); }, STG_E_INVALIDHEADER},
    {"unknown sector size", Layout::Plain, [](Damaged& d) { putU16(d.image, 0x1E, 10); }, STG_E_INVALIDHEADER},
    {"unknown version", Layout::Plain, [](Damaged& d) { putU16(d.image, 0x1A, 5); }, STG_E_INVALIDHEADER},
    {"mini sector size changed", Layout::Plain, [](Damaged& d) { putU16(d.image, 0x20, 7); }, STG_E_INVALIDHEADER},
    {"mini stream cutoff changed", Layout::Plain, [](Damaged& d) { putU32(d.image, 0x38, 8192); }, STG_E_INVALIDHEADER},
    {"signature gone", Layout::Plain, [](Damaged& d) { d.image[3] = 0; }, STG_E_FILEALREADYEXISTS},
    {"empty file", Layout::Plain, [](Damaged& d) { d.image.clear(); }, STG_E_FILEALREADYEXISTS},
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

// Each case builds its own file, so damage from one can't reach another. The file is read once
// before it is spoiled, which ties a later failure to the damage and not to the fixture.
TEST_P(DamagedFileTest, GivesAStorageErrorQuickly)
{
    const DamageCase& damageCase = GetParam();
    Damaged damaged(damageCase.layout);
    // An assertion that stops the test, since the result after the damage would prove nothing if
    // the file could not be read before.
    ASSERT_EQ(openAndWalk(damaged.image), S_OK) << "the undamaged file must read";
    damageCase.damage(damaged);
    // The clock covers only the damaged read. Building the file and the first read, which are
    // larger work in the DIFAT layout, don't count toward the limit.
    auto start = std::chrono::steady_clock::now();
    HRESULT hr = openAndWalk(damaged.image);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Failure codes are negative as HRESULT, so both sides are compared and printed unsigned.
    EXPECT_EQ(static_cast<uint32_t>(hr), static_cast<uint32_t>(damageCase.expected));
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileTest, ::testing::ValuesIn(damageCases),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "name length odd"
        // becomes name_length_odd. Names must stay unique after this change: two that differ only
        // in punctuation would clash.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
