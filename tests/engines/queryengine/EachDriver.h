#pragma once
// The fixtures whose cases run once through each driver of the engine:
// lmdb_sqlite on the sample file and lmdb_odbc on the private PostgreSQL
// server holding the same data, whose cases skip when no server runs.
#include "tests/engines/queryengine/odbc/OdbcTestServer.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <string>

namespace drivertest {

enum class Driver { Sqlite, Odbc };

// A case's name after its driver.
inline std::string driverName(const ::testing::TestParamInfo<Driver>& info)
{
    return info.param == Driver::Sqlite ? "Sqlite" : "Odbc";
}

// `Fixture` for a case of one driver. An ODBC case without a server is
// skipped before `Fixture` is set up, and a SetUp overriding this one
// returns when IsSkipped() or, where every check is required,
// HasFatalFailure() says so.
template <class Fixture = ::testing::Test>
class ThroughEachDriver : public Fixture, public ::testing::WithParamInterface<Driver> {
protected:
    void SetUp() override
    {
        if (GetParam() == Driver::Odbc) {
            const auto text = odbctest::serverConnectionText();
            if (!text)
                SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
            m_odbcText = *text;
        }
        Fixture::SetUp();
    }

    // The private server's connection text, for an ODBC case.
    std::u16string m_odbcText;
};

} // namespace drivertest
