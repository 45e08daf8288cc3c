#pragma once
// What the report state's check for changes asks of the data source that
// runs it, and tells it.
class DSCheckCaller {
public:
    virtual ~DSCheckCaller() = default;
    // The formula values must be computed again whatever the check finds.
    virtual bool mustRecomputeFormulas() const = 0;
    // The saved data came from another platform: the changes that matter
    // only there are to be applied.
    virtual bool asksForPlatformChange() const = 0;
    // Told when those changes make the formula values be computed again.
    virtual void recomputeValues() = 0;
};
