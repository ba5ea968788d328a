#pragma once

// The ffmpeg tool as the peer of our movie writer: the same encoder settings on its command line,
// and one timed run of it.

#include <string_view>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "app/media/MovieCodec.h"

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

// Runs the tool once per iteration; a failure ends the benchmark with an error.
inline void timeTool(benchmark::State& state, const QString& tool, const QStringList& args) {
    for (auto _ : state) {
        QProcess process;
        process.start(tool, args);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished(5000);
            state.SkipWithError("the ffmpeg tool failed");
            return;
        }
    }
}

}  // namespace kavren::bench
