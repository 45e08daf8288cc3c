// The three field-mapping modes on a column renamed in the database: the
// automatic mapping asks no one, the dialog and the event go to the host,
// whose answer (from a test double) decides what becomes of the field.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "foundation/errors/StatusCodes.h"

namespace {

// Answers every question the same way; with Chosen, maps every field to the
// column `column` names (a name of the question's columns, or an index).
class AnsweringMappingHost : public IDBFieldMappingHost {
public:
    AnsweringMappingHost(DBFieldMappingAnswer answer, std::u16string column, int32_t index = -1)
        : m_answer(answer), m_column(std::move(column)), m_index(index), m_previous(SetFieldMappingHost(this))
    {
    }
    ~AnsweringMappingHost() override { SetFieldMappingHost(m_previous); }
    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) override
    {
        asked.push_back(question);
        int32_t chosen = m_index;
        for (size_t at = 0; at < question.columns.size(); ++at)
            if (!m_column.empty() && question.columns[at].name == CString(m_column.c_str()))
                chosen = static_cast<int32_t>(at);
        for (DBMappingEntry& entry : question.fields)
            entry.mappedTo = chosen;
        return m_answer;
    }
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override { told.push_back(outcome); }

    std::vector<DBFieldMappingQuestion> asked;
    std::vector<DBFieldMappingOutcome> told;

private:
    DBFieldMappingAnswer m_answer;
    std::u16string m_column;
    int32_t m_index;
    IDBFieldMappingHost* m_previous;
};

struct MappingCase {
    const char* name;
    uint16_t mappingType;
    DBFieldMappingAnswer answer;
    const char16_t* column;
    int32_t index;
    uint32_t status;
    size_t questions;
    // The column the report field stands for afterwards; none: dropped.
    const char16_t* fieldAfter;
};

class MappingARenamedColumn : public ScriptedSqliteReport, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(MappingARenamedColumn, FollowsTheModeAndTheHostsAnswer)
{
    const MappingCase& mapping = GetParam();
    addTable(u"customers");
    RDDatabaseFieldDefinition* city = useField(u"customers", u"city");
    run(m_database, "ALTER TABLE customers RENAME COLUMN city TO town; ALTER TABLE customers ADD COLUMN photo BLOB;");
    m_data->setFieldMappingType(mapping.mappingType);
    AnsweringMappingHost host(mapping.answer, mapping.column, mapping.index);

    uint32_t flags = 0;
    uint16_t changed = 0;
    EXPECT_EQ(m_data->verifyDatabase({}, flags, changed), mapping.status);

    ASSERT_EQ(host.asked.size(), mapping.questions);
    if (mapping.questions) {
        const DBFieldMappingQuestion& question = host.asked[0];
        EXPECT_EQ(question.mappingType, mapping.mappingType);
        EXPECT_EQ(question.tableAlias, CString(u"customers"));
        ASSERT_EQ(question.fields.size(), 1u);
        EXPECT_EQ(question.fields[0].name, CString(u"city"));
        EXPECT_EQ(question.fields[0].mappedTo, -1);
        EXPECT_EQ(question.columns.size(), 5u);
    }
    if (mapping.status == Status::UserCancelled) {
        EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"city"), city);
        EXPECT_TRUE(host.told.empty());
        return;
    }
    ASSERT_EQ(host.told.size(), 1u);
    if (mapping.fieldAfter) {
        EXPECT_EQ(m_fields->findDatabaseField(u"customers", mapping.fieldAfter), city);
        ASSERT_EQ(host.told[0].remapped.size(), 1u);
        EXPECT_EQ(host.told[0].remapped[0].second, CString(mapping.fieldAfter));
    } else {
        EXPECT_FALSE(hasDefinition(u"customers", u"city"));
        EXPECT_EQ(host.told[0].dropped, std::vector<CString>{u"city"});
    }
}

INSTANTIATE_TEST_SUITE_P(EachMode, MappingARenamedColumn,
    ::testing::Values(
        MappingCase{"AutomaticAsksNoOne", DBAutoFieldMapping, DBFieldMappingAnswer::Chosen, u"town", -1, 0, 0, nullptr},
        MappingCase{"DialogOkDropsTheField", DBPromptFieldMapping, DBFieldMappingAnswer::Automatic, u"", -1, 0, 1,
            nullptr},
        MappingCase{"DialogChoiceMapsTheField", DBPromptFieldMapping, DBFieldMappingAnswer::Chosen, u"town", -1, 0, 1,
            u"town"},
        MappingCase{"DialogCancelChangesNothing", DBPromptFieldMapping, DBFieldMappingAnswer::Cancel, u"", -1,
            Status::UserCancelled, 1, nullptr},
        MappingCase{"EventDefaultDropsTheField", DBEventFieldMapping, DBFieldMappingAnswer::Automatic, u"town", -1, 0,
            1, nullptr},
        MappingCase{"EventChoiceMapsTheField", DBEventFieldMapping, DBFieldMappingAnswer::Chosen, u"town", -1, 0, 1,
            u"town"},
        MappingCase{"EventChoiceOfAnIncompatibleColumnDrops", DBEventFieldMapping, DBFieldMappingAnswer::Chosen,
            u"photo", -1, 0, 1, nullptr},
        MappingCase{"EventChoiceOutsideTheColumnsDrops", DBEventFieldMapping, DBFieldMappingAnswer::Chosen, u"", 99,
            0, 1, nullptr}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptedSqliteReport, TheDialogIsNotShownWhenEveryFieldMatchesByNameAndType)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    useField(u"customers", u"company");
    run(m_database, "ALTER TABLE customers DROP COLUMN credit_limit;");
    m_data->setFieldMappingType(DBPromptFieldMapping);
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);
    EXPECT_TRUE(GetHeadlessFieldMappingHost().asked().empty());
    EXPECT_TRUE(GetHeadlessFieldMappingHost().told().empty());
    EXPECT_TRUE(hasDefinition(u"customers", u"city"));
    EXPECT_TRUE(hasDefinition(u"customers", u"company"));
}

} // namespace
