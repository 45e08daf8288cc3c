/*
 * Runs the editor for a field's highlighting conditions as a thin window over m_model, which holds
 * the rows, the selection and the typed values. OnCmdMsg passes each user action to the model,
 * then fillRows and showCondition redraw the controls from it, so the controls hold no state of
 * their own that counts. Typed values are checked late, when their field is left or before an
 * action that leaves the row, and checkValue brings the user back to a bad one. For Japanese and
 * Korean the controls are also swapped into another word order, which the resize layout has to be
 * told about.
 */
#include "designer/format/HighlightingDialog.h"

#include "designer/format/ChooseFieldRequest.h"
#include "designer/format/ConditionValueFields.h"
#include "designer/format/HighlightingListText.h"
#include "designer/format/SwapControlGroups.h"
#include "fields/objects/RDFieldObject.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Activation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "report/objects/RDFontColourInterface.h"
#include "widgets/fonts/CSColourDialog.h"

#include <initializer_list>
#include <iterator>
#include <string>

IMPLEMENT_DYNAMIC(HighlightingDialog, CSResizeDialog)

namespace {

constexpr UINT highlightingCustomText = 17005;
constexpr UINT highlightingDefaultColourText = 17363;
constexpr UINT highlightingNoColourText = 17364;
constexpr UINT highlightingFirstBorderText = 17354;
constexpr int highlightingBorderCount = 9;
// The order matters: an entry's index in the list is stored as the row's fontStyle, so a moved
// entry would change the meaning of every stored style.
constexpr std::array<UINT, 5> highlightingFontStyleTexts = {21387, 21383, 21385, 21384, 21386};

void addComboText(HWND combo, UINT textId)
{
    CString text;
    text.LoadString(textId);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// Gives -1 (CB_ERR) when the list has no selection.
int comboSelection(HWND combo)
{
    return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

} // namespace

HighlightingDialog::HighlightingDialog(RDFieldObject& object, const HighlightingItemList& conditions, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_object(object), m_model(object, conditions)
{
}

BOOL HighlightingDialog::OnInitDialog()
{
    const BOOL focus = CSResizeDialog::OnInitDialog();
    // A nonzero answer from start ends the dialog before any list is filled or control subclassed.
    if (m_model.start(m_object.getReportDefinition())) {
        EndDialog(IDCANCEL);
        return focus;
    }
    // The swap comes before the controls are given to the layout below. A swap made after that has
    // to correct the layout through rebaseControls.
    if (IsJapaneseOrKoreanUI())
        arrangeForWordOrder();
    // A press on Cancel or Remove is told to the dialog before it takes the focus.
    for (const int id : {IDCANCEL, RemoveButton})
        CWnd::FromHandle(GetDlgItem(id))->ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
    // The list and its frame grow with the dialog; the editor, the sample,
    // Priority and its buttons follow the right edge; New, Remove and the
    // dialog's buttons the bottom-right corner.
    addControl(17739, 1, 1, 0, 0);
    addControl(ConditionList, 1, 1, 0, 0, TRUE);
    for (const UINT id : {17738u, 17748u, 17747u, 17733u, 17356u, 17368u, 17360u, 17458u, 17366u, 17359u, 17459u,
             17734u, 4131u, 17735u, 17362u, 17610u, 17361u, 17736u, 17357u, 17737u, 17367u, 17732u, 17371u, 17370u})
        addControl(id, 0, 0, 1, 0, TRUE);
    for (const UINT id : {16977u, 17364u, 1u, 2u, 57670u})
        addControl(id, 0, 0, 1, 1, TRUE);
    m_raise.subclassDlgItem(RaiseButton, this);
    m_lower.subclassDlgItem(LowerButton, this);
    m_fontColours.SubclassDlgItem(FontColourList, this);
    m_backgrounds.SubclassDlgItem(BackgroundList, this);
    CString name;
    const RDFontColourInterface* font = m_object.getFontColour();
    name.LoadString(highlightingDefaultColourText);
    // The object's own colour must stay the first entry of both colour lists: showCondition
    // selects entry 0 when there is no row, and New takes entry 0 for its condition. The low 24
    // bits carry the colour to paint, and the DefaultColour flag joined to them marks the entry as
    // the default.
    m_fontColours.addColour((font ? font->getColour() & 0xFFFFFF : 0) | HighlightingItem::DefaultColour, name);
    m_fontColours.addStandardColours();
    const RDAdornmentTypeInterface* border = m_object.getAdornmentType();
    const uint32_t window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
    // A background of 0xFFFFFFFF stands for none, so the window colour is shown in its place. It
    // is tested before the mask, which would turn it into white.
    const uint32_t background = border && border->getBackgroundColour() != 0xFFFFFFFF
        ? border->getBackgroundColour() & 0xFFFFFF
        : window;
    m_backgrounds.addColour(background | HighlightingItem::DefaultColour, name);
    name.LoadString(highlightingNoColourText);
    m_backgrounds.addColour(window | HighlightingItem::NoColour, name);
    m_backgrounds.addStandardColours();
    m_fontColours.SetCurSel(0);
    m_backgrounds.SetCurSel(0);
    m_sampleColours.font = font ? font->getColour() & 0xFFFFFF : 0;
    m_sampleColours.background = background;
    m_rows.SubclassDlgItem(ConditionList, this);
    m_rows.setModel(&m_model);
    m_rows.setSampleColours(m_sampleColours);
    m_rows.SendMessage(LB_SETITEMHEIGHT, 0, HighlightingListBox::RowHeight);
    fillSubjects();
    for (UINT text : highlightingFontStyleTexts)
        addComboText(GetDlgItem(FontStyleList), text);
    // The index in this list is the row's borderKind, and the texts have consecutive ids: index 3
    // shows text 17357.
    for (int i = 0; i < highlightingBorderCount; ++i)
        addComboText(GetDlgItem(BorderList), highlightingFirstBorderText + static_cast<UINT>(i));
    fillRows();
    showCondition();
    return focus;
}

// Emptying the list also drops its selection, so showCondition has to follow to select the subject
// again.
void HighlightingDialog::fillSubjects()
{
    HWND subjects = GetDlgItem(SubjectList);
    ::SendMessageW(subjects, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        ::SendMessageW(subjects, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_model.getText(i).GetString()));
}

// The returned function holds this, so it may be called only while the dialog exists; the dialog
// also becomes the owner of the field chooser.
HighlightingDialogModel::FieldChooser HighlightingDialog::fieldChooser()
{
    return [this](const std::vector<RDFieldDefinitionInterface*>& fields) {
        ChooseFieldRequest request;
        request.owner = this;
        request.definition = m_object.getReportDefinition();
        request.fields = fields;
        return ChooseFieldFor(request);
    };
}

// Rebuilds the whole list and takes the selection from the model. LB_SETCURSEL sends no
// LBN_SELCHANGE, so this does not come back into OnCmdMsg.
void HighlightingDialog::fillRows()
{
    HWND list = GetDlgItem(ConditionList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getRowCount(); ++i) {
        const CString text = m_model.getRowText(i);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelected()), 0);
}

// The number of operators comes from the model, so the list is refilled each time a condition is
// shown. It holds the leading part of the name table, which keeps an entry's index equal to the
// operator code.
void HighlightingDialog::fillComparisons()
{
    HWND comparisons = GetDlgItem(ComparisonList);
    ::SendMessageW(comparisons, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getOperatorCount(); ++i)
        addComboText(comparisons, HighlightingOperatorNames[static_cast<size_t>(i)]);
}

void HighlightingDialog::selectColour(VColorCombo& list, uint32_t colour)
{
    if (list.selectColour(colour) >= 0)
        return;
    // A colour no entry carries goes into "Custom".
    for (int i = 0; i < list.GetCount(); ++i) {
        // The entry is found by its loaded text, not by a position. It takes over the colour, so
        // choosing "Custom" later opens the colour dialog on the colour of this row.
        ColourListEntry* entry = list.entryAt(i);
        CString custom;
        custom.LoadString(highlightingCustomText);
        if (entry && entry->name() == custom) {
            entry->setColour(colour);
            list.SetCurSel(i);
            list.Invalidate();
            return;
        }
    }
}

// Each value has an edit and a list, of which the model says which kind is in use. Code that sets
// the focus to a value must ask here, or it may pick the hidden control.
int HighlightingDialog::valueField(bool second) const
{
    return ConditionValueField(m_model.areValueListsInUse(), second);
}

void HighlightingDialog::showValueFields(bool range)
{
    ShowConditionValueFields(m_hWnd, m_model.areValueListsInUse(), range, m_model.getBrowseCount(),
        m_model.getBrowsedValues(), m_listedBrowse);
}

// Used while the user types. showCondition would set the field's text again and move the caret, so
// only the row in the list is replaced.
void HighlightingDialog::redrawSelectedRow()
{
    const int32_t selected = m_model.getSelected();
    ReplaceSelectedListRow(GetDlgItem(ConditionList), selected, m_model.getRowText(selected));
}

void HighlightingDialog::showCondition()
{
    // Setting an edit's text below sends EN_CHANGE at once. While this flag is set OnCmdMsg does
    // not pass such messages to the model, which would otherwise take the shown text for typed
    // input.
    m_showing = true;
    fillComparisons();
    const HighlightingItem* row = m_model.getSelectedRow();
    // Without a row the editor shows the default subject, the first operator and style, and empty
    // values.
    const int32_t subject = row ? m_model.getSubjectIndex() : m_model.getDefaultSubject();
    ::SendMessageW(GetDlgItem(SubjectList), CB_SETCURSEL, static_cast<WPARAM>(subject), 0);
    ::SendMessageW(GetDlgItem(ComparisonList), CB_SETCURSEL, static_cast<WPARAM>(row ? row->operatorCode : 0), 0);
    for (const bool second : {false, true}) {
        // Both the list and the edit get the text, whichever is in use. A text the list does not
        // contain makes the search give -1, and selecting -1 clears the combo's edit part; the
        // window text therefore has to be set after the selection.
        const CString text = row ? m_model.getTypedText(second) : CString();
        HWND list = GetDlgItem(second ? SecondValueList : FirstValueList);
        ::SendMessageW(list, CB_SETCURSEL,
            static_cast<WPARAM>(::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                reinterpret_cast<LPARAM>(text.GetString()))), 0);
        ::SetWindowTextW(list, text.GetString());
        ::SetWindowTextW(GetDlgItem(second ? SecondValueEdit : FirstValueEdit), text.GetString());
    }
    ::SendMessageW(GetDlgItem(FontStyleList), CB_SETCURSEL, static_cast<WPARAM>(row ? row->fontStyle : 0), 0);
    ::SendMessageW(GetDlgItem(BorderList), CB_SETCURSEL, static_cast<WPARAM>(row ? row->borderKind : 0), 0);
    if (row) {
        selectColour(m_fontColours, row->fontColour);
        selectColour(m_backgrounds, row->backgroundColour);
    } else {
        m_fontColours.SetCurSel(0);
        m_backgrounds.SetCurSel(0);
    }
    // The operator decides whether a second value is needed. The controls are put in their places
    // first and shown or hidden after that.
    const bool range = m_model.isRangeOperator();
    arrangeForComparison(range);
    showValueFields(range);
    ::ShowWindow(GetDlgItem(AndLabel), range ? SW_SHOW : SW_HIDE);
    ::InvalidateRect(GetDlgItem(SampleFrame), nullptr, TRUE);
    m_showing = false;
    enableControls();
}

// Called at the end of showCondition, so the buttons follow every change of the rows. It may
// disable the button just pressed, which the priority moves in OnCmdMsg allow for.
void HighlightingDialog::enableControls()
{
    const BOOL rows = m_model.isEditorEnabled() ? TRUE : FALSE;
    for (int id : {SubjectList, ComparisonList, FirstValueEdit, SecondValueEdit, FirstValueList, SecondValueList,
             FontStyleList, FontColourList, BackgroundList, BorderList, RemoveButton})
        ::EnableWindow(GetDlgItem(id), rows);
    ::EnableWindow(GetDlgItem(NewButton), m_model.isNewEnabled() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(RaiseButton), m_model.canRaise() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(LowerButton), m_model.canLower() ? TRUE : FALSE);
    m_rows.setDragEnabled(m_model.getRowCount() > 0);
}

uint32_t HighlightingDialog::chosenColour(VColorCombo& list)
{
    const int index = list.GetCurSel();
    ColourListEntry* entry = list.entryAt(index);
    // Without an entry the row gets the object's own colour.
    if (!entry)
        return HighlightingItem::DefaultColour;
    CString custom;
    custom.LoadString(highlightingCustomText);
    if (entry->name() == custom) {
        // The mask takes off the flag bits, leaving a plain colour for the dialog. When the dialog
        // is cancelled the entry keeps its former colour, and that is still returned as the
        // choice.
        CSColourDialog colours(entry->colour() & 0xFFFFFF, 0, this);
        if (colours.DoModal() == IDOK) {
            entry->setColour(colours.GetColor());
            list.Invalidate();
        }
    }
    return entry->colour();
}

bool HighlightingDialog::checkValue(bool second)
{
    // A value already known to be valid is not read again. Otherwise validateValue tries it, and
    // when that fails its message is shown.
    if (m_model.isValueValid(second) || m_model.validateValue(second))
        return true;
    const CString title = CString(ControlText(m_hWnd));
    MessageBoxW(m_hWnd, m_model.getValueMessage().GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
    // The focus goes back to the bad value with its whole text selected, so typing replaces it.
    // Combo and edit need different messages for this: CB_SETEDITSEL packs start 0 and end -1 into
    // one parameter, EM_SETSEL takes them as two.
    HWND field = GetDlgItem(valueField(second));
    ::SetFocus(field);
    ::SendMessageW(field, m_model.areValueListsInUse() ? CB_SETEDITSEL : EM_SETSEL, 0,
        m_model.areValueListsInUse() ? static_cast<LPARAM>(MAKELONG(0, 0xFFFF)) : -1);
    return false;
}

namespace {

// The word-order groups: the label column and the input column; the
// comparison's row and the values with their labels; the comparison and
// the second value.
constexpr int highlightingLabels[] = {17748, 17733, 17368, HighlightingDialog::AndLabel};
// Edits and lists are both named because they stand in for each other; a group that moved only the
// shown kind would leave the other behind when the subject changes.
constexpr int highlightingInputs[] = {HighlightingDialog::SubjectList, HighlightingDialog::ComparisonList,
    HighlightingDialog::FirstValueEdit, HighlightingDialog::FirstValueList, HighlightingDialog::SecondValueEdit,
    HighlightingDialog::SecondValueList};
constexpr int highlightingComparisonRow[] = {17733, HighlightingDialog::ComparisonList};
constexpr int highlightingComparison[] = {HighlightingDialog::ComparisonList};
constexpr int highlightingValues[] = {17368, HighlightingDialog::FirstValueEdit, HighlightingDialog::FirstValueList,
    HighlightingDialog::AndLabel, HighlightingDialog::SecondValueEdit, HighlightingDialog::SecondValueList};
constexpr int highlightingSecondValue[] = {HighlightingDialog::SecondValueEdit, HighlightingDialog::SecondValueList};
constexpr int highlightingFirstValueLabel[] = {17368};
constexpr int highlightingAndLabel[] = {HighlightingDialog::AndLabel};
constexpr DWORD highlightingRightAligned = 0x0002;

} // namespace

// The three swaps build on each other and must keep this order: first the columns, then the
// comparison's row with the values, then the "and" label with the label of the first value.
void HighlightingDialog::arrangeForWordOrder()
{
    SwapControlGroups(m_hWnd, highlightingLabels, std::size(highlightingLabels), highlightingInputs,
        std::size(highlightingInputs), true);
    SwapControlGroups(m_hWnd, highlightingComparisonRow, std::size(highlightingComparisonRow), highlightingValues,
        std::size(highlightingValues), false);
    SwapControlGroups(m_hWnd, highlightingAndLabel, std::size(highlightingAndLabel), highlightingFirstValueLabel,
        std::size(highlightingFirstValueLabel), false);
    CWnd::FromHandle(GetDlgItem(AndLabel))->ModifyStyle(highlightingRightAligned, 0);
    // So arranged the comparison follows both values: the arrangement of
    // the range comparisons.
    m_wordOrderSwapped = true;
    // With this set, a first condition whose operator is no range makes arrangeForComparison swap
    // once, moving the comparison to its place for a single value.
    m_arrangedForRange = true;
}

// Does nothing unless the word order was swapped. The same swap serves both directions, so it may
// run only when the kind of comparison changes; a second run for the same kind would undo the
// first.
void HighlightingDialog::arrangeForComparison(bool range)
{
    if (!m_wordOrderSwapped || range == m_arrangedForRange)
        return;
    SwapControlGroups(m_hWnd, highlightingComparison, std::size(highlightingComparison), highlightingSecondValue,
        std::size(highlightingSecondValue), false);
    m_arrangedForRange = range;
    rebaseControls({ComparisonList, SecondValueEdit, SecondValueList});
}

void HighlightingDialog::rebaseControls(std::initializer_list<int> ids)
{
    for (const int id : ids) {
        // A control the layout does not know, or whose rectangle cannot be read, is left out.
        CSCtrlItemState* item = m_layout.findControl(static_cast<UINT>(id));
        RECT present{};
        if (!item || !::GetWindowRect(GetDlgItem(id), &present))
            continue;
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&present), 2);
        // The dialog may have been resized since the base was taken, so the present place cannot
        // simply become the new base. Only the shift made by the swap is added: with a recorded
        // left of 200, a present left of 120 and a base left of 180, the new base left is 100.
        RECT base = item->m_baseRect;
        ::OffsetRect(&base, present.left - item->m_currentRect.left, present.top - item->m_currentRect.top);
        m_layout.updateControl(static_cast<UINT>(id), base, item->m_widthFactor, item->m_heightFactor,
            item->m_moveXFactor, item->m_moveYFactor, item->m_excludeFromErase);
    }
}

