// The folder tools over a generated cache tree, through the test provider: how long measuring and
// sweeping take per entry, with the per-entry message pump in place.
//   build/<dir>/bench/folder_walk_bench [--benchmark_filter=...]

#include "folder_tools/UShare.h"
#include "tests/support/TestServices.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using sorvex::test::TestServices;

constexpr int TopFolders = 20;
constexpr int SubFolders = 20;

// `files` files of 4 KiB (sparse, so laying out the tree writes no data), spread evenly over
// TopFolders x SubFolders folders, as a product's account cache holds them.
void MakeCacheTree(TestServices& sys, const std::string& top, int files) {
    const int perFolder = files / (TopFolders * SubFolders);
    for (int t = 0; t < TopFolders; ++t) {
        for (int s = 0; s < SubFolders; ++s) {
            const std::string folder = top + "\\" + std::to_string(10000 + t) + "\\Image" + std::to_string(s);
            sys.makeFolder(folder);
            for (int f = 0; f < perFolder; ++f) sys.makeSparseFile(folder + "\\" + std::to_string(f) + ".jpg", 4096);
        }
    }
}

void BM_CountFilesAndGetFolderSize(benchmark::State& state) {
    TestServices sys;
    MakeCacheTree(sys, "C:\\cache", static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvex::CountFiles(sys, "C:\\cache"));
        benchmark::DoNotOptimize(sorvex::GetFolderSize(sys, "C:\\cache"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_CountFilesAndGetFolderSize)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ClearFolder(benchmark::State& state) {
    TestServices sys;
    for (auto _ : state) {
        state.PauseTiming();
        MakeCacheTree(sys, "C:\\cache", static_cast<int>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(sorvex::ClearFolder(sys, "C:\\cache", false));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClearFolder)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
