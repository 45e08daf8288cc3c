/*
 * Turns property objects into line-based text and reads such text back, through a serializer
 * reached by its COM interface. The load and save functions at the end choose form 1 or 2 and pass
 * through shared helpers, which create a new serializer for the call, so no state carries over
 * between calls. Reading checks size, header, closing line and type before an object is made, then
 * fills it line by line. Writing follows the object's own property order. Secret names are dropped
 * in both directions.
 */
#include "formatting/serializer/ObjectTextSerializer.h"

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <new>
#include <string_view>

namespace {

constexpr std::u16string_view Header1 = u"LumoraObject 1";
constexpr std::u16string_view Header2 = u"LumoraObject 2";
constexpr std::u16string_view TypePrefix = u"type ";
constexpr std::u16string_view PropertyPrefix = u"property ";
constexpr std::u16string_view EndLine = u"end";

// The types a text may name. A type listed only in SerializedTypeName could be saved but not read
// back, so a new enumerator needs an entry here and a case there.
constexpr SerializedType AllTypes[] = {SerializedType::connectionProperties, SerializedType::savedDataProperties,
                                       SerializedType::connectionHistory};

// Keeps the properties in the order their names were first set, with names compared exactly, case
// included. Setting a known name replaces its value in place: A=1, B=2, A=3 leaves A=3, B=2.
class SerializedObject : public ComObject<ComInterface<ISerializedObject, IID_ISerializedObject>> {
public:
    explicit SerializedObject(SerializedType type) : m_type(type) {}
    SerializedType type() const override { return m_type; }
    const std::vector<std::pair<std::u16string, std::u16string>>& properties() const override { return m_properties; }
    HRESULT setProperty(const std::u16string& name, const std::u16string& value) override
    {
        if (name.empty())
            return E_INVALIDARG;
        try {
            for (auto& property : m_properties) {
                if (property.first == name) {
                    property.second = value;
                    return S_OK;
                }
            }
            m_properties.emplace_back(name, value);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

private:
    SerializedType m_type;
    std::vector<std::pair<std::u16string, std::u16string>> m_properties;
};

// Line breaks are escaped so that a property stays on one line. An equals sign is escaped only in
// a name, where a bare one ends the name: name a=b with value c=d becomes a\=b=c=d.
void escapeInto(std::u16string& out, const std::u16string& text, bool name)
{
    for (char16_t c : text) {
        switch (c) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'=':
            out += name ? u"\\=" : u"=";
            break;
        default:
            out.push_back(c);
        }
    }
}

// Reads an escaped text up to `stop` (0: the end); false on a bad escape
// or a control character.
bool unescape(std::u16string_view text, size_t& at, char16_t stop, std::u16string& out)
{
    // An escape is consumed whole within one step, so an escaped equals sign never counts as
    // `stop`: from a\=b=c this reads a=b and leaves `at` on the bare equals sign. Reaching the end
    // without meeting `stop` also answers true, so the caller has to check `at`.
    while (at < text.size() && !(stop && text[at] == stop)) {
        char16_t c = text[at++];
        if (c < 0x20 && c != u'\t')
            return false;
        if (c == u'\\') {
            if (at >= text.size())
                return false;
            const char16_t next = text[at++];
            c = next == u'n' ? u'\n' : next == u'r' ? u'\r' : next == u'\\' ? u'\\' : next == u'=' ? u'=' : 0;
            if (!c)
                return false;
        }
        out.push_back(c);
    }
    return true;
}

class ObjectTextSerializer : public ComObject<ComInterface<IObjectTextSerializer, IID_IObjectTextSerializer>> {
public:
    HRESULT textToObject(int form, const char16_t* text, IUnknown** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!text)
            return E_INVALIDARG;
        try {
            return parse(form, std::u16string_view(text), object);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

    HRESULT objectToText(int form, ISerializedObject* object, BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        if (!object)
            return E_UNEXPECTED;
        try {
            // The header is the only difference between the forms; a number other than 2 counts as
            // form 1, here and in parse.
            std::u16string out(form == 2 ? Header2 : Header1);
            out += u"\n";
            out += TypePrefix;
            out += SerializedTypeName(object->type());
            out += u"\n";
            for (const auto& [name, value] : object->properties()) {
                if (IsSecretPropertyName(name))
                    continue;
                out += PropertyPrefix;
                escapeInto(out, name, true);
                out += u"=";
                escapeInto(out, value, false);
                out += u"\n";
            }
            out += EndLine;
            out += u"\n";
            *text = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
            return *text ? S_OK : E_OUTOFMEMORY;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

private:
    HRESULT parse(int form, std::u16string_view text, IUnknown** object)
    {
        const ObjectTextLimits limits;
        if (text.size() > limits.maximumTextUnits)
            return E_INVALIDARG;
        // The views point into the caller's text. A final line break adds no empty last line, but
        // a carriage return stays part of its line, so a text with CRLF breaks fails the header
        // comparison.
        std::vector<std::u16string_view> lines;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find(u'\n', start);
            if (end == std::u16string_view::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (lines.size() < 3 || lines[0] != (form == 2 ? Header2 : Header1) || lines.back() != EndLine ||
            lines[1].substr(0, TypePrefix.size()) != TypePrefix)
            return E_INVALIDARG;
        // Header, type and end take three lines, so five lines hold two properties. The size test
        // above keeps this subtraction from wrapping below zero.
        if (lines.size() - 3 > limits.maximumProperties)
            return E_INVALIDARG;
        const std::u16string_view typeName = lines[1].substr(TypePrefix.size());
        const SerializedType* type = nullptr;
        for (const SerializedType& known : AllTypes) {
            if (typeName == SerializedTypeName(known))
                type = &known;
        }
        // Nothing outside the closed set is ever made.
        if (!type)
            return REGDB_E_CLASSNOTREG;
        // Owns the object while it is being filled: a failure further down releases it, and the
        // caller never receives a partly filled one.
        ComPtr<ISerializedObject> made;
        if (const HRESULT created = CreateSerializedObject(*type, made.out()); FAILED(created))
            return created;
        for (size_t i = 2; i + 1 < lines.size(); ++i) {
            const std::u16string_view line = lines[i];
            if (line.substr(0, PropertyPrefix.size()) != PropertyPrefix)
                return E_INVALIDARG;
            size_t at = PropertyPrefix.size();
            std::u16string name;
            std::u16string value;
            // `at` at the line's end means that no bare equals sign followed the name. The name's
            // length is measured after unescaping, and an empty value is accepted.
            if (!unescape(line, at, u'=', name) || at >= line.size() || name.empty() ||
                name.size() > limits.maximumNameUnits)
                return E_INVALIDARG;
            ++at;
            if (!unescape(line, at, 0, value))
                return E_INVALIDARG;
            // A password in a text is never taken into the object either.
            if (IsSecretPropertyName(name))
                continue;
            if (const HRESULT set = made->setProperty(name, value); FAILED(set))
                return set;
        }
        *object = made.handOut();
        return S_OK;
    }
};

HRESULT withSerializer(ComPtr<IObjectTextSerializer>& serializer)
{
    ComPtr<IUnknown> unknown;
    if (const HRESULT created = createObjectSerializer(unknown.out()); FAILED(created))
        return created;
    if (!unknown)
        return E_UNEXPECTED;
    // A failed query is answered with E_UNEXPECTED instead of its own code, whereas a failed
    // creation above keeps its code.
    if (FAILED(unknown->QueryInterface(IID_IObjectTextSerializer, reinterpret_cast<void**>(serializer.out()))) ||
        !serializer)
        return E_UNEXPECTED;
    return S_OK;
}

HRESULT load(int form, const char16_t* text, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IObjectTextSerializer> serializer;
    if (const HRESULT found = withSerializer(serializer); FAILED(found))
        return found;
    ComPtr<IUnknown> made;
    if (const HRESULT loaded = serializer->textToObject(form, text, made.out()); FAILED(loaded))
        return loaded;
    if (!made)
        return E_UNEXPECTED;
    // The query gives the caller a reference of its own; `made` drops the first one on return.
    return made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
}

HRESULT save(int form, IUnknown* object, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    ComPtr<IObjectTextSerializer> serializer;
    if (const HRESULT found = withSerializer(serializer); FAILED(found))
        return found;
    if (!object)
        return E_POINTER;
    ComPtr<ISerializedObject> saved;
    if (const HRESULT asked = object->QueryInterface(IID_ISerializedObject, reinterpret_cast<void**>(saved.out()));
        FAILED(asked))
        return asked;
    return serializer->objectToText(form, saved.get(), text);
}

} // namespace

HRESULT CreateSerializedObject(SerializedType type, ISerializedObject** object)
{
    if (!object)
        return E_POINTER;
    *object = new (std::nothrow) SerializedObject(type);
    return *object ? S_OK : E_OUTOFMEMORY;
}

// These names are part of the text format: changing one makes texts already saved under it
// unreadable.
const char16_t* SerializedTypeName(SerializedType type)
{
    switch (type) {
    case SerializedType::connectionProperties:
        return u"ConnectionProperties";
    case SerializedType::savedDataProperties:
        return u"SavedDataProperties";
    case SerializedType::connectionHistory:
        return u"ConnectionHistory";
    }
    return u"";
}

// Folds only A to Z, whatever the locale, so PWD and DbPassword both match. The copy can throw
// bad_alloc; the serializer calls this inside try blocks that turn it into E_OUTOFMEMORY.
bool IsSecretPropertyName(const std::u16string& name)
{
    std::u16string lower;
    for (char16_t c : name)
        lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    return lower == u"pwd" || lower.find(u"password") != std::u16string::npos;
}

HRESULT createObjectSerializer(IUnknown** serializer)
{
    if (!serializer)
        return E_POINTER;
    auto* made = new (std::nothrow) ObjectTextSerializer();
    *serializer = made ? static_cast<IObjectTextSerializer*>(made) : nullptr;
    return made ? S_OK : E_OUTOFMEMORY;
}

HRESULT loadObjectFromText(const char16_t* text, IUnknown** object)
{
    return load(1, text, object);
}

HRESULT loadObjectFromTextForm2(const char16_t* text, IUnknown** object)
{
    return load(2, text, object);
}

HRESULT saveObjectToText(IUnknown* object, BSTR* text)
{
    return save(1, object, text);
}

HRESULT saveObjectToTextForm2(IUnknown* object, BSTR* text)
{
    return save(2, object, text);
}
