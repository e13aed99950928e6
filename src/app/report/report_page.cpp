// One page, top to bottom: the headline figures, the six charts, the milestone and loss tables and
// the pictures taken at the milestones.
#include "app/report/report_page.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>

#include "app/report/play_summary.h"
#include "app/report/svg_chart.h"

namespace app {
namespace {

constexpr const char* kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 24px auto; max-width: 1100px; color: #1d2733; background: #f6f7f9; }
h1 { font-size: 24px; margin: 0 0 4px; } h2 { font-size: 17px; margin: 28px 0 6px; }
.facts { display: flex; flex-wrap: wrap; gap: 10px; margin: 12px 0; }
.fact { background: #fff; border-radius: 8px; padding: 8px 14px; box-shadow: 0 1px 2px #0002; }
.fact b { display: block; font-size: 19px; }
.chart { width: 100%; background: #fff; border-radius: 8px; box-shadow: 0 1px 2px #0002; }
.grid { stroke: #e3e6ea; } .axis { stroke: #8893a0; }
.tick { font-size: 11px; fill: #4b5663; } .label { font-size: 12px; fill: #1d2733; }
table { border-collapse: collapse; background: #fff; box-shadow: 0 1px 2px #0002; }
td, th { padding: 4px 12px; text-align: left; border-bottom: 1px solid #e3e6ea; } td.n { text-align: right; }
.sheet { display: grid; grid-template-columns: repeat(auto-fill, minmax(250px, 1fr)); gap: 10px; }
figure { margin: 0; background: #fff; border-radius: 8px; overflow: hidden; box-shadow: 0 1px 2px #0002; }
figure img { width: 100%; display: block; } figcaption { padding: 4px 8px; font-size: 12px; }
)";

std::string Seconds(const std::optional<double>& time) {
  return time ? fmt::format("{:.1f} s", *time) : "not reached";
}

std::string Fact(const std::string& name, const std::string& value) {
  return fmt::format("<div class=\"fact\">{}<b>{}</b></div>", Escaped(name), Escaped(value));
}

std::string MarkColour(MilestoneKind kind) {
  switch (kind) {
    case MilestoneKind::Purchase:
      return "#d9822b";
    case MilestoneKind::Unlock:
      return "#2f9e44";
    case MilestoneKind::Hire:
      return "#1c7ed6";
    case MilestoneKind::DrillStarted:
    case MilestoneKind::Drilled:
      return "#7048e8";
    case MilestoneKind::ChainComplete:
      return "#c2255c";
    default:
      return "#868e96";
  }
}

std::string BalanceChart(const PlayRecord& record) {
  ChartSeries balance{"balance", "balance", "#1c7ed6", {}};
  for (const PlaySample& sample : record.samples)
    balance.points.push_back({sample.time, double(sample.balance)});
  return LineChart({"game time (s)", "balance"}, {balance});
}

std::string IncomeChart(const PlayRecord& record) {
  std::vector<std::string> labels;
  std::vector<double> values;
  for (std::size_t i = 0; i < record.incomePerMinute.size(); ++i) {
    labels.push_back(std::to_string(i + 1));
    values.push_back(record.incomePerMinute[i]);
  }
  return BarChart({"minute of game time", "cash collected"}, labels, values, "#2f9e44");
}

std::string CarsChart(const PlayRecord& record) {
  static const char* colours[] = {"#d9342b", "#1c7ed6", "#2f9e44", "#f08c00", "#7048e8", "#495057"};
  std::vector<ChartSeries> lines;
  for (std::size_t i = 0; i < record.petrolPumps.size(); ++i) {
    ChartSeries line{"served-" + record.petrolPumps[i], record.petrolPumps[i], colours[i % 6], {}};
    for (const PlaySample& sample : record.samples)
      line.points.push_back({sample.time, double(sample.carsServed[i])});
    lines.push_back(std::move(line));
  }
  return LineChart({"game time (s)", "cars served"}, lines);
}

std::string CansChart(const PlayRecord& record) {
  struct Part {
    const char* id;
    const char* name;
    const char* colour;
    int CanCounts::*count;
  };
  static const Part parts[] = {{"oil-pumps", "at oil pumps", "#f08c00", &CanCounts::atOilPumps},
                               {"carried", "carried", "#1c7ed6", &CanCounts::carried},
                               {"refiner", "at the refiner", "#7048e8", &CanCounts::atRefiner},
                               {"bench", "on the bench", "#2f9e44", &CanCounts::onBench},
                               {"petrol-pumps", "on petrol pumps", "#d9342b", &CanCounts::onPetrolPumps}};
  std::vector<ChartSeries> lines;
  for (const Part& part : parts) {
    ChartSeries line{part.id, part.name, part.colour, {}};
    for (const PlaySample& sample : record.samples)
      line.points.push_back({sample.time, double(sample.cans.*part.count)});
    lines.push_back(std::move(line));
  }
  return LineChart({"game time (s)", "cans"}, lines);
}

std::string TimelineChart(const PlayRecord& record) {
  std::vector<TimelineMark> marks;
  for (const Milestone& milestone : record.milestones)
    if (milestone.kind != MilestoneKind::FirstSale && milestone.kind != MilestoneKind::FirstBundle)
      marks.push_back({milestone.time, milestone.name, MarkColour(milestone.kind)});
  return Timeline("game time (s)", record.seconds, marks);
}

// Per second of game time: the mean and the slowest frame.
std::string FrameTimeChart(const PlayRecord& record, std::string& figures) {
  ChartSeries mean{"frame-mean", "mean per second", "#1c7ed6", {}};
  ChartSeries worst{"frame-max", "slowest per second", "#d9342b", {}};
  const std::vector<float>& ms = record.frameMilliseconds;
  const std::size_t perSecond = 60;
  for (std::size_t start = 0; start < ms.size(); start += perSecond) {
    const std::size_t end = std::min(ms.size(), start + perSecond);
    const double sum = std::accumulate(ms.begin() + long(start), ms.begin() + long(end), 0.0);
    mean.points.push_back({double(start) / perSecond, sum / double(end - start)});
    worst.points.push_back(
        {double(start) / perSecond, *std::max_element(ms.begin() + long(start), ms.begin() + long(end))});
  }
  if (!ms.empty()) {
    std::vector<float> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    figures = fmt::format(
        "{} frames: mean {:.3f} ms, 99th percentile {:.3f} ms, slowest {:.3f} ms (wall clock, "
        "this machine)",
        ms.size(), std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()),
        sorted[sorted.size() * 99 / 100], sorted.back());
  }
  return LineChart({"game time (s)", "logic time per frame (ms)"}, {mean, worst});
}

std::string MilestoneTable(const PlayRecord& record) {
  std::string html = "<table><tr><th>game time</th><th>milestone</th><th>what</th></tr>\n";
  for (const Milestone& milestone : record.milestones)
    html += fmt::format("<tr><td class=\"n\">{:.1f} s</td><td>{}</td><td>{}</td></tr>\n", milestone.time,
                        platform::NameOf(milestone.kind), Escaped(milestone.name));
  if (!record.FirstOf(MilestoneKind::ChainComplete))
    html +=
        "<tr><td class=\"n\">&mdash;</td><td>whole chain done</td><td>not reached in this run</td></tr>\n";
  return html + "</table>\n";
}

std::string LossTable(const PlayLosses& losses) {
  const auto row = [](const std::string& what, int count, const std::string& note) {
    return fmt::format("<tr><td>{}</td><td class=\"n\">{}</td><td>{}</td></tr>\n", what, count, note);
  };
  std::string html = "<table><tr><th>loss</th><th>count</th><th>note</th></tr>\n";
  html += row("bundles never collected: out of reach", losses.bundlesOutOfReach,
              "lying above the worker's reach");
  html += row("bundles never collected: within reach", losses.bundlesNeverCollected,
              "lying for longer than the run's last minute");
  html += row("bundles still on the pile (placed in the last minute)", losses.bundlesLeftFresh, "not a loss");
  html += row("cans thrown in the trash", losses.cansTrashed, "");
  html +=
      row("cans that never reach a slot", losses.cansStranded, "on no station and no carrier for over 3 s");
  html += fmt::format("<tr><th>cash lost</th><th class=\"n\">{}</th><th></th></tr>", losses.cashLost());
  return html + "</table>\n";
}

}  // namespace

std::string ReportPage(const PlayRecord& record, const std::vector<MilestonePicture>& pictures) {
  std::string frameFigures;
  const std::string frameChart = FrameTimeChart(record, frameFigures);
  std::string html = fmt::format(
      "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<title>Oil Site play report</title><style>{}</style></head><body>\n",
      kStyle);
  html += "<h1>Oil Site play report</h1>\n";
  html += fmt::format("<div>{:.0f} s of game time, {}</div>\n", record.seconds,
                      record.autoplay ? fmt::format("played by the autoplayer, seed {}", record.seed)
                                      : std::string("played from an input script"));
  html += "<div class=\"facts\">";
  html += Fact(
      "first purchase",
      Seconds(record.purchases.empty() ? std::nullopt : std::optional<double>(record.purchases[0].time)));
  html += Fact("whole chain done", Seconds(record.FirstOf(MilestoneKind::ChainComplete)));
  html += Fact("first sale", Seconds(record.FirstOf(MilestoneKind::FirstSale)));
  const std::optional<Wait> wait = LongestWait(record);
  html +=
      Fact("longest wait with nothing affordable",
           wait ? fmt::format("{:.0f} s (from {:.0f} s)", wait->seconds, wait->from) : std::string("none"));
  html += Fact("balance at the end", std::to_string(record.balanceFinal));
  html += Fact("cash lost", std::to_string(record.losses.cashLost()));
  html += Fact("cans lost", std::to_string(record.losses.cansLost()));
  html += "</div>\n";
  html += "<h2>Balance over time</h2>\n" + BalanceChart(record);
  html += "<h2>Income per minute</h2>\n" + IncomeChart(record);
  html += "<h2>Cars served per petrol pump</h2>\n" + CarsChart(record);
  html += "<h2>Cans in the system</h2>\n" + CansChart(record);
  html += "<h2>Purchases and unlocks</h2>\n" + TimelineChart(record);
  html += "<h2>Logic time per frame</h2>\n" + frameChart + fmt::format("<p>{}</p>\n", Escaped(frameFigures));
  html += "<h2>Milestones</h2>\n" + MilestoneTable(record);
  html += "<h2>Losses</h2>\n" + LossTable(record.losses);
  if (!pictures.empty()) {
    html += "<h2>At each milestone</h2>\n<div class=\"sheet\">\n";
    for (const MilestonePicture& picture : pictures)
      html += fmt::format(
          "<figure><img src=\"{}\" alt=\"{}\"><figcaption>{:.1f} s: {}</figcaption></figure>\n",
          Escaped(picture.file), Escaped(picture.caption), picture.time, Escaped(picture.caption));
    html += "</div>\n";
  }
  return html + "</body></html>\n";
}

void WriteReport(const std::filesystem::path& dir, const PlayRecord& record,
                 const std::vector<MilestonePicture>& pictures) {
  std::filesystem::create_directories(dir);
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream file(dir / name, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error(fmt::format("cannot write {}", (dir / name).string()));
  };
  write("index.html", ReportPage(record, pictures));
  write("summary.json", SummaryJson(record).dump(2) + "\n");
}

}  // namespace app
