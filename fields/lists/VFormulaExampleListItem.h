#pragma once
// An entry of the formula workshop's examples list: the example's title,
// shown and sorted, and the formula text it stands for. The function and
// operator trees' items are such entries too: a caption, the text a
// double-click inserts (choosable only for leaves) and a help number.
#include "fields/lists/VFieldListItem.h"

class VFormulaExampleListItem : public VDialogListItem {
    DECLARE_DYNAMIC(VFormulaExampleListItem)
public:
    VFormulaExampleListItem(const CString& title, const CString& formulaText)
        : VDialogListItem(title), m_formulaText(formulaText)
    {
    }
    VFormulaExampleListItem(const CString& title, bool insertable, const CString& formulaText, uint32_t helpNumber)
        : VDialogListItem(title, insertable), m_formulaText(formulaText), m_helpNumber(helpNumber)
    {
    }

    const CString& getFormulaText() const { return m_formulaText; }
    uint32_t getHelpNumber() const { return m_helpNumber; }

private:
    CString m_formulaText;
    uint32_t m_helpNumber = 0;
};
