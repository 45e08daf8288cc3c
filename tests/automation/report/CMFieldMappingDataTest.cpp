// The field-mapping event's payload object: read-only value type and
// names, a 16-bit index a handler sets, E_POINTER once the report has no
// definition, and nothing of the report touched by a put.
#include "automation/report/CMFieldMappingData.h"

#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Hears the document's change broadcasts.
class MappingDataHintView final : public CView {
public:
    // Keeps each hint in order of arrival, so an empty list means that no broadcast reached this
    // view.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// Takes over the string and frees it, so the caller must not use it again. A null string comes
// back as "(null)", which keeps it distinct from an empty one in a failed comparison.
std::u16string mappingDataTextOf(BSTR text)
{
    std::u16string value = text ? std::u16string(text, SysStringLen(text)) : std::u16string(u"(null)");
    SysFreeString(text);
    return value;
}

class FieldMappingDataTest : public ::testing::Test {
protected:
    FieldMappingDataTest()
    {
        document = new RDReportDocument;
        EXPECT_TRUE(document->OnNewDocument());
        // By MFC's rule a document with this flag set closes itself when its last view is removed.
        // It is switched off so that the destructor can detach the view and still use the
        // document.
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        // Cleared last, so that a modified flag seen later comes from the test and not from this
        // setup.
        document->SetModifiedFlag(FALSE);
    }
    ~FieldMappingDataTest() override
    {
        // The view is a member and is destroyed only after this body, so it is detached first; the
        // document must not be left with a pointer to it.
        document->RemoveView(&view);
        document->ExternalRelease();
    }

