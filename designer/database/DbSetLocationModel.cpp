/*
 * Keeps the data behind a change of a report's data source: a flat list of connections and their
 * tables, the property lines of both, the selection and the chosen replacement.
 * buildDataSourceList fills the lists from the main report and then from its subreports; onUpdate,
 * endLabelEdit and sameAsReport change the report through its data interface. rebuild drops the
 * items and reads the report again, so pointers to items and lines taken earlier end there. Tables
 * are found through m_keys, which runs parallel to m_items and holds an index into m_tables or
 * ConnectionKey.
 */
#include "designer/database/DbSetLocationModel.h"

#include "commands/analysis/RDUpdateAllOLAPGridLocations.h"
#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/ConnectionNodeProperties.h"
#include "designer/database/PromptValueText.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"

#include <new>

namespace {

constexpr UINT TableNameId = 22818;
constexpr UINT TableTypeId = 22819;
constexpr UINT QualifierId = 22829;
constexpr UINT FileNameId = 22830;
constexpr UINT OverriddenNameId = 22827;
constexpr UINT CatalogId = 22831;
constexpr UINT OwnerId = 22832;
constexpr UINT DatabaseTypeId = 22815;
// The creation wizard kind of an OLAP report.
constexpr int32_t OlapWizardKind = 16;

DBDataInterface* setLocationDataOf(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

// The text of a table type code.
CString setLocationTypeText(int32_t kind)
{
    switch (kind) {
    case 2:
        return PromptString(20540);
    case 3:
        return PromptString(20541);
    case 4:
        return PromptString(20542);
    case 5:
        return PromptString(22764);
    case 6:
        return PromptString(20543);
    case 7:
        return PromptString(20544);
    default:
        return PromptString(22765);
    }
}

// The parts of a qualified name before the table's own.
std::vector<CString> setLocationQualifierParts(const CString& qualified)
{
    // The loop stores what stands before a dot, so the last part is left out: sales.dbo.Orders
    // gives sales and dbo, and a name without a dot gives an empty list.
    std::vector<CString> parts;
    int start = 0;
    for (int at = qualified.Find(u'.'); at >= 0; at = qualified.Find(u'.', start)) {
        parts.push_back(qualified.Mid(start, at - start));
        start = at + 1;
    }
    return parts;
}

// A property's value as text; a boolean in the table's words.
CString setLocationValueText(const VARIANT& value)
{
    // Handled before the conversion, which without VARIANT_ALPHABOOL would write a boolean as a
    // number. A value that cannot be turned into text gives an empty string.
    if (value.vt == VT_BOOL)
        return value.boolVal != VARIANT_FALSE ? CString(u"True") : CString(u"False");
    ScopedVariant text;
    if (FAILED(VariantChangeType(text.ptr(), &value, 0, VT_BSTR)) || text.get().vt != VT_BSTR || !text.get().bstrVal)
        return CString();
    return CString(text.get().bstrVal, static_cast<int>(SysStringLen(text.get().bstrVal)));
}

// Anything above 0x7f counts as a letter, so names in other scripts pass; a digit is refused at
// the start of a part.
bool setLocationIdentifierChar(char16_t character, bool first)
{
    if (character == u'_' || character == u'$' || (character >= u'a' && character <= u'z') ||
        (character >= u'A' && character <= u'Z') || character > 0x7f)
        return true;
    return !first && character >= u'0' && character <= u'9';
}

CString setLocationUnderscored(CString text)
{
    text.Replace(u" ", u"_");
    return text;
}

} // namespace

DbSetLocationModel::DbSetLocationModel(RDReportDefinition* definition)
    : m_definition(definition), m_dataInterface(setLocationDataOf(definition))
{
}

DbSetLocationModel::~DbSetLocationModel() = default;

// m_items, m_entries and m_selection hold plain pointers: the connection items are owned by
// m_connections, the table items by their connection, and the property lines by m_propertyItems.
// After this call a DbItem or DbPropertyItem taken from the lists is gone. m_replacement is reset
// too, so a caller that still needs it has to keep it.
void DbSetLocationModel::clearLists()
{
    m_items.clear();
    m_keys.clear();
    m_tables.clear();
    m_showNames.clear();
    m_entries.clear();
    m_propertyItems.clear();
    m_connections.clear();
    m_selection.clear();
    m_replacement = nullptr;
    m_firstSubreportItem = -1;
    m_firstSubreportTable = -1;
    m_currentSubreportItem = 0;
    m_currentSubreportTable = 0;
    // A build that read subreports leaves this true; without the reset the next build would treat
    // the main report as a subreport.
    m_readingSubreports = false;
}

// Adds one report's tables and, for the main report, those of its subreports. The call for a
// subreport returns at the m_readingSubreports check, so subreports inside subreports are not
// read. The lists have to be cleared before the outer call, and the first failing table ends the
// build with the lists partly filled.
uint32_t DbSetLocationModel::buildDataSourceList(RDReportDefinition& definition)
{
    DBDataInterface* data = setLocationDataOf(&definition);
    if (data) {
        // A copy of the list: building reads the engine, which may sort again.
        const DBDatabaseTableList& sorted = data->getTables(true);
        std::vector<DBDatabaseTable*> tables;
        for (int32_t index = 0; index < sorted.getSize(); ++index)
            tables.push_back(sorted.getTable(index));
        for (DBDatabaseTable* table : tables) {
            if (const uint32_t status = addTable(*table))
                return status;
        }
    }
    if (m_readingSubreports)
        return Status::Ok;
    // From these positions on, items and tables belong to subreports. The marks stay right while
    // subreports are read, because in that pass a table goes behind a connection found at or after
    // them. Without subreports they equal the list sizes, so isMainReportItem holds for the whole
    // list.
    m_firstSubreportItem = static_cast<int32_t>(m_items.size());
    m_firstSubreportTable = static_cast<int32_t>(m_tables.size());
    const RDSubreportObjectList& subreports = definition.getSubreportObjects();
    if (subreports.getSize() == 0)
        return Status::Ok;
    m_readingSubreports = true;
    for (int32_t index = 0; index < subreports.getSize(); ++index) {
        const auto* object = static_cast<const RDSubreportObject*>(subreports.getAt(index));
        RDReportDefinition* subreport = object ? object->getSubreportDefinition() : nullptr;
        if (!subreport)
            continue;
        m_currentSubreportItem = static_cast<int32_t>(m_items.size());
        m_currentSubreportTable = static_cast<int32_t>(m_tables.size());
        if (const uint32_t status = buildDataSourceList(*subreport))
            return status;
    }
    return Status::Ok;
}

// Lists one table below its connection, making the connection item when no earlier table of the
// same pass uses that connection. A table that has a parent table or gives no connection is left
// out, which counts as success so that the build goes on.
uint32_t DbSetLocationModel::addTable(DBDatabaseTable& table)
{
    DBDatabaseTable parent(table.getOwner());
    if (table.getOwner() && table.findParentTable(parent, true) == Status::Ok && parent.hasTable())
        return Status::Ok;
    DBDatabaseConnection connection(table.getOwner());
    if (table.getConnection(connection) != Status::Ok)
        return Status::Ok;
    const CString name = table.getName();
    const CString alias = table.getAlias();
    // Main report and subreports are compared apart, so a table used in both is listed in both
    // halves.
    const size_t passStart = m_readingSubreports ? static_cast<size_t>(m_firstSubreportTable) : 0;
    bool showName = false;
    for (size_t earlier = passStart; earlier < m_tables.size(); ++earlier) {
        DBDatabaseConnection other(m_tables[earlier]->getOwner());
        if (m_tables[earlier]->getConnection(other) != Status::Ok || !other.isSameConnection(connection, 1))
            continue;
        if (m_readingSubreports && earlier < static_cast<size_t>(m_currentSubreportTable)) {
            for (size_t item = 0; item < m_items.size(); ++item)
                if (m_keys[item] == static_cast<int16_t>(earlier) && m_items[item]->getParent())
                    m_items[item]->getParent()->setSharedMark(true);
        }
        const CString otherName = m_tables[earlier]->getName();
        const CString otherAlias = m_tables[earlier]->getAlias();
        // The same name and alias on the same connection is one entry and is not listed twice. If
        // just one of the two matches, both labels get the table name added: two aliases of Orders
        // then end in (Orders).
        if (otherName == name && otherAlias == alias)
            return Status::Ok;
        if (otherName == name || otherAlias == alias) {
            showName = true;
            setTableItemLabel(earlier, true);
        }
    }
    const size_t tableIndex = m_tables.size();
    auto item = std::unique_ptr<DbItem>(new (std::nothrow) DbItem(DbItem::TableKind));
    if (!item)
        return ReportError(Status::MemoryFull);
    m_tables.push_back(&table);
    m_showNames.push_back(showName);
    item->setName(tableItemLabel(table, showName));
    // The lines are collected apart, since m_entries needs the table's item before its lines and a
    // new connection's entries before both.
    std::vector<DbItemBase*> tableEntries;
    addTableProperties(*item, table, tableEntries);

    bool shared = false;
    size_t insertAt = m_items.size();
    DbItem* connectionItem = findConnectionItem(table, tableIndex, shared, insertAt);
    if (!connectionItem) {
        auto made = std::unique_ptr<DbItem>(new (std::nothrow) DbItem(DbItem::SavedConnectionKind));
        if (!made) {
            m_tables.pop_back();
            m_showNames.pop_back();
            return ReportError(Status::MemoryFull);
        }
        made->setName(table.getConnectionText());
        m_entries.push_back(made.get());
        addPropertyEntry(*made, PromptString(DatabaseTypeId), table.getConnectionTypeText(), true);
        if (const uint32_t status = addConnectionProperties(*made, connection)) {
            m_tables.pop_back();
            m_showNames.pop_back();
            return status;
        }
        connectionItem = made.get();
        m_items.push_back(connectionItem);
        m_keys.push_back(ConnectionKey);
        m_connections.push_back(std::move(made));
        insertAt = m_items.size();
    } else if (shared) {
        connectionItem->setSharedMark(true);
    }
    DbItem* added = item.get();
    connectionItem->addChild(std::move(item), false);
    // Keeps tables directly behind their connection, which fillCurrentTree and tableOf rely on.
    // With items C1, T0, C2, T1 and a new table on C1, insertAt is 2: the items become C1, T0, T2,
    // C2, T1 and the keys ConnectionKey, 0, 2, ConnectionKey, 1.
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(insertAt), added);
    m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(insertAt), static_cast<int16_t>(tableIndex));
    m_entries.push_back(added);
    m_entries.insert(m_entries.end(), tableEntries.begin(), tableEntries.end());
    return Status::Ok;
}

