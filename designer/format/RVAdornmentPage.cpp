/*
 * Edits the border, shadow and background of the sample's format and later applies that format to
 * a report object. Control notifications arrive in OnCmdMsg and colour changes in OnWndMsg; their
 * handlers write straight into the format and redraw the sample. A set bit in the format's mask
 * means the attribute has one definite value, a clear bit that it is mixed, so values and bits
 * must change together. The page's own fields are copies for the controls, reloaded from the
 * format before DoDataExchange shows them.
 */
#include "designer/format/RVAdornmentPage.h"

#include "analysis/gridobject/RDGridObject.h"
#include "commands/formats/FormatChangeRecords.h"
#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_DYNAMIC(RVAdornmentPage, VObjectFormatPage)

namespace {

using Border = RDAdornmentType;

// The sample kinds that allow tight horizontal.
constexpr int32_t borderTightKinds[] = {0, 2, 3, 4};

} // namespace

// Ties a line's combo to its mask bit and accessors. The row number is also the index into
// m_lines, so both must keep the same order.
const std::array<RVAdornmentPage::Line, 4> RVAdornmentPage::Lines = {{
    {LeftControl, Border::LeftLineStyleBit, &Border::getLeftLineStyle, &Border::setLeftLineStyle},
    {RightControl, Border::RightLineStyleBit, &Border::getRightLineStyle, &Border::setRightLineStyle},
    {TopControl, Border::TopLineStyleBit, &Border::getTopLineStyle, &Border::setTopLineStyle},
    {BottomControl, Border::BottomLineStyleBit, &Border::getBottomLineStyle, &Border::setBottomLineStyle},
}};

// A row holds the button id, formula slot, mask bit, value kind and attribute id. The row number
// also indexes m_formulaButtons. The bits do not rise with the rows (top is 0x80000, bottom
// 0x40000), so they cannot be computed from the index.
const std::array<RVAdornmentPage::FormulaButton, 8> RVAdornmentPage::FormulaButtons = {{
    {LeftFormula, Border::LeftSlot, 0x10000, 5, 41},
    {RightFormula, Border::RightSlot, 0x20000, 5, 42},
    {TopFormula, Border::TopSlot, 0x80000, 5, 43},
    {BottomFormula, Border::BottomSlot, 0x40000, 5, 44},
    {TightHorizontalFormula, Border::TightHorizontalSlot, 0x100000, 22, 45},
    {DropShadowFormula, Border::DropShadowSlot, 0x400000, 22, 47},
    {BorderColourFormula, Border::BorderColorSlot, 0x800000, 1, 48},
    {BackgroundFormula, Border::BackColorSlot, 0x1000000, 2, 49},
}};

RDAdornmentType* RVAdornmentPage::border() const
{
    // This is the sample's own format, not a copy, so edits show in the sample at once. It is null
    // without a sample, which callers must check.
    return m_sample ? m_sample->getBorderFormat() : nullptr;
}

bool RVAdornmentPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    // When the base class refuses the sample, the values loaded earlier stay as they are.
    if (!VObjectFormatPage::setSample(sample, fieldManager))
        return false;
    m_textObject = sample && sample->getKind() == ReportObjectSample::TextObjectKind;
    loadBorderValues();
    return true;
}

bool RVAdornmentPage::allowsTightHorizontal() const
{
    if (!m_sample)
        return false;
    for (int32_t kind : borderTightKinds) {
        if (m_sample->getKind() == kind)
            return true;
    }
    return false;
}

int RVAdornmentPage::lineIndex(int control) const
{
    // The result -1 means either a mixed line or a control that is not one of the line combos.
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].control == control)
            return m_lines[i];
    }
    return -1;
}

