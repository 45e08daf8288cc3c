/*
 * Feeds cube descriptions in XML to olap::ReadCubeDescription and compares the status, the error
 * text and the filled CubeDescription; the identifier and expression checks are also called on
 * their own. One test reads a sample file, the others build their texts in memory. The table of
 * refused expressions goes first through PlainExpressionFault and then into a whole cube, so that
 * the same reason is seen to reach the reader's caller. The tests share no state.
 */
#include "engines/olap/OlapCubeDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string sampleCube()
{
    // LUMORA_SAMPLE_CUBES has to be defined by the build as a string. A file that cannot be opened
    // gives an empty text, which the reader refuses, so the test stops at its first assertion.
    std::ifstream file(std::string(LUMORA_SAMPLE_CUBES) + "/sales.xml");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string cubeWith(const std::string& inside)
{
    // The fact "f" is already joined to "t", so a level on "u" below is on a table outside the
    // cube. The given elements are inserted after the fact, unescaped.
    return "<cube name=\"C\"><fact table=\"f\"><join table=\"t\" column=\"t_id\" key=\"id\"/></fact>" + inside +
        "</cube>";
}

TEST(OlapCubeDescriptionTest, ReadsTheSampleCube)
{
    olap::CubeDescription cube;
    std::string error;
    ASSERT_EQ(olap::ReadCubeDescription(sampleCube(), cube, error), olap::DescriptionOk) << error;
    EXPECT_EQ(cube.name, "Sales");
    EXPECT_EQ(cube.factTable, "order_lines");
    ASSERT_EQ(cube.joins.size(), 3u);
    EXPECT_EQ(cube.joins[1].table, "customers");
    EXPECT_EQ(cube.joins[1].from, "orders");
    EXPECT_EQ(cube.joins[2].from, "order_lines");
    ASSERT_EQ(cube.dimensions.size(), 3u);
    const olap::CubeDimension* geography = cube.findDimension("Geography");
    ASSERT_TRUE(geography);
    ASSERT_EQ(geography->levels.size(), 2u);
    EXPECT_EQ(geography->levels[0].column, "country");
    EXPECT_EQ(geography->levels[1].column, "city");
    const olap::CubeDimension* time = cube.findDimension("Time");
    ASSERT_TRUE(time);
    ASSERT_EQ(time->levels.size(), 3u);
    EXPECT_EQ(time->levels[1].part, olap::LevelPart::quarter);
    // Names are compared with their case: "Geography" is found above, "geography" gives null.
    EXPECT_FALSE(cube.findDimension("geography"));
    ASSERT_EQ(cube.measures.size(), 1u);
    EXPECT_EQ(cube.measures[0].expression, "quantity * unit_price * (1 - discount)");
}

TEST(OlapCubeDescriptionTest, RefusesWhatIsNoDescription)
{
    // One dimension with one level, so that a case about something else does not lack a dimension;
    // used twice, it makes the clash of names.
    const std::string level = "<dimension name=\"D\"><level name=\"L\" column=\"c\"/></dimension>";
    struct Case {
        const char* what;
        std::string text;
    };
    // In the document type case the entity stands inside an XML comment, where it is not expanded,
    // so the declaration itself is what is refused. The last case adds MaxDescriptionBytes blanks
    // to the tags, which exceeds the limit whatever its value.
    const Case cases[] = {
        {"not xml", "<cube"},
        {"empty", ""},
        {"another top element", "<cubes/>"},
        {"no fact", "<cube name=\"C\">" + level + "</cube>"},
        {"no dimension", cubeWith("")},
        {"a dimension without levels", cubeWith("<dimension name=\"D\"/>")},
        {"an unnamed cube", "<cube><fact table=\"f\"/>" + level + "</cube>"},
        {"a column with SQL", cubeWith("<dimension name=\"D\"><level name=\"L\" column=\"c; drop\"/></dimension>")},
        {"a table not joined",
            cubeWith("<dimension name=\"D\"><level name=\"L\" table=\"u\" column=\"c\"/></dimension>")},
        {"an unknown part",
            cubeWith("<dimension name=\"D\"><level name=\"L\" column=\"c\" part=\"week\"/></dimension>")},
        {"a measure with a quote", cubeWith(level + "<measure name=\"M\" expression=\"a || 'x'\"/>")},
        {"unbalanced parentheses", cubeWith(level + "<measure name=\"M\" expression=\"(a\"/>")},
        {"an average", cubeWith(level + "<measure name=\"M\" aggregate=\"avg\" expression=\"a\"/>")},
        {"two dimensions of one name", cubeWith(level + level)},
        {"a join from an unknown table",
            "<cube name=\"C\"><fact table=\"f\"><join table=\"t\" from=\"x\" column=\"a\" key=\"b\"/></fact>" + level +
                "</cube>"},
        {"an unknown element", cubeWith(level + "<view/>")},
        {"a document type",
            "<!DOCTYPE cube [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>" + cubeWith(level + "<!-- &e; -->")},
        {"too deep", cubeWith("<dimension name=\"D\"><level name=\"L\" column=\"c\"><a><b><c><d><e><f><g/></f></e>"
                              "</d></c></b></a></level></dimension>")},
        {"too large", cubeWith(level + std::string(olap::MaxDescriptionBytes, ' '))},
    };
    for (const Case& c : cases) {
        olap::CubeDescription cube;
        // A marker: a refused text must leave the caller's cube as it was, so the name is checked
        // again after the call.
        cube.name = "untouched";
        std::string error;
        EXPECT_EQ(olap::ReadCubeDescription(c.text, cube, error), olap::DescriptionInvalid) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(cube.name, "untouched") << c.what;
    }
}

TEST(OlapCubeDescriptionTest, PlainIdentifiersAndExpressions)
{
    EXPECT_TRUE(olap::IsPlainIdentifier("order_date"));
    EXPECT_TRUE(olap::IsPlainIdentifier("_x1"));
    EXPECT_FALSE(olap::IsPlainIdentifier("1x"));
    EXPECT_FALSE(olap::IsPlainIdentifier("a.b"));
    EXPECT_FALSE(olap::IsPlainIdentifier(""));
    // Its characters are all allowed, so the length alone, one over MaxNameLength, refuses it.
    EXPECT_FALSE(olap::IsPlainIdentifier(std::string(olap::MaxNameLength + 1, 'a')));
    EXPECT_TRUE(olap::IsPlainExpression("quantity * unit_price * (1 - discount)"));
    EXPECT_TRUE(olap::IsPlainExpression("0.5 * a"));
    // The parentheses are equal in number, yet the first closes before one is open, so comparing
    // their counts would not be enough.
    EXPECT_FALSE(olap::IsPlainExpression("a)("));
    EXPECT_FALSE(olap::IsPlainExpression("()"));
    EXPECT_FALSE(olap::IsPlainExpression("a, b"));
    EXPECT_FALSE(olap::IsPlainExpression(""));
}

// Each expression the queries would take as more than arithmetic of the
// fact table's columns is refused, with the reason.
TEST(OlapCubeDescriptionTest, AnExpressionThatIsMoreThanArithmeticIsRefusedWithItsReason)
{
    const struct {
        const char* expression;
        const char* fault;
    } cases[] = {
        {"(select max(quantity) from order_lines)", "\"select\" begins a subquery, which is not taken"},
        {"quantity * (SELECT 2)", "\"SELECT\" begins a subquery, which is not taken"},
        {"max(quantity)", "\"max\" is followed by \"(\" (a function call is not taken)"},
        {"quantity unit_price", "\"quantity\" and \"unit_price\" have no operator between them"},
        {"quantity 2", "\"quantity\" and \"2\" have no operator between them"},
        {"quantity --", "\"--\" is not taken"},
        {"quantity /* note */", "\"*\" has no operand before it"},
        {"(quantity)(2)", "\"(\" has no operator before it"},
        {"2e5 * quantity", "\"2e5\" is no number"},
        {"1.2.3", "\"1.2.3\" is no number"},
        {"quantity *", "it ends without an operand"},
        {"(quantity", "a \"(\" is not closed"},
        {"quantity)", "\")\" closes no \"(\""},
        {"quantity, 2", "\",\" is not taken (only column names, numbers, blanks and + - * / ( ))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(olap::PlainExpressionFault(c.expression), c.fault) << c.expression;
        olap::CubeDescription cube;
        std::string error;
        // The expression goes into the XML attribute unescaped, so a new entry must hold no double
        // quote, ampersand or less-than sign.
        EXPECT_EQ(olap::ReadCubeDescription(cubeWith("<dimension name=\"D\"><level name=\"L\" column=\"c\"/>"
                                                     "</dimension><measure name=\"Top\" expression=\""
                                                     + std::string(c.expression) + "\"/>"),
                      cube, error),
            olap::DescriptionInvalid)
            << c.expression;
        // The reader puts the measure's name and the expression before the reason, so the message
        // for "1.2.3" ends in: columns: "1.2.3" is no number.
        EXPECT_EQ(error, "measure \"Top\": the expression \"" + std::string(c.expression)
                + "\" is not plain arithmetic of the fact table's columns: " + c.fault);
    }
    // "1 - -2" passes because a blank separates the minus from the sign; the same two characters
    // together are refused above as "--".
    for (const char* plain : {"quantity * unit_price * (1 - discount)", "-quantity + .5", "1 - -2", "(a) / (b + 1)"})
        EXPECT_EQ(olap::PlainExpressionFault(plain), "") << plain;
}

} // namespace
