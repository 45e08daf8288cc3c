#pragma once
// What a library source says, as the parser reads it and the checker
// completes it (resolved types, flattened interfaces).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace typelibgen {

// A fault in the source at `line`; the tool reports it as file:line: message.
class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& message) : std::runtime_error(message), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
};

enum class TypeKind { Enumeration, Interface, DualInterface, DispInterface, CoClass };

enum class InvokeKind { Function = 1, PropertyGet = 2, PropertyPut = 4, PropertyPutRef = 8 };

enum class DefaultKind { None, Text, Integer, Real };

// Variant types as the runtime numbers them.
namespace vt {
constexpr uint16_t Empty = 0;
constexpr uint16_t I2 = 2;
constexpr uint16_t I4 = 3;
constexpr uint16_t R4 = 4;
constexpr uint16_t R8 = 5;
constexpr uint16_t Cy = 6;
constexpr uint16_t Date = 7;
constexpr uint16_t Bstr = 8;
constexpr uint16_t Dispatch = 9;
constexpr uint16_t Error = 10;
constexpr uint16_t Bool = 11;
constexpr uint16_t Variant = 12;
constexpr uint16_t Unknown = 13;
constexpr uint16_t UI1 = 17;
constexpr uint16_t Int = 22;
constexpr uint16_t Void = 24;
constexpr uint16_t HResult = 25;
constexpr uint16_t Array = 0x2000;
constexpr uint16_t ByRef = 0x4000;
} // namespace vt

// A type as written: a name (or SAFEARRAY with its element) and stars.
struct TypeRef {
    int line = 0;
    std::string name;
    std::string element;            // the element type of SAFEARRAY(element)
    int pointers = 0;

    // Resolved by the checker.
    uint16_t vt = vt::Empty;        // automation form; vt::ByRef for a pointer to a value
    int typeIndex = -1;             // the library enumeration or interface
};

struct Parameter {
    int line = 0;
    std::string name;
    TypeRef type;
    bool in = false;
    bool out = false;
    bool retval = false;
    bool optional = false;
    DefaultKind defaultKind = DefaultKind::None;
    std::string defaultText;        // a text, a number, or the name of a constant
    int defaultLine = 0;
};

struct Method {
    int line = 0;
    std::string name;
    TypeRef returnType;
    bool hasId = false;
    int32_t id = 0;
    InvokeKind invokeKind = InvokeKind::Function;
    bool hidden = false;
    bool restricted = false;
    bool source = false;
    bool bindable = false;
    bool defaultBind = false;
    std::string helpString;
    uint32_t helpContext = 0;
    std::vector<Parameter> parameters;
};

struct Constant {
    int line = 0;
    std::string name;
    int32_t value = 0;
    bool hidden = false;
    std::string helpString;
    uint32_t helpContext = 0;
};

struct Implemented {
    int line = 0;
    std::string name;
    bool dispinterface = false;
    bool isDefault = false;
    bool source = false;
    bool restricted = false;
    int typeIndex = -1;             // resolved by the checker
};

struct Type {
    int line = 0;
    TypeKind kind = TypeKind::Enumeration;
    std::string name;
    bool hasGuid = false;
    Guid guid;
    std::string baseName;           // interfaces: IDispatch, IUnknown or a library interface
    std::string helpString;
    uint32_t helpContext = 0;
    bool hidden = false;
    bool nonextensible = false;
    bool noncreatable = false;
    bool oleautomation = false;
    bool restricted = false;
    bool appobject = false;
    // A custom interface that gets its C++ declaration but no entry in the
    // library's tables (hosts reach it by its id alone).
    bool notInLibrary = false;
    std::vector<Method> methods;    // own methods, in source order
    std::vector<Constant> constants;
    std::vector<Implemented> implemented;

    // Completed by the checker.
    int baseIndex = -1;
    bool dispatchBase = false;      // the root of the interface is IDispatch
    std::vector<const Method*> allMethods; // base methods first
};

struct Library {
    int line = 0;
    std::string name;
    bool hasGuid = false;
    Guid guid;
    bool hasVersion = false;
    uint16_t major = 0;
    uint16_t minor = 0;
    uint32_t lcid = 0;
    std::string helpString;
    std::string helpFile;
    uint32_t helpContext = 0;
    bool hidden = false;
    bool restricted = false;
    bool control = false;
    std::vector<Type> types;
};

} // namespace typelibgen
