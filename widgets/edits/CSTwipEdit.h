#pragma once
// A decimal edit that shows a length kept in twips as inches (unit 2) or
// centimetres (any other unit): 1440 twips an inch, 567 a centimetre.
// Negative numbers are refused and the user's separator is used.
#include "widgets/edits/CSFloatEdit.h"

class CSTwipEdit : public CSFloatEdit {
    DECLARE_DYNAMIC(CSTwipEdit)
public:
    static constexpr int InchUnit = 2;

    CSTwipEdit() : CSFloatEdit(FALSE, TRUE) {}

    void setTwips(int twips, int decimals);
    // The value read back in twips, rounded; FALSE (and 0) for an empty field.
    BOOL getTwips(int& twips);

    // Set by the owner.
    int m_unit = InchUnit;

private:
    double twipsPerUnit() const { return m_unit == InchUnit ? 1440.0 : 567.0; }
};
