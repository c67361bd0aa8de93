#include <sys/stat.h>
#include <thread>
#include <atomic>
// The rich-text control: CR LF plain text and positions, the selection and
// its font, locking, the highlight, the events, and its files.

#include "listing/rich_text_box.h"
#include "listing/rtf_reader.h"
#include "platform/file_name_codec.h"
#include "platform/posix_document_files.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace qm;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Opens every path as a folder's descriptor: the open succeeds and the first
// read fails, as a disk error half-way through a file would.
class FilesThatFailToRead : public DocumentFiles
{
public:
    explicit FilesThatFailToRead(const QString &folder) : m_folder(folder) {}
    std::unique_ptr<QFileDevice> openForReading(const QString &, qint64, QString *) override
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_CLOEXEC);
        auto file = std::make_unique<QFile>();
        if (fd < 0 || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return nullptr;
        return file;
    }
    bool writeAtomically(const QString &, const QByteArray &, QString *) override { return false; }

private:
    QString m_folder;
};

} // namespace

class TestRichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void insertedBreaksBecomeCrLf_data();
    void insertedBreaksBecomeCrLf();
    void positionsCountBreaksAsTwo_data();
    void positionsCountBreaksAsTwo();
    void positionInsideBreakSnaps();
    void selStartAndLengthAreClamped();
    void setSelTextFiresOneChange();
    void selChangeFollowsTheCaret();
    void typingAndPastingFireEvents();
    void lengthFollowsEveryKindOfChange();
    void modifiedEnterIsAParagraphBreak();
    void selectionFont();
    void mixedSelectionHasNoValue_data();
    void mixedSelectionHasNoValue();
    void lockedBlocksTheUserOnly();
    void hideSelectionKeepsSelection();
    void rtfFileRoundTrip();
    void modelRoundTrip();
    void plainTextSave();
    void loadReplacesAndFiresOnce();
    void loadPlainTextFile();
    void loadFailures_data();
    void loadFailures();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void readFailureKeepsTheContent();
    void failingSaveKeepsTheOldFile();
    void saveToBadPlaces_data();
    void saveToBadPlaces();
    void undecodableFileNames();
    void saveKeepsPermissions();
    void bytesOfNamesSurviveTheDocument();
    void byteCharacterIsShownAsReplacement();

private:
    // The box's files are the real ones: these tests check what reaches the disk.
    PosixDocumentFiles m_files;
};

void TestRichTextBox::insertedBreaksBecomeCrLf_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line feeds") << QString("a.txt\nc.txt\n") << QString("a.txt\r\nc.txt\r\n");
    QTest::newRow("cr lf is one break") << QString("a\r\nb") << QString("a\r\nb");
    QTest::newRow("lone cr") << QString("a\rb") << QString("a\r\nb");
    QTest::newRow("mixed") << QString("1\r\n\n2\r\r3") << QString("1\r\n\r\n2\r\n\r\n3");
    QTest::newRow("separators") << QString::fromUtf16(u"a\u2028b\u2029c") << QString("a\r\nb\r\nc");
    QTest::newRow("no break") << QString("plain") << QString("plain");
}

void TestRichTextBox::insertedBreaksBecomeCrLf()
{
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    RichTextBox box;
    box.setSelText(inserted);
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.textLength(), int(expected.size()));
    QCOMPARE(box.selStart(), int(expected.size())); // the caret after the insertion
    QCOMPARE(box.selLength(), 0);
}

void TestRichTextBox::positionsCountBreaksAsTwo_data()
{
    // "ab\r\ncd\r\n\r\nef": the positions of the plain text.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    QTest::newRow("first line") << 0 << 2 << QString("ab");
    QTest::newRow("across a break") << 1 << 4 << QString("b\r\nc");
    QTest::newRow("second line") << 4 << 2 << QString("cd");
    QTest::newRow("empty line and breaks") << 6 << 4 << QString("\r\n\r\n");
    QTest::newRow("last line") << 10 << 2 << QString("ef");
    QTest::newRow("everything") << 0 << 12 << QString("ab\r\ncd\r\n\r\nef");
}

