#include "designer/formula/CustomFunctionPropertiesModel.h"

#include "commands/formulas/RDCustomFunctionCommands.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "formula/expert/FLFormulaExpertInfo.h"
#include "formula/expert/FormulaExpertRangeValue.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLCustomFunctionInfo.h"

#include <algorithm>
#include <new>

namespace {

CString propertiesString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

CString formattedString(uint32_t id, const CString& first, const CString& second = CString())
{
    CSString text;
    (void)text.formatResource(id, {first, second});
    return text;
}

RDReportDocument* documentOf(RDCustomFunctionFieldDefinition& definition)
{
    RDFieldManager* manager = definition.getFieldManager();
    const RDReportDefinition* report = manager ? manager->getReportDefinition() : nullptr;
    return report ? report->getDocument() : nullptr;
}

} // namespace

CustomFunctionPropertiesModel::CustomFunctionPropertiesModel(RDCustomFunctionFieldDefinition& definition,
    const FLCustomFunctionInfo* signature, bool editable, RDReportDocument* document, bool useCommands)
    : m_definition(definition), m_signature(CloneCustomFunctionInfo(signature)),
      m_editable(editable && !definition.getProperties().fromRepository),
      m_document(document ? document : documentOf(definition)), m_useCommands(useCommands)
{
    if (m_signature)
        m_definition.reconcileArguments(*m_signature);
    const CustomFunctionProperties& properties = m_definition.getProperties();
    displayInExperts = properties.exposedInExperts != 0;
    helpText = DisplayText(properties.helpText);
    category = properties.category;
    author = properties.author;
    summary = DisplayText(properties.synopsis);
    reloadNameAndRepository();
    if (m_signature) {
        m_returnTypeText = GetValueTypeTitle(static_cast<FLValueType>(m_signature->getReturnType()));
        for (int32_t i = 0; i < m_signature->getNArguments(); ++i) {
            ArgumentRow row;
            row.name = m_signature->getArgumentName(i);
            row.type = static_cast<FLValueType>(m_signature->getArgumentType(i));
            row.typeName = GetValueTypeTitle(row.type);
            if (const FLCustomFunctionArgMetaData* meta = i < properties.arguments.getSize()
                    ? properties.arguments.entry(i) : nullptr) {
                row.description = meta->description;
                (void)row.defaultValues.copy(meta->defaultValues);
            }
            arguments.push_back(std::move(row));
        }
    }
    RDFieldManager* manager = m_definition.getFieldManager();
    for (int32_t i = 0; manager && i < manager->getNCustomFunctionFields(); ++i) {
        const RDCustomFunctionFieldDefinition* each = manager->getListEntry(i);
        const CString& eachCategory = each ? each->getProperties().category : CString();
        if (!eachCategory.IsEmpty() && std::find(m_categories.begin(), m_categories.end(), eachCategory)
            == m_categories.end())
            m_categories.push_back(eachCategory);
    }
}

CustomFunctionPropertiesModel::~CustomFunctionPropertiesModel() = default;

CString CustomFunctionPropertiesModel::StoredText(const CString& text)
{
    CString stored = text;
    stored.Replace(u"\r\n", u"\n");
    stored.Replace(u"\r", u"\n");
    return stored;
}

CString CustomFunctionPropertiesModel::DisplayText(const CString& text)
{
    CString shown = StoredText(text);
    shown.Replace(u"\n", u"\r\n");
    return shown;
}

bool CustomFunctionPropertiesModel::canChangeDisplayInExperts() const
{
    return m_editable && m_signature && IsSimpleValueType(static_cast<FLValueType>(m_signature->getReturnType()));
}

void CustomFunctionPropertiesModel::reloadNameAndRepository()
{
    m_name = m_definition.getName();
    m_repositoryText = m_definition.getProperties().repositoryIndex;
}

CString CustomFunctionPropertiesModel::getWindowTitle() const
{
    return propertiesString(TitleText) + u" - " + m_name;
}

bool CustomFunctionPropertiesModel::usesCategoryList() const
{
    const bool plainEdit = m_categories.size() < 2 && (m_categories.empty() || !category.IsEmpty());
    return !plainEdit;
}

bool CustomFunctionPropertiesModel::supportsDefaultValues(size_t row) const
{
    if (row >= arguments.size())
        return false;
    const FLValueType type = arguments[row].type;
    return IsSimpleValueType(type) && IsArrayValueType(ToArrayValueType(type));
}

