/*
 * Reads a library source by recursive descent with one token of lookahead, and fills a Library
 * with what is written there. m_token is the first token not yet consumed: a parse function begins
 * on it and leaves it on the token after its own construct. The library block comes first, then
 * type declarations until the end. References to types, base interfaces and constants are kept as
 * names for the checker to resolve. The first error throws SourceError, so no partly read library
 * is returned.
 */
#include "tools/typelibgen/TypeLibParser.h"

#include "tools/typelibgen/TypeLibLexer.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace typelibgen {

namespace {

class Parser {
public:
    // Loads the first token, since the other methods expect m_token to be filled. The lexer keeps
    // a view of the source, which must therefore outlive the parser.
    explicit Parser(std::string_view source) : m_lexer(source) { m_token = m_lexer.next(); }

    Library parse()
    {
        Library library;
        // Checked here because parseLibrary steps over this word without looking at it.
        if (!isName("library"))
            fail("the source must begin with 'library'");
        parseLibrary(library);
        while (m_token.kind != TokenKind::End)
            library.types.push_back(parseType());
        return library;
    }

private:
    // Reports the line of the current token. Code that has already moved past the offending word
    // throws SourceError itself with a line saved beforehand.
    [[noreturn]] void fail(const std::string& message) const { throw SourceError(m_token.line, message); }

    std::string describe() const
    {
        switch (m_token.kind) {
        case TokenKind::End:
            return "the end of the source";
        case TokenKind::Text:
            return "a text";
        default:
            return "'" + m_token.text + "'";
        }
    }

    void advance() { m_token = m_lexer.next(); }

    // The kind is compared too, so a quoted text "library" is not taken for the word.
    bool isName(std::string_view name) const { return m_token.kind == TokenKind::Name && m_token.text == name; }
    bool isPunctuation(char c) const
    {
        return m_token.kind == TokenKind::Punctuation && m_token.text.size() == 1 && m_token.text[0] == c;
    }

    // Consumes the token only if it matches; on false nothing has moved. Optional parts and the
    // `while (accept(','))` lists depend on this.
    bool accept(char c)
    {
        if (!isPunctuation(c))
            return false;
        advance();
        return true;
    }

    void expect(char c)
    {
        if (!accept(c))
            fail(std::string("expected '") + c + "' but found " + describe());
    }

    std::string expectName(const char* what)
    {
        if (m_token.kind != TokenKind::Name)
            fail(std::string("expected ") + what + " but found " + describe());
        // Copied first, because advance() overwrites m_token.
        std::string name = m_token.text;
        advance();
        return name;
    }

    std::string expectText()
    {
        if (m_token.kind != TokenKind::Text)
            fail("expected a text in quotes but found " + describe());
        std::string text = m_token.text;
        advance();
        return text;
    }

    // A whole number: decimal or 0x hexadecimal, optionally negative, in
    // [lowest, highest].
    int64_t expectInteger(int64_t lowest, int64_t highest)
    {
        // The sign is a token of its own, so it has to be taken before the number is looked at.
        bool negative = accept('-');
        if (m_token.kind != TokenKind::Number)
            fail("expected a number but found " + describe());
        // A reference into m_token: it is valid for the messages below only until advance()
        // replaces the token.
        const std::string& text = m_token.text;
        // The size test leaves a bare "0x" to the decimal reading, which stops at the x and fails.
        bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const char* digits = text.c_str() + (hex ? 2 : 0);
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        unsigned long long magnitude = std::strtoull(digits, &end, hex ? 16 : 10);
        // A leftover character rejects 12abc and 1.5. The limit is highest + 1 because the sign is
        // not applied yet: for a highest of 2147483647 it lets 2147483648 through, the magnitude
        // of the lowest 32-bit value. It also bounds the magnitude before the cast to a signed
        // type.
        if (*end != '\0' || end == digits || errno == ERANGE || magnitude > static_cast<unsigned long long>(highest) + 1)
            fail("'" + std::string(negative ? "-" : "") + text + "' is not a whole number in range");
        int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        // Catches what the looser test let pass: highest + 1 without a sign, or -1 where the
        // lowest value is 0.
        if (value < lowest || value > highest)
            fail("'" + std::string(negative ? "-" : "") + text + "' is not a whole number in range");
        advance();
        return value;
    }

