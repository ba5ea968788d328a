/*
 * Builds the Render Queue panel: a header with "Add Current Comp", a dimmed note shown only while
 * the queue is empty, and a scrolling column of row views. renderQueueRow turns one project render
 * item into plain row data without touching any widget. refresh runs once at construction and
 * again on every project change the state reports; it reuses each existing view found by item id,
 * hands it fresh row data through display, moves it to its queue position ahead of the trailing
 * stretch, and deletes views whose items have left the queue. rows() reads the views back from the
 * layout in order.
 */
#include "app/panels/RenderQueuePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/controls/QtText.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/panels/RenderQueueRowView.h"
#include "app/state/AppState.h"

namespace kavren {

const char* const kRenderQueueEmptyNote =
    "Nothing is waiting to render. Add a composition, pick ProRes, H.264, or HEVC, then render. ProRes 4444 "
    "keeps alpha. You can also hand the finished movie to Kavren Encoder.";

// Any whitespace marks the next non-space character as a word start; only those characters are
// uppercased and every other character is kept as it is, so " in  progress" gives " In  Progress"
// with both spaces intact.
QString capitaliseWords(const QString& text) {
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QColor renderFailureColour() { return QColor::fromRgbF(0.9f, 0.4f, 0.35f, 1); }

QStringList renderCodecTitles() {
    QStringList titles;
    // Titles follow json::allCases order, the same order json::caseIndex counts in, so a row's
    // codecIndex selects its own codec's title here.
    for (ExportCodec codec : json::allCases<ExportCodec>()) titles << qs(title(codec));
    return titles;
}

RenderQueueRow renderQueueRow(const Project& project, const RenderItem& item) {
    RenderQueueRow row;
    row.id = item.id;
    const Composition* comp = project.composition(item.compID);
    row.name = comp ? QString::fromStdString(comp->name) : QStringLiteral("Composition");
    row.outputPath = QString::fromStdString(item.outputPath);
    row.codecIndex = json::caseIndex(item.codec);
    row.useWorkArea = item.useWorkArea;
    const QString status = QString::fromStdString(item.status);
    // A failed item shows its message in place of the status word, and the row view colours that
    // line with renderFailureColour.
    row.failed = status == QLatin1String("failed");
    row.status = row.failed ? QString::fromStdString(item.message) : capitaliseWords(status);
    // Only the exact status "rendering" disables Render; failed, finished or any unknown status
    // leaves it enabled.
    const bool rendering = status == QLatin1String("rendering");
    row.renderEnabled = !rendering;
    row.renderHelp = rendering
                         ? QStringLiteral("Render is in progress. Cancel it from the status bar, then render again.")
                         : QStringLiteral("Render this item. When it finishes or fails, this button works again.");
    return row;
}

RenderQueuePanel::RenderQueuePanel(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add Current Comp"));
    add->setToolTip(
        Tips::text(QStringLiteral("Add the open composition to the render queue"), CommandID::addToRenderQueue));
    // The click only asks the state to add the item; the new row appears when the state's change
    // signal reaches refresh.
    connect(add, &QPushButton::clicked, this, [this] { state_.addToRenderQueue(); });
    header->addWidget(add);
    header->addStretch(1);
    column->addLayout(header);
    addButton_ = add;

    emptyNote_ = new QLabel(QString::fromUtf8(kRenderQueueEmptyNote));
    emptyNote_->setWordWrap(true);
    QPalette dim = emptyNote_->palette();
    dim.setColor(QPalette::WindowText, Theme::dim());
    emptyNote_->setPalette(dim);
    column->addWidget(emptyNote_);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll bar's width is always reserved, so the rows keep the same width whether or not
    // the list overflows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* listHost = new QWidget;
    list_ = new QVBoxLayout(listHost);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(10);
    // The stretch is added before any row, and refresh inserts rows at indices below it, so it
    // stays last and packs the rows at the top.
    list_->addStretch(1);
    scroll->setWidget(listHost);
    column->addWidget(scroll, 1);

    // Changes to other state fields leave the rows alone.
    connect(&state_, &AppState::changed, this, [this](AppState::Field f) {
        if (f == AppState::Field::project) refresh();
    });
    refresh();
}

std::vector<RenderQueueRowView*> RenderQueuePanel::rows() const {
    std::vector<RenderQueueRowView*> out;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* row = qobject_cast<RenderQueueRowView*>(list_->itemAt(i)->widget())) out.push_back(row);
    return out;
}

void RenderQueuePanel::refresh() {
    const Project& project = state_.project();
    emptyNote_->setVisible(project.renderQueue.empty());

    // Views are moved from rows_ into kept as they are reused, so whatever remains in rows_ after
    // the loop belongs to items no longer queued.
    std::map<Uuid, RenderQueueRowView*> kept;
    int index = 0;
    for (const RenderItem& item : project.renderQueue) {
        RenderQueueRowView* view;
        if (auto it = rows_.find(item.id); it != rows_.end()) {
            view = it->second;
            rows_.erase(it);
        } else {
            // A new view starts unparented; insertWidget below reparents it to the list host, and
            // because indexOf returns -1 for it the insertion always happens.
            view = new RenderQueueRowView(state_);
        }
        view->display(renderQueueRow(project, item));
        // Queue order, the stretch kept last.
        if (list_->indexOf(view) != index) {
            list_->removeWidget(view);
            list_->insertWidget(index, view);
        }
        kept[item.id] = view;
        ++index;
    }
    // Deleting a widget also removes it from the layout that held it.
    for (auto& [id, view] : rows_) delete view;
    rows_ = std::move(kept);
}

}  // namespace kavren