// Appends to the end of m_entries, so the item the line belongs to must be the last item entered
// there. The value is kept twice: as a property of the item and as the line that the tree shows.
void DbSetLocationModel::addPropertyEntry(DbItem& item, const CString& name, const CString& value, bool readOnly)
{
    item.setProperty(name, value);
    m_propertyItems.push_back(std::make_unique<DbPropertyItem>(name, value, readOnly));
    m_entries.push_back(m_propertyItems.back().get());
}

void DbSetLocationModel::addTableProperties(DbItem& item, const DBDatabaseTable& table,
    std::vector<DbItemBase*>& entries)
{
    const auto add = [&](const CString& name, const CString& value, bool readOnly) {
        item.setProperty(name, value);
        m_propertyItems.push_back(std::make_unique<DbPropertyItem>(name, value, readOnly));
        entries.push_back(m_propertyItems.back().get());
    };
    const CString name = table.getName();
    add(PromptString(TableNameId), name, true);
    add(PromptString(TableTypeId), setLocationTypeText(table.getTableKind()), true);
    // One part is taken as the owner, two as catalog and owner. Other counts get numbered lines:
    // a.b.c.Orders gives qualifiers 1 to 3, and an unqualified name gives no line.
    const std::vector<CString> parts = setLocationQualifierParts(table.getQualifiedName());
    if (parts.size() == 1) {
        add(PromptString(OwnerId), parts[0], true);
    } else if (parts.size() == 2) {
        add(PromptString(CatalogId), parts[0], true);
        add(PromptString(OwnerId), parts[1], true);
    } else {
        for (size_t part = 0; part < parts.size(); ++part)
            add(PromptString(QualifierId) + u" " + CString::FromUtf8(std::to_string(part + 1)), parts[part], true);
    }
    CString location;
    if (DBDataInterface* owner = table.getOwner()) {
        RDDataInterfaceBase::TableLocationFacts facts;
        if (owner->getTableLocationFacts(owner->indexOfTable(&table), facts) == Status::Ok)
            location = facts.databaseFile;
    }
    add(PromptString(FileNameId), location, false);
    // A table text other than the table's names is the name it is read by.
    const CString text = table.getTableText();
    const CString overridden = text == name || text == table.getQualifiedName() ? CString() : text;
    add(PromptString(OverriddenNameId), overridden, name.Find(u'.') >= 0);
}

