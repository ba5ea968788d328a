#include "app/shell/WidgetDescription.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include "app/controls/ColorWell.h"
#include "app/project/ProjectRowsView.h"

namespace kavren {

namespace {

QJsonObject rectOf(const QRect& global) {
    return {{QStringLiteral("x"), global.x()},
            {QStringLiteral("y"), global.y()},
            {QStringLiteral("w"), global.width()},
            {QStringLiteral("h"), global.height()}};
}

// Only the top-left corner is mapped to the screen; the size is kept.
QRect globalRect(const QWidget* widget, const QRect& local) {
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// The text a person reads in or on the widget; empty when it shows none.
QString shownText(const QWidget* w) {
    // The first matching type wins. Widgets of none of these types fall back to their accessible
    // name, which is how the splash's painted status shows.
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return spin->text();
    // A progress bar reports its value as a number, such as "42".
    if (auto* bar = qobject_cast<const QProgressBar*>(w)) return QString::number(bar->value());
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return edit->toPlainText();
    if (auto* edit = qobject_cast<const QTextEdit*>(w)) return edit->toPlainText();
    return w->accessibleName();
}

QJsonObject item(const QString& kind, const QString& text, const QRect& global) {
    QJsonObject o = rectOf(global);
    o.insert(QStringLiteral("class"), kind);
    o.insert(QStringLiteral("text"), text);
    return o;
}

// Lists the parts that are not widgets of their own. Hidden and separator actions are skipped.
// Item views list only the column-0 rows under the root whose rectangles meet the viewport, and a
// view with no model lists nothing. Project rows are listed with their type, size and duration.
void describeParts(const QWidget* w, QJsonArray& out) {
    if (auto* bar = qobject_cast<const QMenuBar*>(w)) {
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator())
                out.append(item(QStringLiteral("menuTitle"), a->text(), globalRect(w, bar->actionGeometry(a))));
    } else if (auto* menu = qobject_cast<const QMenu*>(w)) {
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                out.append(item(QStringLiteral("menuItem"), a->text(), globalRect(w, menu->actionGeometry(a))));
    } else if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            out.append(item(QStringLiteral("tab"), tabs->tabText(i), globalRect(w, tabs->tabRect(i))));
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            const QRect rect = view->visualRect(index);
            // visualRect is in viewport coordinates, so the row is mapped from the viewport, not
            // from the view.
            if (rect.intersects(view->viewport()->rect()))
                out.append(
                    item(QStringLiteral("itemRow"), index.data().toString(), globalRect(view->viewport(), rect)));
        }
    } else if (auto* rows = dynamic_cast<const ProjectRowsView*>(w)) {
        for (std::size_t i = 0; i < rows->entries().size(); ++i) {
            const ProjectEntry& e = rows->entries()[i];
            QJsonObject o = item(QStringLiteral("projectRow"), e.name, globalRect(w, rows->rowRect(i)));
            o.insert(QStringLiteral("type"), e.type);
            o.insert(QStringLiteral("size"), e.size);
            o.insert(QStringLiteral("duration"), e.duration);
            out.append(o);
        }
    }
}

// An invisible widget ends the walk for its whole subtree. A visible one is listed when it is a
// control, has an object name or shows text.
void describe(const QWidget* w, const QString& window, QJsonArray& out) {
    if (!w->isVisible()) return;
    const QString text = shownText(w);
    // Fields and buttons are listed even when empty and unnamed: a person sees and uses them.
    // A colour well has no meta-object of its own.
    const bool well = dynamic_cast<const ColorWell*>(w) != nullptr;
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                         qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || well;
    if (control || !w->objectName().isEmpty() || !text.isEmpty()) {
        // A colour well's class name would be its base class's, so its kind is set by hand.
        const QString kind = well ? QStringLiteral("ColorWell") : QString::fromLatin1(w->metaObject()->className());
        QJsonObject o = item(kind, text, globalRect(w, w->rect()));
        o.insert(QStringLiteral("name"), w->objectName());
        o.insert(QStringLiteral("window"), window);
        o.insert(QStringLiteral("enabled"), w->isEnabled());
        o.insert(QStringLiteral("focus"), w->hasFocus());
        o.insert(QStringLiteral("tip"), w->toolTip());
        out.append(o);
    }
    describeParts(w, out);
    // Children are walked depth first in child order, each carrying its window's title.
    for (QObject* child : w->children())
        if (child->isWidgetType()) describe(static_cast<QWidget*>(child), window, out);
}

}  // namespace

QByteArray describeShownWidgets() {
    QJsonArray widgets;
    QJsonArray windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        // "[*]" is the toolkit's placeholder for the modified mark, not shown as such.
        QString title = top->windowTitle().isEmpty() ? top->objectName() : top->windowTitle();
        title.remove(QStringLiteral("[*]"));
        // frameGeometry takes in the window frame, unlike the widgets' own rectangles.
        QJsonObject o = rectOf(top->frameGeometry());
        o.insert(QStringLiteral("title"), title);
        o.insert(QStringLiteral("class"), QString::fromLatin1(top->metaObject()->className()));
        o.insert(QStringLiteral("active"), top->isActiveWindow());
        windows.append(o);
        describe(top, title, widgets);
    }
    // The focus is named by object name, and is empty when nothing has focus or the focused widget
    // has no name.
    const QWidget* focus = QApplication::focusWidget();
    return QJsonDocument(QJsonObject{{QStringLiteral("windows"), windows},
                                     {QStringLiteral("widgets"), widgets},
                                     {QStringLiteral("focus"), focus ? focus->objectName() : QString()}})
        .toJson(QJsonDocument::Indented);
}

WidgetDescriber::WidgetDescriber(QString file, QObject* parent)
    : QObject(parent), file_(std::move(file)), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &WidgetDescriber::poll);
    // Polls every 50 ms for as long as the describer lives.
    timer_->start(50);
}

void WidgetDescriber::poll() {
    const QString request = file_ + QStringLiteral(".request");
    if (!QFile::exists(request)) return;
    // QSaveFile writes to a temporary and replaces the file on commit, so a reader never meets
    // half a description. When opening fails, the request is still removed with nothing written.
    QSaveFile out(file_);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(describeShownWidgets());
        out.commit();
    }
    // Removed after the answer is in place: the asker waits for the request to go.
    QFile::remove(request);
}

}  // namespace kavren
