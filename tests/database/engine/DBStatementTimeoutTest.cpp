/*
 * Writes timeouts to a scratch registry with setTimeout and checks what the reader returns and
 * what the installer leaves in the query engine. Within a test the values build on one another, so
 * the order of the writes matters.
 */
#include "database/engine/DBStatementTimeout.h"

#include "engines/queryengine/common/QEStatementTimeout.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

namespace {

void setTimeout(HKEY root, DWORD seconds)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, u"Software\\Orvanta\\10.5\\Lumora Reports\\QueryEngine", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"StatementTimeoutSeconds", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seconds),
                  sizeof seconds),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(DBStatementTimeout, TheUsersValueComesFirstAndALongOneIsCutToADay)
{
    ScratchRegistry registry;
    EXPECT_EQ(ReadStatementTimeoutSeconds(), 0u);
    setTimeout(HKEY_LOCAL_MACHINE, 90);
    EXPECT_EQ(ReadStatementTimeoutSeconds(), 90u);
    setTimeout(HKEY_CURRENT_USER, 5);
    EXPECT_EQ(ReadStatementTimeoutSeconds(), 5u);
    // The user's value is over the limit, so it is cut to DBMaxStatementTimeoutSeconds; it is not
    // dropped in favour of the machine's 90.
    setTimeout(HKEY_CURRENT_USER, 0xFFFFFFFF);
    EXPECT_EQ(ReadStatementTimeoutSeconds(), DBMaxStatementTimeoutSeconds);
}

TEST(DBStatementTimeout, TheSettingIsInstalledInTheEngineAndWithoutItTheDefaultHolds)
{
    ScratchRegistry registry;
    setTimeout(HKEY_CURRENT_USER, 7);
    InstallStatementTimeoutSetting();
    EXPECT_EQ(QEStatementTimeoutMs(), 7000u);
    // Zero counts as no setting: the second installation replaces the earlier 7000 ms with the
    // engine's default, not with a timeout of 0 ms.
    setTimeout(HKEY_CURRENT_USER, 0);
    InstallStatementTimeoutSetting();
    EXPECT_EQ(QEStatementTimeoutMs(), QEDefaultStatementTimeoutMs);
}

} // namespace
