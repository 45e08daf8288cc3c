/*
 * Holds the two field lists and the mapping between them. The mapping is a pair of parallel lists,
 * m_mappedReport and m_mappedDatabase: the entries at one position form a pair of indexes into the
 * field lists, so both are changed together. autoMapFields fills them by name and type, map and
 * unmap change one pair, and autoMapQuestion runs the same matching on a temporary model and
 * writes the result back into the question.
 */
#include "designer/experts/VMapFieldDialogModel.h"

#include "database/verify/DBFieldMappingHost.h"
#include "database/verify/DBFieldTypeRules.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char16_t* ExpressionMark = u"(expression)";
// The character count of the text above, used to cut it off; the two change together, as do the
// prefix and its length.
constexpr int ExpressionMarkLength = 12;
constexpr const char16_t* ExpressionPrefix = u"expression";
constexpr int ExpressionPrefixLength = 10;

bool contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

VMapFieldDialogModel::VMapFieldDialogModel(std::vector<VMapField> reportFields, std::vector<VMapField> databaseFields,
    bool matchType)
    : m_reportFields(std::move(reportFields)), m_databaseFields(std::move(databaseFields)), m_matchType(matchType)
{
}

bool VMapFieldDialogModel::areTypesCompatible(bool matchType, int32_t reportType, int32_t databaseType)
{
    return FieldTypesCompatible(matchType, reportType, databaseType);
}

bool VMapFieldDialogModel::isFieldTypeCompatible(int32_t reportType, int32_t databaseType) const
{
    return areTypesCompatible(m_matchType, reportType, databaseType);
}

bool VMapFieldDialogModel::nameMatches(const CString& n, const CString& databaseName) const
{
    if (n.CompareNoCase(databaseName.GetString()) == 0)
        return true;
    const int length = n.GetLength();
    // At least one character has to be left between the marks: "[Name]" is compared as "Name",
    // while "[]" is not unwrapped.
    if (length >= 3) {
        const char16_t first = n[0];
        const char16_t last = n[length - 1];
        if ((first == u'[' && last == u']') || (first == u'"' && last == u'"') || (first == u'`' && last == u'`'))
            return n.Mid(1, length - 2).CompareNoCase(databaseName.GetString()) == 0;
    }
    // "(expression)1" matches "expression1": after 12 and 10 characters both leave "1". The marks
    // themselves must agree in case, the rest need not.
    if (n.Left(ExpressionMarkLength) == CString(ExpressionMark)
        && databaseName.Left(ExpressionPrefixLength) == CString(ExpressionPrefix))
        return n.Mid(ExpressionMarkLength).CompareNoCase(databaseName.Mid(ExpressionPrefixLength).GetString()) == 0;
    return false;
}

int32_t VMapFieldDialogModel::matchField(const VMapField& field) const
{
    for (size_t at = 0; at < m_databaseFields.size(); ++at) {
        const VMapField& column = m_databaseFields[at];
        // Second names too must agree in type: a name alone never makes a
        // column hold another kind of value.
        if (!isFieldTypeCompatible(field.valueType, column.valueType))
            continue;
        // Columns are tried in order and the first match by either name wins, so an earlier
        // column's second name goes before a later column's name.
        if (nameMatches(field.name, column.name))
            return static_cast<int32_t>(at);
        // Two empty second names are no match.
        if (!field.secondName.IsEmpty() && field.secondName.CompareNoCase(column.secondName.GetString()) == 0)
            return static_cast<int32_t>(at);
    }
    return -1;
}

uint32_t VMapFieldDialogModel::autoMapFields()
{
    m_autoMapped = true;
    for (size_t at = 0; at < m_reportFields.size(); ++at) {
        const auto index = static_cast<int32_t>(at);
        // Pairs already there are kept, so running this again only adds.
        if (contains(m_mappedReport, index))
            continue;
        const int32_t column = matchField(m_reportFields[at]);
        if (column < 0)
            continue;
        m_mappedReport.push_back(index);
        m_mappedDatabase.push_back(column);
    }
    return Status::Ok;
}

std::vector<int32_t> VMapFieldDialogModel::getUnmappedReportFields() const
{
    std::vector<int32_t> unmapped;
    for (size_t at = 0; at < m_reportFields.size(); ++at) {
        if (!contains(m_mappedReport, static_cast<int32_t>(at)))
            unmapped.push_back(static_cast<int32_t>(at));
    }
    return unmapped;
}

std::vector<int32_t> VMapFieldDialogModel::getOfferedDatabaseFields(int32_t valueType) const
{
    std::vector<int32_t> offered;
    for (size_t at = 0; at < m_databaseFields.size(); ++at) {
        const auto index = static_cast<int32_t>(at);
        if (!contains(m_mappedDatabase, index) && isFieldTypeCompatible(valueType, m_databaseFields[at].valueType))
            offered.push_back(index);
    }
    return offered;
}

bool VMapFieldDialogModel::map(int32_t reportField, int32_t databaseField)
{
    if (reportField < 0 || reportField >= static_cast<int32_t>(m_reportFields.size())
        || contains(m_mappedReport, reportField))
        return false;
    // The offered list holds only valid, free and compatible indexes, so this one test covers
    // range, use and type.
    if (!contains(getOfferedDatabaseFields(m_reportFields[static_cast<size_t>(reportField)].valueType), databaseField))
        return false;
    m_mappedReport.push_back(reportField);
    m_mappedDatabase.push_back(databaseField);
    return true;
}

bool VMapFieldDialogModel::unmap(int32_t reportPosition, int32_t databasePosition)
{
    // Both are positions in the mapped lists, and a pair shares one position. With the pairs (0,
    // 2) and (3, 1), removing position 0 leaves (3, 1), now at position 0.
    if (reportPosition != databasePosition || reportPosition < 0
        || reportPosition >= static_cast<int32_t>(m_mappedReport.size()))
        return false;
    m_mappedReport.erase(m_mappedReport.begin() + reportPosition);
    m_mappedDatabase.erase(m_mappedDatabase.begin() + databasePosition);
    return true;
}

bool VMapFieldDialogModel::autoMapQuestion(DBFieldMappingQuestion& question)
{
    std::vector<VMapField> reportFields;
    // Both lists keep the question's order, so the model's indexes are also the question's.
    for (const DBMappingEntry& entry : question.fields)
        reportFields.push_back({entry.name, entry.secondName, entry.valueType});
    std::vector<VMapField> columns;
    for (const DBMappingColumn& column : question.columns)
        columns.push_back({column.name, column.secondName, column.valueType});
    VMapFieldDialogModel model(std::move(reportFields), std::move(columns), true);
    // The fields the question mapped already keep their columns.
    for (size_t at = 0; at < question.fields.size(); ++at) {
        const int32_t column = question.fields[at].mappedTo;
        // A value outside the columns counts as not mapped.
        if (column >= 0 && column < static_cast<int32_t>(question.columns.size())) {
            model.m_mappedReport.push_back(static_cast<int32_t>(at));
            model.m_mappedDatabase.push_back(column);
        }
    }
    (void)model.autoMapFields();
    // Fields that got no column keep the value they came with.
    for (size_t at = 0; at < model.m_mappedReport.size(); ++at)
        question.fields[static_cast<size_t>(model.m_mappedReport[at])].mappedTo = model.m_mappedDatabase[at];
    return !model.needsUserMapping();
}
