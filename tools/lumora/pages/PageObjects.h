#pragma once
// How the page commands name the objects of a formatted page.
#include <string>

class PFFormattedReportObjectBase;

// "field", "text", "map", "chart", "subreport", "on-demand subreport";
// "object" for any other kind.
const char* PageObjectKind(const PFFormattedReportObjectBase& object);
// The text an object shows on the page, on one line and safe for a
// terminal: a field's value as formatted, a text object's lines, an
// on-demand subreport's caption; empty for anything else.
std::string PageObjectText(const PFFormattedReportObjectBase& object);