void TestRichTextBox::positionsCountBreaksAsTwo()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, selected);
    RichTextBox box;
    box.setSelText("ab\ncd\n\nef");
    QCOMPARE(box.textLength(), 12);
    box.setSelStart(start);
    QCOMPARE(box.selStart(), start);
    QCOMPARE(box.selLength(), 0);
    box.setSelLength(length);
    QCOMPARE(box.selStart(), start);
    QCOMPARE(box.selLength(), length);
    QCOMPARE(box.selText(), selected);

    // Replacing the selection keeps the counting right.
    box.setSelText("X\r\nY");
    QString expected = QString("ab\r\ncd\r\n\r\nef").replace(start, length, "X\r\nY");
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.textLength(), int(expected.size()));
    QCOMPARE(box.selStart(), start + 4);
}

void TestRichTextBox::positionInsideBreakSnaps()
{
    RichTextBox box;
    box.setSelText("ab\ncd");
    box.setSelStart(3); // between CR and LF
    QCOMPARE(box.selStart(), 2);
    // A selection that ends inside a break takes the whole break.
    box.setSelStart(1);
    box.setSelLength(2);
    QCOMPARE(box.selText(), QString("b\r\n"));
    QCOMPARE(box.selLength(), 3);
}

void TestRichTextBox::selStartAndLengthAreClamped()
{
    RichTextBox box;
    box.setSelText("abc\ndef");
    box.setSelStart(-5);
    QCOMPARE(box.selStart(), 0);
    box.setSelStart(1000);
    QCOMPARE(box.selStart(), 8);
    box.setSelStart(6);
    box.setSelLength(1000);
    QCOMPARE(box.selLength(), 2);
    box.setSelLength(-3);
    QCOMPARE(box.selLength(), 0);
    QCOMPARE(box.selStart(), 6);
}

void TestRichTextBox::setSelTextFiresOneChange()
{
    RichTextBox box;
    box.setSelText("one two three");
    int handlerCalls = 0;
    // What the change handler sees: the new text, the caret after the insertion.
    QList<QPair<int, QString>> seen;
    box.setChangeHandler([&] {
        ++handlerCalls;
        seen.append({box.selStart(), box.text()});
    });
    QSignalSpy changed(&box, &RichTextBox::changed);
    box.setSelStart(4);
    box.setSelLength(3);
    QCOMPARE(changed.count(), 0); // selecting is no change
    box.setSelText("2\n2");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(handlerCalls, 1);
    QCOMPARE(seen.last(), qMakePair(8, QString("one 2\r\n2 three")));
    QCOMPARE(box.text(), QString("one 2\r\n2 three"));
    // Replacing with nothing is one change too.
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelText(QString());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(seen.last().first, 0);
    QCOMPARE(box.text(), QString("2\r\n2 three"));
}

void TestRichTextBox::selChangeFollowsTheCaret()
{
    RichTextBox box;
    box.setSelText("abc\ndef");
    int handlerCalls = 0;
    box.setSelChangeHandler([&] { ++handlerCalls; });
    QSignalSpy sel(&box, &RichTextBox::selChanged);
    box.setSelStart(2);
    QCOMPARE(sel.count(), 1);
    box.setSelStart(2); // no move, no event
    QCOMPARE(sel.count(), 1);
    box.setSelLength(4);
    QCOMPARE(sel.count(), 2);
    box.setSelText("x"); // the caret moves to after the insertion
    QCOMPARE(sel.count(), 3);
    QCOMPARE(box.selStart(), 3);
    QCOMPARE(handlerCalls, 3);
}

