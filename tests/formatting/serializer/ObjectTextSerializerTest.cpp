/*
 * Turns serialized objects into text and back and compares the result, then feeds the loader
 * malformed text and expects a particular HRESULT for each kind. An object is built through
 * setProperty, saved to a BSTR in one of two forms, copied out of that BSTR and loaded again as an
 * IUnknown, which is queried for ISerializedObject so that type and properties can be compared.
 * The two forms stay apart: text of one is refused by the loader of the other. Password properties
 * must be missing both from saved text and from what a load yields, and bad pointers have error
 * codes of their own.
 */
#include "formatting/serializer/ObjectTextSerializer.h"

#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Properties = std::vector<std::pair<std::u16string, std::u16string>>;

// Checks with EXPECT because gtest's ASSERT macros return without a value, which a function
// returning an object does not allow. Properties are set in the given order, and the round trip
// later compares them in that order.
ComPtr<ISerializedObject> makeObject(SerializedType type, const Properties& properties)
{
    ComPtr<ISerializedObject> object;
    EXPECT_EQ(CreateSerializedObject(type, object.out()), S_OK);
    for (const auto& [name, value] : properties)
        EXPECT_EQ(object->setProperty(name, value), S_OK);
    return object;
}

// Takes over the BSTR and frees it, so the caller must not touch it afterwards. The length comes
// from the BSTR itself rather than from a terminator, and a null BSTR, which stands for an empty
// string, becomes an empty result.
std::u16string textOf(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

TEST(ObjectTextSerializer, EveryTypeSurvivesSaveAndLoadInBothForms)
{
    struct Case {
        SerializedType type;
        Properties properties;
    };
    // The saved-data row puts the format's own separators, a backslash and line breaks into a
    // value and an equals sign into a name, so the escaping has to be reversible. It also has an
    // empty value, and the last row has no properties.
    const std::vector<Case> cases = {
        {SerializedType::connectionProperties,
         {{u"Server", u"db.example"}, {u"Database", u"sales"}, {u"Trusted_Connection", u"0"}}},
        {SerializedType::savedDataProperties, {{u"Text", u"a=b\\c\nd\re\tf"}, {u"Na=me", u""}}},
        {SerializedType::connectionHistory, {{u"0", u"/srv/one.xml"}, {u"1", u"C:\\two.xml"}}},
        {SerializedType::connectionProperties, {}},
    };
    using Save = HRESULT (*)(IUnknown*, BSTR*);
    using Load = HRESULT (*)(const char16_t*, IUnknown**);
    const std::vector<std::pair<Save, Load>> forms = {{&saveObjectToText, &loadObjectFromText},
                                                      {&saveObjectToTextForm2, &loadObjectFromTextForm2}};
    for (const Case& c : cases) {
        for (size_t form = 0; form < forms.size(); ++form) {
            SCOPED_TRACE(form);
            ComPtr<ISerializedObject> object = makeObject(c.type, c.properties);
            BSTR saved = nullptr;
            ASSERT_EQ(forms[form].first(object.get(), &saved), S_OK);
            const std::u16string text = textOf(saved);
            ComPtr<IUnknown> loaded;
            ASSERT_EQ(forms[form].second(text.c_str(), loaded.out()), S_OK);
            ComPtr<ISerializedObject> again;
            ASSERT_EQ(loaded->QueryInterface(IID_ISerializedObject, reinterpret_cast<void**>(again.out())), S_OK);
            EXPECT_EQ(again->type(), c.type);
            EXPECT_EQ(again->properties(), c.properties);
            // The other form's loader does not take this text.
            ComPtr<IUnknown> other;
            // With two forms, 1 - form turns 0 into 1 and 1 into 0. A refused load must also leave
            // the out pointer empty.
            EXPECT_EQ(forms[1 - form].second(text.c_str(), other.out()), E_INVALIDARG);
            EXPECT_FALSE(other);
        }
    }
}

TEST(ObjectTextSerializer, PasswordsAreNeverInTheText)
{
    // The three secrets share the prefix s3cr3t, so a single search covers all three property
    // names.
    ComPtr<ISerializedObject> object = makeObject(SerializedType::connectionProperties,
        {{u"User ID", u"clerk"}, {u"Password", u"s3cr3t-one"}, {u"PWD", u"s3cr3t-two"},
         {u"ProviderPassword", u"s3cr3t-three"}, {u"Database", u"sales"}});
    BSTR saved = nullptr;
    ASSERT_EQ(saveObjectToText(object.get(), &saved), S_OK);
    const std::u16string text = textOf(saved);
    EXPECT_EQ(text.find(u"s3cr3t"), std::u16string::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(u"User ID=clerk"), std::u16string::npos);
    EXPECT_NE(text.find(u"Database=sales"), std::u16string::npos);

    // Nor is one taken in from a text.
    ComPtr<IUnknown> loaded;
    // The name is in lower case here and in upper case above, so its case must not matter. The
    // line is skipped without failing the load, and A=1 after it is still read.
    ASSERT_EQ(loadObjectFromText(u"LumoraObject 1\ntype ConnectionProperties\nproperty pwd=x\nproperty A=1\nend",
                                 loaded.out()),
              S_OK);
    ComPtr<ISerializedObject> object2;
    ASSERT_EQ(loaded->QueryInterface(IID_ISerializedObject, reinterpret_cast<void**>(object2.out())), S_OK);
    EXPECT_EQ(object2->properties(), (Properties{{u"A", u"1"}}));
}

TEST(ObjectTextSerializer, BadTextsAndUnknownTypesAreRefused)
{
    struct Case {
        const char* name;
        std::u16string text;
        HRESULT expected;
    };
    // Well-formed text with a type name that does not match exactly gives REGDB_E_CLASSNOTREG;
    // broken structure gives E_INVALIDARG. In the trailing escape row the backslash is followed
    // directly by the line break, so it has nothing to escape.
    const std::vector<Case> cases = {
        {"unknown type", u"LumoraObject 1\ntype Shell.Application\nend", REGDB_E_CLASSNOTREG},
        {"class id as type", u"LumoraObject 1\ntype {722E4A92-1689-424C-8BA0-457C3C3B529D}\nend", REGDB_E_CLASSNOTREG},
        {"type in another case", u"LumoraObject 1\ntype connectionproperties\nend", REGDB_E_CLASSNOTREG},
        {"empty", u"", E_INVALIDARG},
        {"no header", u"type ConnectionProperties\nend\n", E_INVALIDARG},
        {"no end", u"LumoraObject 1\ntype ConnectionProperties\nproperty A=1", E_INVALIDARG},
        {"not a property", u"LumoraObject 1\ntype ConnectionProperties\nobject A=1\nend", E_INVALIDARG},
        {"no value separator", u"LumoraObject 1\ntype ConnectionProperties\nproperty A\nend", E_INVALIDARG},
        {"empty name", u"LumoraObject 1\ntype ConnectionProperties\nproperty =1\nend", E_INVALIDARG},
        {"bad escape", u"LumoraObject 1\ntype ConnectionProperties\nproperty A=\\q\nend", E_INVALIDARG},
        {"control character", u"LumoraObject 1\ntype ConnectionProperties\nproperty A=\x01\nend", E_INVALIDARG},
        {"trailing escape", u"LumoraObject 1\ntype ConnectionProperties\nproperty A=\\\nend", E_INVALIDARG},
        {"too long a name",
         u"LumoraObject 1\ntype ConnectionProperties\nproperty " + std::u16string(257, u'n') + u"=1\nend",
         E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IUnknown> loaded;
        EXPECT_EQ(loadObjectFromText(c.text.c_str(), loaded.out()), c.expected);
        EXPECT_FALSE(loaded);
    }
    std::u16string many = u"LumoraObject 1\ntype ConnectionHistory\n";
    // Runs from 0 to 1024 and so writes 1025 property lines. The names cycle from Pa to Pz, with
    // Pa coming again at i = 26.
    for (int i = 0; i <= 1024; ++i)
        many += u"property P" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"=v\n";
    many += u"end";
    ComPtr<IUnknown> loaded;
    EXPECT_EQ(loadObjectFromText(many.c_str(), loaded.out()), E_INVALIDARG) << "more properties than the limit";
    EXPECT_EQ(loadObjectFromText(nullptr, loaded.out()), E_INVALIDARG);
    // The text is malformed too, so E_POINTER shows that the missing out pointer takes precedence.
    EXPECT_EQ(loadObjectFromText(u"x", nullptr), E_POINTER);
}

TEST(ObjectTextSerializer, OnlySerialisableObjectsAreSaved)
{
    // The serializer is a COM object that cannot itself be saved, which makes it a valid pointer
    // of the wrong kind.
    ComPtr<IUnknown> serializer;
    ASSERT_EQ(createObjectSerializer(serializer.out()), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(saveObjectToText(serializer.get(), &text), E_NOINTERFACE);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(saveObjectToTextForm2(nullptr, &text), E_POINTER);
    ComPtr<ISerializedObject> object = makeObject(SerializedType::connectionHistory, {});
    EXPECT_EQ(object->setProperty(u"", u"x"), E_INVALIDARG);
    EXPECT_EQ(saveObjectToText(object.get(), nullptr), E_POINTER);
}

} // namespace
