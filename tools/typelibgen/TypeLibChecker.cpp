/*
 * Checks a parsed type library against the rules of its source language and completes it in place,
 * throwing SourceError with a source line at the first broken rule. A first pass indexes the types
 * and constants by name, so that a parameter or coclass may name a type declared further down. A
 * second pass goes through the types in source order, resolving names to type indexes and variant
 * type codes, giving ids to members without one and collecting inherited members. Source order
 * matters there, because an interface copies the finished member list of its base. CppName stands
 * apart from the check and only adjusts names that C++ reserves.
 */
#include "tools/typelibgen/TypeLibChecker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace typelibgen {

namespace {

// A built-in type name and its variant type. For VARIANT the plain value has no star; for
// IDispatch it has one, so "IDispatch*" is the value itself and "IDispatch**" a pointer to it.
struct BaseType {
    const char* name;
    uint16_t vt;
    int pointers; // stars of the plain value
};

constexpr BaseType baseTypes[] = {
    {"short", vt::I2, 0},
    {"int", vt::Int, 0},
    {"long", vt::I4, 0},
    {"float", vt::R4, 0},
    {"double", vt::R8, 0},
    {"BYTE", vt::UI1, 0},
    {"BSTR", vt::Bstr, 0},
    {"VARIANT_BOOL", vt::Bool, 0},
    {"DATE", vt::Date, 0},
    {"CY", vt::Cy, 0},
    {"SCODE", vt::Error, 0},
    {"VARIANT", vt::Variant, 0},
    {"IDispatch", vt::Dispatch, 1},
    {"IUnknown", vt::Unknown, 1},
    // The OLE standard font's late-bound face (platform/com/OleFont.h).
    {"IFontDisp", vt::Dispatch, 1},
};

// The match is exact, including case; null means the name is not built in.
const BaseType* findBaseType(const std::string& name)
{
    for (const BaseType& type : baseTypes) {
        if (name == type.name)
            return &type;
    }
    return nullptr;
}

// Used as the key wherever names must differ by more than case: types, members and parameters. The
// lambda takes unsigned char because tolower is undefined for negative char values.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isInterface(const Type& type)
{
    return type.kind == TypeKind::Interface || type.kind == TypeKind::DualInterface
        || type.kind == TypeKind::DispInterface;
}

// Serves a single run: the name maps are not cleared, so a second check() would report the first
// type as declared twice. It also keeps references and pointers into the library, whose lists of
// types and methods must not be resized meanwhile.
class Checker {
public:
    explicit Checker(Library& library) : m_library(library) {}

    void check()
    {
        if (!m_library.hasGuid)
            throw SourceError(m_library.line, "the library has no uuid");
        if (!m_library.hasVersion)
            throw SourceError(m_library.line, "the library has no version");
        indexTypes();
        for (Type& type : m_library.types)
            checkType(type);
    }

private:
    // The dashes keep the parts apart: 1 and 23 give "1-23" where 12 and 3 give "12-3", so equal
    // keys mean equal ids.
    static std::string guidKey(const Guid& guid)
    {
        std::string key = std::to_string(guid.data1) + "-" + std::to_string(guid.data2) + "-" + std::to_string(guid.data3);
        for (uint8_t byte : guid.data4)
            key += "-" + std::to_string(byte);
        return key;
    }

    // Fills m_typeIndexes and m_constants and checks what needs no resolved type. It has to finish
    // before the first checkType, which looks names up in both maps.
    void indexTypes()
    {
        // Hosts tell interfaces apart by id alone, so no two declarations
        // (nor a declaration and the library) may share one.
        std::map<std::string, std::string> guids = {{guidKey(m_library.guid), m_library.name}};
        bool outsideSeen = false;
        for (size_t i = 0; i < m_library.types.size(); ++i) {
            Type& type = m_library.types[i];
            if (type.hasGuid) {
                // When the key exists, emplace changes nothing and returns the earlier entry,
                // which gives the message the name of the first holder.
                auto taken = guids.emplace(guidKey(type.guid), type.name);
                if (!taken.second)
                    throw SourceError(type.line, "the uuid of " + type.name + " is that of " + taken.first->second);
            }
            // The base must be IUnknown itself; deriving from it through another interface of the
            // library is not enough.
            if (type.notInLibrary && (type.kind != TypeKind::Interface || type.baseName != "IUnknown"))
                throw SourceError(type.line, "only an interface derived from IUnknown can be notinlibrary");
            // The tables number the library's types in source order; those
            // kept out come last so that the numbers need no second count.
            if (outsideSeen && !type.notInLibrary)
                throw SourceError(type.line, type.name + " must be declared before the notinlibrary interfaces");
            outsideSeen = outsideSeen || type.notInLibrary;
            // The stored position in m_library.types is what typeIndex and baseIndex later hold.
            if (type.name == m_library.name || !m_typeIndexes.emplace(lower(type.name), static_cast<int>(i)).second)
                throw SourceError(type.line, "the name " + type.name + " is declared twice (names ignore case)");
            // Such a type could not be reached by its name, because resolveType tries SAFEARRAY
            // and the base types before the library's own types.
            if (findBaseType(type.name) || type.name == "SAFEARRAY" || type.name == "HRESULT" || type.name == "void")
                throw SourceError(type.line, type.name + " is a built-in type name");
            if (type.kind != TypeKind::Enumeration && !type.hasGuid)
                throw SourceError(type.line, type.name + " has no uuid");
            for (const Constant& constant : type.constants) {
                // The constants of all enumerations share one set of names, since a parameter's
                // default names a constant without its enumeration. Unlike type names, they are
                // told apart by case.
                if (!m_constants.emplace(constant.name, constant.value).second)
                    throw SourceError(constant.line, "the constant " + constant.name + " is declared twice");
            }
        }
    }