void TestRichTextBox::typingAndPastingFireEvents()
{
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changed(&box, &RichTextBox::changed);
    QSignalSpy sel(&box, &RichTextBox::selChanged);
    QList<int> caretAtChange;
    box.setChangeHandler([&] { caretAtChange.append(box.selStart()); });
    QTest::keyClicks(&box, "ab");
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.text(), QString("ab\r\n"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(caretAtChange, (QList<int>{1, 2, 4}));
    QVERIFY(sel.count() >= 3);
    QCOMPARE(box.selStart(), 4);

    // A paste gives plain text, breaks as CR LF, as one change.
    QMimeData *mime = new QMimeData;
    mime->setHtml("<b>rich</b>");
    mime->setText("p1\r\np2");
    QApplication::clipboard()->setMimeData(mime);
    const int before = int(changed.count());
    box.paste();
    QCOMPARE(box.text(), QString("ab\r\np1\r\np2"));
    QCOMPARE(changed.count(), before + 1);
    QCOMPARE(box.selStart(), 10);
}

void TestRichTextBox::lengthFollowsEveryKindOfChange()
{
    // textLength() is kept from the change events: after each way the
    // content can change, and inside the change handler, it is the text's.
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    int lengthInHandler = -1;
    box.setChangeHandler([&] { lengthInHandler = box.textLength(); });
    auto same = [&](const char *step) {
        const QString text = box.text();
        if (box.textLength() != text.size() || lengthInHandler != text.size())
            qWarning("%s: length %d, in the handler %d, text %d", step, box.textLength(), lengthInHandler,
                     int(text.size()));
        return box.textLength() == text.size() && lengthInHandler == text.size();
    };
    QCOMPARE(box.textLength(), 0);
    QTest::keyClicks(&box, "abc");
    QVERIFY(same("typed"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "de");
    QVERIFY(same("typed a break"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QVERIFY(same("removed a break"));
    box.setSelStart(1);
    box.setSelText("x\r\ny\nz");
    QVERIFY(same("set text with breaks"));
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    box.setSelBold(true);
    QCOMPARE(box.textLength(), int(box.text().size()));
    box.setSelText(QString());
    QVERIFY(same("emptied"));
    RtfDocument model;
    model.append(QStringLiteral("one"), RtfCharFormat{});
    model.newParagraph();
    model.append(QStringLiteral("two"), RtfCharFormat{});
    box.setRtfDocument(model);
    QVERIFY(same("model set"));
    // The widget's own calls go through the document's change events too.
    box.setPlainText(QStringLiteral("p\nq\nr"));
    QVERIFY(same("setPlainText"));
    box.clear();
    QVERIFY(same("clear"));
}

void TestRichTextBox::modifiedEnterIsAParagraphBreak()
{
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClicks(&box, "a");
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, "b");
    QCOMPARE(box.text(), QString("a\r\nb"));
    QCOMPARE(box.textLength(), 4);
    QCOMPARE(box.document()->blockCount(), 2);
}

void TestRichTextBox::selectionFont()
{
    RichTextBox box;
    box.setFont(QFont("DejaVu Sans", 11));
    box.setSelText("plain styled");
    box.setSelStart(6);
    box.setSelLength(6);
    box.setSelFontName("DejaVu Serif");
    box.setSelFontSize(15.5);
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelUnderline(true);
    box.setSelStrikethrough(true);
    box.setSelColor(0x3366CC);
    QCOMPARE(box.selFontName(), std::optional<QString>("DejaVu Serif"));
    QCOMPARE(box.selFontSize(), std::optional<double>(15.5));
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    QCOMPARE(box.selItalic(), std::optional<bool>(true));
    QCOMPARE(box.selUnderline(), std::optional<bool>(true));
    QCOMPARE(box.selStrikethrough(), std::optional<bool>(true));
    QCOMPARE(box.selColor(), std::optional<std::uint32_t>(0x3366CC));

    // The unstyled part reports the box's own font.
    box.setSelStart(0);
    box.setSelLength(5);
    QCOMPARE(box.selFontName(), std::optional<QString>("DejaVu Sans"));
    QCOMPARE(box.selFontSize(), std::optional<double>(11));
    QCOMPARE(box.selBold(), std::optional<bool>(false));
    QCOMPARE(box.selColor(), std::optional<std::uint32_t>(box.palette().color(QPalette::Text).rgb() & 0xFFFFFF));

    // Setting with no selection applies to what is typed next.
    box.setSelStart(5);
    box.setSelBold(true);
    box.setSelText("B");
    box.setSelStart(5);
    box.setSelLength(1);
    QCOMPARE(box.selText(), QString("B"));
    QCOMPARE(box.selBold(), std::optional<bool>(true));
}

void TestRichTextBox::mixedSelectionHasNoValue_data()
{
    QTest::addColumn<int>("attribute");
    for (int i = 0; i < 7; ++i)
        QTest::newRow(QByteArray::number(i).constData()) << i;
}

void TestRichTextBox::mixedSelectionHasNoValue()
{
    QFETCH(int, attribute);
    RichTextBox box;
    box.setSelText("aaa\nbbb");
    box.setSelStart(5);
    box.setSelLength(3);
    switch (attribute) {
    case 0: box.setSelFontName("DejaVu Serif"); break;
    case 1: box.setSelFontSize(30); break;
    case 2: box.setSelBold(true); break;
    case 3: box.setSelItalic(true); break;
    case 4: box.setSelUnderline(true); break;
    case 5: box.setSelStrikethrough(true); break;
    case 6: box.setSelColor(0xFF0000); break;
    }
    box.setSelStart(0);
    box.setSelLength(8); // both paragraphs
    const bool mixed[7] = {
        !box.selFontName().has_value(), !box.selFontSize().has_value(), !box.selBold().has_value(),
        !box.selItalic().has_value(), !box.selUnderline().has_value(), !box.selStrikethrough().has_value(),
        !box.selColor().has_value()};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(mixed[i], i == attribute);
}

void TestRichTextBox::lockedBlocksTheUserOnly()
{
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSelText("fixed");
    box.setLocked(true);
    QVERIFY(box.isLocked());
    QTest::keyClicks(&box, "typed");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::clipboard()->setText("pasted");
    box.paste();
    QCOMPARE(box.text(), QString("fixed"));
    // The user can still move and select; code can still write.
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(box.selText(), QString("f"));
    box.setSelText("F");
    QCOMPARE(box.text(), QString("Fixed"));
    box.setLocked(false);
    QTest::keyClicks(&box, "!");
    QCOMPARE(box.text(), QString("F!ixed"));
}

void TestRichTextBox::hideSelectionKeepsSelection()
{
    RichTextBox box;
    box.setSelText("hello");
    box.setSelStart(1);
    box.setSelLength(3);
    const QColor highlight = box.palette().color(QPalette::Active, QPalette::Highlight);
    box.hideSelection(true);
    QVERIFY(box.isSelectionHidden());
    QCOMPARE(box.palette().color(QPalette::Active, QPalette::Highlight), box.palette().color(QPalette::Active, QPalette::Base));
    QCOMPARE(box.selText(), QString("ell"));
    box.hideSelection(true); // twice is the same as once
    box.hideSelection(false);
    QVERIFY(!box.isSelectionHidden());
    QCOMPARE(box.palette().color(QPalette::Active, QPalette::Highlight), highlight);
    QCOMPARE(box.selLength(), 3);
}

void TestRichTextBox::rtfFileRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.rtf");
    const QString text = QString::fromUtf16(u"caf\u00E9 \u00DF\n\u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600\n{\\brace}\n");
    RichTextBox box;
    QFont font("DejaVu Sans");
    font.setPointSizeF(8.25); // the list window's size, not a whole number of half-points
    box.setFont(font);
    box.setSelText(text);
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
    box.setSelColor(0xCC0000);
    box.setSelStart(7);
    box.setSelLength(8);
    box.setSelItalic(true);
    QString error;
    QVERIFY2(box.saveFile(m_files, path, RichTextBox::SaveMode::RichText, &error), qPrintable(error));

    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    for (char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);

    RichTextBox other;
    QSignalSpy changed(&other, &RichTextBox::changed);
    QVERIFY2(other.loadFile(m_files, path, &error), qPrintable(error));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(other.text(), box.text());
    other.setSelStart(0);
    other.setSelLength(4);
    QCOMPARE(other.selBold(), std::optional<bool>(true));
    QCOMPARE(other.selColor(), std::optional<std::uint32_t>(0xCC0000));
    QCOMPARE(other.selFontName(), std::optional<QString>("DejaVu Sans"));
    QCOMPARE(other.selFontSize(), std::optional<double>(8.5)); // half-points
    other.setSelStart(7);
    other.setSelLength(8);
    QCOMPARE(other.selItalic(), std::optional<bool>(true));
    QCOMPARE(other.selBold(), std::optional<bool>(false));
}

void TestRichTextBox::modelRoundTrip()
{
    // A run that goes on across paragraphs, an empty paragraph and a line
    // break inside a run: the control shows each as its own paragraph, and
    // gives the model back with the line break as a paragraph break.
    RtfCharFormat bold;
    bold.bold = true;
    bold.fontName = "DejaVu Serif";
    bold.halfPoints = 30;
    RtfDocument doc;
    doc.append("one", bold);
    doc.newParagraph();
    doc.newParagraph();
    doc.append("two", bold);
    doc.append(QString::fromUtf16(u"three\u2028four"), {});
    RichTextBox box;
    box.setRtfDocument(doc);
    QCOMPARE(box.text(), QString("one\r\n\r\ntwothree\r\nfour"));
    QCOMPARE(box.document()->blockCount(), 4);
    box.setSelStart(5); // the empty paragraph: its break has no format of its own
    QCOMPARE(box.selBold(), std::optional<bool>(false));
    box.setSelStart(7);
    box.setSelLength(3);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    QCOMPARE(box.selFontSize(), std::optional<double>(15));
    QCOMPARE(box.selFontName(), std::optional<QString>("DejaVu Serif"));

    const RtfDocument back = box.toRtfDocument();
    QCOMPARE(back.plainText(), box.text());
    QCOMPARE(back.paragraphCount(), qsizetype(4));
    QCOMPARE(back.paragraph(0).runs.value(0).format.fontName, QString("DejaVu Serif"));
    QVERIFY(back.paragraph(0).runs.value(0).format.bold);
    QVERIFY(back.paragraph(1).runs.isEmpty());
    QCOMPARE(back.paragraph(2).runs.size(), 2);
    QVERIFY(!back.paragraph(3).runs.value(0).format.bold);
}

void TestRichTextBox::plainTextSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    RichTextBox box;
    box.setSelText(QString::fromUtf16(u"a.txt\n\u00E9.txt\n"));
    box.setSelStart(0);
    box.setSelLength(5);
    box.setSelBold(true); // formatting does not reach a text file
    QString error;
    QVERIFY2(box.saveFile(m_files, path, RichTextBox::SaveMode::PlainText, &error), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("a.txt\r\n\xC3\xA9.txt\r\n"));
}

void TestRichTextBox::loadReplacesAndFiresOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.rtf");
    writeAll(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 first\\par{\\b second}\\line third}");
    RichTextBox box;
    box.setSelText("old content\nmore");
    QSignalSpy changed(&box, &RichTextBox::changed);
    QVERIFY(box.loadFile(m_files, path));
    QCOMPARE(changed.count(), 1);
    // A line break inside a paragraph becomes a paragraph break here.
    QCOMPARE(box.text(), QString("first\r\nsecond\r\nthird"));
    QCOMPARE(box.textLength(), 20);
    QCOMPARE(box.selStart(), 0);
    box.setSelStart(7);
    box.setSelLength(6);
    QCOMPARE(box.selText(), QString("second"));
    QCOMPARE(box.selBold(), std::optional<bool>(true));
}

