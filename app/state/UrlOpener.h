#pragma once

#include <QString>
#include <QUrl>

namespace kavren {

// Hands URLs and files to the desktop.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True only when a handler for the URL's scheme is known and was started; nothing tells
    // whether the handler then did anything with it.
    virtual bool open(const QUrl& url) = 0;
    // Shows the file selected in the file manager, or at least its folder.
    virtual void revealFile(const QString& path) = 0;

protected:
    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = default;
    UrlOpener& operator=(const UrlOpener&) = default;
};

}  // namespace kavren
