#include "app/panels/ViewerPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/panels/FrameArea.h"
#include "app/panels/PanelColumn.h"
#include "app/panels/TransportButtons.h"
#include "app/panels/ViewerLayout.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

// A row that scrolls sideways, without bars, when the panel is narrower than its content, so a
// narrow dock never cuts a button's title or the readout.
QScrollArea* sidewaysRow(QWidget* strip, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height());
    return scroll;
}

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

    // Transport row.
    auto* transportRow = new QWidget;
    transportRow->setFont(sizedFont(12));
    auto* row = new QHBoxLayout(transportRow);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    transport_ = new TransportButtons(state_, shortcuts_, transportRow);
    row->addWidget(transport_);
    row->addStretch(1);
    auto* resolutionLabel = new QLabel(QStringLiteral("Resolution"), transportRow);
    setTextColour(resolutionLabel, Theme::dim());
    row->addWidget(resolutionLabel);
    resolution_ = new QComboBox(transportRow);
    resolution_->setObjectName(QStringLiteral("resolution"));
    resolution_->setFixedWidth(140);
    resolution_->setFocusPolicy(Qt::NoFocus);
    for (const auto& entry : viewerLayout::kResolutions) resolution_->addItem(QString::fromLatin1(entry.title));
    resolution_->setToolTip(QStringLiteral("Resolution: Full, Half, or Quarter. Pick any of them again at any time."));
    // `activated` only: the picker following the state must not write it back.
    connect(resolution_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(viewerLayout::kResolutions.size())) return;
        state_.setViewerScale(viewerLayout::kResolutions[std::size_t(index)].scale);
        state_.step(0);
    });
    row->addWidget(resolution_);
    readout_ = new QLabel(transportRow);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setFont(sizedFont(11));
    setTextColour(readout_, Theme::dim());
    row->addWidget(readout_);
    column->addWidget(sidewaysRow(transportRow, content));

    // Tool row.
    auto* toolStrip = new QWidget;
    auto* tools = new QHBoxLayout(toolStrip);
    tools->setContentsMargins(8, 0, 8, 4);
    tools->setSpacing(4);
    for (const auto& [tool, name] : json::EnumTraits<EditTool>::cases) {
        QToolButton* button = makeFlatButton(toolStrip);
        button->setObjectName(QStringLiteral("tool-") + QString::fromUtf8(name.data(), qsizetype(name.size())));
        button->setText(viewerLayout::toolTitle(tool));
        // A copy: clang 14 cannot capture a structured binding.
        const EditTool chosen = tool;
        connect(button, &QToolButton::clicked, this, [this, chosen] { state_.useTool(chosen); });
        tools->addWidget(button);
        tools_.push_back(button);
    }
    tools->addStretch(1);
    column->addWidget(sidewaysRow(toolStrip, content));

    frame_ = new FrameArea(state_, preferences, shortcuts_, content);
    column->addWidget(frame_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(QStringLiteral("Composition"), content, this));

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
    connect(&shortcuts_, &ShortcutStore::bindingsChanged, this, [this] {
        transport_->refresh();
        refreshTools();
    });
    refreshReadout();
    refreshResolution();
    refreshTools();
}

void ViewerPanel::refreshReadout() { readout_->setText(viewerLayout::readout(state_.activeComposition())); }

void ViewerPanel::refreshResolution() {
    resolution_->setCurrentIndex(viewerLayout::resolutionIndex(state_.viewerScale()));
}

void ViewerPanel::refreshTools() {
    for (const auto& [tool, name] : json::EnumTraits<EditTool>::cases) {
        QToolButton* button = tools_[std::size_t(tool)];
        const bool active = tool == state_.editTool();
        QFont font = sizedFont(11);
        font.setWeight(active ? QFont::DemiBold : QFont::Normal);
        if (button->font() != font) {
            button->setFont(font);
            // The tool button keeps its size hint until its text changes; the weight changes the
            // title's width, so set the title afresh.
            const QString title = button->text();
            button->setText(QString());
            button->setText(title);
        }
        setTextColour(button, active ? Theme::accent() : Theme::text());
        button->setToolTip(Tips::text(viewerLayout::toolHelp(tool), viewerLayout::toolCommand(tool), shortcuts_));
    }
}

}  // namespace kavren
