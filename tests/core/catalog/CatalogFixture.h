// A fresh support folder per test with the catalog, the macro library and the globals reset,
// and a tooltip manager of the test's own (so no test reaches the process-wide one).
#pragma once

#include "TempHome.h"
#include "TooltipManager.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <memory>

class CatalogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString catalogPath() const;
    void writeCatalog(const QByteArray &xml) const;
    QByteArray readCatalog() const;
    // Writes Tooltip.xml and makes sysTooltip a manager that read it.
    void useTooltips(const QByteArray &xml);

    std::unique_ptr<OstrixTest::TempHome> home;
    std::unique_ptr<TooltipManager> tooltips;
    QString folder;
};

// A catalog with every menu, small enough to read in a test.
extern const char kSmallCatalog[];
