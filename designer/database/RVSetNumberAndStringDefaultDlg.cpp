/*
 * Supplies the value entry, limits and checks for number and string parameters, which share one
 * dialog template. m_limits holds the working state: a range for numbers, a length range and an
 * edit mask for strings. It is shown by limitsToControls, read back by controlsToLimits, and
 * copied to the request by writeBackRequest. The checks work from m_limits rather than from the
 * limit edits, so validateLimits has to run before them. For strings, a mask and the length limits
 * exclude each other, which onLimitOptionChanged enforces whenever the mask or the box changes.
 */
#include "designer/database/RVSetNumberAndStringDefaultDlg.h"

#include "designer/database/PromptValueText.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/masks/MaskMessageIds.h"
#include "widgets/masks/VMaskValidate.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(RVSetNumberAndStringDefaultDlg, RVSetNonBoolDefaultDlg)

namespace {

constexpr UINT numberStringRangeBox = 17246;
constexpr UINT numberStringMinimumValue = 17244;
constexpr UINT numberStringMaximumValue = 17245;
constexpr UINT numberStringLengthBox = 17241;
constexpr UINT numberStringMinimumLength = 17242;
constexpr UINT numberStringMaximumLength = 17243;

CString numberStringText(UINT id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

// Gives 2.5 as "2.50". The decimal point follows the C locale, as does strtod in
// numberStringReadDouble, so the text written here can be read back there.
CString numberStringTwoDecimals(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return CString::FromUtf8(buffer);
}

// Takes the text only if all of it is one finite number; `value` is left alone otherwise. "12x"
// fails on the rest after the number, "1e999" on ERANGE, and "inf" or "nan", which strtod accepts,
// on the isfinite test.
bool numberStringReadDouble(const CString& text, double& value)
{
    const std::string bytes = text.ToUtf8();
    if (bytes.empty())
        return false;
    // strtod does not reset errno on success, so an older ERANGE would otherwise refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(bytes.c_str(), &end);
    if (end == bytes.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

} // namespace

RVSetNumberAndStringDefaultDlg::RVSetNumberAndStringDefaultDlg(CWnd* parent, RVDefaultValueRequest& request)
    : RVSetNonBoolDefaultDlg(parent, request),
      m_limits(request.valueType, request.rangeLimit, request.minimum, request.maximum, request.editMask)
{
    (void)CMaskBase::setMessageIds(StandardMaskMessageIds());
}

// The mask and the limits go into their controls before the base class runs, because its
// initControls calls onLimitOptionChanged, which reads the mask edit back into m_limits. With the
// edit still empty, the request's mask would be lost.
void RVSetNumberAndStringDefaultDlg::initControls()
{
    for (const int id : {1102, 1103, 1104, 1105, 1106, 1107})
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
    // The mask controls are shown for strings only, and the captions of the limit box and its two
    // edits speak of lengths or of values to match.
    const bool string = m_limits.isString();
    ::ShowWindow(GetDlgItem(MaskLabel), string ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(MaskEdit), string ? SW_SHOW : SW_HIDE);
    ::SetWindowTextW(GetDlgItem(MaskEdit), m_limits.m_editMask.GetString());
    ::SetWindowTextW(GetDlgItem(LimitCheck),
        numberStringText(string ? numberStringLengthBox : numberStringRangeBox).GetString());
    ::SetWindowTextW(GetDlgItem(MinimumLabel),
        numberStringText(string ? numberStringMinimumLength : numberStringMinimumValue).GetString());
    ::SetWindowTextW(GetDlgItem(MaximumLabel),
        numberStringText(string ? numberStringMaximumLength : numberStringMaximumValue).GetString());
    limitsToControls();
    RVSetNonBoolDefaultDlg::initControls();
}

void RVSetNumberAndStringDefaultDlg::limitsToControls()
{
    if (!m_limits.isString()) {
        ::SetWindowTextW(GetDlgItem(MinimumEdit), numberStringTwoDecimals(m_limits.m_minimum).GetString());
        ::SetWindowTextW(GetDlgItem(MaximumEdit), numberStringTwoDecimals(m_limits.m_maximum).GetString());
        return;
    }
    ::SetWindowTextW(GetDlgItem(MinimumEdit), CString::FromUtf8(std::to_string(m_limits.m_minimumLength)).GetString());
    ::SetWindowTextW(GetDlgItem(MaximumEdit), CString::FromUtf8(std::to_string(m_limits.m_maximumLength)).GetString());
}

// Both limit texts are read even when the limit box is off. On false m_limits may be partly
// updated: the box and the mask are already stored, and the maximum is not read once the minimum
// has failed. Callers must therefore not use the limits until a later call succeeds.
bool RVSetNumberAndStringDefaultDlg::controlsToLimits()
{
    m_limits.m_rangeLimit = limitChecked() ? 1 : 0;
    if (m_limits.isString())
        m_limits.m_editMask = CString(ControlText(GetDlgItem(MaskEdit)));
    const CString minimum(ControlText(GetDlgItem(MinimumEdit)));
    const CString maximum(ControlText(GetDlgItem(MaximumEdit)));
    if (m_limits.isString())
        return RVNumberStringLimits::readLength(minimum, m_limits.m_minimumLength)
            && RVNumberStringLimits::readLength(maximum, m_limits.m_maximumLength);
    return numberStringReadDouble(minimum, m_limits.m_minimum) && numberStringReadDouble(maximum, m_limits.m_maximum);
}

void RVSetNumberAndStringDefaultDlg::focusSelected(int id)
{
    ::SetFocus(GetDlgItem(id));
    ::SendMessageW(GetDlgItem(id), EM_SETSEL, 0, -1);
}

// Text that cannot be read is refused with only the focus moved. Limits that can be read are then
// judged by validate, which gives 0 when they are fine or else the string id of the message; the
// focus goes to the mask edit for the password mask message and to the minimum for others.
bool RVSetNumberAndStringDefaultDlg::validateLimits()
{
    if (!controlsToLimits()) {
        focusSelected(MinimumEdit);
        return false;
    }
    const UINT message = m_limits.validate(m_request.parameterType);
    if (!message)
        return true;
    (void)ask(message, MB_OK | MB_ICONEXCLAMATION);
    focusSelected(message == RVNumberStringLimits::PasswordMaskMessage ? MaskEdit : MinimumEdit);
    return false;
}

bool RVSetNumberAndStringDefaultDlg::isWithinLimits(const CPromptValueData& value)
{
    return m_limits.isWithinLimits(value.getValueText());
}

// Builds a new validator from m_limits for each text. With `messages` false nothing is shown, as
// isValueAllowed needs when many values are tried in turn.
bool RVSetNumberAndStringDefaultDlg::checkText(const CString& text, bool messages)
{
    VMaskValidate validator;
    validator.setFieldValueType(m_limits.m_valueType);
    if (m_limits.isString())
        (void)validator.setMask(m_limits.m_editMask);
    // Strict when either a limit or a mask is set; the limits passed next are lengths for a string
    // and values for a number.
    validator.m_strict = m_limits.m_rangeLimit || !m_limits.m_editMask.IsEmpty() ? TRUE : FALSE;
    validator.m_minValue = m_limits.isString() ? m_limits.m_minimumLength : m_limits.m_minimum;
    validator.m_maxValue = m_limits.isString() ? m_limits.m_maximumLength : m_limits.m_maximum;
    int position = 0;
    CString message;
    if (validator.validate(text, &position, &message))
        return true;
    if (messages) {
        // The validator's message appears under the dialog's own caption, and the one character at
        // the reported position is then selected: position 2 selects from 2 to 3.
        const CString caption = GetWindowText();
        MessageBoxW(m_hWnd, message.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(ValueEntry));
        ::SendMessageW(GetDlgItem(ValueEntry), EM_SETSEL, static_cast<WPARAM>(position), position + 1);
    }
    return false;
}

std::unique_ptr<CPromptValueData> RVSetNumberAndStringDefaultDlg::entryValue()
{
    CString text(ControlText(GetDlgItem(ValueEntry)));
    // The mask checks the text as typed, position by position; the value is
    // kept without the prompts of the optional positions left unfilled.
    if (!checkText(text, true))
        return nullptr;
    if (m_limits.isString() && !text.IsEmpty())
        TrimMaskPrompt(text, m_limits.m_editMask);
    // Numbers have a further check on their decimals; its message is completed with the count that
    // checkDecimals hands back.
    if (!m_limits.isString()) {
        int32_t decimals = 0;
        if (const UINT message = m_limits.checkDecimals(text, decimals)) {
            (void)ask(message, MB_OK | MB_ICONEXCLAMATION, CString::FromUtf8(std::to_string(decimals)));
            ::SetFocus(GetDlgItem(ValueEntry));
            return nullptr;
        }
    }
    const auto type = static_cast<uint32_t>(m_limits.m_valueType);
    (void)NormaliseValueText(m_limits.m_valueType, text);
    // With nothrow, a failed allocation of the object gives null, which onAdd treats like a
    // refused entry. The focus returns to the entry either way, ready for the next value.
    std::unique_ptr<CPromptValueData> value(new (std::nothrow) CPromptValueData(text, CString(), type));
    ::SetFocus(GetDlgItem(ValueEntry));
    return value;
}

// Without a limit and without a string mask every value passes and no validator is built.
// Otherwise the text has to pass both the validator and the limits, so a masked string is checked
// even with the limit box off.
bool RVSetNumberAndStringDefaultDlg::isValueAllowed(const CPromptValueData& value)
{
    if ((!m_limits.isString() || m_limits.m_editMask.IsEmpty()) && !limitChecked())
        return true;
    return checkText(value.getValueText(), false) && m_limits.isWithinLimits(value.getValueText());
}

void RVSetNumberAndStringDefaultDlg::showTypeControls()
{
    for (const int id : {MinimumEdit, MaximumEdit, ValueEntry})
        ::ShowWindow(GetDlgItem(id), SW_SHOW);
}

// The length limits stay disabled while a string has a mask, whatever `on` says, and so do both
// kinds of limits when the parameter is locked.
void RVSetNumberAndStringDefaultDlg::enableLimitControls(bool on)
{
    const bool usable = on && (!m_limits.isString() || m_limits.m_editMask.IsEmpty());
    for (const int id : {MinimumEdit, MaximumEdit, MinimumLabel, MaximumLabel})
        enable(id, usable && m_model.isEditable());
}

// Numbers only need the limit box enabled or not. For strings the mask is read afresh, and a mask
// that is not empty clears and disables the limit box and puts the display combo box on its first
// entry. `on` may date from before the box was cleared, hence the test of `masked` with it below.
void RVSetNumberAndStringDefaultDlg::onLimitOptionChanged(bool on)
{
    if (!m_limits.isString()) {
        enable(LimitCheck, m_model.isEditable());
        return;
    }
    m_limits.m_editMask = CString(ControlText(GetDlgItem(MaskEdit)));
    const bool masked = !m_limits.m_editMask.IsEmpty();
    if (masked) {
        ::SendMessageW(GetDlgItem(LimitCheck), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessageW(GetDlgItem(DisplayCombo), CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the model has to be set here to agree with the
        // combo box.
        m_model.m_display = 0;
    }
    enable(LimitCheck, !masked && m_model.isEditable());
    enable(DisplayCombo, !masked && m_model.isEditable());
    enableLimitControls(on && !masked);
    updateButtons();
}

// Without a browse value the entry is cleared only when there is no edit mask; with one, its text
// is left as it is.
void RVSetNumberAndStringDefaultDlg::showBrowseValue(const CPromptValueData* value)
{
    if (value || m_limits.m_editMask.IsEmpty())
        ::SetWindowTextW(GetDlgItem(ValueEntry), value ? value->getValueText().GetString() : u"");
}

void RVSetNumberAndStringDefaultDlg::lockIfNotEditable()
{
    RVSetNonBoolDefaultDlg::lockIfNotEditable();
    if (m_model.isEditable())
        return;
    for (const int id : {MinimumEdit, MaximumEdit, MaskEdit, ValueEntry})
        enable(id, false);
}

// Copies the limits as controlsToLimits last stored them; limit texts typed after that are not
// picked up. acceptValues reads them through validateLimits, so this belongs after it has
// succeeded.
void RVSetNumberAndStringDefaultDlg::writeBackRequest()
{
    m_request.editMask = m_limits.m_editMask;
    m_request.rangeLimit = m_limits.m_rangeLimit;
    m_request.minimum = m_limits.minimumOut();
    m_request.maximum = m_limits.maximumOut();
}

BOOL RVSetNumberAndStringDefaultDlg::OnCmdMsg(UINT id, int code)
{
    // Each change of the mask text settles the limit box and display choice again. A locked
    // parameter skips this, so that its options are not altered, and the notification goes on to
    // the base class.
    if (static_cast<int>(id) == MaskEdit && code == EN_CHANGE && m_model.isEditable()) {
        onLimitOptionChanged(limitChecked());
        return TRUE;
    }
    return RVSetNonBoolDefaultDlg::OnCmdMsg(id, code);
}
