/*
 * Turns a formula's custom function call into editable argument rows and back into call text.
 * Opening reads the call from the formula's compiler attachment; after that selectFunction
 * rebuilds the rows, choose and the enter methods put bindings into them, and apply checks the
 * rows, builds the text and runs the command that writes it. Two flags steer this: m_modified
 * tells apply that there may be something to write, m_bindingsChanged tells rememberBindings that
 * the rows are worth keeping. The current function and the formula are held by use counts that the
 * destructor gives back.
 */
#include "designer/formula/FormulaExpertModel.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "database/lists/RDNotUndoableCommand.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/FieldCollectOptions.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/expert/FLFormulaExpertInfo.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/MessageFormatter.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLCustomFunctionInfo.h"

#include <algorithm>
#include <new>

namespace {

CString expertString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

// Null stays null, so an unbound row is copied as an unbound row and the positions in a copied
// list still match the arguments.
std::unique_ptr<FormulaExpertBinding> cloneOf(const FormulaExpertBinding* binding)
{
    return std::unique_ptr<FormulaExpertBinding>(binding ? binding->clone() : nullptr);
}

CString bindingFormulaText(const FormulaExpertBinding& binding, uint32_t syntax)
{
    CString text;
    binding.getFormulaText(text, syntax);
    return text;
}

} // namespace

// The formula's present text and syntax count as already applied, so apply runs no command when
// the built call comes out the same.
FormulaExpertModel::FormulaExpertModel(RDFieldManager& manager, RDReportDocument& document,
    RDFormulaFieldDefinition& formula)
    : m_manager(manager), m_document(document), m_formula(formula), m_appliedText(formula.getFormulaText()),
      m_appliedSyntax(formula.getSyntax())
{
    // Taken before openFromFormula, which reads the attachment that compiling leaves on the
    // formula.
    m_formula.addUse();
    collectFields();
    openFromFormula();
}

FormulaExpertModel::~FormulaExpertModel()
{
    // Bindings go while the function and the formula are still held. Left to the member
    // destructors they would go after this body, and so after both releases.
    m_rows.clear();
    m_remembered.clear();
    if (m_function)
        m_function->releaseUse();
    m_formula.releaseUse();
}

// Needs a current function. A report function F has the key "F"; the same name read under
// repository key R has "R|F", so the two do not share an entry in m_remembered.
std::u16string FormulaExpertModel::currentKey() const
{
    const CString key = m_repositoryKey.IsEmpty() ? m_function->getName()
                                                  : m_repositoryKey + u"|" + m_function->getName();
    return std::u16string(key.GetString(), static_cast<size_t>(key.GetLength()));
}

bool FormulaExpertModel::CanExpressFormula(RDFormulaFieldDefinition* formula)
{
    if (!formula)
        return false;
    if (formula->getFormulaText().IsEmpty())
        return true;
    // The use is held just for the look at the attachment; the answer is kept as a bool, so
    // nothing of the attachment is needed after the release.
    formula->addUse();
    const bool expressed = dynamic_cast<FLFormulaExpertInfo*>(formula->getCompilerAttachment()) != nullptr;
    formula->releaseUse();
    return expressed;
}

