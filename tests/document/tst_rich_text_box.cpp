#include <sys/stat.h>
#include <thread>
#include <atomic>
// The rich-text control: CR LF plain text and positions, the selection and
// its font, locking, the highlight, the events, and its files.

#include "common/failure_text.h"
#include "common/test_tree.h"
#include "document/document_file_store.h"
#include "document/document_writer.h"
#include "document/fake_memory_headroom.h"
#include "document/rich_text_box.h"
#include "document/rich_text_document.h"
#include "platform/file_name_codec.h"
#include "platform/posix_document_files.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "shell/error_numbers.h"
#include "shell/text_bytes.h"

#include <QApplication>
#include <QBuffer>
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

// A file that cannot be opened gives the marker "<missing>" instead of empty bytes, so a
// comparison with an expected content fails with a readable value and a missing file is not taken
// for an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

using qm::test::FakeMemoryHeadroom;
using qm::test::writeFile;

// Opens every path as a folder's descriptor: the open succeeds and the first
// read fails, as a disk error half-way through a file would.
class FilesThatFailToRead : public DocumentFiles
{
public:
    explicit FilesThatFailToRead(const QString &folder) : m_folder(folder) {}
    // The path asked for is ignored and the folder is opened in its place. POSIX lets a directory
    // be opened read-only but refuses read() on it, so the caller gets a working device and the
    // error arrives only with the first read.
    Result<std::unique_ptr<QFileDevice>> openForReading(const QString &, qint64) override
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_CLOEXEC);
        auto file = std::make_unique<QFile>();
        // The fd test comes first, so a negative descriptor is not handed to QFile.
        // AutoCloseHandle gives the descriptor to the QFile, which closes it when the returned
        // device is destroyed.
        if (fd < 0 || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return Failure{err::PathFileAccess, 0, QStringLiteral("cannot open the folder")};
        return std::unique_ptr<QFileDevice>(std::move(file));
    }
    // Writing fails outright: the class serves the loading test, and a save through it gives an
    // error rather than a file.
    Result<void> writeAtomically(const QString &, const QByteArray &) override
    {
        return Failure{err::PathFileAccess, 0, QStringLiteral("never written")};
    }
    SaveTarget inspectSaveTarget(const QString &) override { return {}; }

private:
    QString m_folder;
};

// The document's files as the list window saves and opens them: through
// its store.
Result<void> saveAs(RichTextDocument &document, DocumentFiles &files, const QString &path,
                    DocumentFormat format = DocumentFormat::RichText)
{
    // The store lives for this one call and the Result is returned by value. The document is
    // passed twice because it fills two of the store's parameters.
    return DocumentFileStore(files, document, document).save(path, format);
}

Result<LoadedFile> openInto(RichTextDocument &document, DocumentFiles &files, const QString &path,
                            const MemoryHeadroom *memory = nullptr)
{
    // The headroom is optional and null by default; fileTooLargeForMemoryIsRefused passes one of a
    // chosen size. The store is a temporary here too, so nothing carries over from one load to the
    // next except what the document itself holds.
    return DocumentFileStore(files, document, document, memory).load(path);
}

// Checks that every change event's hint turns the text before it into the
// text after it.
struct HintCheck
{
    // Takes the document's present text as the starting point, so it has to be built after the
    // setting-up edits and before the edit under test. It takes the document's single change
    // handler, so a test that uses it cannot set its own. The handler captures this, so the object
    // must stay in place while the document can still change.
    explicit HintCheck(DocumentBuffer &d) : doc(d), before(d.text())
    {
        doc.setChangeHandler([this] {
            const QString after = doc.text();
            // A hint counts only if its serial is that of the current change; an older one left
            // over would describe another edit. Position and lengths are those of the CR LF text:
            // for "ab" becoming "axb" the hint is position 1, nothing removed, "x" inserted, and
            // the check rebuilds "a" + "x" + "b".
            const auto &hint = doc.lastChange();
            if (!hint || hint->serial != doc.changeSerial())
                failures << QStringLiteral("a change without a hint");
            else if (before.left(hint->position) + hint->inserted + before.mid(hint->position + hint->removed) != after)
                failures << QStringLiteral("a hint that does not describe its change");
            // Moves on even after a mismatch, so that one bad hint is reported once and the next
            // change is checked against the text it really started from.
            before = after;
        });
    }
    DocumentBuffer &doc;
    QString before;
    // Failures are gathered instead of checked on the spot: a QVERIFY inside the handler would
    // return from the lambda only, and the test would run on. The test checks the list at its end.
    QStringList failures;
};

} // namespace

// Qt Test runs the private slots one after another on a single object; a slot whose name ends in
// _data is not a test but fills the rows for the one it is named after, which then runs once a
// row. So m_files is shared by the tests, while documents, views and temporary folders are made
// anew inside each test that needs them.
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
    void writtenAsItsModel_data();
    void writtenAsItsModel();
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
    void longRunsBreakAnywhere_data();
    void longRunsBreakAnywhere();
    void steppedEditsCanBeTakenBack_data();
    void steppedEditsCanBeTakenBack();
    void editsStopBeforeMemoryRunsOut_data();
    void editsStopBeforeMemoryRunsOut();
    void fileTooLargeForMemoryIsRefused();
    void largeFileOpensWholeOrNotAtAll_data();
    void largeFileOpensWholeOrNotAtAll();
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
    // Read from the left: CR LF is one break, the LF after it a second, then "2", then two lone
    // CRs that are a break each. That gives five paragraphs, the second and the fourth of them
    // empty.
    QTest::newRow("mixed") << QString("1\r\n\n2\r\r3") << QString("1\r\n\r\n2\r\n\r\n3");
    // U+2028 and U+2029 are Unicode's line and paragraph separators; both become an ordinary CR LF
    // break on insertion.
    QTest::newRow("separators") << QString::fromUtf16(u"a\u2028b\u2029c") << QString("a\r\nb\r\nc");
    QTest::newRow("no break") << QString("plain") << QString("plain");
}

void TestRichTextBox::insertedBreaksBecomeCrLf()
{
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    RichTextDocument box;
    box.setSelText(inserted);
    QCOMPARE(box.text(), expected);
    // The length counts the breaks as they come out, not as they went in: "a.txt\nc.txt\n" is 12
    // characters inserted and 14 in the document, and the caret stands at 14.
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
    // The paragraphs start at 0, 4, 8 and 10, and the text ends at 12. The third is empty, so
    // positions 6 to 9 hold nothing but two breaks, which the row of start 6 and length 4 selects.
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
    RichTextDocument box;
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
    // The expected text is made by plain string replacement on the CR LF form, so the document's
    // positions must agree with ordinary string indexes. For start 1 and length 4, "b\r\nc" goes
    // and "aX\r\nYd\r\n\r\nef" stays.
    QString expected = QString("ab\r\ncd\r\n\r\nef").replace(start, length, "X\r\nY");
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.textLength(), int(expected.size()));
    // "X\r\nY" is four characters with its break counted as two, so the caret ends four past the
    // old start whatever the length of the text replaced.
    QCOMPARE(box.selStart(), start + 4);
}

