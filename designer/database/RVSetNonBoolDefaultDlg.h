#pragma once
// The base of the default values dialogs of every type but boolean
// (template 16765): the browse table and field, the browse values, ">",
// ">>", "<" and "<<" between them and the default values, and the limit
// box. Its members supply the value entry, the limits and the checks.
#include "designer/database/RVFieldComboBox.h"
#include "designer/database/RVSetDefaultValueDlg.h"
#include "designer/database/RVTableComboBox.h"

#include <memory>
#include <vector>

class RVSetNonBoolDefaultDlg : public RVSetDefaultValueDlg {
    DECLARE_DYNAMIC(RVSetNonBoolDefaultDlg)
public:
    static constexpr UINT TemplateId = 16765;
    static constexpr int TableCombo = 17150;
    static constexpr int FieldCombo = 17148;
    static constexpr int BrowseList = 17510;
    static constexpr int AddButton = 17345;
    static constexpr int AddAllButton = 17346;
    static constexpr int RemoveButton = 17347;
    static constexpr int RemoveAllButton = 17348;
    static constexpr int LimitCheck = 17273;
    static constexpr int MinimumLabel = 17294;
    static constexpr int MaximumLabel = 17295;
    static constexpr UINT NothingAddedMessage = 17209;
    static constexpr UINT LoseValuesQuestion = 17565;

    RVSetNonBoolDefaultDlg(CWnd* parent, RVDefaultValueRequest& request);

    // The browse values' texts, in list order.
    std::vector<CString> browseTexts() const;
    // The field whose values are browsed, or none.
    RDFieldDefinition* browseField() const { return m_browseField; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void initControls() override;
    void updateButtons() override;
    void lockIfNotEditable() override;
    bool acceptValues() override;

    // The member's value entry as a new value (with messages); none when
    // it is refused.
    virtual std::unique_ptr<CPromptValueData> entryValue() = 0;
    // A browse value that may be added without messages.
    virtual bool isValueAllowed(const CPromptValueData& value) = 0;
    virtual bool validateLimits() = 0;
    virtual void showTypeControls() = 0;
    virtual void enableLimitControls(bool on) = 0;
    virtual void onLimitOptionChanged(bool) { }
    // The browse value shown in the value entry (none: the entry cleared).
    virtual void showBrowseValue(const CPromptValueData* value) = 0;

    bool limitChecked() const;
    void addValue(std::unique_ptr<CPromptValueData> value);

private:
    void initBrowseCombos();
    RDFieldDefinition* givenBrowseField() const;
    void onTableChanged();
    void onFieldChanged();
    void readBrowseValues();
    void fillBrowseList();
    void onAdd();
    void onAddAll();
    void onRemove(bool all);
    void returnValueToBrowseList(std::unique_ptr<CPromptValueData> value);
    void showSelectedBrowseValue();

    RVTableComboBox m_tableCombo;
    RVFieldComboBox m_fieldCombo;
    RDFieldDefinition* m_browseField = nullptr;
    std::vector<std::unique_ptr<CPromptValueData>> m_browseValues;
};
