/*
 * Moves lengths between twips in a dialog's members and text in its controls, in the direction
 * given by m_bSaveAndValidate. Loading formats the number; saving parses it, and a refusal shows a
 * message and leaves through Fail. A range check belongs right after the ExchangeTwips of the same
 * edit, because Fail returns the focus to the control prepared last.
 */
#include "designer/format/TwipsEditExchange.h"

#include "foundation/strings/NumberText.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr UINT enterNumberId = 61713;
constexpr UINT enterNumberBetweenId = 61715;
constexpr UINT inchLabelId = 16831;
constexpr UINT centimetreLabelId = 16832;

// The message comes first because Fail leaves by an exception. Callers rely on that and have no
// return after a refusal.
[[noreturn]] void refuseTwips(CDataExchange* exchange, const CString& message)
{
    MessageBoxW(exchange->m_pDlgWnd ? exchange->m_pDlgWnd->m_hWnd : nullptr, message.GetString(), nullptr,
                MB_OK | MB_ICONEXCLAMATION);
    exchange->Fail();
}

bool isTwipsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

} // namespace

int32_t GetMeasurementUnit()
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    return settings ? settings->getMeasurementUnit() : VDefaultFieldFormatSettings::InchUnit;
}

int32_t TwipsPerMeasurementUnit(int32_t unit)
{
    return unit == VDefaultFieldFormatSettings::InchUnit ? 1440 : 567;
}

CString TwipsToUnitText(int32_t twips, int32_t unit)
{
    // Two decimals are coarser than a twip: 100 twips are 0.069 inches, shown as 0.07, which reads
    // back as 101.
    const std::unique_ptr<char16_t[]> text =
        FormatDouble(static_cast<double>(twips) / TwipsPerMeasurementUnit(unit), 2, true, UserDecimalChar());
    return text ? CString(text.get()) : CString();
}

bool UnitTextToTwips(const CString& text, int32_t unit, int32_t& twips)
{
    // Works on a copy so that trailing blanks can be cut off; leading ones are left to
    // StringToDouble.
    std::u16string units(text.GetString(), static_cast<size_t>(text.GetLength()));
    while (!units.empty() && isTwipsBlank(units.back()))
        units.pop_back();
    int16_t valid = 0;
    const double value = StringToDouble(units.c_str(), UserDecimalChar(), &valid);
    const double scaled = value * TwipsPerMeasurementUnit(unit);
    // The range is checked before the conversion to 32 bits, and `twips` stays untouched on
    // failure. 1.5 cm gives 850.5, which lround takes to 851.
    if (!valid || !std::isfinite(scaled) || std::fabs(scaled) > 2147483647.0)
        return false;
    twips = static_cast<int32_t>(std::lround(scaled));
    return true;
}

void ExchangeTwips(CDataExchange* exchange, int id, int32_t& twips)
{
    HWND control = exchange->PrepareCtrl(id);
    const int32_t unit = GetMeasurementUnit();
    if (!exchange->m_bSaveAndValidate) {
        SetWindowTextW(control, TwipsToUnitText(twips, unit).GetString());
        return;
    }
    // Read into a local, so the member keeps its old value when the text is refused.
    int32_t read = 0;
    if (!UnitTextToTwips(CString(ControlText(control)), unit, read)) {
        CString message;
        message.LoadString(enterNumberId);
        refuseTwips(exchange, message);
    }
    twips = read;
}

void ValidateTwipsRange(CDataExchange* exchange, int32_t value, int32_t minimum, int32_t maximum)
{
    // Both limits are allowed values, and the comparison is made in twips, not on the rounded
    // texts.
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    const int32_t unit = GetMeasurementUnit();
    CString message;
    AfxFormatString2(message, enterNumberBetweenId, TwipsToUnitText(minimum, unit).GetString(),
                     TwipsToUnitText(maximum, unit).GetString());
    refuseTwips(exchange, message);
}

void ShowMeasureUnitLabel(CDataExchange* exchange, int id)
{
    if (exchange->m_bSaveAndValidate)
        return;
    HWND label = exchange->PrepareCtrl(id);
    CString text;
    text.LoadString(GetMeasurementUnit() == VDefaultFieldFormatSettings::InchUnit ? inchLabelId
                                                                                   : centimetreLabelId);
    SetWindowTextW(label, text.GetString());
}
