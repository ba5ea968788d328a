#include "app/engine/PlacedImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/engine/DirectionalBlur.h"
#include "app/engine/Parallel.h"
#include "app/engine/Resample.h"
#include "app/engine/Simd.h"

namespace kavren::img {

// Placement (what resample would make), then an optional smear; each stage's extent is the one
// its crops left, and its window the pixels it fills within that extent.
struct PlacedImage::Recipe {
    Image source;           // one colour, or buffered when `scaled`
    bool resampled = true;  // placed through `inverse`, else the source itself
    Mat3 inverse{};
    std::shared_ptr<const AxisAlignedRows> scaled;  // a buffered source's rows, axis-aligned
    Rect placedExtent;
    IRect placedWindow;
    Rect extent;  // the placement, cut by the crops before any smear
    IRect window;
    bool smeared = false;
    double radius = 0, angle = 0;
    Rect smearRegion;
    SmearPlan smear;
    Rect smearedExtent;  // the smear's extent, cut by the crops after it
    IRect smearedWindow;
    Pixel smearedColour;  // the colour smeared, where every tap reads it

    const Rect& outExtent() const { return smeared ? smearedExtent : extent; }
    const IRect& outWindow() const { return smeared ? smearedWindow : window; }

    // What placedRow(y, x0, x1, …) would say, without making the row.
    RowShape placedShape(int y, int x0, int x1) const {
        const Pixel c = source.constantColor();
        const int a = std::clamp(window.x0, x0, x1), b = std::clamp(window.x1, a, x1);
        if (y < window.y0 || y >= window.y1 || a == b) return {x0, x0, x0, x0, c};
        if (scaled) {
            const std::array<int, 2> reach = scaled->reach(y, a, b);
            return {reach[0], reach[1], reach[0], reach[0], {}};
        }
        if (!resampled) return {a, b, a, b, c};
        const int px = placedWindow.x0;
        const ConstantRowRuns r =
            constantRowRuns(source.window(), inverse, px, placedWindow.width(), y, a - px, b - px);
        return {px + r.a, px + r.b, px + r.inA, px + r.inB, c};
    }

    // Where the smeared row over [a, b) (within the smeared window) is what: transparent outside
    // [lo, hi) where every tap reads nothing, the colour smeared over [solidLo, solidHi) where every
    // tap reads the colour; only the pixels near the edges are convolved.
    RowShape smearShape(int y, int a, int b) const {
        const SmearPlan& s = smear;
        const int rows = s.dy1 - s.dy0 + 1;
        int lo = b, hi = a, solidLo = a, solidHi = b;
        for (int k = 0; k < rows; ++k) {
            const RowShape in = placedShape(y + s.dy0 + k, a + s.dx0, b + s.dx1);
            if (in.hi > in.lo) lo = std::min(lo, in.lo - s.dx1), hi = std::max(hi, in.hi - s.dx0);
            solidLo = std::max(solidLo, in.solidLo - s.dx0), solidHi = std::min(solidHi, in.solidHi - s.dx1);
        }
        lo = std::max(lo, a), hi = std::min(hi, b);
        if (hi <= lo) lo = hi = a;
        solidLo = std::clamp(solidLo, lo, hi), solidHi = std::clamp(solidHi, solidLo, hi);
        return {lo, hi, solidLo, solidHi, solidHi > solidLo ? smearedColour : Pixel{}};
    }

