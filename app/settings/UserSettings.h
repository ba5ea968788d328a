#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QSettings>

#include "model/core/Json.h"

namespace kavren {

// The user's own settings of this program: one settings file in the user's configuration folder
// ($XDG_CONFIG_HOME/Kavren/KavrenVFX.conf). Every store that keeps a document there opens it through
// this, so all of them share one file. Settings objects of one file share their contents in-process.
std::unique_ptr<QSettings> openUserSettings();

// The JSON text stored under `key`, or nothing when the key is absent. Other value types stored
// under the key come back as whatever text they convert to (readers then reject it).
std::optional<std::string> readSettingsText(QSettings& settings, std::string_view key);

// Compact JSON text of a document, or nothing when it cannot be written faithfully (text that is not
// UTF-8). Non-finite numbers never reach a document: the record writers refuse them.
std::optional<std::string> compactJsonText(const Json& document);

// Stores `text` under `key` and writes the settings file at once. Returns false when the file could
// not be written; the file then keeps its earlier contents, while the value stays pending in this
// process and goes out with the next write that succeeds.
bool writeSettingsText(QSettings& settings, std::string_view key, std::string_view text);

}  // namespace kavren
