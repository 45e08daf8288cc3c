// The report's FieldMapping event answering the database layer: a column
// renamed in the database leaves a report field unmapped, and a report of
// the event mapping type asks its event sinks through two arrays of
// IFieldMappingData, whose answer decides what becomes of the field.
#include "automation/report/CMFieldMappingEvent.h"

#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"
#include "tests/database/verify/ScriptedSqliteReport.h"
#include "tests/foundation/automation/CountedSink.h"
#include "typelib/Lumora.h"

#include <functional>

namespace {

// What the sink saw of one field of an array.
struct SeenMappingField {
    LMFieldValueType valueType;
    std::u16string table;
    std::u16string field;
    short index;
    // Lets whole lists of seen fields be compared in one step, member by member.
    bool operator==(const SeenMappingField&) const = default;
};

// Frees the string it is given, so each text may be passed only once. Null and empty both come
// back as an empty text.
std::u16string mappingEventTextOf(BSTR text)
{
    std::u16string value = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return value;
}

// The fields of an array argument, and their interfaces in order.
std::vector<ComPtr<IFieldMappingData>> mappingFieldsOf(const VARIANT& argument)
{
    std::vector<ComPtr<IFieldMappingData>> fields;
    // The array may come directly in the argument or behind a reference to another variant; both
    // forms lead to the same array.
    const VARIANT& array = argument.vt == (VT_BYREF | VT_VARIANT) ? *argument.pvarVal : argument;
    EXPECT_EQ(array.vt, VT_ARRAY | VT_DISPATCH);
    // The parray member means something only for this type, so after a mismatch the function
    // returns no fields instead of reading it.
    if (array.vt != (VT_ARRAY | VT_DISPATCH))
        return fields;
    // These starting bounds describe an empty array, so the loop does not run if the bounds cannot
    // be read.
    LONG lower = 0, upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(array.parray, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array.parray, 1, &upper), S_OK);
    for (LONG at = lower; at <= upper; ++at) {
        IDispatch* element = nullptr;
        // SafeArrayGetElement adds a reference to the interface it returns. The query takes one of
        // its own, and the element's is released right after.
        EXPECT_EQ(SafeArrayGetElement(array.parray, &at, &element), S_OK);
        fields.push_back(ComPtr<IFieldMappingData>::query(element, IID_IFieldMappingData));
        if (element)
            element->Release();
    }
    return fields;
}

// Copies out what the field says at this moment, so a later change of the index does not alter the
// record.
SeenMappingField seenOf(IFieldMappingData& data)
{
    SeenMappingField seen{};
    EXPECT_EQ(data.get_ValueType(&seen.valueType), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(data.get_TableName(&text), S_OK);
    seen.table = mappingEventTextOf(text);
    EXPECT_EQ(data.get_FieldName(&text), S_OK);
    seen.field = mappingEventTextOf(text);
    EXPECT_EQ(data.get_MappingToFieldIndex(&seen.index), S_OK);
    return seen;
}

// A report-event sink that answers FieldMapping through `answer` (report
// fields, database fields, use-default flag).
class MappingEventSink : public sinktest::DispatchSink {
public:
    using Answer = std::function<void(std::vector<ComPtr<IFieldMappingData>>&,
        std::vector<ComPtr<IFieldMappingData>>&, VARIANT_BOOL&)>;

    HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Anything but this one event with its three arguments is refused and not counted, so
        // calls counts mapping questions only.
        if (member != 0x1E4 || parameters->cArgs != 3)
            return DISP_E_MEMBERNOTFOUND;
        // Last first: the flag, the database fields, the report fields.
        std::vector<ComPtr<IFieldMappingData>> reportFields = mappingFieldsOf(parameters->rgvarg[2]);
        std::vector<ComPtr<IFieldMappingData>> databaseFields = mappingFieldsOf(parameters->rgvarg[1]);
        // Both lists are recorded before the answer runs. Afterwards the report field would show
        // the index the sink chose and not the one it was sent with.
        for (const ComPtr<IFieldMappingData>& field : reportFields)
            seenReportFields.push_back(seenOf(*field));
        for (const ComPtr<IFieldMappingData>& field : databaseFields)
            seenDatabaseFields.push_back(seenOf(*field));
        ++calls;
        // The flag is passed by reference, so the answer writes straight into the sender's
        // variable. Without an answer the flag and the indexes stay as they were sent.
        if (answer)
            answer(reportFields, databaseFields, *parameters->rgvarg[0].pboolVal);
        return S_OK;
    }

    int32_t calls = 0;
    std::vector<SeenMappingField> seenReportFields;
    std::vector<SeenMappingField> seenDatabaseFields;
    Answer answer;
};

// The database field whose name is `name`, by its index; -1 when none.
short mappingColumnIndex(const std::vector<ComPtr<IFieldMappingData>>& fields, const std::u16string& name)
{
    // The result is a position counted from 0 in the array the sink received, the form a mapping
    // index takes: with the columns customer_id, company, town, credit_limit and photo, town gives
    // 2.
    for (size_t at = 0; at < fields.size(); ++at) {
        BSTR text = nullptr;
        if (fields[at]->get_FieldName(&text) == S_OK && mappingEventTextOf(text) == name)
            return static_cast<short>(at);
    }
    return -1;
}

