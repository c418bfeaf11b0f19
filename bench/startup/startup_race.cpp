// startup_race: runs several commands as whole processes, alternating between them
// round after round so that each sees the same machine load, and prints their medians.
//
//   startup_race RUNS -- NAME STATUS COMMAND [ARGS...] -- NAME STATUS COMMAND ... 
//
// The first command is the floor (a process that does nothing), the second the
// reference. Each run is started with posix_spawn (no shell), its output going to
// /dev/null, and must exit with STATUS. Prints one line per command:
//   NAME median_us net_us net_ratio peak_rss_kb rss_ratio cpu_us cpu_net_us cpu_net_ratio
// where net_us is the median less the floor's median, net_ratio that against the
// reference's, and peak_rss_kb the median over runs of the process's peak resident size;
// the cpu_ columns are the same for the process's CPU time (user and system), which other
// processes on a loaded machine do not lengthen the way they lengthen wall time.
// Exits 1 when a run fails.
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
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string name;
    int status = 0;
    std::vector<char*> argv;  // null-terminated
    std::vector<double> micros, rssKb, cpuMicros;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool runOnce(Command& c) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, c.argv[0], &actions, nullptr, c.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        std::fprintf(stderr, "startup_race: cannot start %s: %s\n", c.argv[0], std::strerror(err));
        return false;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != c.status) {
        std::fprintf(stderr, "startup_race: %s (%s) did not exit with %d\n", c.name.c_str(), c.argv[0], c.status);
        return false;
    }
    const auto end = std::chrono::steady_clock::now();
    c.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    c.rssKb.push_back(double(usage.ru_maxrss));
    auto us = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    c.cpuMicros.push_back(us(usage.ru_utime) + us(usage.ru_stime));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: startup_race RUNS -- NAME STATUS COMMAND [ARGS...] -- NAME STATUS COMMAND ...\n";
    if (argc < 3 || std::strcmp(argv[2], "--") != 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Command> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 3 >= argc) {
                std::fputs(usage, stderr);
                return 2;
            }
            commands.push_back(Command{argv[i + 1], std::atoi(argv[i + 2]), {}, {}, {}, {}});
            i += 2;
            continue;
        }
        commands.back().argv.push_back(argv[i]);
    }
    if (runs < 1 || commands.size() < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    for (auto& c : commands) c.argv.push_back(nullptr);

    for (int round = 0; round < runs; ++round)
        for (auto& c : commands)
            if (!runOnce(c)) return 1;

    const double floor = median(commands[0].micros);
    const double referenceNet = median(commands[1].micros) - floor;
    const double referenceRss = median(commands[1].rssKb);
    const double cpuFloor = median(commands[0].cpuMicros);
    const double cpuReferenceNet = median(commands[1].cpuMicros) - cpuFloor;
    for (const auto& c : commands) {
        const double m = median(c.micros), rss = median(c.rssKb), cpu = median(c.cpuMicros);
        std::printf("%s %.0f %.0f %.2f %.0f %.2f %.0f %.0f %.2f\n", c.name.c_str(), m, m - floor,
                    referenceNet > 0 ? (m - floor) / referenceNet : 0.0, rss, referenceRss > 0 ? rss / referenceRss : 0.0,
                    cpu, cpu - cpuFloor, cpuReferenceNet > 0 ? (cpu - cpuFloor) / cpuReferenceNet : 0.0);
    }
    return 0;
}