void TestRichTextBox::loadPlainTextFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("names.txt");
    writeAll(path, "one\r\ntwo\xE9\n");
    RichTextBox box;
    QFont font("DejaVu Sans");
    font.setPointSizeF(9);
    box.setFont(font);
    QVERIFY(box.loadFile(m_files, path));
    QCOMPARE(box.text(), QString::fromUtf16(u"one\r\ntwo\u00E9\r\n"));
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    QCOMPARE(box.selFontSize(), std::optional<double>(9));
    QCOMPARE(box.selFontName(), std::optional<QString>("DejaVu Sans"));
    QCOMPARE(box.selBold(), std::optional<bool>(false));
}

void TestRichTextBox::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QString("missing.rtf");
    QTest::newRow("a folder") << QString("folder");
}

void TestRichTextBox::loadFailures()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    RichTextBox box;
    box.setSelText("kept");
    QSignalSpy changed(&box, &RichTextBox::changed);
    QString error;
    QVERIFY(!box.loadFile(m_files, dir.filePath(name), &error));
    QVERIFY(error.contains(name));
    QCOMPARE(box.text(), QString("kept"));
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::specialFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "it is not a regular file";
    QTest::newRow("endless device") << "/dev/zero" << "it is not a regular file";
    QTest::newRow("empty device") << "/dev/null" << "it is not a regular file";
    QTest::newRow("too large") << "sparse" << "it is too large to open";
}

