#pragma once

// The ffmpeg tool as the peer of our movie writer: the same encoder settings on its command line,
// and one timed run of it with its peak memory.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "app/media/MovieCodec.h"
#include "bench/media/PeakMemory.h"

namespace kavren::bench {

// The tool found at configure time, or empty.
inline QString ffmpegTool() {
    const QString tool = QStringLiteral(KAVREN_FFMPEG_TOOL);
    return tool.endsWith("-NOTFOUND") ? QString() : tool;
}

// The settings the writer gives the encoder, the colour tags it writes and its time base.
inline QStringList toolSettings(media::MovieCodec codec, int width, int height) {
    const auto s = media::encoderSettings(codec, width, height);
    auto text = [](std::string_view v) { return QString::fromLatin1(v.data(), qsizetype(v.size())); };
    QStringList args{"-c:v", text(s.encoder), "-pix_fmt", text(s.pixelFormat)};
    if (!s.profile.empty()) args << "-profile:v" << text(s.profile);
    if (s.averageBitRate > 0) args << "-b:v" << QString::number(s.averageBitRate);
    if (s.maxKeyFrameInterval > 0) args << "-g" << QString::number(s.maxKeyFrameInterval);
    args << "-color_primaries"
         << "bt709"
         << "-color_trc"
         << "bt709"
         << "-colorspace"
         << "bt709"
         << "-sws_flags"
         << "bicubic+accurate_rnd"
         << "-video_track_timescale"
         << "60000"
         << "-f" << text(s.muxer);
    return args;
}

// Runs `tool` with `args` to its end and returns the child's peak resident size in bytes, or -1
// when it cannot start, fails, or runs past `timeout` (it is then killed). The peak is the child's
// own high-water mark (VmHWM), read every 2 ms while it runs: its resource usage (wait4,
// RUSAGE_CHILDREN) would not do, since Linux counts in it the resident size of the parent it was
// started from.
inline double runTool(const QString& tool, const QStringList& args, std::chrono::seconds timeout) {
    std::vector<std::string> words{tool.toStdString()};
    for (const QString& a : args) words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    const std::string statusPath = "/proc/" + std::to_string(pid) + "/status";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    double peak = 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        // posix_spawn returns once the child runs the tool, so this is the tool's own memory.
        std::ifstream file(statusPath);
        for (std::string line; std::getline(file, line);)
            if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::stod(line.substr(6)) * 1024.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return peak;
}

// Runs the tool once per iteration and reports its peak memory ("peakMB"); a failure ends the
// benchmark with an error.
inline void timeTool(benchmark::State& state, const QString& tool, const QStringList& args) {
    double peak = 0;
    for (auto _ : state) {
        const double bytes = runTool(tool, args, std::chrono::seconds(600));
        if (bytes < 0) {
            state.SkipWithError("the ffmpeg tool failed");
            return;
        }
        peak = std::max(peak, bytes);
    }
    setPeakCounter(state, peak);
}

}  // namespace kavren::bench
