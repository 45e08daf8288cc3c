#pragma once
// A report with the fields the range tests compare (orders.a, orders.b,
// orders.c numbers, orders.s a string, orders.t a time, the formula @f),
// the parse of a selection text, and a server whose capabilities a test
// sets.
#include "data/ranges/FieldRangeTree.h"
#include "formula/parser/FLTovrinParser.h"
#include "tests/formula/parser/ParserTestSupport.h"

#include <map>

namespace rangetest {

class RangeTest : public parsertest::ParserTest {
protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        a = m_report.addDatabaseField(u"orders", u"a", RDFieldDefinition::NumberType);
        b = m_report.addDatabaseField(u"orders", u"b", RDFieldDefinition::NumberType);
        c = m_report.addDatabaseField(u"orders", u"c", RDFieldDefinition::NumberType);
        s = m_report.addDatabaseField(u"orders", u"s", 11);
        t = m_report.addDatabaseField(u"orders", u"t", 10);
        f = m_report.addFormula(u"f", u"{orders.a} * 2");
        m_parser = std::make_unique<FLFormulaParser>(m_environment.get());
        ASSERT_TRUE(m_parser->init());
    }
    FLNodePtr parse(const char16_t* text)
    {
        FLNodePtr tree;
        EXPECT_EQ(m_parser->parseText(text, 0, m_formula, tree), 0u) << CString(text).ToUtf8();
        ClearCurrentError();
        return tree;
    }

    RDDatabaseFieldDefinition* a = nullptr;
    RDDatabaseFieldDefinition* b = nullptr;
    RDDatabaseFieldDefinition* c = nullptr;
    RDDatabaseFieldDefinition* s = nullptr;
    RDDatabaseFieldDefinition* t = nullptr;
    RDFormulaFieldDefinition* f = nullptr;
    std::unique_ptr<FLFormulaParser> m_parser;
};

// Answers what the test set; everything it did not set is 1.
class SetCapabilities : public DSServerCapabilities {
public:
    uint32_t getServerCapability(int32_t number, uint16_t& flag) override
    {
        asked.push_back(number);
        const auto found = flags.find(number);
        flag = found == flags.end() ? 1 : found->second;
        return failure;
    }
    uint32_t tablesPreventSorting(bool& prevent) override
    {
        asked.push_back(-1);
        prevent = tablesUnlinked;
        return tablesFailure;
    }

    std::map<int32_t, uint16_t> flags;
    bool tablesUnlinked = false;
    uint32_t tablesFailure = 0;
    std::vector<int32_t> asked;
    uint32_t failure = 0;
};

} // namespace rangetest