void TestRichTextBox::specialFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == "fifo") {
        path = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "sparse") {
        // Past what the document's positions can count, without using the disk.
        path = dir.filePath("huge.txt");
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(RichTextBox::kMaxDocumentFileBytes + 1));
    }
    // Should the open ever block on the FIFO, a writer comes and goes after a
    // while, so the test fails instead of hanging.
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 50 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished && kind == "fifo") {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    RichTextBox box;
    box.setSelText("kept");
    QSignalSpy changed(&box, &RichTextBox::changed);
    QString error;
    const bool loaded = box.loadFile(m_files, path, &error);
    finished = true;
    watchdog.join();
    QVERIFY(!loaded);
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(box.text(), QString("kept"));
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::readFailureKeepsTheContent()
{
    QTemporaryDir dir;
    FilesThatFailToRead files(dir.path());
    RichTextBox box;
    box.setSelText("kept");
    QSignalSpy changed(&box, &RichTextBox::changed);
    QString error;
    QVERIFY(!box.loadFile(files, dir.filePath("list.rtf"), &error));
    QVERIFY2(error.startsWith("Cannot read \"" + dir.filePath("list.rtf") + "\": "), qPrintable(error));
    QCOMPARE(box.text(), QString("kept"));
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::failingSaveKeepsTheOldFile()
{
    // A file size limit makes the write fail half-way, as a full disk would.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.rtf");
    writeAll(path, "good old content");
    RichTextBox box;
    box.setSelText(QString(20000, 'x'));

    struct rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool rtfSaved = box.saveFile(m_files, path, RichTextBox::SaveMode::RichText, &error);
    const bool textSaved = box.saveFile(m_files, path, RichTextBox::SaveMode::PlainText);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!rtfSaved);
    QVERIFY(!textSaved);
    QVERIFY(!error.isEmpty());
    QVERIFY(error.contains("list.rtf"));
    QCOMPARE(readAll(path), QByteArray("good old content"));
    // No half-written file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"list.rtf"});

    QVERIFY(box.saveFile(m_files, path, RichTextBox::SaveMode::PlainText));
    QCOMPARE(readAll(path).size(), 20000);
}

void TestRichTextBox::saveToBadPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << QString("nowhere/list.rtf");
    QTest::newRow("a folder") << QString("folder");
    QTest::newRow("empty name") << QString();
}

