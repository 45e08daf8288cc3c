#pragma once
// Our code and the peer a user would pick instead, timed so that the ratio
// can be trusted: the two sides run in turn, round after round, ours first
// in even rounds and the peer first in odd ones, so that a change in the
// machine's load or a warm cache falls on both alike; each side returns what
// it produced and a round whose two results differ ends the run, so that a
// side that does less work cannot look faster; and each side's median and
// spread (the 10th to the 90th percentile) over the rounds are printed with
// the ratio of the medians and the spread of the rounds' own ratios.
//
// With SIDEBYSIDE_CLOCK=cpu in the environment the stopwatches count the
// thread's processor time (user and system) instead of wall time, which a
// loaded machine disturbs less: time the thread spends waiting for the
// processor is not counted, and the sides' system calls still are.
//
// A side is called with a Stopwatch that is running; one that must set
// something up first calls restart() after it, and one that must not be
// timed tearing down calls stop() before it (and resume() after what is
// left out, such as reading its result). A side whose work runs in another
// process hands in the time that process took (take()), which the parent's
// clock does not see. Both sides of a case are timed by the same rule: what
// one side's destruction costs is timed on the other side too.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sidebyside {

using Clock = std::chrono::steady_clock;

// Whether the stopwatches count processor time (SIDEBYSIDE_CLOCK=cpu).
inline bool countsProcessorTime()
{
    static const bool cpu = [] {
        const char* clock = std::getenv("SIDEBYSIDE_CLOCK");
        return clock && std::string(clock) == "cpu";
    }();
    return cpu;
}

