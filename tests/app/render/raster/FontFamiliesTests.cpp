/*
 * Checks that each font family offered in the text controls resolves to a distinct installed face,
 * never to the fallback face. resolvedFamily asks Qt which family textFont actually picks for a
 * name. drawnIn renders the same words in that family through textImage, so a match between two
 * images means two families drew alike. loadFontFamilies must succeed first, inside a GUI
 * application.
 */
#include <string>
#include <vector>

#include <QFontInfo>

#include <gtest/gtest.h>

#include "app/render/raster/FontFamilies.h"
#include "app/render/raster/Text.h"
#include "tests/app/render/raster/TextTestSupport.h"

namespace kavren::Raster {
namespace font_families_tests {

using namespace test;

constexpr int kW = 420, kH = 80;

TextContent words(const std::string& family) {
    // Mixed letters and digits at size 36 in white, aligned left.
    return TextContent("Hamburg Quiz 0123", family, 36, RGBA::white, TextAlign::left, 0, {});
}

QImage drawnIn(const std::string& family) { return readBack(textImage(words(family), kW, kH, 0, 0)); }

QString resolvedFamily(const std::string& family) {
    // QFontInfo needs a paint device to resolve the font against; a 1 × 1 image is enough for
    // that.
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return QFontInfo(textFont(words(family), &device)).family();
}

// The seven families of the text controls, each with the face that stands in for it here (the
// packages scripts/setup.sh installs). Qt may add a foundry in brackets when two files share a name.
TEST(FontFamilies, EachOfferedFamilyDrawsInAFaceOfItsOwn) {
    // Qt font matching needs a GUI application object before any font is resolved.
    ensureGuiApplication();
    ASSERT_TRUE(loadFontFamilies());
    struct Row {
        std::string family;
        QString standIn;
    };
    const std::vector<Row> rows{
        {"Helvetica Neue", QStringLiteral("Nimbus Sans")}, {"Avenir Next", QStringLiteral("URW Gothic")},
        {"Futura", QStringLiteral("BetecknaGS")},          {"Georgia", QStringLiteral("C059")},
        {"Gill Sans", QStringLiteral("Gillius ADF")},      {"Courier New", QStringLiteral("Liberation Mono")},
        {"Impact", QStringLiteral("Nimbus Sans Narrow")},
    };
    // A family name that is installed nowhere, so Qt falls back to its default face.
    const std::string unknown = "No Such Family 7f3e";
    const QImage fallback = drawnIn(unknown);
    const QString fallbackFamily = resolvedFamily(unknown);
    // A fallback drawing that painted nothing would make the comparisons below pass for any
    // family.
    ASSERT_FALSE(isTransparent(fallback));

    std::vector<QImage> drawings;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family);
        const QString family = resolvedFamily(row.family);
        // Qt may append a bracketed foundry after the family name, so a prefix match also counts.
        EXPECT_TRUE(family == row.standIn || family.startsWith(row.standIn + QStringLiteral(" [")))
            << family.toStdString();
        EXPECT_NE(family, fallbackFamily);
        drawings.push_back(drawnIn(row.family));
        EXPECT_FALSE(isTransparent(drawings.back()));
        EXPECT_FALSE(drawings.back() == fallback) << "drawn in the fallback face, " << fallbackFamily.toStdString();
    }
    // Every pair of drawings must differ, so no two offered families share a face.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(drawings[i] == drawings[j]) << rows[i].family << " draws as " << rows[j].family;
}

}  // namespace font_families_tests
}  // namespace kavren::Raster
