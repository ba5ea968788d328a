#pragma once

// Helpers of the preferences window and shortcut editor tests: which record field a row names,
// a count of what reaches the editor state, and stores over a settings file that cannot be written.

#include <memory>
#include <string>
#include <variant>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/preferences/PreferenceRows.h"
#include "app/settings/EditorStateLink.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

// The JSON key of the record field a row binds; "" for none.
inline std::string fieldKey(const PrefField& field) {
    AppPreferences record;
    std::string key;
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                const void* target = &(record.*member);
                AppPreferences::visitFields(record, [&](std::string_view name, auto& value) {
                    if (static_cast<const void*>(&value) == target) key = std::string(name);
                });
            }
        },
        field);
    return key;
}

// Stands in for the editor state at the preferences store and counts its notices.
class CountingLink final : public EditorStateLink {
public:
    void preferencesChanged() override { ++rearms; }
    void clearFrameCache() override {}
    void setStatus(const QString& text) override { status = text; }
    int rearms = 0;
    QString status;
};

// A settings file whose folder cannot be made, because a plain file stands in its way: every write
// is refused, also for the superuser.
class BlockedSettings {
public:
    BlockedSettings() {
        QFile blocker(blockerPath());
        blocker.open(QIODevice::WriteOnly);
    }
    std::unique_ptr<QSettings> open() const {
        return std::make_unique<QSettings>(blockerPath() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    }

private:
    QString blockerPath() const { return dir_.path() + QStringLiteral("/config"); }
    QTemporaryDir dir_;
};

// An editor state over fakes whose two stores cannot write.
struct RefusingHarness {
    BlockedSettings settings;
    StateFakes fakes;
    std::unique_ptr<PreferencesStore> preferences = std::make_unique<PreferencesStore>(settings.open());
    std::unique_ptr<ShortcutStore> shortcuts = std::make_unique<ShortcutStore>(settings.open());
    std::unique_ptr<AppState> state = std::make_unique<AppState>(fakes.seams(*preferences, *shortcuts));
};

}  // namespace kavren::testing
