// The common members of every field definition's automation object, read
// through IFieldDefinition and IDFieldDefinition as a host reads them: the
// kind of each model kind, the value type, the names, the use count, the
// value outside and inside a formatting event, and the orphan.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "report/document/FormattingContext.h"
#include "tests/report/ReportTestSupport.h"
#include "typelib/Lumora/IFieldDefinition.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture object and so a report of its own; use counts and fields made by
// one test never reach the next. The proxy's install runs before the body, because the tests get
// their automation objects from the model field itself, through queryProxyInterface.
class FieldDefinitionFrameTest : public ::testing::Test {
protected:
    void SetUp() override { RDFieldDefinitionProxy::install(); }

    // Returns the object as a host would first hold it, with the reference kept by the ComPtr. A
    // failed query is only recorded, since a fatal assertion cannot be used in a function that
    // returns a value; the face then comes back empty.
    static ComPtr<IFieldDefinition> commonFaceOf(RDFieldDefinition* field)
    {
        ComPtr<IFieldDefinition> face;
        EXPECT_EQ(field->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(face.out())), S_OK);
        return face;
    }
    // Takes ownership of the string: the text is copied first and then freed, so the caller's
    // pointer must not be read afterwards. A null BSTR gives an empty text, which means a null and
    // an empty name look the same to the tests.
    static std::u16string takeFrameText(BSTR text)
    {
        std::u16string copy = text ? std::u16string(text) : std::u16string();
        SysFreeString(text);
        return copy;
    }

    reporttest::TestReport report;
};

TEST_F(FieldDefinitionFrameTest, KindFollowsTheModelsKindTests)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Profit", u"1");
    RDDatabaseFieldDefinition* column = report.addDatabaseField(u"orders", u"amount", RDFieldDefinition::NumberType);
    RDSpecialVarFieldDefinition* special = nullptr;
    ASSERT_EQ(report.fields->getSpecialField(7, special), Status::Ok);
    const struct {
        RDFieldDefinition* field;
        LMFieldKind kind;
    } cases[] = {{formula, lmFormulaField}, {column, lmDatabaseField}, {special, lmSpecialVarField}};
    for (const auto& entry : cases) {
        ComPtr<IFieldDefinition> face = commonFaceOf(entry.field);
        ASSERT_TRUE(face);
        // Set anew for every entry, so that the kind read for the previous field cannot pass for
        // this one's.
        LMFieldKind kind = static_cast<LMFieldKind>(0);
        EXPECT_EQ(face->get_Kind(&kind), S_OK);
        EXPECT_EQ(kind, entry.kind) << CString(entry.field->getFormulaName()).ToUtf8();
    }
}

TEST_F(FieldDefinitionFrameTest, ValueTypeGoesThroughTheAutomationNumbering)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Typed", u"1");
    ComPtr<IFieldDefinition> face = commonFaceOf(formula);
    // Named types and bare numbers are mixed on purpose of coverage: 22 must come out as
    // lmPictureField, while 17 gives lmUnknownField and still S_OK, so an unknown type is an
    // answer and not a failure.
    const struct {
        int32_t internal;
        LMFieldValueType expected;
    } cases[] = {{RDFieldDefinition::StringType, lmStringField}, {RDFieldDefinition::DateTimeType, lmDateTimeField},
        {22, lmPictureField}, {17, lmUnknownField}};
    for (const auto& entry : cases) {
        // The model changes under a face that was fetched once, before the loop. The expectations
        // hold only if get_ValueType asks the model on each call instead of keeping the type it
        // saw first.
        formula->setValueType(entry.internal);
        LMFieldValueType type = static_cast<LMFieldValueType>(0);
        EXPECT_EQ(face->get_ValueType(&type), S_OK);
        EXPECT_EQ(type, entry.expected) << entry.internal;
    }
}

// The two interfaces give two spellings of one name: for the formula Profit, get_Name answers
// {@Profit} with the braces used inside formula text, and getFormulaName answers @Profit without
// them.
TEST_F(FieldDefinitionFrameTest, NamesAreTheFormulaFormAndTheFormulaName)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Profit", u"1");
    ComPtr<IFieldDefinition> face = commonFaceOf(formula);
    BSTR name = nullptr;
    EXPECT_EQ(face->get_Name(&name), S_OK);
    EXPECT_EQ(takeFrameText(name), u"{@Profit}");
    ComPtr<IDFieldDefinition> designer;
    ASSERT_EQ(face->QueryInterface(IID_IDFieldDefinition, reinterpret_cast<void**>(designer.out())), S_OK);
    // The variable still holds the address of the string freed just above; the call overwrites it
    // without reading it, as is usual for an out parameter.
    EXPECT_EQ(designer->getFormulaName(&name), S_OK);
    EXPECT_EQ(takeFrameText(name), u"@Profit");
}