    // A new object with the caller's only reference.
    ComPtr<IFieldMappingData> make(int32_t valueType, const CString& table = u"customers",
        const CString& field = u"city")
    {
        auto* made = new CMFieldMappingData(document, valueType, table, field, CMFieldMappingData::NotMapped);
        // Takes the reference that adopt then hands to the ComPtr. As adopt adds none of its own,
        // releasing the ComPtr lets the object go.
        made->addRefAndLock();
        return ComPtr<IFieldMappingData>::adopt(made->getFieldMappingData());
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    MappingDataHintView view;
};

TEST_F(FieldMappingDataTest, ReadsTheValueTypeInTheTypeLibrarysNumberingAndTheNames)
{
    struct Case {
        int32_t internal;
        LMFieldValueType outside;
    };
    // Known types are translated one by one. 16 lies between the known 15 and 20 yet reads as
    // unknown, as do 25, 255 and -1 outside them.
    const Case cases[] = {
        {0, lmInt8sField}, {6, lmNumberField}, {11, lmStringField}, {15, lmDateTimeField}, {16, lmUnknownField},
        {20, lmBitmapField}, {24, lmChartField}, {25, lmUnknownField}, {255, lmUnknownField}, {-1, lmUnknownField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internal);
        ComPtr<IFieldMappingData> data = make(c.internal);
        LMFieldValueType type{};
        ASSERT_EQ(data->get_ValueType(&type), S_OK);
        EXPECT_EQ(type, c.outside);
    }
    ComPtr<IFieldMappingData> data = make(11, u"Kunden", u"Stadt");
    BSTR first = nullptr;
    BSTR second = nullptr;
    ASSERT_EQ(data->get_TableName(&first), S_OK);
    // The first string is still held while the second is fetched. Had it been freed, the allocator
    // could hand out the same address again and the comparison would prove nothing.
    ASSERT_EQ(data->get_TableName(&second), S_OK);
    EXPECT_NE(first, second) << "each call gives the caller a string of its own";
    EXPECT_EQ(mappingDataTextOf(first), u"Kunden");
    EXPECT_EQ(mappingDataTextOf(second), u"Kunden");
    BSTR field = nullptr;
    ASSERT_EQ(data->get_FieldName(&field), S_OK);
    EXPECT_EQ(mappingDataTextOf(field), u"Stadt");
}

TEST_F(FieldMappingDataTest, EveryPutButTheIndexIsNotImplementedAndStoresNothing)
{
    ComPtr<IFieldMappingData> data = make(11);
    BSTR other = SysAllocString(u"orders");
    EXPECT_EQ(data->put_TableName(other), E_NOTIMPL);
    EXPECT_EQ(data->put_FieldName(other), E_NOTIMPL);
    EXPECT_EQ(data->put_ValueType(lmNumberField), E_NOTIMPL);
    // A refused put leaves the string with the caller, which frees it here.
    SysFreeString(other);
    // The return codes alone would not show that nothing was stored, so all three values are read
    // back and must be the ones given at creation.
    BSTR table = nullptr;
    ASSERT_EQ(data->get_TableName(&table), S_OK);
    EXPECT_EQ(mappingDataTextOf(table), u"customers");
    BSTR field = nullptr;
    ASSERT_EQ(data->get_FieldName(&field), S_OK);
    EXPECT_EQ(mappingDataTextOf(field), u"city");
    LMFieldValueType type{};
    ASSERT_EQ(data->get_ValueType(&type), S_OK);
    EXPECT_EQ(type, lmStringField);
}

TEST_F(FieldMappingDataTest, TheIndexStartsUnmappedAndTakesAnySixteenBitValueWithoutTouchingTheReport)
{
    // Fixes the index at 16 bits when compiling: a wider type in the interface would break callers
    // that pass a short.
    static_assert(std::is_same_v<decltype(&IFieldMappingData::get_MappingToFieldIndex),
        HRESULT (IFieldMappingData::*)(int16_t*)>);
    ComPtr<IFieldMappingData> data = make(11);
    short index = 0;
    ASSERT_EQ(data->get_MappingToFieldIndex(&index), S_OK);
    EXPECT_EQ(index, -1);
    // The values cover both ends of the range, and 99 and the negative ones are stored as they
    // are, so the put does not check them against a list of columns. The closing -1 sets the index
    // back to unmapped.
    for (const short value : {short(0), short(4), short(99), std::numeric_limits<short>::max(),
             std::numeric_limits<short>::min(), short(-1)}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(data->put_MappingToFieldIndex(value), S_OK);
        ASSERT_EQ(data->get_MappingToFieldIndex(&index), S_OK);
        EXPECT_EQ(index, value);
    }
    // The fixture's view hears the document's broadcasts and its modified flag was cleared in
    // setup, so these two checks would catch a put that changed the report.
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(document->IsModified());
}

TEST_F(FieldMappingDataTest, WithoutADefinitionTheGettersAndTheIndexAnswerEPointer)
{
    ComPtr<IFieldMappingData> data = make(11);
    // The definition goes away after the object was made, so the answers below show that it is
    // looked up on each call and not remembered from creation.
    document->setReportDefinition(nullptr);
    LMFieldValueType type = lmNumberField;
    EXPECT_EQ(data->get_ValueType(&type), E_POINTER);
    EXPECT_EQ(type, 0) << "the out value is written all the same";
    // What the out value held is the caller's: it is overwritten, not freed.
    BSTR held = SysAllocString(u"left");
    // The getter overwrites text, so held keeps the only pointer to the string. It is freed once
    // at the end, which would be a double free if a getter had released it.
    BSTR text = held;
    EXPECT_EQ(data->get_TableName(&text), E_POINTER);
    EXPECT_EQ(text, nullptr);
    text = held;
    EXPECT_EQ(data->get_FieldName(&text), E_POINTER);
    EXPECT_EQ(text, nullptr);
    SysFreeString(held);
    short index = 5;
    EXPECT_EQ(data->get_MappingToFieldIndex(&index), E_POINTER);
    EXPECT_EQ(data->put_MappingToFieldIndex(3), E_POINTER);
    // E_NOTIMPL here, and not E_POINTER, shows that neither the missing definition nor the null
    // string is looked at first.
    EXPECT_EQ(data->put_TableName(nullptr), E_NOTIMPL) << "the other puts answer at once";
}

TEST_F(FieldMappingDataTest, NullOutParametersAnswerEPointer)
{
    // The report still has its definition in this test, so E_POINTER can only come from the null
    // argument.
    ComPtr<IFieldMappingData> data = make(11);
    EXPECT_EQ(data->get_ValueType(nullptr), E_POINTER);
    EXPECT_EQ(data->get_TableName(nullptr), E_POINTER);
    EXPECT_EQ(data->get_FieldName(nullptr), E_POINTER);
    EXPECT_EQ(data->get_MappingToFieldIndex(nullptr), E_POINTER);
}

TEST_F(FieldMappingDataTest, ItSupportsErrorInfoForItsOwnInterfaceAndKeepsTheReportAlive)
{
    const LONG before = document->m_dwRef;
    ComPtr<IFieldMappingData> data = make(11);
    // Only growth is checked, not the number of references the object takes.
    EXPECT_GT(document->m_dwRef, before) << "a held object holds its report";
    const auto support = ComPtr<ISupportErrorInfo>::query(data.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IFieldMappingData), S_OK);
    // Another interface is answered with S_FALSE, a plain no and not an error code.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReport), S_FALSE);
    const auto dispatch = ComPtr<IDispatch>::query(data.get(), IID_IDispatch);
    // Both interfaces have the same address, so late-bound and early-bound callers go through one
    // dual interface.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(data.get()));
}

} // namespace
