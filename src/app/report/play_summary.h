// The record's headline figures: as JSON for scripts (summary.json) and as lines for a person.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/report/play_record.h"

namespace app {

// A wait: a stretch of game time in which no purchase was made and nothing on offer that does
// something was affordable (the balance stood below the least still to pay for any of it). Read from
// the once-a-second samples, it ends at the first sample that can afford something, at a purchase or
// at the run's end; once everything is bought there is nothing to wait for.
struct Wait {
  double from = 0.0;
  double seconds = 0.0;
};
std::optional<Wait> LongestWait(const PlayRecord& record);

// Cash paid by cars per minute in the three minutes before and after `time` (fewer at the run's ends).
// Income is earned when a car pays; when the worker walks over the pile is his errand's timing, and
// a purchase comes just after he has collected what pays for it, so counting collections would lend
// the minutes before a purchase the bundles that lay on the pile when they began, and take from the
// minutes after it those still lying there when they end.
struct IncomeAround {
  double before = 0.0;
  double after = 0.0;
};
IncomeAround IncomeAroundTime(const PlayRecord& record, double time);
inline constexpr double kPayoffWindowSeconds = 180.0;

// first_purchase_s, chain_complete_s (null when not reached), longest_wait_s (0 when there was none)
// and longest_wait_from_s, balance_final, income_per_min, cash_lost, cans_lost, purchases (name,
// time_s, price, income_per_min_before and _after: paid by cars, over the three minutes each side) and the
// milestones and losses in detail.
nlohmann::json SummaryJson(const PlayRecord& record);

// What happened, in a few lines.
std::string SummaryText(const PlayRecord& record);

}  // namespace app
