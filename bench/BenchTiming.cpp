/*
 * Measures benchmark work in pairs. TakeTurns runs our side and the raw side alternately, and
 * Measure times each run and reads the process's resident and peak memory from /proc/self/status
 * around it. CompareTimes keeps the fastest run of each side. SizeReport::compare keeps the
 * medians and the largest added memory, prints one line per size, and files a per-row figure under
 * the command's text. Its destructor then prints how the per-row time changed between the first
 * size and the last.
 */
#include "BenchTiming.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace vek {

namespace {

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), or 0.
long ProcessStatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon is part of the prefix, so a key never matches a longer key that starts with it. A
    // line such as "VmHWM:   51200 kB" leaves "51200 kB" after the prefix and trimming, and its
    // first word gives 51200.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    return 0;
}

// Starts the peak resident set size afresh from the present one.
void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Run {
    double ms;
    double addedMb; // the peak resident memory beyond what the process held before
};

Run Measure(const std::function<void()> &work)
{
    // The peak is reset before VmRSS is read and before the work starts, so VmHWM afterwards holds
    // the highest size reached during this run. For example, 200000 kB before and a peak of 251200
    // kB give (251200 - 200000) / 1024 = 50 MB. A peak below the start is clamped to 0.
    ResetPeakMemory();
    const long before = ProcessStatusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return {ms, double(std::max(0L, ProcessStatusKb("VmHWM") - before)) / 1024};
}

// Runs ours and raw repeats times each, the two taking turns so that a busy machine weighs
// on both alike, prepare untimed before every run of either: the runs of each side.
std::array<std::vector<Run>, 2> TakeTurns(int repeats, const std::function<void()> &ours,
                                          const std::function<void()> &raw, const std::function<void()> &prepare)
{
    std::array<std::vector<Run>, 2> runs;
    for (int i = 0; i < repeats; ++i) {
        for (size_t k = 0; k < runs.size(); ++k) {
            if (prepare)
                prepare();
            runs[k].push_back(Measure(k == 0 ? ours : raw));
        }
    }
    return runs;
}

// Takes the vector by copy, so sorting leaves the caller's vector unchanged. With an even count it
// averages the two middle values: {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

BenchTimes CompareTimes(int repeats, const std::function<void()> &ours, const std::function<void()> &raw,
                        const std::function<void()> &prepare)
{
    const auto runs = TakeTurns(repeats, ours, raw, prepare);
    const auto fastest = [](const std::vector<Run> &side) {
        return std::min_element(side.begin(), side.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; })->ms;
    };
    return {fastest(runs[0]), fastest(runs[1])};
}

void ReportTimes(const char *what, const char *oursLabel, BenchTimes times)
{
    std::printf("%-38s %s %9.1f ms   raw %9.1f ms   ratio %.2f\n", what, oursLabel, times.ours, times.raw,
                times.ours / times.raw);
}

void Check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "benchmark: %s failed\n", what);
        std::exit(1);
    }
}

std::vector<int> BenchSizes(int argc, char **argv)
{
    std::vector<int> sizes;
    // atoi gives 0 for text that is not a number, so such arguments are skipped along with
    // non-positive ones. The arguments "8 x -2" give {8}, and no usable argument gives {1, 2, 4}.
    for (int i = 1; i < argc; ++i)
        if (const int size = std::atoi(argv[i]); size > 0)
            sizes.push_back(size);
    return sizes.empty() ? std::vector<int>{1, 2, 4} : sizes;
}

void SizeReport::compare(const char *what, int size, int rows, const std::function<void()> &ours,
                         const std::function<void()> &raw, const std::function<void()> &prepare, int repeats)
{
    std::vector<double> times[2];
    double peak[2] = {0, 0};
    const auto runs = TakeTurns(repeats, ours, raw, prepare);
    for (int k = 0; k < 2; ++k) {
        for (const Run &run : runs[size_t(k)]) {
            times[k].push_back(run.ms);
            peak[k] = std::max(peak[k], run.addedMb);
        }
    }
    const double oursMs = Median(times[0]);
    const double rawMs = Median(times[1]);
    // rows is clamped to 1 so that a command with no rows does not divide by zero. 250 ms over
    // 5,000 rows gives 250 * 1000 / 5000 = 50 us per row.
    const Figure figure{size, oursMs * 1000 / std::max(rows, 1), oursMs / rawMs};
    std::printf("%dx %-50s ours %9.1f ms  raw %9.1f ms  ratio %.2f  %7.2f us/row (%d rows)  peak +%.0f MB (raw +%.0f MB)\n",
                size, what, oursMs, rawMs, figure.ratio, figure.perRow, rows, peak[0], peak[1]);
    std::fflush(stdout);
    // figures_ is sorted by text, so order_ keeps the commands in the order they were first
    // compared, for the summary.
    if (!figures_.count(what))
        order_.push_back(what);
    figures_[what].push_back(figure);
}

SizeReport::~SizeReport()
{
    for (const std::string &what : order_) {
        const std::vector<Figure> &f = figures_[what];
        if (f.size() < 2)
            continue;
        // Compares the first figure filed for a command with the last, in call order. 2.0 us/row
        // at 1x and 2.6 us/row at 4x give +30 %, which is above 0.25, so "(grows)" is added.
        const double growth = f.back().perRow / f.front().perRow - 1;
        std::printf("%-53s time per row %dx to %dx %+.0f %%%s\n", what.c_str(), f.front().size, f.back().size,
                    growth * 100, growth > 0.25 ? "  (grows)" : "");
    }
}

} // namespace vek
