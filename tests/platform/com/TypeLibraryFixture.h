/*
 * Gives the COM tests a circle whose answers are simple enough to predict, plus two helpers that
 * load the fixture library and fetch a type from it. Calls made through the interfaces either
 * store their arguments in public fields, which a test reads afterwards, or work out a result from
 * them. The partner links the two interfaces: it is set through IShape, and IShapeStore then
 * counts it and hands it out.
 */
#pragma once
// An object implementing the fixture library's interfaces, recording what
// its methods were called with.
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeLibrary.h"

#include "tests/platform/com/VariantTestSupport.h"
#include "typelib/TypeInfoFixture.h"

#include <string>

namespace typelibtest {

// Both bases derive from IUnknown, so the object has two interface pointers but a single reference
// count. Copying is deleted because a copied partner and lastDy would be released twice.
class TestCircle final : public ICircle, public IShapeStore {
public:
    TestCircle() = default;
    TestCircle(const TestCircle&) = delete;
    TestCircle& operator=(const TestCircle&) = delete;
    ~TestCircle()
    {
        if (partner)
            partner->Release();
        VariantClear(&lastDy);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // IUnknown is always answered with the ICircle pointer, since COM identity needs the same
        // address on each query. IShapeStore is a second base and needs its own cast to reach the
        // right vtable.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IShape || iid == IID_ICircle)
            *object = static_cast<ICircle*>(this);
        else if (iid == IID_IShapeStore)
            *object = static_cast<IShapeStore*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Only counts and does not delete, so the object's lifetime belongs to whoever created it and
    // a test can still read refs after the last release.
    ULONG Release() override { return --refs; }

    // The type information and late-binding methods all refuse, so the members below are reached
    // only through their vtable slots.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    HRESULT get_Name(BSTR* value) override
    {
        *value = SysAllocString(name.c_str());
        return S_OK;
    }
    HRESULT put_Name(BSTR value) override
    {
        name = varianttest::textOf(value);
        return S_OK;
    }
    HRESULT get_Width(LONG* value) override
    {
        *value = width;
        return S_OK;
    }
    HRESULT put_Width(LONG value) override
    {
        width = value;
        return S_OK;
    }
    HRESULT get_Shade(LMShade* value) override
    {
        *value = shade;
        return S_OK;
    }
    HRESULT put_Shade(LMShade value) override
    {
        shade = value;
        return S_OK;
    }
    HRESULT Move(LONG dx, VARIANT dy, SHORT steps, double* distance) override
    {
        lastDx = dx;
        // VariantCopy first clears what lastDy held and then makes a copy of its own, so the
        // recorded value outlives the caller's argument. A dx of 4 gives a distance of 6.0.
        VariantCopy(&lastDy, &dy);
        lastSteps = steps;
        *distance = dx * 1.5;
        return S_OK;
    }
    HRESULT get_Partner(IShape** value) override
    {
        *value = partner;
        if (partner)
            partner->AddRef();
        return S_OK;
    }
    HRESULT putref_Partner(IShape* value) override
    {
        // The new partner is referenced before the old one is released, so setting the same
        // partner again cannot drop its count to zero in between.
        if (value)
            value->AddRef();
        if (partner)
            partner->Release();
        partner = value;
        return S_OK;
    }
    // Changes both arguments in place: 5 with VARIANT_TRUE comes back as -5 with VARIANT_FALSE.
    HRESULT Swap(LONG* value, VARIANT_BOOL* flag) override
    {
        *value = -*value;
        *flag = *flag ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    HRESULT Fail(LONG code) override
    {
        ICreateErrorInfo* created = nullptr;
        if (SUCCEEDED(CreateErrorInfo(&created))) {
            created->SetSource(u"TestCircle");
            created->SetDescription(u"The shape failed.");
            created->SetHelpContext(77);
            IErrorInfo* info = nullptr;
            created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
            // SetErrorInfo keeps its own reference for the thread, so both local ones are released
            // afterwards. The caller's code is returned whether or not the error object could be
            // created.
            SetErrorInfo(0, info);
            info->Release();
            created->Release();
        }
        return static_cast<HRESULT>(code);
    }
    HRESULT get_Item(LONG index, BSTR label, VARIANT* value) override
    {
        std::u16string text = varianttest::textOf(label) + u"#";
        // Adds one character to '0', so only indexes 0 to 9 give a digit: label "a" with index 3
        // becomes "a#3".
        text.push_back(static_cast<char16_t>(u'0' + index));
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(text.c_str());
        return S_OK;
    }
    HRESULT Describe(DATE when, CY amount, VARIANT_BOOL exact, BSTR* text) override
    {
        lastWhen = when;
        lastAmount = amount.int64;
        lastExact = exact;
        *text = SysAllocString(u"described");
        return S_OK;
    }
    HRESULT Reset() override
    {
        ++resets;
        return S_OK;
    }
    HRESULT Note(BSTR text, VARIANT* extra) override
    {
        // An omitted optional argument arrives as VT_ERROR with DISP_E_PARAMNOTFOUND. This has to
        // be read before VariantClear, which resets the type.
        noteMissing = extra->vt == VT_ERROR && extra->scode == DISP_E_PARAMNOTFOUND;
        VariantClear(extra);
        extra->vt = VT_BSTR;
        extra->bstrVal = SysAllocStringLen(text, SysStringLen(text));
        return S_OK;
    }
    HRESULT get_Radius(double* value) override
    {
        *value = radius;
        return S_OK;
    }
    HRESULT put_Radius(double value) override
    {
        radius = value;
        return S_OK;
    }

    HRESULT Count(LONG* value) override
    {
        *value = partner ? 1 : 0;
        return S_OK;
    }
    HRESULT Take(LONG index, IShape** shape) override
    {
        // The store holds at most the partner, so 0 is the one valid index and only while a
        // partner is set. get_Partner adds the reference the caller must release.
        if (index != 0 || !partner)
            return E_INVALIDARG;
        return get_Partner(shape);
    }

    ULONG refs = 1;
    std::u16string name = u"circle";
    LONG width = 0;
    LMShade shade = lmLight;
    LONG lastDx = 0;
    // Must start as a valid empty variant, because VariantCopy and VariantClear look at its old
    // type.
    VARIANT lastDy = varianttest::make(VT_EMPTY);
    SHORT lastSteps = 0;
    IShape* partner = nullptr;
    DATE lastWhen = 0;
    // The raw 64-bit integer of the CY, which is scaled by 10000: an amount of 1.5 is recorded as
    // 15000.
    int64_t lastAmount = 0;
    VARIANT_BOOL lastExact = VARIANT_FALSE;
    int resets = 0;
    bool noteMissing = false;
    double radius = 0;
};

// The fixture library loaded for a test.
inline ITypeLib* loadFixtureLibrary()
{
    // The caller owns the one reference returned; a failed load gives null.
    ITypeLib* library = nullptr;
    if (FAILED(CreateTypeLibFromTable(LumoraTypeInfoFixtureTypeLibraryTable(), &library)))
        return nullptr;
    return library;
}

// Accepts a null library, so a failed load can be passed straight in. A type that is found comes
// with a reference the caller must release.
inline ITypeInfo* typeInfoOf(ITypeLib* library, REFGUID guid)
{
    ITypeInfo* info = nullptr;
    return library && SUCCEEDED(library->GetTypeInfoOfGuid(guid, &info)) ? info : nullptr;
}

} // namespace typelibtest
