/*
 * Builds the composition dialog: a tab bar, the Basic page, the Advanced tab and a button row that
 * also carries Save Preset. Some controls write straight into the state's composition draft. The
 * size, lock, rate choice and preset go through the state's own edits instead. `refresh` reloads
 * everything from the draft: it sets the title from whether the settings are new, shows one page
 * according to the draft's tab, and shows the custom rate and resolution fields only when their
 * choice is "Custom". It also re-lists the presets and hands the same `force` to the Advanced tab.
 */
#include "app/project/CompSettingsSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/project/CompAdvancedTab.h"
#include "app/project/CompSettingsRules.h"
#include "app/project/CompSheetControls.h"
#include "app/project/DialogLayout.h"

namespace kavren {

using namespace compsheet;

namespace {

// The same help text is given when the well is made and each time `refresh` updates it.
const QString kBackgroundHelp = QStringLiteral("Composition background, including alpha");

}  // namespace

CompSettingsSheet::CompSettingsSheet(AppState& store, QWidget* parent)
    : SheetDialog(store, {Field::showCompSettings, &EditorFields::showCompSettings, &EditorFields::setShowCompSettings},
                  title(store.compSettingsAreNew()), kWidth, parent),
      tabs_(new QTabBar) {
    // The bar's tabs come from `tabMenu()` in order, so tab index i stands for `tabMenu()[i]`.
    for (const MenuItem& tab : tabMenu()) tabs_->addTab(tab.label);
    tabs_->setToolTip(QStringLiteral("Basic size and timing, or advanced motion blur and resize anchor"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    // The sheet shows its tab with the bar's signals blocked, so this is the user's choice only.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        const std::vector<MenuItem> tabs = tabMenu();
        // An index outside the tabs, such as -1 from an empty bar, changes nothing.
        if (index < 0 || std::size_t(index) >= tabs.size()) return;
        CompSettingsDraft d = this->store().compDraft();
        d.tab = tabs[std::size_t(index)].value;
        this->store().setCompDraft(std::move(d));
    });
    column()->addWidget(tabs_);

    basic_ = buildBasic();
    advanced_ = new CompAdvancedTab(store);
    column()->addWidget(basic_);
    column()->addWidget(advanced_);

    // Cancel only rejects the sheet, while OK asks the state to apply the draft to the
    // composition.
    buttons_ = dialogButtons([this] { reject(); }, [this] { this->store().applyCompSettings(); });
    buttons_->cancelButton()->setToolTip(QStringLiteral("Close without changing the composition"));
    buttons_->okButton()->setToolTip(QStringLiteral("Apply these composition settings"));
    // Save Preset is handed to the state. The new preset appears in the picker on the next
    // `refresh`, which re-reads `compPresets`.
    savePreset_ = buttons_->addLeadingButton(QStringLiteral("Save Preset"),
                                             QStringLiteral("Save this size and frame rate as a custom preset"),
                                             [this] { this->store().saveCustomPreset(); });
    column()->addWidget(buttons_);

    // Loads every control, the title and the visible page from the draft once everything is built.
    refresh(true);
}

// The title and the picker get the same help text, so hovering either one shows it.
TitledRow* CompSettingsSheet::pickerRow(const QString& title, QComboBox* picker, const QString& help) {
    picker->setToolTip(help);
    auto* row = new TitledRow(title, picker);
    row->titleLabel()->setToolTip(help);
    return row;
}

QWidget* CompSettingsSheet::buildBasic() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTabSpacing);
    AppState& s = store();

    preset_ = new QComboBox;
    connect(preset_, &QComboBox::activated, this, [this](int index) {
        // Every menu value, "custom" included, is passed to the state's preset edit. An index with
        // no value does nothing.
        if (const auto id = menuValue(preset_, index)) store().applyBuiltInPreset(*id);
    });
    column->addWidget(pickerRow(
        QStringLiteral("Preset"), preset_,
        QStringLiteral("Presets from HD through 8K, social sizes, NTSC, and PAL. Custom keeps the numbers you type.")));

    name_ = compTextRow(s, QStringLiteral("Name"), TextField::name, QStringLiteral("Composition name"));
    column->addWidget(name_);

    // Width, height and the lock side by side; the sizes go through the state's lock-aware edits.
    width_ = boundField(QStringLiteral("Width"), QStringLiteral("Width in pixels, from 16 to 16384"),
                        [this](const QString& text) { store().setDraftWidth(text); });
    // Width and height are handed over as the typed text, and the state's lock-aware edits read
    // them.
    height_ = boundField(QStringLiteral("Height"), QStringLiteral("Height in pixels, from 16 to 16384"),
                         [this](const QString& text) { store().setDraftHeight(text); });
    lock_ = new QCheckBox(QStringLiteral("Lock"));
    lock_->setToolTip(QStringLiteral("Lock aspect ratio while you change width or height"));
    connect(lock_, &QCheckBox::clicked, this, [this](bool on) { store().setDraftLock(on); });
    // One row holds the width title and field, then the height title and field, then the lock. The
    // height field has stretch 1, so it takes the row's spare width.
    auto* size = new TitledRow(QStringLiteral("Width"), width_);
    size->titleLabel()->setToolTip(width_->toolTip());
    auto* heightTitle = new QLabel(QStringLiteral("Height"));
    heightTitle->setToolTip(height_->toolTip());
    size->row()->addWidget(heightTitle, 0, Qt::AlignVCenter);
    size->row()->addWidget(height_, 1, Qt::AlignVCenter);
    size->row()->addWidget(lock_, 0, Qt::AlignVCenter);
    column->addWidget(size);

    pixelAspect_ = new QComboBox;
    fillMenu(pixelAspect_, pixelAspectMenu());
    connect(pixelAspect_, &QComboBox::activated, this,
            [this](int index) { store().setCompDraft(withPixelAspect(store().compDraft(), index)); });
    column->addWidget(pickerRow(QStringLiteral("Pixel Aspect"), pixelAspect_, QStringLiteral("Pixel aspect ratio")));

    frameRate_ = new QComboBox;
    fillMenu(frameRate_, frameRateMenu());
    connect(frameRate_, &QComboBox::activated, this, [this](int index) {
        // The label itself is the value passed as the rate choice, so "Custom" reaches the state
        // exactly as spelled.
        if (const auto label = menuValue(frameRate_, index)) store().setDraftFPSChoice(*label);
    });
    column->addWidget(pickerRow(QStringLiteral("Frame Rate"), frameRate_, QStringLiteral("Frame rate")));

    customRate_ =
        compTextRow(s, QStringLiteral("Custom fps"), TextField::customRate, QStringLiteral("Custom frame rate"));
    column->addWidget(customRate_);

    dropFrame_ = compToggle(s, QStringLiteral("Drop Frame"), Toggle::dropFrame,
                            QStringLiteral("Drop-frame timecode for 29.97 and 59.94"));
    column->addWidget(TitledRow::checkBoxRow(dropFrame_));

    resolution_ = new QComboBox;
    fillMenu(resolution_, resolutionMenu());
    // The resolution choice is stored as its label. `refresh` then shows the percent field only
    // for "Custom".
    connect(resolution_, &QComboBox::activated, this, [this](int index) {
        const auto name = menuValue(resolution_, index);
        if (!name) return;
        CompSettingsDraft d = store().compDraft();
        d.resolution = *name;
        store().setCompDraft(std::move(d));
    });
    column->addWidget(
        pickerRow(QStringLiteral("Resolution"), resolution_, QStringLiteral("Viewer resolution for this composition")));

    customResolution_ = compTextRow(s, QStringLiteral("Resolution %"), TextField::customResolution,
                                    QStringLiteral("Custom resolution percent"));
    start_ = compTextRow(s, QStringLiteral("Start Timecode"), TextField::startTimecode,
                         QStringLiteral("Starting timecode, such as 01:00:00:00"));
    duration_ = compTextRow(s, QStringLiteral("Duration"), TextField::duration,
                            QStringLiteral("Duration in seconds, or a timecode"));
    for (QWidget* row : {customResolution_, start_, duration_}) column->addWidget(row);

    // The well starts with an empty handler; `refresh` supplies the one that writes the chosen
    // colour into the draft.
    background_ = new ColorWell(s.compDraft().background, kBackgroundHelp, {});
    background_->setFixedSize(48, 22);
    column->addWidget(new TitledRow(QStringLiteral("Background"), background_));
    return page;
}

