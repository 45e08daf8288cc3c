// The stored-procedure match of set location on the in-memory engine: the
// bare procedure name, the fit of the input parameters as a table of
// cases, and set location moving a procedure that only the match finds.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEParameter.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr LONG ProcedureKind = 5;

struct Parameter {
    const char16_t* name;
    LONG valueType;
    LONG direction = QEParameterInput;
};

struct Procedure {
    const char16_t* name;
    std::vector<Parameter> parameters;
    LONG kind = ProcedureKind;
};

struct ProcedureMatch {
    const char* name;
    std::vector<Procedure> offered;
    // The index of the offered procedure found; -1 for none.
    int found;
};

class MatchingProcedures : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
        m_old = makeConnection(u"lmdb_odbc.dll", u"old");
        m_new = makeConnection(u"lmdb_odbc.dll", u"new");
        m_procedure = add(m_old, {u"dbo.GetSales;1", {{u"@From", 9}, {u"@To", 9}, {u"@Total", 7, QEParameterOutput}}});
        ASSERT_EQ(m_report->addTable(m_procedure), Status::Ok);
    }
    void TearDown() override
    {
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    static MemoryTable* add(MemoryConnection* connection, const Procedure& procedure)
    {
        MemoryTable* table = connection->addTableNamed(procedure.name);
        table->setKind(procedure.kind);
        table->addField(u"Amount", 7, 8);
        for (const Parameter& parameter : procedure.parameters)
            table->addParameter(parameter.name, parameter.valueType, parameter.direction);
        return table;
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryConnection* m_old = nullptr;
    MemoryConnection* m_new = nullptr;
    MemoryTable* m_procedure = nullptr;
};

class MatchingEachOffer : public MatchingProcedures, public ::testing::WithParamInterface<ProcedureMatch> {};

TEST_P(MatchingEachOffer, FindsTheProcedureThatFits)
{
    std::vector<MemoryTable*> offered;
    for (const Procedure& procedure : GetParam().offered)
        offered.push_back(add(m_new, procedure));
    DBDatabaseTable found(m_report.get());
    ASSERT_EQ(m_report->convertProcedureParameters(DBDatabaseTable(m_report.get(), m_procedure),
                  DBDatabaseConnection(m_report.get(), m_new), found),
        Status::Ok);
    if (GetParam().found < 0)
        EXPECT_FALSE(found.hasTable());
    else
        EXPECT_EQ(found.get(), static_cast<IQETable*>(offered[GetParam().found]));
}

const std::vector<Parameter> FromTo = {{u"From", 9}, {u"To", 9}};

INSTANTIATE_TEST_SUITE_P(EachOffer, MatchingEachOffer,
    ::testing::Values(ProcedureMatch{"OtherOwnerAndNoGroupNumber", {{u"sales.GetSales", FromTo}}, 0},
        ProcedureMatch{"CallFormAndCase", {{u"Proc(getsales)", {{u"@FROM", 9}, {u"@to", 9}}}}, 0},
        ProcedureMatch{"QuotedName", {{u"\"GetSales\"", FromTo}}, 0},
        ProcedureMatch{"OtherName", {{u"GetSalesByRegion", FromTo}}, -1},
        ProcedureMatch{"NotAProcedure", {{u"GetSales", FromTo, 1}}, -1},
        ProcedureMatch{"AParameterMissing", {{u"GetSales", {{u"From", 9}}}}, -1},
        ProcedureMatch{"AParameterOfAnotherKind", {{u"GetSales", {{u"From", 9}, {u"To", 14}}}}, -1},
        ProcedureMatch{"OnlyAnOutputOfThatName", {{u"GetSales", {{u"From", 9}, {u"To", 9, QEParameterOutput}}}}, -1},
        ProcedureMatch{"MoreParametersIsTakenWithoutABetterFit",
            {{u"GetSales", {{u"From", 9}, {u"To", 9}, {u"Region", 11}}}}, 0},
        ProcedureMatch{"TheExactFitWins",
            {{u"GetSales;1", {{u"From", 9}, {u"To", 9}, {u"Region", 11}}}, {u"GetSales;2", FromTo}}, 1},
        ProcedureMatch{"TheFirstOfTwoThatCover",
            {{u"a.GetSales", {{u"From", 9}, {u"To", 9}, {u"Region", 11}}},
                {u"b.GetSales", {{u"From", 9}, {u"To", 9}, {u"Year", 4}}}},
            0}),
    [](const ::testing::TestParamInfo<ProcedureMatch>& info) { return std::string(info.param.name); });

TEST_F(MatchingProcedures, ATableThatIsNoProcedureFindsNothing)
{
    MemoryTable* plain = m_old->addTableNamed(u"Orders");
    add(m_new, {u"Orders", {}});
    DBDatabaseTable found(m_report.get());
    ASSERT_EQ(m_report->convertProcedureParameters(DBDatabaseTable(m_report.get(), plain),
                  DBDatabaseConnection(m_report.get(), m_new), found),
        Status::Ok);
    EXPECT_FALSE(found.hasTable());
}

TEST_F(MatchingProcedures, AConnectionThatCannotListItsTablesFails)
{
    m_new->failTables(E_FAIL);
    DBDatabaseTable found(m_report.get());
    EXPECT_NE(m_report->convertProcedureParameters(DBDatabaseTable(m_report.get(), m_procedure),
                  DBDatabaseConnection(m_report.get(), m_new), found),
        Status::Ok);
    EXPECT_FALSE(found.hasTable());
    ClearCurrentError();
}

TEST_F(MatchingProcedures, SetLocationMovesAProcedureOnlyTheMatchFinds)
{
    MemoryTable* counterpart = add(m_new, {u"sales.GetSales", FromTo});
    uint16_t allDone = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_report->setLocation(m_old, m_new, false, allDone, changed), Status::Ok);
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(m_report->getNumberOfTables(), 1);
    const DBDatabaseTable& moved = *m_report->getTables().getTable(0);
    EXPECT_EQ(moved.getName(), CString(u"sales.GetSales"));
    EXPECT_EQ(moved.getAlias(), CString(u"dbo.GetSales;1"));
    EXPECT_NE(moved.get(), static_cast<IQETable*>(counterpart)) << "a copy takes the place";
}