// When accept refuses, it sets second to tell which value is at fault; the dialog stays open and
// checkValue leads the user there.
void HighlightingDialog::OnOK()
{
    bool second = false;
    if (!m_model.accept(second)) {
        (void)checkValue(second);
        return;
    }
    EndDialog(IDOK);
}

BOOL HighlightingDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == VDDListBox::DragOverMessage) {
        *result = m_rows.isOverList(reinterpret_cast<const VDragInfo*>(lParam)->currentPoint) ? VDragInfo::DragDrop : -1;
        return TRUE;
    }
    if (message == VDDListBox::DragEndMessage) {
        *result = 0;
        bool second = false;
        // A drop can change the rows, so values still being typed are read first, as for New and
        // the priority buttons. A bad one cancels the drop.
        if (!m_model.resolvePendingValues(second)) {
            (void)checkValue(second);
            return TRUE;
        }
        const auto& drag = *reinterpret_cast<const VDragInfo*>(lParam);
        const int from = m_rows.rowAtScreenPoint(drag.startPoint);
        const int to = m_rows.rowAtScreenPoint(drag.currentPoint);
        // The rows are redrawn only when the model reports a change.
        if (m_model.drop(from, to)) {
            fillRows();
            showCondition();
        }
        return TRUE;
    }
    if (message == ValidateValueMessage) {
        *result = 0;
        // The flag is set again before any of the tests, so a press on Cancel or Remove skips one
        // check and not the later ones.
        const bool validating = m_validating;
        m_validating = true;
        // Gone while the message waited, or the press was on Cancel or Remove;
        // or the field was left for another application, whose user comes
        // back to it.
        if (!validating || !m_model.isEditorEnabled() || !::IsWindowVisible(GetDlgItem(static_cast<int>(wParam)))
            || !IsApplicationActive())
            return TRUE;
        (void)checkValue(wParam == SecondValueEdit || wParam == SecondValueList);
        return TRUE;
    }
    // The press arrives before the button takes the focus, and so before the field's kill-focus
    // posts its check. Clearing the flag here lets the user cancel or remove a condition with a
    // bad value without being stopped by a message.
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_LBUTTONDOWN) {
        m_validating = false;
        *result = 0;
        return TRUE;
    }
    if (message == WM_DRAWITEM && wParam == SampleFrame) {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        // The frame is cleared even without a selected row, which leaves it blank then. The sample
        // keeps 4 pixels off each side: a frame of 100 by 40 leaves 92 by 32.
        FillRect(draw.hDC, &draw.rcItem, window);
        DeleteObject(window);
        if (const HighlightingItem* row = m_model.getSelectedRow()) {
            if (auto font = reinterpret_cast<HFONT>(::SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0)))
                SelectObject(draw.hDC, font);
            const RECT& frame = draw.rcItem;
            DrawHighlightingSample(draw.hDC, RECT{frame.left + 4, frame.top + 4, frame.right - 4, frame.bottom - 4},
                *row, m_sampleColours);
        }
        *result = TRUE;
        return TRUE;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