// Fills m_fields in the order the choosers show: database fields first, then whatever the item
// list adds that is not there yet.
void FormulaExpertModel::collectFields()
{
    // Everything a constant may stand beside: memo and blob fields (left
    // out per argument below), constant formulas, parameters and group
    // names. A block that cannot be listed leaves constants alone.
    FieldCollectOptions options;
    options.includeMemoAndBlobFields = 1;
    options.allowConstantFormulas = 1;
    options.includeParameters = 1;
    options.includeGroupNames = 1;
    // The fields of the report's tables first: the item list holds only
    // those of a database tree, which the expert is not given.
    for (int32_t i = 0; i < m_manager.getNDatabaseFields(); ++i) {
        if (RDFieldDefinition* field = m_manager.getDatabaseField(i))
            m_fields.push_back(field);
    }
    CSObArray items;
    RDFieldItemLists lists(m_manager, nullptr);
    // On failure the database fields gathered above stay in m_fields. The error is cleared because
    // opening the expert goes on without the list.
    if (lists.fillReportFieldItemList(items, options) != 0) {
        ClearCurrentError();
        return;
    }
    for (int32_t i = 0; i < items.getSize(); ++i) {
        auto* item = dynamic_cast<VFieldListItem*>(items.getAt(i));
        RDFieldDefinition* field = item && item->isFieldLike() ? item->getFieldDefinition(false) : nullptr;
        // The edited formula is left out, since a call that takes its own formula as an argument
        // would refer to itself. The search keeps a database field that the list also holds from
        // being offered twice.
        if (field && field != static_cast<RDFieldDefinitionInterface*>(&m_formula)
            && std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end())
            m_fields.push_back(field);
    }
    items.deleteAll();
}

// Leaves the model without a function when the attachment is no expert call or its function is of
// another class; the rows are then empty until selectFunction is called.
void FormulaExpertModel::openFromFormula()
{
    const auto* info = dynamic_cast<FLFormulaExpertInfo*>(m_formula.getCompilerAttachment());
    auto* function = info ? dynamic_cast<RDCustomFunctionFieldDefinition*>(info->getCustomFunction()) : nullptr;
    if (!function)
        return;
    // Must come first: it builds the rows and fills them with optional or default values, which
    // the loop below replaces with the call's own bindings.
    selectFunction(function);
    const FormulaExpertBindingsArray& bindings = info->getBindings();
    // A call may hold fewer bindings than the function has arguments, because buildFormulaText
    // leaves out trailing optional ones. With three arguments and two bindings, rows 0 and 1 take
    // the call's and row 2 keeps what selectFunction gave it.
    for (size_t row = 0; row < m_rows.size() && static_cast<int32_t>(row) < bindings.getSize(); ++row) {
        std::unique_ptr<FormulaExpertBinding> binding = cloneOf(bindings.binding(static_cast<int32_t>(row)));
        // A value that is one of the argument's defaults is shown as that default.
        if (binding && binding->isValueBinding()) {
            // Both sides are written in syntax 0, whatever the formula's own syntax, so that equal
            // values give equal texts.
            const CString text = bindingFormulaText(*binding, 0);
            for (int32_t i = 0; i < m_rows[row].defaultValues.getSize(); ++i) {
                std::unique_ptr<FormulaExpertValue> value = defaultValue(m_rows[row], i);
                CString candidate;
                if (value)
                    value->getFormulaText(candidate, 0);
                if (value && candidate == text) {
                    binding = std::make_unique<FormulaExpertDefaultValueBinding>(std::move(value));
                    break;
                }
            }
        }
        m_rows[row].binding = std::move(binding);
    }
    // selectFunction marks the model modified when the formula has text, but showing the call it
    // already holds is no change.
    m_modified = false;
    m_bindingsChanged = false;
}

void FormulaExpertModel::rememberBindings()
{
    // Rows that were merely filled in are not stored; selecting the function again fills them the
    // same way.
    if (!m_function || !m_bindingsChanged)
        return;
    // Uses the key of the current function, so this has to run before m_function or
    // m_repositoryKey change. An older entry under that key is replaced as a whole.
    std::vector<std::unique_ptr<FormulaExpertBinding>>& remembered = m_remembered[currentKey()];
    remembered.clear();
    for (const Row& row : m_rows)
        remembered.push_back(cloneOf(row.binding.get()));
}

