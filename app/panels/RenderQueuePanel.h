#pragma once

#include <map>
#include <vector>

#include <QString>
#include <QWidget>

#include "model/core/Uuid.h"
#include "model/project/Project.h"
#include "model/project/RenderItem.h"

class QLabel;
class QVBoxLayout;

namespace kavren {

class AppState;
class RenderQueueRowView;

// What one queued render shows. A pure reading of the project, tested without windows.
struct RenderQueueRow {
    Uuid id;
    QString name;  // the composition's name; "Composition" when it is gone
    QString outputPath;
    int codecIndex = 0;  // into renderCodecTitles()
    bool useWorkArea = false;
    QString status;  // capitalised word by word, or the failure message
    bool failed = false;
    bool renderEnabled = true;
    QString renderHelp;

    bool operator==(const RenderQueueRow&) const = default;
};

RenderQueueRow renderQueueRow(const Project& project, const RenderItem& item);
// The codec picker's options, in the codecs' declaration order.
QStringList renderCodecTitles();
// "waiting" → "Waiting", "two words" → "Two Words".
QString capitaliseWords(const QString& text);
// The failed status line's colour: sRGB (0.9, 0.4, 0.35).
QColor renderFailureColour();

extern const char* const kRenderQueueEmptyNote;

// The Render Queue panel: "Add Current Comp", the empty note, and one row per queued item, kept by
// the item's id and updated in place so that a picker in use is not rebuilt under the pointer.
class RenderQueuePanel : public QWidget {
public:
    explicit RenderQueuePanel(AppState& state, QWidget* parent = nullptr);

    QWidget* addButton() const { return addButton_; }
    QLabel* emptyNote() const { return emptyNote_; }
    // The rows in queue order.
    std::vector<RenderQueueRowView*> rows() const;

private:
    void refresh();

    AppState& state_;
    QWidget* addButton_;
    QLabel* emptyNote_;
    QVBoxLayout* list_;
    std::map<Uuid, RenderQueueRowView*> rows_;
};

}  // namespace kavren
