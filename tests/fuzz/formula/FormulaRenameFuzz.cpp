// Renames and extracts over arbitrary formula texts of both syntaxes: the
// field references of a formula and of a table alias, the alias argument of
// the grid function, and the custom function the extractor makes. A text
// that a rename rewrote must parse again, and whatever the extractor
// accepts must give its texts.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/extractor/FLCustomFunctionExtractor.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/renamers/FLGridGroupAliasRenamer.h"
#include "formula/renamers/FieldReferenceRenaming.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaServices.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// Finds the report's fields by formula name, custom functions by "!".
class Environment : public FLFormulaInterface {
public:
    // Keeps a bare pointer, so the field manager must outlive this object.
    explicit Environment(const RDFieldManagerInterface* fields) : m_fields(fields) {}
    uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override
    {
        // A leading "!" is cut off before the lookup and then has to agree with the kind found:
        // "!Twice" looks up "Twice" and accepts it only if it is a custom function, while plain
        // "Twice" is refused if it is one.
        const bool custom = !name.IsEmpty() && name[0] == u'!';
        RDFieldDefinitionInterface* found = FindFieldByFormulaName(m_fields, custom ? name.Mid(1) : name);
        if (found && custom != found->isCustomFunctionField())
            found = nullptr;
        // The conversion may itself give null, so success is judged by the converted pointer and
        // not by the lookup.
        field = found ? found->asFieldDefinition() : nullptr;
        return field ? 0 : 29134;
    }

private:
    const RDFieldManagerInterface* m_fields;
};

// The environment points into the document's field manager. Members are destroyed in reverse
// order, so it goes before the document it reads.
struct Report {
    std::unique_ptr<RDReportDocument> document;
    std::unique_ptr<Environment> environment;
    RDFormulaFieldDefinition* source = nullptr;
};

Report* makeReport()
{
    auto* report = new Report;
    report->document = fuzzhost::documentWithFields();
    auto* fields = static_cast<RDFieldManager*>(report->document->getReportDefinition()->getFieldManager());
    // Both tables get a field of the same name, so changing the table alias from Orders to Sales
    // leaves a reference to Amount that still resolves.
    for (const char16_t* table : {u"Orders", u"Sales"}) {
        auto* field = new RDDatabaseFieldDefinition(fields, table, u"Amount", RDFieldDefinition::NumberType);
        if (!fields->addField(field))
            return nullptr;
        field->addHold();
    }
    RDFieldDefinitionInterface* made = nullptr;
    for (const char16_t* name : {u"Price", u"Cost"}) {
        if (fields->createFormulaField(name, made, RDFieldDefinitionInterface::ReportFormula) != 0)
            return nullptr;
    }
    if (fields->createFormulaField(u"Source", made, RDFieldDefinitionInterface::ReportFormula) != 0)
        return nullptr;
    // Each creation overwrites `made`, so here it holds Source. Price and Cost are reached by name
    // alone.
    report->source = static_cast<RDFormulaFieldDefinition*>(made);
    report->source->addUse();
    report->environment = std::make_unique<Environment>(fields);
    return report;
}

// Traps unless the text parses with status 0 or 14594. A parser that fails to initialize checks
// nothing.
void expectParses(Environment& environment, const CString& text, uint32_t syntax)
{
    FLFormulaParser parser(&environment);
    FLNodePtr tree;
    if (!parser.init())
        return;
    const uint32_t status = parser.parseText(text, syntax, nullptr, tree);
    // The new names are no longer than the old ones and name fields of the
    // report too, so a rewritten text parses as the old one did.
    if (status != 0 && status != 14594)
        __builtin_trap();
    ClearCurrentError();
}

// Both reference renames start from the original text, not from each other's output, and
// `rewritten` is read only after a rename returns true. The later steps work on the shared source
// formula, whose text is replaced on every call, so nothing the alias renamer wrote reaches the
// next input.
void renameAndExtract(Report& report, const CString& text, uint32_t syntax)
{
    Environment& environment = *report.environment;
    CString rewritten;
    if (RenameFieldReferences(&environment, nullptr, text, syntax, u"Price", u"Cost",
            RDFieldDefinitionInterface::FormulaKind, rewritten))
        expectParses(environment, rewritten, syntax);
    if (RenameFieldReferences(&environment, nullptr, text, syntax, u"Orders", u"Sales",
            RDFieldDefinitionInterface::DatabaseKind, rewritten))
        expectParses(environment, rewritten, syntax);

    RDFormulaFieldDefinition& source = *report.source;
    source.setFormulaText(text, syntax);
    (void)source.compile();
    // Arbitrary text often fails to compile. That is no finding, and its error is dropped before
    // the extractor runs.
    ClearCurrentError();
    FLCustomFunctionExtractor extractor(&environment, &source);
    if (extractor.prepare() && extractor.getStatus() == 0) {
        extractor.setFunctionName(u"Extracted");
        CString functionText;
        CString callText;
        if (extractor.buildFunctionText(functionText) != 0 || extractor.buildCallText(callText) != 0)
            __builtin_trap();
    }
    ClearCurrentError();

    // The new alias contains double quotes, so a rewritten text parses again only if the renamer
    // writes them properly inside a string literal.
    FLGridGroupAliasRenamer renamer(u"New \"alias\"", u"Region", &environment);
    if (renamer.initParser() && renamer.addFormula(&source) == 0) {
        // A copy taken beforehand shows whether the rename changed anything; an untouched text may
        // never have parsed and is not checked.
        const CString before = source.getFormulaText();
        renamer.rename();
        if (source.getFormulaText() != before)
            expectParses(environment, source.getFormulaText(), syntax);
    }
    ClearCurrentError();
}

} // namespace

// libFuzzer calls this once before the first input, so the host is running when the report is
// built.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and kept for the whole run. If building fails the pointer stays
    // null and every input is skipped. Inputs of up to 65536 bytes are accepted.
    static Report* report = makeReport();
    if (!report || size > (1u << 16))
        return 0;
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    for (uint32_t syntax : {0u, 1u})
        renameAndExtract(*report, text, syntax);
    return 0;
}
