#include "app/report/play_summary.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

namespace app {
namespace {

nlohmann::json TimeOrNull(const std::optional<double>& time) {
  if (!time) return nullptr;
  return std::round(*time * 100.0) / 100.0;
}

std::optional<double> FirstPurchase(const PlayRecord& record) {
  if (record.purchases.empty()) return std::nullopt;
  return record.purchases.front().time;
}

}  // namespace

std::string MilestoneKindName(MilestoneKind kind) {
  switch (kind) {
    case MilestoneKind::FirstSale:
      return "first sale";
    case MilestoneKind::FirstBundle:
      return "first bundle";
    case MilestoneKind::Purchase:
      return "purchase";
    case MilestoneKind::Unlock:
      return "unlock";
    case MilestoneKind::Hire:
      return "hire";
    case MilestoneKind::DrillStarted:
      return "drill started";
    case MilestoneKind::Drilled:
      return "drilled";
    case MilestoneKind::ChainComplete:
      return "whole chain done";
  }
  return "";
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
  for (const Purchase& purchase : record.purchases)
    summary["purchases"].push_back(
        {{"name", purchase.name}, {"time_s", TimeOrNull(purchase.time)}, {"price", purchase.price}});
  summary["milestones"] = nlohmann::json::array();
  for (const Milestone& milestone : record.milestones)
    summary["milestones"].push_back({{"kind", MilestoneKindName(milestone.kind)},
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
    text += fmt::format("{:8.2f} s  {:<16} {}\n", milestone.time, MilestoneKindName(milestone.kind),
                        milestone.name);
  const auto first = FirstPurchase(record);
  const auto chain = record.FirstOf(MilestoneKind::ChainComplete);
  text +=
      fmt::format("first purchase: {}; whole chain: {}\n", first ? fmt::format("{:.2f} s", *first) : "none",
                  chain ? fmt::format("{:.2f} s", *chain) : "not reached");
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
