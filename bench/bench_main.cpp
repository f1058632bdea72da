#include "backup_benchmarks.h"
#include "fixture_files.h"
#include "floor_benchmarks.h"
#include "result_reporter.h"
#include "startup_benchmark.h"
#include "store_benchmarks.h"
#include "ui/theme/product_fonts.h"
#include "ui/theme/theme.h"
#include "window_stall_benchmarks.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <exception>
#include <iostream>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    using namespace korvanta::bench;
    // Disk sync times drift by a factor of ten within minutes on a shared machine. Interleaving
    // the repetitions of all benchmarks puts the store and SQLite under the same conditions;
    // a later flag on the command line still decides.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // The floor is drawn offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        korvanta::ui::loadProductFonts();
        korvanta::ui::theme::apply(application);
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));

        const std::vector<std::size_t> sizes = {1'000, 10'000, 100'000};
        FixtureSet fixtures;
        registerStoreBenchmarks(fixtures, sizes);
        registerBackupBenchmarks(fixtures, {100'000});
        registerFloorBenchmarks(fixtures, 100'000);
        registerWindowStallBenchmarks(fixtures, 100'000);
        registerStartupBenchmark(fixtures, 100'000);

        ResultReporter reporter(::isatty(STDOUT_FILENO) ? ResultReporter::OO_ColorTabular : ResultReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        releaseFloorBenchmarks();
        releaseWindowStallBenchmarks();

        // A goal that is missed is a finding, not a failure of the program; a benchmark that
        // could not run is.
        printSummary(std::cout, reporter, sizes);
        return reporter.errors().empty() ? 0 : 1;
    } catch (const std::exception& error) {
        releaseFloorBenchmarks();
        releaseWindowStallBenchmarks();
        std::cerr << "korvanta-bench: " << error.what() << '\n';
        return 1;
    }
}
