// The layout of the files written here, checked by a reader of this test's
// own: the version 3 header, whole sectors, and each storage's children as
// a valid red-black tree in the directory's name order.
#include "tests/platform/storage/FixtureBuilder.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace storagetest;

namespace {

// Decodes a written compound file straight from its bytes and checks the result, so the storage
// code's own reader has no say in it. WrittenLayout loads the allocation table first, then uses it
// to follow the directory chain and collect the entries in file order. An entry's index in that
// list is therefore the id by which left, right and child links name it. checkAllTrees picks out
// the storages and has checkTree walk the children of each. The tests supply files built in one go
// or changed afterwards, and compare header fields, entry fields and child counts with what was
// put in.
uint16_t getU16(const std::vector<uint8_t>& bytes, size_t at)
{
    // The low byte comes first: FE FF reads as 0xFFFE. Access through at() throws on a file that
    // is too short, so the test fails instead of reading past the end.
    return static_cast<uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

uint32_t getU32(const std::vector<uint8_t>& bytes, size_t at)
{
    // The upper half is widened before the shift; as a promoted int, a value of 0x8000 or more
    // would be shifted into the sign bit.
    return getU16(bytes, at) | (static_cast<uint32_t>(getU16(bytes, at + 2)) << 16);
}

struct RawEntry {
    std::string name;
    uint8_t type;
    uint8_t colour;
    uint32_t left;
    uint32_t right;
    uint32_t child;
    uint64_t created;
    uint64_t modified;
};

class WrittenLayout {
public:
    explicit WrittenLayout(std::vector<uint8_t> file) : m_file(std::move(file))
    {
        // The header has room for 109 table sectors of 128 links each, so this reader covers files
        // of up to 109 * 128 = 13952 sectors. The table must be complete before the directory loop
        // below, which looks up its next sector in it.
        uint32_t fatSectors = getU32(m_file, 0x2C);
        for (uint32_t i = 0; i < fatSectors && i < 109; ++i) {
            uint32_t sector = getU32(m_file, 0x4C + 4 * i);
            for (uint32_t j = 0; j < 128; ++j)
                m_fat.push_back(getU32(m_file, offset(sector) + 4 * j));
        }
        // The entry limit ends the walk if a damaged chain loops back on itself, and at() throws
        // if a link points beyond the table.
        for (uint32_t sector = getU32(m_file, 0x30); sector != EndOfChain && m_entries.size() < 100000;
             sector = m_fat.at(sector)) {
            // A 512-byte sector holds four 128-byte entries. Unused ones are kept as well, since
            // dropping them would shift the indexes that the links refer to.
            for (uint32_t i = 0; i < 4; ++i) {
                size_t at = offset(sector) + 128 * i;
                RawEntry entry;
                uint16_t nameBytes = getU16(m_file, at + 0x40);
                // The stored length is in bytes and includes the closing null. "Root Entry" has
                // 22: c runs from 0 to 18 and gives ten characters. Adding 2 to c, instead of
                // taking it from the length, lets a length of 0 yield an empty name without
                // wrapping. Each unit is narrowed to one char, which suits the ASCII names used
                // here.
                for (size_t c = 0; c + 2 < nameBytes; c += 2)
                    entry.name += static_cast<char>(getU16(m_file, at + c));
                entry.type = m_file.at(at + 0x42);
                entry.colour = m_file.at(at + 0x43);
                entry.left = getU32(m_file, at + 0x44);
                entry.right = getU32(m_file, at + 0x48);
                entry.child = getU32(m_file, at + 0x4C);
                // Times are stored as two 32-bit halves, low half first; the high one has to be 64
                // bits wide before it is shifted by 32.
                entry.created = getU32(m_file, at + 0x64) | (uint64_t{getU32(m_file, at + 0x68)} << 32);
                entry.modified = getU32(m_file, at + 0x6C) | (uint64_t{getU32(m_file, at + 0x70)} << 32);
                m_entries.push_back(entry);
            }
        }
    }

    const std::vector<uint8_t>& file() const { return m_file; }
    const std::vector<RawEntry>& entries() const { return m_entries; }

    // Checks the tree below `top`: order, colours and black heights;
    // returns the black height, counting the children it met.
    int checkTree(uint32_t top, size_t& count, const std::string* low, const std::string* high) const
    {
        // A missing child counts as one black level, so a leaf sees equal heights on both sides.
        if (top == NoStream)
            return 1;
        const RawEntry& entry = m_entries.at(top);
        ++count;
        // The bounds are the nearest ancestors on either side, not just the parent, so a name that
        // strayed into the wrong subtree deeper down is caught too. The comparison is strict,
        // which makes duplicate names fail.
        if (low) {
            EXPECT_LT(compare(*low, entry.name), 0) << entry.name;
        }
        if (high) {
            EXPECT_LT(compare(entry.name, *high), 0) << entry.name;
        }
        // Colour 0 is red and 1 is black. Two reds in a row would let one path grow longer than
        // the black heights reveal.
        if (entry.colour == 0) {
            for (uint32_t link : {entry.left, entry.right}) {
                if (link != NoStream) {
                    EXPECT_EQ(m_entries.at(link).colour, 1) << "red " << entry.name << " has a red child";
                }
            }
        }
        // The node's own name becomes the upper bound on its left and the lower bound on its
        // right. With a black top and two red leaves, each leaf returns 1 + 0 and the top returns
        // 1 + 1 = 2.
        int left = checkTree(entry.left, count, low, &entry.name);
        int right = checkTree(entry.right, count, &entry.name, high);
        EXPECT_EQ(left, right) << "black heights differ below " << entry.name;
        return left + (entry.colour == 1 ? 1 : 0);
    }

    static int compare(const std::string& a, const std::string& b)
    {
        // Length decides before any letter does: "x9" comes before "a10".
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        for (size_t i = 0; i < a.size(); ++i) {
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast.
            int x = std::toupper(static_cast<unsigned char>(a[i]));
            int y = std::toupper(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return 0;
    }

private:
    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    static size_t offset(uint32_t sector) { return (static_cast<size_t>(sector) + 1) * 512; }

    std::vector<uint8_t> m_file;
    std::vector<uint32_t> m_fat;
    std::vector<RawEntry> m_entries;
};

// Checks every storage's tree and that it holds `children[storage name]`.
void checkAllTrees(const WrittenLayout& layout, const std::map<std::string, size_t>& children)
{
    const std::vector<RawEntry>& entries = layout.entries();
    for (const RawEntry& entry : entries) {
        // Only storages (1) and the root (5) own a tree of children.
        if (entry.type != 1 && entry.type != 5)
            continue;
        size_t count = 0;
        if (entry.child != NoStream) {
            EXPECT_EQ(entries.at(entry.child).colour, 1) << "the top of " << entry.name << "'s tree is red";
        }
        // An empty storage has NoStream as its child, which leaves count at 0.
        layout.checkTree(entry.child, count, nullptr, nullptr);
        auto expected = children.find(entry.name);
        // Storages not listed in the map still have their tree checked, just not its size.
        if (expected != children.end()) {
            EXPECT_EQ(count, expected->second) << entry.name;
        }
    }
}

Tree treeOfSizes(const std::vector<size_t>& sizes, const std::string& salt)
{
    Tree tree;
    for (size_t size : sizes) {
        std::string folder = "F" + std::to_string(size) + "/";
        // Naming the folder by itself creates its entry, even for a size of 0.
        tree[folder];
        // 7919 shares no factor with 1000, so up to 1000 items get different numbers: 0, 919, 838,
        // 757 and so on. One to three digits give names of differing lengths.
        for (size_t i = 0; i < size; ++i)
            tree[folder + salt + std::to_string(i * 7919 % 1000)] = "";
    }
    return tree;
}

TEST(WrittenLayoutTest, HeaderAndWholeSectors)
{
    // One stream lies below the 4096-byte limit checked at 0x38 and one above it, so the file uses
    // both small and whole sectors.
    Tree tree;
    tree["a"] = Pattern(100, 1);
    tree["b"] = Pattern(10000, 2);
    WrittenLayout layout(FileHolding(tree));
    const std::vector<uint8_t>& file = layout.file();
    ASSERT_GE(file.size(), 512u);
    EXPECT_EQ(file.size() % 512, 0u);
    EXPECT_EQ(getU32(file, 0), 0xE011CFD0u);
    EXPECT_EQ(getU16(file, 0x18), 0x3E);
    EXPECT_EQ(getU16(file, 0x1A), 3);
    EXPECT_EQ(getU16(file, 0x1C), 0xFFFE);
    EXPECT_EQ(getU16(file, 0x1E), 9);
    EXPECT_EQ(getU16(file, 0x20), 6);
    EXPECT_EQ(getU32(file, 0x28), 0u);
    EXPECT_EQ(getU32(file, 0x38), 4096u);
    const RawEntry& root = layout.entries().at(0);
    EXPECT_EQ(root.name, "Root Entry");
    EXPECT_EQ(root.type, 5);
    EXPECT_EQ(root.colour, 1);
    EXPECT_EQ(root.created, 0u);
    for (const RawEntry& entry : layout.entries()) {
        if (entry.type == 2) {
            EXPECT_EQ(entry.created, 0u);
            EXPECT_EQ(entry.modified, 0u);
            EXPECT_EQ(entry.child, NoStream);
        }
        // Unused entries fill up the last directory sector and must not link anywhere.
        if (entry.type == 0) {
            EXPECT_EQ(entry.left, NoStream);
            EXPECT_EQ(entry.right, NoStream);
            EXPECT_EQ(entry.child, NoStream);
        }
    }
}

TEST(WrittenLayoutTest, ChildrenFormRedBlackTreesOfEverySize)
{
    // Sizes around 1, 3, 7 and 15 are where a complete tree is full and the next child opens a new
    // level.
    const std::vector<size_t> sizes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 100, 1000};
    WrittenLayout layout(FileHolding(treeOfSizes(sizes, "n")));
    std::map<std::string, size_t> expected;
    for (size_t size : sizes)
        expected["F" + std::to_string(size)] = size;
    expected["Root Entry"] = sizes.size();
    checkAllTrees(layout, expected);
}

TEST(WrittenLayoutTest, TreesStayValidAfterChanges)
{
    Ref<ILockBytes> bytes = MemoryHolding(FileHolding(treeOfSizes({40}, "x")));
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, ReadWriteExclusive, nullptr, 0, root.out()), S_OK);
        Ref<IStorage> folder = OpenStorage(root.get(), u"F40");
        // Takes out i = 0, 3, ... 39, which is 14 of the 40 streams. x0 is among them, so renaming
        // it below must fail, while x919 (i = 1) is still there.
        for (int i = 0; i < 40; i += 3)
            ASSERT_EQ(folder->DestroyElement(U16("x" + std::to_string(i * 7919 % 1000)).c_str()), S_OK);
        ASSERT_EQ(folder->RenameElement(u"x0", u"a rather longer name"), STG_E_FILENOTFOUND);
        // Going from 4 to 20 characters changes the name's place in the order, so the entry has to
        // move within the tree.
        ASSERT_EQ(folder->RenameElement(u"x919", u"a rather longer name"), S_OK);
        for (int i = 0; i < 25; ++i)
            ASSERT_EQ(WriteStream(folder.get(), U16("Y" + std::to_string(i)), "y"), S_OK);
    }
    // The block above has released the folder and the root by now, so the bytes are read with no
    // storage open on them.
    WrittenLayout layout(ContentsOf(bytes.get()));
    checkAllTrees(layout, {{"F40", 40 - 14 + 25}});
}

} // namespace
