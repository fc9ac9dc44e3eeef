// XML loading and lookups on a small fixture: absent (null) and empty ("") must stay apart.
#include "TempHome.h"
#include "ZqActionXml.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(KIT_FIXTURES_DIR "/Lookups.xml");

TEST(ZqActionXml, AttributesAndChildTextsOfTheFixture)
{
    const std::optional<QDomDocument> document = ZqAction::loadXmlFromPath(kFixture);
    ASSERT_TRUE(document.has_value());
    const QDomElement root = document->documentElement();
    const QDomElement item = root.firstChildElement(QStringLiteral("Lan")).firstChildElement();

    EXPECT_EQ(ZqAction::getNodeAtrValue(item, QStringLiteral("text")), QStringLiteral("Write the page."));
    const QString emptyAttribute = ZqAction::getNodeAtrValue(item, QStringLiteral("btnID"));
    EXPECT_FALSE(emptyAttribute.isNull());
    EXPECT_TRUE(emptyAttribute.isEmpty());
    EXPECT_TRUE(ZqAction::getNodeAtrValue(item, QStringLiteral("missing")).isNull());

    const QDomElement menu = root.firstChildElement(QStringLiteral("Menu"));
    EXPECT_EQ(ZqAction::getNodeValue(menu, QStringLiteral("Title")), QStringLiteral("Mouse"));
    const QString emptyChild = ZqAction::getNodeValue(menu, QStringLiteral("Empty"));
    EXPECT_FALSE(emptyChild.isNull());
    EXPECT_TRUE(emptyChild.isEmpty());
    EXPECT_TRUE(ZqAction::getNodeValue(menu, QStringLiteral("Missing")).isNull());
    // Only direct children count.
    EXPECT_TRUE(ZqAction::getNodeValue(menu, QStringLiteral("Deep")).isNull());

    EXPECT_TRUE(ZqAction::getNodeAtrValue(QDomElement(), QStringLiteral("name")).isNull());
    EXPECT_TRUE(ZqAction::getNodeValue(QDomElement(), QStringLiteral("Title")).isNull());
}

TEST(ZqActionXml, UnloadableFilesGiveNothing)
{
    OstrixTest::TempHome home;
    const QString folder = home.root();
    QFile broken(folder + QStringLiteral("/broken.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<Root><Lan name=\"US\"></Root>");
    broken.close();
    QFile text(folder + QStringLiteral("/plain.xml"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just words");
    text.close();

    EXPECT_FALSE(ZqAction::loadXmlFromPath(broken.fileName()).has_value());
    EXPECT_FALSE(ZqAction::loadXmlFromPath(text.fileName()).has_value());
    EXPECT_FALSE(ZqAction::loadXmlFromPath(folder + QStringLiteral("/missing.xml")).has_value());
    EXPECT_FALSE(ZqAction::loadXmlFromPath(folder).has_value());
    EXPECT_FALSE(ZqAction::loadXmlFromPath(QString()).has_value());
}

} // namespace