    // Numbers that name 32-bit values (ids, constants) may be written as
    // unsigned hexadecimal: 0xFFFFFFFF is -1.
    int32_t expectInt32()
    {
        // The range joins the signed and unsigned 32-bit ranges, and the casts fold the upper half
        // onto the negatives: 4294967295 becomes -1 and 2147483648 becomes -2147483648. Decimal
        // numbers are folded in the same way as hexadecimal ones.
        int64_t value = expectInteger(std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max());
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }

    uint32_t expectUInt32() { return static_cast<uint32_t>(expectInteger(0, std::numeric_limits<uint32_t>::max())); }

    Guid expectGuid()
    {
        // Braces around the GUID are optional, but an opening one must be matched by a closing
        // one.
        bool braced = accept('{');
        if (m_token.kind != TokenKind::Guid)
            fail("expected a GUID (XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX) but found " + describe());
        const std::string& text = m_token.text;
        // The lexer has already checked the shape, so the offsets hold without further tests: the
        // groups start at 0, 9, 14, 19 and 24, with a hyphen before each but the first.
        auto hex = [&](size_t from, size_t count) {
            return std::strtoull(text.substr(from, count).c_str(), nullptr, 16);
        };
        Guid guid;
        guid.data1 = static_cast<uint32_t>(hex(0, 8));
        guid.data2 = static_cast<uint16_t>(hex(9, 4));
        guid.data3 = static_cast<uint16_t>(hex(14, 4));
        // The last eight bytes are stored in the order written: two from the fourth group, six
        // from the fifth. For i = 5 the digits are at 24 + 10 = 34, the last pair.
        guid.data4[0] = static_cast<uint8_t>(hex(19, 2));
        guid.data4[1] = static_cast<uint8_t>(hex(21, 2));
        for (int i = 0; i < 6; ++i)
            guid.data4[2 + i] = static_cast<uint8_t>(hex(24 + 2 * static_cast<size_t>(i), 2));
        advance();
        if (braced)
            expect('}');
        return guid;
    }

    // Statements may come in any order, and each ends with a semicolon, flags included. A second
    // uuid is an error; for the other statements with a value the last one counts. A missing uuid
    // or version is not reported here but shows in hasGuid and hasVersion.
    void parseLibrary(Library& library)
    {
        library.line = m_token.line;
        advance();
        library.name = expectName("the library's name");
        expect('{');
        while (!accept('}')) {
            // Saved before the keyword is consumed, so that errors name the statement's line
            // rather than that of the next token.
            int line = m_token.line;
            std::string keyword = expectName("a library statement");
            if (keyword == "uuid") {
                if (library.hasGuid)
                    throw SourceError(line, "the library has a second uuid");
                library.guid = expectGuid();
                library.hasGuid = true;
            } else if (keyword == "version") {
                parseVersion(library);
            } else if (keyword == "helpstring") {
                library.helpString = expectText();
            } else if (keyword == "helpfile") {
                library.helpFile = expectText();
            } else if (keyword == "helpcontext") {
                library.helpContext = expectUInt32();
            } else if (keyword == "lcid") {
                library.lcid = expectUInt32();
            } else if (keyword == "hidden") {
                library.hidden = true;
            } else if (keyword == "restricted") {
                library.restricted = true;
            } else if (keyword == "control") {
                library.control = true;
            } else {
                throw SourceError(line, "unknown library statement '" + keyword + "'");
            }
            expect(';');
        }
    }

    // The lexer delivers major.minor as a single number token, which is split at its point. The
    // halves are whole numbers, not a fraction: 1.10 is major 1, minor 10.
    void parseVersion(Library& library)
    {
        if (m_token.kind != TokenKind::Number)
            fail("expected a version major.minor but found " + describe());
        const std::string text = m_token.text;
        size_t point = text.find('.');
        // The tests run in this order for a reason: std::stoul throws its own exceptions on empty
        // or oversized input, so it is reached only with one to five digits. In 1.2.3 the second
        // half is "2.3", whose point fails the digit test.
        auto part = [&](const std::string& digits) -> uint16_t {
            if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos
                || std::stoul(digits) > 0xFFFF)
                fail("'" + text + "' is not a version major.minor");
            return static_cast<uint16_t>(std::stoul(digits));
        };
        if (point == std::string::npos)
            fail("'" + text + "' is not a version major.minor");
        library.major = part(text.substr(0, point));
        library.minor = part(text.substr(point + 1));
        library.hasVersion = true;
        advance();
    }

