#pragma once
// The fillers of the designer's field lists: which fields of a report the
// field explorer, the formula editor's field tree and the field choosers
// show, under which headings and in which order. Each appends items to a
// caller's list, which then owns them (the caller deletes them when it
// discards the list). Filling a list never changes the report: sections
// are sorted in lists of their own.
#include "fields/lists/FieldCollectOptions.h"

#include <cstdint>
#include <vector>

class CSObArray;
class FieldListTable;
class FieldListTableSource;
class RDFieldManager;
class VSortedFieldItemListBase;

class RDFieldItemLists {
public:
    // The string-table ids of the headings.
    static constexpr uint32_t ReportFieldsHeading = 16840;
    static constexpr uint32_t DatabaseFieldsHeading = 16841;
    static constexpr uint32_t ParameterFieldsHeading = 16847;
    // insertHeaderItem's position for the end of the list.
    static constexpr uint16_t EndOfList = 65535;
    // With more tables than this and none nested, tables are listed closed.
    static constexpr size_t MaxTablesExpanded = 4;

    // `tables` is the report database's tables (none: the report has no
    // database tree); both must outlive this object and the items it makes.
    RDFieldItemLists(RDFieldManager& manager, const FieldListTableSource* tables)
        : m_manager(manager), m_tables(tables)
    {
    }

    // The whole list: the report fields, the group names and parameters
    // when asked, the area-pair summaries unless recurringOnly, then a
    // blank item, "Database Fields:" and the database tree when the tree
    // has any item. On failure every item of `list` is deleted, the list is
    // emptied and 28970 is reported with the failure as its cause.
    [[nodiscard]] uint32_t fillFieldItemList(CSObArray& list, const FieldCollectOptions& options);
    // "Report Fields", then the database fields in use, the formulas, the
    // running totals and the SQL expressions as `options` choose them.
    [[nodiscard]] uint32_t fillReportFieldItemList(CSObArray& list, const FieldCollectOptions& options);
    // The report fields by the report-and-summary preset, then the
    // area-pair summaries.
    [[nodiscard]] uint32_t fillUsedFieldItemList(CSObArray& list, bool includeMemoAndBlob);
    // The database fields in use that are read with the records (no memo
    // or blob), then every running total by formula name, sorted; no
    // heading.
    [[nodiscard]] uint32_t fillDatabaseAndRunningTotalItems(CSObArray& list);
    // The report groups' name fields by caption, sorted.
    [[nodiscard]] uint32_t addGroupNameItems(CSObArray& list);
    // Per area pair in the definition's order, its summaries under a
    // heading of the pair's name and ":", each item named heading + short
    // name; not sorted.
    [[nodiscard]] uint32_t addAreaPairSummaryItems(CSObArray& list);
    // A blank item, "Parameter Fields:" and the parameter items, when
    // there are any. With the manager's sortPromptingVarFields set the items
    // are sorted by text; the parameter list itself keeps its order.
    [[nodiscard]] uint32_t fillParameterItems(CSObArray& list, bool plainNames);
    // The parameter items alone, as fillParameterItems orders them.
    [[nodiscard]] uint32_t collectParameterItems(CSObArray& list, bool plainNames);

    // One item per chosen definition, inserted in order. 14594 when an
    // item cannot be made; the SQL expressions report 31499 with cause
    // 14594.
    [[nodiscard]] uint32_t collectFormulaFieldItems(VSortedFieldItemListBase& list, const FieldCollectOptions& options);
    [[nodiscard]] uint32_t addRunningTotalItems(VSortedFieldItemListBase& list, bool plainNames);
    [[nodiscard]] uint32_t addSQLExpressionItems(VSortedFieldItemListBase& list, bool plainNames);

    // With `blankBefore` a blank item at `position` first; then, when the
    // string of `stringId` is not empty, an item with it (id 0: none).
    // 14594 when an item cannot be made.
    [[nodiscard]] uint32_t insertHeaderItem(CSObArray& list, uint32_t stringId, bool blankBefore, uint16_t position);

    // The database tree (fillDatabaseFieldTree), after a blank item and
    // "Database Fields:" when `withHeading` is set and the tree has any item.
    // Every field of a table is read with the records, so `recurringOnly`
    // keeps them all.
    [[nodiscard]] uint32_t fillDatabaseFieldItemList(CSObArray& list, bool withHeading, bool recurringOnly,
        bool includeMemoAndBlobFields, bool alwaysExpand, uint32_t expandValue);
    // The database tree of the report's tables (sorted by alias when the
    // designer's option asks for it).
    [[nodiscard]] uint32_t fillDatabaseFieldTree(CSObArray& list, bool includeMemoAndBlob, bool alwaysExpand,
        uint32_t expandValue);
    // Per connection a heading, then each table followed by its fields and
    // its nested tables, depth first. Tables open when `alwaysExpand` is
    // set, there are at most 4 of them, or any is nested. A nested table's
    // item drops its parent's name and "/". A heading shows the
    // connection's server and database names, never a text that looks like
    // a connection string (holding "=" or ";"): such a part is left out.
    // 28968 with the cause when an item cannot be made or a table does not
    // open.
    [[nodiscard]] uint32_t fillDatabaseFieldTreeFromTables(CSObArray& list,
        const std::vector<const FieldListTable*>& tables, const DatabaseTreeOptions& options);

private:
    // The database fields that `options` choose, in list order or, with
    // the designer's "SortFieldNames", by text.
    [[nodiscard]] uint32_t appendDatabaseFieldItems(CSObArray& list, const FieldCollectOptions& options);
    [[nodiscard]] uint32_t appendRunningTotalItems(CSObArray& list, bool plainNames);

    RDFieldManager& m_manager;
    const FieldListTableSource* m_tables;
};
