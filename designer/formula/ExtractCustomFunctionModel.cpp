/*
 * Holds the state behind extracting a formula into a custom function and carries the extraction
 * out. selectFormula analyses a formula and fills either the list of problems or the argument
 * rows; the setters change names and descriptions, and check and apply work from the result.
 * Argument names live in the extractor's field mappings and descriptions in the rows, with both
 * kept in the same order. A separate working definition gathers the summary, the descriptions and
 * the other properties until apply copies them to the new function.
 */
#include "designer/formula/ExtractCustomFunctionModel.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/formulas/RDCustomFunctionCommands.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/formula/CustomFunctionPropertiesModel.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

CString extractString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

FLValueType formulaTypeOf(const RDFieldDefinitionInterface* field)
{
    // A null field or one of another class gives type 0; getReturnType relies on this when no
    // formula is selected.
    const auto* definition = dynamic_cast<const RDFieldDefinition*>(field);
    return definition ? GetFieldFormulaValueType(*definition) : 0;
}

} // namespace

ExtractCustomFunctionModel::ExtractCustomFunctionModel(RDFieldManager& manager, RDReportDocument& document,
    const CString& name, const CString& author)
    : name(name), m_manager(manager), m_document(document), m_working(&manager, name)
{
    CustomFunctionProperties properties = m_working.getProperties();
    properties.author = author;
    m_working.setProperties(properties);
}

ExtractCustomFunctionModel::~ExtractCustomFunctionModel()
{
    // The extractor goes first, while the formula it was built over is still held in use.
    m_extractor.reset();
    releaseFormula();
}

void ExtractCustomFunctionModel::releaseFormula()
{
    // Undoes the one addUse made by selectFormula. The flag makes a repeated call harmless;
    // m_formula itself stays set.
    if (m_formula && m_holdsUse)
        m_formula->releaseUse();
    m_holdsUse = false;
}

void ExtractCustomFunctionModel::selectFormula(RDFormulaFieldDefinition* formula)
{
    // Everything derived from the previous formula is dropped before the first return, so no early
    // exit leaves old rows or problems on show. The name and summary are not touched and survive a
    // change of formula.
    releaseFormula();
    m_formula = formula;
    m_extractor.reset();
    m_problems.clear();
    m_rows.clear();
    m_edited = false;
    m_returnTypeText.Empty();
    if (!formula)
        return;
    // The formula is held in use while it is analysed: only a formula in
    // use is compiled with the fields it refers to.
    formula->addUse();
    m_holdsUse = true;
    // A failed compile does not end the analysis: its error is cleared and the extractor goes on
    // to find its own reasons.
    if (!formula->isCompiled() && formula->compile() != 0)
        ClearCurrentError();
    m_extractor.reset(new (std::nothrow) FLCustomFunctionExtractor(m_document.getFormulaInterface(), formula));
    if (!m_extractor || !m_extractor->prepare()) {
        // A formula that does not even parse cannot be compiled.
        m_problems.push_back(25886);
        ClearCurrentError();
        return;
    }
    // Inserting at the front reverses the chain: records C, B, A, with A the deepest, are stored
    // as A, B, C. The error is cleared only after the walk, which reads its records.
    if (m_extractor->getStatus() != 0) {
        // The reasons come head first, the first found deepest.
        for (CSErrorInfo* record = GetCurrentError().get(); record; record = record->getCause())
            m_problems.insert(m_problems.begin(), record->getCode());
        ClearCurrentError();
        return;
    }
    m_returnTypeText = GetValueTypeTitle(formulaTypeOf(formula));
    // Row i is made from mapping i, and the two orders must stay equal from here on. The field
    // stored in the row is the key by which its mapping, and so the argument's name, is found
    // later.
    const FLFieldMappingArray& mappings = m_extractor->getMappings();
    for (int32_t i = 0; i < mappings.getSize(); ++i) {
        ArgumentRow row;
        row.field = mappings.mapping(i)->getField();
        const auto* field = dynamic_cast<const RDFieldDefinition*>(row.field);
        row.fieldName = field ? field->getDisplayName() : row.field->getFormulaName();
        row.typeName = GetValueTypeTitle(formulaTypeOf(row.field));
        m_rows.push_back(std::move(row));
    }
}

