// The module's class objects and its answer to whether it may be unloaded.
#include "platform/com/ConnectionPoints.h"
#include "platform/com/IEnumVARIANT.h"
#include "tests/module/LoadedModule.h"

#include <string>

namespace {

// The name only labels failures through SCOPED_TRACE; the class id is what the module is asked
// for.
struct Creatable {
    const char* name;
    CLSID clsid;
};

// The order matters: tests below pick entries by index, 0 for the server lock, 1 for the
// application and 3 and 5 for the two collections. A new entry belongs at the end, or those
// indices must change with it.
const Creatable creatables[] = {
    {"Report", {0x2CBAC91F, 0x12BC, 0x4788, {0xB9, 0xB1, 0x37, 0x2A, 0xDB, 0xD2, 0xC4, 0x2F}}},
    {"Application", {0x345C2FC6, 0x3064, 0x4299, {0x97, 0x95, 0x9C, 0x4A, 0xCA, 0x4A, 0x97, 0xC1}}},
    {"ParameterValue", {0x56457D62, 0x58C5, 0x45B1, {0xBB, 0xEF, 0x04, 0x98, 0x57, 0xB3, 0xC1, 0x7F}}},
    {"ParameterValues", {0xB7539C93, 0xF935, 0x41C2, {0x98, 0x02, 0xA4, 0xC4, 0x53, 0x8B, 0xD4, 0xDE}}},
    {"ParameterValueInfo", {0x837AFA08, 0xC064, 0x491E, {0x89, 0xED, 0x54, 0x0E, 0x3C, 0x46, 0xC7, 0xB1}}},
    {"ParameterValueInfos", {0xF0AFE85F, 0x10B2, 0x431F, {0x9F, 0x84, 0x29, 0xD5, 0x14, 0xA4, 0xA0, 0xC7}}},
};

// Equal to the first entry of the table except for the last byte, 0x30 instead of 0x2F, so a
// lookup that compares only part of the id would be caught.
constexpr CLSID Unknown = {0x2CBAC91F, 0x12BC, 0x4788, {0xB9, 0xB1, 0x37, 0x2A, 0xDB, 0xD2, 0xC4, 0x30}};

using ClassObjectsTest = ModuleTest;

TEST_F(ClassObjectsTest, EachCreatableObjectHasAClassObject)
{
    for (const Creatable& creatable : creatables) {
        SCOPED_TRACE(creatable.name);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(module.getClassObject(creatable.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IClassFactory* again = nullptr;
        ASSERT_EQ(module.getClassObject(creatable.clsid, IID_IClassFactory, reinterpret_cast<void**>(&again)), S_OK);
        EXPECT_EQ(again, factory) << "one class object serves every request";
        again->Release();

        IUnknown* object = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
        ASSERT_NE(object, nullptr);
        IUnknown* second = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second)), S_OK);
        // Both objects are still held here, so different addresses cannot come from one block of
        // memory being freed and reused.
        EXPECT_NE(second, object) << "every request makes a new object";
        second->Release();
        object->Release();

        // The factory serves merely as a non-null outer object. The result pointer starts non-null
        // too, so the null check below proves that the refusal cleared it.
        IUnknown* outer = factory;
        void* aggregated = outer;
        EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(aggregated, nullptr);
        factory->Release();
    }
}

TEST_F(ClassObjectsTest, AnotherClassIdHasNone)
{
    // Starts as its own address, a non-null value, so that the null check shows the failed call
    // wrote to it.
    void* object = &object;
    EXPECT_EQ(module.getClassObject(Unknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ClassObjectsTest, ALiveObjectOrAServerLockKeepsTheModuleLoaded)
{
    // The module is loaded once for the whole test program, so an object or lock left over from an
    // earlier test would already fail here. S_FALSE is a success code as well, hence the
    // comparisons with exact values.
    ASSERT_EQ(module.canUnloadNow(), S_OK);
    for (const Creatable& creatable : creatables) {
        SCOPED_TRACE(creatable.name);
        IUnknown* object = module.create(creatable.clsid);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(module.canUnloadNow(), S_FALSE);
        // Takes the count from 1 to 2 and back to 1: a Release that is not the last must not let
        // the module go.
        object->AddRef();
        object->Release();
        EXPECT_EQ(module.canUnloadNow(), S_FALSE);
        object->Release();
        EXPECT_EQ(module.canUnloadNow(), S_OK);
    }
    IClassFactory* factory = nullptr;
    ASSERT_EQ(module.getClassObject(creatables[0].clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(module.canUnloadNow(), S_OK) << "holding a class object alone does not";
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(module.canUnloadNow(), S_OK);
    factory->Release();
}

TEST_F(ClassObjectsTest, ANewCollectionEnumeratesNothing)
{
    for (const Creatable& creatable : {creatables[3], creatables[5]}) {
        SCOPED_TRACE(creatable.name);
        IUnknown* collection = module.create(creatable.clsid);
        ASSERT_NE(collection, nullptr);
        IEnumVARIANT* enumerator = nullptr;
        ASSERT_EQ(collection->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator)), S_OK);
        VARIANT item;
        // A type other than VT_EMPTY, so that the check below shows Next cleared the item it could
        // not fill. Asked for 1 item and having 0, it answers S_FALSE.
        item.vt = VT_I4;
        EXPECT_EQ(enumerator->Next(1, &item, nullptr), S_FALSE);
        EXPECT_EQ(item.vt, VT_EMPTY);
        enumerator->Release();
        collection->Release();
    }
    EXPECT_EQ(module.canUnloadNow(), S_OK);
}

TEST_F(ClassObjectsTest, AnApplicationOffersItsCommandHelpConnectionPoint)
{
    constexpr IID CommandHelp = {0xC3E6A412, 0x5B2F, 0x4E91, {0xA7, 0xC4, 0x8D, 0x1F, 0x06, 0xB2, 0xE5, 0xA9}};
    IUnknown* application = module.create(creatables[1].clsid);
    ASSERT_NE(application, nullptr);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(application->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(CommandHelp, &point), S_OK);
    // Preset to a different id, so the comparison passes only if the call filled it in.
    IID iid = IID_IUnknown;
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, CommandHelp);
    // Released before the next lookup, which reuses the same pointer variable.
    point->Release();
    EXPECT_EQ(container->FindConnectionPoint(IID_IConnectionPoint, &point), E_NOINTERFACE);
    container->Release();
    application->Release();
    EXPECT_EQ(module.canUnloadNow(), S_OK);
}

} // namespace
