#include "formula/functions/strings/FLCharacterCodes.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/strings/FLFormulaCodePage.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/text/CodePoints.h"
#include "platform/nls/CodePages.h"

namespace {

constexpr int32_t LargestCharacterCode = 65535;
constexpr int32_t LargestCodePoint = 0x10FFFF;

// Room for the bytes of one code point in any code page offered.
constexpr int MaxCharacterBytes = 8;

} // namespace

CString CharacterOfCode(uint32_t code, UINT codePage)
{
    char bytes[2];
    int length = 0;
    const auto high = static_cast<BYTE>(code >> 8);
    const auto low = static_cast<BYTE>(code & 0xFF);
    if (high != 0 && IsDBCSLeadByteEx(codePage, high))
        bytes[length++] = static_cast<char>(high);
    bytes[length++] = static_cast<char>(low);
    char16_t text[4];
    const int units = MultiByteToWideChar(codePage, 0, bytes, length, text, 4);
    return CString(text, units);
}

uint32_t CodeOfCharacter(const CString& text, UINT codePage)
{
    if (text.IsEmpty())
        return 0;
    const auto units = static_cast<int>(NextCodePoint(text.GetString()) - text.GetString());
    char bytes[MaxCharacterBytes];
    const int length = WideCharToMultiByte(codePage, 0, text.GetString(), units, bytes, MaxCharacterBytes, nullptr,
                                           nullptr);
    if (length <= 0)
        return 0;
    const auto first = static_cast<BYTE>(bytes[0]);
    if (length >= 2 && IsDBCSLeadByteEx(codePage, first))
        return first * 256u + static_cast<BYTE>(bytes[1]);
    return first;
}

uint16_t ChrFunction(FLFunctionCall& call)
{
    int32_t code = 0;
    if (!call.getWholeNumber(1, code) || code < 0 || code > LargestCharacterCode)
        return call.raiseError(FormulaError::NumericOverflow);
    if (code == 0)
        return call.returnString(CString());
    return call.returnString(CharacterOfCode(static_cast<uint32_t>(code), GetFormulaCodePage()));
}

uint16_t ChrWFunction(FLFunctionCall& call)
{
    int32_t codePoint = 0;
    if (!call.getWholeNumber(1, codePoint) || codePoint < 0 || codePoint > LargestCodePoint)
        return call.raiseError(FormulaError::NumericOverflow);
    CSString text;
    if (codePoint != 0)
        CodePointToString(text, static_cast<uint32_t>(codePoint));
    return call.returnString(text);
}

uint16_t AscFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    return call.returnNumber(CodeOfCharacter(text, GetFormulaCodePage()) * 100.0);
}

uint16_t AscWFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    return call.returnNumber(text.IsEmpty() ? 0.0 : CodePointAt(text, 0) * 100.0);
}
