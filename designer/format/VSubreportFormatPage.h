#pragma once
// The "Subreport" page of the subreport Format Editor (template 16708): the
// subreport's name, On-demand Subreport with its caption formula, the
// preview tab's caption formula, Re-import When Opening and Suppress Blank
// Subreport, and the sample, which shows how an on-demand subreport looks.
// The values and their rules are VSubreportFormatPageModel; the sheet reads
// them after OK.
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "designer/format/VSubreportFormatPageModel.h"
#include "widgets/buttons/CSImageButton.h"

class FontManager;
class RDReportDocument;
class RDSubreportObject;
class VSubreportTextFontPage;

class VSubreportFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VSubreportFormatPage)
public:
    static constexpr UINT TemplateId = 16708;
    static constexpr int OnDemandId = 17257;
    static constexpr int SuppressBlankId = 17551;
    static constexpr int ReimportId = 17550;
    static constexpr int CaptionLabelId = 17258;
    static constexpr int CaptionFormulaId = 16711;
    static constexpr int TabCaptionLabelId = 17271;
    static constexpr int TabCaptionFormulaId = 16811;
    static constexpr int NameLabelId = 1075;
    static constexpr int NameId = 1077;
    static constexpr int SampleId = 17367;

    VSubreportFormatPage();

    // The base's setSample, then the values of `object` (kept, as are the
    // sample and the font manager).
    void setSubreportSample(ReportObjectSample* sample, RDFieldManager* fieldManager, RDSubreportObject* object,
        FontManager* fontManager);
    // The Font page told of the on-demand look (not owned; none tells nobody).
    void setFontPage(VSubreportTextFontPage* page) { m_fontPage = page; }
    bool isChanged(const RDSubreportObject& object) const { return m_model.isChanged(object); }
    void getResults(CString& name, uint16_t& onDemand, uint32_t& doNotReimport,
        RDFormulaFieldDefinition*& onDemandCaption, RDFormulaFieldDefinition*& previewCaption,
        uint16_t& suppressBlank) const
    {
        m_model.getResults(name, onDemand, doNotReimport, onDemandCaption, previewCaption, suppressBlank);
    }
    // Writes the values straight into the object (see the model).
    void applyToSubreport(RDReportDocument* document, RDReportObject* object)
    {
        m_model.applyToSubreport(document, object);
    }
    const VSubreportFormatPageModel& model() const { return m_model; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showChecks();
    void readChecks();
    void enableCaptionControls();
    void drawFormulaButtons();
    void onDemandClicked();
    void editCaption(RDFormulaFieldDefinition*& caption, int32_t attributeId);

    VSubreportFormatPageModel m_model;
    RDSubreportObject* m_subreport = nullptr;
    CSImageButton m_captionButton;
    CSImageButton m_tabCaptionButton;
    VSampleBox m_sampleBox;
    FontManager* m_fontManager = nullptr;
    VSubreportTextFontPage* m_fontPage = nullptr;
    bool m_loading = false;
    bool m_shown = false;
};
