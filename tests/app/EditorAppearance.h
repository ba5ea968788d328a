#pragma once

// Window tests include this to see every window in the editor's own appearance, with its controls'
// rules, as the program sets them at launch, so that their screenshots show what a person sees.

#include <gtest/gtest.h>

#include "app/controls/ControlRules.h"
#include "app/controls/DarkAppearance.h"

namespace kavren::testing {

// Set once the program's application exists, before its first test.
class EditorAppearance final : public ::testing::Environment {
public:
    void SetUp() override {
        applyDarkAppearance();
        installControlRules();
    }
};

inline ::testing::Environment* const kEditorAppearance = ::testing::AddGlobalTestEnvironment(new EditorAppearance);

}  // namespace kavren::testing
