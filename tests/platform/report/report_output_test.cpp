#include "report_fixture.h"

#include "platform/db/database.h"
#include "platform/report/error.h"
#include "platform/report/output.h"
#include "platform/report/painter.h"
#include "platform/report/preview_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::report;
using zemko::report::test::ScriptedReport;

namespace {

// A small report on JIS B5: a title at a known place and one row per record.
Document makeDocument(const zemko::test::TempDir& dir, int rows, int rowHeight = 500) {
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s);
    auto db = zemko::report::test::makeRows(dir, rows);
    ScriptedReport r;
    r.caption = u"B5発注書"_s;
    r.pageSettings.paperSize = QPageSize::JisB5;
    r.pageSettings.leftMargin = 800;
    r.pageSettings.topMargin = 900;
    r.pageSettings.bottomMargin = 300;
    r.pageHeader().height = 1000;
    Label& title = r.pageHeader().addLabel(u"Lblタイトル"_s, 1200, 200, 4000, 400, u"発注書"_s);
    title.font.size = 18;
    title.font.bold = true;
    r.pageHeader().addPageCounter(u"cp"_s, 8000, 200, 500, 300);
    r.pageHeader().addFrame(u"Shape2"_s, 0, 700, 9000, 300).color = QColor(Qt::red);
    r.detail().height = rowHeight;
    r.detail().addField(u"txt品名"_s, 100, 50, 4000, 300, u"名前"_s).font.size = 12;
    r.detail().addField(u"txt金額"_s, 4200, 50, 2000, 300, u"金額"_s, u"#,##0"_s).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    r.detail().addLine(u"Line25"_s, 0, rowHeight - 10, 9000, rowHeight - 10).style = Qt::DotLine;
    r.pageFooter().height = 600;
    Field& memo = r.pageFooter().addField(u"txtメモ"_s, 0, 0, 3000, 600);
    memo.text = u"一行目\r\n二行目"_s;
    Field& wrapped = r.pageFooter().addField(u"txtWrap"_s, 5000, 0, 800, 900);
    wrapped.text = u"alpha beta gamma"_s;
    wrapped.wordWrap = true;
    r.dataSource().setDatabase(db);
    r.dataSource().setTable(u"rows"_s);
    r.run();
    return r.takeDocument();
}

QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf) {
    const QString info = runTool(tool(u"pdfinfo"_s), {pdf});
    const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

#define REQUIRE_POPPLER()                                                                          \
    if (tool(u"pdftotext"_s).isEmpty() || tool(u"pdfinfo"_s).isEmpty())                            \
    GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed"

class ReportOutputTest : public ::testing::Test {
protected:
    void TearDown() override {
        setPrintDialogRunner({});
        setProtectedFiles({});
    }
    // A file the program keeps, kept/store.db, holding keptBytes, in a folder of its own beside
    // a second folder (`other`) for the print's files; returns its path.
    QString makeKeptStore(const QString& other) {
        const QDir root(dir.path());
        EXPECT_TRUE(root.mkdir(u"kept"_s) && root.mkdir(other));
        const QString store = dir.file(u"kept/store.db"_s);
        QFile f(store);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(keptBytes) == keptBytes.size());
        return store;
    }
    const QByteArray keptBytes{"the kept file's own bytes"};
    zemko::test::TempDir dir;
};