uint32_t DbSetLocationModel::addConnectionProperties(DbItem& item, const DBDatabaseConnection& connection)
{
    ComPtr<IQECollection> properties;
    if (const uint32_t status = connection.getPropertyBag(properties))
        return status;
    // No count is asked for: the loop ends at the first index that gives no property. A property
    // whose attributes cannot be read is passed over, and one whose value cannot be read is listed
    // with empty text.
    for (LONG index = 0;; ++index) {
        const VARIANT key = IndexKey(index);
        ComPtr<IDispatch> entry;
        if (FAILED(properties->getItem(key, entry.out())) || !entry)
            break;
        const auto property = ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty);
        if (!property)
            break;
        LONG attributes = 0;
        if (FAILED(property->getAttributes(&attributes)))
            continue;
        CString name = ReadEngineText([&](BSTR* text) { return property->getDisplayName(text); });
        if (name.IsEmpty())
            name = ReadEngineText([&](BSTR* text) { return property->getName(text); });
        if (!isListedProperty(name, attributes))
            continue;
        ScopedVariant value;
        const CString text = SUCCEEDED(property->getValue(value.ptr())) ? setLocationValueText(value.get()) : CString();
        addPropertyEntry(item, name, text, (attributes & 0x1) != 0);
    }
    return Status::Ok;
}