void TestRichTextBox::positionInsideBreakSnaps()
{
    RichTextDocument box;
    box.setSelText("ab\ncd");
    box.setSelStart(3); // between CR and LF
    // A start inside a break goes back to before the CR, while an end inside a break goes forward
    // to after the LF. That is why the length 2 asked for from position 1 below, which ends at 3,
    // is reported as 3: the end moved to 4.
    QCOMPARE(box.selStart(), 2);
    // A selection that ends inside a break takes the whole break.
    box.setSelStart(1);
    box.setSelLength(2);
    QCOMPARE(box.selText(), QString("b\r\n"));
    QCOMPARE(box.selLength(), 3);
}

void TestRichTextBox::selStartAndLengthAreClamped()
{
    RichTextDocument box;
    box.setSelText("abc\ndef");
    box.setSelStart(-5);
    QCOMPARE(box.selStart(), 0);
    box.setSelStart(1000);
    // "abc\r\ndef" is 8 characters long, so 8 is the last position a caret can have. From 6 a
    // length of 1000 is cut to the 2 characters left.
    QCOMPARE(box.selStart(), 8);
    box.setSelStart(6);
    box.setSelLength(1000);
    QCOMPARE(box.selLength(), 2);
    box.setSelLength(-3);
    // A negative length means an empty selection; it does not reach back before the start, which
    // stays at 6.
    QCOMPARE(box.selLength(), 0);
    QCOMPARE(box.selStart(), 6);
}

void TestRichTextBox::setSelTextFiresOneChange()
{
    RichTextDocument box;
    box.setSelText("one two three");
    int handlerCalls = 0;
    // What the change handler sees: the new text, the caret after the insertion.
    QList<QPair<int, QString>> seen;
    // The handler reads the document back while it is being told of the change. It must find both
    // the new text and the moved caret; an event sent between the two would show the old caret
    // here.
    box.setChangeHandler([&] {
        ++handlerCalls;
        seen.append({box.selStart(), box.text()});
    });
    QSignalSpy changed(&box, &RichTextDocument::changed);
    box.setSelStart(4);
    box.setSelLength(3);
    QCOMPARE(changed.count(), 0); // selecting is no change
    box.setSelText("2\n2");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(handlerCalls, 1);
    // The caret is at 8: "one " is 4 characters and "2\r\n2" another 4. Although a selection was
    // removed and text with a break put in, the whole replacement counts as one change.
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
    RichTextDocument box;
    box.setSelText("abc\ndef");
    int handlerCalls = 0;
    box.setSelChangeHandler([&] { ++handlerCalls; });
    QSignalSpy sel(&box, &RichTextDocument::selChanged);
    box.setSelStart(2);
    QCOMPARE(sel.count(), 1);
    box.setSelStart(2); // no move, no event
    QCOMPARE(sel.count(), 1);
    // Extending the selection is an event like moving the caret, though the start stays where it
    // is.
    box.setSelLength(4);
    QCOMPARE(sel.count(), 2);
    box.setSelText("x"); // the caret moves to after the insertion
    QCOMPARE(sel.count(), 3);
    // The selection from 2 to 6 held "c\r\nd"; with one "x" in its place the caret is at 3. The
    // text change brings one selection event, not one for the removal and another for the
    // insertion.
    QCOMPARE(box.selStart(), 3);
    QCOMPARE(handlerCalls, 3);
}

void TestRichTextBox::typingAndPastingFireEvents()
{
    RichTextBox view;
    RichTextDocument &box = view.content();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy changed(&box, &RichTextDocument::changed);
    QSignalSpy sel(&box, &RichTextDocument::selChanged);
    QList<int> caretAtChange;
    box.setChangeHandler([&] { caretAtChange.append(box.selStart()); });
    QTest::keyClicks(&view, "ab");
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(box.text(), QString("ab\r\n"));
    QCOMPARE(changed.count(), 3);
    // The caret at each of the three changes: 1 and 2 after the letters, then 4, as the break
    // typed by Return is two positions wide.
    QCOMPARE(caretAtChange, (QList<int>{1, 2, 4}));
    // Only a lower bound, as the test does not fix how many selection events a key may cause
    // beyond one.
    QVERIFY(sel.count() >= 3);
    QCOMPARE(box.selStart(), 4);

    // A paste gives plain text, breaks as CR LF, as one change.
    QMimeData *mime = new QMimeData;
    // Both forms are offered, so the check below shows that the plain one is taken. The clipboard
    // takes ownership of the QMimeData, which is why it is allocated with new and not deleted
    // here.
    mime->setHtml("<b>rich</b>");
    mime->setText("p1\r\np2");
    QApplication::clipboard()->setMimeData(mime);
    const int before = int(changed.count());
    view.paste();
    QCOMPARE(box.text(), QString("ab\r\np1\r\np2"));
    QCOMPARE(changed.count(), before + 1);
    // 4 characters were there, and "p1\r\np2" adds 6.
    QCOMPARE(box.selStart(), 10);
}

void TestRichTextBox::lengthFollowsEveryKindOfChange()
{
    // textLength() is kept from the change events: after each way the
    // content can change, and inside the change handler, it is the text's.
    RichTextBox view;
    RichTextDocument &box = view.content();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int lengthInHandler = -1;
    box.setChangeHandler([&] { lengthInHandler = box.textLength(); });
    // Compares the length now and the length the handler last saw with the real text. The
    // handler's value is from the latest change event, so a step that changes the length without
    // firing one is caught by the stale number. It can be used only after a step that fires a
    // change: before the first, lengthInHandler is still -1.
    auto same = [&](const char *step) {
        const QString text = box.text();
        if (box.textLength() != text.size() || lengthInHandler != text.size())
            qWarning("%s: length %d, in the handler %d, text %d", step, box.textLength(), lengthInHandler,
                     int(text.size()));
        return box.textLength() == text.size() && lengthInHandler == text.size();
    };
    QCOMPARE(box.textLength(), 0);
    QTest::keyClicks(&view, "abc");
    QVERIFY(same("typed"));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "de");
    QVERIFY(same("typed a break"));
    // The three Backspaces take "e", "d" and then the break, which is one key press for the user
    // but two characters less in the length.
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QVERIFY(same("removed a break"));
    box.setSelStart(1);
    box.setSelText("x\r\ny\nz");
    QVERIFY(same("set text with breaks"));
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    box.setSelBold(true);
    // Bold leaves the text alone, so the length is compared directly and not through same(), which
    // would make the check hang on whether a change of format fires an event.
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
    view.setPlainText(QStringLiteral("p\nq\nr"));
    QVERIFY(same("setPlainText"));
    view.clear();
    QVERIFY(same("clear"));
}

