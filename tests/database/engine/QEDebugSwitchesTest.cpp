/*
 * Writes DWORD switches to a scratch registry and checks the flags that
 * ReadQueryEngineDebugSwitches gives back. The first read, with nothing written, must find the
 * flags off; the second mixes user and machine values to show which of them decides.
 */
#include "database/engine/QEDebugSwitches.h"

#include "platform/registry/Registry.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

namespace {

void setSwitch(HKEY root, const char16_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, u"Software\\Orvanta\\10.5\\Lumora Reports\\QueryEngine", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(QueryEngineDebugSwitches, EachIsOnWhenItsValueIsNotZero)
{
    ScratchRegistry registry;
    QEDebugSwitches read = ReadQueryEngineDebugSwitches();
    EXPECT_FALSE(read.writeRowsetToXml || read.writeSessionToXml || read.writeQueryInfoToXml);

    // The value is 2 so that a reader comparing with 1 would fail here.
    setSwitch(HKEY_CURRENT_USER, u"WriteSessionToXml", 2);
    setSwitch(HKEY_CURRENT_USER, u"WriteRowsetToXml", 0);
    // The machine's value counts only where the user has none.
    setSwitch(HKEY_LOCAL_MACHINE, u"WriteRowsetToXml", 1);
    // The user has no value of this name, so the machine's 1 decides.
    setSwitch(HKEY_LOCAL_MACHINE, u"WriteQueryInfoToXml", 1);
    read = ReadQueryEngineDebugSwitches();
    EXPECT_TRUE(read.writeSessionToXml);
    EXPECT_FALSE(read.writeRowsetToXml);
    EXPECT_TRUE(read.writeQueryInfoToXml);
}

} // namespace
