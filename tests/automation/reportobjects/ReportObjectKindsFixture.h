#pragma once
// Text objects, lines and boxes placed in a new report as a host places
// them, through ISection's adds, and reached through their own dual
// interfaces; with the message of the last error information and the
// section's Format-event state at hand.
#include "automation/sections/SectionsAutomation.h"
#include "formatting/textlayout/TextLayoutInstallation.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ErrorInfo.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IBoxObject.h"
#include "typelib/Lumora/ILineObject.h"
#include "typelib/Lumora/ITextObject.h"

#include <algorithm>
#include <string>

// A BSTR for one call.
class KindsText {
public:
    explicit KindsText(const char16_t* text) : m_text(SysAllocString(text)) {}
    ~KindsText() { SysFreeString(m_text); }
    KindsText(const KindsText&) = delete;
    KindsText& operator=(const KindsText&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

class ReportObjectKindsFixture : public SectionAutomationFixture {
protected:
    ReportObjectKindsFixture()
    {
        InstallSectionAutomation();
        InstallFormattingTextLayout();
    }

    // A text object of `section` holding `text`, by ISection::AddTextObject.
    ComPtr<ITextObject> addText(RDSection* section, const char16_t* text, LONG left = 0, LONG top = 0)
    {
        VARIANT missing;
        VariantInit(&missing);
        missing.vt = VT_ERROR;
        ComPtr<IDispatch> made;
        EXPECT_EQ(sectionAt(positionOf(section))->AddTextObject(KindsText(text), left, top, missing, made.out()),
            S_OK);
        return asInterface<ITextObject>(made.get(), IID_ITextObject);
    }
    // A line or box from (left, top) of `section` to (right, bottom) of
    // `endSection` (none: the same section).
    ComPtr<IDispatch> addDrawing(bool box, RDSection* section, LONG left, LONG top, LONG right, LONG bottom,
        RDSection* endSection = nullptr)
    {
        VARIANT end;
        VariantInit(&end);
        end.vt = VT_ERROR;
        ComPtr<ISection> endObject;
        if (endSection) {
            endObject = sectionAt(positionOf(endSection));
            end.vt = VT_DISPATCH;
            end.pdispVal = endObject.get();
        }
        ComPtr<IDispatch> made;
        ComPtr<ISection> start = sectionAt(positionOf(section));
        const HRESULT added = box ? start->AddBoxObject(left, top, right, bottom, end, made.out())
                                  : start->AddLineObject(left, top, right, bottom, end, made.out());
        EXPECT_EQ(added, S_OK);
        return made;
    }
    ComPtr<ILineObject> addLine(RDSection* section, LONG left, LONG top, LONG right, LONG bottom,
        RDSection* endSection = nullptr)
    {
        return asInterface<ILineObject>(addDrawing(false, section, left, top, right, bottom, endSection).get(),
            IID_ILineObject);
    }
    ComPtr<IBoxObject> addBox(RDSection* section, LONG left, LONG top, LONG right, LONG bottom,
        RDSection* endSection = nullptr)
    {
        return asInterface<IBoxObject>(addDrawing(true, section, left, top, right, bottom, endSection).get(),
            IID_IBoxObject);
    }
    template <typename Interface> static ComPtr<Interface> asInterface(IUnknown* object, REFIID iid)
    {
        ComPtr<Interface> found;
        if (object) {
            EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(found.out())), S_OK);
        }
        return found;
    }
    // The model object behind an automation object.
    template <typename Model> static Model* modelOf(IUnknown* object)
    {
        return dynamic_cast<Model*>(GetModelObject(object));
    }
    // The description of the calling thread's error information.
    static std::u16string lastErrorText()
    {
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.out()) != S_OK || !info)
            return std::u16string();
        BSTR text = nullptr;
        EXPECT_EQ(info->GetDescription(&text), S_OK);
        std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
        SysFreeString(text);
        return result;
    }
    RDSection* pageHeaderSection() const { return definition->getPageAreaPair()->getHeaderArea()->getSection(0); }
    RDSection* pageFooterSection() const { return definition->getPageAreaPair()->getFooterArea()->getSection(0); }
};
