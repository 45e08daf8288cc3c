// A report table replaced by a host's record set: fields map by name and
// type, or by position when the option asks for it or no name is found;
// the table keeps its alias and place, links follow their mapped fields,
// and bad arguments are refused.
#include "database/interface/DBDataInterface.h"

#include "database/datasets/DBRecordSet.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class ReplacingByRecordSet : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
        MemoryConnection* connection = makeConnection();
        m_customers = connection->addTableNamed(u"Customers");
        m_orders = connection->addTableNamed(u"Orders");
        m_orders->setAlias(u"Sales");
        ASSERT_EQ(m_report->addTable(m_customers), 0u);
        ASSERT_EQ(m_report->addTable(m_orders), 0u);
    }
    void TearDown() override
    {
        m_report.reset();
        DBDatabaseOptions::setMapFieldsByOrdinalForAttachedRecordset(false);
        MemoryEngineFixture::TearDown();
    }
    // A record set of columns named `names`, texts unless `whole` names
    // one of whole numbers.
    ComPtr<DBRecordSet> recordsOf(std::initializer_list<const char16_t*> names, const char16_t* whole = u"")
    {
        auto records = ComPtr<DBRecordSet>::adopt(DBRecordSet::create());
        for (const char16_t* name : names) {
            const bool number = std::u16string(name) == whole;
            EXPECT_EQ(records->addColumn(name, number ? 4 : 11, number ? 4 : 10), 0u);
        }
        return records;
    }
    static VARIANT objectOf(DBRecordSet* records)
    {
        VARIANT data;
        VariantInit(&data);
        data.vt = VT_UNKNOWN;
        data.punkVal = static_cast<IUnknown*>(records);
        return data;
    }
    uint32_t replaceOrders(DBRecordSet* records)
    {
        return m_report->setTableDataSource(1, 4, 3, objectOf(records), m_mapped);
    }
    void linkCustomersTo(MemoryField* to)
    {
        auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
        link->setFromField(static_cast<IQEField*>(m_customerId));
        link->setToField(static_cast<IQEField*>(to));
        ASSERT_EQ(m_report->addLink(link.get()), 0u);
    }
    CString linkedToName(int32_t index) const
    {
        DBDatabaseField field;
        EXPECT_EQ(m_report->getLinks().getLink(index)->getToField(field), 0u);
        return field.getName();
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryTable* m_customers = nullptr;
    MemoryTable* m_orders = nullptr;
    MemoryField* m_customerId = nullptr;
    DBDataInterface::FieldMappingReport m_mapped;
};

TEST_F(ReplacingByRecordSet, FieldsMapByNameAndTheUnfoundMapToNone)
{
    m_customerId = m_customers->addField(u"Id", 4, 4);
    MemoryField* id = m_orders->addField(u"Id", 4, 4);
    MemoryField* note = m_orders->addField(u"Note", 11, 10);
    m_orders->addField(u"City", 11, 10);
    linkCustomersTo(id);
    linkCustomersTo(note);
    auto records = recordsOf({u"CITY", u"Extra", u"Id"}, u"Id");
    ASSERT_EQ(replaceOrders(records.get()), 0u);

    EXPECT_FALSE(m_mapped.byPosition);
    const DBDatabaseTable& replaced = *m_report->getTables().getTable(1);
    EXPECT_EQ(replaced.getAlias(), u"Sales") << "the alias and the place are kept";
    EXPECT_EQ(replaced.getName(), u"Orders");
    EXPECT_EQ(replaced.getTableKind(), 7);
    EXPECT_EQ(replaced.getFieldCount(), 3);
    EXPECT_EQ(m_report->findTableByAlias(u"sales"), &replaced);
    ASSERT_EQ(m_report->getLinks().getSize(), 1) << "the link of the unmapped field goes";
    EXPECT_EQ(linkedToName(0), u"Id");
    DBDatabaseField linked;
    ASSERT_EQ(m_report->getLinks().getLink(0)->getToField(linked), 0u);
    EXPECT_EQ(replaced.indexOfField(linked.get()), 2) << "the link now ends at the record set's field";
}

TEST_F(ReplacingByRecordSet, NoNameFoundMapsByPosition)
{
    m_customerId = m_customers->addField(u"Id", 4, 4);
    m_orders->addField(u"Id", 4, 4);
    MemoryField* name = m_orders->addField(u"Name", 11, 10);
    m_orders->addField(u"City", 11, 10);
    linkCustomersTo(name);
    auto records = recordsOf({u"Key", u"Label"});
    ASSERT_EQ(replaceOrders(records.get()), 0u);
    EXPECT_TRUE(m_mapped.byPosition);
    ASSERT_EQ(m_report->getLinks().getSize(), 1);
    EXPECT_EQ(linkedToName(0), u"Label");
}

TEST_F(ReplacingByRecordSet, TheOptionMapsByPositionWhateverTheNames)
{
    m_customerId = m_customers->addField(u"Id", 4, 4);
    m_orders->addField(u"Id", 4, 4);
    MemoryField* name = m_orders->addField(u"Name", 11, 10);
    linkCustomersTo(name);
    auto records = recordsOf({u"Name", u"Id"}, u"Name");
    DBDatabaseOptions::setMapFieldsByOrdinalForAttachedRecordset(true);
    ASSERT_EQ(replaceOrders(records.get()), 0u);
    EXPECT_TRUE(m_mapped.byPosition);
    ASSERT_EQ(m_report->getLinks().getSize(), 1);
    EXPECT_EQ(linkedToName(0), u"Id") << "the second field maps to the second column, named as the first was";
}

TEST_F(ReplacingByRecordSet, ATableWithoutFieldsMapsByName)
{
    auto records = recordsOf({u"Key"});
    ASSERT_EQ(replaceOrders(records.get()), 0u);
    EXPECT_FALSE(m_mapped.byPosition) << "position is chosen only for a table that has fields";
    EXPECT_EQ(m_report->getTables().getTable(1)->getFieldCount(), 1);
}

TEST_F(ReplacingByRecordSet, BadArgumentsAreRefused)
{
    auto records = recordsOf({u"Id"});
    VARIANT words;
    VariantInit(&words);
    words.vt = VT_BSTR;
    words.bstrVal = SysAllocString(u"Id");
    VARIANT none = objectOf(nullptr);
    struct Case {
        int32_t index;
        int32_t kind;
        int32_t tag;
        const VARIANT* data;
        uint32_t status;
        const char* why;
    };
    const VARIANT object = objectOf(records.get());
    const Case refused[] = {
        {2, 4, 3, &object, Status::TableNotFound, "a table number past the last"},
        {-1, 4, 3, &object, Status::TableNotFound, "a negative table number"},
        {1, 3, 3, &words, Status::InvalidArgument, "a text instead of an object"},
        {1, 4, 3, &none, Status::InvalidArgument, "no object"},
        {1, 5, 3, &object, Status::InvalidArgument, "another data kind"},
        {1, 4, 2, &object, Status::InvalidArgument, "another data tag"},
    };
    for (const Case& call : refused) {
        EXPECT_EQ(m_report->setTableDataSource(call.index, call.kind, call.tag, *call.data, m_mapped), call.status)
            << call.why;
        ClearCurrentError();
    }
    VariantClear(&words);
    EXPECT_EQ(m_report->getTables().getTable(1)->getTableKind(), 1) << "the table is left as it was";
}

} // namespace
