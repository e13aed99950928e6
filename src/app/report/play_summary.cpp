#include "app/report/play_summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

namespace app {
namespace {

double Round2(double value) {
  return std::round(value * 100.0) / 100.0;
}

nlohmann::json TimeOrNull(const std::optional<double>& time) {
  if (!time) return nullptr;
  return Round2(*time);
}

std::optional<double> FirstPurchase(const PlayRecord& record) {
  if (record.purchases.empty()) return std::nullopt;
  return record.purchases.front().time;
}

// Something free (a drill site) is affordable whatever the balance.
bool Waiting(const PlaySample& sample) {
  return sample.cheapestOffer && *sample.cheapestOffer > 0 && sample.balance < *sample.cheapestOffer;
}

// The cash that cars had paid onto the pile by the last sample at or before `time`.
std::int64_t PaidBy(const PlayRecord& record, double time) {
  const PlaySample* last = nullptr;
  for (const PlaySample& sample : record.samples) {
    if (sample.time > time + 1e-6) break;
    last = &sample;
  }
  if (!last) return 0;
  const std::int64_t served =
      std::accumulate(last->carsServed.begin(), last->carsServed.end(), std::int64_t{0});
  return served * record.losses.bundleValue;
}

}  // namespace

std::optional<Wait> LongestWait(const PlayRecord& record) {
  std::optional<Wait> longest;
  bool waiting = false;
  double since = 0.0;
  auto purchase = record.purchases.begin();
  const auto close = [&](double at) {
    if (waiting && (!longest || at - since > longest->seconds)) longest = Wait{since, at - since};
    waiting = false;
  };
  const auto open = [&](double at) {
    if (!waiting) since = at;
    waiting = true;
  };
  for (const PlaySample& sample : record.samples) {
    for (; purchase != record.purchases.end() && purchase->time <= sample.time; ++purchase) {
      close(purchase->time);
      // A purchase that leaves nothing affordable starts the next wait at once.
      if (Waiting(sample)) open(purchase->time);
    }
    if (Waiting(sample))
      open(sample.time);
    else
      close(sample.time);
  }
  if (!record.samples.empty()) close(record.samples.back().time);
  return longest;
}

IncomeAround IncomeAroundTime(const PlayRecord& record, double time) {
  if (record.samples.empty()) return {};
  const double start = std::max(record.samples.front().time, time - kPayoffWindowSeconds);
  const double end = std::min(record.samples.back().time, time + kPayoffWindowSeconds);
  const auto perMinute = [&](double from, double to) {
    return to - from < 1.0
               ? 0.0
               : static_cast<double>(PaidBy(record, to) - PaidBy(record, from)) * 60.0 / (to - from);
  };
  return {perMinute(start, time), perMinute(time, end)};
}

nlohmann::json SummaryJson(const PlayRecord& record) {
  nlohmann::json summary;
  summary["seconds"] = record.seconds;
  summary["autoplay"] = record.autoplay;
  if (record.autoplay) summary["seed"] = record.seed;
  summary["first_purchase_s"] = TimeOrNull(FirstPurchase(record));
  summary["chain_complete_s"] = TimeOrNull(record.FirstOf(MilestoneKind::ChainComplete));
  summary["first_sale_s"] = TimeOrNull(record.FirstOf(MilestoneKind::FirstSale));
  summary["first_bundle_s"] = TimeOrNull(record.FirstOf(MilestoneKind::FirstBundle));
  const std::optional<Wait> wait = LongestWait(record);
  summary["longest_wait_s"] = wait ? Round2(wait->seconds) : 0.0;
  summary["longest_wait_from_s"] = TimeOrNull(wait ? std::optional<double>(wait->from) : std::nullopt);
  summary["balance_final"] = record.balanceFinal;
  summary["income_per_min"] = record.incomePerMinute;
  summary["cash_lost"] = record.losses.cashLost();
  summary["cans_lost"] = record.losses.cansLost();
  summary["losses"] = {{"bundles_out_of_reach", record.losses.bundlesOutOfReach},
                       {"bundles_never_collected", record.losses.bundlesNeverCollected},
                       {"bundles_left_fresh", record.losses.bundlesLeftFresh},
                       {"cans_trashed", record.losses.cansTrashed},
                       {"cans_stranded", record.losses.cansStranded}};
  summary["purchases"] = nlohmann::json::array();
  for (const Purchase& purchase : record.purchases) {
    const IncomeAround income = IncomeAroundTime(record, purchase.time);
    summary["purchases"].push_back({{"name", purchase.name},
                                    {"time_s", TimeOrNull(purchase.time)},
                                    {"price", purchase.price},
                                    {"income_per_min_before", Round2(income.before)},
                                    {"income_per_min_after", Round2(income.after)}});
  }
  summary["milestones"] = nlohmann::json::array();
  for (const Milestone& milestone : record.milestones)
    summary["milestones"].push_back({{"kind", platform::NameOf(milestone.kind)},
                                     {"name", milestone.name},
                                     {"time_s", TimeOrNull(milestone.time)}});
  nlohmann::json served = nlohmann::json::object();
  if (!record.samples.empty())
    for (std::size_t i = 0; i < record.petrolPumps.size(); ++i)
      served[record.petrolPumps[i]] = record.samples.back().carsServed[i];
  summary["cars_served"] = served;
  if (record.progress)
    summary["progress"] = {{"zones_open", record.progress->zonesOpen},
                           {"hired", record.progress->hired},
                           {"upgrades", record.progress->upgrades},
                           {"drilled", record.progress->drilled}};
  return summary;
}

std::string SummaryText(const PlayRecord& record) {
  std::string text;
  for (const Milestone& milestone : record.milestones)
    text += fmt::format("{:8.2f} s  {:<16} {}\n", milestone.time, platform::NameOf(milestone.kind),
                        milestone.name);
  const auto first = FirstPurchase(record);
  const auto chain = record.FirstOf(MilestoneKind::ChainComplete);
  text +=
      fmt::format("first purchase: {}; whole chain: {}\n", first ? fmt::format("{:.2f} s", *first) : "none",
                  chain ? fmt::format("{:.2f} s", *chain) : "not reached");
  if (const std::optional<Wait> wait = LongestWait(record))
    text += fmt::format("longest wait with nothing affordable: {:.0f} s (from {:.0f} s)\n", wait->seconds,
                        wait->from);
  else
    text += "longest wait with nothing affordable: none\n";
  std::string minutes;
  for (const std::int32_t income : record.incomePerMinute) minutes += fmt::format(" {}", income);
  text += fmt::format("income per minute:{}\n", minutes);
  int sold = 0;
  if (!record.samples.empty())
    sold =
        std::accumulate(record.samples.back().carsServed.begin(), record.samples.back().carsServed.end(), 0);
  text += fmt::format("cars served: {}; balance at the end: {}\n", sold, record.balanceFinal);
  const PlayLosses& losses = record.losses;
  text += fmt::format(
      "lost: {} cash ({} bundles out of reach, {} never collected), {} cans ({} in the trash, {} stranded)\n",
      losses.cashLost(), losses.bundlesOutOfReach, losses.bundlesNeverCollected, losses.cansLost(),
      losses.cansTrashed, losses.cansStranded);
  if (const auto& kept = record.progress)
    text += fmt::format("progress: {} zones open, {} hired, {} upgrades, {} drilled\n", kept->zonesOpen,
                        kept->hired, kept->upgrades, kept->drilled);
  return text;
}

}  // namespace app
