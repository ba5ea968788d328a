/*
 * `AnchorCell` is a button that does not take focus and has a fixed size; it paints a rounded face
 * centred in that size, in the accent colour when lit and the line colour otherwise.
 * `CompAdvancedTab` stacks a heading, a three-column grid of nine cells, the shutter and samples
 * rows, two nested-composition toggles and the renderer picker. Each control copies the state's
 * composition draft, changes one member and stores it back. `refresh` then relights the cells and
 * reloads every control from that draft.
 */
#include "app/project/CompAdvancedTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/project/CompSettingsRules.h"
#include "app/project/CompSheetControls.h"
#include "app/project/DialogLayout.h"

namespace kavren {

using namespace compsheet;

AnchorCell::AnchorCell(const QString& anchor, QWidget* parent) : QAbstractButton(parent), anchor_(anchor) {
    // The size is fixed to the hint of 36 by 18, so every grid column is as wide as the widest
    // cell.
    setFixedSize(sizeHint());
    setToolTip(anchorHelp(anchor));
    setAccessibleName(anchor);
    setCursor(Qt::PointingHandCursor);
    // A plain cell: a click keeps the focus where the user was typing.
    setFocusPolicy(Qt::NoFocus);
}

// An unchanged value returns early, so a refresh that leaves the cell as it is does not repaint
// it.
void AnchorCell::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

// For the 36 by 18 cell, the rect's centre is (17, 8), so the 28 by 18 face is placed at x 4 to 31
// and spans the full height.
QRect AnchorCell::faceRect() const {
    QRect face(QPoint(0, 0), kFace);
    face.moveCenter(rect().center());
    return face;
}

void AnchorCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen, only the brush colour is drawn, which gives a flat face with corners of radius
    // 2.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit_ ? Theme::accent() : Theme::line());
    painter.drawRoundedRect(QRectF(faceRect()), 2, 2);
}

CompAdvancedTab::CompAdvancedTab(AppState& store, QWidget* parent)
    : QWidget(parent), store_(store), heading_(new QLabel(QStringLiteral("Resize anchor"))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);

    QFont headingFont = heading_->font();
    headingFont.setPixelSize(11);
    heading_->setFont(headingFont);
    QPalette headingPalette = heading_->palette();
    headingPalette.setColor(QPalette::WindowText, Theme::dim());
    heading_->setPalette(headingPalette);
    column->addWidget(heading_);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kCellGap);
    grid->setVerticalSpacing(kCellGap);
    // Cell i goes to row i / 3 and column i % 3. For example, "Center" at index 4 lands at row 1,
    // column 1, so the grid follows the order of `anchors()`.
    const QStringList& names = anchors();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new AnchorCell(names[i]);
        // The anchor name is captured by value for each cell, so a click writes that cell's own
        // name into the draft.
        connect(cell, &AnchorCell::clicked, this, [this, name = names[i]] {
            CompSettingsDraft d = store_.compDraft();
            d.resizeAnchor = name;
            store_.setCompDraft(std::move(d));
        });
        grid->addWidget(cell, i / 3, i % 3, Qt::AlignCenter);
        cells_.push_back(cell);
    }
    column->addLayout(grid);
    // The grid keeps its cells' width; the rest of the row stays empty.
    grid->setColumnStretch(3, 1);

    shutterAngle_ = compTextRow(store, QStringLiteral("Shutter Angle"), TextField::shutterAngle,
                                QStringLiteral("Motion blur shutter angle"));
    shutterPhase_ = compTextRow(store, QStringLiteral("Shutter Phase"), TextField::shutterPhase,
                                QStringLiteral("Motion blur shutter phase"));
    samples_ = compTextRow(store, QStringLiteral("Samples"), TextField::samples, QStringLiteral("Motion blur samples"));
    for (QWidget* row : {shutterAngle_, shutterPhase_, samples_}) column->addWidget(row);

    preserveFrameRate_ = compToggle(store, QStringLiteral("Preserve nested frame rate"), Toggle::preserveFrameRate,
                                    QStringLiteral("Nested compositions keep their own frame rate"));
    preserveResolution_ = compToggle(store, QStringLiteral("Preserve nested resolution"), Toggle::preserveResolution,
                                     QStringLiteral("Nested compositions keep their own resolution"));
    column->addWidget(TitledRow::checkBoxRow(preserveFrameRate_));
    column->addWidget(TitledRow::checkBoxRow(preserveResolution_));

    renderer_ = new QComboBox;
    fillMenu(renderer_, rendererMenu());
    renderer_->setToolTip(QStringLiteral("Classic 3D is the renderer used for cameras and lights"));
    // `activated` fires only on the user's pick. An index with no value leaves the draft alone.
    connect(renderer_, &QComboBox::activated, this, [this](int index) {
        const auto value = menuValue(renderer_, index);
        if (!value) return;
        CompSettingsDraft d = store_.compDraft();
        d.rendererName = *value;
        store_.setCompDraft(std::move(d));
    });
    column->addWidget(new TitledRow(QStringLiteral("3D Renderer"), renderer_));

    // Loads every control from the current draft once they are all built.
    refresh(true);
}

void CompAdvancedTab::refresh(bool force) {
    const CompSettingsDraft& d = store_.compDraft();
    // A cell is lit only when its name equals the draft's anchor. A draft anchor that matches no
    // name lights none of the cells.
    for (AnchorCell* cell : cells_) cell->setLit(anchorLit(d, cell->anchor()));
    for (LabeledRow* row : {shutterAngle_, shutterPhase_, samples_}) row->refresh(force);
    showToggle(preserveFrameRate_, store_, Toggle::preserveFrameRate);
    showToggle(preserveResolution_, store_, Toggle::preserveResolution);
    showMenuChoice(renderer_, d.rendererName);
}

}  // namespace kavren
