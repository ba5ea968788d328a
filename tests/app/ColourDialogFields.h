#pragma once

// The fields of Qt's own colour dialog, which names none of them: each is found through the label
// that stands for it.

#include <QColorDialog>
#include <QLabel>
#include <QString>

namespace kavren::testing {

inline const QString kColourNameLabel = QStringLiteral("&HTML:");
inline const QString kAlphaLabel = QStringLiteral("A&lpha channel:");

// The field labelled `label` (a label's text, with its mnemonic), or null.
template <class Field>
Field* colourDialogField(QColorDialog* dialog, const QString& label) {
    for (auto* l : dialog->findChildren<QLabel*>())
        if (l->text() == label) return qobject_cast<Field*>(l->buddy());
    return nullptr;
}

}  // namespace kavren::testing