void RVAdornmentPage::loadBorderValues()
{
    Border* format = border();
    if (!format)
        return;
    // A clear bit gives -1, which the combo later shows as no selection, whatever style the format
    // still stores.
    for (size_t i = 0; i < Lines.size(); ++i)
        m_lines[i] = format->carries(Lines[i].setBit) ? (format->*Lines[i].get)() : -1;
    // Where tight horizontal does not apply it shows off; the format keeps
    // its option, so that a sheet left untouched changes nothing.
    if (!allowsTightHorizontal()) {
        m_tightHorizontal = Unchecked;
    } else {
        m_tightHorizontal = !format->carries(Border::TightHorizontalBit) ? Mixed
            : format->getTightHorizontal()                              ? Checked
                                                                        : Unchecked;
    }
    m_dropShadow = !format->carries(Border::DropShadowBit) ? Mixed
        : format->getHasDropShadow()                        ? Checked
                                                            : Unchecked;
    // CLR_DEFAULT stands for a mixed colour here and for the background below.
    m_borderColour = format->carries(Border::BorderColorBit) ? format->getBorderColor() : CLR_DEFAULT;
    if (format->carries(Border::BackColorBit)) {
        m_backgroundColour = format->getBackColor();
        // The format has no separate on/off flag for the background: the check box state is
        // derived from the colour, with NoBackground meaning off.
        m_background = m_backgroundColour != NoBackground ? Checked : Unchecked;
    } else {
        m_backgroundColour = CLR_DEFAULT;
        m_background = Mixed;
    }
}

void RVAdornmentPage::redrawSample()
{
    // The box has no window until OnInitDialog attaches it, and this may be called earlier.
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void RVAdornmentPage::onLineChange(const Line& line)
{
    Border* format = border();
    if (!format)
        return;
    // CB_GETCURSEL returns CB_ERR, which is -1, when nothing is selected; that matches the mixed
    // value in m_lines.
    const auto index = static_cast<int>(SendDlgItemMessageW(m_hWnd, line.control, CB_GETCURSEL, 0, 0));
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].control == line.control)
            m_lines[i] = index;
    }
    if (index < 0) {
        // Only the bit is withdrawn. The stored style remains but no longer counts as definite.
        format->setSetMask(format->getSetMask() & ~line.setBit);
    } else {
        (format->*line.set)(index);
        format->setSetMask(format->getSetMask() | line.setBit);
    }
    redrawSample();
}

void RVAdornmentPage::onCheck(int control)
{
    Border* format = border();
    if (!format)
        return;
    const auto state = static_cast<int>(SendDlgItemMessageW(m_hWnd, control, BM_GETCHECK, 0, 0));
    // OnCmdMsg sends just two check boxes here, so anything other than tight horizontal is the
    // drop shadow.
    const bool tight = control == TightHorizontalControl;
    (tight ? m_tightHorizontal : m_dropShadow) = state;
    const uint32_t bit = tight ? Border::TightHorizontalBit : Border::DropShadowBit;
    // The third state is no value to store: clearing the bit marks the attribute as mixed and
    // leaves the format's old value alone.
    if (state == Mixed) {
        format->setSetMask(format->getSetMask() & ~bit);
    } else {
        if (tight)
            format->setTightHorizontal(static_cast<uint16_t>(state));
        else
            format->setHasDropShadow(static_cast<uint16_t>(state));
        format->setSetMask(format->getSetMask() | bit);
    }
    redrawSample();
}

void RVAdornmentPage::onBackground()
{
    Border* format = border();
    if (!format)
        return;
    m_background = static_cast<int>(SendDlgItemMessageW(m_hWnd, BackgroundControl, BM_GETCHECK, 0, 0));
    // No background is a definite choice, so the bit is set along with NoBackground; a clear bit
    // would mean mixed instead.
    if (m_background == Unchecked) {
        m_backgroundColour = NoBackground;
        format->setBackColor(NoBackground);
        format->setSetMask(format->getSetMask() | Border::BackColorBit);
    } else if (m_background == Checked) {
        // Checking the box starts from the system's window colour and replaces the colour held
        // before. The picker is updated too, as it is about to be shown.
        m_backgroundColour = GetSysColor(COLOR_WINDOW);
        format->setBackColor(m_backgroundColour);
        format->setSetMask(format->getSetMask() | Border::BackColorBit);
        if (m_backgroundPicker.m_hWnd)
            m_backgroundPicker.setColour(m_backgroundColour);
    } else {
        m_backgroundColour = CLR_DEFAULT;
        format->setSetMask(format->getSetMask() & ~Border::BackColorBit);
    }
    showBackgroundPicker();
    redrawSample();
}

