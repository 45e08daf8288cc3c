/*
 * Gives tests of the report document parameter sets, view states and a host that run without real
 * viewers or data sources. A TestHost moves each set out of an adopted list into its controller,
 * and TestViewState::make wraps a set in a view state that owns it. TestParameterSet's two loaders
 * build sets for the document in the static loadDocument. ScopedParameterSetServices registers
 * these loaders and the maker through static setters, so a test keeps one alive for as long as it
 * loads or adopts sets.
 */
#pragma once
// Stand-ins for what the viewers and the data sources give the report
// document: a parameter set with a small record of its own, a view state
// with settable tests, and a host that hands adopted sets to a controller.
#include "foundation/object/CSArchive.h"
#include "foundation/document/CSDoc.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSReportParametersList.h"
#include "report/document/RDReportParametersStream.h"
#include "report/datasources/ReportParameterSet.h"
#include "report/views/VSViewStateController.h"

#include <memory>
#include <set>

namespace reporttest {

// Record 59: the id, the name and, since a later version, the flag word.
class TestParameterSet : public ReportParameterSet {
public:
    static constexpr uint16_t Tag = 59;

    TestParameterSet(CSDoc* document, uint16_t id, const CString& name, uint16_t flags = 0)
        : document(document), id(id), name(name), flags(flags)
    {
    }

    CSDoc* getDocument() const override { return document; }
    uint16_t getId() const override { return id; }
    void setId(uint16_t value) override { id = value; }
    bool isMarkedNotToBeSaved() const override { return notToBeSaved; }

    BOOL isEqual(const CSObject* other) const override
    {
        // dynamic_cast gives null for a null pointer and for an object of another type, so both
        // compare unequal. The document and notToBeSaved are left out of the comparison, so a set
        // read into another document still equals the one it was written from.
        const auto* set = dynamic_cast<const TestParameterSet*>(other);
        return set && set->id == id && set->name == name && set->flags == flags;
    }

    uint32_t store(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(Tag, 0x700, 2))
            return status;
        // Id, name and flags go out in this order, and load must read them in the same one.
        if (uint32_t status = archive.writeWord(id))
            return status;
        if (uint32_t status = archive.writeString(name))
            return status;
        if (uint32_t status = archive.writeWord(flags))
            return status;
        return archive.endRecord();
    }

    // Sets read back belong to the document the loader is pointed at.
    static inline CSDoc* loadDocument = nullptr;

    // Hands the new set to the caller, who then owns it. The out pointer is written only after the
    // whole record was read; on an earlier return the unique_ptr deletes the half-read set and out
    // keeps its value.
    static uint32_t load(CSRecordArchive& archive, ReportParameterSet*& out)
    {
        uint16_t version = 0x700;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(Tag, version, RDReportParametersStream::EndTag, length))
            return status;
        auto set = std::make_unique<TestParameterSet>(loadDocument, 0, CString());
        if (uint32_t status = archive.readWord(set->id))
            return status;
        if (uint32_t status = archive.readString(set->name))
            return status;
        // The flag word is optional. A record that ends after the name leaves flags at the 0 the
        // constructor gave it, while a read without this test would ask for a word that the record
        // does not hold.
        if (archive.bytesLeftInRecord() > 0) {
            if (uint32_t status = archive.readWord(set->flags))
                return status;
        }
        if (uint32_t status = archive.endRecordRead())
            return status;
        out = set.release();
        return 0;
    }

    // The older form is just the id and the name, without a record around them, so the flags stay
    // 0. Ownership passes to the caller as in load.
    static uint32_t loadLegacy(CSArchive& archive, ReportParameterSet*& out)
    {
        auto set = std::make_unique<TestParameterSet>(loadDocument, 0, CString());
        if (uint32_t status = archive.readWordSafe(set->id))
            return status;
        if (uint32_t status = archive.readStringSafe(set->name))
            return status;
        out = set.release();
        return 0;
    }

    // Borrowed, the set does not delete it.
    CSDoc* document;
    uint16_t id;
    CString name;
    uint16_t flags;
    bool notToBeSaved = false;
};

class TestViewState : public VSViewState {
public:
    // Takes ownership of the set, which is deleted together with the state.
    TestViewState(CSDoc* document, ReportParameterSet* set) : document(document), set(set) {}

