/*
 * Works out how large a new field object should be by formatting a sample value, selecting the
 * new-object font on a display context and measuring the text there. GetFieldObjectDefaultSize
 * sends BLOB fields to a picture probe and other types through the text sample, then adds the
 * border's reach and, on request, the heading's width. MeasureFieldSample is the shorter path for
 * a bare value type and length, without insets or heading. Both take the font from
 * GetNewObjectFont and the formats from the NewObjectOptions group, and a missing one ends in
 * false.
 */
#include "automation/shared/FieldObjectDefaultSize.h"

#include "automation/shared/NewObjectOptions.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/images/CSImage.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <memory>
#include <vector>

namespace {

// A BLOB field without a sample picture.
constexpr int32_t BlobSide = 1440;
// Long strings and memos are measured as this many characters.
constexpr uint32_t LongestSampleCharacters = 41;

// The display, measuring in twips with a font selected.
class DisplayPort {
public:
    // An information context answers metric questions without being a surface to draw on, which is
    // enough for measuring.
    DisplayPort() { m_made = m_dc.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr) != FALSE; }
    DisplayPort(const DisplayPort&) = delete;
    DisplayPort& operator=(const DisplayPort&) = delete;

    // False without a display or when the font cannot be made on it.
    bool select(LogicalFont* font)
    {
        if (!m_made || !font)
            return false;
        // The port is made at the first selection and kept, so a later one, such as the heading's,
        // works on the same context.
        if (!m_port)
            m_port = std::make_unique<CSPort>(&m_dc, 1, 1);
        return m_port->selectFont(font, 0) == 1;
    }
    // Call this after select has returned true: until then there may be no port to measure on.
    SIZE extent(const CString& text) { return m_port->getTextExtent(text); }

private:
    CDC m_dc;
    bool m_made = false;
    // Declared after m_dc and so destroyed before it: the port is built on that context's address.
    std::unique_ptr<CSPort> m_port;
};

// The sample of `valueType` and `length` on the port in `font`; false when
// the formats or the font selection are missing.
bool sampleWidth(DisplayPort& port, LogicalFont* font, int32_t valueType, uint32_t length, int32_t& width)
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    const RDReportObjectFormatInstance* objectFormat = options ? options->getObjectFormat(valueType) : nullptr;
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDFieldFormat* fieldFormat = settings ? settings->getSettingsForValueType(valueType) : nullptr;
    // Selecting comes last, so a missing format ends the call before a port is made.
    if (!objectFormat || !fieldFormat || !port.select(font))
        return false;
    PFFormattedFieldValue value;
    // Zero means success here; `width` is not written before it.
    if (value.formatSampleText(valueType, length, *objectFormat, *fieldFormat) != 0)
        return false;
    width = port.extent(value.getText()).cx;
    return true;
}

// The size of the first picture among the field's first values, or one
// inch square without one. The field is held while its values are read.
SIZE samplePictureSize(RDReportDefinition* definition, RDFieldDefinition& field)
{
    SIZE size{BlobSide, BlobSide};
    if (!definition)
        return size;
    std::vector<uint8_t> picture;
    field.addHold();
    const uint32_t read = definition->getSampleBlobValue(&field, picture);
    // Released ahead of the returns below, so the hold is balanced when the read fails too.
    field.releaseHold();
    if (read != 0 || picture.empty())
        return size;
    HGLOBAL block = GlobalBlockOf(picture.data(), picture.size());
    if (!block)
        return size;
    // A bitmap's image takes the block; the other kinds copy from it.
    const bool taken = isDIBData(block);
    // The kind of data was tested beforehand, because the block may belong to the image once this
    // returns.
    std::unique_ptr<CSImage> image(createImage(block));
    int32_t width = 0;
    int32_t height = 0;
    if (image && image->getSize(width, height))
        size = SIZE{width, height};
    // A bitmap block that became an image is left to that image. A block that was copied from, or
    // that gave no image, is still owned here and freed.
    if (!(taken && image))
        GlobalFree(block);
    return size;
}

} // namespace

