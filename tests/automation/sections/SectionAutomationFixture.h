#pragma once
// A new report reached as a host reaches its sections: through
// IReport::Sections and the section objects it hands out, with the areas
// fixture's listening view, clean modified flag and one undoable step.
#include "automation/designer/CMDesignerReport.h"
#include "automation/report/CMReportFace.h"
#include "automation/sections/SectionsAutomation.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/IPropertyNotifySink.h"
#include "tests/automation/areas/AreasAutomationFixture.h"
#include "tests/foundation/automation/CountedSink.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISections.h"

#include <memory>

// One sink's connection, ended when this goes.
struct SectionSinkAdvice {
    SectionSinkAdvice() = default;
    SectionSinkAdvice(const SectionSinkAdvice&) = delete;
    SectionSinkAdvice& operator=(const SectionSinkAdvice&) = delete;
    ~SectionSinkAdvice()
    {
        if (point)
            (void)point->Unadvise(cookie);
    }
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
};

class SectionAutomationFixture : public AreasAutomationFixture {
protected:
    // The report objects' kinds and formats and the designer report
    // interface, as the module installs them when it loads: an object made
    // without its formats cannot be saved, so its insert could not be
    // undone, and the designer's inserts take their sizes from IDReport.
    SectionAutomationFixture() : m_previousDesignerMaker(CMDesignerReport::install()) { installReportObjects(); }
    ~SectionAutomationFixture() override { (void)CMReportFace::setDesignerReportMaker(m_previousDesignerMaker); }
    ComPtr<ISections> reportSections()
    {
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
        ISections* made = nullptr;
        EXPECT_EQ(report->get_Sections(&made), S_OK);
        return ComPtr<ISections>::adopt(made);
    }
    // The section object of the report's `position`-th section (from 1).
    ComPtr<ISection> sectionAt(LONG position)
    {
        ISection* found = nullptr;
        EXPECT_EQ(reportSections()->get_Item(AreasIndex(position), &found), S_OK) << position;
        return ComPtr<ISection>::adopt(found);
    }
    RDSection* detailSection() const { return definition->getDetailArea()->getHeaderArea()->getSection(0); }
    LONG positionOf(const RDSection* section) const { return definition->getSectionIndex(section) + 1; }
    // A condition formula `text` on the design option `formulaId` of
    // `section`, as the designer's formula editor leaves one.
    void giveSectionFormula(RDSection& section, int32_t formulaId, const char16_t* text = u"true")
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
        RDFormulaFieldDefinition* made = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(fields, CString(text), 22, formulaId, nullptr, made), Status::Ok);
        section.getDesignOptions().setConditionFormula(made, formulaId);
        made->releaseUse();
    }
    // The report as the fixture leaves it: one undoable step, no views'
    // changes heard, not modified.
    void settle()
    {
        ASSERT_EQ(document->executeCommand(new AreasKeptStep(document)), Status::Ok);
        view.changes.clear();
        document->SetModifiedFlag(FALSE);
    }
    // Advises `sink` on the object's point for `iid`, as a host finds it;
    // the advice ends with the returned value, which the test declares
    // after the sink.
    static std::unique_ptr<SectionSinkAdvice> adviseSectionSink(IUnknown* object, REFIID iid, IUnknown* sink)
    {
        ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.out())),
            S_OK);
        auto advice = std::make_unique<SectionSinkAdvice>();
        EXPECT_EQ(container->FindConnectionPoint(iid, advice->point.out()), S_OK);
        if (advice->point) {
            EXPECT_EQ(advice->point->Advise(sink, &advice->cookie), S_OK);
        }
        return advice;
    }

private:
    CMReportFace::DesignerReportMaker m_previousDesignerMaker;
};

// A property-notify sink that answers every edit request with `answer`
// and keeps the members it was asked about.
class SectionEditSink final : public sinktest::CountedSink<IPropertyNotifySink> {
public:
    explicit SectionEditSink(HRESULT answer) : CountedSink(IID_IPropertyNotifySink), m_answer(answer) {}
    HRESULT OnChanged(DISPID) override { return S_OK; }
    HRESULT OnRequestEdit(DISPID member) override
    {
        asked.push_back(member);
        return m_answer;
    }
    std::vector<DISPID> asked;

private:
    HRESULT m_answer;
};