TEST_F(ReportOutputTest, PdfHoldsThePagesTextsAndPositions) {
    REQUIRE_POPPLER();
    // Rows of 500 twips from 900 + 1000 down to the footer at 14570 - 300 - 600: 23 a page.
    const Document doc = makeDocument(dir, 30);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString pdf = dir.file(u"out.pdf"_s);
    ASSERT_EQ(savePdf(doc, pdf), OutputResult::Done);

    EXPECT_EQ(pdfPageCount(pdf), 2);
    const QString info = runTool(tool(u"pdfinfo"_s), {pdf});
    const auto size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // 182 x 257 mm
    EXPECT_NEAR(size.captured(1).toDouble(), 182 / 25.4 * 72, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 257 / 25.4 * 72, 0.5);
    EXPECT_TRUE(info.contains(u"B5発注書"_s)) << info.toStdString();

    const QString page1 =
        runTool(tool(u"pdftotext"_s), {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    EXPECT_TRUE(page1.contains(u"発注書"_s)) << page1.toStdString();
    EXPECT_TRUE(page1.contains(u"r22"_s));
    EXPECT_FALSE(page1.contains(u"r23"_s));
    EXPECT_TRUE(page1.contains(u"22,050"_s));
    EXPECT_TRUE(page1.contains(u"一行目"_s));
    EXPECT_TRUE(page1.contains(u"二行目"_s));
    const QString page2 =
        runTool(tool(u"pdftotext"_s), {u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, pdf, u"-"_s});
    EXPECT_TRUE(page2.contains(u"r29"_s));

    // The title starts at left margin 800 + 1200 = 2000 twips = 100 pt, inside its box from
    // 900 + 200 = 1100 twips (55 pt) down.
    const QString bbox =
        runTool(tool(u"pdftotext"_s), {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    const auto word =
        QRegularExpression(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           u"yMax=\"([\\d.]+)\">発注書</word>"_s)
            .match(bbox);
    ASSERT_TRUE(word.hasMatch()) << bbox.left(2000).toStdString();
    EXPECT_NEAR(word.captured(1).toDouble(), 100.0, 1.0);
    EXPECT_GE(word.captured(2).toDouble(), 55.0 - 0.5);
    EXPECT_LE(word.captured(4).toDouble(), 55.0 + 20.0 + 0.5);
    // Three 18-point full-width characters.
    EXPECT_NEAR(word.captured(3).toDouble() - word.captured(1).toDouble(), 54.0, 2.0);
    // A right-aligned amount ends at the right edge of its box: 800 + 4200 + 2000 = 7000 twips.
    const auto amount =
        QRegularExpression(u"xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">50</word>"_s).match(bbox);
    ASSERT_TRUE(amount.hasMatch());
    EXPECT_NEAR(amount.captured(1).toDouble(), 350.0, 1.0);

    // A field with word wrap breaks its text into lines inside its box.
    auto wordTop = [&](const QString& w) {
        const auto m =
            QRegularExpression(u"yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">"_s + w +
                               u"</word>"_s)
                .match(bbox);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    EXPECT_GT(wordTop(u"alpha"_s), 0);
    EXPECT_GT(wordTop(u"beta"_s), wordTop(u"alpha"_s) + 5);
    EXPECT_GT(wordTop(u"gamma"_s), wordTop(u"beta"_s) + 5);

    // The Japanese texts are drawn with the IPA font that stands in for the stored name.
    const QString fonts = tool(u"pdffonts"_s);
    if (!fonts.isEmpty()) {
        EXPECT_TRUE(runTool(fonts, {pdf}).contains(u"IPAPGothic"_s));
    }
}

// Kanji outside the Basic Multilingual Plane that the IPA fonts lack (𠮷) are drawn in the PDF
// from a font Qt falls back to. Qt's PDF writer leaves such characters out of the PDF's text,
// so the page is rendered to an image and looked at: 𠮷 leaves ink, and not the mark that a
// character no font has (🍣, without an emoji font) leaves.
TEST_F(ReportOutputTest, PdfDrawsKanjiTheIpaFontsLack) {
    const QString pdftoppm = tool(u"pdftoppm"_s);
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s);
    const QStringList texts{u"\U00020BB7"_s, u"\U0001F363"_s, u"吉"_s};
    constexpr int cell = 1440; // one inch a character
    Document doc;
    Page& page = doc.appendPage();
    for (int i = 0; i < texts.size(); ++i) {
        TextItem t;
        t.rect = QRect(cell * (2 * i + 1), cell, cell, cell);
        t.text = texts[i];
        t.font.size = 48;
        t.alignment = Qt::AlignCenter;
        t.color = Qt::black;
        page.items.append(t);
    }
    const QString pdf = dir.file(u"kanji.pdf"_s);
    ASSERT_EQ(savePdf(doc, pdf), OutputResult::Done);
    constexpr int dpi = 72;
    runTool(pdftoppm, {u"-r"_s, QString::number(dpi), u"-png"_s, u"-singlefile"_s, pdf,
                       dir.file(u"kanji"_s)});
    const QImage image(dir.file(u"kanji.png"_s));
    ASSERT_FALSE(image.isNull());
    auto glyph = [&](int i) {
        return image.copy(dpi * (2 * i + 1), dpi, dpi, dpi)
            .convertToFormat(QImage::Format_Grayscale8);
    };
    auto ink = [](const QImage& g) {
        int dark = 0;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                dark += qGray(g.pixel(x, y)) < 128;
        return dark;
    };
    const QImage yoshi = glyph(0), missing = glyph(1), kichi = glyph(2);
    EXPECT_GT(ink(kichi), 50);
    EXPECT_GT(ink(yoshi), 50) << "𠮷 left no ink: is fonts-noto-cjk installed?";
    EXPECT_TRUE(yoshi != missing) << "𠮷 is drawn as a character no font has";
    EXPECT_TRUE(yoshi != kichi);
}

TEST_F(ReportOutputTest, PdfOfNoPagesOrToAnUnwritablePlace) {
    const Document empty;
    const QString pdf = dir.file(u"empty.pdf"_s);
    EXPECT_EQ(savePdf(empty, pdf), OutputResult::NoPages);
    EXPECT_FALSE(QFile::exists(pdf));

    const Document doc = makeDocument(dir, 2);
    const QString bad = dir.file(u"no/such/folder/out.pdf"_s);
    try {
        savePdf(doc, bad);
        FAIL() << "writing into a missing folder must fail";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(bad)) << e.what();
    }
}

// The print dialog lets the user name any file for the output: one the program has open (its
// database, the database's log), by whatever name, is refused and left as it was.
TEST_F(ReportOutputTest, APrintToAFileNeverWritesOverAFileTheProgramHasOpen) {
    const Document doc = makeDocument(dir, 2);
    zemko::db::Database held = zemko::db::Database::create(dir.file(u"ZemkoData2K.db"_s));
    held.executeScript(u"CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1);"_s);
    const QString linked = dir.file(u"linked.pdf"_s);
    ASSERT_TRUE(QFile::link(held.path(), linked));
    const auto head = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    };
    const QByteArray walBefore = head(held.path() + u"-wal"_s);
    for (const QString& path : {held.path(), linked}) {
        SCOPED_TRACE(path.toStdString());
        try {
            savePdf(doc, path);
            ADD_FAILURE() << "a PDF must not be written over the open database";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(u"このプログラムが使用中のファイル"_s)) << e.what();
        }
    }
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(held.path() + u"-wal"_s);
        return true;
    });
    EXPECT_THROW(printWithDialog(doc), Error);
    setPrintDialogRunner({});
    EXPECT_EQ(head(held.path()), QByteArray("SQLite format 3\0", 16));
    EXPECT_EQ(head(held.path() + u"-wal"_s), walBefore);
    EXPECT_EQ(held.scalar(u"SELECT count(*) FROM t"_s).toInt(), 1);
}

