/*
 * Registers a type library built from a compiled-in table, reads back the keys this creates, and
 * removes them again. The fixture makes the library and a scratch registry for each test, together
 * with a foreign interface entry that must stay untouched. Unregistering takes the id, version,
 * language and system that registering wrote, so the tests carry the system kind over from the
 * library's attributes. A separate test covers the failures of LoadTypeLib.
 */
#include "platform/com/TypeLibRegistration.h"

#include "platform/com/TypeLibrary.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TestPaths.h"
#include "typelib/TypeInfoFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::u16string Library = u"{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E01}";
// Built from the constant above, which must stay first: constants in one file are initialised from
// top to bottom.
const std::u16string Version = u"TypeLib\\" + Library + u"\\2.3";

GUID libraryId()
{
    GUID guid;
    EXPECT_TRUE(GuidFromString(Library, guid));
    return guid;
}

// Reads the bytes unchanged, so two snapshots can be compared exactly.
std::string fileText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

class TypeLibRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateTypeLibFromTable(LumoraTypeInfoFixtureTypeLibraryTable(), &m_typeLib), S_OK);
        TLIBATTR* attributes = nullptr;
        ASSERT_EQ(m_typeLib->GetLibAttr(&attributes), S_OK);
        // Copied out before the attributes go back to the library, since they can't be used after
        // that.
        m_system = attributes->syskind;
        m_typeLib->ReleaseTLibAttr(attributes);
        // Both parent keys exist before a test takes its snapshot, so their creation can't show up
        // as a difference afterwards.
        for (const char16_t* key : {u"Interface", u"TypeLib"})
            ASSERT_TRUE(registrytest::createKey(HKEY_CLASSES_ROOT, key));
        // An interface of another library, which must survive.
        ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, u"Interface\\{11111111-2222-3333-4444-555555555555}\\TypeLib",
            nullptr, u"{99999999-2222-3333-4444-555555555555}"));
    }
    void TearDown() override
    {
        // Tear-down runs even if SetUp stopped early, when there may be no library to release.
        if (m_typeLib)
            m_typeLib->Release();
    }

    std::string machineHive() const { return fileText(m_registry.path() / "hklm.reg"); }

    ScratchRegistry m_registry;
    ITypeLib* m_typeLib = nullptr;
    SYSKIND m_system = SYS_WIN32;
};

TEST_F(TypeLibRegistrationTest, WritesTheLibraryAndItsInterfaces)
{
    ASSERT_EQ(RegisterTypeLib(m_typeLib, u"/opt/fixture/libfixture.so", u"/opt/fixture/help"), S_OK);
    EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, Version), u"LumoraTypeInfoFixture");
    // The path is stored under the system the library was built for, so the key differs between
    // 32-bit and 64-bit builds.
    const std::u16string system = m_system == SYS_WIN64 ? u"win64" : u"win32";
    EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, Version + u"\\0\\" + system), u"/opt/fixture/libfixture.so");
    EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, Version + u"\\FLAGS"), u"0");
    EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, Version + u"\\HELPDIR"), u"/opt/fixture/help");
    struct Interface {
        const char16_t* iid;
        const char16_t* name;
    };
    const Interface interfaces[] = {
        {u"{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E02}", u"IShape"},
        {u"{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E03}", u"ICircle"},
        {u"{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E04}", u"IShapeStore"},
        {u"{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E05}", u"IShapeEvents"},
    };
    for (const Interface& entry : interfaces) {
        const std::u16string key = u"Interface\\" + std::u16string(entry.iid);
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, key), entry.name);
        EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, key + u"\\ProxyStubClsid32"), u"{00020424-0000-0000-C000-000000000046}");
        EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, key + u"\\TypeLib"), Library);
        EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"Version"), u"2.3");
    }
    // Neither the coclass nor the enumeration is an interface.
    EXPECT_FALSE(registrytest::exists(HKEY_CLASSES_ROOT, u"Interface\\{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E06}"));
    // Four interfaces of this library plus the foreign one from SetUp.
    EXPECT_EQ(registrytest::subKeys(HKEY_CLASSES_ROOT, u"Interface").size(), 5u);
}

TEST_F(TypeLibRegistrationTest, UnregisteringLeavesTheRegistryAsItWas)
{
    const std::string before = machineHive();
    ASSERT_EQ(RegisterTypeLib(m_typeLib, u"/opt/fixture/libfixture.so", nullptr), S_OK);
    // Without a help folder the key reads back as empty text.
    EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, Version + u"\\HELPDIR"), u"");
    ASSERT_EQ(UnRegisterTypeLib(libraryId(), 2, 3, 0, m_system), S_OK);
    // Compares the whole hive, so a leftover key anywhere in it fails the test, not only one under
    // the names checked above.
    EXPECT_EQ(machineHive(), before);
    // The first call removed the entry, so a second one has nothing to find and reports an error.
    EXPECT_EQ(UnRegisterTypeLib(libraryId(), 2, 3, 0, m_system), TYPE_E_REGISTRYACCESS);
}

TEST_F(TypeLibRegistrationTest, AnotherVersionKeepsTheLibraryKey)
{
    // A second version under the same library id. Removing 2.3 must take away its own key and its
    // interfaces but leave the shared parent, or this entry would go with it.
    ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, u"TypeLib\\" + Library + u"\\1.0", nullptr, u"older"));
    ASSERT_EQ(RegisterTypeLib(m_typeLib, u"/opt/fixture/libfixture.so", nullptr), S_OK);
    ASSERT_EQ(UnRegisterTypeLib(libraryId(), 2, 3, 0, m_system), S_OK);
    EXPECT_FALSE(registrytest::exists(HKEY_CLASSES_ROOT, Version));
    EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, u"TypeLib\\" + Library + u"\\1.0"), u"older");
    EXPECT_FALSE(registrytest::exists(HKEY_CLASSES_ROOT, u"Interface\\{6F1D2A30-1B2C-4D3E-8F40-5A6B7C8D9E02}"));
}

TEST(TypeLibLoading, NeedsAModuleThatHandsOutATable)
{
    // Starts as a non-null pointer that is never followed, so finding null afterwards proves that
    // the failing call wrote it.
    ITypeLib* typeLib = reinterpret_cast<ITypeLib*>(&typeLib);
    EXPECT_EQ(LoadTypeLib(nullptr, &typeLib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(typeLib, nullptr);
    EXPECT_EQ(LoadTypeLib(u"", &typeLib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(u"/nonexistent/liblumdesign.so", &typeLib), TYPE_E_CANTLOADLIBRARY);
    // Unlike the path above, this names a module in the test resources; it too is expected to be
    // turned down, with no library handed out.
    const std::string plain = (testpaths::resourceLibraryFolder() / "lumora_fixture_plain.so").string();
    EXPECT_EQ(LoadTypeLib(std::u16string(plain.begin(), plain.end()).c_str(), &typeLib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(typeLib, nullptr);
    // The path is also unusable here, so E_POINTER shows that the missing output pointer takes
    // precedence over the load failure.
    EXPECT_EQ(LoadTypeLib(u"/nonexistent/liblumdesign.so", nullptr), E_POINTER);
}

} // namespace
