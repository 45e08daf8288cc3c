// How much thread stack a formula takes to compile and run for each level
// it nests, in the build this is compiled in: the formula is compiled on a
// thread whose stack was first filled with a pattern, and the stack used is
// how far down the pattern was overwritten. Each shape is measured at two
// nestings, so that what every compile takes whatever its depth cancels
// out, and at the deepest nesting the limits accept, which must fit a
// thread of one megabyte (tests/formula/compiler/SmallStackCompileTest.cpp).
//   formula_stack_bench
// Run it as the tests run (a sanitizer build with
// ASAN_OPTIONS=detect_stack_use_after_return=1) to see what they see.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/parser/FormulaParserLimits.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/CSModule.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t StackBytes = 16 * 1024 * 1024;
constexpr unsigned char Unused = 0x5a;

std::u16string repeat(const std::u16string& part, uint32_t count)
{
    std::u16string text;
    for (uint32_t i = 0; i < count; ++i)
        text += part;
    return text;
}

// `prefix`, the opening `levels` times, the middle, the closing as often.
struct Shape {
    const char* name;
    std::u16string prefix;
    std::u16string opening;
    std::u16string middle;
    std::u16string closing;
    uint32_t syntax;
    // The most levels the limits accept, and the two nestings measured.
    uint32_t deepest;
    uint32_t fewer;
    uint32_t more;
};

struct Compile {
    RDFormulaFieldDefinition* formula;
    uint32_t status = 0;
};

void* compileAndRun(void* argument)
{
    auto* compile = static_cast<Compile*>(argument);
    compile->status = compile->formula->compile();
    if (compile->status == 0) {
        FormulaValue value;
        compile->status = EvaluateCompiledFormula(*compile->formula, nullptr, {}, value);
    }
    // The thread's error state goes with the thread, where a module keeps one.
    if (CSModule* module = CSModule::getModule()) {
        ClearCurrentError();
        module->detachThread();
    }
    return nullptr;
}

class StackMeter {
public:
    StackMeter()
        : m_stack(static_cast<unsigned char*>(
              mmap(nullptr, StackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~StackMeter() { munmap(m_stack, StackBytes); }
    StackMeter(const StackMeter&) = delete;
    StackMeter& operator=(const StackMeter&) = delete;

    bool ready() const { return m_stack != MAP_FAILED; }

    // The bytes of stack compiling and running `formula` took, or 0 when it
    // failed (its status in `status`).
    size_t measure(RDFormulaFieldDefinition* formula, uint32_t& status)
    {
        std::memset(m_stack, Unused, StackBytes);
        Compile compile{formula};
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstack(&attributes, m_stack, StackBytes);
        pthread_t thread;
        if (pthread_create(&thread, &attributes, compileAndRun, &compile) != 0) {
            pthread_attr_destroy(&attributes);
            status = 1;
            return 0;
        }
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attributes);
        status = compile.status;
        if (status != 0)
            return 0;
        size_t untouched = 0;
        while (untouched < StackBytes && m_stack[untouched] == Unused)
            ++untouched;
        return StackBytes - untouched;
    }

private:
    unsigned char* m_stack;
};

} // namespace

int main()
{
    RDFieldManager::installMakers();
    FormulaLanguageServices services;
    FormulaServices* previous = SetFormulaServices(&services);
    auto* document = new RDReportDocument;
    auto* definition = new RDReportDefinition(document);
    document->setReportDefinition(definition);
    auto* fields = new RDFieldManager(definition);
    definition->setFieldManager(fields);
    StackMeter meter;
    if (document->createDefaultFormulaInterface() != 0 || !meter.ready()) {
        std::fprintf(stderr, "formula_stack_bench: no formula interface or no stack\n");
        return 1;
    }
    const uint32_t nesting = GetFormulaParserLimits().maxNesting;
    const uint32_t depth = GetFormulaTreeLimits().maxDepth;
    const Shape shapes[] = {
        {"parentheses", u"", u"(", u"1", u")", 0, nesting - 1, 100, 200},
        {"right-nested sums", u"", u"1+(", u"1", u")", 0, nesting - 1, 100, 200},
        {"calls", u"", u"Abs(", u"-1", u")", 0, nesting - 1, 100, 200},
        {"else ifs", u"", u"if false then 0 else ", u"1", u"", 0, nesting - 1, 100, 200},
        {"ifs", u"", u"if true then ", u"1", u"", 0, nesting - 1, 100, 200},
        {"signs", u"", u"-", u"1", u"", 0, depth - 1, 500, 1000},
        {"Basic parentheses", u"Formula = ", u"(", u"1", u")", 1, nesting - 2, 100, 200},
        {"Basic ifs", u"", u"If True Then\n", u"Formula = 1\n", u"End If\n", 1, nesting - 2, 100, 200},
    };
    std::printf("%-20s %12s %12s %16s\n", "shape", "bytes/level", "levels", "bytes at deepest");
    int made = 0;
    int failures = 0;
    for (const Shape& shape : shapes) {
        size_t used[3] = {};
        const uint32_t levels[3] = {shape.fewer, shape.more, shape.deepest};
        for (int i = 0; i < 3; ++i) {
            RDFormulaFieldDefinition* formula = nullptr;
            const std::string name = "Deep" + std::to_string(made++);
            if (fields->createFormulaField(CString::FromUtf8(name), formula, RDFormulaFieldDefinition::ReportFormula)
                != 0)
                return 1;
            const std::u16string text = shape.prefix + repeat(shape.opening, levels[i]) + shape.middle
                + repeat(shape.closing, levels[i]);
            formula->setFormulaText(CString(text), shape.syntax);
            formula->addUse();
            uint32_t status = 0;
            used[i] = meter.measure(formula, status);
            formula->releaseUse();
            if (status != 0) {
                std::fprintf(stderr, "formula_stack_bench: %s at %u levels failed with %u\n", shape.name, levels[i],
                             status);
                ++failures;
            }
        }
        const double perLevel = (static_cast<double>(used[1]) - static_cast<double>(used[0]))
            / (shape.more - shape.fewer);
        std::printf("%-20s %12.0f %12u %16zu\n", shape.name, perLevel, shape.deepest, used[2]);
    }
    delete document;
    SetFormulaServices(previous);
    return failures == 0 ? 0 : 1;
}
