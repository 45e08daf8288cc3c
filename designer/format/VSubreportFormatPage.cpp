/*
 * Moves the subreport's values between the model and the controls, and shows the effect of
 * On-demand on the sample at once. setSubreportSample fills the model, OnInitDialog shows the
 * name, and OnSetActive shows the check boxes and enables the caption controls. From then on
 * OnCmdMsg brings each change back into the model, so nothing has to be collected from the
 * controls at OK.
 */
#include "designer/format/VSubreportFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VSubreportTextFontPage.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/objects/RDSubreportObject.h"

IMPLEMENT_DYNAMIC(VSubreportFormatPage, VObjectFormatPage)

VSubreportFormatPage::VSubreportFormatPage() : VObjectFormatPage(TemplateId) {}

// Must run before the dialog is initialised, because the name and the sample box are filled only
// there. A null object leaves the model's values as they were.
void VSubreportFormatPage::setSubreportSample(ReportObjectSample* sample, RDFieldManager* fieldManager,
    RDSubreportObject* object, FontManager* fontManager)
{
    (void)setSample(sample, fieldManager);
    m_subreport = object;
    m_fontManager = fontManager;
    if (object)
        m_model.load(*object);
}

BOOL VSubreportFormatPage::OnInitDialog()
{
    m_captionButton.subclassDlgItem(CaptionFormulaId, this);
    m_tabCaptionButton.subclassDlgItem(TabCaptionFormulaId, this);
    drawFormulaButtons();
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    // Setting the text makes the edit send EN_CHANGE straight away. The flag lets OnCmdMsg tell
    // this from typing, so the name is not stored as a user's edit.
    m_loading = true;
    ::SetWindowTextW(GetDlgItem(NameId), m_model.getName().GetString());
    m_loading = false;
    return focus;
}

BOOL VSubreportFormatPage::OnSetActive()
{
    // Re-import is read from the document when the page is first shown
    // only: coming back from another page keeps what was ticked.
    if (m_subreport && !m_shown)
        m_model.reloadReimport(*m_subreport);
    m_shown = true;
    ::EnableWindow(GetDlgItem(ReimportId), m_model.reimportAvailable ? TRUE : FALSE);
    // The boxes are set on every activation, which loses nothing because each click has already
    // been read into the model.
    showChecks();
    enableCaptionControls();
    return VObjectFormatPage::OnSetActive();
}

// BM_SETCHECK sends no BN_CLICKED, so this needs no m_loading guard.
void VSubreportFormatPage::showChecks()
{
    auto show = [this](int id, bool checked) {
        SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    show(OnDemandId, m_model.onDemand);
    show(SuppressBlankId, m_model.suppressBlank);
    show(ReimportId, m_model.reimport);
}

// Overwrites all three flags together, so showChecks must have filled the boxes first; boxes not
// yet filled would read as unticked and clear the model.
void VSubreportFormatPage::readChecks()
{
    auto checked = [this](int id) { return SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    m_model.onDemand = checked(OnDemandId);
    m_model.suppressBlank = checked(SuppressBlankId);
    m_model.reimport = checked(ReimportId);
}

// The label and its button follow one answer of the model, so they never differ. The preview tab's
// caption controls are not affected.
void VSubreportFormatPage::enableCaptionControls()
{
    const BOOL enable = m_model.isCaptionEnabled(getReadOnlyState()) ? TRUE : FALSE;
    ::EnableWindow(GetDlgItem(CaptionLabelId), enable);
    ::EnableWindow(GetDlgItem(CaptionFormulaId), enable);
}

void VSubreportFormatPage::drawFormulaButtons()
{
    if (m_captionButton.m_hWnd)
        (void)SetFormulaButtonBitmap(m_model.onDemandCaption(), m_captionButton, false);
    if (m_tabCaptionButton.m_hWnd)
        (void)SetFormulaButtonBitmap(m_model.previewCaption(), m_tabCaptionButton, false);
}

void VSubreportFormatPage::onDemandClicked()
{
    // Comes first, since both the caption controls and the look of the sample depend on the new
    // m_model.onDemand.
    readChecks();
    enableCaptionControls();
    RDAdornmentType* border = m_sample ? m_sample->getBorderFormat() : nullptr;
    RDFontColour* fontColour = m_sample ? m_sample->getFontColour() : nullptr;
    // Without a sample that has both a border and a font colour, the click still changes the flag
    // and the caption controls, but no look.
    if (!border || !fontColour)
        return;
    // Starts from what the Font page holds now, so that choices made there carry over into the
    // sample's font. Without that page a default description is used.
    CSFontDescription font = m_fontPage ? m_fontPage->values().description : CSFontDescription();
    uint32_t colour = 0;
    VSubreportFormatPageModel::showOnDemandLook(m_model.onDemand, *border, font, colour);
    // The Font page is given the same colour and underline as the sample, so that the two pages
    // agree.
    if (m_fontPage) {
        m_fontPage->setColourTouched(colour);
        m_fontPage->setUnderlineTouched(m_model.onDemand);
    }
    // When no font can be made, the sample keeps its previous one and still takes the colour
    // below.
    if (LogicalFont* made = VSubreportFormatPageModel::makeSampleFont(m_fontManager, font))
        fontColour->setFont(made);
    fontColour->setColour(colour);
    // The box does not notice changes to the sample by itself, so it is invalidated after the last
    // of them.
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

// The caption refers to the model's own pointer, so a formula put there is the model's at once.
// The buttons are redrawn whatever the outcome.
void VSubreportFormatPage::editCaption(RDFormulaFieldDefinition*& caption, int32_t attributeId)
{
    (void)editConditionFormula(caption, VSubreportFormatPageModel::CaptionValueKind, attributeId);
    drawFormulaButtons();
}

BOOL VSubreportFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (m_loading)
        return VObjectFormatPage::OnCmdMsg(id, code);
    // Arrives with each change of the text, so the model's name is current at any moment.
    if (code == EN_CHANGE && control == NameId) {
        m_model.setName(CString(ControlText(GetDlgItem(NameId))));
        return TRUE;
    }
    if (code != BN_CLICKED)
        return VObjectFormatPage::OnCmdMsg(id, code);
    switch (control) {
    case OnDemandId:
        onDemandClicked();
        return TRUE;
    case SuppressBlankId:
    case ReimportId:
        // These two options affect no other control and not the sample, so reading the boxes is
        // enough.
        readChecks();
        return TRUE;
    case CaptionFormulaId:
        editCaption(m_model.onDemandCaption(), VSubreportFormatPageModel::OnDemandCaptionAttribute);
        return TRUE;
    case TabCaptionFormulaId:
        editCaption(m_model.previewCaption(), VSubreportFormatPageModel::TabCaptionAttribute);
        return TRUE;
    default:
        return VObjectFormatPage::OnCmdMsg(id, code);
    }
}
