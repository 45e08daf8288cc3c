/*
 * Drives a parameter through two doors at once: a test changes it through the interface from
 * faceOf and checks the result on the raw field from make. SetUp has to run before either, since
 * it opens the document and installs the proxy. ParameterVariant carries values in and out and
 * frees what they own, while the view records each change hint in order, so a test can tell a
 * change from a refusal. ParameterMessageResult and takeParameterError give the two halves of a
 * refusal, its code and its text.
 */
#pragma once
// What the tests of a parameter field's automation object share: a new
// report document with the engine's string table and type library, a view
// that hears its change hints, its parameters made on the field manager and
// reached through IParameterFieldDefinition, and VARIANTs as hosts pass
// them.
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The HRESULT of a refusal by string-table message `id`.
constexpr HRESULT ParameterMessageResult(uint32_t id)
{
    // The 0x200 offset keeps message codes clear of the low codes COM reserves in the interface
    // facility: 31434 is 0x7ACA, so the result is 0x80047CCA. An id above 0xFDFF would carry into
    // the facility bits.
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

// The description of the thread's error information, taken from it.
inline std::u16string takeParameterError()
{
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the error object and clears it from the thread, so a second call
    // gives an empty string until another error is set.
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return {};
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    info->Release();
    std::u16string description = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return description;
}

class ParameterFieldModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

class ParameterFieldHintView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// A VARIANT that clears itself.
class ParameterVariant {
public:
    ParameterVariant() { VariantInit(&m_value); }
    explicit ParameterVariant(double number) : ParameterVariant()
    {
        m_value.vt = VT_R8;
        m_value.dblVal = number;
    }
    explicit ParameterVariant(int number) : ParameterVariant()
    {
        m_value.vt = VT_I4;
        m_value.lVal = number;
    }
    explicit ParameterVariant(const char16_t* text) : ParameterVariant()
    {
        m_value.vt = VT_BSTR;
        // The string belongs to this VARIANT and is freed by VariantClear in the destructor.
        m_value.bstrVal = SysAllocString(text);
    }
    static ParameterVariant boolean(VARIANT_BOOL flag)
    {
        ParameterVariant made;
        made.m_value.vt = VT_BOOL;
        made.m_value.boolVal = flag;
        return made;
    }
    static ParameterVariant date(double automationDate)
    {
        ParameterVariant made;
        made.m_value.vt = VT_DATE;
        made.m_value.date = automationDate;
        return made;
    }
    // Sets the type tag and no value, so it suits types that own nothing. VT_BSTR would make the
    // destructor free a pointer that was never set.
    static ParameterVariant ofType(VARTYPE type)
    {
        ParameterVariant made;
        made.m_value.vt = type;
        return made;
    }
    // Emptying the source leaves one owner, so a string is not freed twice.
    ParameterVariant(ParameterVariant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }
    ParameterVariant(const ParameterVariant&) = delete;
    ParameterVariant& operator=(const ParameterVariant&) = delete;
    ~ParameterVariant() { (void)VariantClear(&m_value); }

    VARIANT& get() { return m_value; }
    // Clears first, so a reused variant leaks nothing and still reads VT_EMPTY when the call
    // writes nothing.
    VARIANT* out()
    {
        (void)VariantClear(&m_value);
        return &m_value;
    }
    VARTYPE type() const { return m_value.vt; }
    double number() const { return m_value.dblVal; }
    DATE dateValue() const { return m_value.date; }
    std::u16string text() const { return m_value.vt == VT_BSTR ? std::u16string(m_value.bstrVal) : u""; }

private:
    VARIANT m_value;
};

class ParameterFieldFixture : public ::testing::Test {
protected:
    ParameterFieldFixture() { document = new RDReportDocument; }
    ~ParameterFieldFixture() override
    {
        document->RemoveView(&view);
        document->ExternalRelease();
    }
    void SetUp() override
    {
        ClearCurrentError();
        RDPromptingVarFieldDefinitionProxy::install();
        ASSERT_TRUE(document->OnNewDocument());
        // With auto-delete on, an MFC document closes itself when its last view is removed, and
        // the destructor's ExternalRelease would then reach a deleted object.
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        document->SetModifiedFlag(FALSE);
    }
    void TearDown() override { ClearCurrentError(); }

    RDFieldManager& manager()
    {
        return *static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }
    RDPromptingVarFieldDefinition* make(const char16_t* name, int32_t type)
    {
        RDPromptingVarFieldDefinition* field = nullptr;
        EXPECT_EQ(manager().findOrCreatePromptingVarField(name, field, type, u"Which one?"), Status::Ok);
        return field;
    }
    static ComPtr<IParameterFieldDefinition> faceOf(RDPromptingVarFieldDefinition* field)
    {
        ComPtr<IParameterFieldDefinition> face;
        EXPECT_EQ(field->queryProxyInterface(IID_IParameterFieldDefinition, reinterpret_cast<void**>(face.out())),
            S_OK);
        return face;
    }
    // The raw numbers of the default values.
    static std::vector<double> rawNumbers(const RDPromptingVarFieldDefinition& field)
    {
        std::vector<double> numbers;
        for (const RDPromptingVarFieldDefinition::Value& value : field.getDefaultValues())
            numbers.push_back(value.number);
        return numbers;
    }
    // An automation date of a day and a time of day.
    static double automationDate(int16_t year, uint16_t month, uint16_t day, int hours, int minutes)
    {
        // Day zero of an automation date is 30 December 1899. 1 January 2005 at 14:30 becomes
        // 38353 + 52200 / 86400, about 38353.604; the same time on day zero is the bare fraction
        // 0.604.
        const int32_t number = DateToDayNumber(year, month, day) - DateToDayNumber(1899, 12, 30);
        return number + (hours * 3600 + minutes * 60) / 86400.0;
    }

    // Declared first and so destroyed last: the document is released in the destructor's body
    // while the module is still there.
    ParameterFieldModule m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    ParameterFieldHintView view;
};