    // Finds by lower-case key but accepts only the declared spelling: with a type IReport, asking
    // for "ireport" gives -1, as an unknown name does.
    int findType(const std::string& name) const
    {
        auto found = m_typeIndexes.find(lower(name));
        if (found == m_typeIndexes.end() || m_library.types[static_cast<size_t>(found->second)].name != name)
            return -1;
        return found->second;
    }

    void checkType(Type& type)
    {
        // checkInLibrary reads this to know which type makes the reference, so it must be set
        // before any of the checks below.
        m_current = &type;
        switch (type.kind) {
        case TypeKind::Enumeration:
            if (type.constants.empty())
                throw SourceError(type.line, "the enumeration " + type.name + " has no constants");
            break;
        case TypeKind::CoClass:
            checkCoClass(type);
            break;
        default:
            checkInterface(type);
            break;
        }
    }

    // Resolves each listed interface to its index. One default is allowed among the incoming
    // interfaces and one among the sources; having none is accepted.
    void checkCoClass(Type& type)
    {
        if (type.implemented.empty())
            throw SourceError(type.line, "the coclass " + type.name + " implements no interface");
        bool defaultIncoming = false;
        bool defaultSource = false;
        // Shared by both directions, so an interface cannot be listed once as incoming and again
        // as a source.
        std::set<int> seen;
        for (Implemented& implemented : type.implemented) {
            implemented.typeIndex = findType(implemented.name);
            if (implemented.typeIndex < 0)
                throw SourceError(implemented.line, "unknown interface " + implemented.name);
            const Type& target = m_library.types[static_cast<size_t>(implemented.typeIndex)];
            checkInLibrary(target, implemented.line);
            bool isDisp = target.kind == TypeKind::DispInterface;
            // The listing must use the word dispinterface exactly when the target is one; a dual
            // interface is listed as an interface.
            if (!isInterface(target) || isDisp != implemented.dispinterface)
                throw SourceError(implemented.line,
                    implemented.name + " is not " + (implemented.dispinterface ? "a dispinterface" : "an interface"));
            if (!seen.insert(implemented.typeIndex).second)
                throw SourceError(implemented.line, implemented.name + " is listed twice");
            if (implemented.isDefault) {
                bool& taken = implemented.source ? defaultSource : defaultIncoming;
                if (taken)
                    throw SourceError(implemented.line, "a second default " + std::string(implemented.source ? "source " : "") + "interface");
                taken = true;
            }
        }
    }

