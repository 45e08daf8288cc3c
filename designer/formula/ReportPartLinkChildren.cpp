#include "designer/formula/ReportPartLinkChildren.h"

#include "designer/formula/ReportPartHyperlinkRecord.h"
#include "designer/formula/VHyperLinkReportPartDlg.h"
#include "designer/formula/VHyperLinkReportPartDlgModel.h"
#include "designer/formula/VHyperLinkReportPartDrillDown.h"
#include "designer/formula/VHyperLinkReportPartDrillDownModel.h"
#include "designer/formula/VReportOptionsDialogModel.h"
#include "fields/manager/RDFieldManager.h"
#include "report/objects/RDReportPartBookmark.h"

#include <optional>

namespace {

constexpr uint32_t drillDownType = 7;
constexpr uint32_t reportObjectType = 8;

// The link copied last, if any.
std::optional<ReportPartPasteRecord> copiedReportPart()
{
    PasteReportPartLink link;
    if (!PasteReportPartLink::read(link))
        return std::nullopt;
    return ReportPartPasteRecord::of(link);
}

class ReportObjectLinkChild : public ReportPartLinkChild {
public:
    explicit ReportObjectLinkChild(const ReportPartLinkSetup& setup)
        : m_paste(copiedReportPart()), m_record{setup.kind, setup.bookmark, false},
          m_model(m_paste ? &*m_paste : nullptr, reportFields(setup.fieldManager), definitionOf(setup) != nullptr),
          m_dialog(m_model, m_record)
    {
        m_model.setPasteSwitch(m_paste.has_value());
        m_model.setOtherReport(m_paste && m_paste->link.reportURI != setup.reportFileName);
        m_dialog.setFormulaEditor(setup.formulaEditor);
    }

    bool create(CWnd& page) { return m_dialog.create(page); }
    HWND window() const override { return m_dialog.m_hWnd; }
    // The object name and data context stay editable, as the page's own
    // text does while its formatted objects are read-only.
    void setReadOnly(bool) override {}
    void paste() override
    {
        if (m_paste)
            m_dialog.pasteContextReportPart();
    }
    bool applyToBookmark() override { return m_dialog.applyToBookmark() != 0; }
    uint32_t resultKind() const override { return m_dialog.resultKind(); }

private:
    static RDReportDefinition* definitionOf(const ReportPartLinkSetup& setup)
    {
        return setup.fieldManager ? setup.fieldManager->getReportDefinition() : nullptr;
    }
    static std::vector<ReportPartField> reportFields(RDFieldManager* manager)
    {
        RDReportDefinition* definition = manager ? manager->getReportDefinition() : nullptr;
        return definition ? VHyperLinkReportPartDlgModel::collectReportFields(*definition)
                          : std::vector<ReportPartField>();
    }

    std::optional<ReportPartPasteRecord> m_paste;
    ReportPartHyperlinkRecord m_record;
    VHyperLinkReportPartDlgModel m_model;
    VHyperLinkReportPartDlg m_dialog;
};

class DrillDownLinkChild : public ReportPartLinkChild {
public:
    explicit DrillDownLinkChild(const ReportPartLinkSetup& setup)
        : m_paste(copiedReportPart()), m_record{setup.kind, setup.bookmark, false},
          m_model(setup.nodes ? *setup.nodes : noNodes()), m_dialog(m_model, m_record)
    {
        m_model.setPasteAllowed(m_paste.has_value());
    }

    bool create(CWnd& page) { return m_dialog.create(page); }
    HWND window() const override { return m_dialog.m_hWnd; }
    void setReadOnly(bool on) override { m_dialog.setReadOnly(on); }
    void paste() override
    {
        if (m_paste)
            m_dialog.pasteList(m_paste->link.objectName);
    }
    bool applyToBookmark() override { return m_dialog.applyToBookmark() != 0; }
    uint32_t resultKind() const override { return drillDownType; }

private:
    static const VHyperLinkReportPartDrillDownModel::Nodes& noNodes()
    {
        static const VHyperLinkReportPartDrillDownModel::Nodes none;
        return none;
    }

    std::optional<ReportPartPasteRecord> m_paste;
    ReportPartHyperlinkRecord m_record;
    VHyperLinkReportPartDrillDownModel m_model;
    VHyperLinkReportPartDrillDown m_dialog;
};

template <typename Child>
std::unique_ptr<ReportPartLinkChild> madeOn(const ReportPartLinkSetup& setup)
{
    auto child = std::make_unique<Child>(setup);
    if (!setup.page || !child->create(*setup.page))
        return nullptr;
    return child;
}

} // namespace

std::unique_ptr<ReportPartLinkChild> MakeReportPartLinkChildWindow(uint32_t type, const ReportPartLinkSetup& setup)
{
    if (type == drillDownType)
        return madeOn<DrillDownLinkChild>(setup);
    if (type == reportObjectType)
        return madeOn<ReportObjectLinkChild>(setup);
    return nullptr;
}

ReportPartLinkChildrenInstallation::ReportPartLinkChildrenInstallation()
    : m_previous(SetReportPartLinkMaker(&MakeReportPartLinkChildWindow))
{
}

ReportPartLinkChildrenInstallation::~ReportPartLinkChildrenInstallation()
{
    (void)SetReportPartLinkMaker(m_previous);
}
