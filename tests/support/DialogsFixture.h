#pragma once

#include <gtest/gtest.h>

#include "ScriptedDialogs.h"

namespace testsupport {

// Installs a ScriptedDialogs for the test's lifetime; answers the test queued
// but nobody asked for fail the test at its end.
class DialogsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs dialogs;

private:
    ui::DialogService *m_previous = nullptr;
};

} // namespace testsupport
