/*
 * Supplies the formats, borders, fonts and colours that new report objects start with, kept in
 * memory by value class or object kind. A getter maps its argument to a slot, loads the slot from
 * storage on first use and hands out the group's own object, so writing through a returned pointer
 * changes the shared defaults. Slots that were not loaded are skipped by save. The three switches
 * go through the base class, while slot values are read and written here under composed names such
 * as NumericVisible. An installed font source can rewrite the fonts and colours of all kinds at
 * once.
 */
#include "automation/shared/NewObjectOptions.h"

#include "foundation/fonts/FontManager.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "foundation/utilities/OptionValues.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/nls/Locale.h"
#include "platform/user/SystemColors.h"

#include <iterator>
#include <limits>
#include <new>

namespace {

// Indexed by the result of ValueTypeClass, so the order has to match the numbers in its table,
// from 0 for Numeric to 6 for Text. Each name is also the prefix of the stored names of its class.
constexpr const char16_t* ClassNames[NewObjectOptions::ClassCount] = {u"Numeric", u"Currency", u"Boolean", u"Date",
    u"Time", u"DateTime", u"Text"};
// Indexed by object kind, so the order has to follow the kind constants. With "Font" and a suffix
// added they form stored names such as SummaryFieldFontWeight.
constexpr const char16_t* KindNames[NewObjectOptions::KindCount] = {u"Field", u"Text", u"SummaryField",
    u"FieldHeading", u"GroupNameField", u"Chart"};
// An entry's position is the number the format uses and its text is what gets stored: alignment 1
// is kept as "Left". Reordering the list would change what numbers already in use mean.
constexpr const char16_t* Alignments[] = {u"Default", u"Left", u"Centre", u"Right", u"Justified", u"Decimal", u"Top",
    u"VCentre", u"Bottom"};
constexpr const char16_t* LineStyles[] = {u"None", u"Single", u"Double", u"Dashed", u"Dotted"};
constexpr int32_t AlignmentCount = static_cast<int32_t>(std::size(Alignments));
constexpr int32_t LineStyleCount = static_cast<int32_t>(std::size(LineStyles));
constexpr uint32_t NoBackground = 0xFFFFFFFF;

// The default face and height for users of one language; languages outside the table get Arial at
// 200 twips.
struct LanguageFont {
    LANGID language;
    const char16_t* face;
    int32_t twips;
};

// Matched against the whole language identifier, sublanguage included, so 0x0404 and 0x0804 need
// separate entries although they share a primary language.
constexpr LanguageFont LanguageFonts[] = {
    {0x0404, u"\u65B0\u7D30\u660E\u9AD4", 210},
    {0x0411, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 210},
    {0x0412, u"\uBC14\uD0D5", 200},
    {0x0804, u"\u5B8B\u4F53", 210},
};

// Kept so that setFontSource can return the previous source; loadFont does not consult it.
NewObjectOptions::FontSource g_fontSource = nullptr;

CString valueName(const char16_t* prefix, const char16_t* suffix)
{
    return CString(prefix) + suffix;
}

CString fontValueName(int32_t kind, const char16_t* suffix)
{
    return CString(KindNames[kind]) + u"Font" + suffix;
}

void copyFace(LOGFONTW& record, const char16_t* face)
{
    // Copying stops one short of the capacity and the rest is zeroed. A face of 40 characters is
    // cut to 31 plus the terminator, and nothing of a longer earlier face remains.
    constexpr size_t Capacity = std::size(LOGFONTW{}.lfFaceName);
    size_t length = 0;
    for (; face[length] && length + 1 < Capacity; ++length)
        record.lfFaceName[length] = face[length];
    for (size_t i = length; i < Capacity; ++i)
        record.lfFaceName[i] = 0;
}

// A choice stored by name: a name not in the list leaves the value.
void readChoice(const char16_t* name, const char16_t* const* list, int32_t count, int32_t& value)
{
    // The current value's name is the starting text, so with nothing stored the search finds that
    // same name again and the value stays.
    CString text = OptionTextAt(value, list, count);
    readStringValue(NewObjectOptions::Subkey, name, text);
    if (const int32_t found = FindOptionText(text, list, count); found >= 0)
        value = found;
}

// A 16-bit flag of a format, read through the flag reader.
template <class Format, class Get, class Set> void readFlag(const CString& name, Format& format, Get get, Set set)
{
    // The format's present flag goes in as the default, so with nothing stored the setter puts the
    // same flag back.
    int16_t flag = static_cast<int16_t>((format.*get)());
    readBooleanValue(NewObjectOptions::Subkey, name, flag);
    (format.*set)(static_cast<uint16_t>(flag));
}

bool hasFace(const LOGFONTW& record)
{
    return record.lfFaceName[0] != 0;
}

} // namespace

