#pragma once
// A host for the instance and grid managers that a test sets up: objects
// of given kinds at given places, the data sources of the document, and
// the group levels, OLAP values and grid places the current record gives.
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/instances/DSAnalysisInstanceHost.h"
#include "totals/instances/DSObjectInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <map>
#include <memory>
#include <vector>

namespace instancetest {

class TestObject : public CSObject {
public:
    TestObject(DSInstanceKind kind, uint16_t section, uint16_t number) : kind(kind), locator{section, number, 0xFFFF,
        0xFFFF, 0xFFFF, 0xFFFF} {}
    DSInstanceKind kind;
    // Section and number, then four inner positions that stay at 0xFFFF. The host looks objects up
    // by the first two words alone.
    DSObjectLocator locator;
    bool olapBased = false;
    bool detailFlagged = false;
    bool rejected = false;
};

// A chart or map instance with cached drawings of a size the test sets.
class CachingInstance : public DSObjectInstance {
public:
    explicit CachingInstance(uint16_t tag) : m_tag(tag) {}
    uint32_t getCachedBytes() const override { return cached; }
    // Drops the drawing and keeps the instance. The count rises even when nothing was cached, so a
    // needless second release shows up in a test.
    void releaseCache() override
    {
        cached = 0;
        ++releases;
    }
    uint16_t getRecordTag() const override { return m_tag; }
    uint32_t cached = 0;
    int releases = 0;

private:
    uint16_t m_tag;
};

// Saves and restores its text unchanged, which lets a test follow one viewpoint's state through a
// file or a copy.
class TestViewpoint : public DSOlapViewpoint {
public:
    explicit TestViewpoint(CString state) : m_state(std::move(state)) {}
    uint32_t save(CString& state) override
    {
        state = m_state;
        return 0;
    }
    uint32_t restore(const CString& state) override
    {
        m_state = state;
        return 0;
    }
    uint32_t build() override { return 0; }
    const CString& state() const { return m_state; }

private:
    CString m_state;
};

class TestHost : public DSAnalysisInstanceHost {
public:
    TestHost()
    {
        // Three separate sources allow moving between them, and make index 3 and above out of
        // range.
        for (int i = 0; i < 3; ++i)
            dataSources.push_back(std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr));
        current = dataSources[0].get();
    }

    // The reference stays valid as more objects are added, because the vector holds pointers. Two
    // objects at the same place are accepted, but findObject then returns the earlier one.
    TestObject& addObject(DSInstanceKind kind, uint16_t section, uint16_t number)
    {
        objects.push_back(std::make_unique<TestObject>(kind, section, number));
        return *objects.back();
    }

    DSInstanceKind getInstanceKind(const CSObject& object) const override
    {
        return static_cast<const TestObject&>(object).kind;
    }
    bool isOlapBased(const CSObject& object) const override { return static_cast<const TestObject&>(object).olapBased; }
    DSDataSourceBase* getDataSource(DSDataContext&) const override { return current; }
    uint16_t getGeneration(const DSDataSourceBase& dataSource) const override
    {
        const auto found = generations.find(&dataSource);
        // A source without an entry is at generation 0.
        return found == generations.end() ? 0 : found->second;
    }
    bool hasActiveParameters(const DSDataSourceBase& dataSource) const override
    {
        // The presence of an entry counts; the mapped number is not looked at.
        return parametered.count(&dataSource) != 0;
    }
    uint32_t getGroupLevels(DSDataContext&, const CSObject&, std::vector<DSKeyGroupLevel>& out) override
    {
        out = levels;
        return 0;
    }
    uint32_t getOlapParameterValues(DSDataContext&, const CSObject&, std::vector<CString>& out) override
    {
        out = olapValues;
        // The values are handed out even when a test sets a failing status.
        return olapStatus;
    }
    uint32_t getCrossTabGroupInstance(DSDataContext&, const CSObject&, uint32_t& instance) override
    {
        instance = groupInstance;
        return 0;
    }
    bool locateObject(const CSObject& object, DSObjectLocator& locator) const override
    {
        locator = static_cast<const TestObject&>(object).locator;
        return true;
    }
    const CSObject* findObject(const DSObjectLocator& locator) const override
    {
        for (const auto& object : objects) {
            if (object->locator[0] == locator[0] && object->locator[1] == locator[1])
                return object.get();
        }
        return nullptr;
    }
    uint16_t getDataSourceIndex(const DSDataSourceBase* dataSource) const override
    {
        for (size_t i = 0; i < dataSources.size(); ++i) {
            if (dataSources[i].get() == dataSource)
                return static_cast<uint16_t>(i);
        }
        // Also the answer for a null source.
        return 0xFFFF;
    }
    int32_t getDataSourceCount() const override { return static_cast<int32_t>(dataSources.size()); }
    DSDataSourceBase* getDataSourceAt(int32_t index) const override
    {
        // The index is not checked, so callers must stay below getDataSourceCount.
        return dataSources[static_cast<size_t>(index)].get();
    }
    uint32_t getValueGridPlace(DSDataContext&, const CSObject&, uint16_t& level, uint32_t& instance) override
    {
        level = gridLevel;
        instance = groupInstance;
        return 0;
    }
    uint32_t fillValueGrid(DSDataContext&, const CSObject&, DSGridValueBase& grid) override
    {
        // Lets a test tell a grid that was filled again from one that was reused. The filling
        // itself is one cell, 12.5, at East and 1998.
        ++fills;
        grid.setRowLabel(0, u"East");
        grid.setColumnLabel(0, u"1998");
        grid.accumulate(0, 0, 0, 12.5);
        return 0;
    }
    bool isDetailFlagged(const CSObject& object) const override
    {
        return static_cast<const TestObject&>(object).detailFlagged;
    }
    std::unique_ptr<DSObjectInstance> makeAnalysisInstance(DSInstanceKind kind) override
    {
        return std::make_unique<CachingInstance>(kind == DSInstanceKind::Map ? 70 : 76);
    }
    std::unique_ptr<DSOlapViewpoint> makeOlapViewpoint(const CSObject&) override
    {
        // Takes the text as it is at this moment; changing the field later affects new viewpoints
        // and not those already made.
        return std::make_unique<TestViewpoint>(viewpointState);
    }
    // Stays the first source even when current points elsewhere.
    DSDataSourceBase* getFirstDataSource(const CSObject&) const override { return dataSources[0].get(); }
    bool isDefinitionRejected(const CSObject& object) const override
    {
        return static_cast<const TestObject&>(object).rejected;
    }
    void getFileVersion(uint16_t& major, uint16_t& minor) const override
    {
        major = fileMajor;
        minor = fileMinor;
    }

    std::vector<std::unique_ptr<DSDataSource>> dataSources;
    std::vector<std::unique_ptr<TestObject>> objects;
    DSDataSourceBase* current = nullptr;
    std::map<const DSDataSourceBase*, uint16_t> generations;
    std::map<const DSDataSourceBase*, int> parametered;
    std::vector<DSKeyGroupLevel> levels;
    std::vector<CString> olapValues;
    uint32_t olapStatus = 0;
    uint32_t groupInstance = 7;
    uint16_t gridLevel = 1;
    int fills = 0;
    CString viewpointState = u"<view cube=\"Sales\"/>";
    uint16_t fileMajor = 10;
    uint16_t fileMinor = 2;
};

} // namespace instancetest
