#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "model/effects/EffectCatalog.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kavren {

class AppState;

// One category of the browser with the effects of it that pass the search, in catalogue order.
struct EffectSection {
    QString category;
    std::vector<const EffectSpec*> effects;
};

// The sections for a search text: every category of the catalogue in order of first appearance,
// each with the entries whose name, else whose summary, holds the text (case-insensitive, the
// text untrimmed; an empty text keeps all); a category left empty is left out. Category names are
// not searched.
std::vector<EffectSection> filterEffects(const std::vector<EffectSpec>& catalogue, const QString& text);

// The Effects & Presets panel: a search field over the catalogue's sections; a click anywhere on a
// row applies its effect to the primary layer through the state. The search text is the panel's
// own and starts empty.
class EffectsPanel : public QWidget {
public:
    explicit EffectsPanel(AppState& state, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QScrollArea* listArea() const { return scroll_; }
    // The list's entries top to bottom: a header's text in upper case, or an effect's name.
    QStringList shownEntries() const;
    // The row button of an effect, or null when it is not shown.
    QWidget* rowFor(EffectKind kind) const;

private:
    void rebuild();

    AppState& state_;
    QLineEdit* search_;
    QScrollArea* scroll_;
    QVBoxLayout* list_;
};

}  // namespace kavren
