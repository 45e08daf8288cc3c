/*
 * Moves floating-point values between the edits of a dialog and their variables, and refuses text
 * that is no number or lies out of range. Loading rounds the value and writes the text; saving
 * reads the text back. The range checks act only when saving and compare the value they are
 * handed, so they belong after the exchange that read it. Every refusal goes through one helper
 * that shows the message and then fails the exchange, so nothing after it runs.
 */
#include "designer/format/DecimalValueExchange.h"

#include "foundation/strings/NumberText.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

#include <cmath>
#include <memory>

namespace {

constexpr UINT enterNumberMessage = 61713;
constexpr UINT enterNumberBetweenMessage = 61715;
constexpr int exchangedCharacters = 32;
constexpr int32_t floatDecimals = 3;
constexpr int32_t doubleDecimals = 7;

// Ties round upward, also below zero: with 3 decimals 1.23456 becomes floor(1235.06) / 1000 =
// 1.235, and with 0 decimals -2.5 becomes floor(-2.0) = -2.
double roundedTo(double value, int32_t decimals)
{
    const double scale = IntegerPower(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
}

CString decimalText(double value, int32_t decimals, bool fixed)
{
    const std::unique_ptr<char16_t[]> text = FormatDouble(value, decimals, fixed, UserDecimalChar());
    return text ? CString(text.get()).Left(exchangedCharacters) : CString();
}

[[noreturn]] void refuseDecimal(CDataExchange* exchange, const CString& message, UINT style)
{
    // The box comes before Fail, because Fail leaves by an exception.
    MessageBoxW(exchange->m_pDlgWnd ? exchange->m_pDlgWnd->m_hWnd : nullptr, message.GetString(), nullptr, style);
    exchange->Fail();
}

} // namespace

double IntegerPower(double x, int32_t n)
{
    // Widened before the sign is turned, since the smallest int32_t has no positive counterpart in
    // 32 bits.
    uint64_t exponent = n < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
    double result = 1.0;
    double base = x;
    // For 10 to the power 3 (binary 11) the result goes 1, 10, 1000 while the base goes 10, 100,
    // 10000; a power of 0 skips the loop and gives 1.
    while (exponent) {
        if (exponent & 1)
            result *= base;
        base *= base;
        exponent >>= 1;
    }
    return n < 0 ? 1.0 / result : result;
}

void ExchangeRoundedNumber(CDataExchange* exchange, int id, double& value, int32_t decimals, int fixedFormat)
{
    HWND control = exchange->PrepareCtrl(id);
    // Loading changes only the edit; the value keeps its unrounded digits until a save reads the
    // shown text.
    if (!exchange->m_bSaveAndValidate) {
        ::SetWindowTextW(control, decimalText(roundedTo(value, decimals), decimals, fixedFormat != 0).GetString());
        return;
    }
    const CString text = CString(ControlText(control)).Left(exchangedCharacters);
    int16_t valid = 0;
    const double read = StringToDouble(text.GetString(), UserDecimalChar(), &valid);
    if (!valid || !std::isfinite(read)) {
        CString message;
        message.LoadString(enterNumberMessage);
        refuseDecimal(exchange, message, MB_OK | MB_ICONEXCLAMATION);
    }
    value = decimals == floatDecimals ? static_cast<double>(static_cast<float>(read)) : read;
}

void ExchangeRoundedFloat(CDataExchange* exchange, int id, float& value, int fixedFormat)
{
    double exchanged = value;
    ExchangeRoundedNumber(exchange, id, exchanged, floatDecimals, fixedFormat);
    value = static_cast<float>(exchanged);
}

void ExchangeRoundedDouble(CDataExchange* exchange, int id, double& value, int fixedFormat)
{
    ExchangeRoundedNumber(exchange, id, value, doubleDecimals, fixedFormat);
}

void FailNumberRange(double minimum, double maximum, int32_t decimals, CDataExchange* exchange)
{
    CString message;
    AfxFormatString2(message, enterNumberBetweenMessage,
        decimalText(roundedTo(minimum, decimals), decimals, false).GetString(),
        decimalText(roundedTo(maximum, decimals), decimals, false).GetString());
    refuseDecimal(exchange, message, MB_OK | MB_ICONEXCLAMATION);
}

void CheckFloatRange(CDataExchange* exchange, float value, float minimum, float maximum)
{
    if (exchange->m_bSaveAndValidate && (value < minimum || value > maximum))
        FailNumberRange(minimum, maximum, floatDecimals, exchange);
}

void CheckDoubleRange(CDataExchange* exchange, double value, double minimum, double maximum)
{
    if (exchange->m_bSaveAndValidate && (value < minimum || value > maximum))
        FailNumberRange(minimum, maximum, doubleDecimals, exchange);
}
