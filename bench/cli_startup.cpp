// Start-up of curvimetry-cli against bc: the wall time from starting a command to its end and its
// resident memory high-water mark, median of many runs. A calculator line, a solve and the points
// of a plot load no Qt library; a picture loads the picture module and Qt with it (shown for
// comparison). It reports; it does not fail.
//   cli_startup_bench [RUNS [CLI]]   (default 40 runs of the curvimetry-cli of this build; another
//                                    program, such as an older build, for comparison)
//
// Goal: curvimetry-cli -e 1+1 within 5 ms and 5 MB (bc: about 2 ms and 2 MB).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string name;
    std::vector<std::string> args;  // the program first
    std::string input;              // standard input
};

struct Run {
    double milliseconds = 0.0;
    long kilobytes = 0;  // resident high-water mark
    bool ok = false;
};

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The command once, its input from a file, its output thrown away.
Run runOnce(const Command& command, const std::string& inputFile, const std::string& folder) {
    std::vector<char*> argv;
    for (const std::string& arg : command.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Run run;
    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(inputFile.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.milliseconds = (now() - start) * 1e3;
    run.kilobytes = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t colon = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, colon - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = colon + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    char folderTemplate[] = "/tmp/cli_startup_XXXXXX";
    const char* made = mkdtemp(folderTemplate);
    if (!made) {
        std::perror("cli_startup_bench");
        return 1;
    }
    const std::string folder = made;
    const std::string cli = argc > 2 ? argv[2] : CURVIMETRY_CLI;

    std::vector<Command> commands = {
        {"curvimetry-cli -e 1+1", {cli, "-e", "1+1"}, ""},
        {"curvimetry-cli solve x^2=9", {cli, "solve", "x^2=9", "--for", "x"}, ""},
        {"curvimetry-cli plot --points", {cli, "plot", "--points"}, "y=x^2-1\n"},
        {"curvimetry-cli plot --out .png", {cli, "plot", "--out", "graph.png"}, "y=x^2-1\n"},
    };
    if (onPath("bc")) commands.push_back({"bc (1+1)", {"bc", "-q"}, "1+1\n"});

    std::printf("%-34s %10s %12s   (median of %d runs)\n", "command", "time", "memory", runs);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& command = commands[i];
        const std::string inputFile = folder + "/input" + std::to_string(i);
        if (FILE* f = std::fopen(inputFile.c_str(), "w")) {
            std::fputs(command.input.c_str(), f);
            std::fclose(f);
        }
        runOnce(command, inputFile, folder);  // the file cache warmed
        std::vector<double> times;
        std::vector<long> memory;
        bool ok = true;
        for (int r = 0; r < runs; ++r) {
            const Run run = runOnce(command, inputFile, folder);
            ok = ok && run.ok;
            times.push_back(run.milliseconds);
            memory.push_back(run.kilobytes);
        }
        std::printf("%-34s %7.2f ms %9ld kB%s\n", command.name.c_str(), median(times),
                    median(memory), ok ? "" : "   (a run failed)");
        std::remove(inputFile.c_str());
    }
    std::printf("goal: curvimetry-cli -e 1+1 within 5 ms and 5 MB\n");
    std::remove((folder + "/graph.png").c_str());
    rmdir(folder.c_str());
    return 0;
}
