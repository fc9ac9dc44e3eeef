// The factory profiles: what the shipped source gives, that the generated files hold exactly
// that, that each survives the mouse under the shipped catalog, and how source faults read.
#include "FactoryProfiles.h"
#include "MouseOnBus.h"
#include "OstrixActionFirmware.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "ProfieController.h"
#include "ProfileRecordRules.h"
#include "ProfileValue.h"
#include "TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <set>

using namespace FirmwareTest;

namespace {

TEST(FactoryProfiles, TenSensibleSlots)
{
    const auto &profiles = FactoryProfiles::factoryProfiles();
    // The test stops here on a wrong count, because profiles[4] is read further down without
    // another check.
    ASSERT_EQ(profiles.size(), 10u);
    // Each profile adds the colour of its first zone. The set drops duplicates, so ten entries at
    // the end mean that no two profiles share that colour.
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> colours;
    for (std::size_t s = 0; s < profiles.size(); ++s) {
        SCOPED_TRACE(s);
        const Ostrix_PROFILE &p = profiles[s].profile;
        EXPECT_EQ(profiles[s].slot, static_cast<int>(s));
        EXPECT_EQ(profiles[s].name, QStringLiteral("Profile %1").arg(s + 1));
        const BTN_INFO &left = p.btnInfo[0];
        EXPECT_TRUE(left.FuncID == 1 && left.FuncTableId == 1 && left.KeyBit[0] == 1) << "button 0 is the left click";
        EXPECT_GE(p.dpiLevel, 4u);
        EXPECT_LE(p.dpiLevel, 5u);
        // currSelectDPI counts from 0, so with four levels the largest value allowed is 3.
        EXPECT_LT(p.currSelectDPI, p.dpiLevel);
        // An empty result means that no rule was broken. The message is built only when the
        // expectation fails, so the result is not dereferenced while empty.
        EXPECT_FALSE(ProfileRecordRules::checkProfile(p)) << ProfileRecordRules::checkProfile(p)->text().toStdString();
        EXPECT_EQ(p.poRate, 3u);
        for (const BTN_INFO &b : p.btnInfo)
            EXPECT_NE(b.btnType, 0u);
        colours.insert({p.lightColorArr[0].cR, p.lightColorArr[0].cG, p.lightColorArr[0].cB});
    }
    EXPECT_EQ(colours.size(), 10u);
    // Sensitivity is stored in steps of 50 DPI: 32 × 50 = 1600 for x, and 16 × 50 = 800 for y. The
    // two differ, so mixed-up axes would be noticed.
    EXPECT_EQ(profiles[4].profile.xSensArr[0], 32u); // 1600 DPI
    EXPECT_EQ(profiles[4].profile.ySensArr[0], 16u);
}

TEST(FactoryProfiles, GeneratedFilesHoldTheSameRecords)
{
    for (const FactoryProfiles::FactoryProfile &factory : FactoryProfiles::factoryProfiles()) {
        SCOPED_TRACE(factory.slot);
        // Slots count from 0 and file names from 1, so slot 0 is read from Profile_1.pro.
        const QString path = QStringLiteral(OSTRIX_FACTORY_PROFILE_DIR "/Profile_%1.pro").arg(factory.slot + 1);
        const auto file = ProfileValue::initWithPath(path);
        ASSERT_TRUE(file) << path.toStdString();
        EXPECT_EQ(file->name, factory.name);
        EXPECT_TRUE(file->isDefault);
        EXPECT_EQ(file->profileData, factory.profile);
        // The size is fixed for all ten files, so a change to the file layout fails here even if
        // the reader still accepts the file.
        EXPECT_EQ(QFileInfo(path).size(), 5264);
    }
    // The name given for a slot uses "#", unlike the underscore in the generated files read above.
    EXPECT_EQ(FactoryProfiles::fileNameOfSlot(9), QStringLiteral("Profile#10.pro"));
}

TEST(FactoryProfiles, EachComesBackFromTheMouseUnderTheShippedCatalog)
{
    QFile catalog(QStringLiteral(OSTRIX_SOURCE_DIR "/resources/MenuInfo.xml"));
    ASSERT_TRUE(catalog.open(QIODevice::ReadOnly));
    // The catalog must be loaded before any profile is read back, because a mouse function takes
    // its FuncID from it and would otherwise get its plain function code.
    loadCatalog(QString::fromUtf8(catalog.readAll()));
    OstrixTest::TempHome home;
    MouseOnBus mouse;
    ProfieController store(home.root() + QStringLiteral("/no-defaults"));
    sysProCon = &store;
    for (const FactoryProfiles::FactoryProfile &factory : FactoryProfiles::factoryProfiles()) {
        SCOPED_TRACE(factory.slot);
        // currFWProfile is both what is sent and where the read puts its result, so the comparison
        // uses the factory's own record.
        currFWProfile = factory.profile;
        store.setCurrFWProfileName(factory.name);
        OstrixAction::setFWProfileData(factory.slot);
        ASSERT_TRUE(OstrixAction::getFWProfileData(factory.slot));
        EXPECT_EQ(currFWProfile, factory.profile);
    }
    EXPECT_TRUE(mouse.allAccepted());
}

// Source faults name the profile and field.
TEST(FactoryProfiles, FaultsInTheSourceSayWhere)
{
    const QJsonObject shipped = QJsonDocument::fromJson(FactoryProfiles::compiledSource()).object();
    // Builds a copy of the shipped source with one field of one profile changed, or removed if
    // value is undefined. Qt's JSON containers hand out copies, so the changed profile has to be
    // put back into the array and the array into the root.
    const auto withProfile = [&](int slot, const char *key, const QJsonValue &value) {
        QJsonObject root = shipped;
        QJsonArray profiles = root.value(QStringLiteral("profiles")).toArray();
        QJsonObject p = profiles.at(slot).toObject();
        if (value.isUndefined())
            p.remove(QString::fromLatin1(key));
        else
            p.insert(QString::fromLatin1(key), value);
        profiles.replace(slot, p);
        root.insert(QStringLiteral("profiles"), profiles);
        return QJsonDocument(root).toJson();
    };
    struct Case {
        const char *what;
        QByteArray source;
        const char *says;
    };
    QJsonObject nineRoot = shipped;
    QJsonArray nine = nineRoot.value(QStringLiteral("profiles")).toArray();
    nine.removeLast();
    nineRoot.insert(QStringLiteral("profiles"), nine);
    // Messages number the profiles from 1 while withProfile takes the slot from 0, so changing
    // slot 2 is reported as profile 3. Zones and levels count from 0: "red" is the second colour
    // and is called zone 1. The slot field is checked against its position, so 3 in the eighth
    // place must be 7.
    const Case cases[] = {
        {"not JSON", QByteArray("{"), "not valid JSON"},
        {"nine profiles", QJsonDocument(nineRoot).toJson(), "must list 10 profiles"},
        {"DPI not a multiple of 50", withProfile(2, "dpiLevels", QJsonArray{420}), "profile 3: dpiLevels[0] must be a multiple of 50"},
        {"too many levels", withProfile(0, "dpiLevels", QJsonArray{400, 800, 1200, 1600, 2000, 2400}), "profile 1: dpiLevels must list 1 to 5"},
        {"rate", withProfile(1, "reportRateHz", 300), "profile 2: reportRateHz must be 125, 250, 500 or 1000"},
        {"missing lift", withProfile(9, "liftHeight", QJsonValue(QJsonValue::Undefined)), "profile 10: liftHeight is missing"},
        {"active level beyond the levels", withProfile(1, "activeLevel", 5), "profile 2: activeLevel must lie between 1 and 4"},
        {"colour", withProfile(3, "zones", QJsonArray{"#FF0000", "red", "#FF0000", "#FF0000"}), "profile 4: zone 1 must be a colour"},
        {"name not ASCII", withProfile(5, "name", QStringLiteral("Pr\u00F6file")), "profile 6: name must be plain ASCII"},
        {"unknown button map", withProfile(6, "buttons", QStringLiteral("fancy")), "profile 7: buttons names no button map"},
        {"slots out of order", withProfile(7, "slot", 3), "profile 8: slot must be 7"},
        {"bad button change", withProfile(8, "buttonChanges", QJsonArray{QJsonObject{{"button", 3}, {"btnType", 9}}}),
         "profile 9, button 3: btnType must lie between 1 and 6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(FactoryProfiles::parse(c.source, &error));
        // Only part of the message has to match, so text around it may change, but the profile
        // number and field name may not.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
    }
    QString error;
    // The unchanged source goes through the same rewriting as the faulty ones and is accepted, so
    // the failures above come from the changed fields and not from writing the JSON again.
    EXPECT_TRUE(FactoryProfiles::parse(QJsonDocument(shipped).toJson(), &error)) << error.toStdString();
}

} // namespace
