// A table with input parameters entering the report through addReportTable:
// the values the caller gives or the parameters' defaults are handed on, a
// table whose values no one gives is taken out again, and a replaced
// table's remembered values move to the new one.
#include "database/interface/DBDataInterface.h"

#include "database/parameters/DBPromptingVarInfo.h"
#include "engines/queryengine/IQEParameter.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/database/NamedPromptingValue.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <memory>

namespace {

using databasetest::NamedValue;

VARIANT number(LONG value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_I4;
    made.lVal = value;
    return made;
}

class TableParameters : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_connection = makeConnection();
        m_connection->setState(QEConnectionConnected);
        m_procedure = m_connection->addTableNamed(u"SalesByRegion");
        m_procedure->setKind(5);
        m_procedure->addField(u"Total", 6, 8);
        m_region = m_procedure->addParameter(u"Region", 4, QEParameterInput);
        m_procedure->addParameter(u"Result", 4, 2);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
    }
    void TearDown() override
    {
        m_data.reset();
        MemoryEngineFixture::TearDown();
    }
    uint32_t add(DBDataInterface::ReportTableOptions options)
    {
        options.copyTable = false;
        int32_t at = -1;
        return m_data->addReportTable(m_procedure, options, nullptr, at);
    }

    MemoryConnection* m_connection = nullptr;
    MemoryTable* m_procedure = nullptr;
    MemoryParameter* m_region = nullptr;
    std::unique_ptr<DBDataInterface> m_data;
};

TEST_F(TableParameters, WhatDecidesWhetherTheTableStays)
{
    struct Case {
        const char* name;
        bool withDefault;
        bool given;
        bool handleParameters;
        uint32_t expected;
    };
    const Case cases[] = {
        {"the parameter's default", true, false, true, Status::Ok},
        {"values the caller gives", false, true, true, Status::Ok},
        {"no value from anyone", false, false, true, Status::UserCancelled},
        {"parameters left alone", false, false, false, Status::Ok},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VARIANT fallback = number(entry.withDefault ? 7 : 0);
        if (!entry.withDefault)
            fallback.vt = VT_EMPTY;
        m_region->setDefaultValue(fallback);
        VARIANT given;
        VariantInit(&given);
        given.vt = VT_ARRAY | VT_VARIANT;
        given.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
        LONG first = 0;
        VARIANT value = number(3);
        SafeArrayPutElement(given.parray, &first, &value);
        DBDataInterface::ReportTableOptions options;
        options.handleParameters = entry.handleParameters;
        options.givenParameterValues = entry.given ? &given : nullptr;

        EXPECT_EQ(add(options), entry.expected);

        const bool stays = entry.expected == Status::Ok;
        EXPECT_EQ(m_data->getNumberOfTables(), stays ? 1 : 0);
        EXPECT_EQ(m_data->findTableByAlias(u"SalesByRegion") != nullptr, stays);
        VariantClear(&given);
        if (stays) {
            ASSERT_EQ(m_data->removeTableByAlias(u"SalesByRegion"), Status::Ok);
        }
    }
}

TEST_F(TableParameters, AReplacedTablesRememberedValuesMoveToTheNewAlias)
{
    auto* values = new DSPromptingVarInfo;
    values->add(new NamedValue(u"Region"));
    m_data->addPromptingVarGroup(u"OldSales", values);
    m_data->setReplacedTableAlias(u"OldSales");
    DBDataInterface::ReportTableOptions options;
    options.takeOverPromptingVars = true;

    ASSERT_EQ(add(options), Status::Ok) << "no value is asked for: the remembered ones are taken";

    EXPECT_TRUE(m_data->getReplacedTableAlias().IsEmpty());
    const DBPromptingVarInfoList& groups = m_data->getPromptingVarGroups();
    ASSERT_EQ(groups.getSize(), 1);
    EXPECT_EQ(static_cast<const DBPromptingVarInfo*>(groups.getAt(0))->getName(), CString(u"SalesByRegion"));
}

TEST_F(TableParameters, AfterAReportOpensNoParameterFieldIsLeftWaiting)
{
    DBDataInterface::ReportTableOptions options;
    options.handleParameters = false;
    ASSERT_EQ(add(options), Status::Ok);
    m_data->clearPromptingVarFields(true);

    EXPECT_EQ(m_data->afterReportOpened(), Status::Ok);

    EXPECT_EQ(m_data->getPromptingVarFields().getSize(), 0);
    EXPECT_EQ(m_connection->connectCalls(), 0) << "nothing is opened to look";
}

} // namespace