// Swaps the current function in a fixed order: store the old bindings, exchange the use counts,
// rebuild the rows, restore what was remembered under the new key, then fill the gaps.
void FormulaExpertModel::selectFunction(RDCustomFunctionFieldDefinition* function, const CString& repositoryKey)
{
    // Both parts are compared, as the same definition under another key is a different choice.
    // Choosing the current one again keeps its bindings and does not mark the model modified.
    if (function == m_function && repositoryKey == m_repositoryKey)
        return;
    rememberBindings();
    // The first function shown is no change; any later choice is.
    if (m_function || !m_rows.empty())
        m_modified = true;
    else if (function && !m_appliedText.IsEmpty())
        m_modified = true;
    // The new use is taken before the old one is given up, so a function selected again under
    // another key is not left without this use in between.
    if (function)
        function->addUse();
    if (m_function)
        m_function->releaseUse();
    m_function = function;
    // Without a function the key is emptied too, so isFromRepository cannot answer true for no
    // function.
    m_repositoryKey = function ? repositoryKey : CString();
    m_rows.clear();
    m_bindingsChanged = false;
    if (!m_function)
        return;
    const FLCustomFunctionInfo* info = m_function->getEffectiveFunctionInfo();
    const FLCustomFunctionArgMetaDataList& described = m_function->getProperties().arguments;
    // The declaration decides how many rows there are. The descriptions are matched by position
    // and may be fewer; rows past their end get no description and no default values.
    for (int32_t i = 0; info && i < info->getNArguments(); ++i) {
        Row& row = m_rows.emplace_back();
        row.name = info->getArgumentName(i);
        row.type = static_cast<FLValueType>(info->getArgumentType(i));
        row.typeTitle = GetValueTypeTitle(row.type);
        if (i < described.getSize()) {
            row.description = described.entry(i)->description;
            (void)row.defaultValues.copy(described.entry(i)->defaultValues);
        }
        if (const FLParseTreeNode* optional = info->getArgumentDefault(i))
            row.optionalValue = MakeFormulaExpertValueFromNode(optional);
    }
    const auto found = m_remembered.find(currentKey());
    if (found != m_remembered.end()) {
        // Both lengths bound the loop, so a remembered list of another length does no harm. Clones
        // are taken so that the stored list stays for the next return to this function.
        for (size_t row = 0; row < m_rows.size() && row < found->second.size(); ++row)
            m_rows[row].binding = cloneOf(found->second[row].get());
    }
    fillUnbound();
}

// Touches unbound rows alone, and leaves both change flags as they are. An optional value goes
// before the defaults: with optional value 5 and defaults 1 and 2 the row gets 5, without the
// optional value it gets 1. A row with neither stays unbound.
void FormulaExpertModel::fillUnbound()
{
    for (Row& row : m_rows) {
        if (row.binding)
            continue;
        if (row.optionalValue) {
            if (FormulaExpertValue* copy = row.optionalValue->clone())
                row.binding = std::make_unique<FormulaExpertOptionalValueBinding>(std::unique_ptr<FormulaExpertValue>(copy));
        } else if (std::unique_ptr<FormulaExpertValue> first = defaultValue(row, 0)) {
            row.binding = std::make_unique<FormulaExpertDefaultValueBinding>(std::move(first));
        }
    }
}

// Reads the default's text afresh as the argument's type at each call, so the caller owns the
// result. Null means an index out of range or a text that gave no value.
std::unique_ptr<FormulaExpertValue> FormulaExpertModel::defaultValue(const Row& row, int32_t index) const
{
    if (index < 0 || index >= row.defaultValues.getSize())
        return nullptr;
    return MakeFormulaExpertValueFromFormulaType(row.defaultValues.getAt(index), row.type);
}

CString FormulaExpertModel::getSummary() const
{
    if (!m_function)
        return CString();
    CString summary = m_function->getProperties().synopsis;
    // Folding to single line feeds first keeps existing pairs from becoming "\r\r\n": "a\r\nb\nc"
    // turns into "a\nb\nc" and then "a\r\nb\r\nc", the line ends a Windows edit control needs.
    summary.Replace(u"\r\n", u"\n");
    summary.Replace(u"\n", u"\r\n");
    return summary;
}

