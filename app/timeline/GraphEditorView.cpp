/*
 * Builds the graph editor widget: a GraphArea that paints the curve and key squares and turns a
 * left click into a key selection, plus a title, three interpolation buttons, an expression field
 * and an error line. On each relevant AppState change refresh decides whether a track is shown,
 * swaps the graph items for the hint when none is, updates the title, error and field text, and
 * places the children by hand through placeGraphEditor. Painting and clicking both rebuild the
 * geometry from the state and the area's size, so a click is judged against the same inputs that
 * were drawn.
 */
#include "app/timeline/GraphEditorView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

#include "app/controls/ElidedLabel.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/project/DialogLayout.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"
#include "app/timeline/GraphEditorGeometry.h"
#include "app/timeline/GraphEditorLayout.h"

namespace kavren::timeline {

namespace {

constexpr int kHintGap = 8;
constexpr double kCurveWidth = 1.5;

QFont systemFont(double points, bool semibold = false) {
    QFont font;
    font.setPointSizeF(points);
    if (semibold) font.setWeight(QFont::DemiBold);
    return font;
}

struct ButtonSpec {
    KeyInterpolation mode;
    const char* title;
    const char* help;
};

// button() searches this table and the Easy Ease tooltip reads entry 1, so the order here is also
// the order of buttons_ and of the row.
constexpr ButtonSpec kButtons[] = {
    {KeyInterpolation::linear, "Linear", "Linear: even speed between keys. Click again any time to put Linear back."},
    {KeyInterpolation::ease, "Easy Ease", "Easy Ease: slow in and out of the selected key"},
    {KeyInterpolation::hold, "Hold",
     "Hold: keep the value until the next key. Click Linear or Easy Ease to leave Hold."},
};

// The layer and track the graph shows, or none when there is nothing to show.
struct Shown {
    const Layer* layer;
    TrackProp track;
};

// Both a primary layer and a graph track are needed; either missing hides the graph items.
std::optional<Shown> shown(const AppState& state) {
    const Layer* layer = state.primaryLayer();
    const std::optional<TrackProp> track = state.graphTrack();
    if (!layer || !track) return std::nullopt;
    return Shown{layer, *track};
}

}  // namespace

// The curve and the keys; a click acts once, at the release, on the key nearest in time.
class GraphArea : public QWidget {
public:
    GraphArea(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
        setObjectName(QStringLiteral("graphArea"));
        setToolTip(QStringLiteral("Graph: click a key to select it"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::bg());
        const std::optional<Shown> s = shown(state_);
        if (!s) return;
        const GraphGeometry g = geometry(*s);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The curve always holds kGraphSamples points, so front() and the loop have points to
        // draw.
        path.moveTo(g.curve.front());
        for (std::size_t i = 1; i < g.curve.size(); ++i) path.lineTo(g.curve[i]);
        painter.strokePath(path, QPen(Theme::accent(), kCurveWidth));
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const GraphKeyMark& key : g.keys)
            painter.fillRect(key.square(), key.id == state_.selectedKeyID() ? Theme::accent() : Theme::key());
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Every press is accepted, but only a left press arms the release.
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release whose press was not a left press of this widget does nothing; the flag is
        // cleared so one press acts at most once.
        if (!pressed_ || event->button() != Qt::LeftButton) return;
        pressed_ = false;
        const std::optional<Shown> s = shown(state_);
        if (!s) return;
        const GraphGeometry g = geometry(*s);
        // nearestKey has no distance limit, so any left click in an area with keys selects one;
        // event x is in the area's own coordinates, matching the band taken from the area's size.
        if (const auto index = g.nearestKey(event->position().x()))
            state_.clickKey(s->track, s->layer->id, g.keys[*index].id, false);
    }

private:
    GraphGeometry geometry(const Shown& s) const {
        // The band comes from this widget's size, so a resize moves curve and hit test together.
        return graphGeometry(graphAnimatable(*s.layer, s.track), graphDuration(state_.activeComposition()),
                             graphPlotBand(size()));
    }

