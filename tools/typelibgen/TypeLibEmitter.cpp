#include "tools/typelibgen/TypeLibEmitter.h"

#include "platform/base/Utf.h"
#include "tools/typelibgen/TypeLibChecker.h"
#include "tools/typelibgen/TypeLibIndexes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace typelibgen {

namespace {

std::string hex(uint64_t value, int digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

std::string guidInitializer(const Guid& guid)
{
    std::string text = "{" + hex(guid.data1, 8) + ", " + hex(guid.data2, 4) + ", " + hex(guid.data3, 4) + ", {";
    for (int i = 0; i < 8; ++i)
        text += (i ? ", " : "") + hex(guid.data4[i], 2);
    return text + "}}";
}

// A UTF-16 literal of UTF-8 text (checked by the lexer).
std::string utf16Literal(const std::string& text)
{
    const std::u16string units = FromUtf8(text);
    std::string literal = "u\"";
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t codePoint = units[i];
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < units.size())
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00u);
        char buffer[16];
        if (codePoint == '"' || codePoint == '\\') {
            literal += '\\';
            literal += static_cast<char>(codePoint);
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            // Three octal digits end the escape whatever follows.
            std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(codePoint));
            literal += buffer;
        } else if (codePoint < 0x80) {
            literal += static_cast<char>(codePoint);
        } else if (codePoint <= 0xFFFF) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(codePoint));
            literal += buffer;
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(codePoint));
            literal += buffer;
        }
    }
    return literal + "\"";
}

std::string vtName(uint16_t value)
{
    static const std::pair<uint16_t, const char*> names[] = {{vt::Empty, "VT_EMPTY"}, {vt::I2, "VT_I2"},
        {vt::I4, "VT_I4"}, {vt::R4, "VT_R4"}, {vt::R8, "VT_R8"}, {vt::Cy, "VT_CY"}, {vt::Date, "VT_DATE"},
        {vt::Bstr, "VT_BSTR"}, {vt::Dispatch, "VT_DISPATCH"}, {vt::Error, "VT_ERROR"}, {vt::Bool, "VT_BOOL"},
        {vt::Variant, "VT_VARIANT"}, {vt::Unknown, "VT_UNKNOWN"}, {vt::UI1, "VT_UI1"}, {vt::Int, "VT_INT"},
        {vt::Void, "VT_VOID"}, {vt::HResult, "VT_HRESULT"}};
    std::string text;
    if (value & vt::ByRef)
        text += "VT_BYREF | ";
    if (value & vt::Array)
        text += "VT_ARRAY | ";
    uint16_t base = value & 0x0FFF;
    for (const auto& [number, name] : names) {
        if (number == base)
            return text + name;
    }
    return text + std::to_string(base);
}

std::string flagList(const std::vector<const char*>& flags)
{
    if (flags.empty())
        return "0";
    std::string text;
    for (const char* flag : flags)
        text += (text.empty() ? "" : " | ") + std::string(flag);
    return text;
}

std::string int32Literal(int32_t value)
{
    if (value == INT32_MIN)
        return "-2147483647 - 1";
    return std::to_string(value);
}

const char* typeKindName(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Enumeration:
        return "TKIND_ENUM";
    case TypeKind::Interface:
        return "TKIND_INTERFACE";
    case TypeKind::CoClass:
        return "TKIND_COCLASS";
    default:
        return "TKIND_DISPATCH";
    }
}

const char* invokeKindName(InvokeKind kind)
{
    switch (kind) {
    case InvokeKind::PropertyGet:
        return "INVOKE_PROPERTYGET";
    case InvokeKind::PropertyPut:
        return "INVOKE_PROPERTYPUT";
    case InvokeKind::PropertyPutRef:
        return "INVOKE_PROPERTYPUTREF";
    default:
        return "INVOKE_FUNC";
    }
}