void RVAdornmentPage::onColourChanged(int control, uint32_t colour)
{
    Border* format = border();
    if (!format)
        return;
    // The check state needs no update here, since the background picker is visible only while its
    // box is checked.
    if (control == BorderColourControl) {
        m_borderColour = colour;
        format->setBorderColor(colour);
        format->setSetMask(format->getSetMask() | Border::BorderColorBit);
    } else if (control == BackgroundColourControl) {
        m_backgroundColour = colour;
        format->setBackColor(colour);
        format->setSetMask(format->getSetMask() | Border::BackColorBit);
    }
    redrawSample();
}

void RVAdornmentPage::editBorderFormula(const FormulaButton& button)
{
    Border* format = border();
    if (!format)
        return;
    // The old pointer is kept because the editor may replace the formula through its reference
    // parameter. Comparing the two tells whether the slot must be written.
    RDFormulaFieldDefinition* const before = format->getFormula(static_cast<Border::Slot>(button.slot));
    RDFormulaFieldDefinition* formula = before;
    (void)editConditionFormula(formula, button.valueKind, button.attributeId);
    if (formula != before) {
        format->setFormula(static_cast<Border::Slot>(button.slot), formula);
        // The bit is set for a removed formula too: a null formula is then a definite value for
        // the slot, not a mixed one.
        format->setSetMask(format->getSetMask() | button.setBit);
        // The format holds its own use now.
        if (formula)
            formula->releaseUse();
    }
    // Runs even when the pointer is unchanged, so the buttons and the sample are brought up to
    // date after any edit.
    refreshPictures();
}

void RVAdornmentPage::refreshPictures()
{
    const Border* format = border();
    if (!format)
        return;
    for (size_t i = 0; i < FormulaButtons.size(); ++i) {
        const FormulaButton& row = FormulaButtons[i];
        // For a text object the tight horizontal button keeps the picture it has; the remaining
        // buttons are still updated.
        if (row.id == TightHorizontalFormula && m_textObject)
            continue;
        // The last argument is true when the bit is clear, telling the button that the formula is
        // mixed.
        if (m_formulaButtons[i].m_hWnd)
            (void)SetFormulaButtonBitmap(format->getFormula(static_cast<Border::Slot>(row.slot)),
                m_formulaButtons[i], !format->carries(row.setBit));
    }
    redrawSample();
}

void RVAdornmentPage::showBackgroundPicker()
{
    // The formula button also needs a field manager. updateBorderEnables hides the formula buttons
    // before calling this, so without that test a checked background would bring its button back.
    const bool shown = m_background == Checked;
    ::ShowWindow(GetDlgItem(BackgroundColourControl), shown ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(BackgroundFormula), shown && m_fieldManager ? SW_SHOW : SW_HIDE);
}

void RVAdornmentPage::updateBorderEnables()
{
    // The order matters: the fields are reloaded first, UpdateData(FALSE) then copies them into
    // the controls, and the picker's visibility follows from the loaded background state.
    loadBorderValues();
    if (!allowsTightHorizontal()) {
        ::EnableWindow(GetDlgItem(TightHorizontalControl), FALSE);
        ::EnableWindow(GetDlgItem(TightHorizontalFormula), FALSE);
    }
    if (!m_fieldManager) {
        for (const FormulaButton& button : FormulaButtons)
            ::ShowWindow(GetDlgItem(button.id), SW_HIDE);
    }
    UpdateData(FALSE);
    showBackgroundPicker();
    refreshPictures();
}

BOOL RVAdornmentPage::OnInitDialog()
{
    // Values are loaded and both pickers attached before the base initialisation, so that a data
    // exchange during it finds real values and picker windows to give the colours to.
    loadBorderValues();
    m_borderPicker.SubclassDlgItem(static_cast<UINT>(BorderColourControl), this);
    m_backgroundPicker.SubclassDlgItem(static_cast<UINT>(BackgroundColourControl), this);
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    for (size_t i = 0; i < FormulaButtons.size(); ++i)
        m_formulaButtons[i].subclassDlgItem(static_cast<UINT>(FormulaButtons[i].id), this);
    // The box receives the sample only once it is attached to its control.
    if (m_sampleBox.SubclassDlgItem(SampleControl, this))
        m_sampleBox.setSample(m_sample);
    updateBorderEnables();
    return focus;
}

