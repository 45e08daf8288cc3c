// The searches through the generated indexes find what a walk through the
// tables in order finds, for every name and id of the libraries, in any case.
#include "platform/com/TypeLibraryIndex.h"
#include "platform/com/TypeLibraryLookup.h"

#include "typelib/Lumora.h"
#include "typelib/TypeInfoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Changes ASCII letters only, by the 0x20 between the cases ('a' is 0x61, 'A' is 0x41); digits,
// underscores and other characters stay as they are.
std::u16string caseOf(const char16_t* name, bool upper)
{
    std::u16string text = name;
    for (char16_t& c : text) {
        if (upper && c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 0x20);
        else if (!upper && c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 0x20);
    }
    return text;
}

// Every name of the library, each as written, in upper and in lower case,
// and with a letter too many.
std::vector<std::u16string> namesToAsk(const TypeLibraryTable& library)
{
    std::vector<std::u16string> asked = {u"", u"nothing by this name"};
    auto add = [&](const char16_t* name) {
        for (const std::u16string& form : {std::u16string(name), caseOf(name, true), caseOf(name, false)})
            asked.push_back(form);
        // The extra letter makes a text that begins with a real name, so a search that compares
        // only the length of the stored name would be caught.
        asked.push_back(std::u16string(name) + u"x");
    };
    for (UINT t = 0; t < library.typeCount; ++t) {
        const TypeLibraryType& type = library.types[t];
        add(TextOf(library, type.name));
        for (const TypeLibraryFunction& function : FunctionsOf(library, type)) {
            add(TextOf(library, function.name));
            for (const TypeLibraryParameter& parameter : ParametersOf(library, function))
                add(TextOf(library, parameter.name));
        }
        for (const TypeLibraryConstant& constant : ConstantsOf(library, type))
            add(TextOf(library, constant.name));
    }
    return asked;
}

// The walks that build the expected results take equality from the library's own comparison, where
// 0 means equal.
bool same(const char16_t* name, const std::u16string& asked)
{
    return CompareTypeLibraryNames(name, asked.c_str()) == 0;
}

// The parameter points at the table under test, so every TEST_P here runs once for each library
// listed at the end.
class TypeLibraryLookupTest : public ::testing::TestWithParam<const TypeLibraryTable*> {};

TEST_P(TypeLibraryLookupTest, MembersByNameAreTheFirstInTableOrder)
{
    const TypeLibraryTable& library = *GetParam();
    for (const std::u16string& asked : namesToAsk(library)) {
        for (UINT t = 0; t < library.typeCount; ++t) {
            const TypeLibraryType& type = library.types[t];
            // Members are numbered with the functions first and the constants after them: in a
            // type with 3 functions, constant 1 is member 4. -1 stands for no match, and the loop
            // conditions stop at the first hit, which matters where a getter and a setter share a
            // name.
            int32_t expected = -1;
            for (UINT f = 0; f < type.functionCount && expected < 0; ++f) {
                if (same(TextOf(library, FunctionsOf(library, type)[f].name), asked))
                    expected = static_cast<int32_t>(f);
            }
            for (UINT c = 0; c < type.constantCount && expected < 0; ++c) {
                if (same(TextOf(library, ConstantsOf(library, type)[c].name), asked))
                    expected = static_cast<int32_t>(type.functionCount + c);
            }
            EXPECT_EQ(FindMemberNamed(library, type, asked.c_str()), expected)
                << std::string(asked.begin(), asked.end()) << " in type " << t;
        }
    }
}

TEST_P(TypeLibraryLookupTest, FunctionsByIdComeInTableOrder)
{
    const TypeLibraryTable& library = *GetParam();
    for (UINT t = 0; t < library.typeCount; ++t) {
        const TypeLibraryType& type = library.types[t];
        const std::span<const TypeLibraryFunction> functions = FunctionsOf(library, type);
        // The ends of the id range are asked for as well. The smallest value is written as a
        // subtraction because 2147483648 does not fit an int.
        std::vector<MEMBERID> ids = {MEMBERID_NIL, 0x7FFFFFFF, -2147483647 - 1};
        for (const TypeLibraryFunction& function : functions) {
            ids.push_back(function.memid);
            // The next id up may or may not exist, which tries the edges of each run of equal ids.
            // The addition is done unsigned because signed overflow would be undefined.
            ids.push_back(static_cast<MEMBERID>(static_cast<uint32_t>(function.memid) + 1));
        }
        for (MEMBERID id : ids) {
            std::vector<uint16_t> expected;
            for (UINT f = 0; f < type.functionCount; ++f) {
                if (functions[f].memid == id)
                    expected.push_back(static_cast<uint16_t>(f));
            }
            // Several functions can share an id, such as a property's getter and setter, so the
            // result is a span of function indexes; an unknown id must give an empty one. It is
            // copied to a vector because spans have no equality operator.
            const std::span<const uint16_t> found = FunctionsWithId(library, type, id);
            EXPECT_EQ(std::vector<uint16_t>(found.begin(), found.end()), expected) << "id " << id << " in type " << t;
        }
    }
}

