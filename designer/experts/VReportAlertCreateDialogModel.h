#pragma once
// The values and rules of the "Create Alert" dialog (or "Edit Alert" for an
// existing alert): name, message, enabled flag and working texts of the
// condition and message formulas, the OK rule, the name check against the
// list, and the command OK builds. The formulas are edited in the formula
// workshop through a replaceable runner; without one a run answers "not
// run", leaving the formula as it was.
#include "commands/parameters/RDAlertEditing.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSCommand;
class RDReportAlert;
class RDReportDocument;
class VReportAlertListDialogModel;

// What the workshop edits: one formula of the alert, as its text.
struct AlertFormulaWorkshopRequest {
    // 12 the condition, 13 the message formula.
    int32_t kind = 0;
    // The formula's name: the alert's name as typed with "_ac" or "_mf".
    CString formulaName;
    CString text;
    uint32_t syntax = 0;
    // The alert's name as typed, the alert (none when creating) and the
    // enabled box.
    CString alertName;
    RDReportAlert* alert = nullptr;
    bool enabled = true;
    // The other formula of the alert, which this one may refer to.
    CString linkedText;
};

class VReportAlertCreateDialogModel {
public:
    static constexpr uint32_t CreateCaption = 16867;
    static constexpr uint32_t EditCaption = 16977;
    static constexpr int32_t ConditionKind = 12;
    static constexpr int32_t MessageKind = 13;
    static constexpr int32_t MaximumTextLength = 255;

    // True when the user accepted the workshop; the request then holds the
    // new text and syntax.
    using WorkshopRunner = bool (*)(AlertFormulaWorkshopRequest& request);
    // Installs the workshop (none: every run answers "not run"); returns the
    // one before.
    static WorkshopRunner setWorkshopRunner(WorkshopRunner runner);

    // `alert` null: a new alert.
    VReportAlertCreateDialogModel(VReportAlertListDialogModel& list, RDReportDocument& document, RDReportAlert* alert);

    bool isEditing() const { return m_alert != nullptr; }
    uint32_t getCaptionId() const { return isEditing() ? EditCaption : CreateCaption; }

    const CString& getName() const { return m_name; }
    void setName(const CString& name) { m_name = name.Left(MaximumTextLength); }
    const CString& getMessage() const { return m_message; }
    void setMessage(const CString& message) { m_message = message.Left(MaximumTextLength); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool hasCondition() const { return m_hasCondition; }
    bool hasMessageFormula() const { return m_hasMessage; }
    bool isConditionEdited() const { return m_conditionEdited; }
    bool isMessageEdited() const { return m_messageEdited; }

    // A name, and a condition unless the alert is switched off.
    bool canConfirm() const;
    // Passes for the alert's own name exactly; refuses a name the list
    // holds (any capitals).
    bool checkName() const;
    // The workshop on the condition or the message formula: false when the
    // name check refuses (the workshop is not opened) or the user did not
    // accept it.
    bool editCondition();
    bool editMessageFormula();
    // OK: the name checked, then the command that adds or changes the
    // alert (the caller's); none when the name is refused.
    CSCommand* buildCommand();
    bool isAccepted() const { return m_accepted; }

private:
    bool runWorkshop(int32_t kind, CString& text, uint32_t& syntax, const CString& linkedText);
    static bool hasText(const CString& text);

    VReportAlertListDialogModel& m_list;
    RDReportDocument& m_document;
    RDReportAlert* m_alert;
    CString m_name;
    CString m_message;
    bool m_enabled = true;
    RDAlertSettings m_original;
    CString m_conditionText;
    uint32_t m_conditionSyntax = 0;
    CString m_messageText;
    uint32_t m_messageSyntax = 0;
    bool m_conditionEdited = false;
    bool m_messageEdited = false;
    bool m_hasCondition = false;
    bool m_hasMessage = false;
    bool m_accepted = false;
};
