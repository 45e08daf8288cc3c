/*
 * Writes and reads the XML text of a display mode, and applies such a mode to members that are
 * reached through abstract sources. Reading a setting falls back to a default on bad input, while
 * failing member reads are reported and returned as a status. Outputs of the member text functions
 * are assigned after the reads they depend on, so a failure leaves them as they were.
 * GetOlapAncestorDisplayText moves the member it is given, which stands for the ancestor
 * afterwards.
 */
#include "database/olap/OlapMemberTexts.h"

#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/XmlLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <memory>
#include <string>

namespace {

constexpr const char* SettingElement = "AxisInfo";
constexpr const char* ModeAttribute = "MemberDisplayValue";

struct DocumentFree {
    void operator()(xmlDoc* document) const { Xml().xmlFreeDoc(document); }
};
using DocumentPtr = std::unique_ptr<xmlDoc, DocumentFree>;

// Texts that libxml2 hands out belong to the caller and have to go back through the library's own
// free function.
struct XmlTextFree {
    void operator()(xmlChar* text) const { XmlFree(text); }
};
using XmlTextPtr = std::unique_ptr<xmlChar, XmlTextFree>;

// A decimal 32-bit integer, blanks around it allowed.
bool integerOf(std::string text, int32_t& value)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = text.substr(first, last - first + 1);
    const char* begin = text.data();
    // std::from_chars takes a minus sign but no plus sign, so a plus is skipped here.
    if (*begin == '+')
        ++begin;
    const char* end = text.data() + text.size();
    int32_t parsed = 0;
    const auto result = std::from_chars(begin, end, parsed);
    // The number has to reach the end of the text: "4x" stops early and is refused, as is a number
    // too large for 32 bits.
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

// Method table positions of the texts for modes 1, 2 and 4; mode 3 joins the first two.
struct ModeTexts {
    int first;
    int second;
    int identifier;
};

} // namespace

bool BuildOlapDisplaySetting(int32_t mode, CString& xml)
{
    xml.Empty();
    DocumentPtr document(Xml().xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!document)
        return false;
    xmlNode* root =
        Xml().xmlNewDocNode(document.get(), nullptr, reinterpret_cast<const xmlChar*>(SettingElement), nullptr);
    if (!root)
        return false;
    // From here the document owns the root, so freeing the document on any later return frees the
    // element too.
    Xml().xmlDocSetRootElement(document.get(), root);
    const std::string value = std::to_string(mode);
    if (!Xml().xmlNewProp(root, reinterpret_cast<const xmlChar*>(ModeAttribute),
            reinterpret_cast<const xmlChar*>(value.c_str())))
        return false;
    xmlChar* text = nullptr;
    int size = 0;
    // The dump returns no status; a null `text` is the sign that it failed.
    Xml().xmlDocDumpMemoryEnc(document.get(), &text, &size, "UTF-8");
    if (!text)
        return false;
    XmlTextPtr owned(text);
    xml = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size)));
    return true;
}

int32_t ReadOlapDisplaySetting(const CString& xml, bool captionDefault)
{
    const int32_t fallback = captionDefault ? OlapDisplayCaption : OlapDisplayIdentifier;
    // Checked before the conversion and the parse, so an oversized text costs neither.
    if (xml.IsEmpty() || xml.GetLength() > OlapMaxDisplaySettingLength)
        return fallback;
    const std::string text = xml.ToUtf8();
    // No network, no entities replaced, no external subset loaded; libxml2's
    // own depth limit holds, and the text is small by the check above.
    DocumentPtr document(Xml().xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document)
        return fallback;
    const xmlNode* root = Xml().xmlDocGetRootElement(document.get());
    if (!root)
        return fallback;
    XmlTextPtr value(Xml().xmlGetProp(root, reinterpret_cast<const xmlChar*>(ModeAttribute)));
    if (!value)
        return fallback;
    int32_t mode = 0;
    if (!integerOf(reinterpret_cast<const char*>(value.get()), mode))
        return fallback;
    // The number is not limited to 1 to 4; GetOlapMemberDisplayText leaves its output alone for
    // other modes.
    return mode;
}

uint32_t GetOlapMemberDisplayText(OlapMemberTextSource& member, int32_t mode, CString& out, bool axisMember)
{
    const ModeTexts positions = axisMember ? ModeTexts{20, 17, 21} : ModeTexts{19, 17, 16};
    int position = 0;
    switch (mode) {
    case OlapDisplayCaption:
        position = positions.first;
        break;
    case OlapDisplayName:
        position = positions.second;
        break;
    case OlapDisplayIdentifier:
        position = positions.identifier;
        break;
    case OlapDisplayCaptionAndName: {
        CString caption;
        CString name;
        // Both texts are read into locals first, so `out` never holds half of the pair.
        if (FAILED(member.text(positions.first, caption)) || FAILED(member.text(positions.second, name)))
            return ReportError(OlapStatus::MetaDataFailed);
        out = caption + u" : " + name;
        return Status::Ok;
    }
    default:
        return Status::Ok;
    }
    CString text;
    if (FAILED(member.text(position, text)))
        return ReportError(OlapStatus::MetaDataFailed);
    out = text;
    return Status::Ok;
}

uint32_t GetOlapAncestorDisplayText(OlapMemberLevels& member, int32_t level, int32_t mode, CString& text,
    CString& identifier)
{
    int32_t own = -1;
    if (FAILED(member.levelNumber(own)))
        return ReportError(OlapStatus::MetaDataFailed);
    // Computed in 64 bits because the difference of two 32-bit numbers may not fit in 32. A member
    // on level 3 asked for level 1 takes 2 steps up.
    const int64_t steps = static_cast<int64_t>(own) - level;
    if (steps < 0)
        return Status::NotSupported;
    for (int64_t i = 0; i < steps; ++i) {
        if (FAILED(member.stepUp()))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    // Read after the steps, so this is the ancestor's identifying text and not the original
    // member's.
    CString id;
    if (FAILED(member.text(16, id)))
        return ReportError(OlapStatus::MetaDataFailed);
    // Starts as the caller's text, so that a mode without a rule hands the same text back.
    CString shown = text;
    if (const uint32_t status = GetOlapMemberDisplayText(member, mode, shown))
        return status;
    identifier = id;
    text = shown;
    return Status::Ok;
}

uint32_t GetOlapSelectedLevelRange(OlapSelectionCursor& cursor, int32_t& lowest, int32_t& highest)
{
    lowest = 0;
    highest = 0;
    bool end = true;
    if (FAILED(cursor.atEnd(end)))
        return Status::Ok;
    bool lowestSet = false;
    while (!end) {
        int32_t number = 0;
        if (FAILED(cursor.levelNumber(number)))
            return ReportError(OlapStatus::MetaDataFailed);
        // The low 16 bits are read as a signed number: 65537 gives 1 and 65535 gives -1.
        const int32_t level = static_cast<int16_t>(number & 0xFFFF);
        // The flag lets the first member replace the initial 0: levels 2 and 3 give 2 and 3, where
        // a bare comparison would keep 0 as the lowest.
        if (!lowestSet || level < lowest) {
            lowest = level;
            lowestSet = true;
        }
        if (level > highest)
            highest = level;
        // `end` has to be read again after each move, since the loop has no other way to stop.
        if (FAILED(cursor.next()) || FAILED(cursor.atEnd(end)))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    return Status::Ok;
}