TEST_F(FieldDefinitionFrameTest, UseCountAndBytesComeFromTheModel)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Used", u"1");
    formula->setValueLength(8);
    formula->addUse();
    formula->addUse();
    ComPtr<IFieldDefinition> face = commonFaceOf(formula);
    // Starts at a number no count can have, so a call that succeeds without writing is noticed.
    LONG uses = -1;
    EXPECT_EQ(face->get_UseCount(&uses), S_OK);
    EXPECT_EQ(uses, 2);
    SHORT bytes = 0;
    EXPECT_EQ(face->get_NumberOfBytes(&bytes), S_OK);
    EXPECT_EQ(bytes, 8);
    // Gives back the two uses taken above, so that the field goes down with the report at the
    // count it started with.
    formula->releaseUse();
    formula->releaseUse();
}

// A formatting context whose data context the test gives.
class FrameFormattingContext final : public FormattingContext {
public:
    // Keeps the bare pointer and owns nothing. The data context has to outlive this object, and
    // null is allowed: it stands for an event without any data to read from.
    explicit FrameFormattingContext(DSDataContext* context) : m_context(context) {}
    // References are not counted because the tests keep this object on the stack; its life ends
    // with the test's scope, whatever the document adds or releases.
    void addReference() override {}
    void releaseReference() override {}
    FLFormulaState* getFormulaState() override { return nullptr; }
    DSDataContext* getRecordDataContext() override { return m_context; }

private:
    DSDataContext* m_context;
};

