/*
 * Keeps the state of a rich edit control in memory: plain text, a selection, one paragraph format,
 * one character format, a zoom and two histories. An edit through replaceSel stores a snapshot of
 * text and selection for undo; undo and redo swap snapshots between the two stacks. Formats and
 * zoom are not part of a snapshot, so undo leaves them alone.
 */
#include "widgets/themes/RVRichEditCtrl.h"

#include "platform/user/Windows.h"

#include <algorithm>
#include <utility>

BOOL RVRichEditCtrl::createRichEdit(HWND parent, const RECT& rect, DWORD style, UINT id)
{
    if (!parent)
        return FALSE;
    // No window is created here; the parent, place, style and id are only recorded.
    m_parent = parent;
    m_rect = rect;
    m_style = style | WS_CHILD;
    m_id = id;
    setText(std::u16string());
    return TRUE;
}

void RVRichEditCtrl::setText(const std::u16string& text)
{
    m_text = text;
    // The snapshots belong to the old text, so both histories go with it.
    m_selStart = m_selEnd = 0;
    m_undo.clear();
    m_redo.clear();
}

void RVRichEditCtrl::setSel(int32_t start, int32_t end)
{
    const int32_t length = static_cast<int32_t>(m_text.size());
    // Both ends are clamped but may stay in reverse order; getSel sorts them. A negative end
    // becomes 0 and does not mean the end of the text.
    m_selStart = std::clamp(start, 0, length);
    m_selEnd = std::clamp(end, 0, length);
}

void RVRichEditCtrl::getSel(int32_t& start, int32_t& end) const
{
    start = std::min(m_selStart, m_selEnd);
    end = std::max(m_selStart, m_selEnd);
}

void RVRichEditCtrl::replaceSel(const std::u16string& text, UNDONAMEID action)
{
    // The snapshot must be taken before the text changes. A new edit also drops the redo states,
    // which followed from a text that is now replaced.
    m_undo.push_back(currentState(action));
    m_redo.clear();
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    // In hello with 1 to 3 selected, XY! gives hXY!lo, and the empty selection lands at 1 + 3 = 4.
    m_text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), text);
    m_selStart = m_selEnd = start + static_cast<int32_t>(text.size());
}

void RVRichEditCtrl::getParaFormat(PARAFORMAT2& format) const
{
    format = m_paraFormat;
    format.cbSize = ParaFormat2Size;
}

void RVRichEditCtrl::setParaFormat(const PARAFORMAT2& format)
{
    // Only fields named in the mask are taken over, the others keep their values.
    if (format.dwMask & PFM_ALIGNMENT)
        m_paraFormat.wAlignment = format.wAlignment;
    if (format.dwMask & PFM_STARTINDENT)
        m_paraFormat.dxStartIndent = format.dxStartIndent;
    if (format.dwMask & PFM_RIGHTINDENT)
        m_paraFormat.dxRightIndent = format.dxRightIndent;
    if (format.dwMask & PFM_OFFSET)
        m_paraFormat.dxOffset = format.dxOffset;
    if (format.dwMask & PFM_LINESPACING) {
        m_paraFormat.dyLineSpacing = format.dyLineSpacing;
        m_paraFormat.bLineSpacingRule = format.bLineSpacingRule;
    }
    // The mask gathers bits over all calls, so getParaFormat reports every field set so far.
    m_paraFormat.dwMask |= format.dwMask;
}

void RVRichEditCtrl::getSelectionCharFormat(CHARFORMAT2& format) const
{
    format = m_charFormat;
    format.cbSize = CharFormat2Size;
}

void RVRichEditCtrl::setSelectionCharFormat(const CHARFORMAT2& format)
{
    const DWORD effects = format.dwMask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT);
    // Effects outside the mask survive: with bold and italic on, a mask of bold and no effects
    // clears bold and keeps italic.
    m_charFormat.dwEffects = (m_charFormat.dwEffects & ~effects) | (format.dwEffects & effects);
    if (format.dwMask & CFM_SIZE)
        m_charFormat.yHeight = format.yHeight;
    if (format.dwMask & CFM_COLOR)
        m_charFormat.crTextColor = format.crTextColor;
    if (format.dwMask & CFM_FACE)
        std::copy(std::begin(format.szFaceName), std::end(format.szFaceName), std::begin(m_charFormat.szFaceName));
    m_charFormat.dwMask |= format.dwMask;
}

BOOL RVRichEditCtrl::setZoom(WORD numerator, WORD denominator)
{
    if (numerator == 0 || denominator == 0)
        return FALSE;
    // The larger side becomes 64 and the other is scaled, rounding down: 3/4 is stored as 48/64,
    // 2/1 as 64/32 and 1/3 as 21/64. getZoom returns these, not the numbers passed in.
    if (numerator <= denominator) {
        m_zoomNumerator = static_cast<WORD>(numerator * 64u / denominator);
        m_zoomDenominator = 64;
    } else {
        m_zoomNumerator = 64;
        m_zoomDenominator = static_cast<WORD>(denominator * 64u / numerator);
    }
    return TRUE;
}

void RVRichEditCtrl::getZoom(WORD& numerator, WORD& denominator) const
{
    numerator = m_zoomNumerator;
    denominator = m_zoomDenominator;
}

BOOL RVRichEditCtrl::undo()
{
    if (m_undo.empty())
        return FALSE;
    EditState state = std::move(m_undo.back());
    m_undo.pop_back();
    // The present state is saved before restore overwrites it, under the same action, so
    // getRedoName then names the edit just undone.
    m_redo.push_back(currentState(state.action));
    restore(state);
    return TRUE;
}

BOOL RVRichEditCtrl::redo()
{
    if (m_redo.empty())
        return FALSE;
    EditState state = std::move(m_redo.back());
    m_redo.pop_back();
    // Pushed directly and not through replaceSel, which would clear the remaining redo states.
    m_undo.push_back(currentState(state.action));
    restore(state);
    return TRUE;
}

UNDONAMEID RVRichEditCtrl::getUndoName() const
{
    return m_undo.empty() ? UID_UNKNOWN : m_undo.back().action;
}

UNDONAMEID RVRichEditCtrl::getRedoName() const
{
    return m_redo.empty() ? UID_UNKNOWN : m_redo.back().action;
}

RVRichEditCtrl::EditState RVRichEditCtrl::currentState(UNDONAMEID action) const
{
    // The whole text is copied, so every edit costs memory in proportion to its length.
    return EditState{m_text, m_selStart, m_selEnd, action};
}

void RVRichEditCtrl::restore(const EditState& state)
{
    m_text = state.text;
    m_selStart = state.start;
    m_selEnd = state.end;
}
