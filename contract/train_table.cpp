#include "contract/train_table.h"

#include <algorithm>

namespace contract {

namespace {
std::vector<TrainFacts>& table() {
    static std::vector<TrainFacts> t;
    return t;
}
}  // namespace

void TrainTable::Install(std::vector<TrainFacts> trains) { table() = std::move(trains); }

int TrainTable::Count() { return static_cast<int>(table().size()); }

bool TrainTable::Has(int number) { return number >= 1 && number <= Count(); }

const TrainFacts& TrainTable::Get(int number) {
    static const TrainFacts none{};
    if (table().empty()) return none;
    return table()[static_cast<size_t>(std::clamp(number, 1, Count()) - 1)];
}

const std::vector<TrainFacts>& TrainTable::All() { return table(); }

}  // namespace contract
