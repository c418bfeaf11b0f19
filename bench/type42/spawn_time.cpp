// spawn_time: runs a command repeatedly as a whole process and prints its wall time.
//
//   spawn_time RUNS [-o FILE] -- COMMAND [ARGS...]
//
// Each run is started with posix_spawn (no shell), standard output going to FILE
// (truncated per run) or /dev/null. Prints "min_us median_us mean_us max_rss_kb cpu_us"
// on one line (cpu_us: median user plus system time); exits 1 when a run fails. Used by compare.sh so that both converters are timed
// with the same, small start-up overhead.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    int at = 1;
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS [-o FILE] -- COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[at++]);
    const char* outPath = "/dev/null";
    if (std::strcmp(argv[at], "-o") == 0 && at + 1 < argc) {
        outPath = argv[at + 1];
        at += 2;
    }
    if (at >= argc || std::strcmp(argv[at], "--") != 0 || at + 1 >= argc || runs < 1) {
        std::fprintf(stderr, "usage: %s RUNS [-o FILE] -- COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    char** command = argv + at + 1;

    std::vector<double> micros, cpu;
    long maxRss = 0;
    for (int i = 0; i < runs; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int err = posix_spawn(&pid, command[0], &actions, nullptr, command, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            std::fprintf(stderr, "spawn_time: cannot start %s: %s\n", command[0], std::strerror(err));
            return 1;
        }
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "spawn_time: %s failed\n", command[0]);
            return 1;
        }
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        maxRss = std::max(maxRss, usage.ru_maxrss);
        cpu.push_back(double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
    }
    std::sort(micros.begin(), micros.end());
    std::sort(cpu.begin(), cpu.end());
    const double mean = std::accumulate(micros.begin(), micros.end(), 0.0) / double(micros.size());
    std::printf("%.0f %.0f %.0f %ld %.0f\n", micros.front(), micros[micros.size() / 2], mean, maxRss,
                cpu[cpu.size() / 2]);
    return 0;
}