// Now on the stopwatches' clock.
inline Clock::duration clockNow()
{
    if (countsProcessorTime()) {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
    return Clock::now().time_since_epoch();
}

class Stopwatch {
public:
    Stopwatch() { restart(); }

    // Starts again from now, forgetting the time so far.
    void restart()
    {
        elapsed_ = Clock::duration::zero();
        start_ = clockNow();
        running_ = true;
    }

    void stop()
    {
        if (running_)
            elapsed_ += clockNow() - start_;
        running_ = false;
    }

    // Starts again from now, keeping the time so far.
    void resume()
    {
        if (!running_)
            start_ = clockNow();
        running_ = true;
    }

    // Stops with `seconds` as the whole time, measured by the side itself.
    void take(double seconds)
    {
        elapsed_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        running_ = false;
    }

    double seconds() const { return std::chrono::duration<double>(elapsed_).count(); }

private:
    Clock::duration start_{};
    Clock::duration elapsed_{};
    bool running_ = false;
};

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// A case: its name in the table, how many rounds it runs, how many items
// one run handles (the table shows the time per item when that is not 1)
// and whether an untimed round of each side comes first (one whose run
// takes minutes and whose files are in the page cache already may leave it
// out).
struct Case {
    std::string name;
    int rounds = 20;
    double items = 1;
    bool warmUp = true;
};

class Comparison {
public:
    Comparison(std::string title, std::string ours, std::string peer)
        : title_(std::move(title)), ours_(std::move(ours)), peer_(std::move(peer))
    {
    }

    Comparison(const Comparison&) = delete;
    Comparison& operator=(const Comparison&) = delete;

    // Runs one untimed round of each side (unless the case leaves it out),
    // then `spec.rounds` rounds in turn. `ours` and `peer` take a
    // Stopwatch& and return their result, compared with ==.
    template <class Ours, class Peer>
    void run(const Case& spec, Ours&& ours, Peer&& peer)
    {
        Samples samples{spec.name, spec.items, {}, {}};
        if (spec.warmUp)
            check(spec.name, -1, timed(ours).second, timed(peer).second);
        for (int round = 0; round < spec.rounds; ++round) {
            std::optional<decltype(timed(ours))> oursRun;
            std::optional<decltype(timed(peer))> peerRun;
            if (round % 2 == 0) {
                oursRun = timed(ours);
                peerRun = timed(peer);
            } else {
                peerRun = timed(peer);
                oursRun = timed(ours);
            }
            check(spec.name, round, oursRun->second, peerRun->second);
            samples.ours.push_back(oursRun->first);
            samples.peer.push_back(peerRun->first);
        }
        cases_.push_back(std::move(samples));
    }

    // The table of every case so far and a one-line summary of the ratios
    // ("SUMMARY title: case ratio; ...") that scripts can collect.
    void print() const
    {
        std::printf("\n%s: median %s%s over the rounds (10th-90th percentile), the sides in turn\n", title_.c_str(),
            countsProcessorTime() ? "processor time" : "time", anyPerItem() ? " (per item where a case has items)" : "");
        std::printf("  %-34s %26s %26s %8s %15s\n", "case", ours_.c_str(), peer_.c_str(), "ratio", "rounds' ratios");
        std::string summary;
        for (const Samples& samples : cases_) {
            const double ours = percentile(samples.ours, 0.5);
            const double peer = percentile(samples.peer, 0.5);
            const double ratio = peer > 0 ? ours / peer : 0;
            std::vector<double> ratios;
            for (size_t round = 0; round < samples.ours.size(); ++round)
                ratios.push_back(samples.peer[round] > 0 ? samples.ours[round] / samples.peer[round] : 0);
            std::printf("  %-34s %26s %26s %8.3f %7.3f-%-7.3f\n", samples.name.c_str(),
                timeWithSpread(samples.ours, samples.items).c_str(), timeWithSpread(samples.peer, samples.items).c_str(),
                ratio, percentile(ratios, 0.1), percentile(ratios, 0.9));
            char part[160];
            std::snprintf(part, sizeof part, "%s%s %.3f", summary.empty() ? "" : "; ", samples.name.c_str(), ratio);
            summary += part;
        }
        std::printf("SUMMARY %s (ratio %s / %s): %s\n", title_.c_str(), ours_.c_str(), peer_.c_str(), summary.c_str());
        std::fflush(stdout);
    }

    // Each side's seconds in every timed round of a case.
    struct Samples {
        std::string name;
        double items;
        std::vector<double> ours;
        std::vector<double> peer;
    };

    // The cases so far, in the order they ran, for a bench that prints its
    // own table.
    const std::vector<Samples>& cases() const { return cases_; }

    // "median unit (10th-90th percentile)" of `seconds`, per item.
    static std::string timeWithSpread(const std::vector<double>& seconds, double items)
    {
        const double median = percentile(seconds, 0.5) / items;
        const double low = percentile(seconds, 0.1) / items;
        const double high = percentile(seconds, 0.9) / items;
        const char* unit = "s";
        double scale = 1;
        if (median < 1e-6) {
            unit = "ns";
            scale = 1e9;
        } else if (median < 1e-3) {
            unit = "us";
            scale = 1e6;
        } else if (median < 1) {
            unit = "ms";
            scale = 1e3;
        }
        char text[96];
        std::snprintf(text, sizeof text, "%.3g %s (%.3g-%.3g)", median * scale, unit, low * scale, high * scale);
        return text;
    }

private:
    template <class Side>
    static auto timed(Side& side)
    {
        Stopwatch watch;
        auto result = side(watch);
        watch.stop();
        return std::make_pair(watch.seconds(), std::move(result));
    }

    template <class OursResult, class PeerResult>
    void check(const std::string& name, int round, const OursResult& ours, const PeerResult& peer) const
    {
        if (ours == peer)
            return;
        const std::string when = round < 0 ? "the warm-up round" : "round " + std::to_string(round + 1);
        std::fprintf(stderr, "%s: case %s: %s and %s produced different results in %s\n", title_.c_str(),
            name.c_str(), ours_.c_str(), peer_.c_str(), when.c_str());
        std::exit(1);
    }

    bool anyPerItem() const
    {
        return std::any_of(cases_.begin(), cases_.end(), [](const Samples& samples) { return samples.items != 1; });
    }

    std::string title_;
    std::string ours_;
    std::string peer_;
    std::vector<Samples> cases_;
};

} // namespace sidebyside