void TestRichTextBox::modifiedEnterIsAParagraphBreak()
{
    RichTextBox view;
    RichTextDocument &box = view.content();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClicks(&view, "a");
    QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&view, "b");
    QCOMPARE(box.text(), QString("a\r\nb"));
    QCOMPARE(box.textLength(), 4);
    // The block count is what proves a real paragraph: QTextEdit by default answers Shift+Enter
    // with a line separator inside the same block, which would leave the count at 1.
    QCOMPARE(box.textDocument().blockCount(), 2);
}

void TestRichTextBox::selectionFont()
{
    RichTextBox view;
    RichTextDocument &box = view.content();
    // Set on the view, not on the document: the unstyled text has to report the view's font
    // further down, so the font must reach the document as its default.
    view.setFont(QFont("DejaVu Sans", 11));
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
    // QColor::rgb() carries the alpha in its top byte; the mask leaves the 0xRRGGBB form that
    // selColor() uses.
    QCOMPARE(box.selColor(), std::optional<std::uint32_t>(view.palette().color(QPalette::Text).rgb() & 0xFFFFFF));

    // Setting with no selection applies to what is typed next.
    box.setSelStart(5);
    box.setSelBold(true);
    // Position 5 is just after "plain", so the text becomes "plainB styled". The character before
    // the caret is not bold, so the bold of the "B" can only come from the setting made with
    // nothing selected.
    box.setSelText("B");
    box.setSelStart(5);
    box.setSelLength(1);
    QCOMPARE(box.selText(), QString("B"));
    QCOMPARE(box.selBold(), std::optional<bool>(true));
}

void TestRichTextBox::mixedSelectionHasNoValue_data()
{
    QTest::addColumn<int>("attribute");
    // The number is the attribute's place both in the switch and in the mixed array of the test.
    // One more attribute needs this count, a case and an array entry in the same order.
    for (int i = 0; i < 7; ++i)
        QTest::newRow(QByteArray::number(i).constData()) << i;
}

void TestRichTextBox::mixedSelectionHasNoValue()
{
    QFETCH(int, attribute);
    RichTextDocument box;
    box.setSelText("aaa\nbbb");
    // "aaa\r\nbbb": the second paragraph starts at 5, after the two characters of the break, so
    // just one of the two paragraphs gets the attribute.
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
    // All seven are checked, not just the one set: the changed attribute must have no value over
    // both paragraphs, and the other six must still have one. Setting a font size that also
    // disturbed the font name would fail here.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(mixed[i], i == attribute);
}

void TestRichTextBox::lockedBlocksTheUserOnly()
{
    RichTextBox view;
    RichTextDocument &box = view.content();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    box.setSelText("fixed");
    box.setLocked(true);
    QVERIFY(box.isLocked());
    QTest::keyClicks(&view, "typed");
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::clipboard()->setText("pasted");
    view.paste();
    QCOMPARE(box.text(), QString("fixed"));
    // The user can still move and select; code can still write.
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(box.selText(), QString("f"));
    box.setSelText("F");
    QCOMPARE(box.text(), QString("Fixed"));
    box.setLocked(false);
    QTest::keyClicks(&view, "!");
    // Replacing "f" by "F" left the caret at 1, so the first key typed after unlocking lands
    // between "F" and "i". It also shows that none of the keys refused earlier were kept for
    // later.
    QCOMPARE(box.text(), QString("F!ixed"));
}

void TestRichTextBox::hideSelectionKeepsSelection()
{
    RichTextBox view;
    RichTextDocument &box = view.content();
    box.setSelText("hello");
    box.setSelStart(1);
    box.setSelLength(3);
    // Remembered before hiding, because hiding works by giving the highlight the colour of the
    // background, and the original has to come back exactly.
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    box.hideSelection(true);
    QVERIFY(box.isSelectionHidden());
    QCOMPARE(view.palette().color(QPalette::Active, QPalette::Highlight), view.palette().color(QPalette::Active, QPalette::Base));
    QCOMPARE(box.selText(), QString("ell"));
    // The second call finds the highlight already in the background's colour. If that were taken
    // as the colour to restore, the selection would stay invisible after hideSelection(false).
    box.hideSelection(true); // twice is the same as once
    box.hideSelection(false);
    QVERIFY(!box.isSelectionHidden());
    QCOMPARE(view.palette().color(QPalette::Active, QPalette::Highlight), highlight);
    QCOMPARE(box.selLength(), 3);
}

