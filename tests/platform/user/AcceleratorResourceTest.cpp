// Accelerator tables loaded from RT_ACCELERATOR resources: whole runs of
// entries ending in a marked last one, and damaged data refused.
#include "platform/user/Accelerators.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class AcceleratorResourceTest : public ::testing::Test {
protected:
    void TearDown() override { UnregisterBinaryResources(module); }
    // Registers entries of (flags, key, command) under id 10 in the resource layout.
    void registerEntries(const std::vector<std::vector<WORD>>& entries, size_t cut = 0)
    {
        std::vector<uint8_t> bytes;
        for (const std::vector<WORD>& entry : entries)
            for (WORD value : {entry[0], entry[1], entry[2], WORD{0}}) {
                bytes.push_back(static_cast<uint8_t>(value & 0xFF));
                bytes.push_back(static_cast<uint8_t>(value >> 8));
            }
        bytes.resize(bytes.size() - cut);
        ASSERT_TRUE(RegisterBinaryResource(module, RT_ACCELERATOR, MAKEINTRESOURCEW(10), bytes.data(),
                                           static_cast<DWORD>(bytes.size())));
    }
    HMODULE module = RegisterModuleImage(u"/accelerator-resource-test", nullptr);
};

TEST_F(AcceleratorResourceTest, TheEntriesUpToTheLastOneMakeTheTable)
{
    registerEntries({{FVIRTKEY | FCONTROL, 'A', 57642}, {FVIRTKEY | AcceleratorLastEntry, 0x2E, 57632}});
    HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(10));
    ASSERT_NE(table, nullptr);
    ACCEL entries[2];
    ASSERT_EQ(CopyAcceleratorTableW(table, entries, 2), 2);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[0].key, 'A');
    EXPECT_EQ(entries[0].cmd, 57642);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY); // the end mark is no modifier
    EXPECT_EQ(entries[1].cmd, 57632);
    DestroyAcceleratorTable(table);
}

TEST_F(AcceleratorResourceTest, MissingOrDamagedTablesAreRefused)
{
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(10)), nullptr);
    registerEntries({{FVIRTKEY, 'A', 1}, {FVIRTKEY, 'B', 2}}); // no last entry
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(10)), nullptr);
    registerEntries({{FVIRTKEY | AcceleratorLastEntry, 'A', 1}, {FVIRTKEY, 'B', 2}}); // data after the last
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(10)), nullptr);
    registerEntries({{FVIRTKEY | AcceleratorLastEntry, 'A', 1}}, 3); // half an entry
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(10)), nullptr);
}

} // namespace