// Looks for another table on the same connection and answers the item above it. tableIndex is
// skipped because addTable has already entered the new table. sharedEarlier and insertAt are
// written only on a match; otherwise the caller's values stand.
DbItem* DbSetLocationModel::findConnectionItem(const DBDatabaseTable& table, size_t tableIndex, bool& sharedEarlier,
    size_t& insertAt) const
{
    DBDatabaseConnection connection(table.getOwner());
    if (table.getConnection(connection) != Status::Ok)
        return nullptr;
    const size_t passStart = m_readingSubreports ? static_cast<size_t>(m_firstSubreportTable) : 0;
    const size_t itemStart = m_readingSubreports ? static_cast<size_t>(m_firstSubreportItem) : 0;
    for (size_t earlier = passStart; earlier < m_tables.size(); ++earlier) {
        if (earlier == tableIndex)
            continue;
        DBDatabaseConnection other(m_tables[earlier]->getOwner());
        if (m_tables[earlier]->getConnection(other) != Status::Ok || !other.isSameConnection(connection, 1))
            continue;
        for (size_t item = itemStart; item < m_items.size(); ++item) {
            if (m_keys[item] != static_cast<int16_t>(earlier))
                continue;
            DbItem* parent = m_items[item]->getParent();
            sharedEarlier = m_readingSubreports && item < static_cast<size_t>(m_currentSubreportItem);
            // The place behind the connection's last table: the next connection item, or the end
            // of the list.
            insertAt = m_items.size();
            for (size_t next = item + 1; next < m_items.size(); ++next)
                if (m_keys[next] == ConnectionKey) {
                    insertAt = next;
                    break;
                }
            return parent;
        }
    }
    return nullptr;
}

void DbSetLocationModel::setTableItemLabel(size_t tableIndex, bool showName)
{
    m_showNames[tableIndex] = showName;
    for (size_t item = 0; item < m_items.size(); ++item)
        if (m_keys[item] == static_cast<int16_t>(tableIndex))
            m_items[item]->setName(tableItemLabel(*m_tables[tableIndex], showName));
}

CString DbSetLocationModel::tableItemLabel(const DBDatabaseTable& table, bool showName)
{
    CString label;
    table.getDisplayName(label);
    if (showName)
        label += u" (" + table.getName() + u")";
    return label;
}

// In m_entries an item is followed by its own lines up to the next item, so the walk stops there.
// An item that is not listed leaves the index at the end and gives an empty result.
std::vector<DbPropertyItem*> DbSetLocationModel::propertyLinesOf(const DbItem& item) const
{
    std::vector<DbPropertyItem*> lines;
    size_t at = 0;
    while (at < m_entries.size() && m_entries[at] != &item)
        ++at;
    for (++at; at < m_entries.size() && !m_entries[at]->isDbItem(); ++at)
        lines.push_back(static_cast<DbPropertyItem*>(m_entries[at]));
    return lines;
}

int32_t DbSetLocationModel::findItem(const DbItem* item) const
{
    for (size_t at = 0; at < m_items.size(); ++at)
        if (m_items[at] == item)
            return static_cast<int32_t>(at);
    return -1;
}

// ConnectionKey stands for the first table's connection. For another key the table's item is
// answered, or its connection when the replacement is a connection, so m_replacement must be set
// again before this is asked after a rebuild. Null means that no item has the key.
DbItem* DbSetLocationModel::itemToSelect(int16_t key) const
{
    const int16_t wanted = key == ConnectionKey ? 0 : key;
    for (size_t at = 0; at < m_items.size(); ++at) {
        if (m_keys[at] != wanted)
            continue;
        const bool connection = key == ConnectionKey ||
            (m_replacement && m_replacement->getKind() == DbItem::SavedConnectionKind);
        return connection && m_items[at]->getParent() ? m_items[at]->getParent() : m_items[at];
    }
    return nullptr;
}

// A connection is represented by the table right behind it, so the index moves on by one. In C1,
// T0, C2, T1 the item C2 gives the table with key 1. The second check catches a connection with no
// table behind it.
DBDatabaseTable* DbSetLocationModel::tableOf(const DbItem& item) const
{
    int32_t at = findItem(&item);
    if (at < 0)
        return nullptr;
    if (m_keys[static_cast<size_t>(at)] == ConnectionKey)
        ++at;
    if (at >= static_cast<int32_t>(m_keys.size()) || m_keys[static_cast<size_t>(at)] == ConnectionKey)
        return nullptr;
    return m_tables[static_cast<size_t>(m_keys[static_cast<size_t>(at)])];
}