NewObjectOptions* NewObjectOptions::s_instance = nullptr;

NewObjectOptions::NewObjectOptions() : LumoraReportsOptions(Subkey, 1)
{
    addBooleanOption(u"InsertHeadings", &insertHeadings);
    addBooleanOption(u"InsertGroupName", &insertGroupName);
    addBooleanOption(u"ReimportSubrptsOnFileOpen", &reimportSubrptsOnFileOpen);
}

NewObjectOptions::~NewObjectOptions() = default;

NewObjectOptions* NewObjectOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

// ---- formats ----

RDReportObjectFormat* NewObjectOptions::getObjectFormat(int32_t valueType)
{
    const int32_t valueClass = ValueTypeClass(valueType);
    // Value types without a class, such as 14 or those above 15, have no format and give null.
    if (valueClass < 0)
        return nullptr;
    // If the allocation fails the slot stays empty: this call returns null and the next one tries
    // again.
    if (!m_objectFormats[valueClass])
        loadObjectFormat(valueClass);
    return m_objectFormats[valueClass].get();
}

RDAdornmentType* NewObjectOptions::getBorderFormat(int32_t valueType)
{
    const int32_t valueClass = ValueTypeClass(valueType);
    if (valueClass < 0)
        return nullptr;
    // Borders have slots of their own, so asking for a border does not load the object format of
    // the same class.
    if (!m_borderFormats[valueClass])
        loadBorderFormat(valueClass);
    return m_borderFormats[valueClass].get();
}

RDReportObjectFormat* NewObjectOptions::setObjectFormat(int32_t valueType, const RDReportObjectFormat* format)
{
    // Fetching the slot also loads it, so a later save writes it. A null `format` changes nothing
    // and simply returns the group's own.
    RDReportObjectFormat* own = getObjectFormat(valueType);
    if (own && format)
        *own = *format;
    return own;
}

RDAdornmentType* NewObjectOptions::setBorderFormat(int32_t valueType, const RDAdornmentType* format)
{
    RDAdornmentType* own = getBorderFormat(valueType);
    // The contents are copied into the existing object, so pointers handed out earlier stay valid
    // and see the new border.
    if (own && format)
        own->assign(*format);
    return own;
}

void NewObjectOptions::loadObjectFormat(int32_t valueClass)
{
    m_objectFormats[valueClass].reset(new (std::nothrow) RDReportObjectFormat);
    RDReportObjectFormat* format = m_objectFormats[valueClass].get();
    if (!format)
        return;
    const char16_t* prefix = ClassNames[valueClass];
    using Format = RDReportObjectFormatInstance;
    readFlag(valueName(prefix, u"Visible"), *format, &Format::getVisible, &Format::setVisible);
    int32_t alignment = format->getHorAlignment();
    readChoice(valueName(prefix, u"HorizontalAlignment"), Alignments, AlignmentCount, alignment);
    format->setHorAlignment(alignment);
    readFlag(valueName(prefix, u"KeepObjectTogether"), *format, &Format::getKeepObjectTogether,
        &Format::setKeepObjectTogether);
    // The stored name differs from the accessor's: "SplitAdornment" carries the
    // close-at-page-break flag without inverting it, and "Expand" below carries the can-grow flag.
    readFlag(valueName(prefix, u"SplitAdornment"), *format, &Format::getCloseAtPageBreak, &Format::setCloseAtPageBreak);
    readFlag(valueName(prefix, u"Expand"), *format, &Format::getCanGrow, &Format::setCanGrowFlag);
    int32_t rotation = format->getRotation();
    readLongValue(Subkey, valueName(prefix, u"Rotation"), rotation);
    format->setRotation(static_cast<int16_t>(rotation));
}

