/*
 * Moves a font's attributes between an owner and a dialog page, with m_values as the working copy
 * in between. The owner loads it before the page opens, loadControls fills the controls from it,
 * and the command and message handlers write edits back and redraw the sample. Typed size and
 * spacing are parsed late, when the page is left or the size list drops down, so a readback before
 * then misses them. Conditional formulas bypass m_values: they sit in the sample's font colour, so
 * without a sample there are none to show or edit.
 */
#include "designer/format/VTextFontPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/strings/NumberText.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "widgets/fonts/DeviceFontProvider.h"

#include <string>

IMPLEMENT_DYNAMIC(VTextFontPage, VObjectFormatPage)

namespace {

// Four characters are enough for a size such as "10.5"; a fifth cannot be typed.
constexpr int textFontSizeTextLimit = 4;

// The caller gets one use of the duplicate and has to release it; a null formula gives null.
RDFormulaFieldDefinition* textFontDuplicate(const RDFormulaFieldDefinition* formula)
{
    return formula ? RDFormulaFieldDefinition::DuplicateFieldDefinition(formula) : nullptr;
}

} // namespace

VTextFontPage::VTextFontPage() : VObjectFormatPage(TemplateId) {}

// Defined here because destroying the unique_ptr needs the complete FontProvider type, which the
// page's header merely forward-declares.
VTextFontPage::~VTextFontPage() = default;

// The sample has to be in place before the formulas are handed over, since fontColour() reaches
// them through it. Without a font colour the plain values are still loaded and the formulas are
// dropped.
void VTextFontPage::setFontData(ReportObjectSample* sample, RDFieldManager* fieldManager, FontManager* fontManager,
    HDC printerDC, uint32_t colour, const CSFontDescription& description, int32_t spacing,
    const FontFormulas& formulas)
{
    setFontDataNoFormulas(sample, fieldManager, fontManager, printerDC, colour, description, spacing);
    RDFontColour* target = fontColour();
    if (!target)
        return;
    // Has to follow the row order of Formulas (face, style, size, strikeout, underline, colour),
    // which is not the member order of FontFormulas. A swap here would file a formula under
    // another attribute's id.
    const RDFormulaFieldDefinition* byRow[] = {formulas.face, formulas.style, formulas.size, formulas.strikeOut,
                                               formulas.underline, formulas.colour};
    for (size_t row = 0; row < Formulas.size(); ++row) {
        RDFormulaFieldDefinition* duplicate = textFontDuplicate(byRow[row]);
        target->setConditionFormula(duplicate, Formulas[row].attributeId);
        // The font colour holds its own use, so the one from duplicating is given back; keeping it
        // would leak the formula.
        if (duplicate)
            duplicate->releaseUse();
    }
}

void VTextFontPage::setFontDataNoFormulas(ReportObjectSample* sample, RDFieldManager* fieldManager,
    FontManager* fontManager, HDC printerDC, uint32_t colour, const CSFontDescription& description, int32_t spacing)
{
    setSample(sample, fieldManager);
    m_fontManager = fontManager;
    m_printerDC = printerDC;
    m_values.load(colour, description, spacing);
}

// The formula pointers are borrowed from the sample's font colour. A caller that wants them beyond
// the sample's life has to duplicate them.
void VTextFontPage::getFontData(uint32_t& colour, CSFontDescription& description, int32_t& spacing,
    FontFormulas& formulas) const
{
    getFontDataNoFormulas(colour, description, spacing);
    formulas.face = formulaOf(FaceFormula);
    formulas.style = formulaOf(StyleFormula);
    formulas.size = formulaOf(SizeFormula);
    formulas.strikeOut = formulaOf(StrikeOutFormula);
    formulas.underline = formulaOf(UnderlineFormula);
    formulas.colour = formulaOf(ColourFormula);
}

void VTextFontPage::getFontDataNoFormulas(uint32_t& colour, CSFontDescription& description, int32_t& spacing) const
{
    colour = m_values.colour;
    description = m_values.description;
    spacing = m_values.spacingTwips();
}

// Sets neither the sample nor the printer DC. With a null object the font manager becomes null
// too, and updateSample then leaves the sample as it is.
void VTextFontPage::setFieldFontValues(RDFieldDefinition* field, RDReportObject* object,
    const FieldFontValues& values)
{
    setFieldDefinition(field);
    setTargetObject(object);
    RDReportDefinition* definition = object ? object->getReportDefinition() : nullptr;
    m_fontManager = definition ? definition->getFontManager() : nullptr;
    m_values.load(values.colour, values.font, values.characterSpacing);
}