// Numbers as the lines of an array initializer.
std::string numberRows(const std::vector<size_t>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i)
        text += (i % 16 == 0 ? (i ? ",\n    " : "    ") : ", ") + std::to_string(numbers[i]);
    return text + ",\n";
}

const char* nameKindName(NameKind kind)
{
    switch (kind) {
    case NameKind::Type:
        return "TypeLibraryTypeName";
    case NameKind::Function:
        return "TypeLibraryFunctionName";
    case NameKind::Parameter:
        return "TypeLibraryParameterName";
    default:
        return "TypeLibraryConstantName";
    }
}

// The library's texts, each once, in the order first named.
class TextPool {
public:
    // The offset of `text` as an initializer; TypeLibraryNoText for none.
    std::string ref(const std::string& text, bool emptyIsNull = true)
    {
        if (text.empty() && emptyIsNull)
            return "TypeLibraryNoText";
        auto [at, added] = m_offsets.emplace(text, m_size);
        if (added) {
            // Each literal ends with the zero that ends its text.
            std::string literal = utf16Literal(text);
            literal.insert(literal.size() - 1, "\\0");
            m_rows += "    /* " + std::to_string(m_size) + " */ " + literal + "\n";
            m_size += FromUtf8(text).size() + 1;
        }
        return std::to_string(at->second);
    }

    // The array's initializer: one literal a text; never empty.
    std::string rows() const { return m_rows.empty() ? std::string("    u\"\"") : m_rows.substr(0, m_rows.size() - 1); }

private:
    std::map<std::string, size_t> m_offsets;
    std::string m_rows;
    size_t m_size = 0;
};

// A name's offset, with the name beside it where it is a plain identifier.
std::string nameRef(TextPool& texts, const std::string& name)
{
    const std::string offset = texts.ref(name);
    auto identifierPart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), identifierPart);
    return plain ? "/* " + name + " */ " + offset : offset;
}

// The library's flat tables as initializer rows, filled type by type.
struct Tables {
    TextPool texts;
    std::string parameters;
    std::string functions;
    std::string constants;
    std::string memberIndexes;
    std::string implemented;
    std::string invokes;
    std::string types;
    size_t parameterCount = 0;
    size_t functionCount = 0;
    size_t constantCount = 0;
    size_t memberIndexCount = 0;
    size_t implementedCount = 0;
    // Per type and function, its first parameter.
    std::vector<std::vector<size_t>> firstParameters;
};

class Emitter {
public:
    Emitter(const Library& library, const std::string& sourceName, const std::string& typeFolder)
        : m_library(library), m_sourceName(sourceName), m_typeFolder(typeFolder), m_indexes(BuildIndexes(library))
    {
    }

    // Includes every type's header, so that code may include the library
    // whole; code that includes a type's header alone is rebuilt only when
    // that type (or one it uses) changes.
    std::string header() const
    {
        std::ostringstream out;
        out << banner() << "#include \"platform/com/IDispatch.h\"\n\n";
        for (const Type& type : m_library.types)
            out << includeOf(type);
        out << "\nstruct TypeLibraryTable;\n\n"
            << "constexpr GUID LIBID_" << m_library.name << " = " << guidInitializer(m_library.guid) << ";\n"
            << "\n// The library's tables; using them links the library into a program, whose\n"
            << "// start registers it for LoadRegTypeLib.\nconst TypeLibraryTable& " << m_library.name
            << "TypeLibraryTable();\n";
        return out.str();
    }

