#include "app/render/effects/WipeEffectsSoften.h"

#include "app/engine/ImageHelpers.h"

namespace kavren::fx {

namespace {

// Points along a side of `pixels`, `cell` apart from the first pixel, the last on or beyond the last.
int pointsAlong(int pixels, int cell) { return pixels <= 1 ? 1 : (pixels - 2) / cell + 2; }

}  // namespace

int softCellFor(double sigma) {
    if (!(sigma >= 12)) return 1;
    return int(std::min(std::floor(sigma / 6), 64.0)) | 1;
}

SoftPlane::SoftPlane(const img::IRect& area, int cellIn) : area_(area), support_(area), cell_(std::max(cellIn, 1) | 1) {
    if (area.isEmpty() || area.area() > img::kMaxPixels) {
        area_ = support_ = {};
        return;
    }
    columns_ = pointsAlong(area.width(), cell_);
    rows_ = pointsAlong(area.height(), cell_);
}

SoftPlane SoftPlane::fromAlpha(const img::Image& image, int cell) {
    const img::IRect area = image.extent().isFinite() ? image.pixels() : image.dataRect();
    SoftPlane p(area, cell);
    if (p.columns_ == 0) return p;
    const img::IRect data = image.dataRect().intersected(p.area_);
    img::ImageWriter grid(img::IRect{0, 0, p.columns_, p.rows_}, p.gridExtent());
    if (grid.window().isEmpty()) return SoftPlane();
    const auto store = [](float* row, int i, float v) {
        row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = row[4 * i + 3] = v;
    };
    if (p.cell_ == 1) {
        img::parallelRows(0, p.rows_, p.columns_, [&](int ja, int jb) {
            for (int j = ja; j < jb; ++j) {
                float* row = grid.row(j);
                const int y = area.y0 + j;
                if (y < data.y0 || y >= data.y1) {
                    std::fill_n(row, std::size_t(p.columns_) * 4, 0.0f);
                    continue;
                }
                // Alpha is the fourth channel; a grey copy of it is the plane.
                const float* src = img::readRow(image, y, area.x0, area.x1, row);
                for (int i = 0; i < p.columns_; ++i) store(row, i, src[4 * i + 3]);
            }
        });
        p.grid_ = std::move(grid).finish();
        p.survey();
        return p;
    }
    const int half = (p.cell_ - 1) / 2, W = area.width(), H = area.height();
    // Pixel ranges [first, end) of a point's cell along a side of n pixels, its nominal size, and
    // the edge line that stands for the part cut off.
    struct Span {
        int first, end, size, edge;
    };
    const auto span = [&](int offset, int n) {
        if (offset == 0 || offset >= n - 1) {
            const int e = offset == 0 ? 0 : n - 1;
            return Span{e, e + 1, 1, e};
        }
        const int a = offset - half, b = offset + half + 1;
        return Span{std::max(a, 0), std::min(b, n), p.cell_, a < 0 ? 0 : n - 1};
    };
    img::parallelRows(0, p.rows_, std::int64_t{std::max(data.width(), 1)} * p.cell_, [&](int ja, int jb) {
        std::vector<float> scratch(std::size_t(std::max(data.width(), 0)) * 4);
        std::vector<double> prefix(std::size_t(W) + 1), edgePrefix(std::size_t(W) + 1);
        // Column sums of alpha over pixel rows [r0, r1), running along the row.
        const auto sumRows = [&](int r0, int r1, std::vector<double>& out) {
            std::fill(out.begin(), out.end(), 0.0);
            for (int y = std::max(area.y0 + r0, data.y0); y < std::min(area.y0 + r1, data.y1); ++y) {
                const float* row = img::readRow(image, y, data.x0, data.x1, scratch.data());
                for (int x = data.x0; x < data.x1; ++x) out[std::size_t(x - area.x0) + 1] += row[4 * (x - data.x0) + 3];
            }
            for (int x = 0; x < W; ++x) out[std::size_t(x) + 1] += out[std::size_t(x)];
        };
        const auto in = [](const std::vector<double>& v, int a, int b) {
            return v[std::size_t(b)] - v[std::size_t(a)];
        };
        for (int j = ja; j < jb; ++j) {
            const Span ys = span(p.offsetY(j), H);
            sumRows(ys.first, ys.end, prefix);
            const int rowsOut = ys.size - (ys.end - ys.first);
            if (rowsOut > 0) sumRows(ys.edge, ys.edge + 1, edgePrefix);
            float* row = grid.row(j);
            for (int i = 0; i < p.columns_; ++i) {
                const Span xs = span(p.offsetX(i), W);
                const int colsOut = xs.size - (xs.end - xs.first);
                double sum = in(prefix, xs.first, xs.end);
                if (rowsOut > 0) sum += rowsOut * in(edgePrefix, xs.first, xs.end);
                if (colsOut > 0) sum += colsOut * in(prefix, xs.edge, xs.edge + 1);
                if (rowsOut > 0 && colsOut > 0) sum += double(rowsOut) * colsOut * in(edgePrefix, xs.edge, xs.edge + 1);
                store(row, i, float(sum / (double(xs.size) * ys.size)));
            }
        }
    });
    p.grid_ = std::move(grid).finish();
    p.survey();
    return p;
}

namespace {

// The engine blurs four channels at once, while a plane has one: the plane's rows are cut into four
// bands, one per channel, each with a margin of rows that the blur needs around it, so that one
// blur of a picture a quarter as tall (plus the margins) does the work. The first band starts on the
// plane's first row and the last ends on its last, so the edge rows repeat outward exactly as they
// would for the whole plane; the margins hold 8σ of rows, past which the blur's reach falls below a
// millionth. Planes too short to gain keep the plain blur.
img::Image blurGrey(const img::Image& grey, double sigma) {
    const img::IRect all = grey.pixels();
    const int rows = all.height(), columns = all.width();
    // A reach as tall as the plane gains nothing, and a huge sigma would not fit an int.
    const double reach = std::ceil(8 * sigma) + 4;
    if (!(reach < rows)) return gaussianBlur(grey, sigma);
    const int margin = int(reach), band = (rows + 3) / 4, packed = band + 2 * margin;
    if (band < margin || packed >= rows || all.x0 != 0 || all.y0 != 0) return gaussianBlur(grey, sigma);
    const int start[4] = {0, band - margin, 2 * band - margin, rows - packed};
    img::ImageWriter bands(img::IRect{0, 0, columns, packed}, img::Rect{0, 0, double(columns), double(packed)});
    if (bands.window().isEmpty()) return gaussianBlur(grey, sigma);
    img::parallelRows(0, packed, std::int64_t{columns} * 4, [&](int ra, int rb) {
        std::vector<float> scratch(std::size_t(columns) * 4);
        for (int r = ra; r < rb; ++r) {
            float* dst = bands.row(r);
            for (int c = 0; c < 4; ++c) {
                const float* src = img::readRow(grey, start[c] + r, 0, columns, scratch.data());
                for (int i = 0; i < columns; ++i) dst[4 * i + c] = src[4 * i + 3];
            }
        }
    });
    const img::Image blurred = gaussianBlur(std::move(bands).finish(), sigma);
    img::ImageWriter out(all, grey.extent());
    if (out.window().isEmpty()) return gaussianBlur(grey, sigma);
    img::parallelRows(0, rows, columns, [&](int ya, int yb) {
        std::vector<float> scratch(std::size_t(columns) * 4);
        for (int y = ya; y < yb; ++y) {
            const int c = std::min(y / band, 3);
            const float* src = img::readRow(blurred, y - start[c], 0, columns, scratch.data());
            float* dst = out.row(y);
            for (int i = 0; i < columns; ++i)
                dst[4 * i] = dst[4 * i + 1] = dst[4 * i + 2] = dst[4 * i + 3] = src[4 * i + c];
        }
    });
    return std::move(out).finish();
}

}  // namespace

void SoftPlane::blur(double sigma) {
    if (empty() || !(sigma >= 0.15)) return;
    // The cell mean and the bilinear read each add their own spread (variances (s² − 1)/12 and
    // s²/6 for cells of s pixels); the blur on the grid supplies the rest.
    const double s = cell_;
    const double onGrid =
        cell_ == 1 ? sigma : std::sqrt(std::max(sigma * sigma - (s * s - 1) / 12 - s * s / 6, 0.0)) / s;
    grid_ = onGrid >= 0.15 ? blurGrey(grid_, onGrid) : grid_;
    survey();
}

void SoftPlane::survey() {
    std::vector<int> first(std::size_t(rows_), columns_), last(std::size_t(rows_), -1);
    std::vector<float> low(std::size_t(rows_), 1.0f), high(std::size_t(rows_), 0.0f);
    img::parallelRows(0, rows_, columns_, [&](int ja, int jb) {
        for (int j = ja; j < jb; ++j) {
            float lo = 1.0f, hi = 0.0f;
            int a = columns_, b = -1;
            for (int i = 0; i < columns_; ++i) {
                const float v = value(i, j);
                lo = std::min(lo, v), hi = std::max(hi, v);
                if (v != 0.0f) a = std::min(a, i), b = i;
            }
            first[std::size_t(j)] = a, last[std::size_t(j)] = b, low[std::size_t(j)] = lo, high[std::size_t(j)] = hi;
        }
    });
    lowest_ = *std::min_element(low.begin(), low.end());
    highest_ = *std::max_element(high.begin(), high.end());
    int i0 = columns_, i1 = -1, j0 = rows_, j1 = -1;
    for (int j = 0; j < rows_; ++j)
        if (last[std::size_t(j)] >= 0) {
            i0 = std::min(i0, first[std::size_t(j)]), i1 = std::max(i1, last[std::size_t(j)]);
            j0 = std::min(j0, j), j1 = std::max(j1, j);
        }
    if (i1 < 0) {
        support_ = {};
        return;
    }
    // A bilinear read reaches up to the next grid point beyond the last non-zero one.
    const int x0 = i0 > 0 ? offsetX(i0 - 1) : 0, y0 = j0 > 0 ? offsetY(j0 - 1) : 0;
    const int x1 = i1 + 1 < columns_ ? std::min(offsetX(i1 + 1) + 1, area_.width()) : area_.width();
    const int y1 = j1 + 1 < rows_ ? std::min(offsetY(j1 + 1) + 1, area_.height()) : area_.height();
    support_ = img::IRect{area_.x0 + x0, area_.y0 + y0, area_.x0 + x1, area_.y0 + y1};
}

float SoftPlane::at(double x, double y) const {
    if (empty()) return 0.0f;
    // Pixel-centre units from the first pixel; beyond either end pixel the value fades to 0 over
    // one pixel.
    double dx = x - area_.x0 - 0.5, dy = y - area_.y0 - 0.5;
    const double lastX = area_.width() - 1, lastY = area_.height() - 1;
    float fade = 1.0f;
    if (dx < 0 || dx > lastX) {
        const double out = dx < 0 ? -dx : dx - lastX;
        if (!(out < 1)) return 0.0f;
        fade *= float(1 - out);
        dx = dx < 0 ? 0 : lastX;
    }
    if (dy < 0 || dy > lastY) {
        const double out = dy < 0 ? -dy : dy - lastY;
        if (!(out < 1)) return 0.0f;
        fade *= float(1 - out);
        dy = dy < 0 ? 0 : lastY;
    }
    const auto locate = [&](double d, int count, int& index, float& t) {
        index = std::min(int(d / cell_), std::max(count - 2, 0));
        t = count > 1 ? float((d - double(index) * cell_) / cell_) : 0.0f;
    };
    int i, j;
    float fx, fy;
    locate(dx, columns_, i, fx);
    locate(dy, rows_, j, fy);
    const int i1 = columns_ > 1 ? i + 1 : i, j1 = rows_ > 1 ? j + 1 : j;
    // Weighted so that a read on a grid point gives its value exactly.
    const float lower = value(i, j) * (1 - fx) + value(i1, j) * fx;
    const float upper = value(i, j1) * (1 - fx) + value(i1, j1) * fx;
    return (lower * (1 - fy) + upper * fy) * fade;
}

}  // namespace kavren::fx

