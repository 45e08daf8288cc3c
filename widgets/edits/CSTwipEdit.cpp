/*
 * Converts between twips and the shown unit around the decimal edit's setValue and getValue.
 */
#include "widgets/edits/CSTwipEdit.h"

IMPLEMENT_DYNAMIC(CSTwipEdit, CSFloatEdit)

void CSTwipEdit::setTwips(int twips, int decimals)
{
    setValue(twips / twipsPerUnit(), decimals);
}

BOOL CSTwipEdit::getTwips(int& twips)
{
    double value = 0.0;
    const BOOL read = getValue(value);
    // Adding 0.5 before the cast rounds: 1.27 cm is 720.09 twips and gives 720; an empty field's
    // 0.5 is cut to 0.
    twips = static_cast<int>(value * twipsPerUnit() + 0.5);
    return read;
}
