#pragma once

#include <initializer_list>
#include <optional>

#include <QString>
#include <QStringList>

#include "model/core/Uuid.h"

namespace kavren {

// A project-panel item as the panel names it: "bin:", "comp:" or "footage:" and the item's id.
struct ProjectToken {
    enum class Kind { bin, comp, footage };

    Kind kind;
    Uuid id;

    // The prefix is matched exactly; the rest must read as a UUID (either case). None otherwise.
    static std::optional<ProjectToken> parse(const QString& text);
    // The prefix and the id's canonical upper-case text.
    QString text() const;

    friend bool operator==(const ProjectToken&, const ProjectToken&) = default;
};

// The selected project-panel tokens, in the order they were selected: no repeats, and removing one
// keeps the order of the others. Commands that take "the first" selected item (the folder new
// items go into, the item a delete removes, the order a drag moves them in) walk this order.
class ProjectSelection {
public:
    ProjectSelection() = default;
    ProjectSelection(std::initializer_list<QString> tokens);

    // Appends the token; one already selected keeps its place. True when it was added.
    bool insert(const QString& token);
    // True when the token was selected.
    bool remove(const QString& token);
    bool contains(const QString& token) const { return tokens_.contains(token); }
    void clear() { tokens_.clear(); }

    bool isEmpty() const { return tokens_.isEmpty(); }
    qsizetype size() const { return tokens_.size(); }
    const QStringList& tokens() const { return tokens_; }
    QStringList::const_iterator begin() const { return tokens_.begin(); }
    QStringList::const_iterator end() const { return tokens_.end(); }

    // The first token of the kind that reads, in selection order.
    std::optional<Uuid> first(ProjectToken::Kind kind) const;

    friend bool operator==(const ProjectSelection&, const ProjectSelection&) = default;

private:
    QStringList tokens_;
};

}  // namespace kavren