bool DbSetLocationModel::isFilePath(const CString& value)
{
    const std::u16string_view text = value.view();
    const size_t slash = text.find_last_of(u"/\\");
    const bool drive = text.size() >= 2 && text[1] == u':' &&
        ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z'));
    const size_t nameStart = slash != std::u16string_view::npos ? slash + 1 : (drive ? 2 : 0);
    const bool named = nameStart < text.size();
    return named && (slash != std::u16string_view::npos || drive);
}

bool DbSetLocationModel::isCommandTable(const DbItem& item) const
{
    const DBDatabaseTable* table = item.getKind() == DbItem::TableKind ? tableOf(item) : nullptr;
    if (!table || !table->hasTable())
        return false;
    if (table->getTableKind() == DBCommandTableKind)
        return true;
    // A table of this driver that is not of the command kind still counts as a command when its
    // connection has no text stored under the property below.
    if (table->getConnectionDLLName().CompareNoCase(u"lmdb_query.dll") != 0)
        return false;
    DBDatabaseConnection connection(m_dataInterface);
    CString stored;
    return table->getConnection(connection) == 0 &&
        !(connection.getStringProperty(u"Lumora SQL Query", stored) && !stored.IsEmpty());
}

// The text is emptied first, so a caller does not see an old one after an error. NotSupported
// means that there is no table or data interface to ask, InvalidArgument that the table is not a
// command.
uint32_t DbSetLocationModel::commandTextOf(const DbItem& item, CString& text) const
{
    text.Empty();
    const DBDatabaseTable* table = item.getKind() == DbItem::TableKind ? tableOf(item) : nullptr;
    if (!table || !m_dataInterface)
        return Status::NotSupported;
    if (!isCommandTable(item))
        return Status::InvalidArgument;
    return m_dataInterface->getProcedureDefinition(table, text);
}

bool DbSetLocationModel::isMainReportItem(const DbItem& item) const
{
    const int32_t at = findItem(&item);
    return at >= 0 && (m_firstSubreportItem < 0 || at < m_firstSubreportItem);
}

ComPtr<IQEConnection> DbSetLocationModel::oldConnectionOf(const DbItem& item) const
{
    ComPtr<IQEConnection> connection;
    if (const DBDatabaseTable* table = tableOf(item); table && table->get())
        (void)table->get()->getConnection(connection.out());
    return connection;
}

// Gets the engine objects behind the replacement, connecting it first if it has no info yet. When
// there is a table, its own connection is used; otherwise a connection is required, and without
// one the result is false.
bool DbSetLocationModel::newObjects(ComPtr<IQEConnection>& connection, ComPtr<IQETable>& table)
{
    connection.reset();
    table.reset();
    if (!m_replacement)
        return false;
    if (!m_replacement->hasInfo() && !(m_connector && m_connector(*m_replacement)))
        return false;
    const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(m_replacement->getInfo());
    if (!info)
        return false;
    if (FAILED(info->getTable(table.out())))
        table.reset();
    if (table) {
        (void)table->getConnection(connection.out());
        return true;
    }
    return SUCCEEDED(info->getConnection(connection.out())) && connection;
}

// Allowed are one connection for one connection, one table for one table, any number of tables for
// a connection, and a command for a single table. Three tables against a connection pass; three
// tables against one table do not.
bool DbSetLocationModel::isPairAllowed(int32_t selectedKind, size_t selectedCount, int32_t replacementKind)
{
    if (selectedCount == 0)
        return false;
    if (selectedKind == replacementKind && selectedCount == 1)
        return selectedKind == DbItem::SavedConnectionKind || selectedKind == DbItem::TableKind;
    if (selectedKind != DbItem::TableKind)
        return false;
    return replacementKind == DbItem::SavedConnectionKind ||
        (replacementKind == DbItem::AddCommandKind && selectedCount == 1);
}

// The first item's kind speaks for the whole selection, so a selection must hold one kind; the
// dialog filters it that way.
bool DbSetLocationModel::isUpdateEnabled() const
{
    return !m_selection.empty() && m_replacement &&
        isPairAllowed(m_selection.front()->getKind(), m_selection.size(), m_replacement->getKind());
}

