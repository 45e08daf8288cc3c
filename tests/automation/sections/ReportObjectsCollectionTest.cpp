// The report objects of a section of the every-kind sample as a host reads
// them through the section's ReportObjects collection, by late binding:
// by position, by name in any case, with indexes that fit nothing, and by
// enumeration.
#include "automation/sections/SectionsAutomation.h"
#include "platform/com/IEnumVARIANT.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportObjects.h"
#include "typelib/Lumora/ISection.h"

#include <vector>

namespace {

using reportfiles::Text;

constexpr DISPID CountId = 0xA1;
constexpr DISPID ParentId = 0x64;

// The tests hold two views of one section: m_model, the section in the report definition, and
// m_objects, the collection got from that section's proxy. What late binding answers is checked
// against the model's list, where positions start at 0 while the collection counts from 1.
class ReportObjectsCollectionTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        InstallSectionAutomation();
        const SampleReport* sample = FindSampleReport("every-kind.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = file("every-kind.rpt");
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        VARIANT method;
        VariantInit(&method);
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(path), method, m_report.out()), S_OK);
        RDReportDocument* document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                                         ->getReportDocument(0);
        ASSERT_NE(document, nullptr);
        m_model = document->getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
        // With a single object, a collection that gave its items in the wrong order would still
        // pass, so the sample must show two or more.
        ASSERT_GE(m_model->getObjectCount(), 2) << "the sample's detail section shows several objects";
        ASSERT_EQ(m_model->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(m_section.out())), S_OK);
        ComPtr<IReportObjects> objects;
        ASSERT_EQ(m_section->get_ReportObjects(objects.out()), S_OK);
        m_objects = ComPtr<IDispatch>::query(objects.get(), IID_IDispatch);
        ASSERT_TRUE(m_objects);
    }
    void TearDown() override
    {
        // References go from the innermost object outwards, the application last. m_model is left
        // as it is and must not be read after this.
        m_objects.reset();
        m_section.reset();
        m_report.reset();
        m_application.reset();
    }

    // A property read through Invoke with `arguments` (in call order).
    HRESULT get(DISPID member, std::vector<VARIANT> arguments, VARIANT& result) const
    {
        // Emptied before the call, so a result that a failing Invoke does not write still reads as
        // VT_EMPTY.
        VariantInit(&result);
        // DISPPARAMS wants its arguments last first: (a, b) goes in as {b, a}. The copies are
        // shallow, so a BSTR inside still belongs to the caller and is freed there.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        return m_objects->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &parameters, &result, nullptr, nullptr);
    }

    // The item `index` gives, or null with the status in `status`.
    IDispatch* itemAt(VARIANT index, HRESULT& status) const
    {
        VARIANT result;
        status = get(DISPID_VALUE, {index}, result);
        if (FAILED(status))
            return nullptr;
        EXPECT_EQ(result.vt, VT_DISPATCH);
        IDispatch* item = result.vt == VT_DISPATCH ? result.pdispVal : nullptr;
        // The reference Invoke handed out is dropped at once, because callers just compare the
        // pointer. They must not release it, nor use it as an object unless something else keeps
        // it alive.
        if (item)
            item->Release();
        return item;
    }

    // Expected side of the comparisons: the IDispatch of the model object at a 0-based index. It
    // is asked for the same interface the collection hands out, so that plain pointer equality
    // decides. The tests do not release it.
    IDispatch* proxyOf(int32_t index) const
    {
        return static_cast<IDispatch*>(m_model->getObject(index)->getProxyInterface(IID_IDispatch, FALSE));
    }

    static VARIANT integer(LONG value)
    {
        VARIANT result;
        VariantInit(&result);
        result.vt = VT_I4;
        result.lVal = value;
        return result;
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    ComPtr<ISection> m_section;
    ComPtr<IDispatch> m_objects;
    RDSection* m_model = nullptr;
};

TEST_F(ReportObjectsCollectionTest, CountAndPositionsFollowTheSectionsObjectList)
{
    VARIANT count;
    ASSERT_EQ(get(CountId, {}, count), S_OK);
    ASSERT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, m_model->getObjectCount());
    // Position n of the collection is object n - 1 of the model: with three objects, 1, 2 and 3
    // must give 0, 1 and 2.
    for (int32_t index = 0; index < m_model->getObjectCount(); ++index) {
        HRESULT status = E_FAIL;
        EXPECT_EQ(itemAt(integer(index + 1), status), proxyOf(index)) << "position " << index + 1;
        EXPECT_EQ(status, S_OK);
        VARIANT shortIndex;
        VariantInit(&shortIndex);
        shortIndex.vt = VT_I2;
        shortIndex.iVal = static_cast<SHORT>(index + 1);
        EXPECT_EQ(itemAt(shortIndex, status), proxyOf(index)) << "a 16-bit position " << index + 1;
        LONG position = index + 1;
        VARIANT byReference;
        VariantInit(&byReference);
        byReference.vt = VT_I4 | VT_BYREF;
        byReference.plVal = &position;
        EXPECT_EQ(itemAt(byReference, status), proxyOf(index)) << "a position by reference " << index + 1;
    }
}