// The order of the tests counts. Buttons, the row selection and leaving a value field are handled
// first, then m_showing holds back the rest, and what nobody takes goes to the base class.
BOOL HighlightingDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED && id == HelpButton) {
        ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    const bool clicked = code == BN_CLICKED;
    // New and the priority moves leave the row: its typed values are read first.
    if (clicked && (id == NewButton || id == RaiseButton || id == LowerButton)) {
        bool second = false;
        if (!m_model.resolvePendingValues(second)) {
            (void)checkValue(second);
            return TRUE;
        }
    }
    if (clicked && id == NewButton) {
        // The new condition takes the lists' first entries, the object's own colours.
        const ColourListEntry* font = m_fontColours.entryAt(0);
        const ColourListEntry* background = m_backgrounds.entryAt(0);
        // When no condition is made the lists stay as they are. The subjects must be refilled
        // before showCondition, which selects one of them by index.
        const bool made = m_model.newCondition(font ? font->colour() : HighlightingItem::DefaultColour,
            background ? background->colour() : HighlightingItem::DefaultColour, fieldChooser());
        if (made) {
            // A field chosen through "Other Fields..." joins the subjects.
            fillSubjects();
            fillRows();
            showCondition();
            ::SetFocus(GetDlgItem(valueField(false)));
            if (!m_model.areValueListsInUse())
                ::SendMessageW(GetDlgItem(FirstValueEdit), EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    // Pending values are not checked here, since the row they belong to is going away.
    if (clicked && id == RemoveButton) {
        m_model.removeCondition();
        fillRows();
        showCondition();
        return TRUE;
    }
    if (clicked && (id == RaiseButton || id == LowerButton)) {
        if (id == RaiseButton ? m_model.raise() : m_model.lower()) {
            fillRows();
            showCondition();
            // showCondition may have disabled the pressed button, as when the row has reached the
            // top. A disabled button that keeps the focus would leave the keyboard without effect,
            // so the focus moves to the opposite one.
            if (!::IsWindowEnabled(GetDlgItem(static_cast<int>(id))))
                ::SetFocus(GetDlgItem(id == RaiseButton ? LowerButton : RaiseButton));
        }
        return TRUE;
    }
    if (id == ConditionList && code == LBN_SELCHANGE) {
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(ConditionList), LB_GETCURSEL, 0, 0));
        (void)m_model.selectRow(index);
        // The selection is set from the model again, so if selectRow did not take the new row the
        // list goes back to the old one.
        fillRows();
        showCondition();
        // The chosen row is worked on from the list (Delete removes it).
        ::SetFocus(GetDlgItem(ConditionList));
        return TRUE;
    }
    const bool leftEdit = code == EN_KILLFOCUS && (id == FirstValueEdit || id == SecondValueEdit);
    const bool leftList = code == CBN_KILLFOCUS && (id == FirstValueList || id == SecondValueList);
    // The check is posted, not made here: showing a message box and setting the focus while a
    // focus change is still under way would disturb that change. The control's id goes along as
    // wParam to tell which value was left.
    if (leftEdit || leftList) {
        ::PostMessageW(m_hWnd, ValidateValueMessage, id, 0);
        return TRUE;
    }
    if (m_showing)
        return CSResizeDialog::OnCmdMsg(id, code);
    const bool typedInEdit = code == EN_CHANGE && (id == FirstValueEdit || id == SecondValueEdit);
    const bool typedInList = code == CBN_EDITCHANGE && (id == FirstValueList || id == SecondValueList);
    if (typedInEdit || typedInList) {
        const bool second = id == SecondValueEdit || id == SecondValueList;
        // The text is only noted at this point, as a half-typed value need not be valid yet.
        m_model.typeValue(second, CString(ControlText(GetDlgItem(static_cast<int>(id)))));
        redrawSelectedRow();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == FirstValueList || id == SecondValueList)) {
        // A picked value is read at once, its text the list's.
        const bool second = id == SecondValueList;
        HWND list = GetDlgItem(static_cast<int>(id));
        // CBN_SELCHANGE comes before the combo's edit part takes the new text, so the text is
        // fetched by index and not from the window.
        const auto index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
        if (index < 0)
            return TRUE;
        m_model.typeValue(second, CString(ComboItemText(list, index).c_str()));
        (void)checkValue(second);
        redrawSelectedRow();
        return TRUE;
    }
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case SubjectList:
            (void)m_model.chooseSubject(comboSelection(GetDlgItem(SubjectList)), fieldChooser());
            // Choosing a subject may have added a field through the chooser, so the list is
            // rebuilt before showCondition selects in it.
            fillSubjects();
            break;
        case ComparisonList:
            m_model.setOperator(comboSelection(GetDlgItem(ComparisonList)));
            break;
        case FontStyleList:
            m_model.setFontStyle(comboSelection(GetDlgItem(FontStyleList)));
            break;
        case BorderList:
            m_model.setBorder(comboSelection(GetDlgItem(BorderList)));
            break;
        case FontColourList:
            m_model.setFontColour(chosenColour(m_fontColours));
            break;
        case BackgroundList:
            m_model.setBackground(chosenColour(m_backgrounds));
            break;
        default:
            return CSResizeDialog::OnCmdMsg(id, code);
        }
        // A change of subject or operator can alter the operators offered, the kind of value field
        // and the range arrangement, so the whole editor is shown anew and not just the changed
        // control.
        fillRows();
        showCondition();
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}