    std::string typeHeader(const Type& type) const
    {
        std::ostringstream out;
        out << banner();
        switch (type.kind) {
        case TypeKind::Enumeration:
            out << "#include \"platform/base/WinTypes.h\"\n\nenum " << CppName(type.name) << " : LONG {\n";
            for (const Constant& constant : type.constants)
                out << "    " << CppName(constant.name) << " = " << int32Literal(constant.value) << ",\n";
            out << "};\n";
            break;
        case TypeKind::Interface:
        case TypeKind::DualInterface:
            emitInterfaceDeclaration(out, type);
            break;
        case TypeKind::DispInterface:
            // Dispinterfaces go by DIID_ as usual; IID_ names the same
            // value for code that treats every interface alike.
            out << "#include \"platform/base/Guid.h\"\n\nconstexpr IID DIID_" << type.name << " = "
                << guidInitializer(type.guid) << ";\nconstexpr IID IID_" << type.name << " = DIID_" << type.name << ";\n";
            break;
        case TypeKind::CoClass:
            out << "#include \"platform/base/Guid.h\"\n\nconstexpr CLSID CLSID_" << type.name << " = "
                << guidInitializer(type.guid) << ";\n";
            break;
        }
        return out.str();
    }

    std::string source(const std::string& headerInclude) const
    {
        std::ostringstream out;
        out << "// Generated from " << m_sourceName << "; edit that file instead.\n#include \"" << headerInclude
            << "\"\n\n#include \"platform/com/TypeLibrary.h\"\n\nnamespace {\n";
        bool anyInvoke = false;
        for (const Type& type : m_library.types) {
            if (isVtable(type)) {
                emitInvoke(out, type);
                anyInvoke = true;
            }
        }
        Tables tables;
        for (size_t t = 0; t < m_library.types.size(); ++t)
            addTypeTables(tables, t);
        const bool indexed = !m_library.types.empty();
        std::string names;
        for (const IndexedName& entry : m_indexes.names)
            names += "    {" + nameRef(tables.texts, entry.name) + ", " + std::to_string(entry.type) + ", "
                + nameKindName(entry.kind) + ", " + std::to_string(entry.member) + "},\n";
        std::vector<const char*> libraryFlags;
        if (m_library.restricted)
            libraryFlags.push_back("LIBFLAG_FRESTRICTED");
        if (m_library.control)
            libraryFlags.push_back("LIBFLAG_FCONTROL");
        if (m_library.hidden)
            libraryFlags.push_back("LIBFLAG_FHIDDEN");
        const std::string libraryName = nameRef(tables.texts, m_library.name);
        const std::string helpString = tables.texts.ref(m_library.helpString);
        const std::string helpFile = tables.texts.ref(m_library.helpFile);

        out << "\n// Every name, help string and default value of the library, each ending\n"
            << "// with a zero; the tables name a text by the offset of its first unit.\n"
            << "const char16_t texts[] =\n" << tables.texts.rows() << ";\n";
        auto array = [&](const char* comment, const char* type, const char* name, const std::string& rows) {
            if (rows.empty())
                return std::string("nullptr");
            out << "\n// " << comment << "\nconst " << type << " " << name << "[] = {\n" << rows << "};\n";
            return std::string(name);
        };
        const std::string parameters = array("The parameters of every function, those of inherited functions "
            "shared.", "TypeLibraryParameter", "parameters", tables.parameters);
        const std::string functions = array("The functions of every type, in the order of the types.",
            "TypeLibraryFunction", "functions", tables.functions);
        const std::string constants = array("The constants of every enumeration.", "TypeLibraryConstant",
            "constants", tables.constants);
        const std::string memberIndexes = array("Per type its functions by id, then its members by name.",
            "uint16_t", "memberIndexes", tables.memberIndexes);
        const std::string implemented = array("The interfaces of every coclass.", "TypeLibraryImplementedType",
            "implementedTypes", tables.implemented);
        const std::string invokes = anyInvoke ? array("The invoke function of every type, null for those not called "
            "through a virtual table.", "TypeLibraryInvoke", "invokes", tables.invokes) : std::string("nullptr");
        out << "\nconst TypeLibraryType types[] = {\n" << tables.types << "};\n";
        if (indexed)
            out << "\nconst uint16_t typesByGuid[] = {\n" << numberRows(m_indexes.typesByGuid) << "};\n"
                << "\nconst TypeLibraryName names[] = {\n" << names << "};\n";
        out << "\nconst TypeLibraryTable table = {" << libraryName << ", " << guidInitializer(m_library.guid) << ", "
            << m_library.major << ", " << m_library.minor << ", " << hex(m_library.lcid, 4) << ", "
            << flagList(libraryFlags) << ", " << helpString << ", " << helpFile << ", " << m_library.helpContext
            << ", types, " << m_library.types.size() << ", " << (indexed ? "typesByGuid, names, " : "nullptr, nullptr, ")
            << m_indexes.names.size() << ", " << functions << ", " << parameters << ", " << constants << ", "
            << memberIndexes << ", " << implemented << ", " << invokes << ", texts};\n\n"
            << "[[maybe_unused]] const bool registered = (RegisterTypeLibraryTable(&table), true);\n\n"
            << "} // namespace\n\nconst TypeLibraryTable& " << m_library.name
            << "TypeLibraryTable()\n{\n    return table;\n}\n";
        return out.str();
    }

private:
    std::string banner() const { return "// Generated from " + m_sourceName + "; edit that file instead.\n#pragma once\n"; }

