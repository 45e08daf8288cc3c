/*
 * Answers questions about names by combining the vocabulary tables with the system's character
 * classes and the loaded user functions. Whether a name is reserved and whether it is well formed
 * are separate tests, so "if" is a valid name and still a reserved one.
 */
#include "formula/names/FormulaReservedWords.h"

#include "formula/names/FormulaNameTables.h"
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"
#include "platform/nls/CharacterTypes.h"

namespace {

constexpr int MaxFormulaNameLength = 254;

WORD characterClass(char16_t c)
{
    WORD type = 0;
    const WCHAR text[1] = {c};
    // If the system call fails the class is 0, so the character counts as neither letter nor
    // digit.
    if (!GetStringTypeW(CT_CTYPE1, text, 1, &type))
        return 0;
    return type;
}

void appendWords(CString& text, const FLNameRow* table)
{
    for (const FLNameRow* row = table; row->name; ++row) {
        text += u' ';
        text += row->name;
    }
}

} // namespace

bool IsFormulaNameStart(char16_t c)
{
    return c == u'_' || (characterClass(c) & C1_ALPHA) != 0;
}

bool IsFormulaNamePart(char16_t c)
{
    return IsFormulaNameStart(c) || (characterClass(c) & C1_DIGIT) != 0;
}

bool IsReservedWord(const CString& name)
{
    // The tables of both syntaxes are searched whatever the formula's syntax, so "dim" is reserved
    // in the default syntax too.
    for (const FLNameRow* table : {FLCommonKeywords, FLBuiltInFunctionNames, FLDeclaratorNames, FLBasicKeywords,
                                   FLUnprefixedConstantNames, FLBasicAliasNames, FLBooleanNames}) {
        if (FindNameRow(table, name))
            return true;
    }
    return FormulaNamesEqual(name.GetString(), u"formula") || IsLoadedUserFunctionName(name);
}

bool IsValidFormulaName(const CString& name)
{
    const int length = name.GetLength();
    // The length is tested before name[0] is read. "a1" passes, but "1a" fails on its first
    // character.
    if (length == 0 || length > MaxFormulaNameLength || name == u"_" || !IsFormulaNameStart(name[0]))
        return false;
    for (int i = 1; i < length; ++i) {
        if (!IsFormulaNamePart(name[i]))
            return false;
    }
    return true;
}

void GetFormulaKeywordList(CString& text, uint32_t syntax)
{
    text.Empty();
    appendWords(text, FLCommonKeywords);
    appendWords(text, FLBooleanNames);
    appendWords(text, FLBuiltInFunctionNames);
    if (syntax == 1) {
        appendWords(text, FLBasicKeywords);
        appendWords(text, FLBasicAliasNames);
        text += u" formula";
    } else {
        appendWords(text, FLDeclaratorNames);
        appendWords(text, FLUnprefixedConstantNames);
    }
    // appendWords puts a space before each word, which leaves one at the front.
    text.TrimLeft();
}

CString GetFunctionNameById(uint32_t id)
{
    for (const FLNameRow* row = FLBuiltInFunctionNames; row->name; ++row) {
        if (row->code == id)
            return row->name;
    }
    return CString();
}
