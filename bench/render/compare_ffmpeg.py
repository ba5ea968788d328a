#!/usr/bin/env python3
"""Runs the engine's benchmarks and the same work through the ffmpeg command-line tool, in one go,
and prints our time, the peer's time and their ratio per operation (above 1: we are faster).

Both sides get the same number of worker threads. The peer's time per frame is measured as the
difference between a graph with the filter and the same graph without it, over many looped frames,
so that start-up and frame generation cancel out. Frames are 1920 x 1080, in the peer's 32-bit float
planar format where its filter takes one, else in its best format that the filter accepts (noted).

Usage: compare_ffmpeg.py [--bench build/bench/render/kavren_render_bench] [--threads 4] [--frames 60]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

W, H = 1920, 1080

ZSCALE_IN = ("zscale=rangein=full:range=full:matrixin=gbr:matrix=gbr:primariesin=bt709:primaries=bt709:"
             "transferin=iec61966-2-1:transfer=linear")
ZSCALE_OUT = ("zscale=rangein=full:range=full:matrixin=gbr:matrix=gbr:primariesin=bt709:primaries=bt709:"
              "transferin=linear:transfer=iec61966-2-1")


def rotated_corners(degrees):
    import math
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    pts = []
    for x, y in ((0, 0), (W, 0), (0, H), (W, H)):  # the peer's corner order: top left, top right, bottom left, bottom right
        dx, dy = x - W / 2, y - H / 2
        pts.append((W / 2 + c * dx - s * dy, H / 2 + s * dx + c * dy))
    return ":".join(f"x{i}={p[0]:.3f}:y{i}={p[1]:.3f}" for i, p in enumerate(pts))


# (our benchmark, label, peer pixel format, peer filter with one input [a] or two [a][b], inputs, note)
CASES = [
    ("BM_BlendNormal", "source-over, two frames", "gbrap", "[a][b]overlay=format=gbrp", 2,
     "overlay takes 8-bit at most"),
    ("BM_BlendHue", "non-separable blend (hue)", "gbrapf32le", "[a][b]blend=all_mode=softlight", 2,
     "no non-separable mode: its soft light"),
    ("BM_PlaceRotated", "frame rotated 10 degrees", "gbrap",
     "[a]perspective=" + rotated_corners(10) + ":interpolation=linear:sense=destination", 1,
     "perspective takes 8-bit at most"),
    ("BM_GaussianBlur/5", "Gaussian blur, sigma 5", "gbrapf32le", "[a]gblur=sigma=5", 1, ""),
    ("BM_GaussianBlur/50", "Gaussian blur, sigma 50", "gbrapf32le", "[a]gblur=sigma=50", 1, ""),
    ("BM_GaussianBlur/300", "Gaussian blur, sigma 300", "gbrapf32le", "[a]gblur=sigma=300", 1, ""),
    ("BM_DirectionalBlur", "directional blur, 20 px at 30 degrees", "gbrapf32le",
     "[a]dblur=angle=30:radius=20", 1, ""),
    ("BM_FromSrgb8", "8-bit sRGB in to linear float", "gbrap", "[a]" + ZSCALE_IN + ",format=gbrapf32le", 1, ""),
    ("BM_ToBgra8", "linear float out to 8-bit sRGB", "gbrapf32le", "[a]" + ZSCALE_OUT + ",format=gbrap", 1, ""),
]


def our_times(bench, threads):
    env = dict(os.environ, KAVREN_THREADS=str(threads))
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         env=env, check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].replace("/real_time", "")
        scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
        times[name] = b["real_time"] * scale
    return times


def source(label, fmt, frames):
    # One generated frame, converted once, then repeated: the loop hands on the same frame.
    return (f"testsrc2=s={W}x{H}:r=25,trim=end_frame=1,format={fmt},"
            f"loop=loop={frames - 1}:size=1:start=0[{label}]")


def run_graph(graph, threads, repeats=5):
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-v", "error", "-filter_threads", str(threads),
                        "-filter_complex", graph, "-f", "null", "-"], check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def peer_time(fmt, filt, inputs, threads, frames):
    def graphs(count):
        sources = [source("a", fmt, count)] + ([source("b", fmt, count)] if inputs == 2 else [])
        with_filter = ";".join(sources + [filt])
        # The same sources, all consumed, with nothing done to them.
        without = ";".join(sources + (["[a][b]streamselect=inputs=2:map=0"] if inputs == 2 else ["[a]null"]))
        return with_filter, without

    # A short trial first, so that slow filters run fewer frames (each run about two seconds).
    trial_with, trial_without = graphs(4)
    per_frame = max(run_graph(trial_with, threads, 1) - run_graph(trial_without, threads, 1), 1e-4) / 4
    count = max(4, min(frames, int(2.0 / per_frame)))
    with_filter, without = graphs(count)
    return max(run_graph(with_filter, threads) - run_graph(without, threads), 0.0) / count * 1e3


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", default=os.path.join(here, "..", "..", "build", "bench", "render",
                                                        "kavren_render_bench"))
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--frames", type=int, default=60)
    args = parser.parse_args()
    if not shutil.which("ffmpeg"):
        sys.exit("ffmpeg is not on the PATH")
    if not os.access(args.bench, os.X_OK):
        sys.exit(f"benchmark program not found: {args.bench} (build the tree first)")

    ours = our_times(args.bench, args.threads)
    print(f"1920 x 1080, {args.threads} threads each; ms per frame; ratio = peer / ours")
    print(f"{'operation':40} {'ours':>8} {'ffmpeg':>8} {'ratio':>7}  peer format, note")
    for bench, label, fmt, filt, inputs, note in CASES:
        mine = ours.get(bench)
        peer = peer_time(fmt, filt, inputs, args.threads, args.frames)
        ratio = peer / mine if mine else float("nan")
        print(f"{label:40} {mine:8.2f} {peer:8.2f} {ratio:7.2f}  {fmt}{', ' + note if note else ''}")


if __name__ == "__main__":
    main()
