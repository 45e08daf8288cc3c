#pragma once
// What the running total expert edits: the running total's name, the field
// it summarizes and how (with the second field or N of the operations that
// take one), when a record is counted into it (evaluate) and when it starts
// again (reset). The fields offered, the operation list and the rules that
// enable OK live here; the dialog shows them.
#include "designer/experts/VSummaryDialogModel.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CWnd;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDGroupAreaPair;
class RDReportDefinition;
class RDRTotalConditionRef;
class RDRunningTotalFieldDefinition;
class RDEditRunningTotalCommand;
class RDNewRunningTotalCommand;
struct RunningTotalDialogRequest;

class VRTotalEditDialogModel {
public:
    // The operation names are this + the operation code.
    static constexpr UINT FirstOperationName = 22130;
    static constexpr UINT PLabelText = 17436;
    static constexpr UINT NLabelText = 17437;
    static constexpr UINT WithLabelText = 17438;
    static constexpr int32_t MaxNameLength = 255;
    // The use kind of a running total's condition formula.
    static constexpr uint32_t ConditionFormulaUseKind = 8;

    // The rows whose field a ">" button sets.
    enum FieldRow : int32_t { SummarizedRow, SecondRow, ResetRow, EvaluateRow };

    struct Condition {
        // Reset: 0 never; evaluate: 0 for each record; both: 1 on change of
        // field, 2 on change of group, 3 use a formula.
        uint32_t kind = 0;
        RDFieldDefinition* field = nullptr;
        RDGroupAreaPair* group = nullptr;
        RDFormulaFieldDefinition* formula = nullptr;
    };

    VRTotalEditDialogModel(RDReportDefinition& definition, bool edit, bool fieldFixed,
        RDFieldDefinition* summarizedField);
    ~VRTotalEditDialogModel();
    VRTotalEditDialogModel(const VRTotalEditDialogModel&) = delete;
    VRTotalEditDialogModel& operator=(const VRTotalEditDialogModel&) = delete;

    // An existing running total's values, for an edit.
    void loadFrom(const RDRunningTotalFieldDefinition& runningTotal);
    // The values a designer request opens the expert with, and the
    // expert's choices written back into it (its percentage flag carried).
    void loadFrom(const RunningTotalDialogRequest& request);
    void writeTo(RunningTotalDialogRequest& request) const;
    // The offered fields, the operation list, and a new running total's
    // default name and operation; 0 or the field lists' status.
    uint32_t prepare();

    // "RTotal" and the first number no running total's name has.
    CString defaultName() const;
    // Whether the field tree offers the field.
    static bool isOffered(const RDFieldDefinition& field);
    // Whether `field` may fill the row.
    static bool passesRowTest(FieldRow row, const RDFieldDefinition& field);

    const CSObArray& getFieldItems() const { return m_fieldItems; }
    // The operation names of the list and the code of each.
    const std::vector<CString>& getOperationNames() const { return m_operationNames; }
    int32_t codeAt(int32_t index) const;
    int32_t indexOf(int32_t code) const;
    int32_t operationIndex() const { return indexOf(operation); }
    // The group names of the report, outermost first.
    std::vector<CString> groupNames() const;

    // A field chosen in the tree for a row: false (nothing changed) when
    // it fails the row's test. Choosing the field to summarize refills the
    // operation list and takes its default.
    bool chooseField(FieldRow row, RDFieldDefinition* field);
    // An operation chosen from the list (by the user: the second field is
    // cleared and N set for it).
    void chooseOperation(int32_t index, bool byUser);
    // A reset or evaluate kind chosen; kind 2 takes the first group when
    // none is chosen yet.
    void chooseResetKind(uint32_t kind) { chooseKind(reset, kind); }
    void chooseEvaluateKind(uint32_t kind) { chooseKind(evaluate, kind); }
    void chooseGroup(Condition& condition, int32_t index);
    // The condition's formula (a new unnamed one of use kind 8 when it has
    // none) through the formula workshop; a new one the workshop leaves
    // with Cancel goes again. False when none could be made.
    bool editConditionFormula(Condition& condition, CWnd* owner);
    // Whether the condition's formula uses variables.
    static bool formulaHasVariables(const Condition& condition);
    // The formula refused: emptied while something uses it, else deleted.
    void discardFormula(Condition& condition);

    // What the operation shows: 0 nothing, else the label's string id, with
    // the second-field row (10 to 12) or the N box.
    UINT extraLabel() const;
    bool showsSecondField() const;
    bool showsNEdit() const;
    bool isNValid() const;
    bool isOkEnabled() const;
    // OK: false for a new running total whose name another has (the name
    // is then cleared); else the parts of the conditions their kinds do
    // not use are cleared.
    bool accept();

    // The conditions as the commands take them (owned by the caller).
    RDRTotalConditionRef* makeCondition(const Condition& condition) const;
    // The running total's making or change, one undoable command (owned by
    // the caller); the change is none when nothing changed.
    RDNewRunningTotalCommand* buildNewCommand() const;
    RDEditRunningTotalCommand* buildEditCommand() const;
    bool isChanged() const;

    bool isEdit() const { return m_edit; }
    bool isFieldFixed() const { return m_fieldFixed; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    RDReportDefinition& getDefinition() const { return m_definition; }

    CString name;
    RDFieldDefinition* summarizedField = nullptr;
    RDFieldDefinition* secondField = nullptr;
    int32_t operation = 0;
    Condition reset;
    Condition evaluate;
    int32_t selectedItem = -1;
    int16_t nValue = 0;
    // Carried from the caller back to it unchanged.
    int16_t carried = 0;

private:
    void fillOperations();
    void chooseKind(Condition& condition, uint32_t kind);
    static bool conditionComplete(const Condition& condition);
    static void clearUnused(Condition& condition);

    RDReportDefinition& m_definition;
    RDFieldManager* m_fieldManager;
    bool m_edit;
    bool m_fieldFixed;
    // The tables the database items stand on outlive the items.
    ReportFieldListTables m_tables;
    VSummaryFieldItemList m_fieldItems;
    std::vector<CString> m_operationNames;
    std::vector<int32_t> m_operationCodes;
    const RDRunningTotalFieldDefinition* m_loaded = nullptr;
};