void NewObjectOptions::loadBorderFormat(int32_t valueClass)
{
    m_borderFormats[valueClass].reset(new (std::nothrow) RDAdornmentType);
    RDAdornmentType* format = m_borderFormats[valueClass].get();
    if (!format)
        return;
    const char16_t* prefix = ClassNames[valueClass];
    using Instance = RDAdornmentTypeInstance;
    // Pairs each stored suffix with its getter and setter, so the four sides share one loop in
    // which the format's own style is the default.
    const struct {
        const char16_t* suffix;
        int32_t (Instance::*get)() const;
        void (Instance::*set)(int32_t);
    } sides[] = {{u"LeftLineStyle", &Instance::getLeftLineStyle, &Instance::setLeftLineStyle},
        {u"RightLineStyle", &Instance::getRightLineStyle, &Instance::setRightLineStyle},
        {u"TopLineStyle", &Instance::getTopLineStyle, &Instance::setTopLineStyle},
        {u"BottomLineStyle", &Instance::getBottomLineStyle, &Instance::setBottomLineStyle}};
    for (const auto& side : sides) {
        int32_t style = (format->*side.get)();
        readChoice(valueName(prefix, side.suffix), LineStyles, LineStyleCount, style);
        (format->*side.set)(style);
    }
    readFlag(valueName(prefix, u"TightHorizontal"), *format, &Instance::getTightHorizontal,
        &Instance::setTightHorizontal);
    readFlag(valueName(prefix, u"DropShadow"), *format, &Instance::getHasDropShadow, &Instance::setHasDropShadow);
    // Without a stored colour the border takes the window text colour of this moment. A later save
    // writes it as a fixed number, after which a change of the system colour no longer reaches it.
    uint32_t foreground = GetSysColor(COLOR_WINDOWTEXT);
    readColourValue(Subkey, valueName(prefix, u"ForegroundColour"), foreground);
    format->setBorderColor(foreground);
    uint32_t background = NoBackground;
    readColourValue(Subkey, valueName(prefix, u"BackgroundColour"), background);
    format->setBackColor(background);
}

void NewObjectOptions::saveObjectFormat(int32_t valueClass) const
{
    // Needs a loaded slot; save tests for one before calling.
    const RDReportObjectFormat& format = *m_objectFormats[valueClass];
    const char16_t* prefix = ClassNames[valueClass];
    writeBooleanValue(Subkey, valueName(prefix, u"Visible"), static_cast<int16_t>(format.getVisible()));
    // Written through the same list that readChoice searches, so a saved alignment is found again
    // on the next load.
    writeStringValue(Subkey, valueName(prefix, u"HorizontalAlignment"),
        HorizontalAlignmentName(format.getHorAlignment()));
    writeBooleanValue(Subkey, valueName(prefix, u"KeepObjectTogether"),
        static_cast<int16_t>(format.getKeepObjectTogether()));
    writeBooleanValue(Subkey, valueName(prefix, u"SplitAdornment"), static_cast<int16_t>(format.getCloseAtPageBreak()));
    writeBooleanValue(Subkey, valueName(prefix, u"Expand"), static_cast<int16_t>(format.getCanGrow()));
    writeLongValue(Subkey, valueName(prefix, u"Rotation"), format.getRotation());
}

void NewObjectOptions::saveBorderFormat(int32_t valueClass) const
{
    const RDAdornmentType& format = *m_borderFormats[valueClass];
    const char16_t* prefix = ClassNames[valueClass];
    // These suffixes have to stay equal to those in loadBorderFormat, or a saved style would not
    // be read back.
    const std::pair<const char16_t*, int32_t> sides[] = {{u"LeftLineStyle", format.getLeftLineStyle()},
        {u"RightLineStyle", format.getRightLineStyle()}, {u"TopLineStyle", format.getTopLineStyle()},
        {u"BottomLineStyle", format.getBottomLineStyle()}};
    for (const auto& [suffix, style] : sides)
        writeStringValue(Subkey, valueName(prefix, suffix), LineStyleName(style));
    writeBooleanValue(Subkey, valueName(prefix, u"TightHorizontal"), static_cast<int16_t>(format.getTightHorizontal()));
    writeBooleanValue(Subkey, valueName(prefix, u"DropShadow"), static_cast<int16_t>(format.getHasDropShadow()));
    writeColourValue(Subkey, valueName(prefix, u"ForegroundColour"), format.getBorderColor());
    writeColourValue(Subkey, valueName(prefix, u"BackgroundColour"), format.getBackColor());
}

// ---- fonts ----

LOGFONTW* NewObjectOptions::getFontRecord(int32_t kind)
{
    if (kind < 0 || kind >= KindCount)
        return nullptr;
    if (!m_fonts[kind])
        loadFont(kind);
    // This is the group's own record, so changes made through the pointer are what saveFont
    // writes. It is null when the allocation failed.
    return m_fonts[kind].get();
}

const LOGFONTW& NewObjectOptions::getFont(int32_t kind)
{
    // Static because a reference to it is returned: it stands in when no record could be
    // allocated.
    static const LOGFONTW none{};
    // Unlike getFontRecord, a kind out of range is answered here with the field font.
    const LOGFONTW* record = getFontRecord(kind >= 0 && kind < KindCount ? kind : FieldKind);
    return record ? *record : none;
}