CString FormulaExpertModel::getReturnTypeText() const
{
    const FLCustomFunctionInfo* info = m_function ? m_function->getEffectiveFunctionInfo() : nullptr;
    return info ? GetValueTypeTitle(static_cast<FLValueType>(info->getReturnType())) : CString();
}

CString FormulaExpertModel::getValueText(size_t row) const
{
    if (row >= m_rows.size() || !m_rows[row].binding)
        return expertString(NoBindingText);
    CString text;
    m_rows[row].binding->getDisplayText(text);
    return text;
}

bool FormulaExpertModel::TakesField(FLValueType type, const RDFieldDefinition& field)
{
    // The test runs from the field's type to the argument's: the field must be usable where the
    // argument's type is expected.
    const FLValueType fieldType = GetFieldFormulaValueType(field);
    // Blob and picture fields have no formula value type.
    return fieldType != FLType::None && fieldType < FLType::Unknown && IsValueTypeCompatible(fieldType, type);
}

bool FormulaExpertModel::accepts(const Row& row, const RDFieldDefinition& field) const
{
    return TakesField(row.type, field);
}

std::vector<FormulaExpertModel::Choice> FormulaExpertModel::getChoices(size_t index) const
{
    std::vector<Choice> choices;
    if (index >= m_rows.size())
        return choices;
    const Row& row = m_rows[index];
    for (int32_t i = 0; i < row.defaultValues.getSize(); ++i) {
        // A default that gives no value is left out, but the others keep their place in
        // defaultValues as index. If the second of three fails, the entries carry 0 and 2, which
        // is what choose looks up.
        if (std::unique_ptr<FormulaExpertValue> value = defaultValue(row, i)) {
            CString text;
            value->getDisplayText(text);
            choices.push_back({ChoiceKind::DefaultValue, text, i, nullptr});
        }
    }
    for (RDFieldDefinition* field : m_fields) {
        if (!accepts(row, *field))
            continue;
        // Shown as its binding will show it.
        CString text;
        FormulaExpertFieldBinding(field).getDisplayText(text);
        choices.push_back({ChoiceKind::Field, text, -1, field});
    }
    if (row.optionalValue) {
        CString text;
        row.optionalValue->getDisplayText(text);
        choices.push_back({ChoiceKind::OptionalValue, expertString(OptionalValueText) + text, -1, nullptr});
    }
    if (row.type == FLType::Boolean) {
        for (const char16_t* word : {u"True", u"False"}) {
            bool offered = false;
            // A word already listed as a default is not repeated, whatever its case: a default
            // "true" leaves just "False" to add here.
            for (int32_t i = 0; i < row.defaultValues.getSize(); ++i)
                offered = offered || row.defaultValues.getAt(i).CompareNoCase(word) == 0;
            if (!offered)
                choices.push_back({ChoiceKind::BooleanWord, word, -1, nullptr});
        }
    } else if (row.type == FLType::Number || row.type == FLType::Currency || row.type == FLType::String) {
        // These three types are tested first so that they get the typed entry and do not reach the
        // dialog branch below.
        choices.push_back({ChoiceKind::EnterConstant, expertString(EnterConstantText), -1, nullptr});
    } else if (IsSimpleValueType(row.type) || IsRangeValueType(row.type) || IsArrayValueType(row.type)) {
        choices.push_back({ChoiceKind::EnterConstantDialog, expertString(EnterConstantDialogText), -1, nullptr});
    }
    choices.push_back({ChoiceKind::OtherField, expertString(ChooseOtherFieldText), -1, nullptr});
    return choices;
}

// Marks both flags along with the change. Code that fills or restores rows writes the binding
// directly instead, so that it does not count as an edit.
void FormulaExpertModel::setBinding(size_t row, std::unique_ptr<FormulaExpertBinding> binding)
{
    if (row >= m_rows.size())
        return;
    m_rows[row].binding = std::move(binding);
    m_modified = true;
    m_bindingsChanged = true;
}

