/*
 * Presents the effect catalogue as a searchable browser. filterEffects groups catalogue entries
 * into category sections and keeps those matching the search text. rebuild turns the sections into
 * header labels and clickable EffectRow buttons; it runs at construction and on each user edit of
 * the search field. Clicking a row asks the state to apply that row's effect kind, and
 * shownEntries and rowFor read the built list back.
 */
#include "app/panels/EffectsPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/QtText.h"
#include "app/controls/Theme.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

// A plain row: name over summary, the whole padded rectangle clickable, no bezel.
class EffectRow : public QAbstractButton {
public:
    // The row keeps its kind for rowFor and takes the effect's name as its object name, which
    // shownEntries reports.
    EffectRow(const EffectSpec& spec, QWidget* parent = nullptr) : QAbstractButton(parent), kind_(spec.kind) {
        setObjectName(qs(spec.name));
        setFont(sizedFont(font(), 12));
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 4, 10, 4);
        column->setSpacing(2);
        auto* name = new QLabel(qs(spec.name));
        name->setFont(sizedFont(font(), 12));
        setTextColour(name, Theme::text());
        auto* summary = new QLabel(qs(spec.summary));
        summary->setFont(sizedFont(font(), 10));
        summary->setWordWrap(true);
        // Caps the word-wrapped summary at two lines plus two pixels, so a long summary is cut off
        // instead of making the row taller.
        summary->setMaximumHeight(QFontMetrics(summary->font()).lineSpacing() * 2 + 2);
        setTextColour(summary, Theme::dim());
        // The labels let mouse events through, so a click on the text still reaches the button.
        for (QLabel* label : {name, summary}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(name);
        column->addWidget(summary);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    EffectKind kind() const { return kind_; }
    // The row asks for exactly what its name and summary labels need.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // The second press of a double-click is not a click of its own: the first press and release
    // already applied the effect, and applying it again would stack a second copy.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    // While not pressed nothing is painted, so the row shows whatever lies behind it.
    void paintEvent(QPaintEvent*) override {
        // Plain: only a faint wash while pressed.
        if (isDown()) {
            QPainter p(this);
            p.fillRect(rect(), Theme::line());
        }
    }

private:
    EffectKind kind_;
};

}  // namespace

std::vector<EffectSection> filterEffects(const std::vector<EffectSpec>& catalogue, const QString& text) {
    std::vector<EffectSection> sections;
    // A case-insensitive substring test of the untrimmed search text against one field.
    auto holds = [&](const std::string& field) { return qs(field).contains(text, Qt::CaseInsensitive); };
    for (const EffectSpec& spec : catalogue) {
        const QString category = qs(spec.category);
        // A linear search for the category's section, so sections follow first appearance in the
        // catalogue even when entries of one category are not adjacent.
        auto it = std::ranges::find_if(sections, [&](const EffectSection& s) { return s.category == category; });
        if (it == sections.end()) {
            sections.push_back({category, {}});
            it = sections.end() - 1;
        }
        // The section holds pointers into `catalogue`, which must outlive the returned sections.
        if (text.isEmpty() || holds(spec.name) || holds(spec.summary)) it->effects.push_back(&spec);
    }
    // Drops the categories with no match. For example, if Gaussian (Blur), Glow (Light) and
    // Sharpen (Blur) are searched for "sh" and no summary contains it, only Blur with Sharpen
    // remains.
    std::erase_if(sections, [](const EffectSection& s) { return s.effects.empty(); });
    return sections;
}

EffectsPanel::EffectsPanel(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("Search effects"));
    search_->setToolTip(QStringLiteral("Search effects: filter the list. Clear the field to see every effect again."));
    search_->setFont(sizedFont(search_->font(), 12));
    search_->setClearButtonEnabled(false);
    auto* searchHost = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchHost);
    searchLayout->setContentsMargins(8, 8, 8, 8);
    searchLayout->addWidget(search_);
    column->addWidget(searchHost);
    // textEdited fires on user edits, not on setText from code, so a programmatic change of the
    // field does not rebuild the list.
    connect(search_, &QLineEdit::textEdited, this, [this] { rebuild(); });

    auto* scroll = scroll_ = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listHost = new QWidget;
    list_ = new QVBoxLayout(listHost);
    list_->setContentsMargins(0, 0, 0, 8);
    list_->setSpacing(10);
    scroll->setWidget(listHost);
    column->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(QStringLiteral("Effects & Presets"), content));
    rebuild();
}

void EffectsPanel::rebuild() {
    // Empties the list and deletes the header and row widgets; the old stretch has no widget, so
    // only its item is deleted.
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const EffectSection& section : filterEffects(effectCatalog(), search_->text())) {
        auto* header = new QLabel(section.category.toUpper());
        header->setFont(sizedFont(font(), 10, true));
        header->setContentsMargins(10, 0, 10, 0);
        setTextColour(header, Theme::dim());
        list_->addWidget(header);
        for (const EffectSpec* spec : section.effects) {
            auto* row = new EffectRow(*spec);
            row->setToolTip(QStringLiteral("Apply ") + qs(spec->name) + QStringLiteral(" to the selected layer"));
            // The kind is captured by value, so the click needs nothing from the spec or the
            // section once the row is built.
            connect(row, &QAbstractButton::clicked, this, [this, kind = spec->kind] { state_.applyEffect(kind); });
            list_->addWidget(row);
        }
    }
    // The trailing stretch keeps the rows at the top; it has no widget, so shownEntries and rowFor
    // skip it.
    list_->addStretch(1);
}

QStringList EffectsPanel::shownEntries() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) {
        QWidget* w = list_->itemAt(i)->widget();
        // Headers are QLabels and report their upper-cased text; rows report their object name,
        // which is the effect's name.
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        else if (w)
            out << w->objectName();
    }
    return out;
}

QWidget* EffectsPanel::rowFor(EffectKind kind) const {
    for (int i = 0; i < list_->count(); ++i)
        if (auto* row = dynamic_cast<EffectRow*>(list_->itemAt(i)->widget()); row && row->kind() == kind) return row;
    return nullptr;
}

}  // namespace kavren