void TestRichTextBox::rtfFileRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.rtf");
    const QString text = QString::fromUtf16(u"caf\u00E9 \u00DF\n\u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600\n{\\brace}\n");
    RichTextBox view;
    RichTextDocument &box = view.content();
    QFont font("DejaVu Sans");
    font.setPointSizeF(8.25); // the list window's size, not a whole number of half-points
    view.setFont(font);
    box.setSelText(text);
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
    box.setSelColor(0xCC0000);
    // The first line is 6 characters, so 7 lies between CR and LF and the start snaps to 6. Eight
    // characters from there reach 14: the break and the six letters of the Cyrillic word.
    box.setSelStart(7);
    box.setSelLength(8);
    box.setSelItalic(true);
    const Result<void> saved = saveAs(box, m_files, path, DocumentFormat::RichText);
    QVERIFY2(saved, qPrintable(test::failureText(saved)));

    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    // The RTF is pure ASCII: the accented, Cyrillic and emoji characters must all have been
    // written as escapes, so the file reads the same whatever encoding a reader assumes.
    for (char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);

    RichTextDocument other;
    QSignalSpy changed(&other, &RichTextDocument::changed);
    const Result<LoadedFile> loaded = openInto(other, m_files, path);
    QVERIFY2(loaded, qPrintable(test::failureText(loaded)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(other.text(), box.text());
    other.setSelStart(0);
    other.setSelLength(4);
    QCOMPARE(other.selBold(), std::optional<bool>(true));
    QCOMPARE(other.selColor(), std::optional<std::uint32_t>(0xCC0000));
    QCOMPARE(other.selFontName(), std::optional<QString>("DejaVu Sans"));
    // RTF keeps sizes in whole half-points. 8.25 points are 16.5 of them, written as 17, and 17
    // halves read back as 8.5.
    QCOMPARE(other.selFontSize(), std::optional<double>(8.5)); // half-points
    other.setSelStart(7);
    other.setSelLength(8);
    QCOMPARE(other.selItalic(), std::optional<bool>(true));
    QCOMPARE(other.selBold(), std::optional<bool>(false));
}

void TestRichTextBox::writtenAsItsModel_data()
{
    // Written as it is walked, the document gives the same RTF as the
    // codec's writer of a copy of it as a model, as the save made it.
    QTest::addColumn<int>("shape");
    // The numbers select the cases of the switch in writtenAsItsModel(). Shape 4 has no case of
    // its own and falls to the default, which leaves the document empty.
    QTest::newRow("a list in one format") << 0;
    QTest::newRow("a list in one format that came in two") << 1;
    QTest::newRow("bold, colours and fonts") << 2;
    QTest::newRow("a surrogate pair across two alike formats") << 3;
    QTest::newRow("empty") << 4;
    QTest::newRow("only empty paragraphs") << 5;
}

void TestRichTextBox::writtenAsItsModel()
{
    QFETCH(int, shape);
    RichTextDocument box;
    QString lines;
    // Tabs, braces and backslashes are in each line because RTF gives them a meaning of their own,
    // so both writers have to escape them, and alike.
    for (int i = 0; i < 500; ++i)
        lines += QStringLiteral("/home/anna/photos/img_%1.jpg\t{x}\\\n").arg(i);
    switch (shape) {
    case 0: box.setSelText(lines); break;
    case 1:
        // Made bold and back: two character formats that look alike.
        box.setSelText(lines);
        box.setSelStart(100);
        box.setSelLength(300);
        box.setSelBold(true);
        box.setSelBold(false);
        break;
    case 2:
        // The last name ends in a byte that is not UTF-8, so the comparison also covers how the
        // two writers treat such a character.
        box.setSelText(lines + decodeKeepingBytes("caf\xE9.txt"));
        box.setSelStart(40);
        box.setSelLength(200);
        box.setSelBold(true);
        box.setSelColor(0x00AA00);
        box.setSelStart(1000);
        box.setSelLength(50);
        box.setSelFontName(QStringLiteral("Courier New"));
        box.setSelStart(2000);
        box.setSelLength(30);
        box.setSelColor(0x0000FF);
        box.setSelItalic(true);
        break;
    case 3: {
        box.setSelText(QString::fromUtf8("a\xF0\x9F\x98\x80b"));
        // Bold and back over the first half: the pair spans two fragments.
        box.setSelStart(1);
        // The emoji is a surrogate pair at 1 and 2, so a length of 1 selects only its first half.
        box.setSelLength(1);
        box.setSelBold(true);
        box.setSelBold(false);
        break;
    }
    case 5: box.setSelText(QStringLiteral("\n\n\n")); break;
    default: break;
    }
    QByteArray walked;
    QBuffer buffer(&walked);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(writerFor(DocumentFormat::RichText).write(box, buffer));
    // The whole output is compared byte for byte, font table and escapes included. Runs that look
    // alike must therefore be joined in the same way on both paths; a needless format switch in
    // one would show up here.
    QCOMPARE(walked, RtfWriter::write(box.toRtfDocument(), box.defaultFont().family()));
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
    RichTextDocument box;
    box.setRtfDocument(doc);
    QCOMPARE(box.text(), QString("one\r\n\r\ntwothree\r\nfour"));
    QCOMPARE(box.textDocument().blockCount(), 4);
    box.setSelStart(5); // the empty paragraph: its break has no format of its own
    QCOMPARE(box.selBold(), std::optional<bool>(false));
    box.setSelStart(7);
    box.setSelLength(3);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    // The model counts in half-points, so 30 is 15 points in the control.
    QCOMPARE(box.selFontSize(), std::optional<double>(15));
    QCOMPARE(box.selFontName(), std::optional<QString>("DejaVu Serif"));

    const RtfDocument back = box.toRtfDocument();
    QCOMPARE(back.plainText(), box.text());
    QCOMPARE(back.paragraphCount(), qsizetype(4));
    // value(0) gives a default run when there is none, so a lost run fails the comparison instead
    // of stopping the program as an index out of range could.
    QCOMPARE(back.paragraph(0).runs.value(0).format.fontName, QString("DejaVu Serif"));
    QVERIFY(back.paragraph(0).runs.value(0).format.bold);
    QVERIFY(back.paragraph(1).runs.isEmpty());
    // "two" and "three" share a paragraph but not a format, so they must come back as two runs.
    QCOMPARE(back.paragraph(2).runs.size(), 2);
    QVERIFY(!back.paragraph(3).runs.value(0).format.bold);
}

void TestRichTextBox::plainTextSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    RichTextDocument box;
    box.setSelText(QString::fromUtf16(u"a.txt\n\u00E9.txt\n"));
    box.setSelStart(0);
    box.setSelLength(5);
    box.setSelBold(true); // formatting does not reach a text file
    const Result<void> saved = saveAs(box, m_files, path, DocumentFormat::PlainText);
    QVERIFY2(saved, qPrintable(test::failureText(saved)));
    // The file has the document's CR LF breaks and is UTF-8 without a byte order mark: the e with
    // acute is the two bytes C3 A9.
    QCOMPARE(readAll(path), QByteArray("a.txt\r\n\xC3\xA9.txt\r\n"));
}

