#pragma once
// What the formula expert edits: a report formula written as one call of a
// custom function, each argument bound to a report field, a typed
// constant, one of the argument's default values or its optional value.
// The rows are the current function's arguments; bindings are remembered
// per function while the model lives, so that going back to a function
// finds them again. Applying writes the call's text into the formula
// through one undoable command.
#include "formula/expert/FormulaExpertBinding.h"
#include "formula/types/FLValueType.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RDCustomFunctionFieldDefinition;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportDocument;

class FormulaExpertModel {
public:
    static constexpr uint32_t TitleText = 25919;
    static constexpr uint32_t NameHeader = 25847;
    static constexpr uint32_t TypeHeader = 25848;
    static constexpr uint32_t DescriptionHeader = 25849;
    static constexpr uint32_t ValueHeader = 25850;
    static constexpr uint32_t NoBindingText = 25851;
    static constexpr uint32_t OptionalValueText = 25852;
    static constexpr uint32_t EnterConstantText = 25853;
    static constexpr uint32_t EnterConstantDialogText = 25854;
    static constexpr uint32_t ChooseOtherFieldText = 25855;
    static constexpr uint32_t EnterValueCaption = 25860;
    static constexpr uint32_t RequiredValuesMessage = 25856;
    static constexpr uint32_t AddToReportQuestion = 25857;
    static constexpr uint32_t SelectFunctionMessage = 25858;
    static constexpr uint32_t OptionalOrderMessage = 18160;
    static constexpr uint32_t NumberMessage = 17164;
    static constexpr uint32_t SaveQuestion = 18043;

    struct Row {
        CString name;
        FLValueType type = 0;
        CString typeTitle;
        CString description;
        CSStringArray defaultValues;
        // The argument's optional value, when its declaration gives one.
        std::unique_ptr<FormulaExpertValue> optionalValue;
        std::unique_ptr<FormulaExpertBinding> binding;
    };

    // EnterConstantDialog: a constant of a date, time, range or array type,
    // entered in the Supply Value dialog; OtherField: a report field that
    // the list does not offer, chosen in the Choose Field dialog.
    enum class ChoiceKind { DefaultValue, Field, OptionalValue, BooleanWord, EnterConstant, EnterConstantDialog,
        OtherField };
    // An entry of a Value cell's chooser; `index` is the default value's,
    // `field` the field's.
    struct Choice {
        ChoiceKind kind;
        CString text;
        int32_t index = -1;
        RDFieldDefinition* field = nullptr;
    };

    // Holds `formula` in use (so that it is compiled) while the model lives;
    // when it already is a call the expert can show, that function and its
    // bindings are the model's.
    FormulaExpertModel(RDFieldManager& manager, RDReportDocument& document, RDFormulaFieldDefinition& formula);
    ~FormulaExpertModel();
    FormulaExpertModel(const FormulaExpertModel&) = delete;
    FormulaExpertModel& operator=(const FormulaExpertModel&) = delete;

    // Whether the expert can show `formula`: an empty text, or a call of a
    // custom function whose arguments are constants or fields.
    static bool CanExpressFormula(RDFormulaFieldDefinition* formula);

    // Makes `function` (none: no function) the current one. The bindings of
    // the one it replaces are remembered under its key when they changed;
    // those remembered under the new key come back, and every row still
    // unbound takes the argument's optional value or its first default.
    // A function of the repository of `repositoryKey` (read, not in the
    // report; it must outlive its selection) is remembered under the key
    // and "|" before its name, so that it keeps bindings of its own beside
    // a report function of the same name.
    void selectFunction(RDCustomFunctionFieldDefinition* function, const CString& repositoryKey = CString());
    RDCustomFunctionFieldDefinition* getFunction() const { return m_function; }
    // Whether applying first adds the function to the report (which cannot
    // be undone: the caller asks 25857 first).
    bool isFromRepository() const { return !m_repositoryKey.IsEmpty(); }
    const std::vector<Row>& getRows() const { return m_rows; }
    CString getSummary() const;
    CString getReturnTypeText() const;
    // The Value cell's text: the binding's, or "Select Field or Enter Value".
    CString getValueText(size_t row) const;

    // The chooser's entries for a row, in the order it shows them.
    std::vector<Choice> getChoices(size_t row) const;
    // Binds the row as the entry says (EnterConstant binds nothing).
    void choose(size_t row, const Choice& choice);
    // Binds the row to `text` read as a value of its type; 0, or the id of
    // the message that says what a value of the type looks like.
    [[nodiscard]] uint32_t enterText(size_t row, const CString& text);
    // Binds the row to `value`, entered in the Supply Value dialog (none:
    // nothing changes).
    void enterValue(size_t row, std::unique_ptr<FormulaExpertValue> value);
    // The row's entered constant, for the Supply Value dialog to start from;
    // none when the row holds no entered value.
    const FormulaExpertValue* getEnteredValue(size_t row) const;
    // "Enter value for NAME (TYPE)".
    CString getEnterValueCaption(size_t row) const;
    // Binds the row to `field` (one the row's argument takes), adding it to
    // the fields the Value cells offer when they did not.
    void chooseOtherField(size_t row, RDFieldDefinition* field);
    // Whether an argument of `type` takes `field`.
    static bool TakesField(FLValueType type, const RDFieldDefinition& field);
    // Every row loses its binding, then takes its optional value or first
    // default again.
    void resetValues();

    // The call's text in the formula's syntax; `message` is 0, or the id of
    // what stops it (25858 without a function, 25856 an unbound required
    // argument, 18160 a value after an optional one).
    CString buildFormulaText(uint32_t& message) const;
    // Writes the built text into the formula through one command when
    // anything changed and the text differs from the last one applied. A
    // repository function is first loaded into the report (the history
    // ends there) and becomes the current one with the same bindings.
    // 0, or the command's status; `message` as buildFormulaText's (nothing
    // is run then).
    [[nodiscard]] uint32_t apply(uint32_t& message);
    bool isModified() const { return m_modified; }
    RDFormulaFieldDefinition& getFormula() const { return m_formula; }
    RDFieldManager& getManager() const { return m_manager; }
    // The fields a Value cell may offer, in the list's order.
    const std::vector<RDFieldDefinition*>& getFields() const { return m_fields; }

private:
    void collectFields();
    void rememberBindings();
    void fillUnbound();
    void setBinding(size_t row, std::unique_ptr<FormulaExpertBinding> binding);
    std::unique_ptr<FormulaExpertValue> defaultValue(const Row& row, int32_t index) const;
    bool accepts(const Row& row, const RDFieldDefinition& field) const;
    void openFromFormula();
    std::u16string currentKey() const;
    [[nodiscard]] uint32_t addRepositoryFunction();

    RDFieldManager& m_manager;
    RDReportDocument& m_document;
    RDFormulaFieldDefinition& m_formula;
    RDCustomFunctionFieldDefinition* m_function = nullptr;
    CString m_repositoryKey;
    std::vector<Row> m_rows;
    std::vector<RDFieldDefinition*> m_fields;
    std::map<std::u16string, std::vector<std::unique_ptr<FormulaExpertBinding>>> m_remembered;
    bool m_modified = false;
    bool m_bindingsChanged = false;
    CString m_appliedText;
    uint32_t m_appliedSyntax = 0;
};