    std::string includeOf(const Type& type) const { return "#include \"" + m_typeFolder + "/" + type.name + ".h\"\n"; }

    static bool isVtable(const Type& type)
    {
        return type.kind == TypeKind::Interface || type.kind == TypeKind::DualInterface;
    }

    const Type& typeAt(int index) const { return m_library.types[static_cast<size_t>(index)]; }

    bool refersToVtable(const TypeRef& ref) const { return ref.typeIndex >= 0 && isVtable(typeAt(ref.typeIndex)); }

    std::string cppType(const TypeRef& ref) const
    {
        static const std::pair<const char*, const char*> spellings[] = {{"short", "SHORT"}, {"int", "INT"},
            {"long", "LONG"}, {"float", "float"}, {"double", "double"}, {"BYTE", "BYTE"}, {"BSTR", "BSTR"},
            {"VARIANT_BOOL", "VARIANT_BOOL"}, {"DATE", "DATE"}, {"CY", "CY"}, {"SCODE", "SCODE"},
            {"VARIANT", "VARIANT"}, {"IDispatch", "IDispatch*"}, {"IUnknown", "IUnknown*"},
            {"IFontDisp", "IFontDisp*"}};
        std::string text;
        if (ref.name == "SAFEARRAY") {
            text = "SAFEARRAY*";
        } else if (ref.typeIndex >= 0) {
            const Type& type = typeAt(ref.typeIndex);
            text = type.kind == TypeKind::Enumeration ? CppName(type.name)
                : type.kind == TypeKind::DispInterface ? std::string("IDispatch*")
                                                       : type.name + "*";
        } else {
            for (const auto& [name, spelling] : spellings) {
                if (ref.name == name)
                    text = spelling;
            }
        }
        return (ref.vt & vt::ByRef) ? text + "*" : text;
    }

    static std::string memberName(const Method& method)
    {
        switch (method.invokeKind) {
        case InvokeKind::PropertyGet:
            return "get_" + method.name;
        case InvokeKind::PropertyPut:
            return "put_" + method.name;
        case InvokeKind::PropertyPutRef:
            return "putref_" + method.name;
        default:
            return CppName(method.name);
        }
    }

    // The VARIANT member holding a value of `type` (without VT_BYREF), or
    // its by-reference member; empty for a VARIANT by value.
    static std::string variantMember(uint16_t type)
    {
        bool byRef = type & vt::ByRef;
        if (type & vt::Array)
            return byRef ? "pparray" : "parray";
        switch (type & 0x0FFF) {
        case vt::I2:
            return byRef ? "piVal" : "iVal";
        case vt::Int:
            return byRef ? "pintVal" : "intVal";
        case vt::I4:
            return byRef ? "plVal" : "lVal";
        case vt::R4:
            return byRef ? "pfltVal" : "fltVal";
        case vt::R8:
            return byRef ? "pdblVal" : "dblVal";
        case vt::UI1:
            return byRef ? "pbVal" : "bVal";
        case vt::Bstr:
            return byRef ? "pbstrVal" : "bstrVal";
        case vt::Bool:
            return byRef ? "pboolVal" : "boolVal";
        case vt::Date:
            return byRef ? "pdate" : "date";
        case vt::Cy:
            return byRef ? "pcyVal" : "cyVal";
        case vt::Error:
            return byRef ? "pscode" : "scode";
        case vt::Dispatch:
            return byRef ? "ppdispVal" : "pdispVal";
        case vt::Unknown:
            return byRef ? "ppunkVal" : "punkVal";
        default:
            return byRef ? "pvarVal" : "";
        }
    }

