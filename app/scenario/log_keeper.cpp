#include "app/scenario/log_keeper.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace app::scenario {

void LogKeeper::Add(double t, bool error, bool debug, std::string_view text) {
    ++total_;
    if (lines_.size() == kLines) lines_.pop_front();
    lines_.push_back({t, error, debug, std::string(text)});

    std::string key(text.substr(0, kTextBytes));
    auto it = counts_.find(key);
    if (it != counts_.end()) {
        ++it->second.count;
        it->second.error = it->second.error || error;
    } else if (counts_.size() < kTexts) {
        counts_.emplace(std::move(key), Count{counts_.size(), error, 1});
    } else {
        ++uncounted_;
    }
}

bool LogKeeper::Seen(std::string_view part) const {
    for (const auto& [text, count] : counts_)
        if (text.find(part) != std::string::npos) return true;
    return std::ranges::any_of(lines_, [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

nlohmann::json LogKeeper::Lines() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Line& l : lines_) {
        nlohmann::json line = {{"t", l.t}, {"error", l.error}, {"text", l.text}};
        if (l.debug) line["debug"] = true;
        out.push_back(std::move(line));
    }
    return out;
}

nlohmann::json LogKeeper::Counts() const {
    std::vector<const std::pair<const std::string, Count>*> ordered;
    ordered.reserve(counts_.size());
    for (const auto& entry : counts_) ordered.push_back(&entry);
    std::ranges::sort(ordered, {}, [](const auto* e) { return e->second.order; });
    nlohmann::json out = nlohmann::json::array();
    for (const auto* e : ordered) out.push_back({{"text", e->first}, {"error", e->second.error}, {"count", e->second.count}});
    return out;
}

}  // namespace app::scenario
