// A custom function's signature: how many arguments a call must give, the
// list taken over whole, the return declaration handed over, and the clone
// that keeps the signature alone.
#include "report/formulas/FLCustomFunctionInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct FunctionInfoArgument {
    const char16_t* name;
    int32_t type;
    bool hasDefault;
};

// Builds a signature through addArgument, in the order given. It checks with EXPECT because the
// fatal ASSERT macros cannot be used in a function that returns a value.
FLCustomFunctionInfo functionInfoOf(const std::vector<FunctionInfoArgument>& arguments)
{
    // The 7 is the return type; the clone test reads it back through getReturnType().
    FLCustomFunctionInfo info(7);
    for (const FunctionInfoArgument& argument : arguments)
        EXPECT_TRUE(info.addArgument(argument.name, argument.type, argument.hasDefault));
    return info;
}

// The count stops at the first argument with a default: a, then b and c with defaults, gives 1,
// and a default on the first argument gives 0.
TEST(FLCustomFunctionInfoTest, RequiredArgumentsAreThoseBeforeTheFirstDefault)
{
    struct Case {
        const char* what;
        std::vector<FunctionInfoArgument> arguments;
        int32_t required;
    };
    const Case cases[] = {
        {"no arguments", {}, 0},
        {"none optional", {{u"a", 6, false}, {u"b", 7, false}}, 2},
        {"optional tail", {{u"a", 6, false}, {u"b", 7, true}, {u"c", 7, true}}, 1},
        {"first optional", {{u"a", 6, true}, {u"b", 7, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(functionInfoOf(c.arguments).getNRequiredArguments(), c.required);
    }
}

TEST(FLCustomFunctionInfoTest, SetArgumentsTakesTheElementsOverAndDropsTheOldOnes)
{
    FLCustomFunctionInfo info = functionInfoOf({{u"old", 6, false}});
    FLCustomFunctionArgInfoList given;
    // The raw pointers are kept so that the test can later compare addresses, which shows that the
    // elements themselves moved and were not copied.
    auto* first = new FLCustomFunctionArgInfo(u"x", 6);
    auto* second = new FLCustomFunctionArgInfo(u"y", 7, true);
    ASSERT_TRUE(given.add(first));
    ASSERT_TRUE(given.add(second));

    info.setArguments(given);
    EXPECT_EQ(given.getSize(), 0) << "the list keeps none, so it deletes none";
    ASSERT_EQ(info.getNArguments(), 2);
    EXPECT_EQ(&info.getArgument(0), first);
    EXPECT_EQ(&info.getArgument(1), second);
    EXPECT_EQ(info.findArgument(u"y", 7), 1);
    // The old argument is gone, and a search by name and type answers -1 for what it does not
    // find. Of the new ones y has a default, so one argument stays required.
    EXPECT_EQ(info.findArgument(u"old", 6), -1);
    EXPECT_EQ(info.getNRequiredArguments(), 1);
}

TEST(FLCustomFunctionInfoTest, ADefaultValueMakesAnArgumentOptionalAndClearingItRequired)
{
    // Also lends its address to the value below. The empty deleter there matters: this object is
    // on the stack and must not be deleted through the shared pointer.
    FLCustomFunctionArgInfo argument(u"n", 6);
    EXPECT_FALSE(argument.hasDefault());
    // Any node stands for the value: the description only holds it.
    auto value = std::shared_ptr<const FLParseTreeNode>(reinterpret_cast<const FLParseTreeNode*>(&argument),
        [](const FLParseTreeNode*) {});
    argument.setDefaultValue(value);
    EXPECT_TRUE(argument.hasDefault());
    EXPECT_EQ(argument.getDefaultValue(), value.get());
    argument.setDefaultValue(nullptr);
    EXPECT_FALSE(argument.hasDefault());
    EXPECT_EQ(argument.getDefaultValue(), nullptr);
}

TEST(FLCustomFunctionInfoTest, TheReturnDeclarationIsTakenOverAndACloneDropsItWithTheDefaults)
{
    FLCustomFunctionInfo info = functionInfoOf({{u"a", 6, false}, {u"b", 7, true}});
    // Owns the int alone. The pointer made from it shares that ownership but holds the address of
    // info, so letting go of it frees the int and leaves info alone.
    auto declaration = std::make_shared<int>(1);
    std::shared_ptr<FLCustomFunctionBody> handed(declaration, reinterpret_cast<FLCustomFunctionBody*>(&info));
    // Read before the call, because setReturnDeclaration empties the caller's pointer and the
    // address could not be compared afterwards.
    FLCustomFunctionBody* const handedAddress = handed.get();
    info.setReturnDeclaration(handed);
    EXPECT_EQ(handed, nullptr) << "the caller's pointer is left empty";
    EXPECT_EQ(info.getReturnDeclaration().get(), handedAddress);

    // A plain copy keeps the declaration and the defaults, in contrast to the clone below: the
    // same two arguments count as one required here and as two in the clone.
    const FLCustomFunctionInfo whole(info);
    EXPECT_EQ(whole.getReturnDeclaration().get(), handedAddress);
    EXPECT_EQ(whole.getNRequiredArguments(), 1);

    // The caller owns the clone, so it goes straight into a unique_ptr.
    std::unique_ptr<FLCustomFunctionInfo> clone(CloneCustomFunctionInfo(&info));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getReturnType(), 7);
    ASSERT_EQ(clone->getNArguments(), 2);
    EXPECT_EQ(clone->getArgumentName(1), CString(u"b"));
    EXPECT_EQ(clone->getArgumentType(1), 7);
    EXPECT_FALSE(clone->argumentHasDefault(1));
    EXPECT_EQ(clone->getNRequiredArguments(), 2);
    EXPECT_EQ(clone->getReturnDeclaration(), nullptr);
    EXPECT_EQ(CloneCustomFunctionInfo(nullptr), nullptr);
}

} // namespace