// The files the program keeps are refused whether open or not, there or not yet, by whatever
// name leads to them; any other file, beside them or elsewhere, is written as asked.
TEST_F(ReportOutputTest, APrintToAFileNeverWritesOverAKeptFileByAnyName) {
    const Document doc = makeDocument(dir, 2);
    const QString store = makeKeptStore(u"other"_s);
    const QByteArray& stored = keptBytes;
    // The folder reached through a link, as a program started from a linked folder names it.
    ASSERT_TRUE(QFile::link(dir.file(u"kept"_s), dir.file(u"folderLink"_s)));
    setProtectedFiles(
        {store, dir.file(u"kept/store.db-wal"_s), dir.file(u"folderLink/store.db-journal"_s)});
    const auto link = [&](const QString& target, const QString& name) {
        EXPECT_TRUE(QFile::link(target, dir.file(name))) << name.toStdString();
        return dir.file(name);
    };
    const auto relativeLink = [&](const QByteArray& target, const QString& name) {
        EXPECT_EQ(::symlink(target.constData(), QFile::encodeName(dir.file(name)).constData()), 0);
        return dir.file(name);
    };
    ASSERT_EQ(::link(QFile::encodeName(store).constData(),
                     QFile::encodeName(dir.file(u"hard.pdf"_s)).constData()),
              0);
    // Links whose targets climb with .. out of a folder reached through a link: the system climbs
    // from where that link led (kept/sub/deeper, then kept, then the test's folder), never from
    // where the link stands (L), as a tidying of the text would.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"L"_s) && QDir(dir.path()).mkpath(u"kept/sub/deeper"_s));
    link(dir.file(u"kept"_s), u"L/datadir"_s);
    link(dir.file(u"kept/sub/deeper"_s), u"L/deep"_s);
    const QString climbing = link(dir.file(u"L/datadir/../kept/store.db"_s), u"L/x.pdf"_s);
    const QString relativeClimbing = relativeLink("datadir/../kept/store.db-wal", u"L/rel.pdf"_s);
    const QString climbingTwice = relativeLink("deep/../../store.db-journal", u"L/twice.pdf"_s);

    struct Case {
        const char* what;
        QString path;
        bool refused;
    };
    const Case cases[] = {
        {"the kept file", store, true},
        {"the kept file through a link", link(store, u"fileLink.pdf"_s), true},
        {"the kept file through a linked folder", dir.file(u"folderLink/store.db"_s), true},
        {"the kept file by a hard link", dir.file(u"hard.pdf"_s), true},
        {"the kept file by a path through ..", dir.file(u"other/../kept/store.db"_s), true},
        {"a kept file not there yet", dir.file(u"kept/store.db-wal"_s), true},
        {"a kept file not there yet through a linked folder",
         dir.file(u"folderLink/store.db-wal"_s), true},
        {"a kept file not there yet through a link",
         link(dir.file(u"kept/store.db-wal"_s), u"walLink.pdf"_s), true},
        {"a kept file not there yet through a relative link",
         relativeLink("kept/store.db-wal", u"relativeWalLink.pdf"_s), true},
        {"a kept file not there yet through a chain of links",
         link(dir.file(u"walLink.pdf"_s), u"chain.pdf"_s), true},
        {"a kept file named through a linked folder, printed to by its own path",
         dir.file(u"kept/store.db-journal"_s), true},
        {"the kept file through a link climbing out of a linked folder", climbing, true},
        {"a kept file not there yet through a relative link climbing out of a linked folder",
         relativeClimbing, true},
        {"a kept file not there yet through a relative link climbing twice", climbingTwice, true},
        {"a kept file not there yet through a chain of absolute and relative climbing links",
         link(relativeClimbing, u"mixedChain.pdf"_s), true},
        {"the kept file through a relative link to a climbing link",
         relativeLink("L/x.pdf", u"mixedChainToFile.pdf"_s), true},
        {"a file elsewhere through a link climbing out of a linked folder",
         relativeLink("datadir/../other/climbed.pdf", u"L/elsewhere.pdf"_s), false},
        {"another file beside the kept ones", dir.file(u"kept/order.pdf"_s), false},
        {"a kept file's name in another folder", dir.file(u"other/store.db"_s), false},
        {"a link to a file elsewhere", link(dir.file(u"other/linked.pdf"_s), u"otherLink.pdf"_s),
         false},
        {"a file elsewhere", dir.file(u"printed.pdf"_s), false},
    };
    const auto head = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString refusal =
        u": このプログラムが使用中のファイルには出力できません。別のファイル名を指定してください。"_s;
    QString printerFile;
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerFile);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printerFile = c.path;
        if (!c.refused) {
            EXPECT_EQ(savePdf(doc, c.path), OutputResult::Done);
            EXPECT_TRUE(head(c.path).startsWith("%PDF"));
            QFile written(c.path);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
            written.close();
            EXPECT_EQ(printWithDialog(doc), OutputResult::Done);
            EXPECT_TRUE(head(c.path).startsWith("%PDF"));
            continue;
        }
        for (const bool throughDialog : {false, true}) {
            try {
                throughDialog ? printWithDialog(doc) : savePdf(doc, c.path);
                ADD_FAILURE() << "written over; through the dialog: " << throughDialog;
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), c.path + refusal);
            }
        }
    }
    EXPECT_EQ(head(store), stored);
    for (const QString& name : {u"store.db-wal"_s, u"store.db-journal"_s})
        EXPECT_FALSE(QFileInfo::exists(dir.file(u"kept/"_s + name))) << name.toStdString();
    EXPECT_EQ(QDir(dir.file(u"kept"_s)).entryList(QDir::Files),
              (QStringList{u"order.pdf"_s, u"store.db"_s}));
}

