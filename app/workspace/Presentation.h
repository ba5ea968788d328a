#pragma once

#include <functional>

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kavren {

// A presentation's two-way binding to one field of a store: `get` says whether it shows, `set`
// is what the presentation writes. Closing writes false; for a field that is an optional value
// (an error text, a prompt) writing false clears it and writing true does nothing.
struct PresentationBinding {
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// One sheet or alert of the main window, bound to one store field. `sync()` runs on the field's
// change signal: the field says show and nothing shows, so the dialog is made by `make` and opened
// window-modal over `host`; it says hide while one shows, so the dialog is closed. However the
// dialog closes (its buttons, Escape, the window's close), closing writes false through the
// binding, once. A dialog closed because the field went false writes nothing back. Where the keys go
// while it is up and after it closed is the application's keeper's business (`DialogKeys`).
class Presentation final : public QObject {
public:
    using Maker = std::function<QDialog*(QWidget* parent)>;
    // Runs on `sync()` while the dialog shows and the field still says show: a new value of the
    // field (a second error text, another prompt) shows in the open dialog.
    using Refresh = std::function<void(QDialog* dialog)>;

    Presentation(QString name, PresentationBinding binding, Maker make, QWidget* host, Refresh refresh = {});
    ~Presentation() override;

    const QString& name() const { return name_; }
    const PresentationBinding& binding() const { return binding_; }
    // The open dialog, or null.
    QDialog* dialog() const { return dialog_; }

    void sync();

private:
    void finished(QDialog* dialog);

    QString name_;
    PresentationBinding binding_;
    Maker make_;
    QPointer<QWidget> host_;
    Refresh refresh_;
    QPointer<QDialog> dialog_;
    // Set while `sync()` closes the dialog, so the close writes nothing back.
    bool closingFromField_ = false;
};

}  // namespace kavren
