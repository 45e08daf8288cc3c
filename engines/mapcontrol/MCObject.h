#pragma once
// The objects of our map engine as automation objects: each answers
// IDispatch::Invoke by member number (DISPID) as the map control's objects
// do. A setting the engine only keeps is held in the object's property
// bag: a put stores the value and a get gives it back (or the setting's
// default). Objects are counted; the last Release deletes them.
#include "platform/com/IDispatch.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mapcontrol {

class MCObject : public IDispatch {
public:
    MCObject() = default;
    MCObject(const MCObject&) = delete;
    MCObject& operator=(const MCObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override;

    // A setting's value as the engine reads it (the default when never put).
    double number(DISPID member) const;
    void setNumber(DISPID member, VARTYPE type, double value);
    // A text setting as the engine reads it (empty when never put).
    std::u16string text(DISPID member) const;

protected:
    virtual ~MCObject();
    // A method or a get; `arguments` in call order. The base answers gets
    // from the bag and has no methods.
    virtual HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result);
    // A put; the base keeps it in the bag.
    virtual HRESULT put(DISPID member, const VARIANT& value);
    // What a get of a setting gives before it is put.
    void setDefault(DISPID member, const VARIANT& value);
    void setDefaultNumber(DISPID member, VARTYPE type, double value);
    void setDefaultText(DISPID member, const char16_t* text);
    // Hands out a child object with a reference added.
    static HRESULT giveObject(IDispatch* object, VARIANT* result);

private:
    ULONG m_count = 1;
    std::map<DISPID, VARIANT> m_bag;
};

// A variant's number (through references too); 0 for what is no number.
double VariantNumber(const VARIANT* value);
// A handle passed as a number (a 64-bit or 32-bit integer); 0 otherwise.
int64_t VariantNumberWord(const VARIANT* value);
// A variant's text (through references too); empty for what is no text.
std::u16string VariantText(const VARIANT* value);
// Whether an optional argument was left out.
bool IsMissing(const VARIANT* value);
void SetNumberVariant(VARIANT& variant, VARTYPE type, double value);

} // namespace mapcontrol
