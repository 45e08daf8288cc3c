#pragma once
// A question asked item by item: Yes, Yes to All, No and Cancel when it is
// one of several items, Yes and No (in the places of No and Cancel) when
// it is the only one.
#include "platform/mfc/core/CString.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class MultipleYesNoDialog : public CSDialog {
    DECLARE_DYNAMIC(MultipleYesNoDialog)
public:
    static constexpr UINT Template = 111;
    static constexpr int MessageText = 1028;
    static constexpr int YesButton = 1029;
    static constexpr int YesToAllButton = 1030;
    static constexpr int NoButton = 1031;
    static constexpr int CancelButton = 1032;
    // What doModal answers.
    static constexpr int Yes = 6;
    static constexpr int YesToAll = 5;
    static constexpr int No = 7;
    static constexpr int Cancel = 2;

    MultipleYesNoDialog(const CString& caption, const CString& message, uint16_t severalItems, CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    RECT placeOf(int button);
    void moveTo(int button, const RECT& rect);

    CString m_caption;
    CString m_message;
    uint16_t m_severalItems;
};