class FieldMappingEventTest : public ScriptedSqliteReport {
protected:
    void SetUp() override
    {
        ScriptedSqliteReport::SetUp();
        CMFieldMappingEvent::install();
        addTable(u"customers");
        // The field is bound while the column is still called city. The rename below then leaves
        // the report with a name the database no longer has.
        m_city = useField(u"customers", u"city");
        // Besides the rename, a BLOB column is added as a choice whose type does not suit the
        // string field.
        run(m_database,
            "ALTER TABLE customers RENAME COLUMN city TO town; ALTER TABLE customers ADD COLUMN photo BLOB;");
        m_data->setFieldMappingType(DBEventFieldMapping);
    }
    void TearDown() override
    {
        // A cookie of 0 means that no sink was connected. Otherwise the sink is disconnected
        // before the base class tears down, while the document and its connection point still
        // exist.
        if (m_cookie) {
            EXPECT_EQ(m_document->getEventConnPt().getConnectionPoint()->Unadvise(m_cookie), S_OK);
        }
        ScriptedSqliteReport::TearDown();
    }

    void adviseSink()
    {
        ASSERT_EQ(m_document->getEventConnPt().getConnectionPoint()->Advise(&m_sink, &m_cookie), S_OK);
    }

    // Passes on only the result, which the tests expect to be 0; the flags and the changed marker
    // are not looked at.
    uint32_t verify()
    {
        uint32_t flags = 0;
        uint16_t changed = 0;
        return m_data->verifyDatabase({}, flags, changed);
    }

    MappingEventSink m_sink;
    DWORD m_cookie = 0;
    RDDatabaseFieldDefinition* m_city = nullptr;
};

TEST_F(FieldMappingEventTest, TheSinksGetTheReportFieldsUnmappedAndTheNewTablesColumns)
{
    adviseSink();
    // The sink gives no answer here, so the test is only about what was sent. Verification still
    // returns 0 although the field remains unmapped.
    ASSERT_EQ(verify(), 0u);
    ASSERT_EQ(m_sink.calls, 1);
    const std::vector<SeenMappingField> reportFields = {{lmStringField, u"customers", u"city", -1}};
    EXPECT_EQ(m_sink.seenReportFields, reportFields);
    std::vector<std::u16string> columns;
    for (const SeenMappingField& field : m_sink.seenDatabaseFields) {
        EXPECT_EQ(field.table, u"customers");
        EXPECT_EQ(field.index, -1);
        columns.push_back(field.field);
    }
    // All five columns are offered in table order, including photo, so the sink is shown columns
    // that could not be mapped to the field.
    EXPECT_EQ(columns, (std::vector<std::u16string>{u"customer_id", u"company", u"town", u"credit_limit", u"photo"}));
    EXPECT_TRUE(GetHeadlessFieldMappingHost().asked().empty()) << "the report's sinks answered";
}

struct MappingEventAnswer {
    const char* name;
    // The column chosen by name, or else the index given.
    const char16_t* column;
    short index;
    bool useDefault;
    // The column the field should be bound to afterwards, or null when the field should be gone
    // from the report.
    const char16_t* fieldAfter;
};

class AnsweringTheMappingEvent : public FieldMappingEventTest,
                                 public ::testing::WithParamInterface<MappingEventAnswer> {};

TEST_P(AnsweringTheMappingEvent, DecidesWhatBecomesOfTheField)
{
    const MappingEventAnswer& mapping = GetParam();
    adviseSink();
    // The lambda refers to mapping and not to a copy, which works because the event fires inside
    // verify, while this test body is still running. A failed ASSERT in it leaves the lambda only.
    m_sink.answer = [&](std::vector<ComPtr<IFieldMappingData>>& reportFields,
                        std::vector<ComPtr<IFieldMappingData>>& databaseFields, VARIANT_BOOL& useDefault) {
        ASSERT_EQ(reportFields.size(), 1u);
        const short chosen = *mapping.column ? mappingColumnIndex(databaseFields, mapping.column) : mapping.index;
        EXPECT_EQ(reportFields[0]->put_MappingToFieldIndex(chosen), S_OK);
        useDefault = mapping.useDefault ? VARIANT_TRUE : VARIANT_FALSE;
    };
    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(m_sink.calls, 1);
    if (mapping.fieldAfter) {
        // Finding the original pointer under the new name shows that the same field was renamed,
        // not replaced by a new one.
        EXPECT_EQ(m_fields->findDatabaseField(u"customers", mapping.fieldAfter), m_city);
    } else {
        EXPECT_FALSE(hasDefinition(u"customers", u"city"));
    }
}

// The second row picks town just as the first does but also sets the default flag; the field is
// dropped, so the flag outweighs the chosen index. The index 99 lies past the five columns, and -7
// is refused like any other that fits no column.
INSTANTIATE_TEST_SUITE_P(EachAnswer, AnsweringTheMappingEvent,
    ::testing::Values(MappingEventAnswer{"AChosenColumnMapsTheField", u"town", -1, false, u"town"},
        MappingEventAnswer{"TheDefaultMappingFindsNoColumnForIt", u"town", -1, true, nullptr},
        MappingEventAnswer{"AnIncompatibleColumnDropsIt", u"photo", -1, false, nullptr},
        MappingEventAnswer{"AnIndexPastTheColumnsDropsIt", u"", 99, false, nullptr},
        MappingEventAnswer{"AnIndexBelowMinusOneDropsIt", u"", -7, false, nullptr},
        MappingEventAnswer{"LeftUnmappedItIsDropped", u"", -1, false, nullptr}),
    [](const ::testing::TestParamInfo<MappingEventAnswer>& info) { return std::string(info.param.name); });

TEST_F(FieldMappingEventTest, AReportWithoutAnEventSinkLeavesTheQuestionToTheHost)
{
    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(m_sink.calls, 0);
    // With no sink connected, the question reaches the host exactly once and carries the report's
    // mapping type along.
    ASSERT_EQ(GetHeadlessFieldMappingHost().asked().size(), 1u);
    EXPECT_EQ(GetHeadlessFieldMappingHost().asked()[0].mappingType, DBEventFieldMapping);
}

} // namespace