    // The interface with what it needs: its base's header, the headers of
    // the enumerations its methods take and declarations of the interfaces
    // they point to.
    void emitInterfaceDeclaration(std::ostringstream& out, const Type& type) const
    {
        std::set<int> enumerations;
        std::set<int> pointedTo;
        bool usesFonts = false;
        for (const Method& method : type.methods) {
            for (const Parameter& parameter : method.parameters) {
                usesFonts = usesFonts || parameter.type.name == "IFontDisp";
                const int used = parameter.type.name == "SAFEARRAY" ? -1 : parameter.type.typeIndex;
                if (used < 0)
                    continue;
                if (typeAt(used).kind == TypeKind::Enumeration)
                    enumerations.insert(used);
                else if (isVtable(typeAt(used)) && &typeAt(used) != &type && used != type.baseIndex)
                    pointedTo.insert(used);
            }
        }
        out << "#include \"platform/com/IDispatch.h\"\n";
        if (usesFonts)
            out << "#include \"platform/com/OleFont.h\"\n";
        if (type.baseIndex >= 0)
            out << includeOf(typeAt(type.baseIndex));
        for (int used : enumerations)
            out << includeOf(typeAt(used));
        if (!pointedTo.empty())
            out << "\n";
        for (int used : pointedTo)
            out << "struct " << typeAt(used).name << ";\n";
        out << "\nconstexpr IID IID_" << type.name << " = " << guidInitializer(type.guid) << ";\n\n"
            << "struct " << type.name << " : " << type.baseName << " {\n";
        for (const Method& method : type.methods) {
            out << "    virtual HRESULT " << memberName(method) << "(";
            for (size_t i = 0; i < method.parameters.size(); ++i) {
                const Parameter& parameter = method.parameters[i];
                out << (i ? ", " : "") << cppType(parameter.type) << " " << CppName(parameter.name);
            }
            out << ") = 0;\n";
        }
        out << "\nprotected:\n    ~" << type.name << "() = default;\n};\n\n"
            << "template <> inline constexpr const IID* InterfaceIdOf<" << type.name << "> = &IID_" << type.name
            << ";\n";
    }

