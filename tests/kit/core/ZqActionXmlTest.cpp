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

// A hostile file nested far deeper than any of the suite's is refused before a document is
// built from it (building one takes time that grows with the square of the depth). The check
// reads the file as the document is built, without namespaces: an undeclared prefix does not
// end it early and let the deep part through.
TEST(ZqActionXml, DeepNestingIsRefusedShallowIsRead)
{
    OstrixTest::TempHome home;
    auto nested = [](const QByteArray &name, int depth) {
        return ("<" + name + ">").repeated(depth) + ("</" + name + ">").repeated(depth);
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"64 deep", nested("a", 64), true},
        {"65 deep", nested("a", 65), false},
        {"100000 deep", nested("a", 100000), false},
        {"64 deep under an undeclared prefix", nested("x:a", 64), true},
        {"2000 deep under an undeclared prefix", "<x:a>" + nested("a", 2000) + "</x:a>", false},
    };
    for (const Case &c : cases) {
        const QString path = home.root() + QStringLiteral("/nested.xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(ZqAction::loadXmlFromPath(path).has_value(), c.loads) << c.what;
    }
}

} // namespace
