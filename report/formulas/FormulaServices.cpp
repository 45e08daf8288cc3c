/*
 * Supplies the formula services in force while none are installed, and the defaults that installed
 * ones inherit. ScanFormulaFieldNames reads the text: the built-in compile checks the names it
 * collects against the field manager, and the built-in findFields turns them into holds.
 * compileFormula runs both, in that order, and derives flags, code bytes and value type from the
 * outcome. Renames bypass the scanner and replace text in the forms FieldReferenceForms builds.
 * GetFormulaServices chooses between g_installed and g_builtIn on each call.
 */
#include "report/formulas/FormulaServices.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaState.h"
#include "report/formulas/FormulaValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "platform/nls/CaseFolding.h"

#include <algorithm>
#include <new>
#include <utility>

FormulaFieldHold::FormulaFieldHold(RDFieldDefinitionInterface* field) : m_field(field)
{
    if (m_field)
        m_field->addHold();
}

// Delegates to the constructor above, so a copy adds its own hold and copying an empty hold adds
// none.
FormulaFieldHold::FormulaFieldHold(const FormulaFieldHold& other) : FormulaFieldHold(other.m_field) {}

FormulaFieldHold& FormulaFieldHold::operator=(const FormulaFieldHold& other)
{
    // The new hold is taken before the old one is given back, which happens when `copy` is
    // destroyed after the swap. Assigning a hold to itself therefore never drops the field's count
    // in between.
    FormulaFieldHold copy(other);
    std::swap(m_field, copy.m_field);
    return *this;
}

FormulaFieldHold::~FormulaFieldHold()
{
    if (m_field)
        m_field->releaseHold();
}

namespace {

constexpr uint32_t BasicSyntax = 1;

} // namespace

// Appends to `names` without clearing it, and on a failure leaves the names found so far. Whether
// a name exists in the report is not checked here.
FormulaCompileResult ScanFormulaFieldNames(const CString& text, uint32_t syntax, std::vector<FormulaFieldName>& names)
{
    const int32_t length = text.GetLength();
    int32_t position = 0;
    while (position < length) {
        const char16_t c = text.GetAt(position);
        const bool basic = syntax == BasicSyntax;
        // Tested before the quotes because in Basic syntax ' opens a comment, while in the other
        // syntax it opens a string. A single / is ordinary text, and the bound check keeps a / at
        // the very end from reading past the text.
        const bool comment = basic ? c == u'\'' : c == u'/' && position + 1 < length && text.GetAt(position + 1) == u'/';
        if (comment) {
            // Stops on the line break without consuming it. A comment that runs to the end of the
            // text is no error.
            while (position < length && text.GetAt(position) != u'\n' && text.GetAt(position) != u'\r')
                ++position;
            continue;
        }
        if (c == u'"' || (!basic && c == u'\'')) {
            const int32_t start = position++;
            bool closed = false;
            while (position < length) {
                if (text.GetAt(position) == c) {
                    // A doubled quote stays inside the literal. In "a""b" the quotes at 2 and 3
                    // are skipped as a pair and the one at 5 closes it, leaving position at 6. The
                    // other kind of quote has no effect here, since only `c` is compared.
                    if (position + 1 < length && text.GetAt(position + 1) == c) {
                        position += 2;
                        continue;
                    }
                    ++position;
                    closed = true;
                    break;
                }
                ++position;
            }
            // The failing range runs from the opening quote to the end of the text.
            if (!closed)
                return {c == u'"' ? FormulaStatus::MissingDoubleQuote : FormulaStatus::MissingSingleQuote,
                    static_cast<uint32_t>(start), static_cast<uint32_t>(length)};
            continue;
        }
        if (c == u'{') {
            // The name reaches to the next closing brace whatever lies between, so quotes and
            // comment marks inside braces are part of the name.
            const int32_t close = text.Find(u'}', position + 1);
            if (close < 0)
                return {FormulaStatus::MissingBrace, static_cast<uint32_t>(position), static_cast<uint32_t>(length)};
            // The name excludes the braces but the range includes them: {Orders.ID} at position 0
            // closes at 10, giving the nine characters Orders.ID with start 0 and end 11.
            names.push_back({text.Mid(position + 1, close - position - 1), static_cast<uint32_t>(position),
                static_cast<uint32_t>(close + 1)});
            position = close + 1;
            continue;
        }
        ++position;
    }
    return {};
}

