#pragma once

#include <QWidget>

#include "app/controls/Picker.h"
#include "app/controls/Switch.h"
#include "app/panels/RenderQueuePanel.h"

class QLabel;
class QPushButton;

namespace kavren {

class AppState;

// One queued render: name, output path, codec picker, work-area switch, Render and Send, status.
// Every control calls one state operation with the row's id; `display` updates it in place.
class RenderQueueRowView : public QWidget {
    Q_OBJECT

public:
    explicit RenderQueueRowView(AppState& state, QWidget* parent = nullptr);

    void display(const RenderQueueRow& row);
    const RenderQueueRow& row() const { return row_; }

    QLabel* nameLabel() const { return name_; }
    QLabel* pathLabel() const { return path_; }
    Picker* codecPicker() const { return codec_; }
    Switch* workAreaSwitch() const { return workArea_; }
    QPushButton* renderButton() const { return render_; }
    QPushButton* sendButton() const { return send_; }
    QLabel* statusLabel() const { return status_; }

private:
    AppState& state_;
    RenderQueueRow row_;
    QLabel* name_;
    QLabel* path_;
    Picker* codec_;
    Switch* workArea_;
    QPushButton* render_;
    QPushButton* send_;
    QLabel* status_;
};

}  // namespace kavren
