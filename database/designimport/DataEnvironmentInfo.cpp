#include "database/designimport/DataEnvironmentInfo.h"

#include "database/designimport/DesignBlocks.h"

using namespace DesignBlocks;

namespace {

// Key lines a block reads nothing from: skipped.
void skipEnvironmentKey(const CString&) {}

void readEnvironmentConnection(DEConnection& entry, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(text(parser, key, u"ConnectionName", entry.ConnectionName)
                || text(parser, key, u"ConnectionSource", entry.ConnectionSource)
                || text(parser, key, u"Provider", entry.Provider)
                || text(parser, key, u"DefaultDatabase", entry.DefaultDatabase)
                || number(parser, key, u"ConnDispId", entry.ConnDispId)
                || number(parser, key, u"ConnectionTimeout", entry.ConnectionTimeout)
                || number(parser, key, u"CommandTimeout", entry.CommandTimeout)
                || number(parser, key, u"State", entry.State)
                || shortNumber(parser, key, u"SourceOfData", entry.SourceOfData)
                || shortNumber(parser, key, u"QuoteChar", entry.QuoteChar)
                || shortNumber(parser, key, u"SeparatorChar", entry.SeparatorChar)
                || flag(parser, key, u"Expanded", entry.Expanded) || flag(parser, key, u"Prepared", entry.Prepared));
        },
        skipEnvironmentKey);
}

void readEnvironmentField(DEField& entry, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(shortNumber(parser, key, u"Precision", entry.Precision)
                || shortNumber(parser, key, u"Size", entry.Size) || shortNumber(parser, key, u"Scale", entry.Scale)
                || number(parser, key, u"Type", entry.Type) || text(parser, key, u"Name", entry.Name)
                || text(parser, key, u"Caption", entry.Caption));
        },
        skipEnvironmentKey);
}

void readEnvironmentParameter(DEParameter& entry, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(number(parser, key, u"Attributes", entry.Attributes)
                || number(parser, key, u"Direction", entry.Direction) || number(parser, key, u"Size", entry.Size)
                || number(parser, key, u"Type", entry.Type) || shortNumber(parser, key, u"Scale", entry.Scale)
                || shortNumber(parser, key, u"Precision", entry.Precision)
                || text(parser, key, u"Name", entry.Name));
        },
        skipEnvironmentKey);
}

void readEnvironmentRelation(DERelation& entry, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(text(parser, key, u"ParentField", entry.ParentField)
                || text(parser, key, u"ChildField", entry.ChildField)
                || shortNumber(parser, key, u"ParentType", entry.ParentType)
                || shortNumber(parser, key, u"ChildType", entry.ChildType));
        },
        skipEnvironmentKey);
}

void readEnvironmentAggregate(DEAggregate& entry, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(text(parser, key, u"Name", entry.Name) || text(parser, key, u"AggOn", entry.AggOn)
                || text(parser, key, u"AggField", entry.AggField) || text(parser, key, u"Caption", entry.Caption)
                || text(parser, key, u"Control", entry.Control) || number(parser, key, u"AggType", entry.AggType)
                || number(parser, key, u"AggFunction", entry.AggFunction)
                || number(parser, key, u"Type", entry.Type)
                || shortNumber(parser, key, u"Precision", entry.Precision)
                || shortNumber(parser, key, u"Size", entry.Size) || shortNumber(parser, key, u"Scale", entry.Scale)
                || guid(parser, key, u"ControlGUID", entry.ControlGUID));
        },
        skipEnvironmentKey);
}

// A numbered block of `entries` (from 1): read into its entry, or read
// into a scratch entry and dropped when the number lies outside.
template <typename Entry, typename Reader>
void readNumberedEntry(std::vector<Entry>& entries, int16_t number, DSRParser& parser, Reader reader)
{
    if (Entry* entry = numbered(entries, number, 1)) {
        reader(*entry, parser);
        return;
    }
    Entry dropped;
    reader(dropped, parser);
}

void readEnvironmentRecordset(DERecordset& entry, DSRParser& parser, EntryBudget& budget)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(text(parser, key, u"CommandName", entry.CommandName)
                || text(parser, key, u"CommandText", entry.CommandText)
                || text(parser, key, u"ActiveCommandName", entry.ActiveCommandName)
                || text(parser, key, u"ParentCommandName", entry.ParentCommandName)
                || text(parser, key, u"GroupingName", entry.GroupingName)
                || number(parser, key, u"CommDispId", entry.CommDispId)
                || number(parser, key, u"RsDispId", entry.RsDispId)
                || number(parser, key, u"CommandType", entry.CommandType)
                || number(parser, key, u"dbObjType", entry.dbObjType)
                || flag(parser, key, u"RelateToParent", entry.RelateToParent)
                || flag(parser, key, u"Grouping", entry.Grouping) || flag(parser, key, u"Expanded", entry.Expanded)
                || flag(parser, key, u"SummaryExpanded", entry.SummaryExpanded)
                || flag(parser, key, u"DetailExpanded", entry.DetailExpanded)
                || flag(parser, key, u"IsRSReturning", entry.IsRSReturning)
                || count(parser, key, u"NumFields", entry.fields, entry.NumFields, budget)
                || count(parser, key, u"NumGroups", entry.groupingFields, entry.NumGroups, budget)
                || count(parser, key, u"ParamCount", entry.parameters, entry.ParamCount, budget)
                || count(parser, key, u"RelationCount", entry.relations, entry.RelationCount, budget)
                || count(parser, key, u"AggregateCount", entry.aggregates, entry.AggregateCount, budget));
        },
        [&](const CString& key) {
            CString block;
            if (key != u"BeginProperty" || !parser.readWord(block))
                return;
            int16_t n = 0;
            if (parser.matchNumberedKey(u"Field", n))
                readNumberedEntry(entry.fields, n, parser, readEnvironmentField);
            else if (parser.matchNumberedKey(u"Grouping", n))
                readNumberedEntry(entry.groupingFields, n, parser, readEnvironmentField);
            else if (parser.matchNumberedKey(u"Parameter", n))
                readNumberedEntry(entry.parameters, n, parser, readEnvironmentParameter);
            else if (parser.matchNumberedKey(u"Relation", n))
                readNumberedEntry(entry.relations, n, parser, readEnvironmentRelation);
            else if (parser.matchNumberedKey(u"Aggregate", n))
                readNumberedEntry(entry.aggregates, n, parser, readEnvironmentAggregate);
        });
}

} // namespace