namespace kavren::fx {

void SoftPlane::sampleRow(double x, double y, int n, float* out) const {
    if (n <= 0) return;
    std::fill_n(out, n, 0.0f);
    if (empty() || grid_.isConstant()) {
        for (int k = 0; k < n; ++k) out[k] = at(x + k, y);
        return;
    }
    double dy = y - area_.y0 - 0.5;
    const double lastY = area_.height() - 1, lastX = area_.width() - 1;
    float fadeY = 1.0f;
    if (dy < 0 || dy > lastY) {
        const double out = dy < 0 ? -dy : dy - lastY;
        if (!(out < 1)) return;
        fadeY = float(1 - out);
        dy = dy < 0 ? 0 : lastY;
    }
    const int j = std::min(int(dy / cell_), std::max(rows_ - 2, 0));
    const float fy = rows_ > 1 ? float((dy - double(j) * cell_) / cell_) : 0.0f;
    const int j1 = rows_ > 1 ? j + 1 : j;
    // The two grid rows blended once; the pixels then read along the blend.
    const img::IRect& w = grid_.window();
    thread_local std::vector<float> blend;
    blend.assign(std::size_t(columns_), 0.0f);
    const float* r0 = j >= w.y0 && j < w.y1 ? grid_.row(j) : nullptr;
    const float* r1 = j1 >= w.y0 && j1 < w.y1 ? grid_.row(j1) : nullptr;
    for (int i = std::max(w.x0, 0); i < std::min(w.x1, columns_); ++i) {
        const float a = r0 ? r0[4 * (i - w.x0) + 3] : 0.0f, b = r1 ? r1[4 * (i - w.x0) + 3] : 0.0f;
        blend[std::size_t(i)] = (a * (1 - fy) + b * fy) * fadeY;
    }
    const double start = x - area_.x0 - 0.5;
    for (int k = 0; k < n; ++k) {
        double dx = start + k;
        float fade = 1.0f;
        if (dx < 0 || dx > lastX) {
            const double beyond = dx < 0 ? -dx : dx - lastX;
            if (!(beyond < 1)) continue;
            fade = float(1 - beyond);
            dx = dx < 0 ? 0 : lastX;
        }
        const int i = std::min(int(dx / cell_), std::max(columns_ - 2, 0));
        const float fx = columns_ > 1 ? float((dx - double(i) * cell_) / cell_) : 0.0f;
        const float right = columns_ > 1 ? blend[std::size_t(i) + 1] : blend[std::size_t(i)];
        out[k] = (blend[std::size_t(i)] * (1 - fx) + right * fx) * fade;
    }
}

}  // namespace kavren::fx
