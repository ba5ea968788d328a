#pragma once

#include <memory>

#include "app/state/SavePrompt.h"

class QWidget;

namespace kavren {

class SheetKeys;

// The toolkit's modal question with Save, Don't Save and Cancel, parented to the main window when
// there is one. Save is the default button; Escape and closing the question cancel. Like the
// sheets, the question holds the keys while it is up and gives them back to the window it was
// asked from.
class DesktopSavePrompt final : public SavePrompt {
public:
    explicit DesktopSavePrompt(QWidget* parent = nullptr);
    ~DesktopSavePrompt() override;
    void setParent(QWidget* parent) { parent_ = parent; }

    SaveChoice ask(const QString& question) override;

    static constexpr const char* informativeText = "Your changes will be lost if you don\u2019t save them.";
    static constexpr const char* dontSaveText = "Don\u2019t Save";

private:
    QWidget* parent_;
    std::unique_ptr<SheetKeys> keys_;
};

}  // namespace kavren
