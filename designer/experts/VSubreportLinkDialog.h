#pragma once
// The Subreport Links dialog (template 16570), and the Link page of the
// insert-subreport sheet (template 16594, page mode): the window over a
// VSubreportLinkDialogModel. The container's fields are listed in 17135,
// the shown subreport's links in 17138; the lower group edits the selected
// link. The standalone dialog builds its command at OK; the page builds
// nothing until the sheet asks (buildPageLinkCommand).
#include "designer/experts/VSubreportLinkDialogModel.h"
#include "designer/format/VWizardPageDialog.h"

class CSCommand;
class RDReportDefinition;
class RDReportObject;
class RDSubreportObject;

class VSubreportLinkDialog : public VWizardPageDialog {
    DECLARE_DYNAMIC(VSubreportLinkDialog)
public:
    static constexpr UINT TemplateId = 16570;
    static constexpr UINT PageTemplateId = 16594;
    static constexpr int SubreportList = 17126;
    static constexpr int AvailableList = 17135;
    static constexpr int AddButton = 17127;
    static constexpr int RemoveButton = 17142;
    static constexpr int LinkList = 17138;
    static constexpr int LinkGroup = 17416;
    static constexpr int ParameterLabel = 17415;
    static constexpr int ParameterList = 17326;
    static constexpr int SelectDataBox = 17273;
    static constexpr int FieldList = 17128;

    // `page` makes it the Link page (template 16594) under `host`.
    VSubreportLinkDialog(CWnd* host, bool page);
    ~VSubreportLinkDialog() override;

    void setContainerDefinition(RDReportDefinition* definition) { m_model.setContainerDefinition(definition); }
    void setInitialSubreport(RDReportObject* object) { m_model.setInitialSubreport(object); }
    void setDocumentMode(RDReportDocument* document) { m_model.setDocumentMode(document); }
    [[nodiscard]] uint32_t loadLinksFromReferences(RDReportDocument* document, const VLinkItemRefList& references)
    {
        return m_model.loadLinksFromReferences(document, references);
    }
    void storeLinksAsReferences(VLinkItemRefList& references) const { m_model.storeLinksAsReferences(references); }
    CSCommand* buildPageLinkCommand() { return m_model.buildPageLinkCommand(); }
    void clearLinks();
    VSubreportLinkDialogModel& getModel() { return m_model; }
    // The standalone dialog's command after IDOK, handed over.
    CSCommand* takeCommand();

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showSubreports();
    void showAvailableFields();
    void showLinks();
    void showLinkChoices();
    void updateControls();
    void addSelectedField();

    VSubreportLinkDialogModel m_model;
    bool m_page;
    bool m_filling = false;
    CSCommand* m_command = nullptr;
};

// The standalone dialog on the container's links, opened on `subreport`:
// IDOK with `command` the composite of the changed links (none when nothing
// changed), else IDCANCEL.
int RunSubreportLinkDialog(CWnd* parent, RDReportDefinition& definition, RDReportObject* subreport,
    CSCommand*& command);
