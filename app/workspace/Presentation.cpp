#include "app/workspace/Presentation.h"

#include <QDialog>
#include <QWidget>

namespace kavren {

Presentation::Presentation(QString name, PresentationBinding binding, Maker make, QWidget* host, Refresh refresh)
    : QObject(host),
      name_(std::move(name)),
      binding_(std::move(binding)),
      make_(std::move(make)),
      host_(host),
      refresh_(std::move(refresh)) {}

Presentation::~Presentation() {
    // A dialog still open goes with its presentation and writes nothing on the way.
    if (dialog_) {
        QDialog* dialog = dialog_;
        dialog_ = nullptr;
        dialog->disconnect(this);
        delete dialog;
    }
}

void Presentation::sync() {
    const bool wanted = binding_.get();
    if (wanted && !dialog_) {
        QDialog* dialog = make_(host_);
        if (!dialog) return;
        dialog_ = dialog;
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QDialog::finished, this, [this, dialog] { finished(dialog); });
        dialog->open();
    } else if (wanted && dialog_) {
        if (refresh_) refresh_(dialog_);
    } else if (!wanted && dialog_) {
        closingFromField_ = true;
        dialog_->reject();
        closingFromField_ = false;
    }
}

void Presentation::finished(QDialog* dialog) {
    // A dialog may report more than once (a button that closed it through the field, then its own
    // close); only the first report of the open dialog counts.
    if (dialog != dialog_) return;
    dialog_ = nullptr;
    dialog->deleteLater();
    if (!closingFromField_) binding_.set(false);
}

}  // namespace kavren
