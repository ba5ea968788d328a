/*
 * Lays out the solid sheet's controls in the base sheet's column and wires each one to rewrite the
 * state's solid draft through `edit`, while `refresh` draws the draft back into the controls. The
 * constructor ends with a forced refresh, so the controls open showing the current draft.
 */
#include "app/project/SolidSettingsSheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/project/DialogLayout.h"
#include "app/project/LayerSheetRules.h"

namespace kavren {

using namespace layersheet;

namespace {

const QString kColorHelp = QStringLiteral("Solid color");

}  // namespace

SolidSettingsSheet::SolidSettingsSheet(AppState& store, QWidget* parent)
    : SheetDialog(store,
                  {Field::showSolidSettings, &EditorFields::showSolidSettings, &EditorFields::setShowSolidSettings},
                  QStringLiteral("Solid Settings"), kWidth, parent) {
    // Makes one handler per text field: each edit hands the typed text and the field to `written`
    // and stores the resulting draft.
    const auto write = [this](SolidText field) {
        return [this, field](const QString& text) { edit([&](SolidDraft& d) { d = written(d, field, text); }); };
    };

    name_ = boundField(QStringLiteral("Name"), QStringLiteral("Solid name"), write(SolidText::name));
    column()->addWidget(name_);

    auto* sizeRow = new QWidget;
    auto* sizes = new QHBoxLayout(sizeRow);
    sizes->setContentsMargins(0, 0, 0, 0);
    width_ = boundField(QStringLiteral("Width"), QStringLiteral("Solid width in pixels"), write(SolidText::width));
    height_ = boundField(QStringLiteral("Height"), QStringLiteral("Solid height in pixels"), write(SolidText::height));
    compSize_ = new QPushButton(QStringLiteral("Make Comp Size"));
    compSize_->setToolTip(QStringLiteral("Match the composition width and height"));
    // Return belongs to OK wherever the focus is.
    compSize_->setAutoDefault(false);
    // The button does nothing while no composition is active.
    connect(compSize_, &QPushButton::clicked, this, [this] {
        const Composition* comp = this->store().activeComposition();
        if (!comp) return;
        edit([&](SolidDraft& d) { d = withCompSize(d, comp); });
        // Overwrites what is typed, also in the field that has the focus.
        refresh(true);
    });
    // The width and height fields stretch equally and share the room the button, at stretch 0,
    // leaves.
    for (QWidget* control : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_)})
        sizes->addWidget(control, 1, Qt::AlignVCenter);
    sizes->addWidget(compSize_, 0, Qt::AlignVCenter);
    column()->addWidget(sizeRow);

    aspect_ = indexPicker(pixelAspectTitles(), QStringLiteral("Pixel aspect ratio for this solid"),
                          [this](std::size_t i) { edit([&](SolidDraft& d) { d = withPixelAspect(d, int(i)); }); });
    column()->addWidget(new TitledRow(QStringLiteral("Pixel Aspect"), aspect_));

    // The well starts with the draft's colour and an empty handler; `refresh` gives it the handler
    // that writes the draft.
    well_ = new ColorWell(store.solidDraft().color, kColorHelp, {});
    well_->setFixedSize(48, 22);
    column()->addWidget(new TitledRow(QStringLiteral("Color"), well_));

    // Cancel goes through `reject`, which lowers the show flag; OK applies the draft to make the
    // solid.
    buttons_ = dialogButtons([this] { reject(); }, [this] { this->store().applySolidSettings(); });
    column()->addWidget(buttons_);

    refresh(true);
}

// The change is made on a copy of the current draft, and the result is stored with one
// `setSolidDraft` call.
void SolidSettingsSheet::edit(const std::function<void(SolidDraft&)>& change) {
    SolidDraft d = store().solidDraft();
    change(d);
    store().setSolidDraft(std::move(d));
}

void SolidSettingsSheet::refresh(bool force) {
    const SolidDraft& d = store().solidDraft();
    // `force` is passed on to each text field as `refresh` received it.
    showBoundText(name_, shown(d, SolidText::name), force);
    showBoundText(width_, shown(d, SolidText::width), force);
    showBoundText(height_, shown(d, SolidText::height), force);
    // The picker index is derived from the draft by `pixelAspectIndex`.
    aspect_->setCurrentIndex(pixelAspectIndex(d));
    // The well's handler is given again on every refresh and sets only the draft's colour.
    well_->updateFrom(d.color, kColorHelp,
                      [this](RGBA color) { edit([&](SolidDraft& changed) { changed.color = color; }); });
}

}  // namespace kavren
