// The report of a watched run: DIR/index.html, one page that opens offline (inline SVG charts, inline
// style, pictures as PNG files beside it), and DIR/summary.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/report/play_record.h"

namespace app {

// A picture of the game at a milestone, a PNG file in the report's folder.
struct MilestonePicture {
  double time = 0.0;
  std::string caption;
  std::string file;  // relative to the page
};

std::string ReportPage(const PlayRecord& record, const std::vector<MilestonePicture>& pictures);

// Writes both files into `dir` (made if missing); throws std::runtime_error when it cannot.
void WriteReport(const std::filesystem::path& dir, const PlayRecord& record,
                 const std::vector<MilestonePicture>& pictures);

}  // namespace app
