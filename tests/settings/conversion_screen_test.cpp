/*
 * Tests for the data conversion screen: each test opens FrmDataConversion through the settings
 * screen fixture, then checks its layout or clicks cmd実行 in one of three cases. The cases are no
 * old file, a file that is no database, and a real Jet file whose tables do not match. After each
 * click the test checks the message boxes the presenter collected and the label text. It also
 * compares a snapshot of the data database taken before the click, so every case must leave that
 * database unchanged.
 */
#include "platform/ui/twips.h"
#include "settings/screen/frm_data_conversion.h"
#include "tests/settings/settings_screen_fixture.h"
#include "tests/support/shared_data.h"

#include <QFile>
#include <QLabel>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::settings::FrmDataConversion;

class ConversionScreen : public SettingsScreenTest {
protected:
    // The same label shows the explanation, the progress texts and the end state, so several tests
    // read it through this helper.
    QString label() { return child<QLabel>(u"Lbl説明")->text(); }
    // The fixture folder is the place the screen looks for the old file, so tests create this file
    // before calling open().
    QString oldFile() const { return dir.file(u"ZemkoData.mdb"_s); }
};

TEST_F(ConversionScreen, LayoutAndTheExplanation) {
    open<FrmDataConversion>();
    EXPECT_EQ(screen->windowTitle(), u"データ変換"_s);
    EXPECT_EQ(screen->objectName(), u"Frmデータ変換"_s);
    EXPECT_EQ(screen->size(), zemko::ui::twipsSize(7050, 3510));
    EXPECT_EQ(child<QLabel>(u"Label1")->text(), u"データ変換  Access97 →Access2000"_s);
    EXPECT_EQ(child<QPushButton>(u"cmd実行")->text(), u"実　行"_s);
    EXPECT_EQ(child<QPushButton>(u"cmd閉じる")->text(), u"閉じる"_s);
    EXPECT_EQ(child<QPushButton>(u"cmd閉じる")->toolTip(), u"データ変換フォームを閉じます。"_s);
    EXPECT_EQ(child<QWidget>(u"cmd実行")->geometry(), zemko::ui::twipsRect(4080, 2340, 1035, 945));
    EXPECT_EQ(child<QWidget>(u"Lbl説明")->geometry(), zemko::ui::twipsRect(360, 840, 6375, 1455));
    const QStringList lines = label().split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], u"アクセス97からアクセス2000へのデータ変換を行います。"_s);
    EXPECT_TRUE(lines[2].startsWith(u"\u3000Zemko Ver 2.00より以前"_s));
    EXPECT_TRUE(lines[3].startsWith(u"\u3000Zemkoを新規で"_s));
}

TEST_F(ConversionScreen, WithoutTheOldFileOnlyTheMessageShows) {
    open<FrmDataConversion>();
    const auto before = snapshot(zemko::shell::DataDB);
    click(u"cmd実行");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"Access97のデータは見つかりませんでした。"_s);
    // Once the not-found message is shown, the label goes back to the full explanation text.
    EXPECT_EQ(label(), FrmDataConversion::explanation());
    EXPECT_EQ(snapshot(zemko::shell::DataDB), before);
}

TEST_F(ConversionScreen, ADamagedFileGivesTheFailureNotice) {
    QFile file(oldFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes begin like text a Jet file might hold but form no database, so reading fails and
    // the error box appears.
    file.write("Standard Jet DB is what this file pretends to be, but it is no database");
    file.close();
    open<FrmDataConversion>();
    const auto before = snapshot(zemko::shell::DataDB);
    click(u"cmd実行");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"旧データを読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    EXPECT_EQ(snapshot(zemko::shell::DataDB), before);
    // The button must be enabled again after the failure, so the user can retry.
    EXPECT_TRUE(child<QPushButton>(u"cmd実行")->isEnabled());
}

TEST_F(ConversionScreen, ARealJetFileOfAnotherLayoutEndsCleanly) {
    ZEMKO_REQUIRE_SHARED(nwind, "jet/nwind.mdb");
    ASSERT_TRUE(QFile::copy(nwind, oldFile()));
    open<FrmDataConversion>();
    // The progress texts as the screen shows them before each step.
    QStringList shown;
    auto* lbl = child<QLabel>(u"Lbl説明");
    // The click runs the whole conversion before returning, so the texts shown on the way are
    // caught here. The filter records the label text at each paint event and skips a text equal to
    // the last one recorded. It returns false so that painting still happens.
    class Recorder : public QObject {
    public:
        Recorder(QLabel* l, QStringList* out) : m_label(l), m_out(out) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint &&
                (m_out->isEmpty() || m_out->last() != m_label->text()))
                *m_out << m_label->text();
            return false;
        }
        QLabel* m_label;
        QStringList* m_out;
    } recorder(lbl, &shown);
    lbl->installEventFilter(&recorder);
    const auto before = snapshot(zemko::shell::DataDB);
    click(u"cmd実行");
    // The filter is removed right after the run, so later repaints add nothing to shown.
    lbl->removeEventFilter(&recorder);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"変換するデータが見つかりませんでした。"_s);
    // At the end of a run that found nothing, the label is empty rather than back to the
    // explanation.
    EXPECT_EQ(label(), QString());
    EXPECT_EQ(snapshot(zemko::shell::DataDB), before);
    EXPECT_TRUE(shown.contains(u"自社情報を変換しています････"_s))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"発注書をコンバートしています････"_s));
}

} // namespace
} // namespace zemko::test
