// Google Benchmark's console table, followed by each figure as a ratio against the peer
// measured side by side in the same run, since absolute times on a shared machine say little.
// A benchmark reports its cost per operation with SetCostPerOperation; the comparisons name two
// benchmarks and the largest ratio the project accepts.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline constexpr const char* kPerOperation = "ns_per_op";

// `operations` is the number done in the whole run of the benchmark, not per iteration.
inline void SetCostPerOperation(benchmark::State& state, double operations) {
  state.counters[kPerOperation] =
      benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Comparison {
  std::string what;
  std::string subject;
  std::string peer;
  double maxRatio;            // subject's cost over the peer's at most this
  double maxSubjectNs = 0.0;  // and, where the project sets one, an absolute bound; 0 for none
};

class PeerReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto found = run.counters.find(kPerOperation);
      if (!run.error_occurred && found != run.counters.end())
        costs_[run.benchmark_name()] = found->second * 1e9;
    }
  }

  // Prints each comparison whose two benchmarks ran; returns how many missed their target.
  int PrintComparisons(const std::vector<Comparison>& comparisons) const {
    int missed = 0;
    std::printf("\n%-40s %11s %11s %8s %8s %10s\n", "comparison", "subject ns", "peer ns", "ratio", "target",
                "bound ns");
    for (const Comparison& c : comparisons) {
      const auto subject = Find(c.subject);
      const auto peer = Find(c.peer);
      if (subject == costs_.end() || peer == costs_.end()) continue;
      const double ratio = subject->second / peer->second;
      const bool met = ratio <= c.maxRatio && (c.maxSubjectNs <= 0.0 || subject->second <= c.maxSubjectNs);
      missed += met ? 0 : 1;
      const std::string bound = c.maxSubjectNs > 0.0 ? std::to_string(static_cast<int>(c.maxSubjectNs)) : "-";
      std::printf("%-40s %11.2f %11.2f %7.2fx %7.2fx %10s %s\n", c.what.c_str(), subject->second,
                  peer->second, ratio, c.maxRatio, bound.c_str(), met ? "met" : "MISSED");
    }
    return missed;
  }

 private:
  // With --benchmark_repetitions the median of the repetitions, else the single run.
  std::map<std::string, double>::const_iterator Find(const std::string& name) const {
    const auto median = costs_.find(name + "_median");
    return median != costs_.end() ? median : costs_.find(name);
  }

  std::map<std::string, double> costs_;
};

// Runs the registered benchmarks with the reporter and prints the comparisons.
inline int RunWithComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparisons(comparisons);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
