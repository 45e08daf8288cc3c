#pragma once
// An entry of the formula workshop's examples list: the example's title,
// shown and sorted, and the formula text it stands for.
#include "fields/lists/VFieldListItem.h"

class VFormulaExampleListItem : public VDialogListItem {
    DECLARE_DYNAMIC(VFormulaExampleListItem)
public:
    VFormulaExampleListItem(const CString& title, const CString& formulaText)
        : VDialogListItem(title), m_formulaText(formulaText)
    {
    }

    const CString& getFormulaText() const { return m_formulaText; }

private:
    CString m_formulaText;
};