void FormulaExpertModel::choose(size_t index, const Choice& choice)
{
    if (index >= m_rows.size())
        return;
    const Row& row = m_rows[index];
    switch (choice.kind) {
    case ChoiceKind::DefaultValue:
        // When the default gives no value the row keeps the binding it had.
        if (std::unique_ptr<FormulaExpertValue> value = defaultValue(row, choice.index))
            setBinding(index, std::make_unique<FormulaExpertDefaultValueBinding>(std::move(value)));
        break;
    case ChoiceKind::Field:
        if (choice.field)
            setBinding(index, std::make_unique<FormulaExpertFieldBinding>(choice.field));
        break;
    case ChoiceKind::OptionalValue:
        // Cloned, because the row needs its own optional value again for resetValues and for later
        // choosers.
        if (FormulaExpertValue* copy = row.optionalValue ? row.optionalValue->clone() : nullptr)
            setBinding(index,
                std::make_unique<FormulaExpertOptionalValueBinding>(std::unique_ptr<FormulaExpertValue>(copy)));
        break;
    case ChoiceKind::BooleanWord:
        (void)enterText(index, choice.text);
        break;
    // These need more input first; the result comes in later through enterText, enterValue or
    // chooseOtherField.
    case ChoiceKind::EnterConstant:
    case ChoiceKind::EnterConstantDialog:
    case ChoiceKind::OtherField:
        break;
    }
}

void FormulaExpertModel::enterValue(size_t index, std::unique_ptr<FormulaExpertValue> value)
{
    if (index < m_rows.size() && value)
        setBinding(index, std::make_unique<FormulaExpertEnteredValueBinding>(std::move(value)));
}

const FormulaExpertValue* FormulaExpertModel::getEnteredValue(size_t index) const
{
    if (index >= m_rows.size())
        return nullptr;
    const auto* entered = dynamic_cast<const FormulaExpertEnteredValueBinding*>(m_rows[index].binding.get());
    return entered ? entered->getValue() : nullptr;
}

CString FormulaExpertModel::getEnterValueCaption(size_t index) const
{
    if (index >= m_rows.size())
        return CString();
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(EnterValueCaption,
        {m_rows[index].name.GetString(), m_rows[index].typeTitle.GetString()});
    // Falls back to the bare argument name when the message cannot be formed.
    return text ? CString(text.get()) : m_rows[index].name;
}

void FormulaExpertModel::chooseOtherField(size_t index, RDFieldDefinition* field)
{
    if (index >= m_rows.size() || !field || !accepts(m_rows[index], *field))
        return;
    // Once added, the field is offered to every row whose type takes it, also after another
    // function is selected.
    if (std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end())
        m_fields.push_back(field);
    setBinding(index, std::make_unique<FormulaExpertFieldBinding>(field));
}

uint32_t FormulaExpertModel::enterText(size_t index, const CString& text)
{
    if (index >= m_rows.size())
        return NumberMessage;
    // The text is read before anything is changed, so a text that gives no value leaves the row's
    // binding and the flags alone.
    std::unique_ptr<FormulaExpertValue> value = MakeFormulaExpertValueFromFormulaType(text, m_rows[index].type);
    if (!value)
        return NumberMessage;
    setBinding(index, std::make_unique<FormulaExpertEnteredValueBinding>(std::move(value)));
    return 0;
}

void FormulaExpertModel::resetValues()
{
    // All bindings are dropped first because fillUnbound skips rows that still have one.
    for (Row& row : m_rows)
        row.binding.reset();
    m_modified = true;
    m_bindingsChanged = true;
    fillUnbound();
}