void TestRichTextBox::loadReplacesAndFiresOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.rtf");
    writeFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 first\\par{\\b second}\\line third}");
    RichTextDocument box;
    box.setSelText("old content\nmore");
    QSignalSpy changed(&box, &RichTextDocument::changed);
    QVERIFY(openInto(box, m_files, path));
    QCOMPARE(changed.count(), 1);
    // A line break inside a paragraph becomes a paragraph break here.
    QCOMPARE(box.text(), QString("first\r\nsecond\r\nthird"));
    // 5 + 2 + 6 + 2 + 5, both breaks counted as two; "second" therefore starts at 7.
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
    // The byte E9 followed by a line feed is not valid UTF-8, yet it has to open as an e with
    // acute, so the reader must fall back to a one-byte encoding. The two styles of line break in
    // the file both come out as CR LF.
    writeFile(path, "one\r\ntwo\xE9\n");
    RichTextBox view;
    RichTextDocument &box = view.content();
    QFont font("DejaVu Sans");
    font.setPointSizeF(9);
    view.setFont(font);
    QVERIFY(openInto(box, m_files, path));
    QCOMPARE(box.text(), QString::fromUtf16(u"one\r\ntwo\u00E9\r\n"));
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    // A size is returned only when the whole selection agrees, so this shows that all the loaded
    // text took the view's font.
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
    RichTextDocument box;
    box.setSelText("kept");
    QSignalSpy changed(&box, &RichTextDocument::changed);
    const Result<LoadedFile> loaded = openInto(box, m_files, dir.filePath(name));
    QVERIFY(!loaded);
    // The message has to name the file, as it is what the user gets to see of the failure.
    QVERIFY(loaded.error().text().contains(name));
    QCOMPARE(box.text(), QString("kept"));
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::specialFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "it is not a regular file";
    // Reading this device would go on without end, and the one in the next row would read as an
    // empty file and wipe the document. Both must be turned away by their kind, before any content
    // is read.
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
        // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does
        // here. The load can only return if the open does not wait.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "sparse") {
        // Past what the document's positions can count, without using the disk.
        path = dir.filePath("huge.txt");
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(DocumentFileStore::kMaxFileBytes + 1));
    }
    // Should the open ever block on the FIFO, a writer comes and goes after a
    // while, so the test fails instead of hanging.
    std::atomic<bool> finished{false};
    // Looks at the flag every 100 ms for at most 5 seconds. From here to the join no QVERIFY or
    // QCOMPARE may be placed: a failing one returns from the test, and destroying a thread that
    // has not been joined ends the whole program.
    std::thread watchdog([&] {
        for (int i = 0; i < 50 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished && kind == "fifo") {
            // Without blocking, this open succeeds only if a reader is waiting, and fails at once
            // otherwise, so the watchdog cannot hang itself. The close that follows gives the
            // stuck reader its end of file.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    RichTextDocument box;
    box.setSelText("kept");
    QSignalSpy changed(&box, &RichTextDocument::changed);
    const Result<LoadedFile> loaded = openInto(box, m_files, path);
    // Set before the join, so that a normal run waits for no more than the current 100 ms sleep
    // and not for the full 5 seconds.
    finished = true;
    watchdog.join();
    QVERIFY(!loaded);
    QVERIFY2(loaded.error().text().contains(reason), qPrintable(loaded.error().text()));
    QCOMPARE(box.text(), QString("kept"));
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::readFailureKeepsTheContent()
{
    QTemporaryDir dir;
    FilesThatFailToRead files(dir.path());
    RichTextDocument box;
    box.setSelText("kept");
    QSignalSpy changed(&box, &RichTextDocument::changed);
    const Result<LoadedFile> loaded = openInto(box, files, dir.filePath("list.rtf"));
    QVERIFY(!loaded);
    const QString error = loaded.error().text();
    // The message carries the path that was asked for, not that of the folder really opened, and
    // says that reading failed, which sets it apart from a file that could not be opened.
    QVERIFY2(error.startsWith("Cannot read \"" + dir.filePath("list.rtf") + "\": "), qPrintable(error));
    QCOMPARE(box.text(), QString("kept"));
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::failingSaveKeepsTheOldFile()
{
    // A file size limit makes the write fail half-way, as a full disk would.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.rtf");
    writeFile(path, "good old content");
    RichTextDocument box;
    box.setSelText(QString(20000, 'x'));

    struct rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
    // write() fail with an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights. 4096 bytes are far less than the 20000 characters to be saved.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result<void> rtfSaved = saveAs(box, m_files, path, DocumentFormat::RichText);
    const Result<void> textSaved = saveAs(box, m_files, path, DocumentFormat::PlainText);
    // The limit and the signal are put back before the results are checked, since a failing check
    // returns at once and would leave the small limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!rtfSaved);
    QVERIFY(!textSaved);
    const QString error = rtfSaved.error().text();
    QVERIFY(!error.isEmpty());
    QVERIFY(error.contains("list.rtf"));
    QCOMPARE(readAll(path), QByteArray("good old content"));
    // No half-written file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"list.rtf"});

    // The same document and path now save, so it was the limit that stopped the two saves before,
    // and a failed save leaves nothing behind that hinders the next one.
    QVERIFY(saveAs(box, m_files, path, DocumentFormat::PlainText));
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
    RichTextDocument box;
    box.setSelText("text");
    // The empty name is passed on as it is, because dir.filePath() of an empty name would give the
    // folder's path and test something else.
    const Result<void> saved = saveAs(box, m_files, name.isEmpty() ? QString() : dir.filePath(name),
                                      DocumentFormat::RichText);
    QVERIFY(!saved);
    QVERIFY(!saved.error().text().isEmpty());
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    // Neither a file nor a missing parent folder may have been created by the attempt: the one
    // entry is the folder made above.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"folder"});
}

void TestRichTextBox::undecodableFileNames()
{
    // A name that is not UTF-8 on disk is reached through the file name
    // codec, for saving and for loading.
    QTemporaryDir dir;
    // The name is put together as bytes, and E9 before a dot cannot be UTF-8. An ordinary
    // conversion to QString would lose that byte and lead to another file.
    const QByteArray rawName = QFile::encodeName(dir.path()) + "/list\xE9.rtf";
    const QString name = decodeFileName(rawName);
    RichTextDocument box;
    box.setSelText("odd name");
    QVERIFY(saveAs(box, m_files, name));
    // Asks the system with the raw bytes and without any Qt conversion. Loading by the same
    // QString alone would also succeed if saving and loading had both used the same wrong name.
    QVERIFY(::access(rawName.constData(), F_OK) == 0);
    RichTextDocument other;
    QVERIFY(openInto(other, m_files, name));
    QCOMPARE(other.text(), QString("odd name"));
}

void TestRichTextBox::saveKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeFile(path, "old");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = dir.filePath("link.txt");
    QVERIFY(QFile::link(path, link));
    RichTextDocument box;
    box.setSelText("new");
    QVERIFY(saveAs(box, m_files, link, DocumentFormat::PlainText));
    // Saved through the link into its target; the link stays a link.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(path), QByteArray("new"));
    // Qt reports the rights of the current user in bits of their own, 0x0700, next to those of the
    // owner, 0x7000. The mask drops them, leaving the mode 0640 that was set on the old file.
    QCOMPARE(QFile::permissions(path) & QFileDevice::Permissions(0x7077), // owner, group, other
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

using Fill = std::function<void(RichTextBox &)>;
// Registers the function type with Qt's meta-type system, so that a row of test data can hold the
// code that fills the box.
Q_DECLARE_METATYPE(Fill)

void TestRichTextBox::longRunsBreakAnywhere_data()
{
    // A paragraph with a run longer than any line and no blank in it is laid
    // out by breaking anywhere, decided before the view lays it out; words,
    // however many, keep breaking at their boundaries.
    const int n = RichTextDocument::kLongRun;
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("many words") << Fill([n](RichTextBox &b) { b.setSelText(QString("word ").repeated(n)); }) << false;
    // The limit itself is still allowed: n characters without a blank keep the word wrap, and n +
    // 1 do not.
    QTest::newRow("a run at the limit") << Fill([n](RichTextBox &b) { b.setSelText(QString(n, 'x') + " y"); }) << false;
    QTest::newRow("a long run inserted") << Fill([n](RichTextBox &b) { b.setSelText("a\n" + QString(n + 1, 'x')); })
                                         << true;
    QTest::newRow("a long run loaded") << Fill([n](RichTextBox &b) {
        // Two runs of different formats, each of n / 2 + 1 characters and so shorter than the
        // limit, are together at least n + 1. The length has to be counted across formats, since
        // the view sees one unbroken word.
        RtfDocument model;
        model.append(QString(n / 2 + 1, 'x'), RtfCharFormat{});
        model.append(QString(n / 2 + 1, 'y'), RtfCharFormat{QString("Serif"), 20});
        b.content().setRtfDocument(model);
    }) << true;
    QTest::newRow("two halves joined") << Fill([n](RichTextBox &b) {
        b.setSelText(QString(n / 2 + 1, 'x') + "\n" + QString(n / 2 + 1, 'y'));
        b.setSelStart(n / 2 + 1);
        // The break counts as two, so this selects exactly the CR LF between the halves; removing
        // it makes one paragraph that is over the limit.
        b.setSelLength(2);
        b.setSelText(QString());
    }) << true;
    QTest::newRow("typed past the limit") << Fill([n](RichTextBox &b) {
        b.setSelText(QString(n, 'x'));
        QTest::keyClicks(&b, "zz");
    }) << true;
    QTest::newRow("emptied again") << Fill([n](RichTextBox &b) {
        // The wrap mode has to return when the long run goes. This row and the next remove it in
        // two ways, by an edit and by a new model.
        b.setSelText(QString(n + 1, 'x'));
        b.setSelStart(0);
        b.setSelLength(b.textLength());
        b.setSelText(QString());
    }) << false;
    QTest::newRow("replaced by words") << Fill([n](RichTextBox &b) {
        b.setSelText(QString(n + 1, 'x'));
        b.content().setRtfDocument(RtfDocument::fromPlainText("short words"));
    }) << false;
}

void TestRichTextBox::longRunsBreakAnywhere()
{
    QFETCH(Fill, fill);
    QFETCH(bool, anywhere);
    RichTextBox view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view is already on the screen, so the mode has to follow the content as it changes and
    // not just be chosen when the view is made.
    fill(view);
    QCOMPARE(view.content().hasLongRuns(), anywhere);
    QCOMPARE(view.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A view made later over a document breaks as that document asks.
    RichTextDocument later;
    later.setSelText(view.content().text());
    // The document is declared before the view, so it outlives it. Here the long run is in place
    // before there is a view, so no change event can tell the view of it; it has to ask.
    RichTextBox laterView(later);
    QCOMPARE(laterView.wordWrapMode(), later.hasLongRuns() ? QTextOption::WrapAnywhere
                                                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TestRichTextBox::steppedEditsCanBeTakenBack_data()
{
    // A large insertion or load goes in by steps. Whatever stops it between
    // two steps (the user's Cancel, an allocation that fails) leaves the
    // text, its formats and the selection as they were, with no change
    // event; one that ends is one change with a hint, like a small one.
    QTest::addColumn<bool>("load");
    QTest::addColumn<int>("stopAt");  // the report that stops it; 0: none
    QTest::addColumn<bool>("throws"); // stops by std::bad_alloc
    QTest::addColumn<bool>("empty");  // into an empty document
    for (bool load : {false, true}) {
        const char *what = load ? "load" : "insertion";
        QTest::addRow("%s completes", what) << load << 0 << false << false;
        QTest::addRow("%s cancelled at once", what) << load << 1 << false << false;
        QTest::addRow("%s cancelled later", what) << load << 3 << false << false;
        QTest::addRow("%s out of memory", what) << load << 2 << true << false;
        QTest::addRow("%s into an empty document completes", what) << load << 0 << false << true;
        QTest::addRow("%s into an empty document cancelled", what) << load << 3 << false << true;
    }
}

void TestRichTextBox::steppedEditsCanBeTakenBack()
{
    QFETCH(bool, load);
    QFETCH(int, stopAt);
    QFETCH(bool, throws);
    QFETCH(bool, empty);
    RichTextDocument box;
    if (!empty) {
        box.setSelText("keep\nthis");
        box.setSelStart(2);
        box.setSelLength(5); // "ep\r\nt"
    }
    // In the empty document: bold is what is typed next.
    box.setSelBold(true);
    const QString textBefore = box.text();
    const RtfDocument modelBefore = box.toRtfDocument();

    QString big;
    // More than four steps' worth of text, so that a stop at the third report still falls before
    // the end.
    for (int i = 0; big.size() <= 4 * RichTextDocument::kStepCharacters; ++i)
        big += QStringLiteral("line %1 of a long transfer\n").arg(i);
    int reports = 0;
    bool ended = false;
    box.setStepReport([&](RichTextDocument::StepKind kind, qint64 done, qint64 total) {
        if (kind != (load ? RichTextDocument::StepKind::Load : RichTextDocument::StepKind::Insert))
            qWarning("a report of the other kind");
        // The closing report is not counted, so stopAt numbers only the reports made on the way.
        // Returning false asks the document to stop.
        if (done >= total) {
            ended = true;
            return true;
        }
        ++reports;
        // Thrown from the report, the exception reaches the document between two steps, where part
        // of the new text is already in and has to be taken out again.
        if (reports == stopAt && throws)
            throw std::bad_alloc();
        return reports != stopAt;
    });
    QStringList notices;
    box.setNotice([&](const QString &text) { notices << text; });
    HintCheck hints(box);
    QSignalSpy changed(&box, &RichTextDocument::changed);

    if (load)
        box.setRtfDocument(RtfDocument::fromPlainText(big));
    else
        box.setSelText(big);

    // Checked for all rows: the closing report must come even when the edit was cancelled or ran
    // out of memory, or whoever shows the progress would be left waiting.
    QVERIFY(ended);
    if (stopAt == 0) {
        QVERIFY(reports >= 3);
        QCOMPARE(changed.count(), 1);
        QVERIFY2(hints.failures.isEmpty(), qPrintable(hints.failures.join('\n')));
        QString expected = big;
        expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        // A load, or an insertion into an empty document, leaves only the new text. Otherwise it
        // stands between "ke" and "his": the selection ran from 2 over 5 characters, so the rest
        // starts at 7.
        QCOMPARE(box.text(), load || empty ? expected : textBefore.left(2) + expected + textBefore.mid(7));
        QVERIFY(notices.isEmpty());
        return;
    }
    QCOMPARE(reports, stopAt);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(box.text(), textBefore);
    // The text alone would not show a lost format, so the whole model is compared, with the bold
    // that was set on the selection.
    QVERIFY(box.toRtfDocument() == modelBefore);
    QCOMPARE(box.selStart(), empty ? 0 : 2);
    QCOMPARE(box.selLength(), empty ? 0 : 5);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    // The user is told when memory ran out, but not after a cancel, which was the user's own
    // doing.
    QCOMPARE(notices, throws ? QStringList{str(sid::DocumentOutOfMemory)} : QStringList());
    // The next edit is described against the text as it was.
    box.setSelText("x");
    QCOMPARE(changed.count(), 1);
    QVERIFY2(hints.failures.isEmpty(), qPrintable(hints.failures.join('\n')));
}

void TestRichTextBox::editsStopBeforeMemoryRunsOut_data()
{
    // Qt's storage does not survive an allocation that fails, so a large
    // edit asks before it begins and before each of its steps whether the
    // rest still fits; when it does not, the document stays as it was.
    QTest::addColumn<bool>("load");
    QTest::addColumn<int>("steps");    // characters: steps of kStepCharacters (0: one paste of 100,000)
    QTest::addColumn<int>("noneFrom"); // the question from which no memory is left
    QTest::addColumn<bool>("fits");
    for (bool load : {false, true}) {
        const char *what = load ? "load" : "insertion";
        QTest::addRow("%s with room enough", what) << load << 4 << 0 << true;
        QTest::addRow("%s refused before its first step", what) << load << 4 << 1 << false;
        QTest::addRow("%s stopped after steps", what) << load << 4 << 3 << false;
    }
    QTest::newRow("a large paste that does not fit") << false << 0 << 1 << false;
}

void TestRichTextBox::editsStopBeforeMemoryRunsOut()
{
    QFETCH(bool, load);
    QFETCH(int, steps);
    QFETCH(int, noneFrom);
    QFETCH(bool, fits);
    RichTextDocument box;
    box.setSelText("keep\nthis");
    box.setSelStart(2);
    box.setSelLength(5);
    const QString textBefore = box.text();
    FakeMemoryHeadroom room(qint64(64) << 30);
    room.noneFrom = noneFrom;
    box.setMemory(&room);
    QStringList notices;
    box.setNotice([&](const QString &text) { notices << text; });
    // Attached after the selection is made, so the text it remembers is the one that a refused
    // edit must leave in place.
    HintCheck hints(box);
    QSignalSpy changed(&box, &RichTextDocument::changed);

    QString big;
    // With 0 steps a fixed 100000 characters are used, to show that a plain paste is also held
    // back when memory is short.
    const qsizetype size = steps > 0 ? steps * RichTextDocument::kStepCharacters : 100000;
    for (int i = 0; big.size() < size; ++i)
        big += QStringLiteral("name %1.txt\n").arg(i);
    if (load)
        box.setRtfDocument(RtfDocument::fromPlainText(big));
    else
        box.setSelText(big);

    QVERIFY(room.asked >= 1);
    if (fits) {
        QVERIFY(room.asked >= steps); // asked before every step
        QCOMPARE(changed.count(), 1);
        QVERIFY(notices.isEmpty());
        // Longer than what went in, because each line feed inserted becomes two characters.
        QVERIFY(box.textLength() > size);
        return;
    }
    // When the first question already gets the answer of none, the test settles for at least one
    // having been asked; the exact count is checked where steps had gone in before.
    if (noneFrom > 1)
        QCOMPARE(room.asked, noneFrom); // stopped at the first answer of none
    QCOMPARE(changed.count(), 0);
    QCOMPARE(box.text(), textBefore);
    QCOMPARE(box.selStart(), 2);
    QCOMPARE(box.selLength(), 5);
    // One notice and no more, though the edit may have been stopped after several steps.
    QCOMPARE(notices, QStringList{str(sid::DocumentOutOfMemory)});
    // The next edit is described against the text as it was.
    box.setSelText("x");
    QCOMPARE(changed.count(), 1);
    QVERIFY2(hints.failures.isEmpty(), qPrintable(hints.failures.join('\n')));
}

void TestRichTextBox::fileTooLargeForMemoryIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    RichTextDocument box;
    box.setSelText("before");
    QStringList notices;
    box.setNotice([&](const QString &text) { notices << text; });
    QSignalSpy changed(&box, &RichTextDocument::changed);
    // Lines of 10 bytes, most of what a document keeps being per paragraph.
    QByteArray lines;
    for (int i = 0; i < 10000; ++i)
        lines += "name_0001\n";
    writeFile(path, lines);
    // Worked out from the file's size, its first 64 KiB as a sample of its lines, and the length
    // of the text being replaced, with the margin on top. The store has to reach the same figure,
    // as the two loads below are set one byte apart around it.
    const qint64 need = memory::withMargin(memory::toOpen(lines.size(), lines.left(1 << 16), box.textLength()));
    // A check on the figure itself: 100000 bytes at 6 and 10000 lines at 200 make 2600000 bytes,
    // and a smaller estimate would make the refusal below prove little.
    QVERIFY(need > 100000 * 6 + 10000 * 200);
    // One byte short of the need, so the refusal shows where the boundary is and not just that
    // very little memory is too little.
    FakeMemoryHeadroom room(need - 1);
    box.setMemory(&room);
    const Result<LoadedFile> refused = openInto(box, m_files, path, &room);
    QVERIFY(!refused);
    QCOMPARE(refused.error().text(), str(sid::DocumentTooLargeForMemory));
    QCOMPARE(refused.error().stringId, sid::DocumentTooLargeForMemory);
    QCOMPARE(notices, QStringList{str(sid::DocumentTooLargeForMemory)});
    QCOMPARE(box.text(), QStringLiteral("before"));
    QCOMPARE(changed.count(), 0);
    // With just enough free it opens.
    room.room = need;
    const Result<LoadedFile> opened = openInto(box, m_files, path, &room);
    QVERIFY2(opened, qPrintable(test::failureText(opened)));
    // Nine characters of name and a break of two on each of the 10000 lines.
    QCOMPARE(box.textLength(), 10000 * 11);
}

void TestRichTextBox::largeFileOpensWholeOrNotAtAll_data()
{
    // A file of several megabytes is read in reported steps and its text
    // put in by steps: read whole, or left unread when the user cancels
    // while it is read or while its text goes in.
    QTest::addColumn<int>("stopAt"); // the report that cancels; 0: none
    QTest::newRow("opens whole") << 0;
    QTest::newRow("cancelled while read") << 1;
    QTest::newRow("cancelled while put in") << 4;
}

void TestRichTextBox::largeFileOpensWholeOrNotAtAll()
{
    QFETCH(int, stopAt);
    QTemporaryDir dir;
    const QString path = dir.filePath("names.txt");
    QByteArray bytes;
    // Just over 9 MiB, so that both the reading and the putting in of the text take several
    // reports and the rows can cancel in either part.
    for (int i = 0; bytes.size() < (9 << 20); ++i)
        bytes += "/home/anna/pictures/holiday/IMG_" + QByteArray::number(i) + ".JPG\n";
    writeFile(path, bytes);
    RichTextDocument box;
    box.setSelText("before");
    int reports = 0;
    qint64 last = -1;
    bool monotonic = true;
    box.setStepReport([&](RichTextDocument::StepKind kind, qint64 done, qint64 total) {
        // Reading the file and putting its text in must both report as a load, so that the user
        // sees one progress and not two.
        if (kind != RichTextDocument::StepKind::Load || done > total)
            monotonic = false;
        if (done >= total)
            return true;
        // Compared in thousandths of the total rather than as raw counts, so the two parts may use
        // different totals as long as the share shown does not go back. With last at -1 a first
        // report of 0 passes.
        monotonic = monotonic && done * 1000 / total >= last;
        last = done * 1000 / total;
        return ++reports != stopAt;
    });
    QSignalSpy changed(&box, &RichTextDocument::changed);
    const Result<LoadedFile> opened = openInto(box, m_files, path);
    QVERIFY(monotonic);
    if (stopAt == 0) {
        QVERIFY2(opened, qPrintable(test::failureText(opened)));
        QVERIFY(reports >= 4);
        // The file is pure ASCII, so fromLatin1 gives its exact text and any difference comes from
        // the loading.
        QCOMPARE(box.text(), QString::fromLatin1(bytes).replace("\n", "\r\n"));
        QCOMPARE(changed.count(), 1);
    } else {
        QVERIFY(!opened);
        QCOMPARE(opened.error().text(), QStringLiteral("The opening of \"%1\" was cancelled.").arg(path));
        QCOMPARE(reports, stopAt);
        QCOMPARE(box.text(), QStringLiteral("before"));
        QCOMPARE(changed.count(), 0);
    }
}

// A name's byte that is not UTF-8 (kept as U+DC80 + byte) stays in the
// document through edits, goes to a text file as that byte, and to RTF as
// the replacement character; a pair beyond the BMP is untouched.
void TestRichTextBox::bytesOfNamesSurviveTheDocument()
{
    QTemporaryDir dir;
    const QString name = decodeFileName("/d/caf\xE9.txt");
    // Six characters, "/d/caf", come before it. The byte E9 is kept as 0xDC00 + 0xE9 = 0xDCE9, a
    // lone low surrogate, which no valid text contains.
    QCOMPARE(name.at(6).unicode(), u'\xDCE9');
    RichTextDocument box;
    box.setSelText(name + QString::fromUtf16(u"\n\U0001F4F7\n"));
    box.setSelStart(0);
    box.setSelLength(3);
    box.setSelBold(true);  // a change of format keeps the characters
    box.setSelStart(box.textLength());
    box.setSelText(QStringLiteral("x"));
    QCOMPARE(box.text(), name + QString::fromUtf16(u"\r\n\U0001F4F7\r\nx"));
    box.setSelStart(3);
    // From 3 to the end of the 11 characters of the name: the kept byte counts as one position
    // like any other character.
    box.setSelLength(8);
    QCOMPARE(box.selText(), name.mid(3));

    const QString text = dir.filePath("list.txt");
    QVERIFY(saveAs(box, m_files, text, DocumentFormat::PlainText));
    // The kept character goes back to the single byte E9, while the emoji becomes its four UTF-8
    // bytes. So the file is not UTF-8 as a whole, but it has the name exactly as it is on disk.
    QCOMPARE(readAll(text), QByteArray("/d/caf\xE9.txt\r\n\xF0\x9F\x93\xB7\r\nx"));

    const QString rtf = dir.filePath("list.rtf");
    QVERIFY(saveAs(box, m_files, rtf));
    const QByteArray written = readAll(rtf);
    // 0xFFFD is 65533, and less 65536 that is -3. The question mark after it is what a reader
    // without Unicode shows.
    QVERIFY2(written.contains("caf\\u-3?.txt"), written.constData());  // U+FFFD as signed 16 bits
    // The pair is D83D DCF7, and its second half alone would look like a kept byte F7. The writer
    // therefore has to look at the high surrogate before it and leave the two as they are: -10179
    // and -8969.
    QVERIFY2(written.contains("\\u-10179?\\u-8969?"), written.constData());  // the pair as it was
    RichTextDocument back;
    QVERIFY(openInto(back, m_files, rtf));
    QCOMPARE(back.text().left(11), QString::fromUtf16(u"/d/caf\uFFFD.txt"));
}

// The screen shows the replacement character where the document keeps a byte.
void TestRichTextBox::byteCharacterIsShownAsReplacement()
{
    // Draws the text in a fresh box of a fixed size with the caret at the start, so that two
    // pictures can differ only by the text.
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
    // The clipboard is read by other programs, for which a lone surrogate would be invalid text,
    // so it gets the replacement character too.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"caf\uFFFD.txt"));
    QCOMPARE(kept, shot(QString::fromUtf16(u"caf\uFFFD.txt")));
    // The counter-check: a different character gives a different picture, so the equality above
    // does not come from two blank images.
    QVERIFY(kept != shot(QStringLiteral("caf?.txt")));
}

// Creates the QApplication that the widgets and the clipboard need, then runs the tests. As the
// class with Q_OBJECT is defined in a .cpp file, its generated .moc has to be included after it.
QTEST_MAIN(TestRichTextBox)
#include "tst_rich_text_box.moc"
