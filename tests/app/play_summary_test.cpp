// The summary's waiting and payoff figures, read from small hand-made records.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/report/play_summary.h"

namespace {

struct SummaryMoment {
  double time;
  std::int32_t balance;
  std::optional<std::int32_t> cheapest;
  std::int32_t collected = 0;
  int served = 0;  // cars that have paid so far, at one petrol pump
};

app::PlayRecord RecordOf(const std::vector<SummaryMoment>& moments,
                         const std::vector<double>& purchases = {}) {
  app::PlayRecord record;
  for (const SummaryMoment& moment : moments) {
    app::PlaySample sample;
    sample.time = moment.time;
    sample.balance = moment.balance;
    sample.cheapestOffer = moment.cheapest;
    sample.collected = moment.collected;
    sample.carsServed = {moment.served};
    record.samples.push_back(sample);
  }
  for (const double time : purchases) record.purchases.push_back({time, "pad", 100});
  record.losses.bundleValue = 10;
  record.seconds = moments.empty() ? 0.0 : moments.back().time;
  return record;
}

TEST(PlaySummary, TheLongestWaitIsTheLongestStretchWithNothingAffordable) {
  // Short of 500 from 1 s to 3 s, affordable at 3 s; short again from 4 s to 8 s.
  const app::PlayRecord record = RecordOf({{0, 600, 500},
                                           {1, 400, 500},
                                           {2, 450, 500},
                                           {3, 500, 500},
                                           {4, 100, 500},
                                           {5, 200, 500},
                                           {6, 300, 500},
                                           {7, 400, 500},
                                           {8, 500, 500}});
  const std::optional<app::Wait> wait = app::LongestWait(record);
  ASSERT_TRUE(wait);
  EXPECT_DOUBLE_EQ(wait->from, 4.0);
  EXPECT_DOUBLE_EQ(wait->seconds, 4.0);
  EXPECT_EQ(app::SummaryJson(record)["longest_wait_s"], 4.0);
  EXPECT_NE(app::SummaryText(record).find("longest wait with nothing affordable: 4 s (from 4 s)"),
            std::string::npos);
}

TEST(PlaySummary, APurchaseEndsAWaitAndNothingLeftToBuyIsNoWait) {
  struct Case {
    const char* what;
    std::vector<SummaryMoment> moments;
    std::vector<double> purchases;
    double longest;
  };
  const std::vector<Case> cases{
      {"a purchase (paid in part before) splits the stretch",
       {{0, 0, 300}, {1, 100, 300}, {2, 0, 300}, {3, 100, 300}, {4, 200, 300}},
       {1.5},
       2.5},
      {"everything bought: nothing to wait for",
       {{0, 0, 300}, {1, 0, std::nullopt}, {9, 0, std::nullopt}},
       {},
       1.0},
      {"a wait still going at the end counts to the end",
       {{0, 900, 100}, {1, 0, 300}, {5, 200, 300}},
       {},
       4.0},
      {"a drill site on offer costs nothing", {{0, -50, 0}, {6, -50, 0}}, {}, 0.0},
  };
  for (const Case& test : cases) {
    const std::optional<app::Wait> wait = app::LongestWait(RecordOf(test.moments, test.purchases));
    EXPECT_DOUBLE_EQ(wait ? wait->seconds : 0.0, test.longest) << test.what;
  }
}

TEST(PlaySummary, EachPurchaseShowsTheIncomeOfTheThreeMinutesEitherSide) {
  // Cars pay 100 a minute for the first 200 s, then 400 a minute.
  std::vector<SummaryMoment> moments;
  for (int second = 0; second <= 500; ++second) {
    const double paid =
        second <= 200 ? second * 100.0 / 60.0 : 200 * 100.0 / 60.0 + (second - 200) * 400.0 / 60.0;
    moments.push_back({static_cast<double>(second), 0, 100, 0, static_cast<int>(paid / 10.0 + 0.5)});
  }
  const app::PlayRecord record = RecordOf(moments, {200.0, 300.0, 470.0});
  const app::IncomeAround first = app::IncomeAroundTime(record, 200.0);
  EXPECT_NEAR(first.before, 100.0, 1.0);
  EXPECT_NEAR(first.after, 400.0, 1.0);
  // 80 s at 100 a minute and 100 s at 400 a minute.
  EXPECT_NEAR(app::IncomeAroundTime(record, 300.0).before, (80 * 100.0 + 100 * 400.0) / 180.0, 1.0);
  // Near the run's end the window is what is left of it.
  EXPECT_NEAR(app::IncomeAroundTime(record, 470.0).after, 400.0, 1.0);
  const nlohmann::json purchases = app::SummaryJson(record)["purchases"];
  ASSERT_EQ(purchases.size(), 3u);
  EXPECT_NEAR(purchases[0]["income_per_min_before"].get<double>(), 100.0, 1.0);
  EXPECT_NEAR(purchases[0]["income_per_min_after"].get<double>(), 400.0, 1.0);
}

TEST(PlaySummary, IncomeIsWhatCarsPayNotWhenThePileIsCollected) {
  // Cars pay a bundle every 2 s (300 a minute) all along; the worker empties the pile every 100 s,
  // the last time just before the purchase at 400 s, and leaves it lying for the 180 s after it.
  std::vector<SummaryMoment> moments;
  std::int32_t collected = 0;
  for (int second = 0; second <= 800; ++second) {
    const int served = second / 2;
    if (second % 100 == 0 && second <= 400) collected = served * 10;
    moments.push_back({static_cast<double>(second), 0, 100, collected, served});
  }
  const app::IncomeAround income = app::IncomeAroundTime(RecordOf(moments, {400.0}), 400.0);
  EXPECT_NEAR(income.before, 300.0, 1.0);
  EXPECT_NEAR(income.after, 300.0, 1.0);
}

}  // namespace