// Checks the rows in order and writes the call without its trailing optional arguments. For
// arguments a, b and c with b and c optional, a value for a alone gives a call of one argument; a
// value for c while b is left at its optional value stops with OptionalOrderMessage.
CString FormulaExpertModel::buildFormulaText(uint32_t& message) const
{
    message = 0;
    if (!m_function) {
        // A condition formula may be left empty.
        if (m_formula.getUseKind() != 0)
            return CString();
        message = SelectFunctionMessage;
        return CString();
    }
    FLFormulaExpertInfo call(m_function);
    bool optionalStarted = false;
    for (const Row& row : m_rows) {
        // An unbound argument that has an optional value counts as left out, just like one bound
        // to that value.
        if (!row.binding) {
            if (!row.optionalValue) {
                message = RequiredValuesMessage;
                return CString();
            }
            optionalStarted = true;
            continue;
        }
        if (row.binding->isOptionalValue()) {
            optionalStarted = true;
            continue;
        }
        // Arguments go by position, so a value after a left-out argument would land in the wrong
        // place.
        if (optionalStarted) {
            message = OptionalOrderMessage;
            return CString();
        }
        // The call gets clones, so building the text leaves the rows as they are.
        if (!call.getBindings().add(row.binding->clone())) {
            message = RequiredValuesMessage;
            return CString();
        }
    }
    CString text;
    call.buildCallText(text, m_formula.getSyntax());
    return text;
}

// A return of 0 alone does not mean the formula was written: the caller must look at message as
// well. On a stop or a failure m_modified stays true, so the call can be tried again.
uint32_t FormulaExpertModel::apply(uint32_t& message)
{
    message = 0;
    if (!m_modified)
        return 0;
    // Built and checked before the repository function is loaded, because that step cannot be
    // undone and must not happen for a call that is incomplete.
    const CString text = buildFormulaText(message);
    if (message)
        return 0;
    if (isFromRepository()) {
        if (const uint32_t status = addRepositoryFunction())
            return status;
    }
    const uint32_t syntax = m_formula.getSyntax();
    // The syntax is compared too, since the same text under another syntax is still a change to
    // the formula.
    if (syntax == m_appliedSyntax && text == m_appliedText) {
        m_modified = false;
        return 0;
    }
    auto* command = new (std::nothrow) RDChangeFormulaTextCommand(&m_document, &m_formula, text, syntax);
    if (!command)
        return ReportError(Status::MemoryFull);
    // The expert's own change is told to the views even while it keeps
    // the others from them.
    const uint16_t suppressed = m_document.getSuppressViewUpdates();
    m_document.setSuppressViewUpdates(0);
    const uint32_t status = m_document.executeCommand(command);
    // Put back before the status is looked at, so a failed command does not leave the views
    // switched on.
    m_document.setSuppressViewUpdates(suppressed);
    if (status)
        return status;
    m_modified = false;
    m_appliedText = text;
    m_appliedSyntax = syntax;
    return 0;
}

uint32_t FormulaExpertModel::addRepositoryFunction()
{
    FLRepositoryConnection connection(m_document.getRepositoryObject());
    RDCustomFunctionFieldDefinition* added = nullptr;
    if (const uint32_t status = connection.loadCustomFunction(m_manager, m_repositoryKey, m_function->getName(), added,
            false))
        return status;
    // The report's function from now on, with the bindings given.
    std::vector<std::unique_ptr<FormulaExpertBinding>> bindings;
    // Copied before selectFunction, which clears the rows.
    for (const Row& row : m_rows)
        bindings.push_back(cloneOf(row.binding.get()));
    // Selected without a repository key, so isFromRepository is false from here on and a later
    // apply does not load the function again.
    selectFunction(added);
    // The user's bindings replace whatever selectFunction restored or filled in for a report
    // function of that name.
    for (size_t row = 0; row < m_rows.size() && row < bindings.size(); ++row)
        m_rows[row].binding = std::move(bindings[row]);
    // The rows were written past setBinding, so the flag is set here; without it they would not be
    // remembered under the report function's key.
    m_bindingsChanged = true;
    m_document.SetModifiedFlag(TRUE);
    auto* ended = new (std::nothrow) RDNotUndoableCommand(&m_document);
    return ended ? m_document.executeCommand(ended) : ReportError(Status::MemoryFull);
}