TEST_F(FieldDefinitionFrameTest, ValueIsEmptyOutsideAFormattingEventAndForUnusedFields)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Quiet", u"1");
    ComPtr<IFieldDefinition> face = commonFaceOf(formula);
    VARIANT value;
    // A type other than VT_EMPTY is planted before each read, so that the empty answer must have
    // been written by the call. The three getters are each tried once: current, previous and next
    // value.
    value.vt = VT_I4;
    EXPECT_EQ(face->get_Value(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    // Inside an event a field nothing uses is still not read; the context
    // standing on no data source would fail a read.
    FrameFormattingContext formatting(nullptr);
    report.document->setFormattingContext(&formatting);
    value.vt = VT_I4;
    EXPECT_EQ(face->get_PreviousValue(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    // From here the field counts as used, which leaves the null data context as the reason for the
    // empty value. The getter still answers S_OK.
    formula->addUse();
    value.vt = VT_I4;
    EXPECT_EQ(face->get_NextValue(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    // The context is a local and the report a fixture member that outlives it, so the document
    // must let go of the pointer before this scope ends.
    report.document->setFormattingContext(nullptr);
    formula->releaseUse();
}

// Follows one stored number to the host: 1234 hundredths in the data source become the double
// 12.34, of type VT_R8. The same face is read before and during the event, so only the formatting
// context makes the difference.
TEST_F(FieldDefinitionFrameTest, InsideAnEventTheValueIsTheCurrentRecordsInHostUnits)
{
    // A currency parameter the data source holds as 1234 hundredths.
    RDPromptingVarFieldDefinition* rate = nullptr;
    ASSERT_EQ(report.fields->findOrCreatePromptingVarField(u"Rate", rate, RDFieldDefinition::CurrencyType, u""),
        Status::Ok);
    // Without a use the value would stay empty even inside the event, as for any field nothing
    // uses.
    rate->addUse();
    auto* parameters = new DSDataSourceParameters();
    auto* parameter = new DSPromptingVarValue(rate);
    RDPromptingVarFieldDefinition::Value stored;
    stored.isNull = false;
    stored.number = 1234;
    ASSERT_EQ(parameter->addValue(&stored), Status::Ok);
    ASSERT_TRUE(parameters->addParameter(parameter));
    DSDataSource source(DSDataSourceBase::KindDataSource, parameters, nullptr);
    DSDataContext context(&source);
    FrameFormattingContext formatting(&context);
    // The frame's own object, whatever the kind's proxy maker is.
    auto* proxy = new RDFieldDefinitionProxy(rate);
    // A plain pointer into the proxy, never released here and good only until the proxy is deleted
    // by hand below.
    auto* face = static_cast<IFieldDefinition*>(proxy->GetInterface(IID_IFieldDefinition));
    ASSERT_NE(face, nullptr);
    VARIANT value;
    EXPECT_EQ(face->get_Value(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY) << "no event, no value";
    report.document->setFormattingContext(&formatting);
    EXPECT_EQ(face->get_Value(&value), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_DOUBLE_EQ(value.dblVal, 12.34);
    // Detached before the locals go, since formatting leads to the data context and that to the
    // source, all three on this stack.
    report.document->setFormattingContext(nullptr);
    delete proxy;
    rate->releaseUse();
}

// Asks the static kindOf directly on the model, without making an automation object, and covers
// kinds the earlier kind test leaves out: group name, parameter, summary and SQL expression.
TEST_F(FieldDefinitionFrameTest, TheKindTestsRunInTheirOrderOverEveryKind)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Plain", u"1");
    RDDatabaseFieldDefinition* column = report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
    RDSpecialVarFieldDefinition* special = nullptr;
    ASSERT_EQ(report.fields->getSpecialField(7, special), Status::Ok);
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(report.fields->getGroupNameField(RDGroupNameFieldDefinition::ReportGroup, 0, groupName), Status::Ok);
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_EQ(report.fields->findOrCreatePromptingVarField(u"Region", parameter, RDFieldDefinition::StringType, u""),
        Status::Ok);
    RDSummaryFieldDefinition* summary = nullptr;
    ASSERT_EQ(report.fields->createSummaryField(report.definition->getReportAreaPair(), column, 0, nullptr, 0,
                  summary, 0, 0, 0),
        Status::Ok);
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(report.fields->createSQLExpressionField(u"Margin", expression), Status::Ok);
    RDFormulaFieldDefinition* condition = nullptr;
    // A formula made for a group name is still a formula field to the host: its entry below
    // expects lmFormulaField, not lmGroupNameField.
    ASSERT_EQ(report.fields->createFormulaField(u"Group Name Formula", condition, RDFieldDefinition::GroupNameFormula),
        Status::Ok);
    const struct {
        RDFieldDefinition* field;
        LMFieldKind kind;
    } cases[] = {{column, lmDatabaseField}, {formula, lmFormulaField}, {condition, lmFormulaField},
        {special, lmSpecialVarField}, {groupName, lmGroupNameField}, {parameter, lmParameterField},
        {summary, lmSummaryField}, {expression, lmSQLExpressionField}};
    for (const auto& entry : cases) {
        LMFieldKind kind = static_cast<LMFieldKind>(0);
        EXPECT_TRUE(RDFieldDefinitionProxy::kindOf(*entry.field, kind));
        EXPECT_EQ(kind, entry.kind) << entry.field->getFormulaName().ToUtf8();
    }
}

TEST_F(FieldDefinitionFrameTest, InterfaceMapAndErrorSupport)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Mapped", u"1");
    ComPtr<IFieldDefinition> face = commonFaceOf(formula);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(face->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // Equal addresses show that IDispatch is answered by the very interface the host already
    // holds, as a dual interface requires, and not by a separate object.
    EXPECT_EQ(static_cast<IUnknown*>(dispatch.get()), static_cast<IUnknown*>(face.get()));
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(face->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IFieldDefinition), S_OK);
    // S_FALSE although the object does answer a query for IDFieldDefinition: rich error
    // information is promised for the common interface only.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDFieldDefinition), S_FALSE);
    ComPtr<IConnectionPointContainer> points;
    EXPECT_EQ(face->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(points.out())),
        E_NOINTERFACE);
}

TEST_F(FieldDefinitionFrameTest, AnOrphanAnswersEPointerFromEveryMemberThatNeedsTheModel)
{
    RDFormulaFieldDefinition* formula = report.addFormula(u"Gone", u"1");
    ComPtr<IFieldDefinition> face = commonFaceOf(formula);
    ComPtr<IDFieldDefinition> designer;
    // Both faces have to be fetched while the model field exists; after the removal there is no
    // field left to ask for them.
    ASSERT_EQ(face->QueryInterface(IID_IDFieldDefinition, reinterpret_cast<void**>(designer.out())), S_OK);
    // Removes the model while the ComPtrs still hold the automation object. The object lives on as
    // long as the host has references, so every later call must find out for itself that its field
    // is gone.
    ASSERT_TRUE(report.fields->removeFormulaField(formula));
    // Left without values because nothing reads them after a failing call. Only parent and name
    // start as null, and they are checked to be null afterwards, so a host has nothing to release
    // or free.
    LMFieldKind kind;
    LMFieldValueType type;
    SHORT bytes;
    BSTR name = nullptr;
    VARIANT value;
    IReport* parent = nullptr;
    LONG uses;
    EXPECT_EQ(face->get_Kind(&kind), E_POINTER);
    EXPECT_EQ(face->get_ValueType(&type), E_POINTER);
    EXPECT_EQ(face->get_NumberOfBytes(&bytes), E_POINTER);
    EXPECT_EQ(face->get_Name(&name), E_POINTER);
    EXPECT_EQ(face->get_Value(&value), E_POINTER);
    EXPECT_EQ(face->get_Parent(&parent), E_POINTER);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(face->get_UseCount(&uses), E_POINTER);
    EXPECT_EQ(designer->getFormulaName(&name), E_POINTER);
    EXPECT_EQ(name, nullptr);
}

} // namespace