    // One case of the invoke switch: converts what the runtime prepared to
    // the method's C++ parameter types and calls it.
    void emitInvokeCase(std::ostringstream& out, const Method& method, size_t index) const
    {
        std::vector<std::string> arguments;
        std::vector<std::string> locals;
        std::vector<std::string> writeBacks;
        for (size_t i = 0; i < method.parameters.size(); ++i) {
            const Parameter& parameter = method.parameters[i];
            const TypeRef& type = parameter.type;
            std::string slot = "arguments[" + std::to_string(i) + "]";
            std::string member = variantMember(type.vt);
            bool byRef = type.vt & vt::ByRef;
            bool enumeration = type.typeIndex >= 0 && typeAt(type.typeIndex).kind == TypeKind::Enumeration;
            std::string local = "a" + std::to_string(i);
            if (enumeration && byRef) {
                std::string cpp = CppName(typeAt(type.typeIndex).name);
                locals.push_back(cpp + " " + local
                    + (parameter.in ? " = static_cast<" + cpp + ">(*" + slot + "." + member + ");" : "{};"));
                arguments.push_back("&" + local);
                writeBacks.push_back("*" + slot + "." + member + " = " + local + ";");
            } else if (enumeration) {
                arguments.push_back("static_cast<" + CppName(typeAt(type.typeIndex).name) + ">(" + slot + "." + member + ")");
            } else if (refersToVtable(type) && byRef) {
                locals.push_back(typeAt(type.typeIndex).name + "* " + local + " = nullptr;");
                arguments.push_back("&" + local);
                writeBacks.push_back("*" + slot + "." + member + " = " + local + ";");
            } else if (refersToVtable(type)) {
                // The runtime has asked the argument for this interface.
                arguments.push_back("static_cast<" + typeAt(type.typeIndex).name + "*>(" + slot + "." + member + ")");
            } else {
                arguments.push_back(member.empty() ? slot : slot + "." + member);
            }
        }
        std::string call = "object->" + memberName(method) + "(";
        for (size_t i = 0; i < arguments.size(); ++i)
            call += (i ? ", " : "") + arguments[i];
        call += ")";
        out << "    case " << index << ":";
        if (locals.empty()) {
            out << "\n        return " << call << ";\n";
            return;
        }
        out << " {\n";
        for (const std::string& line : locals)
            out << "        " << line << "\n";
        out << "        const HRESULT result = " << call << ";\n";
        for (const std::string& line : writeBacks)
            out << "        " << line << "\n";
        out << "        return result;\n    }\n";
    }

    // The first parameter of function `f` of type `t` in the parameters:
    // inherited functions share the entries of the interface that declares
    // them.
    size_t firstParameter(const Tables& tables, size_t t, size_t f) const
    {
        const Type& type = m_library.types[t];
        if (type.baseIndex >= 0 && f < typeAt(type.baseIndex).allMethods.size())
            return firstParameter(tables, static_cast<size_t>(type.baseIndex), f);
        return tables.firstParameters[t][f];
    }