// The results of the last run are reset first, so a call that is not allowed or finds no engine
// objects reports Ok and no change.
uint32_t DbSetLocationModel::onUpdate()
{
    m_changed = 0;
    m_someTablesUnmatched = false;
    m_lastStatus = Status::Ok;
    if (!isUpdateEnabled())
        return m_lastStatus;
    const int32_t kind = m_selection.front()->getKind();
    ComPtr<IQEConnection> newConnection;
    ComPtr<IQETable> newTable;
    if (!newObjects(newConnection, newTable))
        return m_lastStatus;
    const int32_t replacementKind = m_replacement->getKind();
    const CString connectionName = m_replacement->getName();
    CString rememberedName;
    bool first = true;
    for (DbItem* item : std::vector<DbItem*>(m_selection)) {
        if (kind == DbItem::SavedConnectionKind)
            updateConnection(*item, newConnection.get());
        else if (replacementKind == DbItem::TableKind || replacementKind == DbItem::SavedConnectionKind)
            updateTable(*item, newConnection.get(), replacementKind == DbItem::TableKind ? newTable.get() : nullptr,
                rememberedName, first);
        first = false;
    }
    if (m_lastStatus != Status::Ok || !m_changed)
        return m_lastStatus;
    // rebuild resets m_replacement through clearLists, but that item belongs to the explorer and
    // not to these lists. It is put back because itemToSelect reads its kind.
    DbItem* replacement = m_replacement;
    if (const uint32_t status = rebuild()) {
        m_lastStatus = status;
        return m_lastStatus;
    }
    m_replacement = replacement;
    m_keyToSelect = replacementKind == DbItem::SavedConnectionKind ?
        findItemToSelect(CString(), connectionName) : findItemToSelect(rememberedName, CString());
    return m_lastStatus;
}

void DbSetLocationModel::updateConnection(const DbItem& item, IQEConnection* newConnection)
{
    const ComPtr<IQEConnection> oldConnection = oldConnectionOf(item);
    if (!oldConnection || !newConnection || oldConnection.get() == newConnection)
        return;
    uint16_t allDone = 1;
    uint16_t changed = 0;
    // The half of the list the item stands in decides between the main report's call and the one
    // for subreports.
    m_lastStatus = isMainReportItem(item) ?
        m_dataInterface->setLocation(oldConnection.get(), newConnection, true, allDone, changed) :
        m_dataInterface->setLocationForSubreports(oldConnection.get(), newConnection, true, allDone, changed);
    if (!allDone)
        m_someTablesUnmatched = true;
    if (changed)
        m_changed = 1;
    // An OLAP report's grids follow its data to the new place.
    RDReportDocument* document = m_definition ? m_definition->getDocument() : nullptr;
    // The grids follow only when a main report item was moved completely and without error, and
    // only in a report made as OLAP; in other cases the result of the move stands as it is.
    if (m_lastStatus != Status::Ok || !allDone || !changed || !isMainReportItem(item) || !document ||
        m_definition->getCreationWizardKind() != OlapWizardKind)
        return;
    CString server;
    CString database;
    if (!serverAndDatabaseNames(DBDatabaseConnection(m_dataInterface, oldConnection.get()), server, database))
        return;
    auto* command = new (std::nothrow) RDUpdateAllOLAPGridLocations(document, server, database,
        DBDatabaseConnection(m_dataInterface, newConnection), m_owner);
    m_lastStatus = command ? document->executeCommand(command) : ReportError(Status::MemoryFull);
}

// The order of the names is a priority: the first property with text wins. Database Name is in
// both lists, so it can fill both results. Both searches run before they are combined, so database
// is filled even when a server was found.
bool DbSetLocationModel::serverAndDatabaseNames(const DBDatabaseConnection& connection, CString& server,
    CString& database)
{
    static constexpr const char16_t* ServerNames[] = {u"Dictionary Location", u"PreQEServerName", u"FILEDSN",
        u"Data Source", u"Server", u"Database Name", u"Repository Object Name"};
    static constexpr const char16_t* DatabaseNames[] = {u"PreQEDatabaseName", u"Database", u"Location",
        u"Initial Catalog", u"Database Name", u"Repository URI"};
    const auto firstPresent = [&connection](const auto& names, CString& text) {
        text.Empty();
        for (const char16_t* name : names)
            if (connection.getStringProperty(name, text) && !text.IsEmpty())
                return true;
        text.Empty();
        return false;
    };
    const bool hasServer = firstPresent(ServerNames, server);
    const bool hasDatabase = firstPresent(DatabaseNames, database);
    return hasServer || hasDatabase;
}

