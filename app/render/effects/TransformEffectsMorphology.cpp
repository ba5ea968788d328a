/*
 * Computes the largest or smallest alpha over a disc around each pixel, once quickly and once in
 * plain loops. morphAlpha trims or widens the data rectangle by the disc's whole radius R and cuts
 * the result into tiles that run in parallel. Each tile builds a Block that takes each output row
 * from per-row sparse tables of the 2R + 1 source rows around it, reading each row over the disc's
 * half-width at that vertical distance. The tables live in per-thread BlockMemory and are reset
 * whenever a Block is built. The reference version checks every disc offset of every pixel and
 * writes the result through greyFromAlpha.
 */
#include "app/render/effects/TransformEffectsMorphology.h"

#include <oneapi/tbb/blocked_range2d.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kavren::fx {

namespace {

// NaN and non-positive radii fail the test and give 0, so the disc is the centre pixel alone.
double heldRadius(double radius) {
    if (!(radius > 0)) return 0;
    return std::min(radius, kMaxMorphologyRadius);
}

// halfWidth[|j|]: the largest i with i² + j² ≤ r², for |j| ≤ floor(r).
std::vector<int> discHalfWidths(double r) {
    // Example r = 2.5: R = 2, and rooms 6.25, 5.25, 2.25 give widths {2, 2, 1}.
    const int R = int(std::floor(r));
    std::vector<int> w(std::size_t(R) + 1);
    for (int j = 0; j <= R; ++j) {
        const double room = r * r - double(j) * j;
        // std::sqrt may round either way; the two loops then step i until i² ≤ room < (i + 1)², so
        // a point exactly on the circle (r = 5, j = 3, i = 4) is kept.
        int i = int(std::floor(std::sqrt(std::max(room, 0.0))));
        while (double(i + 1) * (i + 1) <= room) ++i;
        while (i > 0 && double(i) * i > room) --i;
        w[std::size_t(j)] = i;
    }
    return w;
}

// Pixels outside the data read as transparent, even where the image has stored pixels.
float alphaAt(const img::Image& image, const img::IRect& data, int x, int y) {
    return data.contains(x, y) ? image.at(x, y).a : 0.0f;
}

// alpha is row-major over `window`; the loops walk the writer's window but index relative to
// `window`.
img::Image greyFromAlpha(const img::Rect& extent, const img::IRect& window, const std::vector<float>& alpha) {
    img::ImageWriter out(window, extent);
    const img::IRect w = out.window();
    for (int y = w.y0; y < w.y1; ++y) {
        float* row = out.row(y);
        for (int x = w.x0; x < w.x1; ++x) {
            const float a =
                alpha[std::size_t(y - window.y0) * std::size_t(window.width()) + std::size_t(x - window.x0)];
            row[4 * (x - w.x0)] = row[4 * (x - w.x0) + 1] = row[4 * (x - w.x0) + 2] = row[4 * (x - w.x0) + 3] = a;
        }
    }
    return std::move(out).finish();
}

// Working memory of the blocks run on one thread, kept from block to block and frame to frame:
// fresh pages of that size cost more than the work done in them.
struct BlockMemory {
    // tables: the ring of sparse tables; rgba: one RGBA row read from the image; rowOf: the source
    // row each ring slot holds.
    std::vector<float> tables, rgba;
    std::vector<int> rowOf;
};

// Rows of a block of output columns. Each source row's sparse table (level k: the extreme of 2^k
// neighbours from each position) answers any window's extreme in two reads; the tables of the
// 2R + 1 rows around the output row are kept in a ring and each built once per block.
class Block {
public:
    Block(const img::Image& image, const img::IRect& data, const std::vector<int>& halfWidths, bool grow, int x0,
          int x1, BlockMemory& memory)
        : image_(image),
          data_(data),
          hw_(halfWidths),
          grow_(grow),
          R_(int(halfWidths.size()) - 1),
          x0_(x0),
          n_(x1 - x0),
          length_(n_ + 2 * R_),
          tables_(memory.tables),
          rgba_(memory.rgba),
          rowOf_(memory.rowOf) {
        // levels_ becomes the smallest count with 2^levels_ > 2R + 1, so every level log2_ can
        // name exists; R = 2 gives 3 levels (spans 1, 2, 4) and log2_[5] = 2.
        levels_ = 1;
        while ((1 << levels_) <= 2 * R_ + 1) ++levels_;
        log2_.resize(std::size_t(2 * R_ + 2));
        for (int len = 1; len <= 2 * R_ + 1; ++len) {
            int k = 0;
            while ((2 << k) <= len) ++k;
            log2_[std::size_t(len)] = k;
        }
        const int slots = 2 * R_ + 1;
        // slots × levels × length floats, e.g. R = 64 over 1024 columns: 129 × 8 × 1152, about
        // 1.19 million floats.
        tables_.resize(std::size_t(slots) * std::size_t(levels_) * std::size_t(length_));
        // The sentinel lies below every row table() is asked for (all ≥ data.y0). Resetting it on
        // each construction matters because the shared memory may still hold tables built for
        // another block's x0.
        rowOf_.assign(std::size_t(slots), data.y0 - 1 - slots);  // no row yet
    }

