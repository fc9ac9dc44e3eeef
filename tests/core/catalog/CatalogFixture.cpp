// Shared set-up of the catalog and macro library tests.
#include "CatalogFixture.h"

#include "OstrixActionCatalog.h"
#include "OstrixActionSupportFolder.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "ZqActionFiles.h"
#include "ZqAtomicWrite.h"

#include <QFile>

namespace {
// Isolates each catalog test: the process-wide menus, macro library and globals are reset before
// and after it, and the files live under a temporary home. SetUp has to run first, because the
// path helpers build on the folder it fetches. A test then writes a catalog or tooltip file, calls
// the loader and inspects the global menus.
void resetAll()
{
    resetCatalogMenus();
    resetMacroLibrary();
    resetOstrixGlobals();
}
} // namespace

// Tests rely on the order and counts here. Media, for example, is fetched as child 3 of the first
// SingleMenu, so inserting an entry before it breaks them.
const char kSmallCatalog[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- kept on save -->
<Catalog version="3">
  <MacroList>
    <Item title="Copy" MacroID="4"><LoopTime>2</LoopTime>
      <KeyItem keyCode="59" keyFlag="0" delay="20"/>
      <KeyItem keyCode="8" keyFlag="0"/>
    </Item>
    <Item title="Empty"/>
  </MacroList>
  <MacroInsertMenu>
    <Item title="Before" type="1" functionID="1" KeyBit1="FF" KeyBit2="FF" KeyBit3="FF" KeyBit4="FF"/>
    <Item title="CopyKeys" type="2" functionID="20" KeyBit1="37" KeyBit2="08" KeyBit3="FF" KeyBit4="FF"/>
    <Item title="NoKeys" functionID="21" KeyBit1="FF" KeyBit2="37" KeyBit3="08" KeyBit4="FF"/>
    <Item title="FourKeys" functionID="22" KeyBit1="37" KeyBit2="38" KeyBit3="3A" KeyBit4="0"/>
  </MacroInsertMenu>
  <KeyAssignMenu>
    <Item title="Default" functionID="1"/>
    <Item title="Disable" functionID="6" NeedSepretor="1"/>
  </KeyAssignMenu>
  <SingleMenu>
    <Item title="Left Click" TooltipTag="Left Click" type="1" functionID="1" functionTableID="1" KeyBit1="1" KeyBit2="0" KeyBit3="0" KeyBit4="0"/>
    <Item title="Left Again" functionID="1" functionTableID="1" KeyBit1="1"/>
    <Item title="Wheel Up" functionID="A" functionTableID="0" KeyBit1="1"/>
    <Item title="Media" functionID="10" functionTableID="0x04" KeyBit1="E9" KeyBit2="0" KeyBit3="0" KeyBit4="7"/>
    <Item title="Outer"><Item title="Nested" functionID="7E"/></Item>
    <Other title="NotAnItem" functionID="7F"/>
  </SingleMenu>
  <SingleMenu>
    <Item title="Second Single Menu" functionID="3"/>
  </SingleMenu>
  <MacroRepeatMenu>
    <Item title="Once" functionID="1" functionTableID="1"/>
    <Item title="Count" functionID="2" functionTableID="2"/>
  </MacroRepeatMenu>
  <SensitivityMenu>
    <Item title="DPI Shift" TooltipTag="DPI Shift" functionID="1" functionTableID="10"/>
    <Item title="DPI Lock" functionID="4" functionTableID="0B"/>
  </SensitivityMenu>
  <LevelMenu>
    <Item title="1" TooltipTag="Left Click" functionID="1"/>
    <Item title="5" functionID="5"/>
  </LevelMenu>
</Catalog>
)";

void CatalogFixture::SetUp()
{
    resetAll();
    // The home comes before getSysPath, so that the folder is asked for while the temporary home
    // is in place.
    home = std::make_unique<OstrixTest::TempHome>();
    folder = OstrixAction::getSysPath();
    // A manager over a folder without Tooltip.xml: no texts, titles stay as written.
    tooltips = std::make_unique<TooltipManager>();
    // sysTooltip is a plain pointer, and the fixture keeps ownership through tooltips.
    sysTooltip = tooltips.get();
}

void CatalogFixture::TearDown()
{
    // The reset runs while the manager still exists, since sysTooltip points at the object that
    // tooltips owns.
    resetAll();
    tooltips.reset();
    home.reset();
}

QString CatalogFixture::catalogPath() const
{
    return folder + QStringLiteral("/MenuInfo.xml");
}

void CatalogFixture::writeCatalog(const QByteArray &xml) const
{
    // A failed ASSERT leaves only this helper. The calling test is marked failed but runs on.
    ASSERT_TRUE(ZqAction::writeAtomically(catalogPath(), xml));
}

QByteArray CatalogFixture::readCatalog() const
{
    // A failed read gives an empty array, so a caller can't tell a missing file from an empty one.
    return ZqAction::readFileContents(catalogPath()).value_or(QByteArray());
}

void CatalogFixture::useTooltips(const QByteArray &xml)
{
    ASSERT_TRUE(ZqAction::writeAtomically(folder + QStringLiteral("/Tooltip.xml"), xml));
    // The file must be written before the manager is built. The assignment destroys the old
    // manager, so sysTooltip has to be set again right after it.
    tooltips = std::make_unique<TooltipManager>();
    sysTooltip = tooltips.get();
}