// With newTable the table is replaced; without it the table moves to newConnection. rememberedName
// is set by the first item alone, for finding it after the rebuild; a replacement stores the new
// table's name, since the later search compares names as they are after the change.
void DbSetLocationModel::updateTable(const DbItem& item, IQEConnection* newConnection, IQETable* newTable,
    CString& rememberedName, bool first)
{
    DBDatabaseTable* table = tableOf(item);
    if (!table || !table->get() || !table->getOwner())
        return;
    if (first)
        rememberedName = table->getName();
    DBDataInterface& owner = *table->getOwner();
    if (newTable) {
        if (table->get() == newTable)
            return;
        if (first)
            rememberedName = ReadEngineText([&](BSTR* text) { return newTable->getName(text); });
        DBDataInterface::ReplaceOptions options;
        options.copyNewTable = true;
        options.refreshFields = isMainReportItem(item);
        m_lastStatus = owner.replaceTable(table->get(), newTable, options);
        if (m_lastStatus == Status::Ok)
            m_changed = 1;
        return;
    }
    ComPtr<IQEConnection> current;
    // A table that is already on the target connection is left alone and does not count as a
    // change.
    if (FAILED(table->get()->getConnection(current.out())) || current.get() == newConnection)
        return;
    DBDatabaseConnection target(&owner, newConnection);
    m_lastStatus = owner.moveTableToConnection(table->getAlias(), CString(), target);
    if (m_lastStatus == Status::Ok)
        m_changed = 1;
}

// Answers the first match in table order. Spaces and underscores count as equal in names, so Order
// Details finds Order_Details. No match gives ConnectionKey, for which itemToSelect picks the
// first connection.
int16_t DbSetLocationModel::findItemToSelect(const CString& rememberedName, const CString& connectionName) const
{
    for (size_t index = 0; index < m_tables.size(); ++index) {
        const DBDatabaseTable& table = *m_tables[index];
        const bool match = connectionName.IsEmpty() ?
            setLocationUnderscored(table.getName()) == setLocationUnderscored(rememberedName) :
            table.getConnectionText() == connectionName;
        if (match)
            return static_cast<int16_t>(index);
    }
    return ConnectionKey;
}

uint32_t DbSetLocationModel::rebuild()
{
    clearLists();
    // Set before the build, so that a failing build is reported as well: the old items are gone in
    // that case too, and the tree must not keep pointers to them.
    m_rebuilt = true;
    return m_definition ? buildDataSourceList(*m_definition) : Status::Ok;
}

bool DbSetLocationModel::takeRebuilt()
{
    const bool rebuilt = m_rebuilt;
    m_rebuilt = false;
    return rebuilt;
}

// Splits at the first colon, so the value may hold colons itself: Path: C:\a.mdb gives Path and
// C:\a.mdb. A text without a colon or starting with one is refused, as is a changed name or a
// value that differs in case alone. True means that the value was tried; the outcome is in
// m_lastStatus.
bool DbSetLocationModel::endLabelEdit(DbItem& owner, const DbPropertyItem& line, const CString& text)
{
    const int colon = text.Find(u':');
    if (colon < 1)
        return false;
    CString name = text.Left(colon);
    CString value = text.Mid(colon + 1);
    name.TrimLeft().TrimRight();
    value.TrimLeft().TrimRight();
    CString upperName = name;
    CString lineName = line.getName();
    CString upperValue = value;
    CString lineValue = line.getValue();
    upperName.MakeUpper();
    lineName.MakeUpper();
    upperValue.MakeUpper();
    lineValue.MakeUpper();
    if (upperName != lineName || upperValue == lineValue)
        return false;
    (void)applyPropertyValue(owner, line.getName(), value);
    return true;
}

bool DbSetLocationModel::sameAsReport(DbItem& owner, const DbPropertyItem& line)
{
    const CString& value = line.getValue();
    // ReverseFind gives -1 when the character is missing, so without a slash the whole value is
    // kept. C:\data\sales.mdb and sales.mdb both become .\sales.mdb.
    const int slash = std::max(value.ReverseFind(u'/'), value.ReverseFind(u'\\'));
    (void)applyPropertyValue(owner, line.getName(), u".\\" + value.Mid(slash + 1));
    return true;
}

bool DbSetLocationModel::isListedProperty(const CString& name, int32_t attributes)
{
    return IsShownConnectionProperty(name, attributes);
}

// first is true at the start of a part, so meeting a dot or the end while it is set means an empty
// part. dbo.Orders passes; .Orders, dbo..Orders and a trailing dot do not.
bool DbSetLocationModel::isQualifiedIdentifier(const CString& text)
{
    if (text.IsEmpty())
        return false;
    bool first = true;
    for (int at = 0; at < text.GetLength(); ++at) {
        const char16_t character = text[at];
        if (character == u'.') {
            if (first)
                return false;
            first = true;
            continue;
        }
        if (!setLocationIdentifierChar(character, first))
            return false;
        first = false;
    }
    return !first;
}

// owner and name may belong to the lists that a successful change rebuilds, so neither may be used
// after this call. Kinds other than connection and table are accepted without effect.
uint32_t DbSetLocationModel::applyPropertyValue(DbItem& owner, const CString& name, const CString& value)
{
    m_lastStatus = owner.getKind() == DbItem::SavedConnectionKind ? applyConnectionProperty(owner, name, value) :
        owner.getKind() == DbItem::TableKind ? applyTableProperty(owner, name, value) : Status::Ok;
    return m_lastStatus;
}

