// Small SVG charts for the report page: lines over time, bars, and marks on a timeline. Each chart
// is a self-contained <svg> element; every line carries its name and its last value as data
// attributes, so a test can read back what was drawn.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ChartPoint {
  double x = 0.0;
  double y = 0.0;
};

struct ChartSeries {
  std::string id;  // data-series attribute
  std::string name;
  std::string colour;
  std::vector<ChartPoint> points;
};

struct ChartAxes {
  std::string xLabel;
  std::string yLabel;
};

struct TimelineMark {
  double time = 0.0;
  std::string label;
  std::string colour;
};

std::string LineChart(const ChartAxes& axes, const std::vector<ChartSeries>& series);
std::string BarChart(const ChartAxes& axes, const std::vector<std::string>& labels,
                     const std::vector<double>& values, const std::string& colour);
std::string Timeline(const std::string& xLabel, double endTime, const std::vector<TimelineMark>& marks);

// Text made safe inside HTML and SVG.
std::string Escaped(const std::string& text);

}  // namespace app
