#pragma once

#include <QString>
#include <QStringList>

#include "app/state/UrlOpener.h"

namespace kavren {

// Opens URLs through the desktop's handlers and reveals files in the file manager.
class DesktopUrlOpener final : public UrlOpener {
public:
    // For a custom scheme, true only when some mimeapps.list or mimeinfo.cache names a handler for
    // it and the launcher started: the launcher alone reports success whether or not a handler
    // exists. Web, mail and file URLs go straight to the launcher.
    bool open(const QUrl& url) override;
    // The file manager's ShowItems over D-Bus selects the file; without one the folder opens.
    void revealFile(const QString& path) override;

    // Whether the desktop's MIME association files name a handler for "x-scheme-handler/<scheme>".
    static bool hasSchemeHandler(const QString& scheme);
};

}  // namespace kavren