    // Output row y, n values.
    void row(int y, float* acc) {
        // Growing skips rows outside the data, so acc must start at 0 for a disc that misses the
        // data entirely.
        std::fill(acc, acc + n_, 0.0f);
        bool first = true;
        for (int j = -R_; j <= R_; ++j) {
            const int sy = y + j;
            if (sy < data_.y0 || sy >= data_.y1) {
                if (grow_) continue;
                std::fill(acc, acc + n_, 0.0f);  // a transparent row inside the disc
                return;
            }
            // Output column x needs table positions x + R − h … x + R + h, because the table
            // starts at x0 − R. Two spans of 2^k taken from both ends cover it. Example h = 2: k =
            // 2, reads at x + R − 2 and x + R − 1.
            const int h = hw_[std::size_t(std::abs(j))];
            const int k = log2_[std::size_t(2 * h + 1)];
            const float* t = table(sy) + std::size_t(k) * std::size_t(length_);
            const float* a = t + (R_ - h);
            const float* b = t + (R_ + h - (1 << k) + 1);
            // The first row sets acc, so shrinking never takes the minimum against the starting
            // zeros.
            if (first) {
                for (int x = 0; x < n_; ++x) acc[x] = extreme(a[x], b[x]);
                first = false;
            } else if (grow_) {
                for (int x = 0; x < n_; ++x) acc[x] = std::max(acc[x], std::max(a[x], b[x]));
            } else {
                for (int x = 0; x < n_; ++x) acc[x] = std::min(acc[x], std::min(a[x], b[x]));
            }
        }
    }

private:
    float extreme(float a, float b) const { return grow_ ? std::max(a, b) : std::min(a, b); }

    const float* table(int sy) {
        const int slots = 2 * R_ + 1;
        // A positive modulo puts the 2R + 1 consecutive rows around any output row in distinct
        // slots, so a row shared by neighbouring output rows is built once.
        const std::size_t slot = std::size_t(((sy % slots) + slots) % slots);
        float* t = tables_.data() + slot * std::size_t(levels_) * std::size_t(length_);
        if (rowOf_[slot] == sy) return t;
        rowOf_[slot] = sy;
        // Level 0: the source row's alpha from x0 − R on, transparent outside the data.
        const int sx0 = x0_ - R_;
        // lo and hi bound the data's columns inside the table; every position outside them stays
        // 0.
        const int lo = std::clamp(data_.x0 - sx0, 0, length_), hi = std::clamp(data_.x1 - sx0, 0, length_);
        std::fill(t, t + lo, 0.0f);
        std::fill(t + hi, t + length_, 0.0f);
        if (hi > lo) {
            const float* src = img::readRow(image_, sy, sx0 + lo, sx0 + hi, scratch(hi - lo));
            for (int i = lo; i < hi; ++i) t[i] = src[4 * (i - lo) + 3];
        }
        for (int k = 1; k < levels_; ++k) {
            const float* prev = t + std::size_t(k - 1) * std::size_t(length_);
            float* cur = t + std::size_t(k) * std::size_t(length_);
            // Entries past `last` are never read: the highest index row() reads is n − 1 + R + h −
            // 2^k + 1 ≤ length − 2^k.
            const int half = 1 << (k - 1), last = length_ - (1 << k);
            if (grow_)
                for (int i = 0; i <= last; ++i) cur[i] = std::max(prev[i], prev[i + half]);
            else
                for (int i = 0; i <= last; ++i) cur[i] = std::min(prev[i], prev[i + half]);
        }
        return t;
    }

