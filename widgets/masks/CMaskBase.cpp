#include "widgets/masks/CMaskBase.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "widgets/text/CharacterCounts.h"

#include <algorithm>

namespace {

CString maskBaseText(const std::u32string& characters)
{
    const std::u16string units = MaskUnits(characters);
    return CString(units.c_str(), static_cast<int>(units.size()));
}

std::u32string maskBaseCharacters(const CString& text)
{
    return MaskCodePoints(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

} // namespace

BOOL CMaskBase::setLimitText(int32_t n)
{
    m_limitText = n == 0 ? 32767 : n;
    return TRUE;
}

BOOL CMaskBase::isPasswordMask(LPCWSTR mask)
{
    // One rule with the parameter fields, which tell password parameters by it.
    return mask && RDPromptingVarFieldDefinition::isPasswordMask(CString(mask));
}

void CMaskBase::setFieldValueType(int32_t type)
{
    if (type >= 0 && type <= 6)
        m_checkKind = NumberCheck;
    else if (type == 7)
        m_checkKind = CurrencyCheck;
    else if (type >= 11 && type <= 13)
        m_checkKind = StringCheck;
    else if (type == 9)
        m_checkKind = DateCheck;
    else if (type == 10)
        m_checkKind = TimeCheck;
    else if (type == 15)
        m_checkKind = DateTimeCheck;
    else
        m_checkKind = NoCheck;
}

BOOL CMaskBase::setMask(const CString& mask, const MaskPatternLimits& limits)
{
    if (isPasswordMask(mask.GetString())) {
        setPasswordStyle(TRUE);
        m_passwordMode = TRUE;
        setPasswordChar(u'*');
        setWindowText(u"");
        m_mask.Empty();
        m_maskMode = FALSE;
        return TRUE;
    }
    MaskPattern pattern;
    if (!pattern.parse(std::u16string_view(mask.GetString(), static_cast<size_t>(mask.GetLength())), limits))
        return FALSE;
    const bool wasPassword = m_passwordMode;
    setPasswordStyle(FALSE);
    m_passwordMode = FALSE;
    setPasswordChar(0);
    m_maskMode = TRUE;
    int32_t start = 0;
    int32_t end = 0;
    if (getSafeHwnd())
        selection(start, end);
    // A text typed before any mask is the raw value; under a mask only the
    // placeholders' characters are.
    const std::u32string shown = wasPassword ? std::u32string() : windowCharacters();
    const std::u32string raw = m_mask.IsEmpty() ? shown : unmaskedOf(shown);
    m_mask = mask;
    m_pattern = std::move(pattern);
    m_displayLength = m_pattern.displayLength();
    m_promptChar = U'_';
    if (isMaskActive()) {
        const std::u32string text = displayOf(raw, m_promptChar);
        if (text != windowCharacters()) {
            setWindowText(maskBaseText(text).GetString());
            normaliseCaret();
        }
        if (getSafeHwnd() && GetFocus() == getSafeHwnd())
            setCaret(start);
    }
    return TRUE;
}

std::u32string CMaskBase::displayOf(const std::u32string& raw, char32_t fill) const
{
    std::u32string text;
    size_t next = 0;
    for (int32_t p = 0; p < m_displayLength; ++p) {
        if (m_pattern.isFixed(p))
            text.push_back(m_pattern.at(p).maskChar);
        else
            text.push_back(next < raw.size() ? raw[next++] : fill);
    }
    return text;
}

std::u32string CMaskBase::unmaskedOf(const std::u32string& display) const
{
    std::u32string raw;
    const auto shown = static_cast<int32_t>(std::min<size_t>(display.size(), static_cast<size_t>(m_displayLength)));
    for (int32_t p = 0; p < shown; ++p) {
        if (!m_pattern.isEditable(p))
            continue;
        const char32_t ch = display[static_cast<size_t>(p)];
        raw.push_back(ch == m_promptChar ? U' ' : ch);
    }
    while (!raw.empty() && (raw.back() == U' ' || raw.back() == U'\t'))
        raw.pop_back();
    return raw;
}

std::u32string CMaskBase::conformed(const std::u32string& value) const
{
    // A value without the mask's literals (a list entry, typed elsewhere) is
    // a raw value: its characters are laid out, not overwritten by literals.
    for (int32_t p = 0; p < m_displayLength && static_cast<size_t>(p) < value.size(); ++p) {
        if (m_pattern.isFixed(p) && value[static_cast<size_t>(p)] != m_pattern.at(p).maskChar) {
            std::u32string raw = value;
            std::replace(raw.begin(), raw.end(), U' ', m_promptChar);
            return displayOf(raw, m_promptChar);
        }
    }
    std::u32string text = value.substr(0, static_cast<size_t>(m_displayLength));
    text.resize(static_cast<size_t>(m_displayLength), U' ');
    for (int32_t p = 0; p < m_displayLength; ++p) {
        char32_t& ch = text[static_cast<size_t>(p)];
        if (m_pattern.isFixed(p))
            ch = m_pattern.at(p).maskChar;
        else if (ch == U' ')
            ch = m_promptChar;
    }
    return text;
}

std::u32string CMaskBase::emptyDisplay() const
{
    return conformed(std::u32string());
}

char32_t CMaskBase::resetCharacter(int32_t p) const
{
    return m_pattern.isFixed(p) ? m_pattern.at(p).maskChar : m_promptChar;
}

void CMaskBase::getText(CString& value)
{
    getWindowText(value);
    if (isMaskActive())
        value = maskBaseText(displayOf(unmaskedOf(maskBaseCharacters(value)), U' '));
}

void CMaskBase::setText(const CString& value)
{
    if (!isMaskActive()) {
        setWindowText(value.GetString());
        return;
    }
    const std::u32string text = value.IsEmpty() ? emptyDisplay() : conformed(maskBaseCharacters(value));
    if (text != windowCharacters()) {
        setWindowText(maskBaseText(text).GetString());
        normaliseCaret();
    }
}

BOOL CMaskBase::restoreIfModified()
{
    if (!getModify())
        return FALSE;
    setText(m_savedText);
    setModify(FALSE);
    return TRUE;
}

void CMaskBase::onSetFocus()
{
    getText(m_savedText);
    setModify(FALSE);
    if (!isMaskActive())
        return;
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    if (end - start <= 1)
        setCaret(m_pattern.nextEditable(start));
}

std::u32string CMaskBase::windowCharacters()
{
    CString text;
    getWindowText(text);
    return maskBaseCharacters(text);
}

void CMaskBase::selection(int32_t& start, int32_t& end)
{
    CString text;
    getWindowText(text);
    int first = 0;
    int last = 0;
    getSel(first, last);
    start = charsInUnits(text.GetString(), std::max(first, 0));
    end = charsInUnits(text.GetString(), std::max(last, first));
}

void CMaskBase::select(int32_t start, int32_t end)
{
    CString text;
    getWindowText(text);
    setSel(unitsForChars(text.GetString(), start), unitsForChars(text.GetString(), end), FALSE);
}

void CMaskBase::setCaret(int32_t p)
{
    p = std::max(p, 0);
    if (p >= m_displayLength)
        select(m_displayLength, m_displayLength);
    else
        select(p, p + 1);
    m_activeEnd = p;
}

void CMaskBase::normaliseCaret()
{
    if (!getSafeHwnd())
        return;
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    if (start == end && start < m_displayLength)
        select(start, start + 1);
}

void CMaskBase::replaceCharacters(int32_t start, const std::u32string& replacement)
{
    select(start, start + static_cast<int32_t>(replacement.size()));
    const std::u16string units = MaskUnits(replacement);
    sendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(units.c_str()));
}