std::unique_ptr<FormulaExpertArrayValue> CustomFunctionPropertiesModel::getDefaultValues(size_t row) const
{
    const ArgumentRow& argument = arguments[row];
    std::unique_ptr<FormulaExpertArrayValue> values(new (std::nothrow) FormulaExpertArrayValue(argument.type));
    if (!values)
        return nullptr;
    for (int32_t i = 0; i < argument.defaultValues.getSize(); ++i) {
        if (std::unique_ptr<FormulaExpertValue> value = ParseFormulaExpertLiteral(argument.defaultValues.getAt(i),
                argument.type))
            (void)values->append(value.release());
    }
    return values;
}

void CustomFunctionPropertiesModel::setDefaultValues(size_t row, const FormulaExpertValue& values)
{
    ArgumentRow& argument = arguments[row];
    argument.defaultValues.removeAll();
    const auto* array = dynamic_cast<const FormulaExpertArrayValue*>(&values);
    for (int32_t i = 0; array && i < array->getElements().getSize(); ++i) {
        CString text;
        array->getElements().value(i)->getFormulaText(text, 0);
        (void)argument.defaultValues.add(text);
    }
}

CString CustomFunctionPropertiesModel::getDefaultValuesText(size_t row) const
{
    CString text;
    if (const std::unique_ptr<FormulaExpertArrayValue> values = getDefaultValues(row))
        values->getDisplayText(text);
    return text;
}

CString CustomFunctionPropertiesModel::getDefaultValuesTitle(size_t row) const
{
    return formattedString(DefaultValuesTitle, arguments[row].name, arguments[row].typeName);
}

CString CustomFunctionPropertiesModel::getUnsupportedDefaultsText(size_t row) const
{
    return formattedString(UnsupportedDefaultsMessage, arguments[row].typeName);
}

CustomFunctionProperties CustomFunctionPropertiesModel::collect() const
{
    const CustomFunctionProperties& current = m_definition.getProperties();
    CustomFunctionProperties result;
    result.repositoryIndex = current.repositoryIndex;
    result.repositoryIndexValue = current.repositoryIndexValue;
    result.fromRepository = current.fromRepository;
    result.repositoryStateFlag = current.repositoryStateFlag;
    result.author = author;
    result.category = category;
    result.exposedInExperts = displayInExperts ? 1 : 0;
    result.synopsis = StoredText(summary);
    result.helpText = StoredText(helpText);
    if (m_signature) {
        for (const ArgumentRow& row : arguments)
            (void)result.arguments.append(row.description, row.defaultValues);
    } else {
        (void)result.arguments.copyEntries(current.arguments);
    }
    return result;
}

int CustomFunctionPropertiesModel::apply(const std::function<int()>& ask)
{
    m_categoryChanged = false;
    const CustomFunctionProperties values = collect();
    if (values == m_definition.getProperties())
        return Yes;
    if (ask) {
        if (const int answer = ask(); answer != Yes)
            return answer;
    }
    const bool categoryChanged = values.category != m_definition.getProperties().category;
    if (m_useCommands) {
        auto* command = m_document ? new (std::nothrow)
            RDChangeCustomFunctionPropertiesCommand(m_document, &m_definition, values) : nullptr;
        if (!command) {
            ShowError(ReportError(Status::MemoryFull), nullptr);
            return No;
        }
        m_definition.notifyDependents(65535, nullptr);
        if (const uint32_t status = m_document->executeCommand(command)) {
            ShowError(status, nullptr);
            return No;
        }
    } else {
        m_definition.setProperties(values);
    }
    m_categoryChanged = categoryChanged;
    return Yes;
}

WorkshopItemPath CustomFunctionPropertiesModel::getCategoryPath() const
{
    WorkshopItemPath path{propertiesString(VGeneralEditItemSource::RootCaptionIds[1])};
    if (!category.IsEmpty()) {
        CString rest = category;
        for (int slash = rest.Find(u'/'); slash >= 0; slash = rest.Find(u'/')) {
            path.push_back(rest.Left(slash));
            rest = rest.Mid(slash + 1);
        }
        path.push_back(rest);
    }
    path.push_back(m_name);
    return path;
}