TEST_F(MatchingProcedures, ReplacementByMatchWithoutAFitChangesNothing)
{
    add(m_new, {u"GetSales", {{u"From", 9}}});
    ASSERT_EQ(m_report->replaceTableByMatch(m_procedure, m_new, false, true), Status::Ok);
    EXPECT_EQ(m_report->getTables().getTable(0)->get(), static_cast<IQETable*>(m_procedure));
}

TEST_F(MatchingProcedures, ReplacementByMatchEndsWithAFailureOfTheMatch)
{
    m_new->failTables(E_FAIL);
    EXPECT_NE(m_report->replaceTableByMatch(m_procedure, m_new, false, true), Status::Ok);
    ClearCurrentError();
    EXPECT_EQ(m_report->getTables().getTable(0)->get(), static_cast<IQETable*>(m_procedure));
}

TEST(BareProcedureName, DropsOwnerGroupNumberCallFormAndQuotes)
{
    EXPECT_EQ(DBDataInterface::bareProcedureName(u"dbo.GetSales;1"), CString(u"GetSales"));
    EXPECT_EQ(DBDataInterface::bareProcedureName(u"Proc(\"GetSales\")"), CString(u"GetSales"));
    EXPECT_EQ(DBDataInterface::bareProcedureName(u"sales.dbo.[Get Sales]"), CString(u"Get Sales"));
    EXPECT_EQ(DBDataInterface::bareProcedureName(u"GetSales"), CString(u"GetSales"));
}

} // namespace