// While one lives, every file this process writes takes only its first `bytes` bytes, as a disk
// that fills up would: a write past them fails (EFBIG, the signal that would end the process
// ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// Qt's PDF writers end as if all went well when the disk takes only part of the file: the print
// is an Error naming the file all the same, and the broken file is removed where the print made
// it; a file that was there before is left where it was.
TEST_F(ReportOutputTest, APdfTheDiskTookOnlyPartOfIsAFailure) {
    const Document doc = makeDocument(dir, 30);
    const QString whole = dir.file(u"whole.pdf"_s);
    ASSERT_EQ(savePdf(doc, whole), OutputResult::Done);
    constexpr rlim_t part = 4096;
    ASSERT_GT(QFileInfo(whole).size(), qint64(part) * 2);

    struct Case {
        const char* what;
        rlim_t room;
        bool wasThere;
        bool throughLink; // the print names a link to the file
    };
    const Case cases[] = {
        {"no room at all", 0, false, false},
        {"room for a part", part, false, false},
        {"no room, over a file that was there", 0, true, false},
        {"room for a part, over a file that was there", part, true, false},
        {"room for a part, through a link to a file not there", part, false, true},
        {"room for a part, through a link to a file that was there", part, true, true},
    };
    const QString failure =
        u": ファイルに書き込めませんでした（ディスクの空きが足りない可能性があります）。"_s;
    const QString file = dir.file(u"発注書.pdf"_s);
    const QString link = dir.file(u"link.pdf"_s);
    QString named;
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(named);
        return true;
    });
    for (const Case& c : cases) {
        for (const bool throughDialog : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (throughDialog ? " (print dialog)" : " (PDF)"));
            QFile::remove(file);
            QFile::remove(link);
            if (c.wasThere) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
            }
            named = file;
            if (c.throughLink) {
                ASSERT_TRUE(QFile::link(file, link));
                named = link;
            }
            try {
                const FileSizeLimit limit(c.room);
                ASSERT_TRUE(limit.isSet());
                throughDialog ? printWithDialog(doc) : savePdf(doc, named);
                ADD_FAILURE() << "reported as written";
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), named + failure);
            }
            EXPECT_EQ(QFileInfo::exists(file), c.wasThere);
            if (c.wasThere) {
                EXPECT_LE(QFileInfo(file).size(), qint64(c.room));
            }
            EXPECT_EQ(QFileInfo(link).isSymLink(), c.throughLink);
        }
    }
}