    // A row of the placement over [x0, x1), transparent outside its window.
    RowShape placedRow(int y, int x0, int x1, float* out) const {
        const Pixel c = source.constantColor();
        const int a = std::clamp(window.x0, x0, x1), b = std::clamp(window.x1, a, x1);
        if (y < window.y0 || y >= window.y1 || a == b) {
            std::fill_n(out, std::size_t(x1 - x0) * 4, 0.0f);
            return {x0, x0, x0, x0, c};
        }
        std::fill_n(out, std::size_t(a - x0) * 4, 0.0f);
        std::fill_n(out + std::ptrdiff_t(b - x0) * 4, std::size_t(x1 - b) * 4, 0.0f);
        if (scaled) {
            scaled->row(y, a, b, out + std::ptrdiff_t(a - x0) * 4);
            const std::array<int, 2> reach = scaled->reach(y, a, b);
            return {reach[0], reach[1], reach[0], reach[0], {}};
        }
        if (!resampled) {
            for (int x = a; x < b; ++x) std::memcpy(out + std::ptrdiff_t(x - x0) * 4, &c, sizeof c);
            return {a, b, a, b, c};
        }
        const int px = placedWindow.x0;
        const ConstantRowRuns r = resampleConstantRow(c, source.window(), inverse, px, placedWindow.width(), y, a - px,
                                                      b - px, out + std::ptrdiff_t(a - x0) * 4);
        return {px + r.a, px + r.b, px + r.inA, px + r.inB, c};
    }
};

PlacedImage PlacedImage::cornerPin(const Image& image, const Corners& corners, const Rect& region) {
    CornerPinPlan p = planCornerPin(image, corners, region);
    if (p.done) return PlacedImage(std::move(*p.done));
    // Rows are made where they are read: a one-colour source's by coverage, a buffered source's
    // when the map only scales and moves (each row is read once by the blend). A window the writer
    // would refuse is left to resample, which gives the transparent image.
    const IRect window = p.window.intersected(pixelsOf(p.extent));
    const bool scaled = !image.isConstant() && isAxisAligned(p.inverse);
    if ((!image.isConstant() && !scaled) || window.isEmpty() || window.area() > kMaxPixels)
        return PlacedImage(resample(image, p.inverse, p.extent, p.window));
    auto r = std::make_shared<Recipe>();
    r->source = image;
    r->inverse = p.inverse;
    if (scaled) r->scaled = std::make_shared<const AxisAlignedRows>(image, p.inverse, window);
    r->placedExtent = r->extent = p.extent;
    r->placedWindow = r->window = window;
    PlacedImage out;
    out.recipe_ = std::move(r);
    return out;
}

Rect PlacedImage::extent() const { return recipe_ ? recipe_->outExtent() : image_.extent(); }

IRect PlacedImage::dataRect() const { return recipe_ ? recipe_->outWindow() : image_.dataRect(); }

PlacedImage PlacedImage::cropped(const Rect& rect) const {
    if (!recipe_) return PlacedImage(crop(image_, rect));
    const Rect& e = recipe_->outExtent();
    if (rect.contains(e)) return *this;
    const Rect cut = e.intersected(rect);
    if (cut.isEmpty()) return PlacedImage(Image{});  // as crop gives
    auto r = std::make_shared<Recipe>(*recipe_);
    if (r->smeared)
        r->smearedExtent = cut, r->smearedWindow = r->smearedWindow.intersected(pixelsOf(cut));
    else
        r->extent = cut, r->window = r->window.intersected(pixelsOf(cut));
    PlacedImage out;
    out.recipe_ = std::move(r);
    return out;
}

PlacedImage PlacedImage::smeared(double radius, double angle, const Rect& region) const {
    std::shared_ptr<const Recipe> base = recipe_;
    // One colour over a window (a solid moved by whole pixels) smears as a placed one does.
    if (!base && image_.isConstant() && image_.extent().isFinite()) {
        auto r = std::make_shared<Recipe>();
        r->source = image_;
        r->resampled = false;
        r->extent = image_.extent();
        r->window = image_.dataRect();
        base = std::move(r);
    }
    if (!base || base->smeared || base->scaled) return PlacedImage(directionalBlur(image(), radius, angle, region));
    SmearPlan plan = planSmear(base->extent, base->window, radius, angle, region);
    if (plan.kind == SmearPlan::same) return cropped(region);
    if (plan.kind == SmearPlan::other || plan.window.isEmpty() || plan.window.area() > kMaxPixels)
        return PlacedImage(directionalBlur(image(), radius, angle, region));
    auto r = std::make_shared<Recipe>(*base);
    r->smeared = true;
    r->radius = radius, r->angle = angle, r->smearRegion = region;
    r->smearedExtent = plan.extent;
    r->smearedWindow = plan.window;
    r->smear = std::move(plan);
    {
        const SmearPlan& s = r->smear;
        const int rows = s.dy1 - s.dy0 + 1;
        const Pixel c = r->source.constantColor();
        std::vector<Pixel> flat(std::size_t(1 + s.dx1 - s.dx0), c);
        std::vector<const float*> at(std::size_t(rows), &flat[0].r);
        smearRow(s, at.data(), &r->smearedColour.r, 1);
    }
    PlacedImage out;
    out.recipe_ = std::move(r);
    return out;
}

Image PlacedImage::image() const {
    if (!recipe_) return image_;
    const Recipe& r = *recipe_;
    Image placed =
        crop(r.resampled ? resample(r.source, r.inverse, r.placedExtent, r.placedWindow) : r.source, r.extent);
    if (!r.smeared) return placed;
    return crop(directionalBlur(placed, r.radius, r.angle, r.smearRegion), r.smearedExtent);
}

PlacedImage::RowShape PlacedImage::shape(int y, int x0, int x1) const {
    const Recipe& r = *recipe_;
    if (!r.smeared) return r.placedShape(y, x0, x1);
    const IRect& w = r.outWindow();
    const int a = std::clamp(w.x0, x0, x1), b = std::clamp(w.x1, a, x1);
    if (y < w.y0 || y >= w.y1 || a == b) return {x0, x0, x0, x0, {}};
    return r.smearShape(y, a, b);
}

PlacedImage::RowShape PlacedImage::row(int y, int x0, int x1, float* out, bool solidToo) const {
    const Recipe& r = *recipe_;
    if (!r.smeared && solidToo) return r.placedRow(y, x0, x1, out);
    if (!r.smeared) {
        const RowShape shape = r.placedShape(y, x0, x1);
        if (shape.solidLo > x0) r.placedRow(y, x0, shape.solidLo, out);
        if (x1 > shape.solidHi) r.placedRow(y, shape.solidHi, x1, out + std::ptrdiff_t(shape.solidHi - x0) * 4);
        return shape;
    }
    const IRect& w = r.outWindow();
    const int a = std::clamp(w.x0, x0, x1), b = std::clamp(w.x1, a, x1);
    if (y < w.y0 || y >= w.y1 || a == b) {
        std::fill_n(out, std::size_t(x1 - x0) * 4, 0.0f);
        return {x0, x0, x0, x0, {}};
    }
    const SmearPlan& s = r.smear;
    const int rows = s.dy1 - s.dy0 + 1, span = b - a + s.dx1 - s.dx0;
    float* scratch = threadScratch<float, 5>(std::size_t(rows) * std::size_t(span) * 4);
    const float** src = threadScratch<const float*, 6>(std::size_t(rows) * 2);
    const float** at = src + rows;
    const RowShape found = r.smearShape(y, a, b);
    const int lo = found.lo, hi = found.hi, solidLo = found.solidLo, solidHi = found.solidHi;
    // Only the input the convolved pixels read is made.
    for (int k = 0; k < rows; ++k) {
        float* dst = scratch + std::size_t(k) * std::size_t(span) * 4;
        src[k] = dst;
        const auto make = [&](int from, int to) {  // output pixels [from, to)
            if (to > from) r.placedRow(y + s.dy0 + k, from + s.dx0, to + s.dx1, dst + std::ptrdiff_t(from - a) * 4);
        };
        if (solidHi > solidLo) {
            make(lo, solidLo);
            make(solidHi, hi);
        } else {
            make(lo, hi);
        }
    }
    const Pixel smeared = found.colour;
    const auto convolve = [&](int from, int to) {
        if (to <= from) return;
        for (int k = 0; k < rows; ++k) at[k] = src[k] + std::ptrdiff_t(from - a) * 4;
        smearRow(s, at, out + std::ptrdiff_t(from - x0) * 4, to - from);
    };
    std::fill_n(out, std::size_t(lo - x0) * 4, 0.0f);
    convolve(lo, solidLo);
    if (solidToo)
        for (int x = solidLo; x < solidHi; ++x) std::memcpy(out + std::ptrdiff_t(x - x0) * 4, &smeared, sizeof smeared);
    convolve(solidHi, hi);
    std::fill_n(out + std::ptrdiff_t(hi - x0) * 4, std::size_t(x1 - hi) * 4, 0.0f);
    return {lo, hi, solidLo, solidHi, smeared};
}

Image blendOnto(const PlacedImage& fg, Image&& bg, LayerBlendMode mode, float opacity, const Rect& region) {
    if (!fg.isDeferred()) return blendOnto(fg.image(), std::move(bg), mode, opacity, region);
    const float k = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    const Rect extent = fg.extent().united(bg.extent()).intersected(region);
    const IRect layer = fg.dataRect().intersected(pixelsOf(extent));
    // A transparent layer leaves the backdrop as it is: nothing to make.
    if (k == 0.0f || layer.isEmpty()) return blend(Image::transparent(fg.extent()), bg, mode, opacity, region);
    if (bg.window().contains(layer)) {
        if (std::optional<ImageWriter> writer = ImageWriter::reuse(bg, extent)) {
            const int x0 = writer->window().x0;
            parallelRows(layer.y0, layer.y1, std::int64_t{layer.width()} * 2, [&](int ya, int yb) {
                RowScratch scratch(1, layer.width());
                for (int y = ya; y < yb; ++y) {
                    float* below = writer->row(y) + std::ptrdiff_t(layer.x0 - x0) * 4;
                    fg.row(y, layer.x0, layer.x1, scratch[0]);
                    blendRow(mode, scratch[0], below, k, below, layer.width());
                }
            });
            return std::move(*writer).finish();
        }
    }
    return blendOnto(fg.image(), std::move(bg), mode, opacity, region);
}

namespace {

// Pixels [0, n) of dst set to c.
void fillPixels(float* dst, const Pixel& c, int n) {
    const simd::f4 v{c.r, c.g, c.b, c.a};
    for (int i = 0; i < n; ++i) simd::store(dst + 4 * i, v);
}

// A run of a row, [lo, hi); empty when hi ≤ lo.
struct Hidden {
    int lo, hi;
};

// Two hidden runs as one: their union where they touch, else the longer.
Hidden merged(Hidden h, Hidden c) {
    if (c.hi <= c.lo) return h;
    if (h.hi <= h.lo) return c;
    if (c.lo <= h.hi && c.hi >= h.lo) return {std::min(h.lo, c.lo), std::max(h.hi, c.hi)};
    return c.hi - c.lo > h.hi - h.lo ? c : h;
}

// [from, to) without the hidden run: at most two runs, each handed to f.
template <class F>
void visibleRuns(int from, int to, Hidden h, F&& f) {
    if (h.hi <= h.lo || h.hi <= from || h.lo >= to) {
        if (to > from) f(from, to);
        return;
    }
    if (h.lo > from) f(from, h.lo);
    if (to > h.hi) f(h.hi, to);
}

}  // namespace

Image blendStack(const std::vector<LayerBlend>& layers, Image&& bg, const Rect& region) {
    struct Active {
        const PlacedImage* picture;
        Image image;  // the picture, when not deferred
        LayerBlendMode mode;
        float k;
        IRect data;
        Pixel uniform;  // the colour of a one-colour image over its data
        bool isUniform;
        bool covers;  // may hide what lies below: opaque colour written in normal mode
    };
    Rect extent = bg.extent().intersected(region);
    for (const LayerBlend& l : layers) extent = l.picture.extent().united(extent).intersected(region);
    const IRect pixels = pixelsOf(extent);
    std::vector<Active> active;
    IRect window = bg.dataRect().intersected(pixels);
    for (const LayerBlend& l : layers) {
        const float k = std::isnan(l.opacity) ? 0.0f : std::clamp(l.opacity, 0.0f, 1.0f);
        const IRect data = l.picture.dataRect().intersected(pixels);
        if (k == 0.0f || data.isEmpty()) continue;
        Active a{&l.picture, l.picture.isDeferred() ? Image{} : l.picture.image(), l.mode, k, data, {}, false, false};
        a.isUniform = !l.picture.isDeferred() && a.image.uniformOver(data, &a.uniform);
        a.covers = a.mode == LayerBlendMode::normal && k == 1.0f &&
                   (l.picture.isDeferred() || (a.isUniform && a.uniform.a == 1.0f));
        active.push_back(a);
        window = window.united(data);
    }
    if (active.empty()) return bg.withExtent(extent);
    if (active.size() == 1) return blendOnto(*active[0].picture, std::move(bg), active[0].mode, active[0].k, region);

    std::optional<ImageWriter> writer;
    if (bg.window().contains(window)) writer = ImageWriter::reuse(bg, extent);
    const bool inPlace = writer.has_value();
    if (!inPlace) writer.emplace(window, extent);
    const IRect w = writer->window();
    if (w.isEmpty()) return std::move(*writer).finish();
    // Eight rows of a 1920-pixel frame are 240 KB: the band and a layer's rows stay in cache.
    const int band = std::clamp(int((std::int64_t{1} << 16) / std::max(w.width(), 1)), 1, 64);
    const std::size_t slots = active.size() + 1;
    tbb::parallel_for(tbb::blocked_range<int>(w.y0, w.y1, band), [&](const tbb::blocked_range<int>& r) {
        RowScratch scratch(2, w.width());
        // A run of one colour, written once for the solid runs of deferred layers to be blended.
        float* flat = scratch[1];
        Pixel flatColour{};
        int flatLength = 0;
        const auto flatRun = [&](const Pixel& c, int n) -> const float* {
            if (n > flatLength || std::memcmp(&c, &flatColour, sizeof c) != 0) {
                fillPixels(flat, c, w.width());
                flatColour = c, flatLength = w.width();
            }
            return flat;
        };
        // What opaque colour above hides of each layer's rows (slot 0: the backdrop's), found top
        // down: nothing below such a run is read or blended, since it is overwritten anyway.
        Hidden* hidden = threadScratch<Hidden, 7>(std::size_t(r.size()) * slots);
        const auto hiddenAt = [&](int y, std::size_t slot) -> Hidden& {
            return hidden[std::size_t(y - r.begin()) * slots + slot];
        };
        for (int y = r.begin(); y < r.end(); ++y) {
            Hidden h{0, 0};
            for (std::size_t i = active.size(); i-- > 0;) {
                hiddenAt(y, i + 1) = h;
                const Active& a = active[i];
                if (!a.covers || y < a.data.y0 || y >= a.data.y1) continue;
                if (!a.picture->isDeferred()) {
                    h = merged(h, {a.data.x0, a.data.x1});
                } else {
                    const PlacedImage::RowShape s = a.picture->shape(y, a.data.x0, a.data.x1);
                    if (s.colour.a == 1.0f) h = merged(h, {s.solidLo, s.solidHi});
                }
            }
            hiddenAt(y, 0) = h;
        }
        if (!inPlace)
            for (int y = r.begin(); y < r.end(); ++y) {
                float* dst = writer->row(y);
                visibleRuns(w.x0, w.x1, hiddenAt(y, 0), [&](int x0, int x1) {
                    float* d = dst + std::ptrdiff_t(x0 - w.x0) * 4;
                    const float* src = readRow(bg, y, x0, x1, d);
                    if (src != d) std::memcpy(d, src, std::size_t(x1 - x0) * 4 * sizeof(float));
                });
            }
        for (std::size_t i = 0; i < active.size(); ++i) {
            const Active& a = active[i];
            const int ya = std::max(r.begin(), a.data.y0), yb = std::min(r.end(), a.data.y1);
            float* fg = scratch[0];
            if (ya < yb && a.isUniform) fillPixels(fg, a.uniform, a.data.width());
            const bool fills = a.mode == LayerBlendMode::normal && a.k == 1.0f;
            for (int y = ya; y < yb; ++y) {
                // Runs indexed from the layer's first column.
                float* below = writer->row(y) + std::ptrdiff_t(a.data.x0 - w.x0) * 4;
                visibleRuns(a.data.x0, a.data.x1, hiddenAt(y, i + 1), [&](int x0, int x1) {
                    float* part = fg + std::ptrdiff_t(x0 - a.data.x0) * 4;
                    const float* over = part;  // column x0
                    PlacedImage::RowShape shape{x0, x1, x0, a.isUniform ? x1 : x0, a.uniform};
                    const bool deferred = a.picture->isDeferred();
                    if (deferred)
                        shape = a.picture->row(y, x0, x1, part, false);
                    else if (!a.isUniform)
                        over = readRow(a.image, y, x0, x1, part);
                    const auto run = [&](const float* src, int from, int to) {
                        float* b = below + std::ptrdiff_t(from - a.data.x0) * 4;
                        if (to > from) blendRow(a.mode, src, b, a.k, b, to - from);
                    };
                    const auto at = [&](int from) { return over + std::ptrdiff_t(from - x0) * 4; };
                    const int solid = shape.solidHi - shape.solidLo;
                    run(at(shape.lo), shape.lo, shape.solidLo);
                    if (fills && shape.colour.a == 1.0f)
                        fillPixels(below + std::ptrdiff_t(shape.solidLo - a.data.x0) * 4, shape.colour, solid);
                    else if (solid > 0)
                        run(deferred ? flatRun(shape.colour, solid) : at(shape.solidLo), shape.solidLo, shape.solidHi);
                    run(at(shape.solidHi), shape.solidHi, shape.hi);
                });
            }
        }
    });
    return std::move(*writer).finish();
}

}  // namespace kavren::img