namespace {

// Every occurrence of `pattern`, ignoring case, left to right; replaced
// text is not searched again.
CString replaceIgnoringCase(const CString& text, const CString& pattern, const CString& replacement)
{
    // `position` is the start of the text not yet copied and `at` the place being tested. The
    // pattern must not be empty, because a match of length 0 would never advance `at`; the forms
    // passed in hold at least a brace and one more character.
    CString result;
    const int32_t length = pattern.GetLength();
    int32_t position = 0;
    for (int32_t at = 0; at + length <= text.GetLength();) {
        if (NamesEqualIgnoringCase(text.Mid(at, length).view(), pattern.view())) {
            result += text.Mid(position, at - position) + replacement;
            at += length;
            position = at;
        } else {
            ++at;
        }
    }
    // Copies the tail after the last match, or the whole text when nothing matched or the pattern
    // is longer than the text.
    return result + text.Mid(position);
}

// Built-in engines: no variables to keep, nothing to store.
class BuiltInEngines final : public FormulaEngines {
public:
    FLFormulaVariableManager* getVariableManager() const override { return nullptr; }
    FLUserFunctionManager* getUserFunctionManager() const override { return nullptr; }
    uint32_t storeVariables(CSRecordArchive&) override { return 0; }
    // Variable records of a fuller formula language are skipped by the
    // interface's search for its end record.
    uint32_t loadVariables(CSRecordArchive&) override { return 0; }
    // The legacy variable manager's layout is the formula language's; it
    // cannot be skipped without knowing it.
    uint32_t loadLegacyVariables(CSArchive&) override { return ReportError(Status::NotImplemented); }
};

class BuiltInFormulaServices final : public FormulaServices {
public:
    FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager) override
    {
        std::vector<FormulaFieldName> names;
        // The whole text is scanned before a name is looked up, so an unclosed quote or brace wins
        // over an unknown field that stands earlier in the text.
        FormulaCompileResult result = ScanFormulaFieldNames(text, syntax, names);
        if (result.status)
            return result;
        for (const FormulaFieldName& name : names) {
            // With no manager the lookup finds nothing, so a text that names a field fails at its
            // first name, while one without names still compiles.
            if (!FindFieldByFormulaName(manager, name.name))
                return {FormulaStatus::UnknownFieldName, name.start, name.end};
        }
        return {};
    }

    // The fields the report has; none is made.
    uint32_t findFields(FLFormulaInterface*, const RDFieldManagerInterface* manager, const CString& text,
        uint32_t syntax, std::vector<FormulaFieldHold>& fields) override
    {
        fields.clear();
        std::vector<FormulaFieldName> names;
        if (uint32_t status = ScanFormulaFieldNames(text, syntax, names).status)
            return ReportError(status);
        for (const FormulaFieldName& name : names) {
            RDFieldDefinitionInterface* field = FindFieldByFormulaName(manager, name.name);
            // Duplicates are judged by the field and not by its spelling, so two names that differ
            // in case but find the same field give one hold.
            const auto same = [field](const FormulaFieldHold& held) { return held.get() == field; };
            if (field && std::none_of(fields.begin(), fields.end(), same))
                fields.emplace_back(field);
        }
        return 0;
    }

    std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface&, uint32_t, uint32_t& status) override
    {
        std::unique_ptr<FormulaEngines> engines(new (std::nothrow) BuiltInEngines);
        // The allocation does not throw; running out of memory shows as a null result together
        // with a status other than 0.
        status = engines ? 0 : ReportError(Status::MemoryFull);
        return engines;
    }

    FLFormulaState* createFormulaState(int32_t kind) override { return new (std::nothrow) FLFormulaState(kind); }
};

BuiltInFormulaServices g_builtIn;
// Not owned: the installed object must outlive its installation, since GetFormulaServices
// dereferences this pointer.
FormulaServices* g_installed = nullptr;

} // namespace

uint32_t FormulaServices::findField(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
    const CString& text, uint32_t syntax, FormulaFieldHold& field)
{
    // Emptied first, so neither a failure nor a text without a known field leaves the caller with
    // an earlier field.
    field = FormulaFieldHold();
    std::vector<FormulaFieldHold> fields;
    if (const uint32_t status = findFields(environment, manager, text, syntax, fields))
        return status;
    // The assignment takes a hold of its own before the vector and its holds go away at the end of
    // the method.
    if (!fields.empty())
        field = fields.front();
    return 0;
}

FormulaCompileResult FormulaServices::compileReplacementText(const RDFieldDefinitionInterface& formula,
    const CString& text, uint32_t syntax)
{
    return compile(text, syntax, formula.getFieldManagerInterface());
}

