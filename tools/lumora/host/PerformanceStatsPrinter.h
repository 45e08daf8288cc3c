#pragma once
// The performance statistics block of `lumora info`.

class RDReportDocument;

// Prints the document's categories, then those of each subreport under a
// heading naming it, one row a line: "item: value units (note)", empty
// parts left out. Throws
// std::bad_alloc when a category or row could not be had for want of memory.
void PrintPerformanceStatistics(RDReportDocument& document);
