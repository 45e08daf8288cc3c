#pragma once
// The model of the "Command Parameter" dialog (template 16915), which the
// SQL command dialog opens for each "{?name}" parameter of a command: the
// parameter's name, prompting text, value type and default value. The
// host's dialog shows the model and forwards its controls' notifications;
// headless, a caller drives it directly.
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <ctime>

class CSQLParameter {
public:
    static constexpr int32_t TemplateId = 16915;
    static constexpr int32_t NameControl = 1047;
    static constexpr int32_t PromptingTextControl = 1048;
    static constexpr int32_t ValueTypeControl = 1049;
    static constexpr int32_t DefaultValueControl = 1050;

    // The value-type list, in its order; the texts are 20555 to 20561.
    enum ValueType : int32_t { Boolean, Currency, Date, DateTime, Number, String, Time, ValueTypeCount };
    static constexpr uint32_t FirstValueTypeText = 20555;
    // "The parameter name already exists, please use another name." and its
    // caption.
    static constexpr uint32_t NameTakenText = 20412;
    static constexpr uint32_t NameTakenCaption = 20413;
    // "A parameter name cannot hold "{" or "}"." under the same caption.
    static constexpr uint32_t BracedNameText = 20415;

    // The clock the date defaults read; the current time unless a test sets
    // one.
    using Clock = std::time_t (*)();

    CSQLParameter();

    // The fields the caller fills before and reads after the dialog.
    CString m_name;
    CString m_promptingText;
    CString m_defaultValue;
    // Carried for the caller; the dialog never reads or changes it.
    uint16_t m_carried = 0;
    CSStringArray m_takenNames;
    int32_t m_valueType = String;

    // Fills the controls from the fields: the value-type list with its
    // texts, the current selection, OK enabled only with a name.
    void OnInitDialog();
    // The name control's text changed: the controls go into the fields and
    // OK follows whether there is a name.
    void onNameChanged(const CString& nameText);
    // The value-type list's selection changed: its default value replaces
    // the default value control's text and the focus goes there.
    void onValueTypeSelected(int32_t index);
    // OK pressed: a name holding a brace, or equal to a taken one (ignoring
    // case), is refused with a message box and the dialog stays open
    // (false); else the controls go into the fields and it closes (true).
    bool OnOK();
    // The text typed into one of the three edit controls.
    void setControlText(int32_t control, const CString& text);

    bool isOkEnabled() const { return m_okEnabled; }
    const CString& getControlText(int32_t control) const;
    int32_t getSelectedValueType() const { return m_selectedValueType; }
    const CString& getValueTypeText(int32_t index) const { return m_valueTypeTexts[index]; }
    int32_t getFocusControl() const { return m_focusControl; }

    // The default value a value type fills in: "True", the current date,
    // date and time or time in the user's locale, or empty.
    static CString defaultValueFor(int32_t valueType, std::time_t now);
    // Installs `clock` (none: the system's); returns the previous one.
    static Clock setClock(Clock clock);

private:
    void DoDataExchange();

    CString m_nameControl;
    CString m_promptingTextControl;
    CString m_defaultValueControl;
    CString m_valueTypeTexts[ValueTypeCount];
    int32_t m_selectedValueType = String;
    int32_t m_focusControl = NameControl;
    bool m_okEnabled = false;
};
