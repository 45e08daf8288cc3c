#pragma once
// Legacy archive images of older reports' OLAP objects, written step by
// step in the archive's own layout: object tags, class records, the field
// base's legacy part, cube informations, dimensions and generations.
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace olaplegacy {

// The legacy archive's object tags.
inline constexpr uint16_t kNullTag = 0x0000;
inline constexpr uint16_t kNewClassTag = 0xFFFF;

// Steps that write one legacy image; the image is the bytes they give.
class LegacyOlapImage {
public:
    using Step = std::function<uint32_t(CSArchive&)>;

    LegacyOlapImage& word(uint16_t value)
    {
        m_steps.push_back([value](CSArchive& a) { return a.writeWordSafe(value); });
        return *this;
    }
    LegacyOlapImage& text(const CString& value)
    {
        m_steps.push_back([value](CSArchive& a) { return a.writeStringSafe(value); });
        return *this;
    }
    // A present optional text: the word 0, then the text.
    LegacyOlapImage& optionalText(const CString& value) { return word(0).text(value); }
    // A new class: its tag, the schema, the name's length and its bytes.
    LegacyOlapImage& newClass(const char* name, uint16_t schema)
    {
        const std::string className(name);
        word(kNewClassTag).word(schema).word(static_cast<uint16_t>(className.size()));
        m_steps.push_back([className](CSArchive& a) {
            a.Write(className.data(), static_cast<UINT>(className.size()));
            return Status::Ok;
        });
        return *this;
    }
    // A reference back to the archive's entry `index` (0 is null).
    LegacyOlapImage& reference(uint16_t index) { return word(index); }
    // The field base's legacy part; `manager` is the reference that names
    // the field manager (kNullTag for none).
    LegacyOlapImage& fieldBase(const CString& name, uint16_t manager)
    {
        word(0x500).text(name).word(static_cast<uint16_t>(RDFieldDefinition::StringType)).word(0x7FFF);
        return reference(manager).text(CString());
    }
    // A cube information made by the read: version, no owner, seven texts.
    LegacyOlapImage& newCube(const CString& connection)
    {
        newClass("RDOlapCubeInfo", 0).word(0x500).reference(kNullTag);
        for (const char16_t* each : {u"OLE DB for OLAP", u"", u"", u"", u"Sales", u""})
            text(each);
        return text(connection);
    }
    LegacyOlapImage& newDimension(const CString& name, uint16_t manager, uint16_t version = 0x500)
    {
        newClass("RDOlapDimensionFieldDefinition", 1).fieldBase(name, manager);
        return word(version).optionalText(name);
    }
    LegacyOlapImage& newGeneration(int16_t generation, uint16_t manager)
    {
        newClass("RDOlapGenerationFieldDefinition", 1).fieldBase(u"", manager);
        return word(0x500).word(static_cast<uint16_t>(generation));
    }

    // The steps on an archive that is storing, after what it holds.
    void write(CSArchive& archive) const
    {
        for (const Step& step : m_steps)
            EXPECT_EQ(step(archive), Status::Ok);
    }

    std::vector<uint8_t> bytes() const
    {
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            write(archive);
            archive.Close();
        }
        return std::vector<uint8_t>(file.data(), file.data() + file.getLength());
    }

private:
    std::vector<Step> m_steps;
};

} // namespace olaplegacy