uint32_t NewObjectOptions::getFontColour(int32_t kind)
{
    if (kind < 0 || kind >= KindCount)
        return 0;
    // Colour and font are loaded together, so asking for the colour alone may load both. If the
    // record cannot be allocated the colour is 0.
    if (!m_fonts[kind])
        loadFont(kind);
    return m_fontColours[kind];
}

void NewObjectOptions::setFontColour(int32_t kind, uint32_t colour)
{
    // Load the kind first, for example through getFontRecord: loadFont sets the colour afresh and
    // would replace one given before it.
    if (kind >= 0 && kind < KindCount)
        m_fontColours[kind] = colour;
}

NewObjectOptions::FontSource NewObjectOptions::setFontSource(FontSource source)
{
    const FontSource previous = g_fontSource;
    g_fontSource = source;
    if (NewObjectOptions* options = getInstance()) {
        // The source gets the fonts of all kinds as one array, so the records are copied out and
        // back, while the colours are changed in place. A kind without a record appears as zeros,
        // and what the source puts there is dropped.
        LOGFONTW fonts[KindCount]{};
        for (int32_t kind = 0; kind < KindCount; ++kind) {
            // Reads the kind again even when it is loaded already. Unsaved changes are lost and
            // the record is replaced, so pointers from getFontRecord must not be kept across this
            // call.
            options->loadFont(kind);
            if (options->m_fonts[kind])
                fonts[kind] = *options->m_fonts[kind];
        }
        // With a null source the fonts and colours remain as just loaded.
        if (source)
            source(fonts, options->m_fontColours);
        for (int32_t kind = 0; kind < KindCount; ++kind) {
            if (options->m_fonts[kind])
                *options->m_fonts[kind] = fonts[kind];
        }
    }
    return previous;
}

void NewObjectOptions::loadFont(int32_t kind)
{
    m_fonts[kind].reset(new (std::nothrow) LOGFONTW{});
    LOGFONTW* record = m_fonts[kind].get();
    // Reset before the allocation is tested, so a failed load does not leave an old colour behind.
    m_fontColours[kind] = 0;
    if (!record)
        return;
    FillDefaultFontForKind(*record, kind);
    CString face;
    readStringValue(Subkey, fontValueName(kind, u"Face"), face);
    // The face decides whether a font counts as stored. Without one the kind's default stays
    // whole, with colour 0, even if a size or weight is stored on its own.
    if (face.IsEmpty())
        return;
    copyFace(*record, face);
    // The smallest int32_t marks "nothing read", so that a stored 0 can be told from a missing
    // value.
    const int32_t unset = std::numeric_limits<int32_t>::min();
    int32_t points = unset;
    readLongValue(Subkey, fontValueName(kind, u"PointSize"), points);
    // A point is 20 twips, so 12 points become 240. TwipSize is read afterwards and wins when both
    // are stored.
    if (points != unset)
        record->lfHeight = points * 20;
    readLongValue(Subkey, fontValueName(kind, u"TwipSize"), record->lfHeight);
    readLongValue(Subkey, fontValueName(kind, u"Weight"), record->lfWeight);
    for (auto [suffix, byte] : {std::pair{u"Italic", &record->lfItalic}, std::pair{u"Underline", &record->lfUnderline},
             std::pair{u"StrikeOut", &record->lfStrikeOut}}) {
        // The record keeps these flags as bytes while the reader fills a 16-bit value, hence the
        // copy in and back.
        int16_t flag = *byte;
        readBooleanValue(Subkey, fontValueName(kind, suffix), flag);
        *byte = static_cast<BYTE>(flag);
    }
    // Pitch takes the low four bits and family the high four: 0x12 splits into pitch 2 and family
    // 1, and is rejoined below as 1 * 16 + 2.
    int16_t pitch = static_cast<int16_t>(record->lfPitchAndFamily & 0x0F);
    int16_t family = static_cast<int16_t>(record->lfPitchAndFamily >> 4);
    readShortValue(Subkey, fontValueName(kind, u"Pitch"), pitch);
    readShortValue(Subkey, fontValueName(kind, u"Family"), family);
    record->lfPitchAndFamily = static_cast<BYTE>(family * 16 + pitch);
    int16_t charSet = record->lfCharSet;
    readShortValue(Subkey, fontValueName(kind, u"CharSet"), charSet);
    record->lfCharSet = static_cast<BYTE>(charSet);
    int32_t colour = static_cast<int32_t>(m_fontColours[kind]);
    readLongValue(Subkey, fontValueName(kind, u"Color"), colour);
    m_fontColours[kind] = static_cast<uint32_t>(colour);
}

