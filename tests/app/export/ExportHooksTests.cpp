/*
 * Checks that ExportHooks emits progressChanged and cancelledChanged only when a value really
 * changes. It also checks that progress is clamped to 0..1 with NaN taken as 0, and that reset
 * returns both values to their start, emitting once.
 */
#include "app/export/ExportHooks.h"

#include <limits>

#include <QVariant>
#include <vector>

#include <gtest/gtest.h>

namespace kavren {
namespace export_hooks_tests {

TEST(ExportHooksTest, AnnouncesEachChangeOnceAndHoldsProgressToTheUnitRange) {
    ExportHooks hooks;
    EXPECT_FALSE(hooks.cancelled());
    EXPECT_EQ(hooks.progress(), 0.0);
    std::vector<bool> cancels;
    std::vector<double> progress;
    QObject::connect(&hooks, &ExportHooks::cancelledChanged, [&](bool c) { cancels.push_back(c); });
    QObject::connect(&hooks, &ExportHooks::progressChanged, [&](double p) { progress.push_back(p); });

    hooks.setProgress(0.25);
    hooks.setProgress(0.25);
    hooks.setProgress(1.5);
    hooks.setProgress(-2);
    hooks.setProgress(0.5);
    hooks.setProgress(std::numeric_limits<double>::quiet_NaN());
    hooks.setCancelled(true);
    hooks.setCancelled(true);
    hooks.setProgress(0.75);
    hooks.reset();
    hooks.reset();

    // Traced: 0.25, then its repeat is silent; 1.5 clamps to 1.0, -2 to 0.0, and NaN becomes 0.0;
    // the first reset adds the final 0.0 and the second is silent.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 1.0, 0.0, 0.5, 0.0, 0.75, 0.0}));
    EXPECT_EQ(cancels, (std::vector<bool>{true, false}));
    EXPECT_FALSE(hooks.cancelled());
    EXPECT_EQ(hooks.progress(), 0.0);
    EXPECT_EQ(hooks.property("progress").toDouble(), 0.0);
}

}  // namespace export_hooks_tests
}  // namespace kavren
