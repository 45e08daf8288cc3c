/*
 * Removes one enclosing brace pair, then one leading "@": "{@Amount}" becomes "@Amount", then
 * "Amount"; "{}" gives an empty name.
 */
#include "tools/lumora/formulas/FormulaNameOperand.h"

CString FormulaNameOperand(const std::string& text)
{
    CString name = CString::FromUtf8(text);
    if (name.GetLength() >= 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
        name = name.Mid(1, name.GetLength() - 2);
    if (!name.IsEmpty() && name[0] == u'@')
        name = name.Mid(1);
    return name;
}