// The program's own print dialog, driven as a user drives it: the output file's name typed into
// the dialog and its print button pressed, by the mouse or by Return in the name's field. A
// question the dialog asks is answered as told and noted; a dialog still open after the press is
// cancelled, so that a test never waits for ever.
class PrintDialogUser : public QObject {
public:
    QString fileName;
    bool byReturn = false;
    bool answerYes = false;
    QStringList questions;

    PrintDialogUser() {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }

private:
    void step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            QAbstractButton* answer = box->button(answerYes ? QMessageBox::Yes : QMessageBox::No);
            answer ? answer->click() : box->reject();
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog)
            return;
        if (m_pressed) {
            dialog->reject();
            return;
        }
        m_pressed = true;
        auto* name = dialog->findChild<QLineEdit*>(u"filename"_s);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!name || !name->isEnabled() || !buttons || !buttons->button(QDialogButtonBox::Ok)) {
            ADD_FAILURE() << "the print dialog offers no output file to name";
            dialog->reject();
            return;
        }
        name->setText(fileName);
        // Pressed once this step has returned: a question the press brings up runs its own loop,
        // in which this timer must still tick.
        QPushButton* print = buttons->button(QDialogButtonBox::Ok);
        QTimer::singleShot(0, dialog, [this, name, print] {
            if (byReturn)
                QTest::keyClick(name, Qt::Key_Return);
            else
                QTest::mouseClick(print, Qt::LeftButton);
        });
    }

    QTimer m_timer;
    bool m_pressed = false;
};