    // Settles the base first, then the members. Afterwards allMethods holds the inherited members
    // followed by the type's own in source order, and dispatchBase tells whether the type rests on
    // IDispatch.
    void checkInterface(Type& type)
    {
        if (type.kind == TypeKind::DispInterface) {
            type.dispatchBase = true;
        } else if (type.baseName == "IDispatch") {
            type.dispatchBase = true;
        } else if (type.baseName != "IUnknown") {
            type.baseIndex = findType(type.baseName);
            const Type* base = type.baseIndex >= 0 ? &m_library.types[static_cast<size_t>(type.baseIndex)] : nullptr;
            if (!base || (base->kind != TypeKind::Interface && base->kind != TypeKind::DualInterface))
                throw SourceError(type.line, "the base " + type.baseName + " of " + type.name + " is not an interface");
            // Both pointers lie in the same vector, so comparing them compares source order. An
            // earlier base has already been checked and its allMethods is complete; the test also
            // refuses a type that derives from itself, and with it any cycle.
            if (&type <= base)
                throw SourceError(type.line, "the base " + type.baseName + " must be declared before " + type.name);
            // A plain interface does not serve as the base of a dual one, even if it derives from
            // IDispatch.
            if (type.kind == TypeKind::DualInterface && base->kind != TypeKind::DualInterface)
                throw SourceError(type.line, "the dual interface " + type.name + " must derive from IDispatch or a dual interface");
            type.dispatchBase = base->dispatchBase;
            // Copies pointers, not members: they refer to the Method objects of the base types.
            type.allMethods = base->allMethods;
        }
        if (type.kind == TypeKind::DualInterface && !type.dispatchBase)
            throw SourceError(type.line, "the dual interface " + type.name + " must derive from IDispatch or a dual interface");

        // Members of one name share one id and differ in their kind of call.
        std::map<std::string, const Method*> byName;
        std::map<int32_t, const Method*> byId;
        std::set<std::pair<int32_t, InvokeKind>> calls;
        int32_t nextAutomaticId = 0x60000000;
        // Inherited members enter the maps first, so the type's own members are checked against
        // them as well as against each other.
        for (const Method* inherited : type.allMethods) {
            byName.emplace(lower(inherited->name), inherited);
            byId.emplace(inherited->id, inherited);
            calls.emplace(inherited->id, inherited->invokeKind);
        }
        for (Method& method : type.methods) {
            if (!method.hasId) {
                if (type.kind != TypeKind::Interface)
                    throw SourceError(method.line, "the member " + method.name + " has no id");
                // A member takes over the id of an earlier one of the same name, so a property's
                // get and put match. With no inherited members, get Name receives 0x60000000, put
                // Name the same, and a following Close 0x60000001.
                auto same = byName.find(lower(method.name));
                method.id = same != byName.end() ? same->second->id : nextAutomaticId++;
                method.hasId = true;
            }
            checkMethod(type, method);
            auto named = byName.emplace(lower(method.name), &method);
            // A repeated name must have the same id and the very same spelling: "Name" and "name"
            // cannot stand side by side.
            if (!named.second && (named.first->second->id != method.id || named.first->second->name != method.name))
                throw SourceError(method.line, "the member " + method.name + " is declared twice with different ids or spellings");
            auto numbered = byId.emplace(method.id, &method);
            if (!numbered.second && numbered.first->second->name != method.name)
                throw SourceError(method.line, "the id of " + method.name + " is taken by " + numbered.first->second->name);
            // The pair of id and kind of call must be new. A get and a put of one property pass;
            // two gets fail, also when the first is inherited.
            if (!calls.emplace(method.id, method.invokeKind).second)
                throw SourceError(method.line, "the member " + method.name + " is declared twice");
            type.allMethods.push_back(&method);
        }
    }

    // The library's tables cannot point to a type they leave out.
    void checkInLibrary(const Type& target, int line) const
    {
        // Interfaces that are themselves notinlibrary may refer to one another.
        if (target.notInLibrary && !m_current->notInLibrary)
            throw SourceError(line, target.name + " is notinlibrary; " + m_current->name + " cannot refer to it");
    }

