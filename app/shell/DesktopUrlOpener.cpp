/*
 * Opens URLs through the desktop launcher and reveals files in the file manager. For a scheme
 * other than file, http, https or mailto, open first needs hasSchemeHandler to find an association
 * entry. hasSchemeHandler scans the files that associationFiles lists, using namesHandler, and
 * stops at the first file that names a handler. revealFile asks the file manager over D-Bus when
 * that support is built in. Otherwise it opens the file's folder.
 */
#include "app/shell/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#ifdef KAVREN_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace kavren {

namespace {

// Every file the freedesktop association rules read, most important first.
QStringList associationFiles() {
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files << dir + QStringLiteral("/mimeapps.list") << dir + QStringLiteral("/mimeinfo.cache");
    return files;
}

bool namesHandler(const QString& file, const QString& mimeType) {
    QFile f(file);
    // A missing or unreadable file counts as naming no handler.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&f);
    const QString key = mimeType + QLatin1Char('=');
    bool removedSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Entries under [Removed Associations] withdraw a handler, so they are ignored until
            // the next section header starts.
            removedSection = line == QStringLiteral("[Removed Associations]");
            continue;
        }
        // "x-scheme-handler/foo=" with nothing after the equals sign names no handler.
        // "x-scheme-handler/foo=app.desktop" does.
        if (!removedSection && line.startsWith(key) && !line.mid(key.size()).trimmed().isEmpty()) return true;
    }
    return false;
}

}  // namespace

bool DesktopUrlOpener::hasSchemeHandler(const QString& scheme) {
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    for (const QString& file : associationFiles())
        if (namesHandler(file, mimeType)) return true;
    return false;
}

bool DesktopUrlOpener::open(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const bool common = scheme == QStringLiteral("file") || scheme == QStringLiteral("http") ||
                        scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto");
    if (!common && !hasSchemeHandler(scheme)) return false;
    return QDesktopServices::openUrl(url);
}

void DesktopUrlOpener::revealFile(const QString& path) {
#ifdef KAVREN_HAVE_DBUS
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // This waits at most 3000 ms. An error, a timeout or a missing file manager service falls
    // through to opening the parent folder.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage) return;
#endif
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace kavren