void NewObjectOptions::saveFont(int32_t kind) const
{
    // Needs a loaded record, which save checks before calling.
    const LOGFONTW& record = *m_fonts[kind];
    writeStringValue(Subkey, fontValueName(kind, u"Face"), CString(record.lfFaceName));
    // The height is written in twips alone, so a font read from a point size of 10 is stored as
    // 200.
    writeLongValue(Subkey, fontValueName(kind, u"TwipSize"), record.lfHeight);
    writeLongValue(Subkey, fontValueName(kind, u"Weight"), record.lfWeight);
    writeBooleanValue(Subkey, fontValueName(kind, u"Italic"), record.lfItalic);
    writeBooleanValue(Subkey, fontValueName(kind, u"Underline"), record.lfUnderline);
    writeBooleanValue(Subkey, fontValueName(kind, u"StrikeOut"), record.lfStrikeOut);
    writeShortValue(Subkey, fontValueName(kind, u"Pitch"), static_cast<int16_t>(record.lfPitchAndFamily & 0x0F));
    writeShortValue(Subkey, fontValueName(kind, u"Family"), static_cast<int16_t>(record.lfPitchAndFamily >> 4));
    writeShortValue(Subkey, fontValueName(kind, u"CharSet"), record.lfCharSet);
    writeLongValue(Subkey, fontValueName(kind, u"Color"), static_cast<int32_t>(m_fontColours[kind]));
}

void NewObjectOptions::save()
{
    LumoraReportsOptions::save();
    for (int32_t valueClass = 0; valueClass < ClassCount; ++valueClass) {
        // An empty slot was not asked for in this session, and its stored values are left as they
        // are.
        if (m_objectFormats[valueClass])
            saveObjectFormat(valueClass);
    }
    for (int32_t valueClass = 0; valueClass < ClassCount; ++valueClass) {
        if (m_borderFormats[valueClass])
            saveBorderFormat(valueClass);
    }
    for (int32_t kind = 0; kind < KindCount; ++kind) {
        // A record without a face is not written, since loadFont would ignore its other values
        // anyway.
        if (m_fonts[kind] && hasFace(*m_fonts[kind]))
            saveFont(kind);
    }
}

CString HorizontalAlignmentName(int32_t alignment)
{
    return OptionTextAt(alignment, Alignments, AlignmentCount);
}

CString LineStyleName(int32_t style)
{
    return OptionTextAt(style, LineStyles, LineStyleCount);
}

int32_t ValueTypeClass(int32_t valueType)
{
    // The position is the value type and the entry its class. Types 0 to 6 share Numeric and 11 to
    // 13 share Text; 9 gives 3, the prefix "Date". Type 14 has no class, and 15 maps to 5 rather
    // than following the order of types.
    constexpr int32_t classes[] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 6, 6, -1, 5};
    return valueType >= 0 && valueType < static_cast<int32_t>(std::size(classes)) ? classes[valueType] : -1;
}

void FillDefaultFont(LOGFONTW& record)
{
    // The whole record is cleared first, so nothing the caller had in it survives.
    record = LOGFONTW{};
    const LANGID language = GetUserDefaultLangID();
    const char16_t* face = u"Arial";
    int32_t twips = 200;
    for (const LanguageFont& entry : LanguageFonts) {
        if (entry.language == language) {
            face = entry.face;
            twips = entry.twips;
        }
    }
    copyFace(record, face);
    record.lfHeight = twips;
    record.lfPitchAndFamily = 0x10;
    record.lfCharSet = 1;
}

void FillDefaultFontForKind(LOGFONTW& record, int32_t kind)
{
    FillDefaultFont(record);
    // Weight and underline are what tells the kinds apart by default; loadFont may replace both
    // once a face is stored.
    const bool bold = kind == NewObjectOptions::SummaryFieldKind || kind == NewObjectOptions::GroupNameFieldKind;
    record.lfWeight = bold ? 700 : 400;
    record.lfUnderline = kind == NewObjectOptions::FieldHeadingKind ? 1 : 0;
}

LogicalFont* GetNewObjectFont(FontManager* fonts, int32_t kind)
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    // The record is fetched before `fonts` is tested, so the kind gets loaded even when the call
    // returns null for want of a font manager.
    const LOGFONTW* record = options ? options->getFontRecord(kind) : nullptr;
    if (!fonts || !record)
        return nullptr;
    return fonts->getFontForLogFont(*record);
}
