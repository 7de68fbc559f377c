#include "platform/ui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace zemko::ui;

TEST(Fonts, StoredWindowsNamesRenderWithIpaFonts) {
    installFontSubstitutions();
    installFontSubstitutions(); // a second call adds nothing

    const struct {
        const char16_t* stored;
        const char* installed;
    } cases[] = {
        {u"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u"ＭＳ Ｐ明朝", "IPAPMincho"},
        {u"ＭＳ ゴシック", "IPAGothic"},
        {u"ＭＳ 明朝", "IPAMincho"},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        const QString installed = QString::fromLatin1(c.installed);
        SCOPED_TRACE(stored.toStdString());
        // Qt keeps the table in lower case; font family names match regardless of case.
        const QStringList substitutes = QFont::substitutes(stored);
        ASSERT_EQ(substitutes.size(), 1) << substitutes.join(u", ").toStdString();
        EXPECT_EQ(substitutes.front().compare(installed, Qt::CaseInsensitive), 0)
            << substitutes.front().toStdString();

        // With the font on this machine, a font of the stored name really resolves to it.
        if (QFontDatabase::families().contains(installed))
            EXPECT_EQ(QFontInfo(QFont(stored)).family().toStdString(), c.installed);
        else
            ADD_FAILURE() << "font missing on this machine: " << c.installed;
    }
}