    void addTypeTables(Tables& tables, size_t t) const
    {
        const Type& type = m_library.types[t];
        const size_t inherited = type.baseIndex >= 0 ? typeAt(type.baseIndex).allMethods.size() : 0;
        tables.firstParameters.emplace_back(type.allMethods.size(), 0);
        for (size_t f = inherited; f < type.allMethods.size(); ++f) {
            const Method& method = *type.allMethods[f];
            tables.firstParameters[t][f] = tables.parameterCount;
            if (method.parameters.empty())
                continue;
            tables.parameters += "    // " + type.name + "." + method.name + "\n";
            for (const Parameter& parameter : method.parameters) {
                std::vector<const char*> flags;
                if (parameter.in)
                    flags.push_back("PARAMFLAG_FIN");
                if (parameter.out)
                    flags.push_back("PARAMFLAG_FOUT");
                if (parameter.retval)
                    flags.push_back("PARAMFLAG_FRETVAL");
                if (parameter.optional)
                    flags.push_back("PARAMFLAG_FOPT");
                if (parameter.defaultKind != DefaultKind::None)
                    flags.push_back("PARAMFLAG_FHASDEFAULT");
                const char* defaultType = parameter.defaultKind == DefaultKind::Text ? "VT_BSTR"
                    : parameter.defaultKind == DefaultKind::Integer                 ? "VT_I4"
                    : parameter.defaultKind == DefaultKind::Real                    ? "VT_R8"
                                                                                    : "VT_EMPTY";
                tables.parameters += "    {" + nameRef(tables.texts, parameter.name) + ", " + vtName(parameter.type.vt)
                    + ", " + flagList(flags) + ", " + std::to_string(parameter.type.typeIndex) + ", " + defaultType
                    + ", "
                    + (parameter.defaultKind == DefaultKind::None ? std::string("TypeLibraryNoText")
                                                                  : tables.texts.ref(parameter.defaultText, false))
                    + "},\n";
                ++tables.parameterCount;
            }
        }
        const size_t firstFunction = tables.functionCount;
        if (!type.allMethods.empty())
            tables.functions += "    // " + type.name + "\n";
        for (size_t f = 0; f < type.allMethods.size(); ++f) {
            const Method& method = *type.allMethods[f];
            std::vector<const char*> flags;
            if (method.restricted)
                flags.push_back("FUNCFLAG_FRESTRICTED");
            if (method.source)
                flags.push_back("FUNCFLAG_FSOURCE");
            if (method.bindable)
                flags.push_back("FUNCFLAG_FBINDABLE");
            if (method.defaultBind)
                flags.push_back("FUNCFLAG_FDEFAULTBIND");
            if (method.hidden)
                flags.push_back("FUNCFLAG_FHIDDEN");
            tables.functions += "    {" + nameRef(tables.texts, method.name) + ", " + int32Literal(method.id) + ", "
                + invokeKindName(method.invokeKind) + ", " + flagList(flags) + ", " + vtName(method.returnType.vt) + ", "
                + std::to_string(method.returnType.typeIndex) + ", "
                + std::to_string(method.parameters.empty() ? 0 : firstParameter(tables, t, f)) + ", "
                + std::to_string(method.parameters.size()) + ", " + tables.texts.ref(method.helpString) + ", "
                + std::to_string(method.helpContext) + "},\n";
            ++tables.functionCount;
        }
        const size_t firstConstant = tables.constantCount;
        if (!type.constants.empty())
            tables.constants += "    // " + type.name + "\n";
        for (const Constant& constant : type.constants) {
            tables.constants += "    {" + nameRef(tables.texts, constant.name) + ", " + int32Literal(constant.value)
                + ", " + tables.texts.ref(constant.helpString) + ", " + std::to_string(constant.helpContext) + "},\n";
            ++tables.constantCount;
        }
        const TypeIndexes& indexes = m_indexes.types[t];
        const size_t firstMemberIndex = tables.memberIndexCount;
        if (!indexes.functionsById.empty() || !indexes.membersByName.empty()) {
            std::vector<size_t> numbers = indexes.functionsById;
            numbers.insert(numbers.end(), indexes.membersByName.begin(), indexes.membersByName.end());
            tables.memberIndexes += "    // " + type.name + "\n" + numberRows(numbers);
            tables.memberIndexCount += numbers.size();
        }
        const size_t firstImplemented = tables.implementedCount;
        if (!type.implemented.empty())
            tables.implemented += "    // " + type.name + "\n";
        for (const Implemented& implemented : type.implemented) {
            std::vector<const char*> flags;
            if (implemented.isDefault)
                flags.push_back("IMPLTYPEFLAG_FDEFAULT");
            if (implemented.source)
                flags.push_back("IMPLTYPEFLAG_FSOURCE");
            if (implemented.restricted)
                flags.push_back("IMPLTYPEFLAG_FRESTRICTED");
            tables.implemented += "    {" + std::to_string(implemented.typeIndex) + ", " + flagList(flags) + "},\n";
            ++tables.implementedCount;
        }
        tables.invokes += isVtable(type) ? "    invoke_" + type.name + ",\n" : "    nullptr, // " + type.name + "\n";
        tables.types += typeEntry(tables, type, firstFunction, firstConstant, firstMemberIndex, firstImplemented);
    }