    // Statements every type body may begin with; false when the token is
    // not one of them.
    bool parseTypeStatement(Type& type)
    {
        if (m_token.kind != TokenKind::Name)
            return false;
        // Keep this list in step with the branches below. The last branch is a plain else for
        // appobject, so a word added here without a branch of its own would set that flag.
        static const char* const keywords[] = {"uuid", "helpstring", "helpcontext", "hidden", "nonextensible",
            "noncreatable", "oleautomation", "restricted", "appobject", "notinlibrary"};
        bool known = false;
        for (const char* keyword : keywords)
            known = known || m_token.text == keyword;
        // Nothing has been consumed yet, so the caller can read the same token as the start of a
        // member.
        if (!known)
            return false;
        int line = m_token.line;
        std::string keyword = m_token.text;
        advance();
        if (keyword == "uuid") {
            if (type.hasGuid)
                throw SourceError(line, type.name + " has a second uuid");
            type.guid = expectGuid();
            type.hasGuid = true;
        } else if (keyword == "helpstring") {
            type.helpString = expectText();
        } else if (keyword == "helpcontext") {
            type.helpContext = expectUInt32();
        } else if (keyword == "hidden") {
            type.hidden = true;
        } else if (keyword == "nonextensible") {
            type.nonextensible = true;
        } else if (keyword == "noncreatable") {
            type.noncreatable = true;
        } else if (keyword == "oleautomation") {
            type.oleautomation = true;
        } else if (keyword == "restricted") {
            type.restricted = true;
        } else if (keyword == "notinlibrary") {
            type.notInLibrary = true;
        } else {
            type.appobject = true;
        }
        expect(';');
        return true;
    }

    // Reads the heading, then the body in two stages: type statements first, members after them.
    // Once the first member is reached, words like hidden or uuid are no longer looked for as type
    // statements.
    Type parseType()
    {
        Type type;
        type.line = m_token.line;
        std::string keyword = expectName("'enum', 'interface', 'dual', 'dispinterface' or 'coclass'");
        if (keyword == "enum") {
            type.kind = TypeKind::Enumeration;
        } else if (keyword == "dual") {
            // 'dual' is a prefix, not a declaration: the word 'interface' has to follow it.
            if (!isName("interface"))
                fail("expected 'interface' after 'dual' but found " + describe());
            advance();
            type.kind = TypeKind::DualInterface;
        } else if (keyword == "interface") {
            type.kind = TypeKind::Interface;
        } else if (keyword == "dispinterface") {
            type.kind = TypeKind::DispInterface;
        } else if (keyword == "coclass") {
            type.kind = TypeKind::CoClass;
        } else {
            throw SourceError(type.line, "unknown declaration '" + keyword + "'");
        }
        type.name = expectName("the type's name");
        // These two kinds must name a base; a dispinterface or coclass goes straight to its brace.
        if (type.kind == TypeKind::Interface || type.kind == TypeKind::DualInterface) {
            expect(':');
            type.baseName = expectName("the base interface");
        }
        expect('{');
        // The condition does the work: it consumes one statement per round and stops at the first
        // token that is not one.
        while (parseTypeStatement(type)) {
        }
        // Each branch consumes the closing brace. If the source ends early, the member reader
        // fails on the End token, so these loops cannot run on.
        switch (type.kind) {
        case TypeKind::Enumeration:
            parseConstants(type);
            break;
        case TypeKind::CoClass:
            while (!accept('}'))
                type.implemented.push_back(parseImplemented());
            break;
        // Interfaces, dual interfaces and dispinterfaces share one member syntax.
        default:
            while (!accept('}'))
                type.methods.push_back(parseMethod());
            break;
        }
        return type;
    }

    // Entered after the opening brace. An empty list is accepted, and so is a comma after the last
    // constant: the loop then finds the closing brace at its top.
    void parseConstants(Type& type)
    {
        while (!accept('}')) {
            Constant constant;
            constant.line = m_token.line;
            if (accept('[')) {
                do {
                    std::string attribute = expectName("a constant attribute");
                    if (attribute == "helpstring") {
                        expect('(');
                        constant.helpString = expectText();
                        expect(')');
                    } else if (attribute == "helpcontext") {
                        expect('(');
                        constant.helpContext = expectUInt32();
                        expect(')');
                    } else if (attribute == "hidden") {
                        constant.hidden = true;
                    } else {
                        fail("unknown constant attribute '" + attribute + "'");
                    }
                } while (accept(','));
                expect(']');
            }
            // Replaces the line of the opening bracket, so that later messages point at the name
            // even when the attributes stand on lines above.
            constant.line = m_token.line;
            constant.name = expectName("a constant's name");
            expect('=');
            // A value is required for each constant; there is no counting on from the previous
            // one.
            constant.value = expectInt32();
            type.constants.push_back(constant);
            if (!accept(',')) {
                expect('}');
                return;
            }
        }
    }

