#pragma once

#include <functional>

#include <QWidget>

#include "model/workspace/PanelID.h"

namespace kavren {

// The one place that maps a panel to its view, for the front tab of a group and for a floating
// window. The views come from a table that the application fills at start-up, one line per panel:
//
//     PanelBody::setFactory(PanelID::info, [&state](QWidget* parent) { return new InfoPanel(state, parent); });
//
// A panel without a factory shows its title on the panel colour. Each body makes its own view, so a
// panel shown in two places has a view in each.
class PanelBody : public QWidget {
    Q_OBJECT

public:
    // Makes the panel's view as a child of `parent`; the body takes it and sizes it to fill itself.
    using Factory = std::function<QWidget*(QWidget* parent)>;

    // Replaces the panel's factory; an empty function removes it. Bodies made earlier keep their view.
    static void setFactory(PanelID panel, Factory factory);
    static bool hasFactory(PanelID panel);

    explicit PanelBody(PanelID panel, QWidget* parent = nullptr);

    PanelID panel() const { return panel_; }
    // The panel's view, or the placeholder.
    QWidget* content() const { return content_; }

private:
    PanelID panel_;
    QWidget* content_;
};

}  // namespace kavren
