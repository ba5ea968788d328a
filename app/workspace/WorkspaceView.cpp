/*
 * Builds the editor's main column, a top bar, a centre widget that takes all spare height and a
 * status bar, on the theme's background, and attaches one Presentation for each Sheet. Each bind
 * stores the presentation and the AppState fields it watches at the sheet's index, then syncs it
 * once. After that, AppState::changed goes to fieldChanged, which resyncs every presentation whose
 * field list holds the changed field. The save-workspace sheet watches no AppState field and
 * resyncs on the store's own signal instead. setCentre swaps the dock area in place.
 */
#include "app/workspace/WorkspaceView.h"

#include <algorithm>

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/workspace/SmallSheets.h"
#include "app/workspace/WorkspaceBars.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

namespace {

using Field = AppState::Field;

// A flag of the state bound both ways: the presentation shows while it is true and closing
// writes false.
template <class Get, class Set>
PresentationBinding flag(AppState& state, Get get, Set set) {
    // The binding's lambdas outlive this call, so they hold a QPointer: once the AppState is
    // destroyed the getter reads false and the setter does nothing. Get and Set are
    // member-function pointers, called through .* on the state.
    QPointer<AppState> s(&state);
    return {[s, get] { return s && ((*s).*get)(); },
            [s, set](bool v) {
                if (s) ((*s).*set)(v);
            }};
}

// Returns a box with no buttons, owned by `parent`; each caller adds its own buttons. The app name
// is the caption, `title` the main text and `text` the informative text below it.
QMessageBox* alert(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(parent);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(QStringLiteral("Kavren VFX"));
    box->setText(title);
    box->setInformativeText(text);
    // The title reads as the alert's heading, and a one-line message is not wrapped into a column.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { font-weight: 600; min-width: 320px; }"));
    return box;
}

}  // namespace

QString WorkspaceView::errorTitle() { return QStringLiteral("Kavren VFX"); }

QString WorkspaceView::folderDeleteTitle() { return QStringLiteral("Delete this folder and everything inside it?"); }