// The print dialog looks at the name it is given before it closes, by opening the file to append:
// through a link that leads to a kept file not there yet, that open would make the kept file (and
// the dialog then removes the link it took for a file of its own). A kept name is refused before
// the dialog looks at it, with no question asked, and nothing is made; any other name prints as
// ever, with the dialog's question before an existing file is written over.
TEST_F(ReportOutputTest, ThePrintDialogMakesNoKeptFileThroughALink) {
    const Document doc = makeDocument(dir, 2);
    const QString store = makeKeptStore(u"out"_s);
    const QByteArray& stored = keptBytes;
    const QString wal = dir.file(u"kept/store.db-wal"_s);
    setProtectedFiles({store, wal});
    const QString walLink = dir.file(u"out/lnk_wal"_s);
    const QString storeLink = dir.file(u"out/lnk_store"_s);
    const QString existing = dir.file(u"out/existing.pdf"_s);
    // Each case starts from the same files, whatever the one before it did to them.
    const auto setUpFiles = [&] {
        for (const QString& path : QDir(dir.file(u"out"_s)).entryList(QDir::Files | QDir::System))
            QFile::remove(dir.file(u"out/"_s + path));
        QFile::remove(wal);
        QFile f(existing);
        return QFile::link(wal, walLink) && QFile::link(store, storeLink) &&
               f.open(QIODevice::WriteOnly) && f.write("old") == 3;
    };
    const QString refusal =
        u": このプログラムが使用中のファイルには出力できません。別のファイル名を指定してください。"_s;

    struct Case {
        const char* what;
        QString path;
        bool refused;
        bool asked; // the dialog asks before writing over
    };
    const Case cases[] = {
        {"a link to a kept file not there yet", walLink, true, false},
        {"a link to a kept file", storeLink, true, false},
        {"a kept file not there yet", wal, true, false},
        {"a kept file", store, true, false},
        {"a new file elsewhere", dir.file(u"out/new.pdf"_s), false, false},
        {"a file elsewhere that is there", existing, false, true},
    };
    const auto head = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const Case& c : cases) {
        for (const bool byReturn : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byReturn ? " (Return)" : " (mouse)"));
            ASSERT_TRUE(setUpFiles());
            PrintDialogUser user;
            user.fileName = c.path;
            user.byReturn = byReturn;
            user.answerYes = true;
            if (c.refused) {
                try {
                    const OutputResult result = printWithDialog(doc);
                    ADD_FAILURE() << "not refused; printed: " << (result == OutputResult::Done);
                } catch (const Error& e) {
                    EXPECT_EQ(e.message(), c.path + refusal);
                }
            } else {
                EXPECT_EQ(printWithDialog(doc), OutputResult::Done);
                EXPECT_TRUE(head(c.path).startsWith("%PDF"));
            }
            EXPECT_EQ(user.questions.size(), c.asked ? 1 : 0)
                << user.questions.join(u'|').toStdString();
            EXPECT_EQ(QDir(dir.file(u"kept"_s)).entryList(QDir::Files).join(u' '), u"store.db"_s);
            EXPECT_EQ(head(store), stored);
            EXPECT_EQ(QFileInfo(walLink).symLinkTarget(), wal);
            EXPECT_EQ(QFileInfo(storeLink).symLinkTarget(), store);
        }
    }
}