CString ExtractCustomFunctionModel::getProblemText() const
{
    if (m_problems.empty())
        return CString();
    // The introduction comes first, then each reason after a blank line, and the forbidden
    // functions below their reason, one to a tabbed line. A Windows edit control needs the CR LF
    // pairs to break the lines.
    CString text = extractString(CannotExtractMessage);
    for (uint32_t problem : m_problems) {
        text += u"\r\n\r\n";
        text += extractString(problem);
        if (problem != ForbiddenFunctionsMessage || !m_extractor)
            continue;
        for (const CString& function : m_extractor->getForbiddenFunctions())
            text += CString(u"\r\n\t") + function;
    }
    return text;
}

CString ExtractCustomFunctionModel::getFormulaText() const
{
    return m_formula ? CustomFunctionPropertiesModel::DisplayText(m_formula->getFormulaText()) : CString();
}

CString ExtractCustomFunctionModel::getArgumentName(size_t row) const
{
    // Looked up by field, not by position. The row must be in range: only the extractor is tested
    // here.
    FLFieldMapping* mapping = m_extractor ? m_extractor->getMappings().findField(m_rows[row].field) : nullptr;
    return mapping ? mapping->getArgumentName() : CString();
}

void ExtractCustomFunctionModel::setArgumentName(size_t row, const CString& argumentName)
{
    if (FLFieldMapping* mapping = m_extractor ? m_extractor->getMappings().findField(m_rows[row].field) : nullptr) {
        mapping->setArgumentName(argumentName);
        m_edited = true;
    }
}

void ExtractCustomFunctionModel::setDescription(size_t row, const CString& description)
{
    m_rows[row].description = description;
    m_edited = true;
}

bool ExtractCustomFunctionModel::moveArgument(size_t row, bool up)
{
    // The first row cannot go up nor the last one down; the dialog takes false to mean that
    // nothing changed and leaves its grid alone.
    if (!m_extractor || row >= m_rows.size() || (up && row == 0) || (!up && row + 1 >= m_rows.size()))
        return false;
    const size_t other = up ? row - 1 : row + 1;
    std::swap(m_rows[row], m_rows[other]);
    // The mappings are swapped along with the rows: moving row 2 of A, B, C up gives A, C, B in
    // both. With only one of them swapped, check could point at the wrong row.
    FLFieldMappingArray& mappings = m_extractor->getMappings();
    CSObject* first = mappings.getAt(static_cast<int32_t>(row));
    mappings.setAt(static_cast<int32_t>(row), mappings.getAt(static_cast<int32_t>(other)));
    mappings.setAt(static_cast<int32_t>(other), first);
    return true;
}

std::vector<std::pair<CString, FLValueType>> ExtractCustomFunctionModel::getSignatureArguments() const
{
    std::vector<std::pair<CString, FLValueType>> arguments;
    for (size_t row = 0; row < m_rows.size(); ++row)
        arguments.emplace_back(getArgumentName(row), formulaTypeOf(m_rows[row].field));
    return arguments;
}

FLValueType ExtractCustomFunctionModel::getReturnType() const
{
    return formulaTypeOf(m_formula);
}

void ExtractCustomFunctionModel::storeIntoWorkingDefinition()
{
    m_working.setName(name);
    // Starts from the properties already there, so the author and whatever else is not set here
    // are kept, while the argument entries are rebuilt to match the rows one for one.
    CustomFunctionProperties properties = m_working.getProperties();
    properties.synopsis = CustomFunctionPropertiesModel::StoredText(summary);
    properties.arguments.deleteAll();
    for (const ArgumentRow& row : m_rows)
        (void)properties.arguments.append(row.description, CSStringArray());
    m_working.setProperties(properties);
}

void ExtractCustomFunctionModel::takeFromWorkingDefinition()
{
    const CustomFunctionProperties& properties = m_working.getProperties();
    summary = CustomFunctionPropertiesModel::DisplayText(properties.synopsis);
    // Stops at the shorter of the two lists. Any description that is not empty marks the arguments
    // as edited, even if it is the same as before. The function's name is not read back.
    for (size_t row = 0; row < m_rows.size() && static_cast<int32_t>(row) < properties.arguments.getSize(); ++row) {
        m_rows[row].description = properties.arguments.entry(static_cast<int32_t>(row))->description;
        if (!m_rows[row].description.IsEmpty())
            m_edited = true;
    }
}

