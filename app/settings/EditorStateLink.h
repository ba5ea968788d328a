#pragma once

#include <QString>

namespace kavren {

// What the preferences store needs of the editor state. The editor state implements it and is
// handed to the store through PreferencesStore::setEditorState.
class EditorStateLink {
public:
    virtual ~EditorStateLink() = default;

    // Called after every store of the preferences: re-arm the autosave timer from
    // `autoSaveEnabled` and `autoSaveMinutes`.
    virtual void preferencesChanged() = 0;
    // Drops every frame of the RAM preview.
    virtual void clearFrameCache() = 0;
    // Sets the one-line status text.
    virtual void setStatus(const QString& text) = 0;

protected:
    EditorStateLink() = default;
    EditorStateLink(const EditorStateLink&) = default;
    EditorStateLink& operator=(const EditorStateLink&) = default;
};

}  // namespace kavren
