/*
 * Maps each sheet field to its draft member and each picker entry to its value, so the solid,
 * light and camera sheets work through plain functions over copied drafts. For each text field, a
 * switch picks a member pointer, so shown and written for one field always touch the same QString.
 * The picker lists are function-local statics in picker order. Index lookups search them and give
 * -1 when a value is absent, and titles come from a title overload for the element type.
 */
#include "app/project/LayerSheetRules.h"

#include <algorithm>

#include "model/core/Json.h"

namespace kavren::layersheet {

namespace {

template <class T>
int indexIn(const std::vector<T>& list, const T& value) {
    // A linear search that returns the first equal element, so a value listed twice always maps to
    // its first position.
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : int(it - list.begin());
}

template <class T>
QStringList titlesOf(const std::vector<T>& list) {
    QStringList titles;
    for (const T& item : list) {
        // The bytes are read as UTF-8 with an explicit length, so the view need not end in a
        // terminator.
        const std::string_view text = title(item);
        titles << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return titles;
}

// The draft text each field shows and writes.
QString SolidDraft::*solidText(SolidText field) {
    switch (field) {
    case SolidText::name: return &SolidDraft::name;
    case SolidText::width: return &SolidDraft::width;
    case SolidText::height: return &SolidDraft::height;
    }
    // Reached only for a value outside the listed cases; it falls back to the name member.
    return &SolidDraft::name;
}

QString LightDraft::*lightText(LightText field) {
    switch (field) {
    case LightText::name: return &LightDraft::name;
    case LightText::intensity: return &LightDraft::intensity;
    case LightText::coneAngle: return &LightDraft::coneAngle;
    case LightText::coneFeather: return &LightDraft::coneFeather;
    case LightText::falloff: return &LightDraft::falloff;
    }
    return &LightDraft::name;
}

QString CameraDraft::*cameraText(CameraText field) {
    switch (field) {
    case CameraText::name: return &CameraDraft::name;
    case CameraText::zoom: return &CameraDraft::zoom;
    case CameraText::angle: return &CameraDraft::angle;
    case CameraText::focus: return &CameraDraft::focus;
    case CameraText::aperture: return &CameraDraft::aperture;
    }
    return &CameraDraft::name;
}

}  // namespace

QStringList pixelAspectTitles() {
    QStringList titles;
    // Titles follow the order of cases, so a title's index is the same index withPixelAspect looks
    // up.
    for (const auto& [choice, label] : json::EnumTraits<PixelAspectChoice>::cases)
        titles << QString::fromUtf8(label.data(), qsizetype(label.size()));
    return titles;
}

int pixelAspectIndex(const SolidDraft& draft) { return int(closestPixelAspect(draft.pixelAspect)); }

SolidDraft withPixelAspect(SolidDraft draft, int index) {
    const auto& cases = json::EnumTraits<PixelAspectChoice>::cases;
    // For example, -1 from a picker with no current entry, or an index one past the cases, returns
    // the draft unchanged.
    if (index < 0 || std::size_t(index) >= cases.size()) return draft;
    draft.pixelAspect = value(cases[std::size_t(index)].first);
    return draft;
}

QString shown(const SolidDraft& draft, SolidText field) { return draft.*solidText(field); }

SolidDraft written(SolidDraft draft, SolidText field, const QString& text) {
    // The draft arrives by value, so only the returned copy carries the change.
    draft.*solidText(field) = text;
    return draft;
}

SolidDraft withCompSize(SolidDraft draft, const Composition* active) {
    if (!active) return draft;
    // QString::number prints the integer in decimal, so 1920 becomes "1920" and replaces whatever
    // text was typed.
    draft.width = QString::number(active->width);
    draft.height = QString::number(active->height);
    return draft;
}

const std::vector<LightType>& lightTypes() {
    // Built once on the first call; every call returns the same vector, whose order is the picker
    // order.
    static const std::vector<LightType> types{LightType::parallel, LightType::spot, LightType::point,
                                              LightType::ambient};
    return types;
}

QStringList lightTypeTitles() { return titlesOf(lightTypes()); }

int lightTypeIndex(LightType type) { return indexIn(lightTypes(), type); }

QString shown(const LightDraft& draft, LightText field) { return draft.*lightText(field); }

LightDraft written(LightDraft draft, LightText field, const QString& text) {
    draft.*lightText(field) = text;
    return draft;
}

// Without an active composition, the lens arithmetic works from a 1920-wide frame.
double cameraCompWidth(const Composition* active) { return active ? double(active->width) : 1920.0; }

const std::vector<CameraNodeType>& cameraNodes() {
    static const std::vector<CameraNodeType> nodes{CameraNodeType::oneNode, CameraNodeType::twoNode};
    return nodes;
}

QStringList cameraNodeTitles() { return titlesOf(cameraNodes()); }

int cameraNodeIndex(CameraNodeType node) { return indexIn(cameraNodes(), node); }

const std::vector<double>& lenses() {
    // Exact whole values, so a lens written from a picked preset compares equal with == in
    // lensIndex.
    static const std::vector<double> list{15, 20, 24, 28, 35, 50, 70, 80, 85, 100, 135, 200};
    return list;
}

// The cast cuts off the fraction toward zero: 50 gives "50 mm", and 85.7 would give "85 mm".
QString lensLabel(double lens) { return QString::number(static_cast<long long>(lens)) + QStringLiteral(" mm"); }

// Exact: a preset picked writes its own value, and any sync from zoom or angle leaves a lens that
// is no preset's.
int lensIndex(double lens) { return indexIn(lenses(), lens); }

QString shown(const CameraDraft& draft, CameraText field) { return draft.*cameraText(field); }

CameraDraft written(CameraDraft draft, CameraText field, const QString& text) {
    draft.*cameraText(field) = text;
    return draft;
}

CameraSync syncAfter(CameraText field) {
    // Only zoom and angle edits call a sync; edits of name, focus and aperture give none.
    switch (field) {
    case CameraText::zoom: return CameraSync::zoom;
    case CameraText::angle: return CameraSync::angle;
    default: return CameraSync::none;
    }
}

}  // namespace kavren::layersheet
