#pragma once
// The field name dialogs: the name of a new formula, parameter, running
// total, SQL expression or custom function, or the new name of one, checked
// against the report's fields of that kind before the dialog closes; the
// variant adds a second way out ("Use E&xpert" for a new formula, "Use
// E&xtractor" for a new custom function) besides "Use E&ditor".
#include "designer/formula/VFieldNameDialogModel.h"
#include "widgets/dialogs/CSDialog.h"

class RDFieldManager;

class VFieldNameDialog : public CSDialog {
    DECLARE_DYNAMIC(VFieldNameDialog)
public:
    static constexpr int NameEdit = 17385;

    // A new field.
    VFieldNameDialog(RDFieldManager& manager, int32_t kind, CWnd* parent);
    // A new name for the field called `oldName`.
    VFieldNameDialog(RDFieldManager& manager, int32_t kind, const CString& oldName, CWnd* parent);
    // A new field on another template.
    VFieldNameDialog(RDFieldManager& manager, int32_t kind, UINT templateId, CWnd* parent);

    // The name entered, after OK.
    const CString& getName() const { return m_name; }
    const VFieldNameDialogModel& model() const { return m_model; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // OK, and the variant's expert button, enabled while the name is not empty.
    virtual void updateButtons();

private:
    CString m_name;
    VFieldNameDialogModel m_model;
};

class VFieldNameWExpertDialog : public VFieldNameDialog {
    DECLARE_DYNAMIC(VFieldNameWExpertDialog)
public:
    static constexpr int ExpertButton = 17791;

    VFieldNameWExpertDialog(RDFieldManager& manager, int32_t kind, UINT templateId, CWnd* parent);

    // 1 when the dialog ended through the expert (or extractor) button.
    uint16_t getUseExpert() const { return m_useExpert; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void updateButtons() override;

private:
    uint16_t m_useExpert = 0;
};