// Returns the first refusal found, or a zero status if there is none. The later tests use
// m_extractor without checking it, so the tests for a formula and for canExtract must stay in
// front.
ExtractCustomFunctionModel::Refusal ExtractCustomFunctionModel::check()
{
    if (!m_formula)
        return {ReportError(SelectFormulaMessage), Focus::Formula, 0};
    if (!canExtract())
        return {ReportError(CannotExtractMessage), Focus::Formula, 0};
    m_extractor->setFunctionName(name);
    if (const uint32_t status = m_extractor->validateFunctionName())
        return {status, Focus::Name, 0};
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const FLFieldMappingArray& mappings = m_extractor->getMappings();
        const int32_t index = mappings.find(mappings.findField(m_rows[row].field));
        if (const uint32_t status = m_extractor->validateArgumentName(index))
            return {status, Focus::Argument, row};
    }
    // The position found is used directly as the row, which holds because moveArgument keeps rows
    // and mappings in step.
    int32_t repeated = 0;
    if (const uint32_t status = m_extractor->findRepeatedArgumentName(repeated))
        return {status, Focus::Argument, static_cast<size_t>(repeated)};
    return {};
}

uint32_t ExtractCustomFunctionModel::buildTexts(CString& functionText, CString& callText) const
{
    if (!canExtract())
        return ReportError(CannotExtractMessage);
    // Set again here, so that both texts carry the current name even when check has not run
    // before.
    m_extractor->setFunctionName(name);
    if (const uint32_t status = m_extractor->buildFunctionText(functionText))
        return status;
    return m_extractor->buildCallText(callText);
}

uint32_t ExtractCustomFunctionModel::apply()
{
    CString functionText;
    CString callText;
    // Both texts are built before any command exists, so a failure here leaves the report as it
    // was.
    if (const uint32_t status = buildTexts(functionText, callText))
        return status;
    const uint32_t syntax = m_extractor->getSyntax();
    std::unique_ptr<CSCommand> command(new (std::nothrow) RDNewCustomFunctionCommand(&m_document, name, functionText,
        syntax));
    if (!command)
        return ReportError(Status::MemoryFull);
    if (modifyFormula) {
        std::unique_ptr<CSCommand> rewrite(new (std::nothrow) RDChangeFormulaTextCommand(&m_document, m_formula,
            callText, syntax));
        // The rewrite is set up once the function is there, so that its call
        // compiles, and taken back before the function goes.
        std::unique_ptr<RDMultipleCommandCommand> both(new (std::nothrow)
            RDMultipleCommandSetupPerformTogetherCommand(&m_document, CommandName));
        // Without the composite the function is added alone.
        if (rewrite && both) {
            if (!both->addCommand(command.release()) || !both->addCommand(rewrite.release()))
                return ReportError(Status::MemoryFull);
            // The first command now belongs to the composite, which takes its place, so the single
            // executeCommand call below covers both changes.
            command = std::move(both);
        }
    }
    if (const uint32_t status = m_document.executeCommand(command.release()))
        return status;
    // The command was given only the name, text and syntax, so the new function is looked up by
    // name to receive the rest. If it is not found, the result is still success, without the
    // summary and descriptions.
    RDCustomFunctionFieldDefinition* made = m_manager.findCustomFunctionField(name);
    if (!made)
        return 0;
    storeIntoWorkingDefinition();
    CustomFunctionProperties properties = m_working.getProperties();
    // The function's own repository fields stay as the command made them.
    const CustomFunctionProperties& current = made->getProperties();
    properties.repositoryIndex = current.repositoryIndex;
    properties.repositoryIndexValue = current.repositoryIndexValue;
    properties.fromRepository = current.fromRepository;
    properties.repositoryStateFlag = current.repositoryStateFlag;
    made->setProperties(properties);
    return 0;
}