FieldFontValues VTextFontPage::readFieldFontValues() const
{
    FieldFontValues values;
    getFontDataNoFormulas(values.colour, values.font, values.characterSpacing);
    return values;
}

int32_t VTextFontPage::getReadOnlyState() const
{
    // Any value but 0 disables the formula buttons, so a page without a sample never offers them
    // for editing.
    return m_sample ? VObjectFormatPage::getReadOnlyState() : 2;
}

RDFontColour* VTextFontPage::fontColour() const
{
    return m_sample ? m_sample->getFontColour() : nullptr;
}

RDFormulaFieldDefinition* VTextFontPage::formulaOf(int row) const
{
    const RDFontColour* colour = fontColour();
    return colour ? colour->getConditionFormula(Formulas[static_cast<size_t>(row)].attributeId) : nullptr;
}

// A provider set by the owner wins over the page's own. Otherwise one is made on first use from
// m_printerDC and kept, so the DC has to be set before the controls are first filled; a later DC
// does not replace the provider.
FontProvider* VTextFontPage::provider()
{
    if (m_provider)
        return m_provider;
    if (!m_deviceProvider)
        m_deviceProvider = std::make_unique<DeviceFontProvider>(m_printerDC);
    return m_deviceProvider.get();
}

BOOL VTextFontPage::OnInitDialog()
{
    // The controls are attached before the base's OnInitDialog and before loadControls, which
    // sends messages through these wrappers.
    m_faceCombo.SubclassDlgItem(FaceId, this);
    m_styleCombo.SubclassDlgItem(StyleId, this);
    m_sizeCombo.SubclassDlgItem(SizeId, this);
    m_colourCombo.SubclassDlgItem(ColourId, this);
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    for (size_t row = 0; row < Formulas.size(); ++row) {
        m_formulaButtons[row].subclassDlgItem(static_cast<UINT>(Formulas[row].buttonId), this);
        ::ShowWindow(GetDlgItem(Formulas[row].buttonId), m_fieldManager ? SW_SHOW : SW_HIDE);
    }
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    m_sizeCombo.setTextLimit(textFontSizeTextLimit);
    // For CB_GETITEMHEIGHT, item -1 is the selection field and 0 the list rows. Both heights are
    // copied from the size combo so that the face combo matches it; a failed query returns CB_ERR,
    // which is negative and is skipped.
    for (const WPARAM item : {static_cast<WPARAM>(-1), static_cast<WPARAM>(0)}) {
        const LRESULT height = m_sizeCombo.SendMessage(CB_GETITEMHEIGHT, item);
        if (height > 0)
            m_faceCombo.SendMessage(CB_SETITEMHEIGHT, item, height);
    }
    loadControls();
    // Set last, so that OnSetActive does not fill controls that are not attached yet. The owning
    // sheet also reads this flag to tell whether the page was ever opened.
    m_initialised = true;
    return focus;
}

BOOL VTextFontPage::OnSetActive()
{
    const BOOL active = VObjectFormatPage::OnSetActive();
    if (m_initialised)
        loadControls();
    return active;
}

// Fills the controls from m_values. The face goes first because the size and style lists are built
// for the face selected in the combo.
void VTextFontPage::loadControls()
{
    if (m_values.colour != TextFontValues::MixedColour)
        m_colourCombo.setColour(m_values.colour);
    m_faceCombo.fillFaceNames(*provider());
    const CSFontDescription& font = m_values.description;
    if (font.has(CSFontDescription::Face)) {
        m_faceCombo.selectFaceName(font.faceName.GetString());
    } else {
        m_faceCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
        ::SetWindowTextW(m_faceCombo.m_hWnd, u"");
    }
    // Takes the name, pitch and family from the list entry, so m_values agrees with the face that
    // the combo shows.
    if (const FontFamilyEntry* face = m_faceCombo.selectedFace())
        m_values.setFace(CString(face->faceName.c_str()), face->pitchAndFamily);
    fillSizes();
    showEffect(StrikeOutId, CSFontDescription::StrikeOut);
    showEffect(UnderlineId, CSFontDescription::Underline);
    fillStyles();
    ::SetWindowTextW(GetDlgItem(SpacingId), m_values.spacingText(UserDecimalChar()).GetString());
    enableFormulaButtons();
    drawFormulaButtons();
    updateSample();
}

