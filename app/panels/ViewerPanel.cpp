/*
 * Builds the Composition panel inside PanelChrome. A wrapping transport row holds
 * TransportButtons, the resolution picker and the readout; a wrapping tool row holds one button
 * per edit tool; the FrameArea below takes the spare height. Controls write to AppState directly.
 * The panel listens to AppState::changed and ShortcutStore::bindingsChanged and refreshes only the
 * part each change touches. tools_ is filled in EnumTraits case order and read back by the enum's
 * value, so the two orders must agree.
 */
#include "app/panels/ViewerPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/panels/FrameArea.h"
#include "app/panels/PanelColumn.h"
#include "app/panels/TransportButtons.h"
#include "app/panels/ViewerLayout.h"
#include "app/panels/WrapRow.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

// A default font at the given point size: 12 for the transport row, 11 for the readout and tool
// titles.
QFont sizedFont(int points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

}  // namespace

ViewerPanel::ViewerPanel(AppState& state, PreferencesStore& preferences, ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    setObjectName(QStringLiteral("viewerPanel"));
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Transport row: the buttons, flexible space, then the picker with its label and the readout,
    // which keep to the right; lines wrap in a narrow panel.
    auto* transportRow = new WrapRow(QMargins(8, 6, 8, 6), {.horizontal = 8, .vertical = 6}, content);
    transportRow->setObjectName(QStringLiteral("transportRow"));
    transportRow->strip()->setFont(sizedFont(12));
    transport_ = new TransportButtons(state_, shortcuts_);
    transportRow->addWidget(transport_);
    transportRow->addStretch();
    // The label and its picker wrap as one.
    auto* picker = new QWidget;
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(8);
    auto* resolutionLabel = new QLabel(QStringLiteral("Resolution"), picker);
    setTextColour(resolutionLabel, Theme::dim());
    pickerRow->addWidget(resolutionLabel);
    resolution_ = new QComboBox(picker);
    resolution_->setObjectName(QStringLiteral("resolution"));
    resolution_->setFixedWidth(140);
    resolution_->setFocusPolicy(Qt::NoFocus);
    for (const auto& entry : viewerLayout::kResolutions) resolution_->addItem(QString::fromLatin1(entry.title));
    resolution_->setToolTip(QStringLiteral("Resolution: Full, Half, or Quarter. Pick any of them again at any time."));
    // `activated` only: the picker following the state must not write it back.
    connect(resolution_, &QComboBox::activated, this, [this](int index) {
        // Guards against -1, or an index beyond the three entries, before indexing kResolutions.
        if (index < 0 || index >= int(viewerLayout::kResolutions.size())) return;
        state_.setViewerScale(viewerLayout::kResolutions[std::size_t(index)].scale);
        state_.step(0);
    });
    pickerRow->addWidget(resolution_);
    transportRow->addWidget(picker);
    readout_ = new QLabel;
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setFont(sizedFont(11));
    setTextColour(readout_, Theme::dim());
    transportRow->addWidget(readout_);
    column->addWidget(transportRow);

    // Tool row: one button per tool, wrapping in a narrow panel.
    auto* tools = new WrapRow(QMargins(8, 0, 8, 4), {.horizontal = 4, .vertical = 4}, content);
    tools->setObjectName(QStringLiteral("toolRow"));
    // One button per listed tool, in EnumTraits order, each named "tool-" plus the tool's listed
    // name.
    for (const auto& [tool, name] : json::EnumTraits<EditTool>::cases) {
        QToolButton* button = makeFlatButton(tools->strip());
        button->setObjectName(QStringLiteral("tool-") + QString::fromUtf8(name.data(), qsizetype(name.size())));
        button->setText(viewerLayout::toolTitle(tool));
        // A copy: clang 14 cannot capture a structured binding.
        const EditTool chosen = tool;
        connect(button, &QToolButton::clicked, this, [this, chosen] { state_.useTool(chosen); });
        tools->addWidget(button);
        tools_.push_back(button);
    }
    column->addWidget(tools);

    frame_ = new FrameArea(state_, preferences, shortcuts_, content);
    column->addWidget(frame_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(QStringLiteral("Composition"), content, this));

    // activeCompID and project both fall through to the readout, since either can change the
    // active composition's size or rate.
    connect(&state_, &AppState::changed, this, [this](AppState::Field field) {
        using F = AppState::Field;
        switch (field) {
        case F::isPlaying: transport_->refresh(); break;
        case F::viewerScale: refreshResolution(); break;
        case F::editTool: refreshTools(); break;
        case F::activeCompID:
        case F::project: refreshReadout(); break;
        default: break;
        }
    });
    // Rebinding a chord changes tooltips in both rows.
    connect(&shortcuts_, &ShortcutStore::bindingsChanged, this, [this] {
        transport_->refresh();
        refreshTools();
    });
    // Fills the readout, picker and tool styling before any change arrives.
    refreshReadout();
    refreshResolution();
    refreshTools();
}

void ViewerPanel::refreshReadout() { readout_->setText(viewerLayout::readout(state_.activeComposition())); }

void ViewerPanel::refreshResolution() {
    // An unknown scale gives -1, which leaves the picker with no entry selected.
    resolution_->setCurrentIndex(viewerLayout::resolutionIndex(state_.viewerScale()));
}

void ViewerPanel::refreshTools() {
    for (const auto& [tool, name] : json::EnumTraits<EditTool>::cases) {
        QToolButton* button = tools_[std::size_t(tool)];
        const bool active = tool == state_.editTool();
        QFont font = sizedFont(11);
        font.setWeight(active ? QFont::DemiBold : QFont::Normal);
        // Compared first, so a refresh that keeps the weight does not reset the text.
        if (button->font() != font) {
            button->setFont(font);
            // The tool button keeps its size hint until its text changes; the weight changes the
            // title's width, so set the title afresh.
            const QString title = button->text();
            button->setText(QString());
            button->setText(title);
        }
        setTextColour(button, active ? Theme::accent() : Theme::text());
        // Rebuilt on every refresh, so the tooltip shows the command's current chord.
        button->setToolTip(Tips::text(viewerLayout::toolHelp(tool), viewerLayout::toolCommand(tool), shortcuts_));
    }
}

}  // namespace kavren