    AppState& state_;
    bool pressed_ = false;
};

QString GraphEditorView::hintText() {
    return QStringLiteral(
        "Choose a property\u2019s name in the inspector to see its keys. Easy Ease, Hold, wiggle, and loopOut live "
        "here.");
}

QString GraphEditorView::placeholderText() {
    return QStringLiteral("Expression  \u00b7  time, value, wiggle(2, 20), loopOut(\"cycle\")");
}

QColor GraphEditorView::errorColour() { return QColor::fromRgbF(0.9f, 0.45f, 0.4f); }

// A focused field reports its editing finished while the base class destroys it, by then no
// longer a part of this view.
GraphEditorView::~GraphEditorView() { QObject::disconnect(expression_, nullptr, this, nullptr); }

GraphEditorView::GraphEditorView(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      title_(new QLabel(this)),
      area_(new GraphArea(state, this)),
      buttonRow_(new QWidget(this)),
      expression_(new QLineEdit(this)),
      error_(new ElidedLabel(this)),
      hint_(new QLabel(hintText(), this)) {
    setObjectName(QStringLiteral("graphEditor"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel());
    palette.setColor(QPalette::WindowText, Theme::text());
    setPalette(palette);

    title_->setFont(systemFont(12, true));
    title_->setTextFormat(Qt::PlainText);

    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    // One flat button per table entry; the lambda captures the mode by value, so each click sends
    // its own interpolation to easeGraph.
    for (int i = 0; i < 3; ++i) {
        const ButtonSpec& spec = kButtons[i];
        auto* button = new QPushButton(QString::fromUtf8(spec.title), buttonRow_);
        button->setFlat(true);
        button->setFont(systemFont(11));
        button->setToolTip(QString::fromUtf8(spec.help));
        connect(button, &QPushButton::clicked, this, [this, mode = spec.mode] { state_.easeGraph(mode); });
        buttons_[i] = button;
        row->addWidget(button);
    }
    // Easy Ease has a command of its own: its help names the chord bound to it now.
    const auto easeTip = [this] {
        button(KeyInterpolation::ease)
            ->setToolTip(Tips::text(QString::fromUtf8(kButtons[1].help), CommandID::easyEase, state_.shortcutStore()));
    };
    // Run once now and again whenever bindings change, overwriting the plain tooltip set in the
    // loop.
    easeTip();
    connect(&state_.shortcutStore(), &ShortcutStore::bindingsChanged, this, easeTip);

    expression_->setObjectName(QStringLiteral("graphExpression"));
    expression_->setFont(systemFont(11));
    expression_->setPlaceholderText(placeholderText());
    expression_->setToolTip(
        QStringLiteral("Expression: type time, value, wiggle, or loopOut. Clear the field to remove it."));
    // Each keystroke, not only on commit; programmatic text does not come through here.
    connect(expression_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With no graph track the keystroke is not stored anywhere.
        if (const std::optional<TrackProp> track = state_.graphTrack()) state_.setTrackExpression(*track, text);
    });
    // Typing is over: show the text as stored (trimmed).
    connect(expression_, &QLineEdit::editingFinished, this, [this] { showExpression(true); });

    error_->setObjectName(QStringLiteral("graphExpressionError"));
    error_->setFont(systemFont(11));
    error_->setTextFormat(Qt::PlainText);
    QPalette errorPalette = error_->palette();
    errorPalette.setColor(QPalette::WindowText, errorColour());
    error_->setPalette(errorPalette);

    hint_->setFont(systemFont(12));
    hint_->setWordWrap(true);
    hint_->setContentsMargins(0, kHintGap, 0, 0);
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::WindowText, Theme::dim());
    hint_->setPalette(hintPalette);

    // Placed by hand (`place`): the pane never scrolls, the graph area gives up height instead.
    graphItems_ = {title_, area_, buttonRow_, expression_};

    // Only these fields can change the shown track, its title, keys, selection or error; other
    // changes, such as the current time, do not refresh.
    connect(&state_, &AppState::changed, this, [this](EditorFields::Field field) {
        using F = EditorFields::Field;
        switch (field) {
        case F::project:
        case F::activeCompID:
        case F::primaryLayerID:
        case F::selectedProp:
        case F::trackFocus:
        case F::selectedKeyID:
        case F::expressionError: refresh(); break;
        default: break;
        }
    });
    // Fills the view from the state before the first change arrives.
    refresh();
}

QWidget* GraphEditorView::graphArea() const { return area_; }

QPushButton* GraphEditorView::button(KeyInterpolation mode) const {
    for (int i = 0; i < 3; ++i)
        if (kButtons[i].mode == mode) return buttons_[i];
    // A mode not in the table gives null.
    return nullptr;
}

void GraphEditorView::showExpression(bool force) {
    const std::optional<Shown> s = shown(state_);
    if (!s) return;
    const std::optional<AnimProp1> anim = readTrack(*s->layer, s->track);
    const QString text = anim && anim->expression ? QString::fromStdString(*anim->expression) : QString();
    // On the first call fieldLayer_ is empty, so it compares unequal and the stored text is always
    // shown once.
    const bool otherTrack = fieldLayer_ != s->layer->id || fieldTrack_ != s->track;
    fieldLayer_ = s->layer->id;
    fieldTrack_ = s->track;
    showBoundText(expression_, text, force || otherTrack);
}

void GraphEditorView::refresh() {
    const std::optional<Shown> s = shown(state_);
    const bool showing = s.has_value();
    // The graph items and the hint are never visible together.
    for (QWidget* item : graphItems_) item->setVisible(showing);
    hint_->setVisible(!showing);
    const std::optional<QString>& error = state_.expressionError();
    error_->setVisible(showing && error.has_value());
    // The text is set even when hidden, so the elided line and its tooltip stay in step with the
    // state.
    error_->setText(error.value_or(QString()));
    // The line elides a message too long for it; the whole one is at hand here.
    error_->setToolTip(error.value_or(QString()));
    if (showing) {
        title_->setText(graphTitle(s->track, s->layer->is3D));
        showExpression(false);
    }
    // The title text changes the parts' sizes and the hint's visibility changes sizeHint, so the
    // parent must ask again.
    updateGeometry();
    // No layout manager moves the children, so each refresh places them itself.
    place();
    // Repaints even when nothing moved, since keys, selection or the expression may have changed
    // the curve.
    area_->update();
}

GraphEditorParts GraphEditorView::parts() const {
    GraphEditorParts p;
    p.title = title_->sizeHint();
    p.buttons = buttonRow_->sizeHint();
    p.fieldHeight = expression_->sizeHint().height();
    // One line of its font, whatever it says or whether it shows.
    p.errorHeight = error_->fontMetrics().height();
    return p;
}

void GraphEditorView::place() {
    const int inner = std::max(0, width() - 2 * kGraphEditorPadding);
    // The hint sits at the top at its wrapped height, independent of the graph items' placement.
    hint_->setGeometry(kGraphEditorPadding, kGraphEditorPadding, inner, hint_->heightForWidth(inner));
    const GraphEditorPlacement p = placeGraphEditor(size(), parts());
    title_->setGeometry(p.title);
    area_->setGeometry(p.area);
    buttonRow_->setGeometry(p.buttons);
    expression_->setGeometry(p.field);
    error_->setGeometry(p.error);
}

int GraphEditorView::leastHeight(int width) const {
    // The width is kept at least 1 for heightForWidth; at width 300 the hint wraps in 280 and adds
    // 20 of padding.
    const int hint = hint_->heightForWidth(std::max(1, width - 2 * kGraphEditorPadding)) + 2 * kGraphEditorPadding;
    // Taking the larger of both keeps the result the same whether the hint or the graph shows.
    return std::max(graphEditorMinimumHeight(width, parts()), hint);
}

QSize GraphEditorView::minimumSizeHint() const {
    // Wide enough for the three buttons in a row; the height uses the current width, so it changes
    // with it.
    return {buttonRow_->sizeHint().width() + 2 * kGraphEditorPadding, leastHeight(width())};
}

QSize GraphEditorView::sizeHint() const {
    const QSize least = minimumSizeHint();
    // With the graph showing, the hint adds 140 − 40 = 100 so the area can have its full height.
    return {least.width(), least.height() + (hint_->isHidden() ? kGraphAreaHeight - kGraphAreaMinHeight : 0)};
}

void GraphEditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
    // The least height follows the width (the buttons beside the title or under it, the hint's lines).
    if (event->oldSize().width() != event->size().width()) updateGeometry();
}

}  // namespace kavren::timeline
