// SPDX-License-Identifier: MIT
// Start-up benchmark driver: starts each program in turn on the X display it is
// given and times, from just before the exec, the first MapNotify of the
// program's top-level window and the first drawing into it (DAMAGE). Each round
// takes the programs in a different order, so that drift of the machine's load
// is shared out evenly. The first program is the baseline for the ratios.
//
//   startbench [-n ROUNDS] [-w WARMUP] NAME=COMMAND [ARG...] -- NAME=COMMAND ...
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Parses the command line into Program records, then has RunOnce start each one once per round and
// read its milestones from X events. A NAN paint time means the run failed, and main then stops
// without printing a table. The sample vectors grow together, one entry per counted round, so an
// index names the same round in every program; the paired differences rely on that. The error
// handler and the root window's event selection must be in place before the first RunOnce.
struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> map, paint, rssMiB, cpuMs;
};

// Milliseconds on a clock that never steps back, so a change of the system time cannot spoil an
// interval. Only differences between two calls mean anything.
double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The kernel gives VmRSS in kB, so 51200 becomes 50 MiB. NAN when the process is gone or has no
// such line.
double RssMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return NAN;
}

// CPU time the process has run so far, in ms (first field of schedstat, ns).
double CpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = NAN;
    if (stat >> ns)
        return ns / 1e6;
    return NAN;
}

double Min(std::vector<double> v) { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
// Takes a copy because it sorts, leaving the caller's samples in round order. An even count
// averages the middle two: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; } // a window can die before we watch it

struct Result {
    double map = NAN, paint = NAN, rss = NAN, cpu = NAN;
};

Result RunOnce(Display* dpy, int damageEvent, const Program& p, double timeoutMs)
{
    XSync(dpy, True); // drop what earlier runs left behind
    Result r;
    std::vector<char*> args;
    for (const std::string& a : p.argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execvp needs the closing null. The other pointers borrow p's strings, which outlive the
    // call.
    args.push_back(nullptr);

    const double t0 = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(args[0], args.data());
        // Reached only when the exec fails. _exit leaves the stdio buffers and exit handlers
        // copied from the parent untouched.
        _exit(127);
    }
    std::set<Window> created;
    std::vector<Damage> damages;
    Window top = 0;
    const int fd = ConnectionNumber(dpy);
    while (std::isnan(r.paint) && Now() - t0 < timeoutMs) {
        // XPending also flushes queued requests, so a new damage watch reaches the server before
        // the poll. The 5 ms limit lets the loop notice an exited child or the timeout while no
        // events come.
        if (!XPending(dpy)) {
            pollfd pfd{fd, POLLIN, 0};
            poll(&pfd, 1, 5);
            int status;
            // This call has already reaped the child, so the early return must bypass the kill and
            // wait below.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "startbench: %s exited before its first paint\n", p.name.c_str());
                return r;
            }
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(dpy)
            && !e.xcreatewindow.override_redirect) {
            // Watch for drawing from the start; the window is mapped later.
            created.insert(e.xcreatewindow.window);
            // NonEmpty reports only when the damage region stops being empty. Nothing here empties
            // it again, so later drawing into the window sends no further events.
            damages.push_back(XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty));
        } else if (e.type == MapNotify && !top && created.count(e.xmap.window)) {
            r.map = Now() - t0;
            r.rss = RssMiB(pid);
            if (const char* dir = std::getenv("STARTBENCH_SMAPS")) {
                // Where the memory is at map, for a closer look.
                std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
                std::ofstream(std::string(dir) + "/" + p.name + ".smaps") << in.rdbuf();
            }
            // Set once: later maps are ignored, and damage counts only for this window.
            top = e.xmap.window;
        } else if (e.type == damageEvent + XDamageNotify) {
            // The server assigns extension event numbers at run time, hence the base passed in as
            // damageEvent.
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (top && d.drawable == top) {
                r.paint = Now() - t0;
                r.cpu = CpuMs(pid);
            }
        }
    }
    for (Damage d : damages)
        XDamageDestroy(dpy, d);
    kill(pid, SIGTERM);
    // Waits for the child to be gone, so that it does not compete with the next run.
    waitpid(pid, nullptr, 0);
    XSync(dpy, True);
    return r;
}