// Calls the virtual compile and findFields, so services that override only those two still get a
// full compilation from here. On failure `compilation` carries the result and otherwise its
// default values.
uint32_t FormulaServices::compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry entry,
    int32_t expectedType, FormulaCompilation& compilation)
{
    compilation = FormulaCompilation();
    const CString& text = formula.getFormulaText();
    const uint32_t syntax = formula.getSyntax();
    RDFieldManagerInterface* manager = formula.getFieldManagerInterface();
    compilation.result = compile(text, syntax, manager);
    if (compilation.result.status)
        return compilation.result.status;
    std::vector<FormulaFieldHold> found;
    if (uint32_t status = findFields(nullptr, manager, text, syntax, found)) {
        // findFields reports no position, so the failure is laid over the whole text.
        compilation.result = {status, 0, static_cast<uint32_t>(text.GetLength())};
        return status;
    }
    // Without an environment no field is made: the report keeps each one.
    for (const FormulaFieldHold& field : found)
        compilation.fields.push_back(field.get());
    for (RDFieldDefinitionInterface* field : compilation.fields) {
        // The order decides the flags, as each field sets those of the first branch that fits. A
        // summary or running total field is not counted as print-time data even if it is also
        // evaluated while printing.
        if (field->isSummaryField())
            compilation.usesSummaries = 1;
        else if (field->isRunningTotalField())
            compilation.usesRunningTotals = 1;
        else if (field->isWhilePrintingRecords()) {
            compilation.usesPrintTimeData = 1;
            compilation.refersToPrintTimeField = 1;
        } else if (field->isDatabaseField() || field->isWhileReadingRecords())
            compilation.usesRecordData = 1;
    }
    if (!text.IsEmpty()) {
        // Two bytes for each UTF-16 unit; the count leaves out the four length bytes in front,
        // hence the 4 + bytes reserved.
        const uint32_t bytes = static_cast<uint32_t>(text.GetLength()) * 2;
        compilation.hasCodeBuffer = true;
        compilation.code.reserve(4 + bytes);
        // Length and units are written low byte first on every platform: "AB" becomes 04 00 00 00
        // 41 00 42 00.
        for (int shift = 0; shift < 32; shift += 8)
            compilation.code.push_back(static_cast<uint8_t>(bytes >> shift));
        for (int32_t i = 0; i < text.GetLength(); ++i) {
            const char16_t unit = text.GetAt(i);
            compilation.code.push_back(static_cast<uint8_t>(unit));
            compilation.code.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    // Only the ExpectedType entry reads `expectedType`. A condition is boolean with length 2
    // whatever type the formula itself has.
    switch (entry) {
    case FormulaCompileEntry::ExpectedType:
        compilation.valueType = expectedType;
        compilation.valueLength = formula.getValueLength();
        break;
    case FormulaCompileEntry::Condition:
        compilation.valueType = RDFieldDefinitionInterface::BooleanType;
        compilation.valueLength = 2;
        break;
    case FormulaCompileEntry::FreeStanding:
        compilation.valueType = formula.getValueType();
        compilation.valueLength = formula.getValueLength();
        break;
    }
    return 0;
}

bool FormulaServices::renameFieldReferences(RDFieldDefinitionInterface& formula, const CString& oldName,
    const CString& newName, int32_t kind, CString& rewritten)
{
    CString oldForm;
    CString newForm;
    if (oldName == newName || !FieldReferenceForms(kind, oldName, newName, oldForm, newForm))
        return false;
    const CString& text = formula.getFormulaText();
    // Works on a copy and leaves the formula's text alone; the caller stores `rewritten`. Renaming
    // table Orders to Sales turns {orders.ID} into {Sales.ID}, as the search ignores case.
    CString result = replaceIgnoringCase(text, oldForm, newForm);
    // `rewritten` is left untouched when nothing changed, so it may be read only after true is
    // returned.
    if (result == text)
        return false;
    rewritten = result;
    return true;
}

uint32_t FormulaServices::evaluateFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource*,
    FormulaDefaultValue*, uint32_t, uint32_t, FormulaValue& value)
{
    // Reset before the failure is reported, so the caller does not take an earlier result for this
    // formula's value.
    value = FormulaValue();
    return ReportError(Status::NotImplemented, 0,
        CString(u"The formula ") + formula.getName() + u" cannot be run without the formula language.");
}

FormulaServices& GetFormulaServices()
{
    return g_installed ? *g_installed : g_builtIn;
}

FormulaServices* SetFormulaServices(FormulaServices* services)
{
    // Returning the previous pointer lets a caller put the earlier installation back; null
    // restores the built-in services.
    FormulaServices* previous = g_installed;
    g_installed = services;
    return previous;
}

FormulaServices& GetBuiltInFormulaServices()
{
    return g_builtIn;
}

RDFieldDefinitionInterface* FindFieldByFormulaName(const RDFieldManagerInterface* manager, const CString& name)
{
    return manager ? manager->findFieldOfFormulaName(name) : nullptr;
}

RDFieldDefinitionInterface* FindFieldForFormulaLexer(const RDFieldManagerInterface* manager, const CString& name)
{
    return manager ? manager->findFieldForFormula(name) : nullptr;
}

bool FieldReferenceForms(int32_t kind, const CString& oldName, const CString& newName, CString& oldForm,
    CString& newForm)
{
    char16_t mark = 0;
    switch (kind) {
    case RDFieldDefinitionInterface::DatabaseKind:
        // A table alias is only the start of a field name, so the form ends with the dot and not
        // with a brace. The dot also keeps {Orders. from matching {OrdersOld.ID}.
        oldForm = CString(u"{") + oldName + u".";
        newForm = CString(u"{") + newName + u".";
        return true;
    case RDFieldDefinitionInterface::FormulaKind:
        mark = u'@';
        break;
    case RDFieldDefinitionInterface::ParameterKind:
        mark = u'?';
        break;
    case RDFieldDefinitionInterface::RunningTotalKind:
        mark = u'#';
        break;
    case RDFieldDefinitionInterface::SQLExpressionKind:
        mark = u'%';
        break;
    default:
        return false;
    }
    CString open(u"{");
    open += mark;
    // The closing brace limits the match to the whole name: {@Tax} does not match inside {@Tax2}.
    oldForm = open + oldName + u"}";
    newForm = open + newName + u"}";
    return true;
}
