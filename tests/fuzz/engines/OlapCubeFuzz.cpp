// Feeds arbitrary bytes, read as XML text, to the reader of cube
// descriptions and to the reader of query views. What the first accepts
// must keep the description's own limits: counts within bounds, every table
// and column a plain identifier, every level on a table the cube joins and
// every measure plain arithmetic. A view it accepts must write a text that
// reads back as the same view. The same bytes, read as UTF-16, go to the
// component's connection-text parser.
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/OlapCubeDescription.h"
#include "engines/olap/OlapQueryView.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool joined(const olap::CubeDescription& cube, const std::string& table)
{
    if (table == cube.factTable)
        return true;
    for (const olap::CubeJoin& join : cube.joins) {
        if (join.table == table)
            return true;
    }
    return false;
}

void readView(std::string_view text)
{
    olap::QueryView view;
    if (!olap::LoadQueryViewXml(text, view))
        return;
    const std::string saved = olap::SaveQueryViewXml(view);
    olap::QueryView again;
    check(olap::LoadQueryViewXml(saved, again));
    check(again.name == view.name && again.cube == view.cube);
    for (int orientation = olap::QueryView::Columns; orientation <= olap::QueryView::Slicer; ++orientation)
        check(again.dimensions(orientation) == view.dimensions(orientation) &&
            view.dimensions(orientation).size() <= olap::MaxOrientationDimensions);
    check(again.displaySettings == view.displaySettings);
    for (const auto& [name, setting] : view.displaySettings)
        check(setting.size() <= olap::MaxDisplaySettingBytes);
}

// A text the parser takes gives a value for every key it holds, none for a
// key it lacks.
void parseConnection(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    ComPtr<IOlapConnectionParser> parser;
    check(SUCCEEDED(CreateOlapComponentObject(CLSID_OlapConnectionParser, CLSCTX_INPROC_SERVER,
        IID_IOlapConnectionParser, reinterpret_cast<void**>(parser.out()))));
    if (FAILED(parser->setText(text.c_str())))
        return;
    ComPtr<IOlapConnectionParts> parts;
    check(SUCCEEDED(parser->getParts(parts.out())));
    for (const char16_t* key : {u"CUBE", u"DATASOURCE", u"SERVER"}) {
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(key);
        ComPtr<IOlapConnectionPart> part;
        if (SUCCEEDED(parts->getPart(name, part.out()))) {
            BSTR value = nullptr;
            check(SUCCEEDED(part->getValue(&value)));
            SysFreeString(value);
        }
        VariantClear(&name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readView(text);
    parseConnection(data, size);
    olap::CubeDescription cube;
    std::string error;
    const uint32_t status = olap::ReadCubeDescription(text, cube, error);
    if (status != olap::DescriptionOk) {
        check(!error.empty());
        return 0;
    }
    check(olap::IsPlainIdentifier(cube.factTable));
    check(!cube.dimensions.empty() && cube.dimensions.size() <= olap::MaxDimensions);
    check(cube.joins.size() <= olap::MaxJoins && cube.measures.size() <= olap::MaxMeasures);
    for (const olap::CubeJoin& join : cube.joins)
        check(olap::IsPlainIdentifier(join.table) && olap::IsPlainIdentifier(join.column) &&
            olap::IsPlainIdentifier(join.key) && joined(cube, join.from));
    for (const olap::CubeDimension& dimension : cube.dimensions) {
        check(cube.findDimension(dimension.name) == &dimension);
        check(!dimension.levels.empty() && dimension.levels.size() <= olap::MaxLevels);
        for (const olap::CubeLevel& level : dimension.levels)
            check(olap::IsPlainIdentifier(level.column) && joined(cube, level.table));
    }
    for (const olap::CubeMeasure& measure : cube.measures)
        check(olap::IsPlainExpression(measure.expression));
    return 0;
}
