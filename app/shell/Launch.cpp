/*
 * Turns command-line arguments into file URLs, queues them for opening one event-loop turn later,
 * and decides what a request to reopen the application does.
 */
#include "app/shell/Launch.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

#include "app/state/AppState.h"

namespace kavren {

QList<QUrl> openFileArguments(const QStringList& arguments, const QString& workingDirectory) {
    QList<QUrl> urls;
    const QDir base(workingDirectory);
    // Index 0 is the program's name. Empty arguments and options are skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
        if (argument.startsWith(QStringLiteral("file:"))) {
            urls.push_back(QUrl(argument));
            continue;
        }
        urls.push_back(QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(argument))));
    }
    return urls;
}

void queueOpenFiles(AppState& state, const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // If the state is destroyed before the queued call runs, the guarded pointer turns the
        // call into nothing.
        QTimer::singleShot(0, &state, [state = QPointer<AppState>(&state), url] {
            if (state) state->open(url);
        });
    }
}

ReopenChoice reopenChoice(AppPhase phase, const std::vector<bool>& canBecomeMain) {
    if (phase == AppPhase::splash) return ReopenChoice::splash();
    for (std::size_t i = 0; i < canBecomeMain.size(); ++i)
        if (canBecomeMain[i]) return ReopenChoice::raise(i);
    return ReopenChoice::leftToTheDesktop();
}

}  // namespace kavren