    // Grows only, so the buffer carries over from block to block in BlockMemory.
    float* scratch(int pixels) {
        if (rgba_.size() < std::size_t(pixels) * 4) rgba_.resize(std::size_t(pixels) * 4);
        return rgba_.data();
    }

    const img::Image& image_;
    img::IRect data_;
    const std::vector<int>& hw_;
    bool grow_;
    int R_, x0_, n_, length_, levels_ = 1;
    std::vector<int> log2_;
    std::vector<float>& tables_;
    std::vector<float>& rgba_;
    std::vector<int>& rowOf_;
};

}  // namespace

img::Image morphAlpha(const img::Image& image, double radius, bool grow) {
    const img::Rect& extent = image.extent();
    // Alpha is read only where the data and the stored pixels overlap.
    const img::IRect data = image.dataRect().intersected(image.pixels());
    const double r = heldRadius(radius);
    if (data.isEmpty()) return img::Image::transparent(extent);
    const std::vector<int> hw = discHalfWidths(r);
    const int R = int(hw.size()) - 1;
    // Shrinking loses nothing by trimming R from each side: a pixel within R of the data's edge
    // has a disc that reaches transparent pixels, sideways through the half-width R at j = 0 and
    // vertically through row()'s early return. Growing cannot reach more than R beyond the data.
    const img::IRect window = (grow ? data.grown(R, R) : data.grown(-R, -R)).intersected(image.pixels());
    if (window.isEmpty()) return img::Image::transparent(extent);
    img::ImageWriter out(window, extent);
    const img::IRect w = out.window();
    if (w.isEmpty()) return std::move(out).finish();
    // Blocks of at most 1024 columns bound each task's tables; tall enough that building the 2R
    // rows of tables a block starts with is small beside the rows it produces.
    const int rowsPerTask = std::max(4 * R, 16), colsPerTask = 1024;
    tbb::parallel_for(tbb::blocked_range2d<int>(w.y0, w.y1, rowsPerTask, w.x0, w.x1, colsPerTask),
                      [&](const tbb::blocked_range2d<int>& r2) {
                          const int xa = r2.cols().begin(), xb = r2.cols().end();
                          // Per-thread buffers are shared by every task a thread runs. Each task
                          // writes a separate tile of out, and the Block constructor resets rowOf,
                          // so tables left from an earlier block are not reused.
                          thread_local BlockMemory memory;
                          Block block(image, data, hw, grow, xa, xb, memory);
                          thread_local std::vector<float> acc;
                          acc.resize(std::size_t(xb - xa));
                          for (int y = r2.rows().begin(); y < r2.rows().end(); ++y) {
                              block.row(y, acc.data());
                              // Writer rows start at w.x0, with four floats per pixel.
                              float* dst = out.row(y) + std::ptrdiff_t(xa - w.x0) * 4;
                              for (int x = 0; x < xb - xa; ++x)
                                  dst[4 * x] = dst[4 * x + 1] = dst[4 * x + 2] = dst[4 * x + 3] = acc[std::size_t(x)];
                          }
                      });
    return std::move(out).finish();
}

img::Image morphAlphaReference(const img::Image& image, double radius, bool grow) {
    const img::Rect& extent = image.extent();
    const img::IRect data = image.dataRect().intersected(image.pixels());
    const img::IRect window = image.pixels();
    // Pictures above 2^22 pixels come back transparent instead of running loops that cost area ×
    // r².
    if (window.isEmpty() || window.area() > (1 << 22)) return img::Image::transparent(extent);
    const double r = heldRadius(radius);
    const int R = int(std::floor(r));
    std::vector<float> alpha(std::size_t(window.area()));
    for (int y = window.y0; y < window.y1; ++y)
        for (int x = window.x0; x < window.x1; ++x) {
            // Start from the neutral value of max or min. Offset (0, 0) is always inside the disc,
            // so shrinking still takes the pixel's own alpha.
            float v = grow ? 0.0f : 1.0f;
            for (int j = -R; j <= R; ++j)
                for (int i = -R; i <= R; ++i) {
                    if (double(i) * i + double(j) * j > r * r) continue;
                    const float a = alphaAt(image, data, x + i, y + j);
                    v = grow ? std::max(v, a) : std::min(v, a);
                }
            alpha[std::size_t(y - window.y0) * std::size_t(window.width()) + std::size_t(x - window.x0)] = v;
        }
    return greyFromAlpha(extent, window, alpha);
}

}  // namespace kavren::fx
