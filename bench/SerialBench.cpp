// Cost of the save files: encoding and decoding the progress record, and a whole save to disk
// (which waits for the disk, so it dominates; the codec should stay far below it).
//
//   build/bench/wakeflip-bench --benchmark_filter=Save

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/SaveCodec.h"
#include "core/Var.h"
#include "engine/platform/DataFolder.h"
#include "engine/serial/NrbfReader.h"

namespace {

SaveData Sample() {
    SaveData r;
    r.totalScore = 123456789.5;
    r.secondCurrency = 999;
    r.selectedShipName = "Speedster2";
    r.tempSelectedShip = "Yacht3";
    return r;
}

void BM_SaveEncode(benchmark::State& state) {
    SaveData r = Sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCodec::Encode(r));
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
    auto bytes = SaveCodec::Encode(Sample());
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCodec::DecodeSaveData(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveDecode);

void BM_SaveReaderOnly(benchmark::State& state) {
    auto bytes = SaveCodec::Encode(Sample());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::NrbfReader::Read(bytes));
}
BENCHMARK(BM_SaveReaderOnly);

void BM_SaveShopWithManyBoats(benchmark::State& state) {
    ShopData shop;
    for (int i = 0; i < state.range(0); ++i)
        shop.boughtShips.push_back("Boat" + std::to_string(i));
    for (auto _ : state) {
        auto bytes = SaveCodec::Encode(shop);
        benchmark::DoNotOptimize(SaveCodec::DecodeShopData(bytes));
    }
}
BENCHMARK(BM_SaveShopWithManyBoats)->Arg(8)->Arg(64);

// Var::SaveData as the game calls it: encode, write a temporary file, flush it to disk, rename.
void BM_SaveProgressToDisk(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("wakeflip-bench-" + std::to_string(::getpid()));
    engine::DataFolder::SetOverride(dir.string());
    for (auto _ : state)
        Var::SaveData();
    engine::DataFolder::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProgressToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
