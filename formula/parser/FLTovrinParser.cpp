/*
 * Owns the parsers and routes each request to one of them, turning exhausted memory into an
 * ordinary status code. init has to succeed before parse is called, and the same parser objects
 * then serve every later call. Formula requests end in parseText, which picks the parser by syntax
 * number, while field names have a single parser.
 */
#include "formula/parser/FLTovrinParser.h"

#include "formula/parser/FLBasicSyntaxFormParser.h"
#include "formula/parser/FLFieldParser.h"
#include "formula/parser/FLLumoraSyntaxFormParser.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(FLTovrinParser, CSObject)
IMPLEMENT_DYNAMIC(FLFormulaParser, FLTovrinParser)
IMPLEMENT_DYNAMIC(FLFieldNameParser, FLTovrinParser)

namespace {

// The parsers grow lists as they go; memory running out there is the
// same "Memory full." as anywhere else.
template <typename Parse>
uint32_t parseOrMemoryFull(Parse parse)
{
    // Covers the whole parse, so bad_alloc thrown at any depth of the recursion ends here and does
    // not reach the caller.
    try {
        return parse();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

} // namespace

FLTovrinParser::FLTovrinParser(FLFormulaInterface* environment) : m_environment(environment) {}

// The destructors are defined here and not in the header because unique_ptr needs the complete
// parser types to delete them, and the header only declares those types.
FLTovrinParser::~FLTovrinParser() = default;

FLFormulaParser::FLFormulaParser(FLFormulaInterface* environment) : FLTovrinParser(environment) {}

FLFormulaParser::~FLFormulaParser() = default;

bool FLFormulaParser::init()
{
    // The nothrow form leaves a null pointer when allocation fails, which the return below turns
    // into false.
    m_parser.reset(new (std::nothrow) FLLumoraSyntaxFormParser(m_environment));
    m_basicParser.reset(new (std::nothrow) FLBasicSyntaxFormParser(m_environment));
    return m_parser && m_basicParser;
}

uint32_t FLFormulaParser::parse(RDFieldDefinitionInterface* formula, FLNodePtr& tree)
{
    tree.reset();
    // No formula counts as an empty text in the default syntax, not as an error.
    if (!formula)
        return parseText(CString(), 0, nullptr, tree);
    return parseText(formula->getFormulaText(), formula->getSyntax(), formula, tree);
}

uint32_t FLFormulaParser::parseText(const CString& text, uint32_t syntax, RDFieldDefinitionInterface* formula,
                                    FLNodePtr& tree)
{
    // Repeated here because parseText can also be called directly.
    tree.reset();
    // Only 1 selects the Basic parser; every other number falls back to the default one. The
    // downcast of m_parser holds because init stores a form parser there.
    FLFormParser* parser = syntax == 1 ? static_cast<FLFormParser*>(m_basicParser.get())
                                       : static_cast<FLFormParser*>(m_parser.get());
    // Also the result when init was never called, as both pointers are null until then.
    if (!parser)
        return ReportError(Status::MemoryFull);
    return parseOrMemoryFull([&] { return parser->parseFormula(text, formula, tree); });
}

FLFieldNameParser::FLFieldNameParser(FLFormulaInterface* environment) : FLTovrinParser(environment) {}

FLFieldNameParser::~FLFieldNameParser() = default;

bool FLFieldNameParser::init()
{
    m_parser.reset(new (std::nothrow) FLFieldParser(m_environment));
    return m_parser != nullptr;
}

uint32_t FLFieldNameParser::parse(const CString& text, FLNodePtr& tree)
{
    tree.reset();
    // Valid because this class's init puts nothing but an FLFieldParser into the base class
    // pointer.
    auto* parser = static_cast<FLFieldParser*>(m_parser.get());
    if (!parser)
        return ReportError(Status::MemoryFull);
    return parseOrMemoryFull([&] { return parser->parseFieldExpression(text, tree); });
}
