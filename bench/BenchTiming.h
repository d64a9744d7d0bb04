#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vek {

// Times of our work and of the raw work of the same size, in milliseconds.
struct BenchTimes {
    double ours;
    double raw;
};

// The fastest of repeats runs of each, the two taking turns so that a busy machine weighs
// on both alike; prepare, when given, runs untimed before every run of either.
BenchTimes CompareTimes(int repeats, const std::function<void()> &ours, const std::function<void()> &raw,
                        const std::function<void()> &prepare = {});
// Prints one line: what, the two times (ours labelled oursLabel) and their ratio.
void ReportTimes(const char *what, const char *oursLabel, BenchTimes times);
// Ends the benchmark with a message when ok is false.
void Check(bool ok, const char *what);

// The sizes of the generated estimate a benchmark runs at: the factors given on its
// command line, else 1, 2 and 4.
std::vector<int> BenchSizes(int argc, char **argv);

// Compares our work with the raw work at each size of the estimate and prints, per size,
// the medians, their ratio, our time per row and the peak memory each side added; at its
// end, per command, how our time per row grew from the smallest size to the largest.
class SizeReport {
public:
    SizeReport() = default;
    ~SizeReport();
    SizeReport(const SizeReport &) = delete;
    SizeReport &operator=(const SizeReport &) = delete;

    // repeats runs of each, taking turns, prepare untimed before every run of either; rows
    // is the number of rows the command works through at size.
    void compare(const char *what, int size, int rows, const std::function<void()> &ours,
                 const std::function<void()> &raw, const std::function<void()> &prepare = {}, int repeats = 5);

private:
    struct Figure {
        int size;
        double perRow; // microseconds
        double ratio;
    };
    std::vector<std::string> order_;
    std::map<std::string, std::vector<Figure>> figures_;
};

} // namespace vek