    // Reads one entry of a coclass, such as `[default, source] dispinterface Name;`. Whether Name
    // exists and is of the stated kind is not tested here; typeIndex stays -1.
    Implemented parseImplemented()
    {
        Implemented implemented;
        implemented.line = m_token.line;
        if (accept('[')) {
            do {
                std::string attribute = expectName("an interface attribute");
                if (attribute == "default")
                    implemented.isDefault = true;
                else if (attribute == "source")
                    implemented.source = true;
                else if (attribute == "restricted")
                    implemented.restricted = true;
                else
                    fail("unknown interface attribute '" + attribute + "'");
            } while (accept(','));
            expect(']');
        }
        implemented.line = m_token.line;
        std::string keyword = expectName("'interface' or 'dispinterface'");
        if (keyword == "dispinterface")
            implemented.dispinterface = true;
        else if (keyword != "interface")
            throw SourceError(implemented.line, "expected 'interface' or 'dispinterface' but found '" + keyword + "'");
        implemented.name = expectName("an interface name");
        expect(';');
        return implemented;
    }

    // Stars inside the parentheses belong to the element's text, stars after them to the pointer
    // count. SAFEARRAY(BSTR*)* gives the element "BSTR*" and pointers 1.
    TypeRef parseTypeRef(const char* what)
    {
        TypeRef type;
        type.line = m_token.line;
        type.name = expectName(what);
        if (type.name == "SAFEARRAY") {
            expect('(');
            type.element = expectName("the array's element type");
            while (accept('*'))
                type.element += '*';
            expect(')');
        }
        while (accept('*'))
            ++type.pointers;
        return type;
    }

    // The bracket is optional; without it the method keeps its defaults: no id, kind Function, all
    // flags off.
    void parseMethodAttributes(Method& method)
    {
        if (!accept('['))
            return;
        do {
            int line = m_token.line;
            std::string attribute = expectName("a member attribute");
            if (attribute == "id") {
                if (method.hasId)
                    throw SourceError(line, "a second id");
                expect('(');
                // Two ids may be written by name; another name fails in expectInt32. As a number,
                // -4 may also be written 0xFFFFFFFC.
                if (isName("DISPID_VALUE")) {
                    method.id = 0;
                    advance();
                } else if (isName("DISPID_NEWENUM")) {
                    method.id = -4;
                    advance();
                } else {
                    method.id = expectInt32();
                }
                expect(')');
                method.hasId = true;
            } else if (attribute == "propget" || attribute == "propput" || attribute == "propputref") {
                // Function doubles as "no property attribute seen yet", so writing propget twice
                // is refused just like propget with propput.
                if (method.invokeKind != InvokeKind::Function)
                    throw SourceError(line, "a member is one kind of property only");
                method.invokeKind = attribute == "propget" ? InvokeKind::PropertyGet
                    : attribute == "propput"               ? InvokeKind::PropertyPut
                                                           : InvokeKind::PropertyPutRef;
            } else if (attribute == "helpstring") {
                expect('(');
                method.helpString = expectText();
                expect(')');
            } else if (attribute == "helpcontext") {
                expect('(');
                method.helpContext = expectUInt32();
                expect(')');
            } else if (attribute == "hidden") {
                method.hidden = true;
            } else if (attribute == "restricted") {
                method.restricted = true;
            } else if (attribute == "source") {
                method.source = true;
            } else if (attribute == "bindable") {
                method.bindable = true;
            } else if (attribute == "defaultbind") {
                method.defaultBind = true;
            } else {
                throw SourceError(line, "unknown member attribute '" + attribute + "'");
            }
        } while (accept(','));
        expect(']');
    }