    // Resolves `ref` (a parameter's or a result's type) to its automation
    // form. Returns whether it is a pointer to a value.
    bool resolveType(TypeRef& ref)
    {
        // The number of stars the plain value has. One star more makes the type a pointer to a
        // value; any other count is an error. BSTR* thus becomes Bstr with ByRef and gives true,
        // IDispatch* becomes Dispatch and gives false, and IDispatch without a star has too few.
        int valuePointers = 0;
        if (ref.name == "SAFEARRAY") {
            const BaseType* element = findBaseType(ref.element);
            // The element's star is part of its text. "IDispatch*" is accepted once the star is
            // cut off, while "BSTR*" and a bare "IDispatch" are refused. Types of the library
            // cannot be elements, as only the base types are searched.
            if (!element && !ref.element.empty() && ref.element.back() == '*') {
                const BaseType* pointed = findBaseType(ref.element.substr(0, ref.element.size() - 1));
                element = pointed && pointed->pointers == 1 ? pointed : nullptr;
            } else if (element && element->pointers != 0) {
                element = nullptr;
            }
            if (!element)
                throw SourceError(ref.line, "SAFEARRAY(" + ref.element + ") has no automation element type");
            ref.vt = static_cast<uint16_t>(vt::Array | element->vt);
        } else if (const BaseType* base = findBaseType(ref.name)) {
            ref.vt = base->vt;
            valuePointers = base->pointers;
        } else {
            ref.typeIndex = findType(ref.name);
            if (ref.typeIndex < 0)
                throw SourceError(ref.line, "unknown type " + ref.name);
            const Type& target = m_library.types[static_cast<size_t>(ref.typeIndex)];
            checkInLibrary(target, ref.line);
            switch (target.kind) {
            case TypeKind::Enumeration:
                // An enumeration's values travel as a long; typeIndex still tells which
                // enumeration it is.
                ref.vt = vt::I4;
                break;
            case TypeKind::Interface:
                // The declared kind decides, not the base: a plain interface counts as Unknown
                // even when it derives from IDispatch.
                ref.vt = vt::Unknown;
                valuePointers = 1;
                break;
            case TypeKind::DualInterface:
            case TypeKind::DispInterface:
                ref.vt = vt::Dispatch;
                valuePointers = 1;
                break;
            case TypeKind::CoClass:
                throw SourceError(ref.line, "the coclass " + ref.name + " is not a type of values; name its interface");
            }
        }
        if (ref.pointers == valuePointers)
            return false;
        if (ref.pointers == valuePointers + 1) {
            ref.vt = static_cast<uint16_t>(ref.vt | vt::ByRef);
            return true;
        }
        throw SourceError(ref.line, "too " + std::string(ref.pointers < valuePointers ? "few" : "many") + " '*' after " + ref.name);
    }

    // A library interface with a C++ declaration (not a dispinterface).
    bool isVtableInterface(const TypeRef& ref) const
    {
        if (ref.typeIndex < 0)
            return false;
        TypeKind kind = m_library.types[static_cast<size_t>(ref.typeIndex)].kind;
        return kind == TypeKind::Interface || kind == TypeKind::DualInterface;
    }

    // Turns a named constant into its number, checks that the type can carry a default and marks
    // the parameter optional. It needs the resolved variant type, so resolveType must come first.
    void checkDefault(Parameter& parameter)
    {
        if (parameter.defaultKind == DefaultKind::None)
            return;
        // An integer default that starts with a letter or underscore is a constant's name. The
        // text is replaced by digits, so VARIANT_TRUE becomes "-1" and later code finds only
        // numbers.
        if (parameter.defaultKind == DefaultKind::Integer && !parameter.defaultText.empty()
            && (std::isalpha(static_cast<unsigned char>(parameter.defaultText[0])) || parameter.defaultText[0] == '_')) {
            const std::string& name = parameter.defaultText;
            if (name == "VARIANT_TRUE")
                parameter.defaultText = "-1";
            else if (name == "VARIANT_FALSE")
                parameter.defaultText = "0";
            else if (auto found = m_constants.find(name); found != m_constants.end())
                parameter.defaultText = std::to_string(found->second);
            else
                throw SourceError(parameter.defaultLine, "unknown constant " + name);
        }
        uint16_t base = parameter.type.vt;
        if (base & vt::ByRef)
            throw SourceError(parameter.defaultLine, "the parameter " + parameter.name + " is a pointer and cannot have a default");
        if (base == vt::Dispatch || base == vt::Unknown || (base & vt::Array))
            throw SourceError(parameter.defaultLine, "the parameter " + parameter.name + " cannot have a default");
        if (parameter.defaultKind == DefaultKind::Text && base != vt::Bstr && base != vt::Variant && base != vt::Date)
            throw SourceError(parameter.defaultLine, "the text default of " + parameter.name + " does not fit its type");
        // checkMethod tests this flag right after the call, so a default alone brings the rules
        // for optional parameters into force.
        parameter.optional = true;
    }

