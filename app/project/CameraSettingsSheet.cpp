/*
 * Builds the camera sheet's controls in one column and binds each to the state's camera draft.
 * Every control writes through `edit`, which copies the whole draft, changes it and stores it
 * back, and `refresh` reads the whole draft back into the controls. Typed fields go through
 * `written`, and `syncAfter` then picks which of the state's sync operations runs, if any. The
 * lens picker always syncs after storing the lens. Cancel rejects the sheet and OK asks the state
 * to apply the settings.
 */
#include "app/project/CameraSettingsSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/project/DialogLayout.h"
#include "app/project/LayerSheetRules.h"

namespace kavren {

using namespace layersheet;

CameraSettingsSheet::CameraSettingsSheet(AppState& store, QWidget* parent)
    : SheetDialog(store,
                  {Field::showCameraSettings, &EditorFields::showCameraSettings, &EditorFields::setShowCameraSettings},
                  QStringLiteral("Camera Settings"), kWidth, parent),
      depthOfField_(new QCheckBox(QStringLiteral("Depth of Field"))) {
    // A typed text is stored first; a zoom or angle then rewrites the other two of the three.
    const auto write = [this](CameraText field) {
        // The typed text is stored before the sync runs, so the sync sees the new zoom or angle
        // rather than the old one when it rewrites the other values.
        return [this, field](const QString& text) {
            edit([&](CameraDraft& d) { d = written(d, field, text); });
            switch (syncAfter(field)) {
            case CameraSync::zoom: this->store().syncCameraZoom(compWidth()); break;
            case CameraSync::angle: this->store().syncCameraAngle(compWidth()); break;
            case CameraSync::none: break;
            }
        };
    };
    // Builds one text row: its read shows the draft's field through `shown`, and its write is
    // `write(field)`. The row is returned so the caller keeps the pointer that `refresh` walks.
    const auto row = [this, write](const char* title, CameraText field, const char* help) {
        const auto read = [this, field] { return shown(this->store().cameraDraft(), field); };
        LabeledRow* made = labeled(QString::fromLatin1(title), {read, write(field)}, QString::fromLatin1(help));
        column()->addWidget(made);
        return made;
    };

    name_ = boundField(QStringLiteral("Name"), QStringLiteral("Camera name"), write(CameraText::name));
    column()->addWidget(name_);

    // The titles and `cameraNodes()` are indexed alike: picking row i writes `cameraNodes()[i]`
    // into the draft.
    node_ = indexPicker(cameraNodeTitles(),
                        QStringLiteral("One-node looks along its orientation. Two-node aims at a point of interest."),
                        [this](std::size_t i) { edit([&](CameraDraft& d) { d.node = cameraNodes()[i]; }); });
    column()->addWidget(new TitledRow(QStringLiteral("Type"), node_));

    // The titles come from `lenses()` in the same order, so row i of the picker stands for
    // `lenses()[i]`.
    QStringList lensTitles;
    for (double lens : lenses()) lensTitles << lensLabel(lens);
    // The lens is stored first and the lens sync runs after it, using the active composition's
    // width.
    lens_ = indexPicker(lensTitles, QStringLiteral("Preset lenses from 15 mm to 200 mm"), [this](std::size_t i) {
        edit([&](CameraDraft& d) { d.lens = lenses()[i]; });
        this->store().syncCameraLens(compWidth());
    });
    column()->addWidget(new TitledRow(QStringLiteral("Lens"), lens_));

    zoom_ = row("Zoom", CameraText::zoom, "Zoom in pixels");
    angle_ = row("Angle of View", CameraText::angle, "Horizontal angle of view in degrees");

    depthOfField_->setToolTip(QStringLiteral("Depth of field. Click again to turn it off."));
    // `clicked` fires only on the user's click, not on `setChecked`, so `refresh` setting the box
    // does not write the draft back.
    connect(depthOfField_, &QCheckBox::clicked, this,
            [this](bool on) { edit([&](CameraDraft& d) { d.depthOfField = on; }); });
    column()->addWidget(TitledRow::checkBoxRow(depthOfField_));

    focus_ = row("Focus Distance", CameraText::focus, "Focus distance");
    aperture_ = row("Aperture", CameraText::aperture, "Aperture, as an f-number");

    buttons_ = dialogButtons([this] { reject(); }, [this] { this->store().applyCameraSettings(); });
    column()->addWidget(buttons_);

    // Fills every control from the draft once all of them exist.
    refresh(true);
}

void CameraSettingsSheet::edit(const std::function<void(CameraDraft&)>& change) {
    CameraDraft d = store().cameraDraft();
    change(d);
    store().setCameraDraft(std::move(d));
}

double CameraSettingsSheet::compWidth() const { return cameraCompWidth(store().activeComposition()); }

// `setCurrentIndex` on a combo box does not emit `activated`, so showing the draft here never
// triggers the pickers' writes. `force` is passed through to the bound text field and the text
// rows.
void CameraSettingsSheet::refresh(bool force) {
    const CameraDraft& d = store().cameraDraft();
    showBoundText(name_, d.name, force);
    node_->setCurrentIndex(cameraNodeIndex(d.node));
    lens_->setCurrentIndex(lensIndex(d.lens));
    for (LabeledRow* r : {zoom_, angle_, focus_, aperture_}) r->refresh(force);
    depthOfField_->setChecked(d.depthOfField);
}

}  // namespace kavren
