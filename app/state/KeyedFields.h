#pragma once

// The numeric fields the inspector addresses by a text key, one table per kind of content.

#include <QLatin1StringView>
#include <QString>

#include "model/animation/AnimProp.h"

namespace kavren {

template <class Content>
struct KeyedField {
    QLatin1StringView key;
    AnimProp1 Content::*field;
};

// The field of the first row whose key equals `key` exactly (case and all), or null.
template <class Content, std::size_t N>
AnimProp1* keyedField(const KeyedField<Content> (&table)[N], const QString& key, Content& content) {
    for (const KeyedField<Content>& row : table)
        if (key == row.key) return &(content.*row.field);
    return nullptr;
}

}  // namespace kavren
