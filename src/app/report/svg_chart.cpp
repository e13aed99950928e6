// Charts are laid out on a fixed canvas of 760 x 260 units that the page scales to its width.
#include "app/report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace app {
namespace {

constexpr double kWidth = 760.0;
constexpr double kHeight = 260.0;
constexpr double kLeft = 64.0;
constexpr double kRight = 16.0;
constexpr double kTop = 28.0;
constexpr double kBottom = 40.0;

// A round step that splits `range` into about `count` parts: 1, 2 or 5 times a power of ten.
double NiceStep(double range, int count) {
  if (!(range > 0.0)) return 1.0;
  const double raw = range / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10.0 * power;
}

struct Frame {
  double xMin, xMax, yMin, yMax;

  double X(double x) const {
    return kLeft + (x - xMin) / std::max(xMax - xMin, 1e-9) * (kWidth - kLeft - kRight);
  }
  double Y(double y) const {
    return kHeight - kBottom - (y - yMin) / std::max(yMax - yMin, 1e-9) * (kHeight - kTop - kBottom);
  }
};

std::string Number(double value) {
  if (std::abs(value - std::round(value)) < 1e-9)
    return fmt::format("{}", static_cast<long long>(std::round(value)));
  return fmt::format("{:.2f}", value);
}

std::string Open() {
  return fmt::format("<svg viewBox=\"0 0 {} {}\" xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\">\n",
                     kWidth, kHeight);
}

// Grid lines and tick labels of both axes, with their titles.
std::string Axes(const Frame& frame, const ChartAxes& axes, bool xTicks) {
  std::string svg;
  const double yStep = NiceStep(frame.yMax - frame.yMin, 5);
  for (double y = std::ceil(frame.yMin / yStep) * yStep; y <= frame.yMax + 1e-9; y += yStep) {
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" class=\"grid\"/>",
                       kLeft, frame.Y(y), kWidth - kRight, frame.Y(y));
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"end\">{}</text>\n",
                       kLeft - 6, frame.Y(y) + 4, Number(y));
  }
  if (xTicks) {
    const double xStep = NiceStep(frame.xMax - frame.xMin, 8);
    for (double x = std::ceil(frame.xMin / xStep) * xStep; x <= frame.xMax + 1e-9; x += xStep)
      svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"middle\">{}</text>\n",
                         frame.X(x), kHeight - kBottom + 16, Number(x));
  }
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" class=\"axis\"/>", kLeft,
                     kHeight - kBottom, kWidth - kRight);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"label\" text-anchor=\"middle\">{}</text>\n",
                     (kLeft + kWidth - kRight) / 2, kHeight - 6, Escaped(axes.xLabel));
  svg += fmt::format(
      "<text x=\"14\" y=\"{:.1f}\" class=\"label\" text-anchor=\"middle\" "
      "transform=\"rotate(-90 14 {:.1f})\">{}</text>\n",
      (kTop + kHeight - kBottom) / 2, (kTop + kHeight - kBottom) / 2, Escaped(axes.yLabel));
  return svg;
}

}  // namespace

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string LineChart(const ChartAxes& axes, const std::vector<ChartSeries>& series) {
  Frame frame{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), 0.0, 1.0};
  for (const ChartSeries& line : series) {
    for (const ChartPoint& p : line.points) {
      frame.xMin = std::min(frame.xMin, p.x);
      frame.xMax = std::max(frame.xMax, p.x);
      frame.yMin = std::min(frame.yMin, p.y);
      frame.yMax = std::max(frame.yMax, p.y);
    }
  }
  if (frame.xMin > frame.xMax) frame.xMin = 0.0, frame.xMax = 1.0;
  frame.xMin = std::min(frame.xMin, 0.0);  // time starts at zero
  frame.yMax += (frame.yMax - frame.yMin) * 0.05;
  std::string svg = Open() + Axes(frame, axes, true);
  double legendX = kLeft + 8;
  for (const ChartSeries& line : series) {
    std::string points;
    for (const ChartPoint& p : line.points)
      points += fmt::format("{:.1f},{:.1f} ", frame.X(p.x), frame.Y(p.y));
    const std::string last = line.points.empty() ? "" : Number(line.points.back().y);
    svg += fmt::format(
        "<polyline data-series=\"{}\" data-last=\"{}\" points=\"{}\" fill=\"none\" stroke=\"{}\" "
        "stroke-width=\"1.6\"/>\n",
        Escaped(line.id), last, points, line.colour);
    if (series.size() > 1) {
      svg += fmt::format("<rect x=\"{:.1f}\" y=\"8\" width=\"10\" height=\"10\" fill=\"{}\"/>", legendX,
                         line.colour);
      svg += fmt::format("<text x=\"{:.1f}\" y=\"17\" class=\"tick\">{}</text>\n", legendX + 14,
                         Escaped(line.name));
      legendX += 24 + 7.0 * static_cast<double>(line.name.size());
    }
  }
  return svg + "</svg>\n";
}

std::string BarChart(const ChartAxes& axes, const std::vector<std::string>& labels,
                     const std::vector<double>& values, const std::string& colour) {
  const double top = values.empty() ? 1.0 : std::max(1.0, *std::max_element(values.begin(), values.end()));
  const Frame frame{0.0, static_cast<double>(std::max<std::size_t>(values.size(), 1)), 0.0, top * 1.1};
  std::string svg = Open() + Axes(frame, axes, false);
  const double slot = (frame.X(1.0) - frame.X(0.0));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = frame.X(static_cast<double>(i)) + slot * 0.15;
    svg += fmt::format(
        "<rect data-bar=\"{}\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
        "fill=\"{}\"/>",
        Number(values[i]), x, frame.Y(values[i]), slot * 0.7, frame.Y(0.0) - frame.Y(values[i]), colour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"middle\">{}</text>\n",
                       x + slot * 0.35, kHeight - kBottom + 16, Escaped(i < labels.size() ? labels[i] : ""));
  }
  return svg + "</svg>\n";
}

std::string Timeline(const std::string& xLabel, double endTime, const std::vector<TimelineMark>& marks) {
  const Frame frame{0.0, std::max(endTime, 1.0), 0.0, 1.0};
  std::string svg = Open();
  const double xStep = NiceStep(frame.xMax, 8);
  for (double x = 0.0; x <= frame.xMax + 1e-9; x += xStep) {
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" class=\"grid\"/>",
                       frame.X(x), kTop, kHeight - kBottom);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"middle\">{}</text>\n",
                       frame.X(x), kHeight - kBottom + 16, Number(x));
  }
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"label\" text-anchor=\"middle\">{}</text>\n",
                     (kLeft + kWidth - kRight) / 2, kHeight - 6, Escaped(xLabel));
  // Labels climb in rows, so marks close in time stay readable.
  const std::size_t rows = std::clamp<std::size_t>(marks.size(), 1, 14);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const double x = frame.X(marks[i].time);
    const double y =
        kHeight - kBottom - 8 -
        static_cast<double>(i % rows) * ((kHeight - kTop - kBottom - 8) / static_cast<double>(rows));
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"{3}\"/>", x, y,
                       kHeight - kBottom, marks[i].colour);
    svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"{}\"/>", x, y, marks[i].colour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"tick\">{}</text>\n", x + 5, y + 4,
                       Escaped(marks[i].label));
  }
  return svg + "</svg>\n";
}

}  // namespace app
