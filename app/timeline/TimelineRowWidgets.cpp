#include "app/timeline/TimelineRowWidgets.h"

#include <QLabel>

#include "app/controls/Theme.h"

namespace kavren::timeline {

namespace {

LaneRowFactory& propertyRowFactory() {
    static LaneRowFactory factory;
    return factory;
}

LaneRowFactory& keyLaneFactory() {
    static LaneRowFactory factory;
    return factory;
}

QWidget* fromFactory(const LaneRowFactory& factory, AppState& state, const Uuid& layerID, const TrackLane& lane,
                     QWidget* parent) {
    return factory ? factory(state, layerID, lane, parent) : nullptr;
}

}  // namespace

void setPropertyRowFactory(LaneRowFactory factory) { propertyRowFactory() = std::move(factory); }
void setKeyLaneFactory(LaneRowFactory factory) { keyLaneFactory() = std::move(factory); }

QWidget* makePropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent) {
    if (QWidget* made = fromFactory(propertyRowFactory(), state, layerID, lane, parent)) return made;
    const auto* header = std::get_if<TrackLane::Header>(&lane.kind);
    const std::string& title = lane.title.empty() && header ? header->name : lane.title;
    auto* label = new QLabel(QString::fromStdString(title), parent);
    // Indented under the layer's twirl; a heading in the dim colour, a property in the text colour.
    label->setContentsMargins(header ? 24 : 40, 0, 0, 0);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, header ? Theme::dim() : Theme::text());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(header ? 10 : 11);
    label->setFont(font);
    return label;
}

QWidget* makeKeyLane(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent) {
    if (QWidget* made = fromFactory(keyLaneFactory(), state, layerID, lane, parent)) return made;
    return new QWidget(parent);
}

}  // namespace kavren::timeline
