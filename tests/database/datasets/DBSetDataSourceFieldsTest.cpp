// A host's record set in place of a report table: the report's field
// definitions of that table follow the record set's fields, by name and
// type or by position, and a definition whose field has no counterpart is
// removed.
#include "database/connections/DBDatabaseConnection.h"
#include "database/datasets/DBRecordSet.h"
#include "database/engine/DBDatabaseOptions.h"
#include "tests/database/verify/ScriptedSqliteReport.h"

namespace {

struct SourceColumn {
    const char16_t* name;
    // The report field whose value type and length the column takes.
    const char16_t* like;
};

// Tests place tables and fields with the inherited helpers, build a record set, and hand it over
// with setDataSource(). They keep the definition pointers from before the change, to see whether
// the same objects carry the new names.
class SettingADataSource : public ScriptedSqliteReport {
protected:
    void TearDown() override
    {
        // The option is static and outlives the fixture; left on, it would make later tests map by
        // position.
        DBDatabaseOptions::setMapFieldsByOrdinalForAttachedRecordset(false);
        ScriptedSqliteReport::TearDown();
    }
    // A record set whose columns take the types of customers' fields.
    ComPtr<DBRecordSet> recordsLikeCustomers(std::initializer_list<SourceColumn> columns)
    {
        auto records = ComPtr<DBRecordSet>::adopt(DBRecordSet::create());
        for (const SourceColumn& column : columns) {
            DBDatabaseField like;
            // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used
            // in a function that returns one.
            EXPECT_EQ(m_data->findField(u"customers", column.like, like), 0u);
            EXPECT_EQ(records->addColumn(column.name, like.getValueType(), like.getLength()), 0u);
        }
        return records;
    }
    // Replaces the source of table 0, so the table must have been added first. The mapping that
    // was used is left in m_mapped.
    uint32_t setDataSource(DBRecordSet* records)
    {
        VARIANT data;
        VariantInit(&data);
        data.vt = VT_UNKNOWN;
        // No reference is added for the VARIANT, and so it is not cleared either. The caller's
        // ComPtr keeps the records alive during the call.
        data.punkVal = static_cast<IUnknown*>(records);
        return m_data->setTableDataSource(0, 4, 3, data, m_mapped);
    }
    // Whether the report's customers table has the field `name` and lies
    // on another connection than the database's.
    bool isRecordSetField(const CString& name) const
    {
        DBDatabaseField field;
        if (m_data->findField(u"customers", name, field) != 0u) {
            // A missing field is a valid answer here, so the error its lookup raised is dropped.
            ClearCurrentError();
            return false;
        }
        DBDatabaseConnection held;
        EXPECT_EQ(m_data->getTables().getTable(0)->getConnection(held), 0u);
        // Compared with the database's own connection: a table that still lies there has not moved
        // to the record set.
        return !held.isSame(DBDatabaseConnection(m_data, m_connection.get()));
    }

    DBDataInterface::FieldMappingReport m_mapped;
};

TEST_F(SettingADataSource, DefinitionsFollowTheFieldsOfTheSameNameAndADroppedOneIsRemoved)
{
    addTable(u"customers");
    RDDatabaseFieldDefinition* company = useField(u"customers", u"company");
    RDDatabaseFieldDefinition* city = useField(u"customers", u"city");
    useField(u"customers", u"credit_limit");
    // City comes second here, the place company has in the table. Mapping by position would rename
    // company to City, so the checks below can tell the two ways apart.
    auto records = recordsLikeCustomers({{u"customer_id", u"customer_id"}, {u"City", u"city"},
        {u"company", u"company"}});
    ASSERT_EQ(setDataSource(records.get()), 0u);

    EXPECT_FALSE(m_mapped.byPosition);
    EXPECT_EQ(aliases(), "customers");
    // The same pointer as before: the definition is changed in place, not replaced by a new one.
    EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"company"), company);
    EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"City"), city) << "the name found ignoring case";
    // The definition takes over the record set's spelling, not just a match with it.
    EXPECT_EQ(city->getFieldName(), CString(u"City"));
    EXPECT_TRUE(isRecordSetField(city->getFieldName()));
    EXPECT_FALSE(hasDefinition(u"customers", u"credit_limit")) << "the record set has no such field";
}

TEST_F(SettingADataSource, ByPositionTheDefinitionsTakeTheNamesOfTheFieldsInTheirPlaces)
{
    addTable(u"customers");
    RDDatabaseFieldDefinition* company = useField(u"customers", u"company");
    useField(u"customers", u"credit_limit");
    // Must be set before setDataSource(), since the mapping is chosen during that call.
    DBDatabaseOptions::setMapFieldsByOrdinalForAttachedRecordset(true);
    // The places decide: customer_id becomes key, company becomes firm, and credit_limit, in
    // fourth place, finds only three columns.
    auto records = recordsLikeCustomers({{u"key", u"customer_id"}, {u"firm", u"company"}, {u"town", u"city"}});
    ASSERT_EQ(setDataSource(records.get()), 0u);

    EXPECT_TRUE(m_mapped.byPosition);
    EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"firm"), company);
    EXPECT_EQ(company->getFieldName(), CString(u"firm"));
    EXPECT_TRUE(isRecordSetField(u"firm"));
    EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"credit_limit"), nullptr)
        << "the fourth field has no fourth column";
}

TEST_F(SettingADataSource, NoNameInCommonMapsByPositionAndLinksFollow)
{
    // setDataSource() changes table 0, so this test relies on customers being the first table
    // added.
    addBothTablesLinked();
    RDDatabaseFieldDefinition* company = useField(u"customers", u"company");
    // The option is off here; position is used because neither key nor firm is a name the table
    // has.
    auto records = recordsLikeCustomers({{u"key", u"customer_id"}, {u"firm", u"company"}});
    ASSERT_EQ(setDataSource(records.get()), 0u);

    EXPECT_TRUE(m_mapped.byPosition);
    EXPECT_EQ(company->getFieldName(), CString(u"firm"));
    // customer_id is the first field of customers and key the first column, so that end of the
    // link is renamed; the orders end stays as it was.
    EXPECT_EQ(links(), "orders.customer_id -> customers.key");
}

} // namespace
