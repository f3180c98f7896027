#pragma once
// What a scenario run keeps of the log for its report: the latest lines and, for every distinct
// text, how often it appeared. A long run (a level logs tens of thousands of lines) stays within
// a fixed size, and a `log` condition still finds any text that appeared.
#include <cstddef>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app::scenario {

class LogKeeper {
public:
    static constexpr std::size_t kLines = 5000;   // the latest lines, in full
    static constexpr std::size_t kTexts = 2000;   // distinct texts counted
    static constexpr std::size_t kTextBytes = 400;  // a longer text is counted by its start

    void Add(double t, bool error, bool debug, std::string_view text);
    // Whether a line containing `part` has appeared (among the counted texts or the latest lines).
    bool Seen(std::string_view part) const;

    // [{"t", "error", "text"}] (plus "debug": true for debug lines), oldest first.
    nlohmann::json Lines() const;
    // [{"text", "error", "count"}] in order of first appearance.
    nlohmann::json Counts() const;
    // Lines seen in all, and lines no longer among the latest.
    std::size_t total() const { return total_; }
    std::size_t dropped() const { return total_ - lines_.size(); }
    // Lines whose text arrived after kTexts distinct texts were already counted.
    std::size_t uncounted() const { return uncounted_; }

private:
    struct Line {
        double t;
        bool error, debug;
        std::string text;
    };
    struct Count {
        std::size_t order;
        bool error;
        std::size_t count;
    };
    std::deque<Line> lines_;
    std::unordered_map<std::string, Count> counts_;
    std::size_t total_ = 0, uncounted_ = 0;
};

}  // namespace app::scenario