WorkspaceView::WorkspaceView(AppState& state, WorkspaceStore& workspaces, const EditorSheets& sheets, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      workspaces_(&workspaces),
      column_(new QVBoxLayout(this)),
      topBar_(new WorkspaceTopBar(state)),
      centre_(new QWidget),
      statusBar_(new WorkspaceStatusBar(state)) {
    // A plain QWidget paints its Window colour only with auto-fill on, so both steps are needed
    // for the theme background to show.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::bg());
    setPalette(palette);
    setAutoFillBackground(true);
    // Zero margins and spacing let the bars meet the window's edges and each other; the centre's
    // stretch of 1 gives it every spare pixel of height, while the bars keep their own heights.
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(topBar_);
    column_->addWidget(centre_, 1);
    column_->addWidget(statusBar_);

    // Both vectors are sized before any bind, because bind writes by Sheet index; kSheetCount must
    // equal the number of Sheet values.
    presentations_.resize(kSheetCount, nullptr);
    fields_.resize(kSheetCount);
    QPointer<AppState> s(&state);

    // Row 1: shows while there is an error text; closing clears it, and showing cannot be asked for.
    bind(
        Sheet::error, "error",
        {[s] { return s && s->errorMessage().has_value(); },
         [s](bool v) {
             // Only a close (false) is acted on; whether the alert shows depends on an error text
             // being present, not on a flag.
             if (s && !v) s->setErrorMessage(std::nullopt);
         }},
        [s](QWidget* parent) -> QDialog* {
            // The text is read when the box is made; if the state is already gone the alert shows
            // an empty message.
            QMessageBox* box = alert(parent, errorTitle(), s ? s->errorMessage().value_or(QString()) : QString());
            QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            ok->setToolTip(QStringLiteral("Dismiss this message"));
            box->setDefaultButton(ok);
            // OK is both the default and the escape button, so Return and Esc each dismiss the
            // alert.
            box->setEscapeButton(ok);
            return box;
        },
        {Field::errorMessage},
        [s](QDialog* dialog) {
            // The refresh is handed the dialog this maker made, always a QMessageBox, so the cast
            // holds; it replaces the shown text with the current error.
            if (s) static_cast<QMessageBox*>(dialog)->setInformativeText(s->errorMessage().value_or(QString()));
        });

    // The six settings sheets share one pattern: a show flag of AppState, the maker from
    // EditorSheets and the field of the same name as their only trigger.
    bind(Sheet::compSettings, "compSettings", flag(state, &AppState::showCompSettings, &AppState::setShowCompSettings),
         sheets.compSettings, {Field::showCompSettings});
    bind(Sheet::preferences, "preferences", flag(state, &AppState::showPreferences, &AppState::setShowPreferences),
         sheets.preferences, {Field::showPreferences});
    bind(Sheet::shortcuts, "shortcuts", flag(state, &AppState::showShortcuts, &AppState::setShowShortcuts),
         sheets.shortcuts, {Field::showShortcuts});
    bind(Sheet::solidSettings, "solidSettings",
         flag(state, &AppState::showSolidSettings, &AppState::setShowSolidSettings), sheets.solidSettings,
         {Field::showSolidSettings});
    bind(Sheet::lightSettings, "lightSettings",
         flag(state, &AppState::showLightSettings, &AppState::setShowLightSettings), sheets.lightSettings,
         {Field::showLightSettings});
    bind(Sheet::cameraSettings, "cameraSettings",
         flag(state, &AppState::showCameraSettings, &AppState::setShowCameraSettings), sheets.cameraSettings,
         {Field::showCameraSettings});

    // Row 8: Delete deletes the pending folder (which clears it); Cancel forgets it. Either way
    // the close writes the flag false.
    bind(Sheet::folderDelete, "folderDelete",
         flag(state, &AppState::confirmFolderDelete, &AppState::setConfirmFolderDelete),
         [s](QWidget* parent) -> QDialog* {
             QMessageBox* box = alert(parent, folderDeleteTitle(), QString());
             QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
             QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
             box->setEscapeButton(cancel);
             // Return must not delete a folder full of work by accident.
             box->setDefaultButton(cancel);
             // The box is the connection's context, so the connection ends with the box; `remove`
             // and `cancel` are its buttons, so the captured pointers stay valid while it can
             // fire.
             QObject::connect(box, &QMessageBox::buttonClicked, box, [s, remove, cancel](QAbstractButton* b) {
                 if (!s) return;
                 if (b == remove) {
                     s->deleteFolderIfConfirmed();
                 } else if (b == cancel) {
                     s->setFolderPendingDelete(std::nullopt);
                     s->setConfirmFolderDelete(false);
                 }
             });
             return box;
         },
         {Field::confirmFolderDelete});

    bind(Sheet::about, "about", flag(state, &AppState::showAbout, &AppState::setShowAbout),
         [s](QWidget* parent) -> QDialog* { return s ? new AboutSheet(*s, parent) : nullptr; }, {Field::showAbout});

    // Row 10: shows while there is a prompt; closing clears it. The sheet follows the prompt's
    // text itself.
    bind(Sheet::keyValue, "keyValue",
         {[s] { return s && s->keyValuePrompt().has_value(); },
          [s](bool v) {
              if (s && !v) s->setKeyValuePrompt(std::nullopt);
          }},
         [s](QWidget* parent) -> QDialog* { return s ? new KeyValueSheet(*s, parent) : nullptr; },
         {Field::keyValuePrompt});

    // This sheet is bound to the workspace store rather than AppState, so it needs its own guarded
    // pointer.
    QPointer<WorkspaceStore> w(&workspaces);
    bind(Sheet::saveWorkspace, "saveWorkspace",
         {[w] { return w && w->showSaveWorkspace(); },
          [w](bool v) {
              if (w) w->setShowSaveWorkspace(v);
          }},
         [w](QWidget* parent) -> QDialog* { return w ? new WorkspaceNameSheet(*w, parent) : nullptr; }, {});
    connect(&workspaces, &WorkspaceStore::showSaveWorkspaceChanged, this,
            [this] { presentation(Sheet::saveWorkspace).sync(); });

    // Connected last, once every slot in presentations_ and fields_ has been filled by bind.
    connect(&state, &AppState::changed, this, &WorkspaceView::fieldChanged);
}

// The Presentation is parented to this view, so it is destroyed with the view; syncing at once
// makes it match the state as it stands when the view is built, e.g. an alert already pending.
void WorkspaceView::bind(Sheet sheet, const char* name, PresentationBinding binding, Presentation::Maker make,
                         std::vector<AppState::Field> fields, Presentation::Refresh refresh) {
    auto* p =
        new Presentation(QString::fromLatin1(name), std::move(binding), std::move(make), this, std::move(refresh));
    presentations_[std::size_t(sheet)] = p;
    fields_[std::size_t(sheet)] = std::move(fields);
    p->sync();
}

// A linear scan of the watch lists. A field listed by several sheets resyncs each of them;
// Field::showAbout is listed only by Sheet::about, so only that presentation syncs. A slot with an
// empty list is never touched.
void WorkspaceView::fieldChanged(AppState::Field field) {
    for (std::size_t i = 0; i < presentations_.size(); ++i)
        if (std::find(fields_[i].begin(), fields_[i].end(), field) != fields_[i].end()) presentations_[i]->sync();
}

// A null centre is ignored. replaceWidget hands back the old layout item, which the caller owns;
// deleting it leaves the old widget alive, so that widget is deleted separately. The stretch is
// set again so the new centre keeps taking the spare height.
void WorkspaceView::setCentre(QWidget* centre) {
    if (!centre) return;
    QLayoutItem* old = column_->replaceWidget(centre_, centre);
    delete old;
    delete centre_;
    centre_ = centre;
    column_->setStretchFactor(centre_, 1);
}

}  // namespace kavren
