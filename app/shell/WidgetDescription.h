#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTimer;

namespace kavren {

// What a person sees on the screen, as JSON for a test that drives the real program from outside:
// every shown window, and in it each named widget and each widget with a text, with its screen
// rectangle; menu-bar and menu items, tabs and project rows with theirs. Hidden widgets are left out.
QByteArray describeShownWidgets();

// Test-only (`--describe-widgets <file>`): whenever `<file>.request` appears, removes it and writes
// the description to `<file>` (atomically), so a driving process reads the screen only when it asks.
class WidgetDescriber : public QObject {
public:
    explicit WidgetDescriber(QString file, QObject* parent = nullptr);

private:
    void poll();

    QString file_;
    QTimer* timer_;
};

}  // namespace kavren
