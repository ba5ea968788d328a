/*
 * Builds the widget that fills a panel's place. A static table keyed by panel holds view
 * factories, and each body looks its panel up once, when it is constructed. It keeps the view the
 * factory made, or a dimmed title label, as its single content in a margin-free column layout. The
 * table changes only through setFactory, so later changes never reach bodies already made.
 */
#include "app/workspace/PanelBody.h"

#include <map>

#include <QLabel>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/workspace/PanelGroupActions.h"

namespace kavren {

namespace {

std::map<PanelID, PanelBody::Factory>& factories() {
    // A function-local static: the table exists on first use, whether a registration or a body
    // comes first.
    static std::map<PanelID, PanelBody::Factory> table;
    return table;
}

QWidget* placeholder(PanelID panel, QWidget* parent) {
    auto* label = new QLabel(panelGroup::panelTitle(panel), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(PanelChrome::titleFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::dim());
    label->setPalette(palette);
    return label;
}

}  // namespace

void PanelBody::setFactory(PanelID panel, Factory factory) {
    if (factory) {
        factories()[panel] = std::move(factory);
    } else {
        factories().erase(panel);
    }
}

bool PanelBody::hasFactory(PanelID panel) { return factories().count(panel) != 0; }

PanelBody::PanelBody(PanelID panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("panelBody-") + QString::fromUtf8(json::rawValue(panel).data()));
    setAutoFillBackground(true);
    // A click on the panel's labels, buttons or empty space takes the keys from a text field, so
    // Space, Home and Ctrl+Z reach the editor again after a typed value.
    setFocusPolicy(Qt::ClickFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel());
    setPalette(palette);
    const auto it = factories().find(panel);
    // A factory that returns null falls back to the placeholder, the same as a panel with no
    // factory at all.
    QWidget* made = it != factories().end() ? it->second(this) : nullptr;
    content_ = made ? made : placeholder(panel, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
}

}  // namespace kavren