    // Resolves the result and the parameters, then checks the signature against the kind of call.
    // Interface members return HRESULT and pass their result through a last [retval] parameter;
    // dispinterface members return it directly.
    void checkMethod(const Type& type, Method& method)
    {
        bool vtable = type.kind != TypeKind::DispInterface;
        if (vtable) {
            if (method.returnType.name != "HRESULT" || method.returnType.pointers != 0)
                throw SourceError(method.returnType.line, "the member " + method.name + " of an interface must return HRESULT");
            method.returnType.vt = vt::HResult;
        } else if (method.returnType.name == "void" && method.returnType.pointers == 0) {
            method.returnType.vt = vt::Void;
        } else if (resolveType(method.returnType)) {
            // The condition is also what resolves the result's type; true means a pointer to a
            // value, which cannot be returned.
            throw SourceError(method.returnType.line, "the result of " + method.name + " cannot be a pointer");
        }

        std::set<std::string> names;
        bool optionalSeen = false;
        for (size_t i = 0; i < method.parameters.size(); ++i) {
            Parameter& parameter = method.parameters[i];
            if (!names.insert(lower(parameter.name)).second)
                throw SourceError(parameter.line, "the parameter " + parameter.name + " is declared twice");
            bool pointer = resolveType(parameter.type);
            if (!parameter.in && !parameter.out)
                parameter.in = true;
            if (parameter.out && !pointer)
                throw SourceError(parameter.line, "the [out] parameter " + parameter.name + " must be a pointer");
            if (parameter.retval) {
                if (!vtable)
                    throw SourceError(parameter.line, "a dispinterface member returns its result; [retval] is for interfaces");
                if (!parameter.out || parameter.in || i + 1 != method.parameters.size())
                    throw SourceError(parameter.line, "[retval] must be the last parameter and [out] only");
            }
            if (pointer && parameter.in && parameter.out && isVtableInterface(parameter.type))
                throw SourceError(parameter.line, "[in, out] pointers to interfaces are not supported");
            if (!vtable && pointer && isVtableInterface(parameter.type))
                throw SourceError(parameter.line, "dispinterface parameters pass interfaces by value");
            checkDefault(parameter);
            if (parameter.optional) {
                if (parameter.retval)
                    throw SourceError(parameter.line, "[retval] cannot be optional");
                // ByRef is masked out, so an optional VARIANT* passes like a VARIANT.
                if (parameter.defaultKind == DefaultKind::None && (parameter.type.vt & ~vt::ByRef) != vt::Variant)
                    throw SourceError(parameter.line, "the optional parameter " + parameter.name + " must be a VARIANT or have a default");
                optionalSeen = true;
            } else if (optionalSeen && !parameter.retval) {
                // The [retval] parameter is exempt because it must be last: an optional parameter
                // followed by [retval] passes, one followed by an ordinary required parameter
                // fails.
                throw SourceError(parameter.line, "the required parameter " + parameter.name + " follows an optional one");
            }
        }

        bool hasRetval = !method.parameters.empty() && method.parameters.back().retval;
        // The parameters without the [retval] one.
        size_t visible = method.parameters.size() - (hasRetval ? 1 : 0);
        switch (method.invokeKind) {
        case InvokeKind::PropertyGet:
            if (vtable ? !hasRetval : method.returnType.vt == vt::Void)
                throw SourceError(method.line, "the property get " + method.name + " has no result");
            break;
        case InvokeKind::PropertyPut:
        case InvokeKind::PropertyPutRef: {
            bool returns = vtable ? hasRetval : method.returnType.vt != vt::Void;
            // Refusing zero parameters here also keeps visible - 1 below from wrapping round.
            if (returns || visible == 0)
                throw SourceError(method.line, "the property put " + method.name + " takes its value as the last parameter and returns nothing");
            // Index parameters come before the value: for a put with an index and a value, visible
            // is 2 and the value is parameter 1.
            const Parameter& value = method.parameters[visible - 1];
            if (value.out || value.optional)
                throw SourceError(value.line, "the value of the property put " + method.name + " must be a required [in] parameter");
            // The types are compared whole, so a pointer to an interface pointer, which carries
            // ByRef, is refused too.
            if (method.invokeKind == InvokeKind::PropertyPutRef && value.type.vt != vt::Dispatch
                && value.type.vt != vt::Unknown && value.type.vt != vt::Variant)
                throw SourceError(value.line, "the value of the property putref " + method.name + " must be an interface or a VARIANT");
            break;
        }
        case InvokeKind::Function:
            break;
        }
    }

    Library& m_library;
    const Type* m_current = nullptr;
    // Lower-case type name to position in m_library.types.
    std::map<std::string, int> m_typeIndexes;
    std::map<std::string, int32_t> m_constants;
};

} // namespace

// The library is changed as the check proceeds, so after a SourceError it is only partly completed
// and should not be used further.
void CheckLibrary(Library& library)
{
    Checker(library).check();
}

// Appends an underscore to a C++ keyword: "delete" becomes "delete_", while "Delete" stays as it
// is because the comparison heeds case.
std::string CppName(const std::string& name)
{
    static const std::set<std::string> keywords = {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand",
        "bitor", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl",
        "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
        "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
        "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
        "private", "protected", "public", "register", "reinterpret_cast", "requires", "return", "short", "signed",
        "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
        "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
        "volatile", "wchar_t", "while", "xor", "xor_eq"};
    return keywords.count(name) ? name + "_" : name;
}

} // namespace typelibgen
