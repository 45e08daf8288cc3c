/*
 * Opens the Supply Value dialog for a formula type given by name and prints the value entered. The
 * name is first turned into a value type, and one that cannot be read is refused before the dialog
 * opens. No report is touched, so outcome.changed is left alone.
 */
#include "tools/lumora/design/SupplyValueDialog.h"

#include "designer/formula/ComplexTypeEditor.h"
#include "formula/types/FLValueType.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <string>

namespace {

// The scalar named first, then " range", " array" or " range array".
FLValueType supplyValueTypeOf(const std::string& name)
{
    // "date" is also the start of "datetime". For "datetime" the date entry leaves "time", which
    // matches no ending, so the loop goes on and finds the datetime entry. A remainder that
    // matches nothing must therefore not end the search.
    const struct {
        const char* name;
        FLValueType type;
    } scalars[] = {{"number", FLType::Number}, {"currency", FLType::Currency}, {"boolean", FLType::Boolean},
        {"date", FLType::Date}, {"time", FLType::Time}, {"datetime", FLType::DateTime}, {"string", FLType::String}};
    for (const auto& scalar : scalars) {
        const std::string base = scalar.name;
        if (name.compare(0, base.size(), base) != 0)
            continue;
        const std::string rest = name.substr(base.size());
        if (rest.empty())
            return scalar.type;
        if (rest == " range")
            return ToRangeValueType(scalar.type);
        if (rest == " array")
            return ToArrayValueType(scalar.type);
        // The range is applied first and the array around it: "currency range array" is an array
        // of currency ranges.
        if (rest == " range array")
            return ToArrayValueType(ToRangeValueType(scalar.type));
    }
    // Reached for an unknown scalar, an unknown ending such as "number list", or other capitals
    // such as "Number", since the comparison is exact.
    return FLType::None;
}

} // namespace

int RunSupplyValueDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    const FLValueType type = supplyValueTypeOf(context.name);
    if (type == FLType::None) {
        ReportCommandError("--dialog supply-value needs --name TYPE: number, currency, boolean, date, time, datetime "
                           "or string, each alone or followed by \" range\", \" array\" or \" range array\"");
        return 1;
    }
    ComplexTypeEditor dialog(type, nullptr, u"Supply Value", CString::FromUtf8("Enter a " + context.name + " value."),
        false, false, false, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // Null when the entry does not read as a value of the type. The dialog still ended with OK, so
    // a line saying so is printed and the run counts as a success.
    std::unique_ptr<FormulaExpertValue> value = dialog.takeResult();
    CString text;
    if (value)
        value->getDisplayText(text);
    outcome.chosen.push_back("value: " + (value ? TerminalSafe(text.ToUtf8()) : std::string("(none: it does not read)")));
    return 0;
}
