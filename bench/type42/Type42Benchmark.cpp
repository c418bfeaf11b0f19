// Throughput of convertTTFtoPS42 over in-memory fonts, in megabytes of font input per
// second (target: at least 400 MB/s), and the peak heap use of one conversion relative
// to the size of its output (target: at most 3 times).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "watermark/TrueTypeToType42.h"

namespace {

// Heap accounting for the peak-memory counter: every allocation of this program.
std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void noteAllocation(size_t n) {
    const size_t now = liveBytes.fetch_add(n) + n;
    size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

std::vector<uint8_t> readFont(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Font {
    const char* label;
    const char* path;
};
constexpr Font kFonts[] = {
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"LiberationSans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"NotoSansSignWriting", "/usr/share/fonts/truetype/noto/NotoSansSignWriting-Regular.ttf"},
};

// Conversion into a buffer kept between runs: the converter's own speed.
void BM_ConvertReusedBuffer(benchmark::State& state, const char* path) {
    const std::vector<uint8_t> font = readFont(path);
    if (font.empty()) {
        state.SkipWithError("font not installed");
        return;
    }
    std::string out;
    for (auto _ : state) {
        out.clear();
        ard::StringType42Sink sink(out);
        if (ard::convertTTFtoPS42(font, "BenchFont", sink) != ard::Type42Status::ok) {
            state.SkipWithError("conversion failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(font.size()));
    state.counters["output_bytes"] = double(out.size());
}

// Conversion into a fresh string each time, as the watermark panel does, with the peak
// heap use of one conversion (input excluded) against the output size.
void BM_ConvertFreshBuffer(benchmark::State& state, const char* path) {
    const std::vector<uint8_t> font = readFont(path);
    if (font.empty()) {
        state.SkipWithError("font not installed");
        return;
    }
    size_t outputSize = 0, peak = 0;
    for (auto _ : state) {
        const size_t before = liveBytes.load();
        peakBytes.store(before);
        {
            std::string out;
            ard::StringType42Sink sink(out);
            ard::convertTTFtoPS42(font, "BenchFont", sink);
            benchmark::DoNotOptimize(out.data());
            outputSize = out.size();
        }
        peak = std::max(peak, peakBytes.load() - before);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(font.size()));
    state.counters["output_bytes"] = double(outputSize);
    state.counters["peak_heap_bytes"] = double(peak);
    state.counters["peak_per_output"] = double(peak) / double(outputSize);
}

const bool registered = [] {
    for (const Font& f : kFonts) {
        benchmark::RegisterBenchmark((std::string("ConvertReusedBuffer/") + f.label).c_str(), BM_ConvertReusedBuffer,
                                     f.path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ConvertFreshBuffer/") + f.label).c_str(), BM_ConvertFreshBuffer,
                                     f.path)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

// Each block carries its size in front; GCC cannot see that operator delete below only
// frees what this operator new allocated.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    noteAllocation(n);
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - 16;
    liveBytes.fetch_sub(*static_cast<size_t*>(block));
    std::free(block);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
