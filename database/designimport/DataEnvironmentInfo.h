#pragma once
// A data environment design read from its designer text file: the
// connections and the commands (recordsets) whose fields a data report
// shows, with their groupings, parameters, relations and aggregates, and
// the look-ups that turn a report's DataMember and DataField names into
// table aliases, grouping levels and field names. Arrays are numbered from
// 1 in the file; a numbered block outside the count read before it is read
// and dropped.
#include "platform/base/Guid.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DSRParser;

struct DEConnection {
    CString ConnectionName;
    int32_t ConnDispId = 0;
    int32_t ConnectionTimeout = 0;
    int32_t CommandTimeout = 0;
    int16_t SourceOfData = 0;
    CString ConnectionSource;
    bool Expanded = false;
    bool Prepared = false;
    int32_t State = 0;
    int16_t QuoteChar = 0;
    int16_t SeparatorChar = 0;
    CString Provider;
    CString DefaultDatabase;
};

struct DEField {
    int16_t Precision = 0;
    int16_t Size = 0;
    int16_t Scale = 0;
    int32_t Type = 0;
    CString Name;
    CString Caption;
};

struct DEParameter {
    int32_t Attributes = 0;
    int32_t Direction = 0;
    CString Name;
    int16_t Scale = 0;
    int16_t Precision = 0;
    int32_t Size = 0;
    int32_t Type = 0;
};

struct DERelation {
    CString ParentField;
    CString ChildField;
    int16_t ParentType = 0;
    int16_t ChildType = 0;
};

struct DEAggregate {
    CString Name;
    CString AggOn;
    CString AggField;
    int32_t AggType = 0;
    int32_t AggFunction = 1;
    int16_t Precision = 0;
    int16_t Size = 0;
    int16_t Scale = 0;
    int32_t Type = 0;
    CString Caption;
    CString Control;
    GUID ControlGUID;
};

struct DERecordset {
    CString CommandName;
    int32_t CommDispId = 0;
    int32_t RsDispId = 0;
    CString CommandText;
    CString ActiveCommandName;
    int32_t CommandType = 8;
    int32_t dbObjType = 0;
    bool RelateToParent = false;
    CString ParentCommandName;
    bool Grouping = false;
    CString GroupingName;
    bool Expanded = false;
    bool SummaryExpanded = false;
    bool DetailExpanded = false;
    bool IsRSReturning = false;
    int32_t NumFields = 0;
    std::vector<DEField> fields;
    int32_t NumGroups = 0;
    std::vector<DEField> groupingFields;
    int32_t ParamCount = 0;
    std::vector<DEParameter> parameters;
    int32_t RelationCount = 0;
    std::vector<DERelation> relations;
    int32_t AggregateCount = 0;
    std::vector<DEAggregate> aggregates;
};

class DataEnvironmentInfo {
public:
    GUID classGuid;
    CString name;
    int32_t ClientHeight = 0;
    int32_t ClientLeft = 0;
    int32_t ClientTop = 0;
    int32_t ClientWidth = 0;
    int32_t _ExtentX = 0;
    int32_t _ExtentY = 0;
    int32_t FolderFlags = 0;
    GUID TypeLibGuid;
    GUID TypeInfoGuid;
    int32_t TypeInfoCookie = 0;
    int32_t _Version = 0;
    int32_t NumConnections = 0;
    std::vector<DEConnection> connections;
    int32_t NumRecordsets = 0;
    std::vector<DERecordset> recordsets;
    CString VB_Name;
    bool VB_GlobalNameSpace = false;
    bool VB_Creatable = false;
    bool VB_PredeclaredId = false;
    bool VB_Exposed = false;
    double VERSION = 0;

    // The recordset whose CommandName (grouping flag false) or GroupingName
    // (true) is `name`, the first in order; case counts. An empty name
    // finds none.
    bool findRecordset(const CString& name, int32_t& index, bool& grouping) const;
    // The table alias (the environment's name, "_" and the recordset's
    // CommandName) and field name of a report's DataMember and DataField.
    bool resolveMember(const CString& dataMember, const CString& dataField, bool& grouping, CString& tableAlias,
        CString& fieldName) const;
    // The recordset at grouping level `level` (from 0): a grouped
    // recordset with grouping fields takes two levels, its grouping first.
    const DERecordset* recordsetForLevel(int32_t level, bool& grouping) const;
    // The command (or grouping) name and the name of field `index`.
    static bool levelField(const DERecordset& recordset, bool grouping, int32_t index, CString& commandName,
        CString& fieldName);
};

// Reads the whole file into `info`.
void ReadDataEnvironment(DataEnvironmentInfo& info, DSRParser& parser);
