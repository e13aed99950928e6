// The record's headline figures: as JSON for scripts (summary.json) and as lines for a person.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/report/play_record.h"

namespace app {

std::string MilestoneKindName(MilestoneKind kind);

// first_purchase_s, chain_complete_s (null when not reached), balance_final, income_per_min,
// cash_lost, cans_lost, purchases (name, time_s, price) and the milestones and losses in detail.
nlohmann::json SummaryJson(const PlayRecord& record);

// What happened, in a few lines.
std::string SummaryText(const PlayRecord& record);

}  // namespace app
