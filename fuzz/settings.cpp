// Any bytes as the stored preferences, shortcuts and presets documents: the stores must load
// (repairing or falling back to the defaults) and keep working. Also chord text from key codes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/settings/KeyChord.h"
#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"

namespace {

// The temporary directory lives for the whole run, so every input reuses the one settings file
// inside it.
const QString& settingsFile() {
    static QTemporaryDir dir;
    static const QString file = dir.path() + QStringLiteral("/settings.ini");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Qt needs argc and argv to stay valid for as long as the application object lives, so all
    // three are static and the application is made only on the first input.
    static int argc = 1;
    static char name[] = "fuzz_settings";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    // Bytes that are not valid UTF-8 are decoded to replacement characters, so the stores always
    // see some text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QSettings seed(settingsFile(), QSettings::IniFormat);
        // Clearing drops whatever the previous input left in the shared file.
        seed.clear();
        seed.setValue(QStringLiteral("KavrenVFX.preferences"), text);
        seed.setValue(QStringLiteral("KavrenVFX.shortcuts"), text);
        seed.setValue(QStringLiteral("KavrenVFX.shortcutPresets"), text);
        // The file is written out, and the seeding object is destroyed at the end of the block,
        // before the stores open their own QSettings on the same path.
        seed.sync();
    }
    // The label index is size − 8, so inputs shorter than 8 bytes ask for negative indices and
    // longer ones for growing indices.
    kavren::PreferencesStore preferences(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    (void)preferences.labelColor(static_cast<std::int64_t>(size) - 8);
    (void)preferences.labelName(-9);
    kavren::ShortcutStore shortcuts(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    (void)shortcuts.match(0, "a", 0);
    (void)shortcuts.match(123, "\xEF\x9C\x82", 1u << 20);

    if (size >= 2) {
        // The first two bytes form a little-endian key code, e.g. bytes 0x34 then 0x12 give
        // 0x1234; the remaining bytes are the characters.
        const auto code = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
        const std::string_view characters(reinterpret_cast<const char*>(data + 2), size - 2);
        (void)kavren::KeyChord::tokenFor(code, characters);
        (void)kavren::ShortcutStore::chordForKeyPress(code, characters, size).display();
    }
    return 0;
}
