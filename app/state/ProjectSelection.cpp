/*
 * Converts panel token text to a kind and id and back, using one prefix table for both directions,
 * and keeps the ordered selection of those tokens. The selection stores the raw strings, so a
 * token that does not parse can sit in it; first() skips such tokens. Insert and remove both scan
 * the list, so each costs time linear in the selection's size.
 */
#include "app/state/ProjectSelection.h"

#include <array>
#include <utility>

namespace kavren {

namespace {

using Kind = ProjectToken::Kind;

constexpr std::array<std::pair<Kind, QLatin1StringView>, 3> prefixes{{
    {Kind::bin, QLatin1StringView("bin:")},
    {Kind::comp, QLatin1StringView("comp:")},
    {Kind::footage, QLatin1StringView("footage:")},
}};

}  // namespace

std::optional<ProjectToken> ProjectToken::parse(const QString& text) {
    for (const auto& [kind, prefix] : prefixes) {
        if (!text.startsWith(prefix)) continue;
        // Once a prefix matches, an unreadable id ends the search. No other prefix is tried, and
        // none is needed, since no prefix in the table starts another.
        if (auto id = Uuid::parse(text.mid(prefix.size()).toStdString())) return ProjectToken{kind, *id};
        return std::nullopt;
    }
    return std::nullopt;
}

QString ProjectToken::text() const {
    for (const auto& [k, prefix] : prefixes)
        if (k == kind) return prefix + QString::fromStdString(id.text());
    return {};
}

ProjectSelection::ProjectSelection(std::initializer_list<QString> tokens) {
    for (const QString& token : tokens) insert(token);
}

bool ProjectSelection::insert(const QString& token) {
    if (tokens_.contains(token)) return false;
    tokens_.append(token);
    return true;
}

bool ProjectSelection::remove(const QString& token) { return tokens_.removeOne(token); }

std::optional<Uuid> ProjectSelection::first(ProjectToken::Kind kind) const {
    for (const QString& token : tokens_)
        if (auto parsed = ProjectToken::parse(token); parsed && parsed->kind == kind) return parsed->id;
    return std::nullopt;
}

}  // namespace kavren
