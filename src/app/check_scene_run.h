// `oilsite --check-scene FILE`: every fault of a scene file, or a one-line summary.
#pragma once

#include <string>

namespace app {

// 0 when the file is sound, 1 when it has faults.
int RunCheckScene(const std::string& path);

}  // namespace app