BOOL RVAdornmentPage::OnSetActive()
{
    const BOOL active = VObjectFormatPage::OnSetActive();
    // The format is read again on activation, so changes made to it while another page was active
    // are shown.
    updateBorderEnables();
    return active;
}

void RVAdornmentPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    // Nothing is read back when saving, because the handlers have already written the edits into
    // the format.
    if (exchange->m_bSaveAndValidate)
        return;
    for (size_t i = 0; i < Lines.size(); ++i) {
        HWND list = GetDlgItem(Lines[i].control);
        // The exchange runs more than once in the page's life, so the list is emptied first;
        // otherwise the styles would be added again.
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (int style = 0; style < LineStyleCount; ++style) {
            CString text;
            // The style texts have consecutive string ids, and a style's number is its position in
            // the list: style 2 loads FirstLineStyleText + 2 and is entry 2. onLineChange relies
            // on this when it stores the selected index as the style.
            text.LoadString(FirstLineStyleText + static_cast<UINT>(style));
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        // An index of -1 clears the selection.
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_lines[i]), 0);
    }
    const std::pair<int, int> checks[] = {{TightHorizontalControl, m_tightHorizontal},
        {DropShadowControl, m_dropShadow}, {BackgroundControl, m_background}};
    for (const auto& [id, value] : checks) {
        // The box is made three-state only while its value is mixed, and before the check is set,
        // because a two-state box cannot show the third state.
        setCheckTriState(id, value == Mixed);
        SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
    if (m_borderPicker.m_hWnd)
        m_borderPicker.setColour(m_borderColour);
    // Unless the box is checked the picker gets CLR_DEFAULT, so NoBackground is not passed to it
    // as a colour.
    if (m_backgroundPicker.m_hWnd)
        m_backgroundPicker.setColour(m_background == Checked ? m_backgroundColour : CLR_DEFAULT);
}

BOOL RVAdornmentPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    // The notification code is tested before the id, so other notifications from the same controls
    // fall through to the base class.
    if (code == CBN_SELCHANGE) {
        for (const Line& line : Lines) {
            if (line.control == control) {
                onLineChange(line);
                return TRUE;
            }
        }
    }
    if (code == BN_CLICKED) {
        if (control == TightHorizontalControl || control == DropShadowControl) {
            onCheck(control);
            return TRUE;
        }
        if (control == BackgroundControl) {
            onBackground();
            return TRUE;
        }
        for (const FormulaButton& button : FormulaButtons) {
            if (button.id == control) {
                editBorderFormula(button);
                return TRUE;
            }
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}

BOOL RVAdornmentPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COLOUR_CHANGED) {
        // The message carries the colour in wParam and the id of the sending control in lParam.
        onColourChanged(static_cast<int>(lParam), static_cast<uint32_t>(wParam));
        if (result)
            *result = 0;
        return TRUE;
    }
    return VObjectFormatPage::OnWndMsg(message, wParam, lParam, result);
}

uint32_t RVAdornmentPage::applyToObject(RDReportDocument* document, RDReportObject* object)
{
    const Border* format = border();
    if (!format || !object)
        return Status::Ok;
    // The frame and the blocked state are taken before the change, since the new border can alter
    // the outer bounds and the notification below needs the earlier values.
    const RECT oldOuter = object->getOuterBounds();
    const uint16_t blocked = isObjectChangeBlocked(*object);
    // A nonzero status ends the call here, before the grid is laid out or the views are told.
    if (const uint32_t status = object->setAdornmentType(*format))
        return status;
    // A border in a cross-tab's cell or heading changes the grid's layout.
    const bool inCrossTab = object->isFieldObjectInCrossTab() || object->isTextObjectInCrossTab();
    // A text object inside a grid counts as well, even when it is not reported as being in a
    // cross-tab. The cast leaves out containers of another type, and a null one.
    if (inCrossTab || (object->isTextObject() && object->getContainingGrid())) {
        if (auto* grid = dynamic_cast<RDGridObject*>(object->getContainingGrid()))
            grid->layout();
    }
    // The views redraw the object over its old frame and its new one.
    if (document)
        fireObjectBoundsChange(document, object, oldOuter, blocked);
    return Status::Ok;
}