TEST_F(ReportOutputTest, PrintingGoesThroughTheDialog) {
    REQUIRE_POPPLER();
    const Document doc = makeDocument(dir, 30);
    const QString out = dir.file(u"printed.pdf"_s);
    int asked = 0;

    // Cancelled: nothing printed.
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        ++asked;
        EXPECT_EQ(printer.docName(), u"B5発注書"_s);
        EXPECT_EQ(printer.fromPage(), 1);
        EXPECT_EQ(printer.toPage(), 2);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB5);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return false;
    });
    EXPECT_EQ(printWithDialog(doc), OutputResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(out));

    // No pages: no dialog, nothing printed.
    EXPECT_EQ(printWithDialog(Document{}), OutputResult::NoPages);
    EXPECT_EQ(asked, 1);

    // Accepted: every page.
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return true;
    });
    EXPECT_EQ(printWithDialog(doc), OutputResult::Done);
    EXPECT_EQ(pdfPageCount(out), 2);
    const QString text = runTool(tool(u"pdftotext"_s), {out, u"-"_s});
    EXPECT_TRUE(text.contains(u"r29"_s));

    // A page range chosen in the dialog.
    const QString second = dir.file(u"second.pdf"_s);
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(second);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    EXPECT_EQ(printWithDialog(doc), OutputResult::Done);
    EXPECT_EQ(pdfPageCount(second), 1);
    const QString page = runTool(tool(u"pdftotext"_s), {second, u"-"_s});
    EXPECT_TRUE(page.contains(u"r29"_s));
    EXPECT_FALSE(page.contains(u"r0\n"_s));

    // A printer that cannot print is reported, not a crash.
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(u"missing/folder/x.pdf"_s));
        return true;
    });
    EXPECT_THROW(printWithDialog(doc), Error);
}

TEST_F(ReportOutputTest, PreviewShowsThePagesAndPrints) {
    const Document doc = makeDocument(dir, 30);
    auto* window = new PreviewWindow(doc);
    window->previewWidget()->updatePreview();
    EXPECT_EQ(window->shownPageCount(), 2);
    EXPECT_EQ(window->windowTitle(), u"B5発注書"_s);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(window->isModal());
    // The page label follows the page buttons.
    auto* label = window->findChild<QLabel*>(u"previewPageLabel"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u" 1 / 2 "_s);
    window->findChild<QAction*>(u"previewNextPage"_s)->trigger();
    EXPECT_EQ(label->text(), u" 2 / 2 "_s);
    window->findChild<QAction*>(u"previewFirstPage"_s)->trigger();
    EXPECT_EQ(label->text(), u" 1 / 2 "_s);

    // Printing from the preview: a failure becomes a signal, a cancel says nothing.
    QSignalSpy failed(window, &PreviewWindow::printFailed);
    setPrintDialogRunner([&](QPrinter& printer, QWidget* parent) {
        EXPECT_EQ(parent, window);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(u"missing/folder/x.pdf"_s));
        return true;
    });
    window->print();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_FALSE(failed.first().first().toString().isEmpty());
    setPrintDialogRunner([](QPrinter&, QWidget*) { return false; });
    window->print();
    EXPECT_EQ(failed.size(), 1);
    delete window;

    // A document without pages: nothing to show, nothing to print.
    auto* empty = new PreviewWindow(Document{});
    empty->previewWidget()->updatePreview();
    EXPECT_EQ(empty->shownPageCount(), 0);
    EXPECT_FALSE(empty->findChild<QAction*>(u"previewPrint"_s)->isEnabled());
    delete empty;
}