void TestRichTextBox::saveToBadPlaces()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    RichTextBox box;
    box.setSelText("text");
    QString error;
    QVERIFY(!box.saveFile(m_files, name.isEmpty() ? QString() : dir.filePath(name), RichTextBox::SaveMode::RichText, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"folder"});
}

void TestRichTextBox::undecodableFileNames()
{
    // A name that is not UTF-8 on disk is reached through the file name
    // codec, for saving and for loading.
    QTemporaryDir dir;
    const QByteArray rawName = QFile::encodeName(dir.path()) + "/list\xE9.rtf";
    const QString name = decodeFileName(rawName);
    RichTextBox box;
    box.setSelText("odd name");
    QVERIFY(box.saveFile(m_files, name));
    QVERIFY(::access(rawName.constData(), F_OK) == 0);
    RichTextBox other;
    QVERIFY(other.loadFile(m_files, name));
    QCOMPARE(other.text(), QString("odd name"));
}

void TestRichTextBox::saveKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeAll(path, "old");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = dir.filePath("link.txt");
    QVERIFY(QFile::link(path, link));
    RichTextBox box;
    box.setSelText("new");
    QVERIFY(box.saveFile(m_files, link, RichTextBox::SaveMode::PlainText));
    // Saved through the link into its target; the link stays a link.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(QFile::permissions(path) & QFileDevice::Permissions(0x7077), // owner, group, other
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// A name's byte that is not UTF-8 (kept as U+DC80 + byte) stays in the
// document through edits, goes to a text file as that byte, and to RTF as
// the replacement character; a pair beyond the BMP is untouched.
void TestRichTextBox::bytesOfNamesSurviveTheDocument()
{
    QTemporaryDir dir;
    const QString name = decodeFileName("/d/caf\xE9.txt");
    QCOMPARE(name.at(6).unicode(), u'\xDCE9');
    RichTextBox box;
    box.setSelText(name + QString::fromUtf16(u"\n\U0001F4F7\n"));
    box.setSelStart(0);
    box.setSelLength(3);
    box.setSelBold(true);  // a change of format keeps the characters
    box.setSelStart(box.textLength());
    box.setSelText(QStringLiteral("x"));
    QCOMPARE(box.text(), name + QString::fromUtf16(u"\r\n\U0001F4F7\r\nx"));
    box.setSelStart(3);
    box.setSelLength(8);
    QCOMPARE(box.selText(), name.mid(3));

    const QString text = dir.filePath("list.txt");
    QVERIFY(box.saveFile(m_files, text, RichTextBox::SaveMode::PlainText));
    QCOMPARE(readAll(text), QByteArray("/d/caf\xE9.txt\r\n\xF0\x9F\x93\xB7\r\nx"));

    const QString rtf = dir.filePath("list.rtf");
    QVERIFY(box.saveFile(m_files, rtf));
    const QByteArray written = readAll(rtf);
    QVERIFY2(written.contains("caf\\u-3?.txt"), written.constData());  // U+FFFD as signed 16 bits
    QVERIFY2(written.contains("\\u-10179?\\u-8969?"), written.constData());  // the pair as it was
    RichTextBox back;
    QVERIFY(back.loadFile(m_files, rtf));
    QCOMPARE(back.text().left(11), QString::fromUtf16(u"/d/caf\uFFFD.txt"));
}

// The screen shows the replacement character where the document keeps a byte.
void TestRichTextBox::byteCharacterIsShownAsReplacement()
{
    const auto shot = [](const QString &text) {
        RichTextBox box;
        box.resize(300, 60);
        box.setSelText(text);
        box.setSelStart(0);
        return box.viewport()->grab().toImage();
    };
    const QImage kept = shot(decodeFileName("caf\xE9.txt"));
    // And so does a selection dragged or copied out of the box.
    RichTextBox box;
    box.setSelText(decodeFileName("caf\xE9.txt"));
    box.selectAll();
    box.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"caf\uFFFD.txt"));
    QCOMPARE(kept, shot(QString::fromUtf16(u"caf\uFFFD.txt")));
    QVERIFY(kept != shot(QStringLiteral("caf?.txt")));
}

QTEST_MAIN(TestRichTextBox)
#include "tst_rich_text_box.moc"