void Usage()
{
    std::fprintf(stderr, "usage: startbench [-n ROUNDS] [-w WARMUP] NAME=COMMAND [ARG...] [-- NAME=COMMAND ...]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 20, warmup = 2;
    std::vector<Program> programs;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i += 2) {
        if (i + 1 >= argc)
            Usage();
        if (!std::strcmp(argv[i], "-n"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "-w"))
            warmup = std::atoi(argv[i + 1]);
        else
            Usage();
    }
    for (; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq || eq == argv[i])
            Usage();
        Program p;
        // For "a=./x 1 -- b=./y" the first program is named a with arguments ./x and 1; the loop's
        // own increment then steps from "--" to b.
        p.name.assign(argv[i], size_t(eq - argv[i]));
        p.argv.push_back(eq + 1);
        while (i + 1 < argc && std::strcmp(argv[i + 1], "--"))
            p.argv.push_back(argv[++i]);
        if (i + 1 < argc)
            ++i; // the "--" before the next program
        programs.push_back(p);
    }
    if (programs.empty() || rounds < 1)
        Usage();

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startbench: cannot open the display\n");
        return 1;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startbench: the X server has no DAMAGE extension\n");
        return 1;
    }
    // Xlib's default handler would end the benchmark on the first protocol error.
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    const size_t n = programs.size();
    // Negative rounds are the warm-up: they run in full but are not recorded.
    for (int round = -warmup; round < rounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
            // The sum starts at 0, so the cast is never given a negative value. With three
            // programs the first round runs 0, 1, 2, the next 1, 2, 0.
            Program& p = programs[(k + size_t(round + warmup)) % n];
            const Result r = RunOnce(dpy, damageEvent, p, 20000);
            if (std::isnan(r.paint)) {
                std::fprintf(stderr, "startbench: no paint from %s\n", p.name.c_str());
                return 1;
            }
            if (round >= 0) {
                p.map.push_back(r.map);
                p.paint.push_back(r.paint);
                p.rssMiB.push_back(r.rss);
                p.cpuMs.push_back(r.cpu);
            }
            usleep(100 * 1000); // let the server and the kernel settle
        }
    }

    const Program& base = programs[0];
    std::printf("%d rounds after %d warm-up, ms from exec (min / median); ratio to %s (best / median);\n"
                "paired = median of the per-round differences to %s\n\n",
                rounds, warmup, base.name.c_str(), base.name.c_str());
    std::printf("%-10s %17s %11s %9s %17s %11s %9s %10s %8s\n", "", "map min/med", "ratio", "paired",
                "paint min/med", "ratio", "paired", "RSS@map", "CPU ms");
    for (const Program& p : programs) {
        std::vector<double> dMap, dPaint;
        for (size_t r = 0; r < p.map.size(); ++r) {
            // Subtracting within a round cancels load that both programs shared. The baseline's
            // own row shows differences of 0.
            dMap.push_back(p.map[r] - base.map[r]);
            dPaint.push_back(p.paint[r] - base.paint[r]);
        }
        std::printf("%-10s %7.1f / %7.1f %5.3f/%5.3f %+9.1f %7.1f / %7.1f %5.3f/%5.3f %+9.1f %6.1f MiB %8.0f\n",
                    p.name.c_str(), Min(p.map), Median(p.map), Min(p.map) / Min(base.map),
                    Median(p.map) / Median(base.map), Median(dMap), Min(p.paint), Median(p.paint),
                    Min(p.paint) / Min(base.paint), Median(p.paint) / Median(base.paint), Median(dPaint),
                    Median(p.rssMiB), Median(p.cpuMs));
    }
    XCloseDisplay(dpy);
    return 0;
}