TEST_P(TypeLibraryLookupTest, TypesByGuidAreTheFirstInTableOrder)
{
    const TypeLibraryTable& library = *GetParam();
    std::vector<GUID> guids = {GUID_NULL, IID_IDispatch};
    for (UINT t = 0; t < library.typeCount; ++t)
        guids.push_back(library.types[t].guid);
    for (const GUID& guid : guids) {
        // Each guid is expected at its lowest index, even if a later type repeats it, and -1 is
        // expected for a guid that no type has.
        int32_t expected = -1;
        for (UINT t = 0; t < library.typeCount && expected < 0; ++t) {
            if (library.types[t].guid == guid)
                expected = static_cast<int32_t>(t);
        }
        const std::u16string shown = GuidToString(guid);
        EXPECT_EQ(FindTypeOfGuid(library, guid), expected) << std::string(shown.begin(), shown.end());
    }
}

TEST_P(TypeLibraryLookupTest, LibraryNamesComeInWalkingOrder)
{
    const TypeLibraryTable& library = *GetParam();
    for (const std::u16string& asked : namesToAsk(library)) {
        std::vector<std::string> expected;
        // Writes each hit as "type/kind/member", so that lists compare in order and print readably
        // when they differ.
        auto note = [&](const char16_t* name, UINT type, TypeLibraryNameKind kind, UINT member) {
            if (same(name, asked))
                expected.push_back(std::to_string(type) + "/" + std::to_string(kind) + "/" + std::to_string(member));
        };
        for (UINT t = 0; t < library.typeCount; ++t) {
            const TypeLibraryType& type = library.types[t];
            note(TextOf(library, type.name), t, TypeLibraryTypeName, 0);
            for (UINT f = 0; f < type.functionCount; ++f) {
                const TypeLibraryFunction& function = FunctionsOf(library, type)[f];
                note(TextOf(library, function.name), t, TypeLibraryFunctionName, f);
                // A parameter is noted under the index of its function, not its own position, so
                // two matching parameters of one function would give two equal entries.
                for (const TypeLibraryParameter& parameter : ParametersOf(library, function))
                    note(TextOf(library, parameter.name), t, TypeLibraryParameterName, f);
            }
            // Here a constant counts from 0 within its type, without the function count that
            // FindMemberNamed adds.
            for (UINT c = 0; c < type.constantCount; ++c)
                note(TextOf(library, ConstantsOf(library, type)[c].name), t, TypeLibraryConstantName, c);
        }
        std::vector<std::string> found;
        for (const TypeLibraryName& entry : NamesEqualTo(library, asked.c_str())) {
            // Checks the text the entry itself refers to, since the comparison of positions below
            // would not notice a wrong name offset.
            EXPECT_TRUE(same(TextOf(library, entry.name), asked));
            found.push_back(std::to_string(entry.type) + "/" + std::to_string(entry.kind) + "/" + std::to_string(entry.member));
        }
        EXPECT_EQ(found, expected) << std::string(asked.begin(), asked.end());
    }
}

// Only pointers are stored, so the tables must outlive the test run. The naming function knows two
// positions; a third library needs its own name there, because test names within a suite must be
// unique.
INSTANTIATE_TEST_SUITE_P(Libraries, TypeLibraryLookupTest,
    ::testing::Values(&LumoraTypeInfoFixtureTypeLibraryTable(), &LumoraDesignRunTimeTypeLibraryTable()),
    [](const ::testing::TestParamInfo<const TypeLibraryTable*>& info) {
        return info.index == 0 ? std::string("Fixture") : std::string("Module");
    });

} // namespace
