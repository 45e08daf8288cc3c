/*
 * Groups the database fields of a report by table name and offers the groups as tables for the
 * field lists. collect must run first, and again after the fields change: getTables and
 * findParentTable answer from what it stored. m_tables owns the tables in order of first
 * appearance, while m_byName finds them by name.
 */
#include "fields/lists/ReportFieldListTables.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "report/definition/RDDesignerOptions.h"

#include <algorithm>
#include <new>
#include <string>

class ReportFieldListTables::Table : public FieldListTable {
public:
    explicit Table(const CString& name) : m_name(name) {}

    CString getDisplayName() const override { return m_name; }
    CString getAlias() const override { return m_name; }
    CString getConnectionText() const override { return CString(); }
    CString getConnectionDetail() const override { return CString(); }
    uint32_t getFields(std::vector<Field>& fields) const override
    {
        fields = m_fields;
        return 0;
    }

    void addField(const CString& name, int32_t valueType, const CString& description)
    {
        m_fields.push_back({name, valueType, description});
    }

private:
    CString m_name;
    std::vector<Field> m_fields;
};

namespace {

std::u16string key(const CString& name)
{
    return std::u16string(name.GetString(), static_cast<size_t>(name.GetLength()));
}

} // namespace

ReportFieldListTables::ReportFieldListTables() = default;
ReportFieldListTables::~ReportFieldListTables() = default;

uint32_t ReportFieldListTables::collect(const RDFieldManager& manager)
{
    // Destroys the tables that earlier getTables calls handed out.
    m_tables.clear();
    m_byName.clear();
    try {
        for (int32_t i = 0; i < manager.getNDatabaseFields(); ++i) {
            const auto* field = dynamic_cast<const RDDatabaseFieldDefinition*>(manager.getDatabaseField(i));
            if (!field)
                continue;
            // A new key starts with a null pointer, which marks a table not yet made. The pointer
            // stays good as m_tables grows, because each table has its own allocation.
            Table*& table = m_byName[key(field->getTableName())];
            if (!table) {
                m_tables.push_back(std::make_unique<Table>(field->getTableName()));
                table = m_tables.back().get();
            }
            table->addField(field->getFieldName(), field->getValueType(), field->getDescription());
        }
    } catch (const std::bad_alloc&) {
        m_tables.clear();
        m_byName.clear();
        return Status::MemoryFull;
    }
    return 0;
}

uint32_t ReportFieldListTables::getTables(bool sorted, std::vector<const FieldListTable*>& tables) const
{
    tables.clear();
    for (const std::unique_ptr<Table>& table : m_tables)
        tables.push_back(table.get());
    if (sorted && GetDesignerOptions().sortTableNames) {
        // Stable, so tables that compare equal keep their order of first appearance.
        std::stable_sort(tables.begin(), tables.end(), [](const FieldListTable* left, const FieldListTable* right) {
            return CompareStrings(left->getAlias().GetString(), right->getAlias().GetString()) == -1;
        });
    }
    return 0;
}

const FieldListTable* ReportFieldListTables::findParentTable(const FieldListTable& table) const
{
    const CString name = table.getAlias();
    const int slash = name.ReverseFind(u'/');
    // "A/B/C" looks for "A/B" alone; if that is no table, "A" is not tried and there is no parent.
    // A name without a slash gives -1, one whose only slash is first gives 0, and neither has a
    // parent.
    if (slash <= 0)
        return nullptr;
    const auto found = m_byName.find(key(name.Left(slash)));
    return found == m_byName.end() ? nullptr : found->second;
}