// The sheet follows the draft and whether the settings are new, because the title depends on the
// latter.
bool CompSettingsSheet::shows(Field field) const {
    return field == Field::compDraft || field == Field::compSettingsAreNew;
}

void CompSettingsSheet::refresh(bool force) {
    const CompSettingsDraft& d = store().compDraft();
    const QString heading = title(store().compSettingsAreNew());
    titleLabel()->setText(heading);
    setWindowTitle(heading);

    const bool advanced = showsAdvanced(d);
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(advanced ? 1 : 0);
    }
    // Exactly one page is visible: Advanced only when the tab is exactly "Advanced", and Basic for
    // any other text.
    basic_->setVisible(!advanced);
    advanced_->setVisible(advanced);

    // The user's presets are read afresh, so one saved a moment ago is listed at the end.
    fillMenu(preset_, presetMenu(store().compPresets()));
    showMenuChoice(preset_, d.presetID);
    name_->refresh(force);
    showBoundText(width_, d.width, force);
    showBoundText(height_, d.height, force);
    lock_->setChecked(d.lockAspect);
    // `setCurrentIndex` does not emit `activated`, so showing the ratio does not write a new ratio
    // or mark the preset custom.
    pixelAspect_->setCurrentIndex(pixelAspectIndex(d));
    showMenuChoice(frameRate_, d.fpsChoice);
    customRate_->setVisible(showsCustomRate(d));
    customRate_->refresh(force);
    showToggle(dropFrame_, store(), Toggle::dropFrame);
    showMenuChoice(resolution_, d.resolution);
    customResolution_->setVisible(showsCustomResolution(d));
    for (LabeledRow* row : {customResolution_, start_, duration_}) row->refresh(force);
    // The handler is passed again on every refresh. It reads the draft when the colour changes, so
    // it writes into the latest draft rather than a stale copy.
    background_->updateFrom(d.background, kBackgroundHelp, [this](RGBA color) {
        CompSettingsDraft changed = store().compDraft();
        changed.background = color;
        store().setCompDraft(std::move(changed));
    });
    advanced_->refresh(force);
}

}  // namespace kavren
