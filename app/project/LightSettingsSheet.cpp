/*
 * Builds the light sheet as one column, from top to bottom, and keeps it bound to the store's
 * light draft. Every control writes through edit, which copies the draft, applies one change and
 * stores it back. refresh reads the draft back into each control, and the constructor ends with
 * refresh(true) so the sheet first shows the draft it opened on. OK calls applyLightSettings and
 * Cancel rejects the dialog.
 */
#include "app/project/LightSettingsSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/project/DialogLayout.h"
#include "app/project/LayerSheetRules.h"

namespace kavren {

using namespace layersheet;

LightSettingsSheet::LightSettingsSheet(AppState& store, QWidget* parent)
    : SheetDialog(store,
                  {Field::showLightSettings, &EditorFields::showLightSettings, &EditorFields::setShowLightSettings},
                  QStringLiteral("Light Settings"), kWidth, parent),
      shadows_(new QCheckBox(QStringLiteral("Casts Shadows"))) {
    // Makes one writer per text field, each holding this, so each stays valid as long as the sheet
    // that owns the widgets.
    const auto write = [this](LightText field) {
        return [this, field](const QString& text) { edit([&](LightDraft& d) { d = written(d, field, text); }); };
    };

    name_ = boundField(QStringLiteral("Name"), QStringLiteral("Light name"), write(LightText::name));
    column()->addWidget(name_);

    type_ = indexPicker(lightTypeTitles(), QStringLiteral("Parallel, Spot, Point, or Ambient"),
                        [this](std::size_t i) { edit([&](LightDraft& d) { d.type = lightTypes()[i]; }); });
    column()->addWidget(new TitledRow(QStringLiteral("Type"), type_));

    // The well starts with an empty callback; each refresh hands updateFrom the writer that edits
    // the draft's colour.
    well_ = new ColorWell(store.lightDraft().color, QStringLiteral("Light color"), {});
    // Fixed before the row is built, so TitledRow sees equal minimum and maximum widths and keeps
    // the well on the left.
    well_->setFixedSize(48, 22);
    column()->addWidget(new TitledRow(QStringLiteral("Color"), well_));

    struct NumberField {
        const char* title;
        LightText field;
        const char* help;
    };
    const NumberField numbers[] = {
        {"Intensity", LightText::intensity, "Light intensity"},
        {"Cone Angle", LightText::coneAngle, "Spot cone angle in degrees"},
        {"Cone Feather", LightText::coneFeather, "Softness of the spot edge"},
        {"Falloff", LightText::falloff, "Distance falloff. Parallel lights ignore it."},
    };
    for (const NumberField& n : numbers) {
        const LightText field = n.field;
        // Reads the draft again on every call, so each refresh sees the latest draft and not the
        // one the sheet opened on.
        const auto read = [this, field] { return shown(this->store().lightDraft(), field); };
        // Rows are pushed in array order, which is the order numberRows promises.
        rows_.push_back(labeled(QString::fromLatin1(n.title), {read, write(field)}, QString::fromLatin1(n.help)));
        column()->addWidget(rows_.back());
    }

    shadows_->setToolTip(QStringLiteral("Casts Shadows: darken 3D layers. Click again to turn shadows off."));
    // clicked fires on the user's click only, so setChecked in refresh does not write back.
    connect(shadows_, &QCheckBox::clicked, this,
            [this](bool on) { edit([&](LightDraft& d) { d.castsShadows = on; }); });
    column()->addWidget(TitledRow::checkBoxRow(shadows_));

    buttons_ = dialogButtons([this] { reject(); }, [this] { this->store().applyLightSettings(); });
    column()->addWidget(buttons_);

    refresh(true);
}

void LightSettingsSheet::edit(const std::function<void(LightDraft&)>& change) {
    LightDraft d = store().lightDraft();
    change(d);
    store().setLightDraft(std::move(d));
}

void LightSettingsSheet::refresh(bool force) {
    const LightDraft& d = store().lightDraft();
    showBoundText(name_, d.name, force);
    // setCurrentIndex does not emit activated, so showing the type writes nothing; -1 from
    // lightTypeIndex leaves no entry shown.
    type_->setCurrentIndex(lightTypeIndex(d.type));
    well_->updateFrom(d.color, QStringLiteral("Light color"),
                      [this](RGBA color) { edit([&](LightDraft& changed) { changed.color = color; }); });
    for (LabeledRow* row : rows_) row->refresh(force);
    shadows_->setChecked(d.castsShadows);
}

}  // namespace kavren