// Rebuilds the list for the current face, then writes the size from m_values into the edit. Text
// typed but not yet taken by checkSize would be overwritten.
void VTextFontPage::fillSizes()
{
    const FontFamilyEntry* face = m_faceCombo.selectedFace();
    m_sizeCombo.fillSizes(*provider(), face ? face->faceName.c_str() : nullptr);
    if (m_values.description.has(CSFontDescription::Size))
        m_sizeCombo.setTwips(m_values.description.size);
    else
        ::SetWindowTextW(m_sizeCombo.m_hWnd, u"");
}

void VTextFontPage::fillStyles()
{
    const FontFamilyEntry* face = m_faceCombo.selectedFace();
    if (face)
        m_styleCombo.fillStyles(*provider(), face->faceName.c_str(), face->fontType);
    else
        m_styleCombo.fillStyles(*provider(), u"", 0);
    const CSFontDescription& font = m_values.description;
    // A style row stands for a weight and a slant together, so both have to be known. If the
    // selection is bold throughout but only partly italic, no row is selected.
    if (font.has(CSFontDescription::Weight) && font.has(CSFontDescription::Italic))
        m_styleCombo.selectStyle(font.weight, (font.effects & CSFontDescription::EffectItalic) != 0);
    else
        m_styleCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
}

// Slot 0 is strikeout and slot 1 underline. The state is kept beside the control, and whether it
// began mixed is remembered so that effectClicked knows if indeterminate belongs to the cycle. The
// state number goes straight to BM_SETCHECK, so it has to match the button's check codes.
void VTextFontPage::showEffect(int id, uint32_t effect)
{
    const int state = m_values.effectState(effect);
    const size_t slot = id == StrikeOutId ? 0 : 1;
    m_effectThreeState[slot] = state == TextFontValues::Indeterminate;
    m_effectStates[slot] = state;
    setCheckTriState(id, m_effectThreeState[slot]);
    SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

void VTextFontPage::effectClicked(int id, uint32_t effect)
{
    // The box goes round checked, clear and (when it began mixed) indeterminate,
    // whatever order the control itself keeps.
    const size_t slot = id == StrikeOutId ? 0 : 1;
    m_effectStates[slot] = TextFontValues::nextEffectState(m_effectStates[slot], m_effectThreeState[slot]);
    SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, static_cast<WPARAM>(m_effectStates[slot]), 0);
    m_values.setEffectState(effect, m_effectStates[slot]);
    updateSample();
}

void VTextFontPage::enableFormulaButtons()
{
    // Both conditions count: without a field manager the buttons are hidden, and with one they are
    // still disabled unless the read-only state is 0.
    const bool enable = m_fieldManager && getReadOnlyState() == 0;
    for (const Formula& row : Formulas) {
        HWND button = GetDlgItem(row.buttonId);
        ::EnableWindow(button, enable);
        ::ShowWindow(button, m_fieldManager ? SW_SHOW : SW_HIDE);
    }
}

void VTextFontPage::drawFormulaButtons()
{
    const RDFontColour* colour = fontColour();
    for (size_t row = 0; row < Formulas.size(); ++row) {
        if (!m_formulaButtons[row].m_hWnd)
            continue;
        // A cleared uniform bit means the formula differs over the selection. If the mask lacks
        // 0x10000, for instance, the size button is drawn as mixed.
        const bool mixed = colour && !colour->carries(Formulas[row].uniformBit);
        (void)SetFormulaButtonBitmap(formulaOf(static_cast<int>(row)), m_formulaButtons[row], mixed);
    }
}

// editConditionFormula takes the pointer by reference, so comparing it with the earlier pointer
// tells whether the formula was replaced or removed. The font colour is written only in that case.
void VTextFontPage::editFormula(int row)
{
    RDFontColour* colour = fontColour();
    if (!colour)
        return;
    const Formula& entry = Formulas[static_cast<size_t>(row)];
    RDFormulaFieldDefinition* formula = formulaOf(row);
    RDFormulaFieldDefinition* before = formula;
    editConditionFormula(formula, entry.valueKind, entry.attributeId);
    if (formula != before) {
        colour->setConditionFormula(formula, entry.attributeId);
        // The workshop handed one use over; the font colour holds its own.
        if (formula)
            formula->releaseUse();
    }
    colour->setSetMask(colour->getSetMask() | entry.uniformBit);
    drawFormulaButtons();
}

