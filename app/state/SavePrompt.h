#pragma once

#include <QString>

namespace kavren {

// The three answers to "Save changes?".
enum class SaveChoice { save, dontSave, cancel };

// The question asked before unsaved changes would be lost (New, Open, closing the main window).
// It runs modally and returns the user's answer; closing the question counts as cancel. While it
// is up the event loop runs, as with the file panels.
class SavePrompt {
public:
    virtual ~SavePrompt() = default;

    // `question` is the whole sentence, for example "Save changes to “Shot”?".
    virtual SaveChoice ask(const QString& question) = 0;

protected:
    SavePrompt() = default;
    SavePrompt(const SavePrompt&) = default;
    SavePrompt& operator=(const SavePrompt&) = default;
};

}  // namespace kavren