    CSDoc* getDocument() const override { return document; }
    ReportParameterSet* getReportParameters() const override { return set.get(); }
    bool isComplete() const override { return complete; }
    bool hasData() const override { return data; }
    // Counts the call even when viewAttaches is false, so a test can check that a failing attempt
    // was made.
    bool ensureDataSource() override
    {
        ++ensureDataSourceCalls;
        return viewAttaches;
    }
    bool isInUse() const override { return inUse; }
    bool isHeldByPageGenerator() const override { return heldByPageGenerator; }
    bool isRequestView() const override { return requestView; }
    bool hasPendingChanges() const override { return pending; }

    // Needs a set that is not null, since its document is asked for. The result is marked
    // complete, while a state made directly by the constructor starts incomplete.
    static VSViewState* make(ReportParameterSet* set)
    {
        auto* state = new TestViewState(set->getDocument(), set);
        state->complete = true;
        return state;
    }

    CSDoc* document;
    std::unique_ptr<ReportParameterSet> set;
    bool complete = false;
    bool data = false;
    bool viewAttaches = true;
    bool inUse = false;
    bool heldByPageGenerator = false;
    bool requestView = false;
    bool pending = false;
    int ensureDataSourceCalls = 0;
};

// Installs the doubles' loaders and view-state maker for one test.
class ScopedParameterSetServices {
public:
    explicit ScopedParameterSetServices(CSDoc* document)
    {
        TestParameterSet::loadDocument = document;
        ReportParameterSet::setLoaders(&TestParameterSet::load, &TestParameterSet::loadLegacy);
        VSViewStateController::setViewStateMaker(&TestViewState::make);
    }
    // Puts back null and not the former values, so two of these objects must not overlap: the end
    // of one clears the services for both.
    ~ScopedParameterSetServices()
    {
        TestParameterSet::loadDocument = nullptr;
        ReportParameterSet::setLoaders(nullptr, nullptr);
        VSViewStateController::setViewStateMaker(nullptr);
    }
    // A copy would clear the services in its destructor while the first object still counts on
    // them.
    ScopedParameterSetServices(const ScopedParameterSetServices&) = delete;
    ScopedParameterSetServices& operator=(const ScopedParameterSetServices&) = delete;
};

// Adopts into its own controller, created on first need, as the top-level
// document does.
class TestHost : public RDReportParametersHost {
public:
    VSViewStateController* findViewStateController() override { return controller.get(); }
    bool keepsSeparateData(const VSViewState& state) override
    {
        return separateDataStates.count(&state) != 0;
    }
    uint32_t adoptParameterSets(DSReportParametersList& sets) override
    {
        if (!controller)
            controller = std::make_unique<VSViewStateController>();
        for (int32_t i = 0; i < sets.getSize(); ++i) {
            ReportParameterSet* set = sets.getSet(i);
            // The entry is cleared before the controller gets the set, so the list and the
            // controller do not both refer to it. If the second of three sets fails, the first two
            // entries are null and the third is still in the list.
            sets.setAt(i, nullptr);
            if (uint32_t status = controller->addReportParameters(set))
                return status;
        }
        return 0;
    }
    uint32_t prepareDataSourcesForSave() override
    {
        ++prepareCalls;
        // A status of 0 is success and goes back without a report; another value set by the test
        // passes through ReportError.
        return prepareStatus ? ReportError(prepareStatus) : 0;
    }

    // The new state starts with the defaults of TestViewState, so it is incomplete and without
    // data until the test sets its fields.
    TestViewState* addState(CSDoc* document, uint16_t id, const CString& name)
    {
        if (!controller)
            controller = std::make_unique<VSViewStateController>();
        auto* state = new TestViewState(document, new TestParameterSet(document, id, name));
        EXPECT_TRUE(controller->addViewState(state));
        controller->noteId(id);
        return state;
    }

    std::unique_ptr<VSViewStateController> controller;
    // Holds the states by address and does not own them.
    std::set<const VSViewState*> separateDataStates;
    uint32_t prepareStatus = 0;
    int prepareCalls = 0;
};

} // namespace reporttest
