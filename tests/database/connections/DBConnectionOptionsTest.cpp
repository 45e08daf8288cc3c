/*
 * Reads yes-or-no options from a connection's capabilities and checks both the answer and what a
 * failure leaves behind. Each test gives a memory connection its capabilities or scripts the
 * result of the next request, then calls one of the option getters. A getter writes its flag only
 * on success. Failures are told apart by status, and the error chain says whether the driver may
 * be named. Tests that cause an error clear it, since the current error is shared state.
 */
#include "database/connections/DBConnectionOptions.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/database/MemoryEngineFixture.h"

#include <string>

namespace {

class DBConnectionOptionsTest : public MemoryEngineFixture {
protected:
    static VARIANT boolValue(VARIANT_BOOL flag)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BOOL;
        value.boolVal = flag;
        return value;
    }
    // The details of the current error chain, head first.
    static std::u16string chainDetails()
    {
        // The details of all records are joined, so a search finds a word wherever in the chain it
        // was reported.
        std::u16string text;
        for (CSErrorInfo* record = GetCurrentError().get(); record; record = record->getCause())
            text += record->getDetail().str() + u"\n";
        return text;
    }
};

TEST_F(DBConnectionOptionsTest, AnOfferedOptionIsReadWithoutAnInstaller)
{
    MemoryConnection* connection = makeConnection(u"lmdb_sqlite.dll");
    connection->setCapability(u"Sort Links By Level", boolValue(VARIANT_TRUE));
    connection->setCapability(u"Sort Links By Join Type", boolValue(VARIANT_FALSE));
    // 7 is neither of the values a getter writes, so the tests can tell an untouched flag from one
    // set to 0 or 1.
    uint16_t flag = 7;
    ASSERT_EQ(getSortLinksByLevel(connection, flag), Status::Ok);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(connection->capabilitiesCalls(), 1);
    ASSERT_EQ(getSortLinksByJoinType(connection, flag), Status::Ok);
    EXPECT_EQ(flag, 0);
}

TEST_F(DBConnectionOptionsTest, AValueOfAnotherTypeOrNoneIsNotSupported)
{
    MemoryConnection* connection = makeConnection(u"lmdb_sqlite.dll");
    VARIANT one;
    VariantInit(&one);
    // An integer 1 is not taken for true: the option counts only when its value is a VT_BOOL.
    one.vt = VT_I4;
    one.lVal = 1;
    connection->setCapability(u"Apply Inner Joins First", one);
    uint16_t flag = 7;
    EXPECT_EQ(getApplyInnerJoinsFirst(connection, flag), Status::NotSupported);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(getBooleanConnectionOption(u"Apply Inner Joins First", nullptr, flag), Status::NotSupported);
    EXPECT_EQ(flag, 7);
    // A property the driver does not offer fails the look-up.
    EXPECT_NE(getSortLinksByLevel(connection, flag), Status::Ok);
    EXPECT_EQ(flag, 7);
    ClearCurrentError();
}

TEST_F(DBConnectionOptionsTest, AMissingDriverIsNamedAndNothingIsRetried)
{
    MemoryConnection* connection = makeConnection(u"lmdb_odbc.dll");
    connection->setCapability(u"Sort Links By Level", boolValue(VARIANT_TRUE));
    // Only one failure is scripted while the capability itself is set, so a second request would
    // succeed. A hidden retry would therefore show up as Ok and a count of 2.
    connection->scriptCapabilitiesResults({QE_E_DRIVER_MISSING});
    uint16_t flag = 7;
    EXPECT_EQ(getSortLinksByLevel(connection, flag), Status::FailedToLoadDatabaseInformation);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(connection->capabilitiesCalls(), 1) << "no second request after a missing driver";
    EXPECT_NE(chainDetails().find(u"lmdb_odbc"), std::u16string::npos) << ToUtf8(chainDetails());
    ClearCurrentError();
    // The driver is there again at the next read, which is a new one.
    ASSERT_EQ(getSortLinksByLevel(connection, flag), Status::Ok);
    EXPECT_EQ(flag, 1);
}

TEST_F(DBConnectionOptionsTest, ADriverOffTheAllowListIsNotNamed)
{
    // The status is the same as for a known driver that is missing, but the details may only speak
    // of a driver in general and must not repeat this name.
    MemoryConnection* connection = makeConnection(u"../../evil/libsteal.so");
    connection->scriptCapabilitiesResults({QE_E_DRIVER_MISSING});
    uint16_t flag = 7;
    EXPECT_EQ(getSortLinksByLevel(connection, flag), Status::FailedToLoadDatabaseInformation);
    const std::u16string details = chainDetails();
    EXPECT_EQ(details.find(u"steal"), std::u16string::npos) << ToUtf8(details);
    EXPECT_NE(details.find(u"driver"), std::u16string::npos) << ToUtf8(details);
    ClearCurrentError();
}

TEST_F(DBConnectionOptionsTest, AnotherFailureIsTheEnginesStatus)
{
    MemoryConnection* connection = makeConnection(u"lmdb_sqlite.dll");
    // A general failure is not treated as a missing driver and gets a status of its own.
    connection->scriptCapabilitiesResults({E_FAIL});
    uint16_t flag = 7;
    EXPECT_EQ(getApplyInnerJoinsFirst(connection, flag), Status::UnknownQueryEngineError);
    EXPECT_EQ(flag, 7);
    ClearCurrentError();
    // The library name comes back whole, with its extension, and a null connection gives an empty
    // name.
    EXPECT_EQ(getConnectionDLLName(connection), u"lmdb_sqlite.dll");
    EXPECT_EQ(getConnectionDLLName(nullptr), u"");
}

} // namespace
