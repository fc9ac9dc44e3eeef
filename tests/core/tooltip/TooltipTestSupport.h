// A fresh support folder per test, and a way to put a Tooltip.xml there before loading.
#pragma once

#include "OstrixGlobals.h"
#include "TempHome.h"
#include "TooltipManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

// Gives each test its own temporary home with the support folder already made, so that
// writeTooltipFile can place the file before a TooltipManager reads it; the globals are reset
// before the home is created and again before it goes.
class TooltipFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetOstrixGlobals();
        home = std::make_unique<OstrixTest::TempHome>();
        supportFolder = home->dataHome() + QStringLiteral("/com.brafo.OstrixOption");
        QDir().mkpath(supportFolder);
    }
    void TearDown() override
    {
        resetOstrixGlobals();
        home.reset();
    }

    QString tooltipPath() const { return supportFolder + QStringLiteral("/Tooltip.xml"); }

    void writeTooltipFile(const QByteArray &xml)
    {
        QFile file(tooltipPath());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
    }

    std::unique_ptr<OstrixTest::TempHome> home;
    QString supportFolder;
};
