#pragma once
// Connection-property objects and the other small objects a report keeps as
// text (the data interface's saved properties, the connection history) are
// turned into text and back by a serialiser of our own. It knows a closed set
// of types and makes nothing else: a text naming another type is refused,
// and nothing named in a text is created or activated. Password properties
// are never written.
//
// Text form: a header line "LumoraObject 1" (form 1) or "LumoraObject 2"
// (form 2), a line "type NAME", one line "property NAME=VALUE" per property
// (backslash escapes \\ \n \r \= ; no other control character), and "end".
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"

#include <string>
#include <utility>
#include <vector>

// The serialisable object's interface.
inline constexpr IID IID_ISerializedObject{
    0x13339EFD, 0xE2B7, 0x4A13, {0xB5, 0xA7, 0xF0, 0x7F, 0x35, 0x95, 0x7E, 0x68}};
// The serialiser's interface and class, and its format object's.
inline constexpr IID IID_IObjectTextSerializer{
    0xF1BB59AF, 0xBB66, 0x4C91, {0x97, 0x8E, 0xBF, 0xC1, 0x36, 0x50, 0xA6, 0x10}};
inline constexpr CLSID CLSID_ObjectTextSerializer{
    0x722E4A92, 0x1689, 0x424C, {0x8B, 0xA0, 0x45, 0x7C, 0x3C, 0x3B, 0x52, 0x9D}};

// The closed set of types.
enum class SerializedType { connectionProperties, savedDataProperties, connectionHistory };

class ISerializedObject : public IUnknown {
public:
    virtual SerializedType type() const = 0;
    // The properties in the order they were set.
    virtual const std::vector<std::pair<std::u16string, std::u16string>>& properties() const = 0;
    virtual HRESULT setProperty(const std::u16string& name, const std::u16string& value) = 0;
};

// A new object of one of the types, with one reference for the caller.
HRESULT CreateSerializedObject(SerializedType type, ISerializedObject** object);
// The type's name in the text form ("ConnectionProperties" …).
const char16_t* SerializedTypeName(SerializedType type);
// Properties never written: names that hold "password" or are "pwd", in any
// case.
bool IsSecretPropertyName(const std::u16string& name);

class IObjectTextSerializer : public IUnknown {
public:
    virtual HRESULT textToObject(int form, const char16_t* text, IUnknown** object) = 0;
    virtual HRESULT objectToText(int form, ISerializedObject* object, BSTR* text) = 0;
};

// Bounds on what a text may hold; a text past them is refused.
struct ObjectTextLimits {
    size_t maximumTextUnits = 1u << 20;
    size_t maximumProperties = 1024;
    size_t maximumNameUnits = 256;
};

// Every call answers an HRESULT: refused texts E_INVALIDARG; a type outside the closed set
// REGDB_E_CLASSNOTREG; no memory E_OUTOFMEMORY; no serialiser or no object
// E_UNEXPECTED.

HRESULT createObjectSerializer(IUnknown** serializer);
HRESULT loadObjectFromText(const char16_t* text, IUnknown** object);
HRESULT loadObjectFromTextForm2(const char16_t* text, IUnknown** object);
HRESULT saveObjectToText(IUnknown* object, BSTR* text);
HRESULT saveObjectToTextForm2(IUnknown* object, BSTR* text);
