#pragma once
// What the Options page of the group options sheets edits: a customised
// group name, made from an existing field ("ToText ({F})") or by a formula
// the user writes, and the group's two page-layout switches, which the
// sheet's callers read after OK (they belong to the group area pair, not to
// the options). The name formula lives in the report's field manager; the
// working record of the sheet holds it while the sheet runs.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CWnd;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDGroupOptions;
class VFieldListItem;

class RVGroupOptionsPageModel {
public:
    // The formula a group name is made in, and its use.
    static constexpr const char16_t* NameFormulaName = u"Group Name Formula";
    static constexpr uint32_t NameFormulaUseKind = 9;
    static constexpr int32_t ExistingFieldChoice = 0;
    static constexpr int32_t FormulaChoice = 1;

    // Presets customise and choice from the working record's name kind.
    void setup(RDGroupOptions* record, RDFieldManager* fieldManager);
    RDGroupOptions* getRecord() const { return m_record; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }

    // The name block is disabled (and customising cleared) for a specified
    // order, whose named groups name the groups.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The cross-tab sheet shows no page-layout switches.
    void setLayoutShown(bool shown) { m_layoutShown = shown; }
    bool isLayoutShown() const { return m_layoutShown; }

    void setCustomise(bool on) { m_customise = on; }
    bool getCustomise() const { return m_customise; }
    void setChoice(int32_t choice) { m_choice = choice == FormulaChoice ? FormulaChoice : ExistingFieldChoice; }
    int32_t getChoice() const { return m_choice; }
    // The field that names the group; none until the page chose one.
    void chooseField(VFieldListItem* item) { m_field = item; }
    VFieldListItem* getField() const { return m_field; }
    // The formula name of the field the working record is named from (kind
    // 1: its formula's text without "ToText ({" and "})"); empty otherwise.
    CString namingFieldFormulaName() const;

    // Which controls the state enables.
    bool radiosEnabled() const { return m_enabled && m_customise; }
    bool comboEnabled() const { return radiosEnabled() && m_choice == ExistingFieldChoice; }
    bool formulaButtonEnabled() const { return radiosEnabled() && m_choice == FormulaChoice; }

    // The formula button: the workshop on the working record's name
    // formula, made first when there is none; after OK the record is named
    // by it. False when the formula cannot be made.
    bool editNameFormula(CWnd* owner);

    bool repeatHeader = false;
    bool keepTogether = false;

    // Writes the group name settings; false when a formula cannot be made.
    bool applyTo(RDGroupOptions& record);

private:
    RDFormulaFieldDefinition* nameFormula() const;
    RDFormulaFieldDefinition* makeNameFormula() const;

    RDGroupOptions* m_record = nullptr;
    RDFieldManager* m_fieldManager = nullptr;
    bool m_enabled = true;
    bool m_layoutShown = true;
    bool m_customise = false;
    int32_t m_choice = ExistingFieldChoice;
    VFieldListItem* m_field = nullptr;
};
