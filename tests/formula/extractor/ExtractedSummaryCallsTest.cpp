// A formula being made into a custom function hands its summary calls to
// the compiler: a call the report has a summary field for becomes that
// field, an argument of the new function like any other field, so that a
// summary the function may not call itself no longer forbids the
// extraction; a summary the compiler leaves a call is examined as a call.
#include "formula/extractor/FLCustomFunctionExtractor.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

class ExtractedSummaryCallsTest : public CompilerTest {
protected:
    struct Extracted {
        std::vector<std::string> forbidden;
        std::vector<const RDFieldDefinitionInterface*> mapped;
        std::string functionText;
        std::string callText;
    };

    Extracted extract(const char16_t* text)
    {
        RDFormulaFieldDefinition* source = addFormula(u"Source", text);
        EXPECT_EQ(source->compile(), 0u);
        FLCustomFunctionExtractor extractor(environment.get(), source);
        EXPECT_TRUE(extractor.prepare());
        Extracted extracted;
        for (const CString& name : extractor.getForbiddenFunctions())
            extracted.forbidden.push_back(name.ToUtf8());
        for (int32_t i = 0; i < extractor.getMappings().getSize(); ++i)
            extracted.mapped.push_back(extractor.getMappings().mapping(i)->getField());
        extractor.setFunctionName(u"Spread");
        CString function;
        CString call;
        if (extractor.getStatus() == 0 && extractor.buildFunctionText(function) == 0
            && extractor.buildCallText(call) == 0) {
            extracted.functionText = function.ToUtf8();
            extracted.callText = call.ToUtf8();
        }
        ClearCurrentError();
        return extracted;
    }
};

TEST_F(ExtractedSummaryCallsTest, ASummaryOfAFieldBecomesAnArgumentOfTheFunction)
{
    const Extracted extracted = extract(u"Correlation({Orders.Amount}, {Orders.Price}) * 2");
    EXPECT_TRUE(extracted.forbidden.empty());
    ASSERT_EQ(extracted.mapped.size(), 1u);
    EXPECT_TRUE(extracted.mapped[0]->isSummaryField());
    EXPECT_EQ(extracted.functionText, "Function  (numberVar v1)\r\nv1 * 2");
    EXPECT_EQ(extracted.callText, "Spread (" + extracted.mapped[0]->getFormulaForm().ToUtf8() + ")");
}

TEST_F(ExtractedSummaryCallsTest, ASummaryThatStaysACallIsExaminedAsOne)
{
    // A sum of an array names no summary field: the call stays, and what
    // its arguments call is examined.
    const Extracted extracted = extract(u"Sum([Rnd(), 1]) + Average([2, 3])");
    EXPECT_EQ(extracted.forbidden, (std::vector<std::string>{"Rnd"}));
    EXPECT_TRUE(extracted.mapped.empty());
    EXPECT_TRUE(extracted.functionText.empty()) << "Rnd forbids the extraction";
}

} // namespace
} // namespace compilertest
