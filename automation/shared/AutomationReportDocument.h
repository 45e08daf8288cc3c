#pragma once
// The report document behind an automation object. An object outlives the
// report it was handed out for (a script may keep it after the report is
// closed or its definition dropped), so every call starts from here: with no
// report document, or one whose definition is gone, the call answers
// E_POINTER.
class CSDoc;
class RDReportDocument;

// `document` as a report document, or null where it is none.
RDReportDocument* AutomationReportDocument(CSDoc* document);

// `document` as a report document that still has its report definition, or
// null where it is none or the definition is gone.
RDReportDocument* DefinedReportDocument(CSDoc* document);