    // The invoke function of an interface: the functions it inherits go to
    // its base's invoke function, its own are cases of a switch.
    void emitInvoke(std::ostringstream& out, const Type& type) const
    {
        out << "\nHRESULT invoke_" << type.name << "(void* instance, UINT function, [[maybe_unused]] VARIANT* arguments)\n{\n";
        if (type.allMethods.empty()) {
            out << "    (void)instance;\n    (void)function;\n    return DISP_E_MEMBERNOTFOUND;\n}\n";
            return;
        }
        out << "    auto* object = static_cast<" << type.name << "*>(instance);\n";
        const size_t inherited = type.baseIndex >= 0 ? typeAt(type.baseIndex).allMethods.size() : 0;
        if (inherited > 0) {
            const std::string& base = typeAt(type.baseIndex).name;
            const std::string call = "invoke_" + base + "(static_cast<" + base + "*>(object), function, arguments);\n";
            if (inherited == type.allMethods.size()) {
                out << "    return " << call << "}\n";
                return;
            }
            out << "    if (function < " << inherited << ")\n        return " << call;
        }
        out << "    switch (function) {\n";
        for (size_t f = inherited; f < type.allMethods.size(); ++f)
            emitInvokeCase(out, *type.allMethods[f], f);
        out << "    default:\n        return DISP_E_MEMBERNOTFOUND;\n    }\n}\n";
    }

    std::string typeEntry(Tables& tables, const Type& type, size_t firstFunction, size_t firstConstant,
        size_t firstMemberIndex, size_t firstImplemented) const
    {
        std::vector<const char*> flags;
        switch (type.kind) {
        case TypeKind::DualInterface:
            flags = {"TYPEFLAG_FDUAL", "TYPEFLAG_FOLEAUTOMATION", "TYPEFLAG_FDISPATCHABLE"};
            break;
        case TypeKind::Interface:
            if (type.oleautomation)
                flags.push_back("TYPEFLAG_FOLEAUTOMATION");
            if (type.dispatchBase)
                flags.push_back("TYPEFLAG_FDISPATCHABLE");
            break;
        case TypeKind::DispInterface:
            flags.push_back("TYPEFLAG_FDISPATCHABLE");
            break;
        case TypeKind::CoClass:
            if (!type.noncreatable)
                flags.push_back("TYPEFLAG_FCANCREATE");
            if (type.appobject)
                flags.push_back("TYPEFLAG_FAPPOBJECT");
            break;
        case TypeKind::Enumeration:
            break;
        }
        if (type.hidden)
            flags.push_back("TYPEFLAG_FHIDDEN");
        if (type.nonextensible)
            flags.push_back("TYPEFLAG_FNONEXTENSIBLE");
        if (type.restricted)
            flags.push_back("TYPEFLAG_FRESTRICTED");
        return "    {" + nameRef(tables.texts, type.name) + ", " + guidInitializer(type.guid) + ", "
            + typeKindName(type.kind) + ", " + flagList(flags) + ", " + tables.texts.ref(type.helpString) + ", "
            + std::to_string(type.helpContext) + ", " + std::to_string(type.baseIndex) + ", "
            + (type.dispatchBase ? "7" : "3") + ", " + std::to_string(firstFunction) + ", "
            + std::to_string(type.allMethods.size()) + ", " + std::to_string(firstConstant) + ", "
            + std::to_string(type.constants.size()) + ", " + std::to_string(firstMemberIndex) + ", "
            + std::to_string(firstImplemented) + ", " + std::to_string(type.implemented.size()) + "},\n";
    }

    const Library& m_library;
    std::string m_sourceName;
    std::string m_typeFolder;
    LibraryIndexes m_indexes;
};

} // namespace

EmittedLibrary EmitLibrary(const Library& library, const std::string& sourceName, const std::string& headerInclude)
{
    const std::string typeFolder = headerInclude.substr(0, headerInclude.rfind('.'));
    Emitter emitter(library, sourceName, typeFolder);
    EmittedLibrary emitted;
    emitted.header = emitter.header();
    for (const Type& type : library.types)
        emitted.typeHeaders.push_back({type.name + ".h", emitter.typeHeader(type)});
    // The checker keeps the notinlibrary interfaces last and unreferenced,
    // so the tables of the others keep their numbers without them.
    Library inTables = library;
    while (!inTables.types.empty() && inTables.types.back().notInLibrary)
        inTables.types.pop_back();
    emitted.source = Emitter(inTables, sourceName, typeFolder).source(headerInclude);
    return emitted;
}

} // namespace typelibgen