// Tries the new value on a second connection: it gets the old one's driver and properties plus the
// edit, is logged on, and the report is then moved to it. A log-on that fails therefore returns
// before the report is moved.
uint32_t DbSetLocationModel::applyConnectionProperty(const DbItem& owner, const CString& name, const CString& value)
{
    const ComPtr<IQEConnection> oldConnection = oldConnectionOf(owner);
    if (!oldConnection || !m_dataInterface)
        return ReportError(Status::NotSupported);
    ComPtr<IQEEngine> engine;
    m_dataInterface->getEngineSession(engine);
    ComPtr<IQEConnection> made;
    if (!engine || FAILED(engine->newConnection(made.out())) || !made)
        return ReportError(Status::NotSupported);
    DBDatabaseConnection old(m_dataInterface, oldConnection.get());
    DBDatabaseConnection fresh(m_dataInterface, made.get());
    fresh.convertDriver(old.getDLLName());
    // Every visible property of the old connection, then the edited one in
    // its place: by its internal name when a display name matches.
    int32_t count = 0;
    if (const uint32_t status = old.getVisiblePropertyCount(count))
        return status;
    CString target = name;
    for (int32_t index = 0; index < count; ++index) {
        CString propertyName;
        ScopedVariant propertyValue;
        int32_t attributes = 0;
        if (old.getPropertyAt(index, propertyName, propertyValue.get(), attributes) != Status::Ok)
            continue;
        if (propertyName.CompareNoCase(name) == 0)
            target = propertyName;
        (void)fresh.setProperty(propertyName, propertyValue.get(), attributes);
    }
    // Set after the copy, which would otherwise write the old value over it.
    if (const uint32_t status = fresh.setStringProperty(target, value, 0))
        return status;
    uint16_t prompted = 0;
    if (const uint32_t status = fresh.logOn(false, m_dataInterface, 1, false, prompted, false))
        return status;
    // A log-on can end without an error and without a connection; the report is then not moved and
    // Ok is returned.
    if (!fresh.isConnected(false))
        return Status::Ok;
    // When both wrappers hold the same engine connection there is nothing to move, so the value is
    // set on that connection and the lists are read again.
    if (fresh.get() == oldConnection.get()) {
        (void)old.setStringProperty(target, value, 0);
        return rebuild();
    }
    uint16_t allDone = 1;
    uint16_t changed = 0;
    const uint32_t status = isMainReportItem(owner) ?
        m_dataInterface->setLocation(oldConnection.get(), fresh.get(), true, allDone, changed) :
        m_dataInterface->setLocationForSubreports(oldConnection.get(), fresh.get(), true, allDone, changed);
    if (!allDone)
        m_someTablesUnmatched = true;
    if (status != Status::Ok)
        return status;
    if (changed) {
        m_changed = 1;
        return rebuild();
    }
    return Status::Ok;
}

uint32_t DbSetLocationModel::applyTableProperty(const DbItem& owner, const CString& name, const CString& value)
{
    DBDatabaseTable* table = tableOf(owner);
    if (!table || !table->get() || !table->getOwner())
        return ReportError(Status::NotSupported);
    DBDataInterface& data = *table->getOwner();
    // An empty value skips the name check. For a table Orders, dbo.Orders passes, while dbo.Items
    // is refused for not holding the table's name and my Orders for its space.
    if (name.CompareNoCase(OverriddenNameProperty) == 0) {
        // Only a qualified name that holds the table's own is read by.
        if (!value.IsEmpty() && (!isQualifiedIdentifier(value) || value.Find(table->getName()) < 0))
            return ReportError(Status::InvalidArgument, 0, value);
        // The text is set on a copy, which then takes the table's place, so a failure to copy or
        // to set the text leaves the report's table as it was.
        ComPtr<IQETable> copy;
        if (const HRESULT result = table->get()->copy(copy.out()); FAILED(result) || !copy)
            return GetErrorInfoText(FAILED(result) ? result : E_POINTER);
        if (const uint32_t status = GetErrorInfoText(copy->setTableText(value.GetString())))
            return status;
        DBDataInterface::ReplaceOptions options;
        options.refreshFields = isMainReportItem(owner);
        if (const uint32_t status = data.replaceTable(table->get(), copy.get(), options))
            return status;
        m_changed = 1;
        return rebuild();
    }
    if (name.CompareNoCase(FileNameProperty) == 0) {
        // The file the table is read from is its connection's.
        if (const uint32_t status = data.updateTableConnection(data.indexOfTable(table), CString(), value))
            return status;
        return rebuild();
    }
    // Other property names, such as the table type, end here without a change.
    return Status::Ok;
}
