#pragma once

#include "app/state/SavePrompt.h"

class QWidget;

namespace kavren {

// The toolkit's modal question with Save, Don't Save and Cancel, parented to the main window when
// there is one. Save is the default button; Escape and closing the question cancel.
class DesktopSavePrompt final : public SavePrompt {
public:
    explicit DesktopSavePrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    SaveChoice ask(const QString& question) override;

    static constexpr const char* informativeText = "Your changes will be lost if you don\u2019t save them.";
    static constexpr const char* dontSaveText = "Don\u2019t Save";

private:
    QWidget* parent_;
};

}  // namespace kavren
