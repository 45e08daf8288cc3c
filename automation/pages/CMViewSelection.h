#pragma once
// The viewer's extra selection of a view: one boolean formula of its own,
// which the data engine evaluates as its own tree beside the record
// selection and keeps only the records both accept. The report
// definition's formula of use kind 10 carries it only while a request of
// the printing supervisor runs, so that it is never saved with the report,
// and setting it never marks the document modified.
#include <cstdint>

class CString;
class RDReportDocument;

// Compiles `text` alone as a selection formula (a boolean, the whole text
// one formula): 0, or the compiler's status with its message. The formula
// is left empty afterwards. An empty text is no selection and passes.
[[nodiscard]] uint32_t CheckViewSelectionText(RDReportDocument& document, const CString& text);
// Gives the document's use-kind-10 formula `text` (empty: none), compiled;
// a status, the formula left empty on a failure.
[[nodiscard]] uint32_t InstallViewSelectionText(RDReportDocument& document, const CString& text);
