#pragma once
// The built-in content of the function, operator and formatting-constant
// trees: constant tables of rows in tree order (depth first), one function
// and one operator table per formula syntax (0 the default syntax, 1 the
// Basic syntax), one operator table for SQL expressions, the alert functions
// and a table per kind of formatting constant. An inserted text marks the
// caret's place with "!".
#include <cstdint>
#include <span>

struct VCatalogueRow {
    // 0 the root, 1 a category, 2 and 3 below.
    uint16_t level;
    // The string-table id of a caption the code looks for (a category that
    // some editor leaves out, the roots); 0 when the caption is the row's own.
    uint32_t textId;
    const char16_t* caption;
    // Empty for a folder.
    const char16_t* insertedText;
    // 1 for a folder that shows the source's icon, -1 for no image.
    int32_t image;
    // 0 for none.
    uint32_t helpNumber;
    // ';'-separated words that map to the help number, or null.
    const char16_t* keywords;
    // The formula language's id of the function the row inserts; -1 for
    // folders and rows that insert no function.
    int32_t functionId;
};

// The formatting constants' tables, in the order of the kinds of value that
// a formatting formula's attribute takes.
enum class VConstantTable : int32_t {
    Color,
    HorizontalAlignment,
    VerticalAlignment,
    LineStyle,
    DateOrder,
    Year,
    Month,
    Day,
    DayOfWeek,
    DateType,
    TimeBase,
    Hour,
    Minute,
    Second,
    AMPMOrder,
    DateTimeOrder,
    NegativeSign,
    CurrencyOrder,
    CurrencySymbol,
    Boolean,
    Era,
    Calendar,
    DayOfWeekPosition,
    TextInterpretation,
    DayOfWeekEnclosure,
    FontStyle,
    ReadingOrder,
};

// Any syntax but 0 is the Basic syntax.
std::span<const VCatalogueRow> VFunctionCatalogue(int32_t syntax);
std::span<const VCatalogueRow> VOperatorCatalogue(int32_t syntax);
std::span<const VCatalogueRow> VSqlOperatorCatalogue();
// The category "Alerts" and its three functions.
std::span<const VCatalogueRow> VAlertCatalogue();
// A category row and its constants; only the colour table differs by syntax.
std::span<const VCatalogueRow> VConstantCatalogue(VConstantTable table, int32_t syntax);
