#pragma once
// The one road by which alerts are made, checked, renamed and removed:
// the alert commands and the alerts automation both go through it, so an
// alert's formulas are named and made alike whoever adds it. An alert's
// condition formula is the formula field name + "_ac" (use kind 12), its
// message formula name + "_mf" (use kind 13).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDReportAlert;
class RDReportDefinition;
class RDReportDocument;

// "Invalid Name.": a name that is empty, holds a brace or is taken.
constexpr uint32_t InvalidNameStatus = 31410;
// "Alert is in use and can not be deleted", for a designer that tells it.
constexpr uint32_t AlertInUseMessage = 17319;

// What an alert is made of, as a dialog or a host gives it.
struct RDAlertSettings {
    CString name;
    CString message;
    uint16_t enabled = 1;
    CString conditionText;
    uint32_t conditionSyntax = 0;
    CString messageText;
    uint32_t messageSyntax = 0;
};

CString AlertConditionFormulaName(const CString& alertName);
CString AlertMessageFormulaName(const CString& alertName);

// 31410 for an empty name, one holding "{" or "}", or one another alert
// of `definition` than `renamed` has (compared ignoring case); else 0.
[[nodiscard]] uint32_t CheckAlertName(const RDReportDefinition& definition, const CString& name,
    const RDReportAlert* renamed);
// Compiles `text` as a formula of `useKind` on the side, changing nothing:
// 0 for an empty text or one that compiles, else the compiler's status
// with its message in the error chain.
[[nodiscard]] uint32_t CheckAlertFormula(RDReportDefinition& definition, const CString& text, uint32_t syntax,
    uint32_t useKind);
// Both formulas of `settings` checked.
[[nodiscard]] uint32_t CheckAlertFormulas(RDReportDefinition& definition, const RDAlertSettings& settings);

// A new formula field of the alert named `alertName` (the condition's when
// `condition`) with `text` in `syntax`, compiled; the field manager's
// status, or the compiler's (the field then removed again). A message
// formula holds `heldCondition` (none allowed) before it compiles.
[[nodiscard]] uint32_t CreateAlertFormula(RDReportDefinition& definition, const CString& alertName, bool condition,
    const CString& text, uint32_t syntax, RDFieldDefinitionInterface*& formula,
    RDFieldDefinitionInterface* heldCondition = nullptr);
// The report's field manager's linkAlertFormulas: one the alert let go of
// leaves the report. Called whenever either formula of the alert changes.
void LinkAlertMessageFormula(RDReportAlert& alert);
// Gives `formula` a new text and compiles it; on a compile failure the old
// text and syntax come back (compiled again) and the compiler's status is
// answered, its message in the error chain.
[[nodiscard]] uint32_t ChangeAlertFormulaText(RDFieldDefinitionInterface& formula, const CString& text,
    uint32_t syntax);

// Checks the name and formulas, makes the alert with its formulas and adds
// it to `definition`; `added` (none allowed) is then the alert, held by the
// definition alone. The first failing check's status, nothing made.
[[nodiscard]] uint32_t AddReportAlert(RDReportDefinition& definition, const RDAlertSettings& settings,
    RDReportAlert** added);
// Takes `alert` out of its own report definition and deletes its formulas
// with it: 14597 while something besides its definition and the data
// sources that hold its results holds it; 14594 when it is in no list.
// Data sources holding its results hear hint 1080 with its record first on
// the top-level document. The alert's document is marked modified on
// success only.
[[nodiscard]] uint32_t RemoveReportAlert(RDReportAlert& alert);
// Renames `alert` and the references to it in the report's formulas, its
// formulas following; the document hears hint 1079 with the alert's name
// record. The name must have been checked.
void RenameReportAlert(RDReportAlert& alert, const CString& name);
// How many data sources of the alert's top-level document hold results of
// it.
int32_t CountDataSourcesWithAlert(const RDReportAlert& alert);