// Needs both a font colour and a font manager. Attributes missing from m_values are filled from
// the default text font, so a mixed selection can still be drawn; if no font can be made the
// sample keeps its last one, and a mixed colour leaves its colour alone.
void VTextFontPage::updateSample()
{
    RDFontColour* colour = fontColour();
    if (!colour || !m_fontManager)
        return;
    CSFontDescription defaults;
    if (LogicalFont* font = NewObjectFonts::getFont(m_fontManager, NewObjectFonts::TextKind))
        (void)font->getFontDescription(defaults);
    if (LogicalFont* font = m_fontManager->CreateFontFromDescription(m_values.sampleDescription(defaults)))
        colour->setFont(font);
    if (m_values.colour != TextFontValues::MixedColour)
        colour->setColour(m_values.colour);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void VTextFontPage::tell(UINT message)
{
    CString text;
    // This message has two placeholders, filled with the limits 0 and 500; the others are loaded
    // as they stand.
    if (message == TextFontValues::EnterNumberBetweenMessage)
        AfxFormatString2(text, message, u"0", u"500");
    else
        text.LoadString(message);
    ::MessageBoxW(m_hWnd, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// A result of 0 means that the text was accepted into m_values; any other value is the string id
// of the refusal to show.
bool VTextFontPage::checkSize()
{
    const UINT message =
        m_values.takeSizeText(CString(ControlText(m_sizeCombo.m_hWnd)), UserDecimalChar());
    if (message == 0)
        return true;
    tell(message);
    m_sizeCombo.SetFocus();
    return false;
}

// Returning FALSE keeps the sheet on this page. Size and spacing are taken here because typing in
// them does not update m_values by itself.
BOOL VTextFontPage::OnKillActive()
{
    if (!checkSize())
        return FALSE;
    // No selected row means that the style is mixed, so weight and slant are cleared instead of
    // being reported as values.
    if (m_styleCombo.SendMessage(CB_GETCURSEL) == CB_ERR)
        m_values.clearStyle();
    const UINT message =
        m_values.takeSpacingText(CString(ControlText(GetDlgItem(SpacingId))), UserDecimalChar());
    if (message != 0) {
        tell(message);
        ::SetFocus(GetDlgItem(SpacingId));
        return FALSE;
    }
    return VObjectFormatPage::OnKillActive();
}

BOOL VTextFontPage::OnCmdMsg(UINT id, int code)
{
    const auto control = static_cast<int>(id);
    if (control == FaceId && code == CBN_SELCHANGE) {
        // The face is stored before the lists are rebuilt. fillSizes and fillStyles then reselect
        // the size and style held in m_values for the new face.
        if (const FontFamilyEntry* face = m_faceCombo.selectedFace())
            m_values.setFace(CString(face->faceName.c_str()), face->pitchAndFamily);
        fillSizes();
        fillStyles();
        updateSample();
        return TRUE;
    }
    if (control == FaceId && code == CBN_EDITCHANGE) {
        CString text(ControlText(m_faceCombo.m_hWnd));
        // An emptied edit means "no single face". Other typed text does not change the stored
        // face, which is set by choosing from the list.
        if (text.TrimLeft().TrimRight().IsEmpty())
            m_values.clearFace();
        updateSample();
        return TRUE;
    }
    if (control == StyleId && code == CBN_SELCHANGE) {
        LONG weight = TextFontValues::RegularWeight;
        BOOL italic = FALSE;
        m_styleCombo.getCurStyle(weight, italic);
        m_values.setStyle(weight, italic != FALSE);
        updateSample();
        return TRUE;
    }
    if (control == SizeId && code == CBN_DROPDOWN) {
        // The typed size is taken first, because fillSizes rewrites the edit from m_values. A
        // refused text stays in place to be corrected.
        if (checkSize())
            fillSizes();
        return TRUE;
    }
    if (code == BN_CLICKED && (control == StrikeOutId || control == UnderlineId)) {
        effectClicked(control, control == StrikeOutId ? CSFontDescription::StrikeOut : CSFontDescription::Underline);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        // Finds the row whose button was clicked; a click on any other control falls through to
        // the base.
        for (size_t row = 0; row < Formulas.size(); ++row) {
            if (Formulas[row].buttonId == control) {
                editFormula(static_cast<int>(row));
                return TRUE;
            }
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}

BOOL VTextFontPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_FONTSIZE_CHANGED) {
        // The size arrives as a signed number in wParam. A refusal is shown to the user and the
        // sample is not redrawn.
        const UINT refusal = m_values.takeReportedSize(static_cast<int32_t>(static_cast<INT_PTR>(wParam)));
        if (refusal)
            tell(refusal);
        else
            updateSample();
        *result = 0;
        return TRUE;
    }
    if (message == WM_COLOUR_CHANGED) {
        m_values.colour = static_cast<uint32_t>(wParam);
        updateSample();
        *result = 0;
        return TRUE;
    }
    return VObjectFormatPage::OnWndMsg(message, wParam, lParam, result);
}