TEST_F(ReportOutputTest, PreviewRunsAReportThatHasNotRun) {
    auto db = zemko::report::test::makeRows(dir, 3);
    ScriptedReport r;
    r.caption = u"一覧"_s;
    r.detail().height = 300;
    r.detail().addField(u"txt名前"_s, 0, 0, 2000, 300, u"名前"_s);
    r.dataSource().setDatabase(db);
    r.dataSource().setTable(u"rows"_s);
    PreviewWindow* window = showPreview(r);
    EXPECT_TRUE(r.hasRun());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->document().pageCount(), 1);
    window->close(); // deletes itself

    ScriptedReport broken;
    broken.dataSource().setTable(u"missing"_s);
    broken.dataSource().setDatabase(db);
    EXPECT_THROW(showPreview(broken), Error);
}

TEST_F(ReportOutputTest, PaintingScalesTwipsToTheDevice) {
    // One page with a frame 1440 twips from the corner, painted at 96 dpi: 96 pixels.
    Document doc;
    Page& page = doc.appendPage();
    page.items.append(FrameItem{u"f"_s, SectionKind::Detail, QRect(1440, 1440, 1440, 1440),
                                QColor(Qt::black), 15, Qt::SolidLine});
    // Sizes that make no sense draw nothing, or something, but never fail.
    for (double size : {0.0, -5.0, std::nan(""), 1e12}) {
        TextItem t;
        t.rect = QRect(0, 0, 1000, 300);
        t.text = u"x"_s;
        t.font.size = size;
        page.items.append(t);
    }
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(96.0 / 1440, 96.0 / 1440);
    paintPage(painter, doc.page(0));
    painter.end();
    EXPECT_NE(image.pixel(96, 140), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(140, 140), qRgb(255, 255, 255)); // not filled
    EXPECT_EQ(image.pixel(90, 140), qRgb(255, 255, 255));
}

} // namespace

// A named pipe is refused as a print's file, by savePdf and through the print dialog, before
// anything opens it: opening a pipe to write waits for a reader that never comes, and the program
// would hang. Should a check fail, a reader comes after ten seconds, so that the test fails
// instead of hanging.
TEST_F(ReportOutputTest, APipeIsRefusedAsAPrintsFileWithoutWaitingForAReader) {
    const Document doc = makeDocument(dir, 2);
    const QString pipe = dir.file(u"fifo.pdf"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> unblocked{false};
    std::thread reader([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done)
            return;
        unblocked = true;
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        while (fd >= 0 && !done)
            if (::read(fd, buffer, sizeof buffer) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fd >= 0)
            ::close(fd);
    });
    const QString refusal =
        pipe + u": パイプには出力できません。通常のファイル名を指定してください。"_s;
    for (const bool throughDialog : {false, true}) {
        SCOPED_TRACE(throughDialog ? "the print dialog" : "savePdf");
        PrintDialogUser user;
        user.fileName = pipe;
        try {
            throughDialog ? printWithDialog(doc) : savePdf(doc, pipe);
            ADD_FAILURE() << "printed into the pipe";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), refusal);
        }
        EXPECT_TRUE(user.questions.isEmpty()) << user.questions.join(u'\n').toStdString();
    }
    done = true;
    reader.join();
    EXPECT_FALSE(unblocked) << "waited for a reader";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
