#pragma once
// A new report whose details section shows a string field, a box and a
// text object, reached as a host reaches them: each object's IReportObject
// from the section's adds, with the sections fixture's listening view, clean
// modified flag and one undoable step.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IReportObject.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class ReportObjectFixture : public SectionAutomationFixture {
protected:
    void SetUp() override
    {
        initialise(0);
        RDReportObjectProxy::install();
        m_sectionObject = sectionAt(positionOf(detailSection()));
        ASSERT_TRUE(m_sectionObject);
        field = addObject([&](IDispatch** made) {
            return m_sectionObject->AddUnboundFieldObject(lmStringField, 100, 0, made);
        });
        box = addObject([&](IDispatch** made) {
            return m_sectionObject->AddBoxObject(2000, 0, 2600, 200, missingArgument(), made);
        });
        text = addObject([&](IDispatch** made) {
            return m_sectionObject->AddTextObject(SysAllocStringHeld(u"hello"), 3000, 0, missingArgument(), made);
        });
        ASSERT_TRUE(field && box && text);
        ASSERT_EQ(detailSection()->getObjectCount(), 3);
        settle();
    }

    // The IReportObject of the object `add` makes, which the report now
    // holds.
    template <typename Add> ComPtr<IReportObject> addObject(Add&& add)
    {
        IDispatch* made = nullptr;
        EXPECT_EQ(add(&made), S_OK);
        if (!made)
            return ComPtr<IReportObject>();
        const ComPtr<IDispatch> owned = ComPtr<IDispatch>::adopt(made);
        return ComPtr<IReportObject>::query(owned.get(), IID_IReportObject);
    }

    // Whether the views heard `hint` since the report was last settled.
    bool heard(int32_t hint) const
    {
        const std::vector<int32_t> hints = view.hints();
        return std::find(hints.begin(), hints.end(), hint) != hints.end();
    }
    static RDReportObject* modelOf(IReportObject* object)
    {
        return dynamic_cast<RDReportObject*>(GetModelObject(object));
    }
    static const RDAdornmentType* borderOf(IReportObject* object)
    {
        return dynamic_cast<const RDAdornmentType*>(modelOf(object)->getAdornmentType());
    }
    static const RDReportObjectFormat* formatOf(IReportObject* object)
    {
        return dynamic_cast<const RDReportObjectFormat*>(modelOf(object)->getObjectFormat());
    }
    // Gives the object a border with the left and top line styles (and
    // nothing else), as the designer's Format Editor leaves one.
    static void giveBorder(IReportObject* object, int32_t left, int32_t top)
    {
        std::unique_ptr<RDAdornmentTypeInterface> copy(modelOf(object)->getAdornmentType()->clone());
        auto* border = dynamic_cast<RDAdornmentType*>(copy.get());
        ASSERT_NE(border, nullptr);
        border->setLeftLineStyle(left);
        border->setTopLineStyle(top);
        ASSERT_EQ(modelOf(object)->setAdornmentType(*border), 0u);
    }

    // A BSTR released when the test's statement ends is enough for an [in]
    // argument: this one is kept with the fixture.
    BSTR SysAllocStringHeld(const char16_t* text)
    {
        m_held.push_back(std::unique_ptr<OLECHAR, void (*)(BSTR)>(SysAllocString(text), &SysFreeString));
        return m_held.back().get();
    }
    static VARIANT missingArgument()
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_ERROR;
        value.scode = DISP_E_PARAMNOTFOUND;
        return value;
    }
    static std::string textOf(BSTR text)
    {
        const std::string utf8 = CString(text ? text : u"").ToUtf8();
        SysFreeString(text);
        return utf8;
    }
    // The message the thread's error information carries, and that it names
    // `iid`.
    static std::string errorTextFor(REFIID iid)
    {
        GUID guid{};
        const std::string text = AreasErrorText(&guid);
        EXPECT_EQ(guid, iid);
        return text;
    }

    ComPtr<IReportObject> field;
    ComPtr<IReportObject> box;
    ComPtr<IReportObject> text;

private:
    ComPtr<ISection> m_sectionObject;
    std::vector<std::unique_ptr<OLECHAR, void (*)(BSTR)>> m_held;
};
