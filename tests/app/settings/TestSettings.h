#pragma once

#include <memory>
#include <string>

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace kavren::testing {

// A settings file of the test's own, in a temporary folder removed with it.
class TestSettings {
public:
    // A fresh settings object over the file; several may be open at once.
    std::unique_ptr<QSettings> open() const { return std::make_unique<QSettings>(file(), QSettings::IniFormat); }
    QString file() const { return dir_.path() + QStringLiteral("/settings.ini"); }
    QString folder() const { return dir_.path(); }

    // Writes a raw value under a key, as an earlier run (or a hand edit) would have left it.
    void put(const char* key, const QVariant& value) const {
        auto s = open();
        s->setValue(QString::fromUtf8(key), value);
        s->sync();
    }
    // The text stored under a key, or "<absent>".
    std::string text(const char* key) const {
        auto s = open();
        const QVariant v = s->value(QString::fromUtf8(key));
        if (!v.isValid()) return "<absent>";
        return v.toString().toStdString();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace kavren::testing
