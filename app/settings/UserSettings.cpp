#include "app/settings/UserSettings.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace kavren {

namespace {

QString keyText(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

}  // namespace

std::unique_ptr<QSettings> openUserSettings() {
    // Named here rather than taken from the application object, so the file is the same whoever
    // opens it first.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavren"),
                                       QStringLiteral("KavrenVFX"));
}

std::optional<std::string> readSettingsText(QSettings& settings, std::string_view key) {
    const QVariant value = settings.value(keyText(key));
    if (!value.isValid()) return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> compactJsonText(const Json& document) {
    try {
        return json::serializeCompact(document);
    } catch (const json::WriteError&) {
        return std::nullopt;
    }
}

bool writeSettingsText(QSettings& settings, std::string_view key, std::string_view text) {
    // A settings object keeps the first error it met for good (a hand-edited file that did not
    // parse, an earlier failed write), so each write goes through a fresh object over the same file
    // and judges only its own flush. Objects of one file share their contents, so `settings` sees the
    // new value too.
    QSettings writer(settings.fileName(), settings.format());
    writer.setValue(keyText(key), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    writer.sync();
    return writer.status() != QSettings::AccessError;
}

}  // namespace kavren