bool GetFieldObjectDefaultSize(RDReportDocument& document, RDFieldDefinition& field, bool heading,
    FieldObjectDefaultSize& measured)
{
    RDReportDefinition* definition = document.getReportDefinition();
    int32_t valueType = field.getValueType();
    // A BLOB has no text to measure: the picture sets the size, the border is left out and
    // `heading` has no effect.
    if (valueType == RDFieldDefinitionInterface::BlobType) {
        measured.size = samplePictureSize(definition, field);
        measured.topLeftInset = POINT{0, 0};
        measured.bottomRightInset = POINT{0, 0};
        measured.baseline = FieldObjectDefaultSize::NoBaseline;
        return true;
    }
    FontManager* fonts = definition ? definition->getFontManager() : nullptr;
    LogicalFont* font = GetNewObjectFont(
        fonts, field.isGroupNameField() ? NewObjectOptions::GroupNameFieldKind : NewObjectOptions::FieldKind);
    if (!font)
        return false;
    // Lengths are of UTF-16 text: two bytes a character.
    uint32_t length = field.getValueLength();
    // A string of 200 bytes exceeds the limit of 82 and is measured as 82 bytes, or 41 characters;
    // one of 60 bytes keeps its length. Memos take the long sample whatever their length. The type
    // is replaced as well, so the formats and the border looked up later are those of strings.
    if ((valueType == RDFieldDefinitionInterface::StringType && length > 2 * LongestSampleCharacters)
        || valueType == RDFieldDefinitionInterface::TransientMemoType
        || valueType == RDFieldDefinitionInterface::PersistentMemoType) {
        valueType = RDFieldDefinitionInterface::StringType;
        length = 2 * LongestSampleCharacters;
    }
    DisplayPort port;
    int32_t width = 0;
    if (!sampleWidth(port, font, valueType, length, width))
        return false;
    // The height is the font's and not the text's extent, so it does not depend on the sample's
    // characters.
    measured.size = SIZE{width, font->getHeight()};
    measured.baseline = font->getAscent();
    NewObjectOptions* options = NewObjectOptions::getInstance();
    const RDAdornmentType* border = options ? options->getBorderFormat(valueType) : nullptr;
    if (!border)
        return false;
    // With the content at the origin the insets are plain differences: a border reaching 20 twips
    // out on each side has its outer left at -20 and gives 0 - (-20) = 20.
    const RECT content{0, 0, width, font->getHeight()};
    const RECT outer = border->getOuterBounds(content);
    measured.topLeftInset = POINT{content.left - outer.left, content.top - outer.top};
    measured.bottomRightInset = POINT{outer.right - content.right, outer.bottom - content.bottom};
    if (heading) {
        LogicalFont* headingFont = GetNewObjectFont(fonts, NewObjectOptions::FieldHeadingKind);
        // A null heading font is refused by select itself, so it needs no test of its own.
        if (!port.select(headingFont))
            return false;
        const int32_t headingWidth = port.extent(field.getShortName()).cx;
        // The heading can widen the object but not narrow it: 900 twips over a sample of 600 gives
        // 900, while 400 leaves 600. Height and baseline stay those of the value.
        if (headingWidth > measured.size.cx)
            measured.size.cx = headingWidth;
    }
    return true;
}

bool MeasureFieldSample(RDReportDocument& document, int32_t valueType, uint32_t length, SIZE& size)
{
    RDReportDefinition* definition = document.getReportDefinition();
    LogicalFont* font = GetNewObjectFont(definition ? definition->getFontManager() : nullptr,
        NewObjectOptions::FieldKind);
    if (!font)
        return false;
    DisplayPort port;
    int32_t width = 0;
    // The length is used as given; the shortening of long strings in GetFieldObjectDefaultSize
    // does not happen on this path.
    if (!sampleWidth(port, font, valueType, length, width))
        return false;
    NewObjectOptions* options = NewObjectOptions::getInstance();
    // The border has to exist, but its bounds do not enter the size. Testing it before the write
    // keeps `size` untouched on failure.
    if (!options || !options->getBorderFormat(valueType))
        return false;
    size = SIZE{width, font->getHeight()};
    return true;
}