    // Sorts the value into a kind by its first token and keeps it as text. The kind is not
    // compared with the parameter's type here.
    void parseDefaultValue(Parameter& parameter)
    {
        parameter.defaultLine = m_token.line;
        if (m_token.kind == TokenKind::Text) {
            parameter.defaultKind = DefaultKind::Text;
            parameter.defaultText = expectText();
            return;
        }
        if (m_token.kind == TokenKind::Name) {
            // The kind is Integer although defaultText holds a name. The two can be told apart by
            // the first character: a name never starts with a digit or '-', while the integers
            // stored below always do.
            parameter.defaultKind = DefaultKind::Integer; // a constant, resolved by the checker
            parameter.defaultText = expectName("a default value");
            return;
        }
        bool negative = accept('-');
        if (m_token.kind != TokenKind::Number)
            fail("expected a default value but found " + describe());
        // A copy with its sign, since the token is replaced before the last use of the text.
        const std::string text = (negative ? "-" : "") + m_token.text;
        // Hexadecimal has to be ruled out first, because E is also a digit there: 0x1E is the
        // integer 30, not a number with an exponent.
        bool hex = m_token.text.size() > 2 && m_token.text[0] == '0' && (m_token.text[1] == 'x' || m_token.text[1] == 'X');
        if (!hex && text.find_first_of(".eE") != std::string::npos) {
            char* end = nullptr;
            // The conversion only tests that the whole text is a number; 1.2.3 stops at its second
            // point and fails. The text is stored as written, so no digits are lost to rounding.
            std::strtod(text.c_str(), &end);
            if (*end != '\0')
                fail("'" + text + "' is not a number");
            parameter.defaultKind = DefaultKind::Real;
            parameter.defaultText = text;
            advance();
            return;
        }
        // The minus is already consumed, so expectInteger sees the magnitude alone. Its limit is
        // one above the highest 32-bit value, which lets -2147483648 be written.
        if (negative) {
            // Put the sign back for the integer reader.
            int64_t value = -expectInteger(0, std::numeric_limits<int32_t>::max() + int64_t{1});
            parameter.defaultText = std::to_string(value);
        } else {
            // Stored as the folded decimal value: 0xFFFFFFFF becomes the text "-1".
            parameter.defaultText = std::to_string(expectInt32());
        }
        parameter.defaultKind = DefaultKind::Integer;
    }

    // Attributes are recorded as found; combinations such as retval without out are not judged
    // here.
    Parameter parseParameter()
    {
        Parameter parameter;
        parameter.line = m_token.line;
        if (accept('[')) {
            do {
                int line = m_token.line;
                std::string attribute = expectName("a parameter attribute");
                if (attribute == "in") {
                    parameter.in = true;
                } else if (attribute == "out") {
                    parameter.out = true;
                } else if (attribute == "retval") {
                    parameter.retval = true;
                } else if (attribute == "optional") {
                    parameter.optional = true;
                } else if (attribute == "defaultvalue") {
                    // None means that no default has been read, so no separate flag is needed.
                    if (parameter.defaultKind != DefaultKind::None)
                        throw SourceError(line, "a second default value");
                    expect('(');
                    parseDefaultValue(parameter);
                    expect(')');
                } else {
                    throw SourceError(line, "unknown parameter attribute '" + attribute + "'");
                }
            } while (accept(','));
            expect(']');
        }
        // From here on the parameter's line is that of its type, not of its attributes.
        parameter.line = m_token.line;
        parameter.type = parseTypeRef("a parameter type");
        parameter.name = expectName("the parameter's name");
        return parameter;
    }

    // Reads `[attributes] Type Name(parameters);`. The closing semicolon is required, as members
    // have no bodies.
    Method parseMethod()
    {
        Method method;
        method.line = m_token.line;
        parseMethodAttributes(method);
        method.line = m_token.line;
        method.returnType = parseTypeRef("a return type");
        method.name = expectName("the member's name");
        expect('(');
        // The empty list is tried first. Otherwise a parameter must follow each comma, so a
        // trailing comma is an error here, unlike in an enumeration.
        if (!accept(')')) {
            do
                method.parameters.push_back(parseParameter());
            while (accept(','));
            expect(')');
        }
        expect(';');
        return method;
    }

    // The lexer always stands just behind m_token, so calling next() anywhere but in the
    // constructor and advance() would lose a token.
    TypeLibLexer m_lexer;
    Token m_token;
};

} // namespace

// Checks syntax only: the fields the checker completes, such as baseIndex, typeIndex and
// allMethods, still have their defaults. The result owns its strings, so the source is needed only
// during the call.
Library ParseLibrary(std::string_view source)
{
    return Parser(source).parse();
}

} // namespace typelibgen
