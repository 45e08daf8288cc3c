#pragma once
// Field objects of a new report's detail section reached as a host reaches
// them: through their automation object's IFieldObject, by late binding
// where the member's dispid matters, with the sections fixture's listening
// view and one undoable step.
#include "automation/sections/SectionsAutomation.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/fonts/FontManager.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IDFieldObject.h"
#include "typelib/Lumora/IFieldObject.h"

#include <string>

class FieldObjectAutomationFixture : public SectionAutomationFixture {
protected:
    void SetUp() override
    {
        InstallSectionAutomation();
        initialise(0);
    }

    // A report formula `name` whose values are of internal `valueType`.
    RDFormulaFieldDefinition* formulaField(const char16_t* name, int32_t valueType)
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        EXPECT_NE(fields, nullptr);
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(fields->createFormulaField(name, made, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        if (made)
            made->setValueType(valueType);
        return made;
    }
    // A field object of `field` in the detail section.
    RDFieldObject* placeField(RDFieldDefinition* field, int32_t top = 0)
    {
        FontManager* fonts = definition->getFontManager();
        LogicalFont* font = fonts ? fonts->getFont(CString(u"Liberation Sans"), 0x20, 2, 200, 0, 0, 0, 400)
                                  : nullptr;
        auto* object = new RDFieldObject(detailSection(), field, 100, top, nullptr, font, 0, true);
        object->setSize(SIZE{1440, 240});
        detailSection()->addObject(object);
        return object;
    }
    // A field object of a new formula of `valueType`.
    RDFieldObject* placeFieldOfType(const char16_t* name, int32_t valueType, int32_t top = 0)
    {
        RDFormulaFieldDefinition* field = formulaField(name, valueType);
        return field ? placeField(field, top) : nullptr;
    }
    static ComPtr<IFieldObject> fieldObjectOf(RDFieldObject& object)
    {
        ComPtr<IFieldObject> answer;
        EXPECT_EQ(object.queryProxyInterface(IID_IFieldObject, reinterpret_cast<void**>(answer.out())), S_OK);
        return answer;
    }
    static ComPtr<IDFieldObject> designerOf(RDFieldObject& object)
    {
        ComPtr<IDFieldObject> answer;
        EXPECT_EQ(object.queryProxyInterface(IID_IDFieldObject, reinterpret_cast<void**>(answer.out())), S_OK);
        return answer;
    }
    static RDFieldFormat& fieldFormatOf(RDFieldObject& object)
    {
        return *object.getFieldFormat()->asFieldFormat();
    }

    // A property put and get through Invoke, as a late-binding host makes them.
    static HRESULT putMember(IDispatch& object, DISPID member, VARIANT value)
    {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&value, &named, 1, 1};
        return object.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr);
    }
    static HRESULT getMember(IDispatch& object, DISPID member, VARIANT& result)
    {
        VariantInit(&result);
        DISPPARAMS parameters{nullptr, nullptr, 0, 0};
        return object.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &parameters, &result, nullptr, nullptr);
    }
    static VARIANT longValue(LONG value)
    {
        VARIANT made;
        VariantInit(&made);
        made.vt = VT_I4;
        made.lVal = value;
        return made;
    }
    bool canUndo() const
    {
        CString name;
        return document->getUndoCommandName(name);
    }
    // A ConditionFormula put through IFieldObject.
    static HRESULT putFormula(IFieldObject& object, VARIANT formulaType, const char16_t* text)
    {
        BSTR made = SysAllocString(text);
        const HRESULT answer = object.put_ConditionFormula(formulaType, made);
        SysFreeString(made);
        return answer;
    }
    // A ConditionFormula get as UTF-8 text; "<failed>" when it fails.
    static std::string formulaOf(IFieldObject& object, VARIANT formulaType, HRESULT* answer = nullptr)
    {
        BSTR text = nullptr;
        const HRESULT read = object.get_ConditionFormula(formulaType, &text);
        if (answer)
            *answer = read;
        const std::string found = SUCCEEDED(read) ? CString(text ? text : u"").ToUtf8() : std::string("<failed>");
        SysFreeString(text);
        return found;
    }
    // The HRESULT of a string-table message.
    static HRESULT stringFailure(uint32_t stringId) { return static_cast<HRESULT>(0x80040000u | (stringId + 0x200)); }
    // The text of the thread's error information; empty without one.
    static std::string errorDescription()
    {
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.out()) != S_OK || !info)
            return {};
        BSTR text = nullptr;
        (void)info->GetDescription(&text);
        const std::string described = text ? CString(text).ToUtf8() : std::string();
        SysFreeString(text);
        return described;
    }
};
