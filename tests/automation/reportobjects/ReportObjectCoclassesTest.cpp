// The coclasses of field and text objects: each lists the designer's
// report-object interface beside its own, and the object answers it.
#include "platform/com/TypeLibrary.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"
#include "typelib/Lumora.h"

#include <vector>

namespace {

// Compares two sources: what the registered type library says a coclass implements, and what a
// live object answers to QueryInterface.
class ReportObjectCoclassesTest : public FieldObjectAutomationFixture {
protected:
    ComPtr<IDispatch> addCoclassText()
    {
        BSTR text = SysAllocString(u"label");
        VARIANT missing;
        VariantInit(&missing);
        // VT_ERROR is how Automation marks an optional argument that was left out.
        missing.vt = VT_ERROR;
        ComPtr<IDispatch> made;
        EXPECT_EQ(sectionAt(positionOf(detailSection()))->AddTextObject(text, 0, 600, missing, made.out()), S_OK);
        SysFreeString(text);
        return made;
    }
    // The interfaces the type library's coclass `clsid` lists.
    static std::vector<GUID> coclassInterfaces(REFCLSID clsid)
    {
        // The library is looked up through its registration. If that fails, the list stays empty
        // and the caller's checks fail as well, instead of a null pointer being used.
        ComPtr<ITypeLib> library;
        EXPECT_EQ(LoadRegTypeLib(LIBID_LumoraDesignRunTime, 10, 0, 0, library.out()), S_OK);
        ComPtr<ITypeInfo> coclass;
        std::vector<GUID> listed;
        if (!library || FAILED(library->GetTypeInfoOfGuid(clsid, coclass.out())))
            return listed;
        TYPEATTR* attributes = nullptr;
        EXPECT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
        // Copied before the release below, after which the attributes may no longer be read.
        const WORD count = attributes ? attributes->cImplTypes : 0;
        coclass->ReleaseTypeAttr(attributes);
        for (UINT i = 0; i < count; ++i) {
            HREFTYPE reference = 0;
            ComPtr<ITypeInfo> listedType;
            TYPEATTR* listedAttributes = nullptr;
            // An interface is reached in three steps: its reference, its type info and then the
            // attributes with its GUID. One that fails a step is left out of the list and so
            // counts as not listed.
            if (FAILED(coclass->GetRefTypeOfImplType(i, &reference))
                || FAILED(coclass->GetRefTypeInfo(reference, listedType.out()))
                || FAILED(listedType->GetTypeAttr(&listedAttributes)))
                continue;
            listed.push_back(listedAttributes->guid);
            listedType->ReleaseTypeAttr(listedAttributes);
        }
        return listed;
    }
    static bool lists(const std::vector<GUID>& interfaces, REFIID iid)
    {
        for (const GUID& listed : interfaces) {
            if (listed == iid)
                return true;
        }
        return false;
    }
    // Whether `object` answers `iid` as the same COM object.
    static bool answers(IUnknown& object, REFIID iid)
    {
        IUnknown* part = nullptr;
        if (FAILED(object.QueryInterface(iid, reinterpret_cast<void**>(&part))) || !part)
            return false;
        // COM promises a stable pointer only for IUnknown. Other interfaces of one object may have
        // different addresses, so both sides are asked for IUnknown before they are compared.
        const ComPtr<IUnknown> partIdentity = ComPtr<IUnknown>::query(part, IID_IUnknown);
        const ComPtr<IUnknown> identity = ComPtr<IUnknown>::query(&object, IID_IUnknown);
        part->Release();
        return partIdentity.get() == identity.get();
    }
};

TEST_F(ReportObjectCoclassesTest, FieldAndTextObjectsListAndAnswerTheDesignerInterface)
{
    RDFieldObject* field = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 0);
    ASSERT_NE(field, nullptr);
    const ComPtr<IFieldObject> fieldObject = fieldObjectOf(*field);
    const ComPtr<IDispatch> text = addCoclassText();
    ASSERT_TRUE(fieldObject);
    ASSERT_TRUE(text);
    struct Case {
        const char* name;
        CLSID clsid;
        // Borrowed from the two smart pointers above, which outlive the loop.
        IUnknown* object;
        IID own;
        IID designer;
    };
    const Case cases[] = {
        {"field object", CLSID_FieldObject, fieldObject.get(), IID_IFieldObject, IID_IDFieldObject},
        {"text object", CLSID_TextObject, text.get(), IID_ITextObject, IID_IDTextObject},
    };
    for (const Case& c : cases) {
        const std::vector<GUID> interfaces = coclassInterfaces(c.clsid);
        // Four interfaces for each object: its own, the designer's form of it, and the same pair
        // shared by all report objects. Each must be both listed and answered.
        for (const IID& iid : {c.own, c.designer, IID_IReportObject, IID_IDReportObject}) {
            EXPECT_TRUE(lists(interfaces, iid)) << c.name;
            EXPECT_TRUE(answers(*c.object, iid)) << c.name;
        }
    }
}

} // namespace
