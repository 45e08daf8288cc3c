#pragma once
// The designer's option groups that the report model reads: the saved-data,
// database and report-view options. The designer keeps them; it installs a
// source here at start-up, and without one every value is its default, as
// with an empty registry.
#include <cstdint>

struct RDDesignerOptions {
    // Saved-data options.
    uint16_t use70TextCompatibility = 0;
    int32_t multiplyFontSize = 90;
    // "KeepImageColourDepth": new reports keep their pictures' colour depth
    // in the bitmaps of encapsulated pages.
    uint16_t keepImageColourDepth = 0;
    uint16_t complexScriptSupport = 1;
    // Database options; grouping on the server counts only while the index
    // speed option is on.
    uint16_t indexSpeed = 0;
    uint16_t groupingOnServer = 0;
    uint16_t showAllHeadersOnDrillDown = 0;
    uint16_t alwaysSortLocally = 0;
    uint16_t suppressPrintingIfNoRecords = 0;
    // "SortFieldNames" and "SortTableNames": the field lists show database
    // fields and tables alphabetically.
    uint16_t sortFieldNames = 0;
    uint16_t sortTableNames = 1;
    // The two default flags of a new report's saved data: save data with
    // the report, and its companion flag.
    uint16_t saveDataWithReport = 1;
    uint16_t saveDataCompanion = 1;
    // Report-view options.
    uint16_t displayAlertsOnRefresh = 1;
    // "Show Field Names": embedded fields show their names instead of
    // sample values.
    uint16_t showFieldNames = 0;
    // "ShowFields": field objects show their fields' names instead of
    // sample values.
    uint16_t showFields = 0;
    // "ShowObjectsNames": every object shows its name instead of its
    // content.
    uint16_t showObjectsNames = 0;
    // "SuppressedFieldTextColour" and "SuppressedFieldBackColour"
    // (0x00BBGGRR): how hidden and selected objects are drawn.
    uint32_t suppressedFieldTextColour = 0x969696;
    uint32_t suppressedFieldBackColour = 0xFFFFFF;
    // "SaveThumbnail": new reports save a preview picture.
    uint16_t saveThumbnail = 0;
    // Saved-data option "DiscardDataSavedWithReport".
    uint16_t discardDataSavedWithReport = 0;
    // New-object option "ReimportSubrptsOnFileOpen".
    uint16_t reimportSubreportsOnFileOpen = 0;
    // Export options "BitMapMagnifNumerator" and "BitMapMagnifDenominator":
    // how much the bitmaps of a page's pictures are magnified.
    uint16_t bitMapMagnifNumerator = 1;
    uint16_t bitMapMagnifDenominator = 1;
    // Formula editor option "Formula Language Syntax": the syntax new
    // formulas start with where both are allowed.
    uint16_t formulaLanguageSyntax = 0;
};

// Fills the values it knows into the given defaults.
using RDDesignerOptionsSource = void (*)(RDDesignerOptions& options);

// Installs the source (none: the defaults alone); returns the previous one.
RDDesignerOptionsSource SetDesignerOptionsSource(RDDesignerOptionsSource source);
// The current values: the defaults, overlaid by the source when there is one.
RDDesignerOptions GetDesignerOptions();
