/*
 * Runs the paragraph controls of the text sheets. Values come in through setParagraphData, or
 * through setFieldParagraphValues, which converts them and forwards to it, and they leave through
 * getResults or readFieldParagraphValues. In between, m_values holds the numbers and
 * DoDataExchange moves them to and from the controls, refusing texts that ParagraphValues::save
 * rejects. The two formulas take no part in that exchange: editFormula changes m_formulas as soon
 * as a button has been used. The data must be set before OnInitDialog runs, because group layout,
 * enabled state and unit labels are settled there.
 */
#include "designer/format/VTextParagraphPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/TwipsEditExchange.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/strings/NumberText.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <string>

IMPLEMENT_DYNAMIC(VTextParagraphPage, VObjectFormatPage)

namespace {

constexpr UINT paragraphInchLabelId = 16831;
constexpr UINT paragraphFirstLineSpacingText = 22771;
constexpr UINT paragraphFirstAlignmentText = 21505;
constexpr UINT paragraphFirstInterpretationText = 22773;
// The position matters: indentText, Texts::indents and Refusal::field use the same index, so 0 is
// the first line, 1 the left and 2 the right indent.
constexpr int paragraphIndentIds[] = {VTextParagraphPage::FirstLineId, VTextParagraphPage::LeftId,
                                      VTextParagraphPage::RightId};

// Loads count consecutive string ids, so an item's index is its offset from firstText: 21505 with
// a count of 4 gives the strings 21505 to 21508 as items 0 to 3. DDX_CBIndex exchanges these
// indexes as the stored values, so neither the string ids nor the items may be reordered; a combo
// with the sort style would break this.
void fillParagraphCombo(HWND combo, UINT firstText, UINT count)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (UINT id = firstText; id < firstText + count; ++id) {
        CString text;
        text.LoadString(id);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

// Replaces a held formula and keeps the use counts balanced; passing null just lets go of the old
// one.
void holdParagraphFormula(RDFormulaFieldDefinition*& held, RDFormulaFieldDefinition* formula)
{
    // The new use is taken before the old one is released. If both are the same formula, releasing
    // first could drop its last use while it is still needed.
    if (formula)
        formula->addUse();
    if (held)
        held->releaseUse();
    held = formula;
}

} // namespace

VTextParagraphPage::VTextParagraphPage() : VObjectFormatPage(TemplateId) {}

VTextParagraphPage::~VTextParagraphPage()
{
    holdParagraphFormula(m_formulas.readingOrder, nullptr);
    holdParagraphFormula(m_formulas.interpretation, nullptr);
}

// May be called again: formulas held from an earlier call are released as the new ones are stored.
// The measurement unit is read here, so the indent texts follow the unit in force at this call.
bool VTextParagraphPage::setParagraphData(RDFieldManager* fieldManager, bool editable,
    const FormatAttributeSet& attributes, const Shown& shown, const Formulas& formulas, int32_t textInterpretation,
    int32_t width, ReportObjectSample* sample)
{
    m_sample = sample;
    m_fieldManager = fieldManager;
    m_editable = editable;
    m_show = shown;
    m_formulas.readingOrderUniform = formulas.readingOrderUniform;
    m_formulas.interpretationUniform = formulas.interpretationUniform;
    // Held one by one, not by assigning the whole struct, which would copy the pointers without
    // counting their uses and lose the old ones unreleased.
    holdParagraphFormula(m_formulas.readingOrder, formulas.readingOrder);
    holdParagraphFormula(m_formulas.interpretation, formulas.interpretation);
    m_values.load(attributes, textInterpretation, width, TwipsPerMeasurementUnit(GetMeasurementUnit()));
    return true;
}

void VTextParagraphPage::getResults(FormatAttributeSet& attributes, int32_t& textInterpretation,
    Formulas& formulas) const
{
    m_values.getResults(attributes, textInterpretation);
    formulas = m_formulas;
}

void VTextParagraphPage::setFieldParagraphValues(RDFieldManager* fields, RDReportObject* object,
    const FieldParagraphValues& values, ReportObjectSample* sample)
{
    m_fieldValues = values;
    setTargetObject(object);
    FormatAttributeSet attributes = values.attributes;
    // The reading order travels outside the attribute set here. A value of 0 or more is put into
    // the set together with its mask bit, so 1 gives a set group with the word 1; a negative
    // value, the sign for none in common, adds nothing.
    if (values.readingOrder >= 0) {
        attributes.words[FormatAttributeSet::MaskWord] |= FormatAttributeSet::ReadingOrderGroup;
        attributes.words[FormatAttributeSet::ReadingOrderWord] = values.readingOrder;
    }
    Formulas formulas;
    formulas.readingOrder = values.readingOrderFormula;
    formulas.readingOrderUniform = !values.readingOrderFormulaMixed;
    formulas.interpretation = values.textInterpretationFormula;
    formulas.interpretationUniform = !values.textInterpretationFormulaMixed;
    // Alignment is switched off for the field sheets, so placeGroups moves the interpretation
    // group, if there is one, into the alignment group's place.
    setParagraphData(fields, true, attributes, {false, values.hasTextInterpretation, true}, formulas,
                     values.textInterpretation, values.maxWidth, sample);
}

// Starts from the values received, so whatever the page does not edit, such as maxWidth, goes back
// as it came.
FieldParagraphValues VTextParagraphPage::readFieldParagraphValues() const
{
    FieldParagraphValues values = m_fieldValues;
    int32_t interpretation = 0;
    Formulas formulas;
    getResults(values.attributes, interpretation, formulas);
    // Has to be read before the group is cleared below. Clearing it gives the attribute set back
    // without the reading order, which this struct carries separately, with -1 for mixed.
    values.readingOrder = values.attributes.has(FormatAttributeSet::ReadingOrderGroup)
        ? values.attributes.words[FormatAttributeSet::ReadingOrderWord]
        : -1;
    values.attributes.clearGroup(FormatAttributeSet::ReadingOrderGroup);
    if (values.hasTextInterpretation)
        values.textInterpretation = interpretation;
    values.readingOrderFormula = formulas.readingOrder;
    values.readingOrderFormulaMixed = !formulas.readingOrderUniform;
    values.textInterpretationFormula = formulas.interpretation;
    values.textInterpretationFormulaMixed = !formulas.interpretationUniform;
    return values;
}

// Gives a control's rectangle in the page's client coordinates. GetWindowRect answers in screen
// coordinates, while moveChild passes the result to MoveWindow, which places a child relative to
// its parent.
RECT VTextParagraphPage::childRect(int id) const
{
    RECT rect{};
    HWND child = ::GetDlgItem(m_hWnd, id);
    ::GetWindowRect(child, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, m_hWnd, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void VTextParagraphPage::moveChild(int id, const RECT& rect)
{
    ::MoveWindow(::GetDlgItem(m_hWnd, id), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

// The reading order is dealt with first, because the alignment group may move up into its place
// and the interpretation group then takes over the alignment group's final position.
void VTextParagraphPage::placeGroups()
{
    if (!m_show.readingOrder) {
        for (int id : {ReadingOrderGroupId, LeftToRightId, RightToLeftId, ReadingOrderFormulaId})
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
        // The distance between the two group tops is applied to all three controls, which keeps
        // their spacing: with tops at 100 and 40 the rise is 60 and each control moves up by 60.
        const int rise = childRect(AlignmentGroupId).top - childRect(ReadingOrderGroupId).top;
        for (int id : {AlignmentGroupId, AlignmentLabelId, AlignmentId}) {
            RECT rect = childRect(id);
            OffsetRect(&rect, 0, -rise);
            moveChild(id, rect);
        }
    }
    for (int id : {AlignmentGroupId, AlignmentLabelId, AlignmentId})
        ::ShowWindow(GetDlgItem(id), m_show.alignment ? SW_SHOW : SW_HIDE);
    if (!m_show.textInterpretation) {
        for (int id : {InterpretationId, InterpretationLabelId, InterpretationGroupId, InterpretationFormulaId})
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
    } else if (!m_show.alignment) {
        // Measured before InterpretationId moves, as afterwards the difference would be 0. The
        // formula button needs it because the alignment group has no button whose rectangle it
        // could take.
        const int rise = childRect(InterpretationId).top - childRect(AlignmentId).top;
        moveChild(InterpretationId, childRect(AlignmentId));
        moveChild(InterpretationLabelId, childRect(AlignmentLabelId));
        moveChild(InterpretationGroupId, childRect(AlignmentGroupId));
        RECT button = childRect(InterpretationFormulaId);
        OffsetRect(&button, 0, -rise);
        moveChild(InterpretationFormulaId, button);
    }
}

BOOL VTextParagraphPage::OnInitDialog()
{
    m_interpretationButton.subclassDlgItem(static_cast<UINT>(InterpretationFormulaId), this);
    m_readingOrderButton.subclassDlgItem(static_cast<UINT>(ReadingOrderFormulaId), this);
    // Formulas need a field manager; an owner that passes null, as VTextPropertySheet does, gets
    // the page without formula buttons.
    if (!m_fieldManager) {
        ::ShowWindow(GetDlgItem(InterpretationFormulaId), SW_HIDE);
        ::ShowWindow(GetDlgItem(ReadingOrderFormulaId), SW_HIDE);
    }
    if (!m_editable) {
        for (int id : {FirstLineId, LeftId, RightId, LineSpacingId, LineSpacingTypeId, LeftToRightId, RightToLeftId})
            ::EnableWindow(GetDlgItem(id), FALSE);
    }
    placeGroups();
    // 1440 twips make one inch. For any other unit the three labels, which have consecutive ids,
    // keep the text of the template.
    if (m_values.twipsPerUnit == 1440) {
        CString inches;
        inches.LoadString(paragraphInchLabelId);
        for (int id = FirstUnitLabelId; id < FirstUnitLabelId + 3; ++id)
            ::SetWindowTextW(GetDlgItem(id), inches.GetString());
    }
    // The lists must be filled before the first data exchange, which selects items by index and
    // would find nothing to select in an empty combo.
    fillParagraphCombo(GetDlgItem(LineSpacingTypeId), paragraphFirstLineSpacingText, 2);
    fillParagraphCombo(GetDlgItem(AlignmentId), paragraphFirstAlignmentText, 4);
    fillParagraphCombo(GetDlgItem(InterpretationId), paragraphFirstInterpretationText, 3);
    showLineSpacingLabel(m_values.lineSpacingType);
    // Owners test this through isShown before they read results back.
    m_shown = true;
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    drawFormulaButtons();
    return focus;
}

void VTextParagraphPage::showLineSpacingLabel(int32_t type)
{
    CString text;
    text.LoadString(ParagraphValues::lineSpacingLabelId(type));
    ::SetWindowTextW(GetDlgItem(LineSpacingLabelId), text.GetString());
}

void VTextParagraphPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    const char16_t separator = UserDecimalChar();
    // The exchange works on local copies, which are written back only when saving. A value of -1
    // shows as no selection in a combo and no checked radio button, and an untouched control reads
    // back as -1, so a mixed value survives the round trip.
    int spacingType = m_values.lineSpacingType;
    int alignment = m_values.alignment;
    int interpretation = m_values.textInterpretation;
    int readingOrder = m_values.readingOrder;
    DDX_CBIndex(exchange, LineSpacingTypeId, spacingType);
    DDX_CBIndex(exchange, AlignmentId, alignment);
    DDX_CBIndex(exchange, InterpretationId, interpretation);
    DDX_Radio(exchange, LeftToRightId, readingOrder);
    if (!exchange->m_bSaveAndValidate) {
        for (int which = 0; which < 3; ++which)
            ::SetWindowTextW(exchange->PrepareCtrl(paragraphIndentIds[which]),
                             m_values.indentText(which, separator).GetString());
        ::SetWindowTextW(exchange->PrepareCtrl(LineSpacingId), m_values.lineSpacingText(separator).GetString());
        return;
    }
    // save receives only the texts, so the choices are stored first and any rule that depends on
    // them sees the new ones. A refusal leaves them stored until the next exchange overwrites
    // them.
    m_values.lineSpacingType = spacingType;
    m_values.alignment = alignment;
    m_values.textInterpretation = interpretation;
    m_values.readingOrder = readingOrder;
    ParagraphValues::Texts texts;
    for (int which = 0; which < 3; ++which)
        texts.indents[static_cast<size_t>(which)] = CString(ControlText(GetDlgItem(paragraphIndentIds[which])));
    texts.lineSpacing = CString(ControlText(GetDlgItem(LineSpacingId)));
    const ParagraphValues::Refusal refusal = m_values.save(texts, separator);
    if (refusal.message == 0)
        return;
    // Apart from the two line spacing fields, the refused field is an index into the indent ids;
    // 1, for example, leads to LeftId.
    const int field = refusal.field == ParagraphValues::Refusal::LineSpacingField ? LineSpacingId
        : refusal.field == ParagraphValues::Refusal::LineSpacingTypeField      ? LineSpacingTypeId
                                                                                : paragraphIndentIds[refusal.field];
    // Fail returns the focus to the control prepared last, so without this call it would not go to
    // the refused field.
    exchange->PrepareCtrl(field);
    CString message;
    // This message has two placeholders, for the lowest and highest number allowed; the others are
    // plain strings.
    if (refusal.message == ParagraphValues::EnterNumberBetweenMessage)
        AfxFormatString2(message, refusal.message, refusal.low.GetString(), refusal.high.GetString());
    else
        message.LoadString(refusal.message);
    ::MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    // Fail throws, so it has to come after the message box, and the page stays open for the user
    // to correct the entry.
    exchange->Fail();
}

// The formula and its flag are references into m_formulas, so an edit takes effect at once and
// getResults hands it out without a data exchange. The pointers are compared to see whether a use
// changed hands; if the same formula comes back, no use is released.
void VTextParagraphPage::editFormula(RDFormulaFieldDefinition*& formula, bool& uniform, int32_t valueKind,
    int32_t attributeId)
{
    RDFormulaFieldDefinition* edited = formula;
    editConditionFormula(edited, valueKind, attributeId);
    if (edited != formula) {
        // The workshop handed over one use of the new formula; the old one goes.
        if (formula)
            formula->releaseUse();
        formula = edited;
    }
    uniform = true;
    drawFormulaButtons();
}

void VTextParagraphPage::drawFormulaButtons()
{
    if (m_interpretationButton.m_hWnd)
        (void)SetFormulaButtonBitmap(m_formulas.interpretation, m_interpretationButton,
                                     !m_formulas.interpretationUniform);
    if (m_readingOrderButton.m_hWnd)
        (void)SetFormulaButtonBitmap(m_formulas.readingOrder, m_readingOrderButton, !m_formulas.readingOrderUniform);
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL VTextParagraphPage::OnCmdMsg(UINT id, int code)
{
    const auto control = static_cast<int>(id);
    if (control == LineSpacingTypeId && code == CBN_SELCHANGE) {
        // Asks the combo itself, since m_values.lineSpacingType keeps the old type until the next
        // saving exchange.
        showLineSpacingLabel(static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, LineSpacingTypeId, CB_GETCURSEL, 0, 0)));
        return TRUE;
    }
    if (control == InterpretationFormulaId && code == BN_CLICKED) {
        editFormula(m_formulas.interpretation, m_formulas.interpretationUniform, InterpretationValueKind,
                    InterpretationAttributeId);
        return TRUE;
    }
    if (control == ReadingOrderFormulaId && code == BN_CLICKED) {
        editFormula(m_formulas.readingOrder, m_formulas.readingOrderUniform, ReadingOrderValueKind,
                    ReadingOrderAttributeId);
        return TRUE;
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