void ReadDataEnvironment(DataEnvironmentInfo& info, DSRParser& parser)
{
    EntryBudget budget;
    CString key;
    while (parser.nextLine(key)) {
        if (parser.hasValue()) {
            (void)(number(parser, key, u"ClientHeight", info.ClientHeight)
                || number(parser, key, u"ClientLeft", info.ClientLeft)
                || number(parser, key, u"ClientTop", info.ClientTop)
                || number(parser, key, u"ClientWidth", info.ClientWidth)
                || number(parser, key, u"FolderFlags", info.FolderFlags)
                || number(parser, key, u"_ExtentX", info._ExtentX) || number(parser, key, u"_ExtentY", info._ExtentY)
                || number(parser, key, u"_Version", info._Version)
                || number(parser, key, u"TypeInfoCookie", info.TypeInfoCookie)
                || guid(parser, key, u"TypeLibGuid", info.TypeLibGuid)
                || guid(parser, key, u"TypeInfoGuid", info.TypeInfoGuid)
                || count(parser, key, u"NumConnections", info.connections, info.NumConnections, budget)
                || count(parser, key, u"NumRecordsets", info.recordsets, info.NumRecordsets, budget));
            continue;
        }
        if (key == u"End")
            return;
        if (parser.readObjectHeader(key, info.classGuid, info.name, info.VERSION))
            continue;
        if (key == u"BeginProperty") {
            CString block;
            if (!parser.readWord(block))
                continue;
            int16_t n = 0;
            if (parser.matchNumberedKey(u"Connection", n))
                readNumberedEntry(info.connections, n, parser, readEnvironmentConnection);
            else if (parser.matchNumberedKey(u"Recordset", n))
                readNumberedEntry(info.recordsets, n, parser,
                    [&](DERecordset& entry, DSRParser& reading) { readEnvironmentRecordset(entry, reading, budget); });
        } else if (key == u"Attribute") {
            CString attribute;
            if (!parser.readWord(attribute))
                continue;
            // The attribute's value stands two tokens on, past its "=".
            (void)(text(parser, attribute, u"VB_Name", info.VB_Name)
                || flag(parser, attribute, u"VB_GlobalNameSpace", info.VB_GlobalNameSpace)
                || flag(parser, attribute, u"VB_Creatable", info.VB_Creatable)
                || flag(parser, attribute, u"VB_PredeclaredId", info.VB_PredeclaredId)
                || flag(parser, attribute, u"VB_Exposed", info.VB_Exposed));
        }
    }
}

bool DataEnvironmentInfo::findRecordset(const CString& name, int32_t& index, bool& grouping) const
{
    // A recordset without a grouping has an empty grouping name, which an
    // empty data member must not find.
    if (name.IsEmpty())
        return false;
    for (size_t at = 0; at < recordsets.size(); ++at) {
        if (recordsets[at].CommandName == name) {
            index = static_cast<int32_t>(at);
            grouping = false;
            return true;
        }
        if (recordsets[at].GroupingName == name) {
            index = static_cast<int32_t>(at);
            grouping = true;
            return true;
        }
    }
    return false;
}

bool DataEnvironmentInfo::resolveMember(const CString& dataMember, const CString& dataField, bool& grouping,
    CString& tableAlias, CString& fieldName) const
{
    int32_t index = 0;
    bool found = false;
    if (!findRecordset(dataMember, index, found))
        return false;
    grouping = found;
    tableAlias = name + u"_" + recordsets[static_cast<size_t>(index)].CommandName;
    fieldName = dataField;
    return true;
}

const DERecordset* DataEnvironmentInfo::recordsetForLevel(int32_t level, bool& grouping) const
{
    int32_t at = 0;
    for (const DERecordset& recordset : recordsets) {
        if (recordset.Grouping && recordset.NumGroups != 0) {
            if (at == level) {
                grouping = true;
                return &recordset;
            }
            ++at;
        }
        if (at == level) {
            grouping = false;
            return &recordset;
        }
        ++at;
    }
    return nullptr;
}

bool DataEnvironmentInfo::levelField(const DERecordset& recordset, bool grouping, int32_t index, CString& commandName,
    CString& fieldName)
{
    const std::vector<DEField>& fields = grouping ? recordset.groupingFields : recordset.fields;
    const int32_t count = grouping ? recordset.NumGroups : recordset.NumFields;
    if (index < 0 || index >= count || index >= static_cast<int32_t>(fields.size()))
        return false;
    commandName = grouping ? recordset.GroupingName : recordset.CommandName;
    fieldName = fields[static_cast<size_t>(index)].Name;
    return true;
}
