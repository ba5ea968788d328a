#pragma once

#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "app/state/AppState.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace kavren {

class LabeledRow;

// One cell of the resize-anchor grid: a plain rounded face, amber when lit.
class AnchorCell : public QAbstractButton {
public:
    static constexpr int kColumnWidth = 36;
    static constexpr QSize kFace{28, 18};

    explicit AnchorCell(const QString& anchor, QWidget* parent = nullptr);

    const QString& anchor() const { return anchor_; }
    void setLit(bool lit);
    bool lit() const { return lit_; }
    QRect faceRect() const;

    QSize sizeHint() const override { return {kColumnWidth, kFace.height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString anchor_;
    bool lit_ = false;
};

// The composition sheet's Advanced tab: the resize anchor, the motion-blur shutter and samples, the
// nested-composition switches and the renderer, all written into the state's draft at once.
class CompAdvancedTab : public QWidget {
public:
    static constexpr int kSpacing = 8;
    static constexpr int kCellGap = 4;

    explicit CompAdvancedTab(AppState& store, QWidget* parent = nullptr);

    void refresh(bool force);

    QLabel* heading() const { return heading_; }
    // The nine cells, row by row from the top left.
    const std::vector<AnchorCell*>& cells() const { return cells_; }
    LabeledRow* shutterAngleRow() const { return shutterAngle_; }
    LabeledRow* shutterPhaseRow() const { return shutterPhase_; }
    LabeledRow* samplesRow() const { return samples_; }
    QCheckBox* preserveFrameRateBox() const { return preserveFrameRate_; }
    QCheckBox* preserveResolutionBox() const { return preserveResolution_; }
    QComboBox* rendererPicker() const { return renderer_; }

private:
    AppState& store_;
    QLabel* heading_;
    std::vector<AnchorCell*> cells_;
    LabeledRow* shutterAngle_;
    LabeledRow* shutterPhase_;
    LabeledRow* samples_;
    QCheckBox* preserveFrameRate_;
    QCheckBox* preserveResolution_;
    QComboBox* renderer_;
};

}  // namespace kavren
