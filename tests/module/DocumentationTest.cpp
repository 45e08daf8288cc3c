// The help strings of the type library, from the module's string table.
#include "tests/module/LoadedModule.h"

#include <string>

namespace {

using DocumentationTest = ModuleTest;

TEST_F(DocumentationTest, HelpStringsComeFromTheStringTable)
{
    BSTR text = nullptr;
    ASSERT_EQ(module.getDocumentation(nullptr, nullptr, 0, 21207, &text), S_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"Lumora Reports Designer Component");
    SysFreeString(text);

    // A non-null start value shows that the call writes null itself. The second pointer keeps the
    // string reachable, so it can still be freed after the overwrite.
    text = SysAllocString(u"old");
    BSTR old = text;
    EXPECT_EQ(module.getDocumentation(nullptr, nullptr, 0, 65000, &text), S_OK);
    EXPECT_EQ(text, nullptr) << "a context without a string gives a null string";
    SysFreeString(old);

    // The context is one that has a string, so the refusal is due to the null result pointer
    // alone.
    EXPECT_EQ(module.getDocumentation(nullptr, nullptr, 0, 21207, nullptr), E_INVALIDARG);
}

} // namespace