TEST_F(ReportObjectsCollectionTest, NamesAreFoundIgnoringCase)
{
    for (int32_t index = 0; index < m_model->getObjectCount(); ++index) {
        std::u16string name(m_model->getObject(index)->getName().GetString());
        ASSERT_FALSE(name.empty());
        // Swapping the case, rather than raising it, gives a text that differs from the name
        // however the name is written, as long as it has an ASCII letter: "Text1" is looked up as
        // "tEXT1".
        for (char16_t& c : name)
            c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A')
                                       : c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        // One BSTR serves both variants below and is freed once, after the second lookup. Clearing
        // byValue as well would free it a second time.
        BSTR text = SysAllocString(name.c_str());
        VARIANT byValue;
        VariantInit(&byValue);
        byValue.vt = VT_BSTR;
        byValue.bstrVal = text;
        HRESULT status = E_FAIL;
        EXPECT_EQ(itemAt(byValue, status), proxyOf(index)) << "the name with its case swapped, " << index;
        VARIANT byReference;
        VariantInit(&byReference);
        byReference.vt = VT_BSTR | VT_BYREF;
        byReference.pbstrVal = &text;
        EXPECT_EQ(itemAt(byReference, status), proxyOf(index)) << "the name by reference, " << index;
        SysFreeString(text);
    }
}

TEST_F(ReportObjectsCollectionTest, AnIndexThatFitsNoObjectIsABadIndex)
{
    const LONG count = m_model->getObjectCount();
    BSTR unknown = SysAllocString(u"NoSuchObjectAnywhere");
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = unknown;
    VARIANT real;
    VariantInit(&real);
    real.vt = VT_R8;
    // Equal to position 1 in value, yet refused: the collection does not convert a real to an
    // integer position.
    real.dblVal = 1.0;
    VARIANT empty;
    VariantInit(&empty);
    struct Case {
        const char* what;
        VARIANT index;
    };
    // The cases hold shallow copies, so `unknown` still owns the one BSTR among them and is freed
    // after the loop.
    for (const Case& bad : {Case{"zero", integer(0)}, Case{"below zero", integer(-1)}, Case{"past the end",
             integer(count + 1)}, Case{"an unknown name", name}, Case{"a real", real}, Case{"empty", empty}}) {
        VARIANT result;
        EXPECT_EQ(get(DISPID_VALUE, {bad.index}, result), DISP_E_BADINDEX) << bad.what;
        EXPECT_TRUE(result.vt == VT_EMPTY || (result.vt == VT_DISPATCH && !result.pdispVal)) << bad.what;
    }
    SysFreeString(unknown);
}

TEST_F(ReportObjectsCollectionTest, AnEnumeratorHandsOutEveryObjectInOrder)
{
    VARIANT result;
    ASSERT_EQ(get(DISPID_NEWENUM, {}, result), S_OK);
    ASSERT_EQ(result.vt, VT_UNKNOWN);
    auto enumerator = ComPtr<IEnumVARIANT>::query(result.punkVal, IID_IEnumVARIANT);
    // The query took a reference of its own, so the one in the result is given back before the
    // check can leave the test.
    result.punkVal->Release();
    ASSERT_TRUE(enumerator);
    for (int32_t index = 0; index < m_model->getObjectCount(); ++index) {
        VARIANT item;
        VariantInit(&item);
        ULONG fetched = 0;
        ASSERT_EQ(enumerator->Next(1, &item, &fetched), S_OK);
        ASSERT_EQ(item.vt, VT_DISPATCH);
        EXPECT_EQ(item.pdispVal, proxyOf(index)) << "item " << index;
        VariantClear(&item);
    }
    VARIANT past;
    VariantInit(&past);
    // Starts at 9 so that the zero checked below must have been written by Next.
    ULONG fetched = 9;
    EXPECT_EQ(enumerator->Next(1, &past, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

TEST_F(ReportObjectsCollectionTest, ParentIsTheSection)
{
    VARIANT result;
    ASSERT_EQ(get(ParentId, {}, result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    auto parent = ComPtr<ISection>::query(result.pdispVal, IID_ISection);
    // `parent` holds its own reference by now. The comparison after it takes ISection on both
    // sides, so equal pointers mean the section hands out one automation object, not a fresh one
    // per request.
    VariantClear(&result);
    EXPECT_EQ(parent.get(), m_section.get());
}

} // namespace
