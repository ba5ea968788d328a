#pragma once

// Window tests include this to see every window in the editor's own appearance, as the program
// sets it at launch, so that their screenshots show what a person sees.

#include <gtest/gtest.h>

#include "app/controls/DarkAppearance.h"

namespace kavren::testing {

// Set once the program's application exists, before its first test.
class EditorAppearance final : public ::testing::Environment {
public:
    void SetUp() override { applyDarkAppearance(); }
};

inline ::testing::Environment* const kEditorAppearance = ::testing::AddGlobalTestEnvironment(new EditorAppearance);

}  // namespace kavren::testing
