// The RTF reader and writer on their own: tokens, code pages, Unicode,
// destinations, formatting, damaged input, and the round trip.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFile>
#include <QDir>
#include <QTest>

using namespace qm;

namespace {

// Drops the formats and the wasRtf flag. Paragraph and line breaks both come out as "\r\n", which
// is how the expected texts here are written.
QString plainOf(const QByteArray &rtf)
{
    return RtfReader::read(rtf).document.plainText();
}

// The format of the character at a plain-text index of the first paragraph
// that holds it (paragraphs counted without their breaks).
RtfCharFormat formatAt(const RtfDocument &doc, int paragraph, int index)
{
    // The index at which the current run starts. With runs "plain" and "bold", index 6 is not
    // below 5, so at becomes 5; then 6 is below 9 and the format of "bold" is returned.
    int at = 0;
    for (const RtfRun &run : doc.paragraph(paragraph).runs) {
        if (index < at + run.text.size())
            return run.format;
        at += int(run.text.size());
    }
    // An index past the end gives the default format, which looks like unformatted text.
    return {};
}

// Looks for a substring, run by run, and takes the first hit, so a word must lie in one run and
// must not occur earlier inside another. A word that is not found gives the default format, the
// same as plain text would.
RtfCharFormat formatOf(const RtfDocument &doc, const QString &word)
{
    for (const RtfParagraph &p : doc.toParagraphs())
        for (const RtfRun &run : p.runs)
            if (run.text.contains(word))
                return run.format;
    return {};
}

} // namespace

// Each slot named with _data fills the table for the slot of the same name without it, and Qt Test
// runs that slot once for each row.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void fontCharsetDecidesCodePage_data();
    void fontCharsetDecidesCodePage();
    void fieldsWithoutResult_data();
    void fieldsWithoutResult();
    void noteNumbers_data();
    void noteNumbers();
    void symbolFonts_data();
    void symbolFonts();
    void symbolListLabels();
    void reportsContentNotKept_data();
    void reportsContentNotKept();
    void formatting();
    void fontTableAndColors();
    void producerStyles_data();
    void producerStyles();
    void damagedInputEndsCleanly_data();
    void damagedInputEndsCleanly();
    void deepNestingIsLimited();
    void binSkipsItsBytes();
    void notRtfIsText_data();
    void notRtfIsText();
    void streamsFromDevice();
    void writerOutput();
    void writerEscapes_data();
    void writerEscapes();
    void roundTrip_data();
    void roundTrip();
    void fontNamesReadBack_data();
    void fontNamesReadBack();
    void whatIsReadReadsBackTheSame_data();
    void whatIsReadReadsBackTheSame();
    void colourTableIsCapped();
    void offsetsBeyondFourGigabytes();
    void runsMergeAcrossParagraphs();
    void changedFormatsMerge();
    void equalityComparesContent();
};

// Small documents with the plain text they must give. Each begins with an RTF signature, since
// text() also requires wasRtf.
void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // control words and their delimiters
    QTest::newRow("space after a word is eaten") << QByteArray("{\\rtf1 \\b bold\\b0  two}") << "bold two";
    // The parameter ends at the first character that is no digit. A blank there would be swallowed
    // as the delimiter, but the x is text and stays.
    QTest::newRow("digit ends the parameter only") << QByteArray("{\\rtf1 a\\fs20x}") << "ax";
    QTest::newRow("hyphen starts a negative parameter") << QByteArray("{\\rtf1 a\\u-3999?b}") << QString::fromUtf16(u"a\uF061b");
    QTest::newRow("hyphen without digits is text") << QByteArray("{\\rtf1 a\\b-b}") << "a-b";
    // Three times ten letters and "ab" make 32, where the word ends. XYZ is then ordinary text.
    QTest::newRow("32 letters make the word") << QByteArray("{\\rtf1 x\\abcdefghijabcdefghijabcdefghijabXYZ}") << "xXYZ";
    // The digits 1234567890 are taken and the rest is text. The blank before z stays as well,
    // because it no longer follows the control word directly.
    QTest::newRow("10 digits make the parameter") << QByteArray("{\\rtf1 \\fs123456789012 z}") << "12 z";
    QTest::newRow("escaped specials") << QByteArray("{\\rtf1 a\\\\b\\{c\\}d}") << "a\\b{c}d";
    QTest::newRow("line ends are no text") << QByteArray("{\\rtf1 ab\r\ncd\n}") << "abcd";
    QTest::newRow("backslash newline is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\r\nb";
    // breaks and special characters
    QTest::newRow("par tab line") << QByteArray("{\\rtf1 a\\par b\\tab c\\line d}") << "a\r\nb\tc\r\nd";
    // \par separates paragraphs here, so one after the last text opens another, empty paragraph.
    QTest::newRow("trailing par gives an empty paragraph") << QByteArray("{\\rtf1 a\\par}") << "a\r\n";
    // \cell becomes a tab, also after the last cell of a row, and \row becomes the break.
    QTest::newRow("cells and rows") << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}") << "a\tb\t\r\nc";
    QTest::newRow("punctuation words")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
        << QString::fromUtf16(u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D");
    QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d}") << QString::fromUtf16(u"a\u00A0b\u00ADc\u2011d");
    // 8-bit text
    QTest::newRow("hex in 1252 by default") << QByteArray("{\\rtf1 caf\\'e9 \\'80}") << QString::fromUtf16(u"caf\u00E9 \u20AC");
    // A raw byte above 0x7F goes through the same code page as its \' form.
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1 caf\xE9}") << QString::fromUtf16(u"caf\u00E9");
    QTest::newRow("ansicpg 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << QString::fromUtf16(u"\u041F\u0440\u0438");
    // The same byte e4 appears under both fonts and gives д under charset 204 and ä under charset
    // 0. The switch has to take effect in the middle of the text.
    QTest::newRow("fcharset 204 over ansicpg 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}\\f1 \\'e4\\f0 \\'e4}")
        << QString::fromUtf16(u"\u0434\u00E4");
    QTest::newRow("fcharset 238") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 A;}}\\f0 \\'9a\\'e8}") << QString::fromUtf16(u"\u0161\u010D");
    QTest::newRow("fcharset 161") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161 A;}}\\f0 \\'e1}") << QString::fromUtf16(u"\u03B1");
    // No \f is given at all, so the charset must come from the font that \deff names.
    QTest::newRow("deff font's charset without \\f")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f1\\fcharset204 B;}}\\'e4}") << QString::fromUtf16(u"\u0434");
    QTest::newRow("cpg in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg1253 A;}}\\f0 \\'e1}") << QString::fromUtf16(u"\u03B1");
    QTest::newRow("pc is 437") << QByteArray("{\\rtf1\\pc \\'82\\'9b}") << QString::fromUtf16(u"\u00E9\u00A2");
    QTest::newRow("mac is mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << QString::fromUtf16(u"\u00E9");
    // 0x80 is the euro sign in Windows-1252 and a control character in Latin-1, so this row tells
    // the two apart.
    QTest::newRow("unknown code page as 1252") << QByteArray("{\\rtf1\\ansicpg12345 \\'e9\\'80}") << QString::fromUtf16(u"\u00E9\u20AC");
    // The two bytes of a character come as separate \' escapes. They have to be joined before
    // decoding: 82 a0 is one letter, not two.
    QTest::newRow("double-byte 932 pair") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 \\'82\\'a0\\'82\\'a2}")
                                          << QString::fromUtf16(u"\u3042\u3044");
    QTest::newRow("double-byte 936 pair") << QByteArray("{\\rtf1\\ansicpg936 \\'d6\\'d0}") << QString::fromUtf16(u"\u4E2D");
    // Unicode
    QTest::newRow("u with one fallback") << QByteArray("{\\rtf1 caf\\u233?s}") << QString::fromUtf16(u"caf\u00E9s");
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << QString::fromUtf16(u"\u00E9x");
    // Each \' escape counts as one unit to skip, so both bytes go. The blank after them is text,
    // because a \' escape has no delimiter.
    QTest::newRow("uc2 skips a hex pair as two") << QByteArray("{\\rtf1{\\uc2\\u12354\\'82\\'a0 x}}") << QString::fromUtf16(u"\u3042 x");
    // A whole control word with its delimiter is one unit of the fallback, so no dash appears and
    // the x stays.
    QTest::newRow("fallback control word counts one") << QByteArray("{\\rtf1 \\u8364\\emdash x}") << QString::fromUtf16(u"\u20ACx");
    // One of three units is skipped before the brace. The other two must not be taken from the
    // text after the group.
    QTest::newRow("skip stops at the group end") << QByteArray("{\\rtf1{\\uc3\\u233?}y}") << QString::fromUtf16(u"\u00E9y");
    // Behind the group the count is 1 again, so one question mark is skipped and the other shown.
    QTest::newRow("uc is scoped to its group") << QByteArray("{\\rtf1{\\uc2 }\\u233??}") << QString::fromUtf16(u"\u00E9?");
    // -10179 is 0xD83D and -8704 is 0xDE00, together U+1F600. The halves must find each other
    // although a fallback character stands between them.
    QTest::newRow("surrogate pair from negatives") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("lone high surrogate") << QByteArray("{\\rtf1 \\u-10179?a}") << QString::fromUtf16(u"\uFFFDa");
    // A high half is held until its partner can come. At the end of the document it still has to
    // be put out, as U+FFFD.
    QTest::newRow("high surrogate at the document's end") << QByteArray("{\\rtf1 a\\u-10179?}") << QString::fromUtf16(u"a\uFFFD");
    // The end of a group ends the wait too, so the replacement character stands before the b.
    QTest::newRow("high surrogate at a group's end") << QByteArray("{\\rtf1 {a\\u-10179?}b}") << QString::fromUtf16(u"a\uFFFDb");
    QTest::newRow("lone low surrogate") << QByteArray("{\\rtf1 a\\u-8704?}") << QString::fromUtf16(u"a\uFFFD");
    QTest::newRow("upr takes the unicode part") << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}") << "uni";
    // destinations
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\info{\\title t}}{\\header h}{\\footer f}{\\stylesheet{\\s0 Normal;}}"
                      "{\\*\\themedata 01}{\\*\\datastore 02}{\\*\\xmlnstbl x}{\\pict 0a0b}{\\*\\unknown u}body}")
        << "body";
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt here}}.}") << "see here.";
    QTest::newRow("annotation skipped") << QByteArray("{\\rtf1 a{\\annotation note}b}") << "ab";
    QTest::newRow("objdata without star skipped") << QByteArray("{\\rtf1{\\object{\\objdata 0102}{\\result shown}}}") << "shown";
    QTest::newRow("object shows its result") << QByteArray("{\\rtf1{\\object{\\*\\objdata 0102}{\\result shown}}}") << "shown";
    QTest::newRow("list text is shown") << QByteArray("{\\rtf1{\\listtext 1.\\tab}item}") << "1.\titem";
    // Hidden text ends in two ways: with its group, as after "hidden", and with \v0, as before the
    // d.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << "abd";
    QTest::newRow("ignorable known destination is read")
        << QByteArray("{\\rtf1{\\*\\fonttbl{\\f0 A;}}x}") << "x";
    // \* marks a word as one to skip if unknown: inside a group it is no
    // destination, and a known word keeps its meaning.
    QTest::newRow("star in the middle of a group") << QByteArray("{\\rtf1 {\\b\\*\\cs7 text} more}") << "text more";
    // Compare with the row "star opening an unknown destination". The star stands inside the group
    // here, so the unknown word is ignored and the b kept; there it opens the group and the whole
    // group goes.
    QTest::newRow("star before an unknown word mid-group") << QByteArray("{\\rtf1 a{\\i\\*\\zzunknown b}c}") << "abc";
    QTest::newRow("star before a known style word") << QByteArray("{\\rtf1 a{\\*\\cs7 b}c}") << "abc";
    QTest::newRow("star opening an unknown destination") << QByteArray("{\\rtf1 a{\\*\\zzunknown b}c}") << "ac";
    QTest::newRow("whole document in star groups")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}{\\f0\\*\\cs1 one\\par}{\\b\\*\\cs2 two}}") << "one\r\ntwo";
    // Destinations that never hold text, also where a writer left out their \*.
    QTest::newRow("non-text destinations without star")
        << QByteArray("{\\rtf1{\\themedata 504b}{\\latentstyles{\\lsdlockedexcept Normal;}}{\\panose 0202}x}") << "x";
    // Nested tables: what the row's properties group holds is shown.
    QTest::newRow("nested table properties")
        << QByteArray("{\\rtf1 a\\nestcell{\\*\\nesttableprops\\trowd\\cellx100 Ivanov\\nestcell\\nestrow}b}")
        << "a\tIvanov\t\r\nb";
    // After each nested row its producer repeats it for readers that know no
    // nested tables: a paragraph mark, or the row's cells again. Each cell
    // is shown once.
    const QByteArray nested
        = "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl outer1\\cell\\pard\\intbl\\itap2 inner1\\nestcell "
          "inner2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000\\nestrow}";
    // Both rows continue the same nested row. \nestcell gives a tab and \nestrow a break, so the
    // \par in \nonesttables must not add a second break.
    QTest::newRow("nested table's paragraph for older readers")
        << nested + "{\\nonesttables\\par }\\pard\\intbl outer2\\cell\\row after}"
        << "outer1\tinner1\tinner2\t\r\nouter2\t\r\nafter";
    QTest::newRow("nested table's cells again for older readers")
        << nested + "{\\nonesttables inner1\\tab inner2\\par}\\pard\\intbl outer2\\cell\\row after}"
        << "outer1\tinner1\tinner2\t\r\nouter2\t\r\nafter";
    // \chftn also stands inside each note to repeat the number there. It must not advance the
    // count, or the second reference would be 3.
    QTest::newRow("footnote reference numbers")
        << QByteArray("{\\rtf1 One{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} note} two{\\super\\chftn}{\\footnote x}.}")
        << "One1 two2.";
    QTest::newRow("control bytes dropped, tab kept")
        << QByteArray("{\\rtf1 a\\'00b\\'02c\\'09d\\'1fe\\u1?f\\u0?g}") << "abc\tdefg";
    // List labels where the producer wrote no list text, from the list's definition.
    const QByteArray lists = "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1}"
        "{\\listlevel\\levelnfc4\\levelstartat2{\\leveltext\\'04\\'00.\\'01);}}\\listid7}"
        "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'02\\'00.;}}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}";
    // Level 0 is a bullet in the Symbol font. Level 1 counts in lower-case letters from 2 with the
    // text \'00.\'01), whose \'00 and \'01 stand for the labels of levels 0 and 1. The first label
    // is thus the bullet, a full stop and "b)", the next one has "c)".
    QTest::newRow("list labels from the list table")
        << lists + "\\pard\\ls1 one\\par\\ilvl1 sub\\par sub2\\par\\pard plain}"
        << QString::fromUtf16(u"\u2022\tone\r\n\u2022.b)\tsub\r\n\u2022.c)\tsub2\r\nplain");
    // The label is not doubled: where the producer wrote one, the list table adds nothing.
    QTest::newRow("list text wins over the table") << lists + "\\pard{\\listtext X\\tab}\\ls1 one}" << "X\tone";
    // List text whose producer named no font for it (LibreOffice writes
    // {\listtext\pard\plain \u61623\'3f\tab}): the level's symbol font.
    QTest::newRow("list text in the level's Symbol font")
        << lists + "{\\listtext\\pard\\plain \\u61623\\'3f\\tab}\\pard\\ls1 one}" << QString::fromUtf16(u"\u2022\tone");
    // The label has the symbol font itself and is converted through it, with the same result as
    // through the level's font.
    QTest::newRow("list text in a Symbol font of its own")
        << lists + "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\pard\\ls1 one}" << QString::fromUtf16(u"\u2022\tone");
    // The level's font is Symbol, where "a" would be a Greek alpha. Ordinary letters in list text
    // are not put through the level's font.
    QTest::newRow("list text's letters stay letters") << lists + "{\\listtext a)\\tab}\\pard\\ls1 one}"
                                                      << "a)\tone";
    // The list behind \ls2 names no symbol font, so there is nothing to translate the private-use
    // character with and it stays as it is.
    QTest::newRow("list text in a list of no symbol font")
        << lists + "{\\listtext \\u-3913 ?\\tab}\\pard\\ls2 one}" << QString::fromUtf16(u"\uF0B7\tone");
    QTest::newRow("old-style list text in the numbering's font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\pntext\\pard\\plain \\u-3913 ?\\tab}"
                      "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}dot}")
        << QString::fromUtf16(u"\u2022\tdot");
    // No item text follows the label, and the label must still appear.
    QTest::newRow("list text at the document's end")
        << lists + "\\pard\\ls1{\\listtext \\u-3913 ?\\tab}}" << QString::fromUtf16(u"\u2022\t");
    {
        // List text that goes on in many formats (a group left open) is
        // shown in order as it comes.
        QByteArray open = lists + "\\pard\\ls1{\\listtext ";
        // Built along with the input: the digit that each round adds to the document is also added
        // here.
        QString shown;
        for (int i = 0; i < 100; ++i) {
            // Bold and italic take turns, so neighbouring pieces never have equal formats and
            // cannot merge into one.
            open += (i % 2 ? "{\\b " : "{\\i ") + QByteArray::number(i % 10) + "}";
            shown += QString::number(i % 10);
        }
        // The closing brace ends the list text group; the document's own brace is left open. The
        // item's text, its break and the y therefore all belong to the list text.
        QTest::newRow("list text in many pieces") << open + " x\\par y}" << shown + " x\r\ny";
    }
    // The first of the three blanks ends \ls1 and the other two are text. The label comes after
    // them, where the producer put it.
    QTest::newRow("list text after blanks") << lists + "\\pard\\ls1   {\\listtext X\\tab}one}" << "  X\tone";
    // Level 1 starts at the tenth of ten signs, so the next item begins again with the first.
    QTest::newRow("list labels circled and in zodiac signs") << QByteArray(
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc18{\\leveltext\\'01\\'00;}}"
        "{\\listlevel\\levelnfc30\\levelstartat10{\\leveltext\\'02\\'01.;}}\\listid3}}"
        "{\\*\\listoverridetable{\\listoverride\\listid3\\ls5}}\\pard\\ls5 a\\par b\\par\\ilvl1 c\\par d}")
                                                             << QString::fromUtf8("①\ta\r\n②\tb\r\n癸.\tc\r\n甲.\td");
    // The fuzzer's find: a control byte in a level's text was shown, and
    // the writer (which writes none) then changed the document.
    QTest::newRow("control bytes in a level's text")
        << QByteArray("{\\rtf{\\listtable{\\list{\\listlevel{\\leveltext\\'03a{\\'0e}b}}}}"
                      "{\\listoverridetable{\\ls1}}\\ls1 t}")
        << "ab\tt";
    // The level is of the bullet kind, although its text holds a number placeholder and a full
    // stop. The kind decides, so the label is a bullet and not "1.".
    QTest::newRow("bullet level with numbers in its text") << lists + "\\pard\\ls2 item}" << QString::fromUtf16(u"\u2022\titem");
    // The count goes on in the next paragraph, from III to IV, until \pard ends the numbering. The
    // second \pn brings its own bullet in the font that \pnf names.
    QTest::newRow("old-style numbering")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta .}}"
                      "one\\par two\\par\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}dot}")
        << QString::fromUtf16(u"III.\tone\r\nIV.\ttwo\r\n\u2022\tdot");
    QTest::newRow("pntext wins over old-style numbering")
        << QByteArray("{\\rtf1 {\\pntext 9)\\tab}{\\*\\pn\\pnlvlbody\\pndec}x}") << "9)\tx";
    // The NUL and the carriage return are dropped one by one. Neither may be taken for half of a
    // double-byte character, which would shift the pair between them.
    QTest::newRow("control bytes in a double-byte page")
        << QByteArray("{\\rtf1\\ansicpg932 \\'00\\'82\\'a0\\'0d}") << QString::fromUtf16(u"\u3042");
}

void TestRtfReader::fontCharsetDecidesCodePage_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The document's code page differs from each font's, so that a reader
    // that takes the document's page for the font's shows it.
    auto font = [](int charset, const QByteArray &bytes) {
        // Puts one font with the charset into a document of page 1251. For charset 0 and the byte
        // e9 the expected é can come from the font's page only, as 1251 has a Cyrillic letter
        // there.
        return "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset" + QByteArray::number(charset)
             + " F;}}\\f0 " + bytes + "}";
    };
    QTest::newRow("0 Western in a Cyrillic document") << font(0, "caf\\'e9") << QString::fromUtf16(u"caf\u00E9");
    QTest::newRow("128 Japanese") << font(128, "\\'82\\'a0") << QString::fromUtf16(u"\u3042");
    QTest::newRow("134 Simplified Chinese") << font(134, "\\'d6\\'d0") << QString::fromUtf16(u"\u4E2D");
    QTest::newRow("129 Korean") << font(129, "\\'b0\\'a1") << QString::fromUtf16(u"\uAC00");
    // The same character as in the row for charset 134, from other bytes: d6 d0 in one page and a4
    // a4 in the other.
    QTest::newRow("136 Traditional Chinese") << font(136, "\\'a4\\'a4") << QString::fromUtf16(u"\u4E2D");
    QTest::newRow("161 Greek") << font(161, "\\'e1") << QString::fromUtf16(u"\u03B1");
    QTest::newRow("162 Turkish") << font(162, "\\'fd") << QString::fromUtf16(u"\u0131");
    QTest::newRow("163 Vietnamese") << font(163, "\\'f5") << QString::fromUtf16(u"\u01A1");
    QTest::newRow("177 Hebrew") << font(177, "\\'e0") << QString::fromUtf16(u"\u05D0");
    QTest::newRow("178 Arabic") << font(178, "\\'c7") << QString::fromUtf16(u"\u0627");
    QTest::newRow("186 Baltic") << font(186, "\\'e0") << QString::fromUtf16(u"\u0105");
    QTest::newRow("222 Thai") << font(222, "\\'a1") << QString::fromUtf16(u"\u0E01");
    QTest::newRow("77 Mac Roman") << font(77, "\\'8e") << QString::fromUtf16(u"\u00E9");
    QTest::newRow("78 Mac Japanese") << font(78, "\\'82\\'a0") << QString::fromUtf16(u"\u3042");
    // Charset 1 names no page of its own, so e4 is read in the document's 1251.
    QTest::newRow("1 is the document's page") << font(1, "\\'e4") << QString::fromUtf16(u"\u0434");
    // Written out without the helper: its document is in 1251 already, the page that charset 204
    // selects, and would not show a difference.
    QTest::newRow("204 in a Western document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 F;}}\\f0 \\'e4}") << QString::fromUtf16(u"\u0434");
    // Quotes in a Western font of a Japanese document: as lead bytes of
    // Shift-JIS they would swallow the next letter.
    QTest::newRow("0 quotes in a 932 document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'93x\\'94y}")
        << QString::fromUtf16(u"\u201Cx\u201Dy");
    QTest::newRow("no charset takes the document's page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 F;}}\\f0 \\'e4}") << QString::fromUtf16(u"\u0434");
    QTest::newRow("mac with ansicpg 10001 is Shift-JIS")
        << QByteArray("{\\rtf1\\mac\\ansicpg10001 \\'82\\'a0\\'8a\\'bf}") << QString::fromUtf16(u"\u3042\u6F22");
    // There is no symbol table for this font. The byte e9 becomes é as in Windows-1252, not the
    // letter of the document's Cyrillic page.
    QTest::newRow("symbol set in an unknown font keeps the bytes' letters")
        << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset2 Marlett;}}\\f0 a\\'e9}") << QString::fromUtf16(u"a\u00E9");
}

void TestRtfReader::fontCharsetDecidesCodePage()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(plainOf(rtf), expected);
}

// A backslash of the field's instruction is escaped in RTF and again in C++, so four in the source
// are one in the instruction: "\\\\o" is the switch \o.
void TestRtfReader::fieldsWithoutResult_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // A reading guide: the reading in a raised script over the base text.
    QTest::newRow("EQ ruby shows its base")
        << QByteArray("{\\rtf1\\ansicpg932 a{\\field{\\*\\fldinst { EQ \\\\o\\\\ad(\\\\s\\\\up 11(\\'82\\'a9\\'82\\'f1),"
                      "\\'8a\\'bf)}}{\\fldrslt }}b}")
        << QString::fromUtf16(u"a\u6F22b");
    // 28450 is U+6F22, the base. The two characters in the raised part are the reading and are
    // left out.
    QTest::newRow("EQ ruby in Unicode, no result group")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst EQ \\\\o\\\\ac(\\\\s\\\\up 9(\\u12363?\\u12435?),\\u28450?)}}x}")
        << QString::fromUtf16(u"\u6F22x");
    // A reading guide as word processors write it: format switches for its
    // alignment, font and size before the equation, the instruction in
    // pieces of its own fonts, and a result that is empty or missing.
    QTest::newRow("EQ ruby with its format switches")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst EQ \\\\* jc2 \\\\* \"Font:MS Mincho\" \\\\* hps11 "
                      "\\\\o\\\\ad(\\\\s\\\\up 10(reading),base)}{\\fldrslt }}b}")
        << "abaseb";
    // The instruction is spread over several groups, with the equation's parentheses opening in
    // one and closing in another. It can be understood only once the pieces are joined, with the
    // bytes decoded by font 1's charset.
    QTest::newRow("EQ ruby in pieces, result an empty group") << QByteArray(
        "{\\rtf1\\ansicpg932{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}a{\\field{\\*\\fldinst {\\f1 EQ \\\\* jc2 "
        "\\\\* \"Font:MS Mincho\" \\\\* hps11 \\\\o\\\\ad(\\\\s\\\\up 10(}{\\f1 \\'82\\'a9\\'82\\'f1}{\\f1 ),}"
        "{\\f1 \\'8a\\'bf}{\\f1 )}}{\\fldrslt {\\f1 }}}b}") << QString::fromUtf16(u"a\u6F22b");
    QTest::newRow("EQ ruby with switches, no result group")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst EQ \\\\* jc0 \\\\* \"Font:Batang\" \\\\* hps20 "
                      "\\\\o\\\\al(\\\\s\\\\up 9(r),base)}}x}")
        << "basex";
    QTest::newRow("EQ ruby with blanks between its switches")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst  EQ \\\\* jc0 \\\\* \"Font:SimSun\" \\\\* hps20 "
                      "\\\\o \\\\ad(\\\\s \\\\up 9(pin),base) }{\\fldrslt }}x}")
        << "basex";
    // The base comes first here. It is found as the part without the raised script, not by its
    // position.
    QTest::newRow("EQ ruby right-aligned, reading last")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst EQ \\\\o\\\\ar(base,\\\\s\\\\up 9(r))}}}") << "base";
    // A comma after a backslash does not separate arguments, and balanced parentheses inside an
    // argument belong to it. The second argument is therefore "b\,c(d)e", shown without its
    // backslash.
    QTest::newRow("EQ escaped comma and parentheses in the base")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst EQ \\\\o\\\\ac(\\\\s\\\\up 10(r\\\\,s),b\\\\,c(d)e)}}}")
        << "b,c(d)e";
    // An escaped parenthesis must not count as an opening one, or the equation would seem to lack
    // its end.
    QTest::newRow("EQ escaped parenthesis in the base")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst EQ \\\\o\\\\ac(\\\\s\\\\up 10(r),b\\\\(c)}}}") << "b(c";
    QTest::newRow("EQ ruby's stored result wins") << QByteArray(
        "{\\rtf1 {\\field{\\*\\fldinst EQ \\\\* jc2 \\\\o\\\\ad(\\\\s\\\\up 10(r),base)}{\\fldrslt shown}}}")
                                                  << "shown";
    // A fraction is put on one line, with a slash between its two arguments.
    QTest::newRow("EQ fraction") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst EQ \\\\f(1,2)}{\\fldrslt}}}") << "1/2";
    // 74 is the code of the letter J, which is a smiling face in Wingdings.
    QTest::newRow("SYMBOL in Wingdings")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\" \\\\s 12}{\\fldrslt }}!}")
        << QString::fromUtf16(u"\u263A!");
    // The code may be hexadecimal and the font name may stand without quotes.
    QTest::newRow("SYMBOL in hex in Symbol")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 0xB7 \\\\f Symbol}}}") << QString::fromUtf16(u"\u2022");
    // Without an \f switch the code is a byte in the font around the field: 228 is 0xE4, which is
    // д under charset 204.
    QTest::newRow("SYMBOL in the field's own font")
        << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 F;}}\\f0 {\\field{\\*\\fldinst SYMBOL 228}{\\fldrslt }}}")
        << QString::fromUtf16(u"\u0434");
    QTest::newRow("SYMBOL as Unicode")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 8364 \\\\u}{\\fldrslt }}}") << QString::fromUtf16(u"\u20AC");
    QTest::newRow("a stored result wins")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 74 \\\\f Wingdings}{\\fldrslt stored}}}") << "stored";
    QTest::newRow("other fields without result show nothing")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst PAGE}{\\fldrslt }}b}") << "ab";
    // The inner field stands in the result of the outer one and still gets its own computed text.
    QTest::newRow("nested field in a result")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt go {\\field{\\*\\fldinst SYMBOL 74 \\\\f Wingdings}}}}}")
        << QString::fromUtf16(u"go \u263A");
}

void TestRtfReader::fieldsWithoutResult()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(plainOf(rtf), expected);
}

// The settings are the document-wide note words, the body holds the references and sections, and
// expected is the whole visible text.
void TestRtfReader::noteNumbers_data()
{
    QTest::addColumn<QByteArray>("settings"); // the document's, before its text
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // count references, each followed by its footnote (or endnote), and "|".
    const auto notes = [](int count, bool endnote = false) {
        // Each note repeats \chftn inside itself, which must not count. The bar behind it keeps
        // neighbouring labels apart: "i|ii|" could not be told from "iii" without it.
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += endnote ? "{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} e}|"
                           : "{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} f}|";
        return out;
    };
    // Many of the expected marks are not ASCII and are written as UTF-8 in this source.
    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    QTest::newRow("footnotes in figures") << QByteArray() << notes(3) << "1|2|3|";
    QTest::newRow("footnotes arabic") << QByteArray("\\ftnnar") << notes(2) << "1|2|";
    QTest::newRow("lower-case roman") << QByteArray("\\ftnnrlc") << notes(4) << "i|ii|iii|iv|";
    QTest::newRow("upper-case roman from 9") << QByteArray("\\ftnnruc\\ftnstart9") << notes(2) << "IX|X|";
    // Starting at 25 gives y and z, and 27 goes on with two letters.
    QTest::newRow("lower-case letters past z") << QByteArray("\\ftnnalc\\ftnstart25") << notes(3) << "y|z|aa|";
    QTest::newRow("upper-case letters") << QByteArray("\\ftnnauc") << notes(2) << "A|B|";
    // The four marks repeat, doubled in the second turn and tripled in the third: number 5 is the
    // first mark twice, number 9 the first mark three times.
    QTest::newRow("chicago") << QByteArray("\\ftnnchi") << notes(9) << text("*|†|‡|§|**|††|‡‡|§§|***|");
    // Without any setting endnotes are in lower-case roman, while footnotes are in figures.
    QTest::newRow("endnotes in lower-case roman") << QByteArray() << notes(3, true) << "i|ii|iii|";
    // The order is one footnote, two endnotes, one footnote. The last is footnote 2 although three
    // references came before it.
    QTest::newRow("endnotes counted apart")
        << QByteArray("\\aftnnar") << notes(1) + notes(2, true) + notes(1) << "1|1|2|2|";
    QTest::newRow("endnotes in letters from 3") << QByteArray("\\aftnnauc\\aftnstart3") << notes(2, true) << "C|D|";
    QTest::newRow("endnotes chicago") << QByteArray("\\aftnnchi") << notes(2, true) << text("*|†|");
    // The \aftn words concern endnotes; the footnotes here keep their figures and their start at
    // 1.
    QTest::newRow("endnote words leave footnotes") << QByteArray("\\aftnnalc\\aftnstart4") << notes(2) << "1|2|";
    // The circled signs end at 20, and beyond that plain figures are used.
    QTest::newRow("circled, then figures") << QByteArray("\\ftnncnum\\ftnstart19") << notes(3) << text("⑲|⑳|21|");
    // Digit by digit, so 10 is the sign for one and the zero. The next row counts in words and has
    // a sign of its own for ten.
    QTest::newRow("ideographic digits") << QByteArray("\\ftnndbnum\\ftnstart10") << notes(2) << text("一〇|一一|");
    QTest::newRow("ideographic counting") << QByteArray("\\ftnndbnumd\\ftnstart10") << notes(2) << text("十|十一|");
    QTest::newRow("ideographic hundreds") << QByteArray("\\ftnndbnumd\\ftnstart99") << notes(2) << text("九十九|百|");
    QTest::newRow("ideographic legal") << QByteArray("\\ftnndbnumt\\ftnstart10") << notes(2) << text("壱拾|壱拾壱|");
    QTest::newRow("ideographic, ten thousands") << QByteArray("\\ftnndbnumk\\ftnstart12") << notes(1) << text("一二|");
    QTest::newRow("full-width figures") << QByteArray("\\ftnndbar\\ftnstart12") << notes(1) << text("１２|");
    // There are 14 syllables, and number 15 begins again with the first.
    QTest::newRow("ganada, again after 14") << QByteArray("\\ftnnganada\\ftnstart14") << notes(2) << text("하|가|");
    QTest::newRow("chosung") << QByteArray("\\ftnnchosung") << notes(2) << text("ㄱ|ㄴ|");
    QTest::newRow("figures with a full stop") << QByteArray("\\ftnngbnum") << notes(1) << text("⒈|");
    QTest::newRow("figures in parentheses") << QByteArray("\\ftnngbnumd") << notes(1) << text("⑴|");
    QTest::newRow("circled figures") << QByteArray("\\ftnngbnuml") << notes(1) << text("①|");
    // This series ends at 10, so number 11 falls back to figures.
    QTest::newRow("ideographs in parentheses") << QByteArray("\\ftnngbnumk\\ftnstart10") << notes(2) << text("㈩|11|");
    QTest::newRow("heavenly stems") << QByteArray("\\ftnnzodiac\\ftnstart10") << notes(2) << text("癸|甲|");
    QTest::newRow("earthly branches") << QByteArray("\\ftnnzodiacd\\ftnstart12") << notes(2) << text("亥|子|");
    // Combines ten stems with twelve branches. Number 11 takes stem (11 - 1) % 10 = 0, the first,
    // and branch (11 - 1) % 12 = 10, the eleventh.
    QTest::newRow("sexagenary cycle") << QByteArray("\\ftnnzodiacl\\ftnstart11") << notes(1) << text("甲戌|");
    // Sections: their own format and start over the document's, until \sectd.
    QTest::newRow("section's format") << QByteArray("\\ftnnalc")
                                      << "\\sectd\\sftnnruc " + notes(2) + "\\sect\\sectd " + notes(1) << "I|II|\r\nc|";
    // A section break alone leaves the count running.
    QTest::newRow("continuous across sections")
        << QByteArray() << "\\sectd " + notes(2) + "\\sect\\sectd " + notes(2) << "1|2|\r\n3|4|";
    QTest::newRow("restart at each section")
        << QByteArray("\\ftnrestart") << "\\sectd " + notes(2) + "\\sect\\sectd " + notes(2) << "1|2|\r\n1|2|";
    QTest::newRow("one section restarts")
        << QByteArray()
        << "\\sectd " + notes(1) + "\\sect\\sectd\\sftnrestart\\sftnstart5 " + notes(1) + "\\sect\\sectd " + notes(1)
        << "1|\r\n5|\r\n6|";
    QTest::newRow("restart on each page goes on")
        << QByteArray("\\ftnrstpg") << "\\sectd " + notes(1) + "\\sect\\sectd " + notes(1) << "1|\r\n2|";
    // The endnotes have their own restart word, which works like the footnotes' one.
    QTest::newRow("endnotes restart at each section")
        << QByteArray("\\aftnnar\\aftnrestart") << "\\sectd " + notes(2, true) + "\\sect\\sectd " + notes(1, true)
        << "1|2|\r\n1|";
    QTest::newRow("section endnotes") << QByteArray()
                                      << "\\sectd\\saftnnchi\\saftnrestart " + notes(1, true)
                                             + "\\sect\\sectd\\saftnrestart " + notes(1, true)
                                      << text("*|\r\ni|");
    // The reference's place and shape.
    QTest::newRow("reference without its note")
        << QByteArray("\\ftnnrlc") << QByteArray("a{\\super\\chftn} b") << "ai b";
    // Nothing follows the reference that could say whether it is a footnote or an endnote. At the
    // end of the document it still has to be shown, numbered as a footnote.
    QTest::newRow("reference at the end") << QByteArray("\\ftnnrlc") << QByteArray("a{\\super\\chftn}") << "ai";
    // \ftnalt makes the note an endnote, and its label is therefore i and not 1. The note is found
    // inside the reference's own group as well as after it.
    QTest::newRow("note inside the reference's group")
        << QByteArray() << QByteArray("a{\\cs15\\super\\chftn {\\footnote\\ftnalt z}}b") << "aib";
    QTest::newRow("a note in a field's instruction is no part of it")
        << QByteArray() << QByteArray("{\\field{\\*\\fldinst SYMBOL 74 \\\\f Wingdings{\\footnote x}}}")
        << QString::fromUtf16(u"\u263A");
    // The hidden reference is neither shown nor counted, since the visible one after it is number
    // 1.
    QTest::newRow("hidden reference") << QByteArray() << "a{\\v\\chftn}{\\footnote x}b" + notes(1) << "ab1|";
}

void TestRtfReader::noteNumbers()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The line end after the settings closes their last control word and is no text itself, so it
    // cannot show up in the result.
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + settings + "\n" + body + "}";
    const RtfReader::Result result = RtfReader::read(rtf);
    QCOMPARE(result.document.plainText(), expected);
}

void TestRtfReader::symbolFonts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // f1 Symbol, f2 Wingdings, f3 OpenSymbol, f4 Wingdings without the symbol set.
    QTest::newRow("Symbol bullet byte") << QByteArray("\\f1 \\'b7") << QString::fromUtf16(u"\u2022");
    // -3913 + 65536 is 0xF0B7. Its low byte is the b7 of the row above, so both spellings must
    // give the same bullet.
    QTest::newRow("Symbol bullet private use") << QByteArray("\\f1 \\u-3913?") << QString::fromUtf16(u"\u2022");
    QTest::newRow("Symbol Greek") << QByteArray("\\f1 abg") << QString::fromUtf16(u"\u03B1\u03B2\u03B3");
    QTest::newRow("Symbol sign in the Latin-1 range") << QByteArray("\\f1 \\'d3\\'b0") << QString::fromUtf16(u"\u00A9\u00B0");
    QTest::newRow("Wingdings smiley") << QByteArray("\\f2 J") << QString::fromUtf16(u"\u263A");
    QTest::newRow("Wingdings square bullet") << QByteArray("\\f2 \\'a7") << QString::fromUtf16(u"\u25AA");
    // -3844 is 0xF0FC, the private-use form of the Wingdings code fc.
    QTest::newRow("Wingdings check mark") << QByteArray("\\f2 \\u-3844?") << QString::fromUtf16(u"\u2713");
    // One byte becomes a character that takes two UTF-16 units, so the text grows by a unit.
    QTest::newRow("Wingdings beyond the BMP") << QByteArray("\\f2 !") << QString::fromUtf16(u"\U0001F589");
    // Font 4 is declared with charset 0; the name is enough to choose the symbol table.
    QTest::newRow("Wingdings by name alone") << QByteArray("\\f4 J") << QString::fromUtf16(u"\u263A");
    QTest::newRow("OpenSymbol bytes") << QByteArray("\\f3 \\'95\\'96") << QString::fromUtf16(u"\u2022\u2013");
    // 9642 is U+25AA, a real Unicode character and not a private-use one, so the font does not
    // change it. The escaped byte behind it is the fallback.
    QTest::newRow("OpenSymbol Unicode stays") << QByteArray("\\f3 \\u9642\\'3f") << QString::fromUtf16(u"\u25AA");
    QTest::newRow("other fonts keep private use") << QByteArray("\\f0 \\u-3913?") << QString::fromUtf16(u"\uF0B7");
}

void TestRtfReader::symbolListLabels()
{
    // Bullets in Symbol and Wingdings, as list text without a font, from
    // the list table, and old-style numbering.
    QFile f(QFINDTESTDATA("fuzz_corpus/symbol-list-labels.rtf"));
    // The file belongs to the fuzzer's seeds, so whatIsReadReadsBackTheSame reads it too.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(plainOf(f.readAll()), QString::fromUtf16(u"\u2022\tfirst\r\n\u25AA\tsecond\r\n\u2022\tthird\r\n"
                                                      u"\u2022\told style\r\nplain\r\n"));
}

void TestRtfReader::symbolFonts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    // The x and the y stand outside the group that switches the font. They show that the symbol
    // conversion begins and ends with that group.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}"
                           "{\\f3\\fcharset2 OpenSymbol;}{\\f4\\fcharset0 Wingdings;}}x{" + text + "}y}";
    const RtfDocument doc = RtfReader::read(rtf).document;
    QCOMPARE(doc.plainText(), "x" + expected + "y");
    // Saved and read again, the characters stay: they are no longer in the
    // symbol font, which would recode them a second time.
    QCOMPARE(plainOf(RtfWriter::write(doc)), "x" + expected + "y");
}

// dropped is the value expected in droppedContent: true when the source holds something that the
// document has no place for.
void TestRtfReader::reportsContentNotKept_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("dropped");
    // Words that state the default, such as \ql and \li0, lose nothing and must not raise the
    // flag.
    QTest::newRow("characters only") << QByteArray("\\pard\\ql\\li0 {\\b\\i\\ul\\fs30\\cf1 a}\\par b\\line\\tab c") << false;
    QTest::newRow("list text") << QByteArray("{\\listtext 1.\\tab}item") << false;
    QTest::newRow("centred") << QByteArray("\\pard\\qc a") << true;
    QTest::newRow("justified") << QByteArray("\\pard\\qj a") << true;
    QTest::newRow("indent") << QByteArray("\\pard\\li720 a") << true;
    QTest::newRow("picture") << QByteArray("a{\\*\\shppict{\\pict\\pngblip 89504e47}}") << true;
    QTest::newRow("bare picture") << QByteArray("a{\\pict\\wmetafile8 0100}") << true;
    QTest::newRow("table") << QByteArray("\\trowd\\cellx1000\\intbl a\\cell\\row") << true;
    QTest::newRow("object") << QByteArray("{\\object\\objemb{\\*\\objdata 01}{\\result r}}") << true;
    QTest::newRow("header") << QByteArray("{\\header h}a") << true;
    QTest::newRow("footnote") << QByteArray("a{\\footnote n}") << true;
    QTest::newRow("hidden text") << QByteArray("a{\\v b}") << true;
    // \v0 switches hiding off, so the word alone is no sign of lost text.
    QTest::newRow("hidden switched off") << QByteArray("a\\v0 b") << false;
    QTest::newRow("highlight") << QByteArray("{\\highlight7 a}") << true;
    QTest::newRow("superscript") << QByteArray("a{\\super 2}") << true;
    // The words in a style sheet describe styles and not this text, so what is skipped with the
    // table does not count.
    QTest::newRow("alignment in a skipped style") << QByteArray("{\\stylesheet{\\qc\\li720 Title;}}a") << false;
}

void TestRtfReader::reportsContentNotKept()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, dropped);
    // The colour table gives \cf1 in the first row a real entry to refer to.
    const RtfReader::Result result = RtfReader::read("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}" + body + "}");
    QVERIFY(result.wasRtf);
    QCOMPARE(result.droppedContent, dropped);
    // Text that is no RTF has nothing to lose, so the flag stays off.
    QVERIFY(!RtfReader::read(QByteArray("plain text")).droppedContent);
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    const RtfReader::Result result = RtfReader::read(rtf);
    // Checked first, because input taken for plain text would come back with its control words as
    // text.
    QVERIFY(result.wasRtf);
    QCOMPARE(result.document.plainText(), expected);
}

void TestRtfReader::formatting()
{
    // One document in which each format is switched on around a word of its own, so that formatOf
    // can find it, and off again by a zero parameter, the end of a group or \plain.
    const RtfDocument doc = RtfReader::read(QByteArray(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
        "\\f0\\fs20 plain {\\b bold {\\i both}} after \\ul under\\ulnone  \\uldb dbl\\ul0  "
        "\\strike gone\\strike0  \\cf1 red\\cf0  \\cf2 blue\\plain  reset \\f1\\fs36 big\\par"
        "{\\b\\i\\ul\\strike\\cf1 all}\\plain\\i italic\\i0  up}")).document;

    QCOMPARE(doc.paragraphCount(), 2);
    const RtfCharFormat plain = formatOf(doc, "plain");
    QCOMPARE(plain.fontName, QString("Arial"));
    QCOMPARE(plain.halfPoints, 20);
    // Nothing is set before this word but font and size, so it also shows that no later format
    // reaches back.
    QVERIFY(!plain.bold && !plain.italic && !plain.underline && !plain.strikethrough && !plain.color);
    QVERIFY(formatOf(doc, "bold").bold);
    QVERIFY(!formatOf(doc, "bold").italic);
    QVERIFY(formatOf(doc, "both").bold && formatOf(doc, "both").italic);
    QVERIFY(!formatOf(doc, "after").bold); // the group ended
    QVERIFY(formatOf(doc, "under").underline);
    QVERIFY(formatOf(doc, "dbl").underline);
    QVERIFY(formatOf(doc, "gone").strikethrough);
    QCOMPARE(formatOf(doc, "red").color, std::optional<std::uint32_t>(0xFF0000));
    // Entry 2 has red 0, green 128 and blue 255, packed as 0xRRGGBB.
    QCOMPARE(formatOf(doc, "blue").color, std::optional<std::uint32_t>(0x0080FF));
    const RtfCharFormat reset = formatOf(doc, "reset");
    QVERIFY(!reset.color);
    // Sizes are in half points. \plain leaves the \fs20 from the start and returns to 24, which is
    // 12 point.
    QCOMPARE(reset.halfPoints, 24);
    QCOMPARE(reset.fontName, QString("Arial")); // \plain returns to \deff0
    QCOMPARE(formatOf(doc, "big").fontName, QString("Times New Roman"));
    QCOMPARE(formatOf(doc, "big").halfPoints, 36);
    // The second paragraph begins with a group that switches everything on. Index 0 of paragraph 1
    // is its first character.
    const RtfCharFormat all = formatAt(doc, 1, 0);
    QVERIFY(all.bold && all.italic && all.underline && all.strikethrough);
    QCOMPARE(all.color, std::optional<std::uint32_t>(0xFF0000));
    QVERIFY(formatOf(doc, "italic").italic);
    QVERIFY(!formatOf(doc, "up").italic);

    // A note's reference is shown after its note has been read, in the
    // format it had, not the note's nor the text's after it.
    const RtfDocument notes = RtfReader::read(QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}x{"
                                                         "\\b\\cf1\\chftn}{\\footnote\\ftnalt\\pard\\plain\\i n} y}"))
                                  .document;
    // \ftnalt makes it an endnote, labelled i by default. The positions used below are x at 0, i
    // at 1, the blank at 2 and y at 3.
    QCOMPARE(notes.plainText(), QString("xi y"));
    const RtfCharFormat reference = formatAt(notes, 0, 1);
    QVERIFY(reference.bold && !reference.italic);
    QCOMPARE(reference.color, std::optional<std::uint32_t>(0xFF0000));
    QVERIFY(!formatAt(notes, 0, 3).bold);
}

void TestRtfReader::fontTableAndColors()
{
    // Entries without their own groups, alternative names, an escaped
    // semicolon and a Unicode name; an automatic first colour.
    const RtfDocument doc = RtfReader::read(QByteArray(
        "{\\rtf1{\\fonttbl\\f0\\fnil Courier New;\\f1\\fnil{\\*\\panose 0102}Odd\\'3bName{\\*\\falt Other};"
        "{\\f2\\fnil\\fcharset0 \\u1052?\\u1057? Sans;}}"
        "{\\colortbl;\\red0\\green0\\blue0;}"
        "\\f0 one\\f1 two\\f2 three\\f9 four\\cf1 black\\cf7 none}")).document;
    // The entry has no braces of its own, so the semicolon is what separates it from the next one.
    QCOMPARE(formatOf(doc, "one").fontName, QString("Courier New"));
    // \'3b is a semicolon that belongs to the name and does not end it. The nested \panose and
    // \falt groups add nothing to the name.
    QCOMPARE(formatOf(doc, "two").fontName, QString("Odd;Name"));
    QCOMPARE(formatOf(doc, "three").fontName, QString::fromUtf16(u"\u041C\u0421 Sans"));
    QCOMPARE(formatOf(doc, "four").fontName, QString()); // unknown font number
    // Black from the table is a colour that was set, so the optional holds 0. That is different
    // from no colour, as in the check below.
    QCOMPARE(formatOf(doc, "black").color, std::optional<std::uint32_t>(0x000000));
    QVERIFY(!formatOf(doc, "none").color); // beyond the table: automatic
    // Nothing of the font and colour tables may appear in the text.
    QCOMPARE(doc.plainText(), QString("onetwothreefourblacknone"));

    // Blanks and stray text between entries name no font.
    const RtfDocument spaced = RtfReader::read(QByteArray(
        "{\\rtf1{\\fonttbl {\\f0 Arial;} {\\f1 Times;} stray;}\\f0 a\\f1 b}")).document;
    QCOMPARE(formatOf(spaced, "a").fontName, QString("Arial"));
    QCOMPARE(formatOf(spaced, "b").fontName, QString("Times"));

    // A name in a double-byte code page, given by the entry's charset.
    const RtfDocument cjk = RtfReader::read(QByteArray(
        "{\\rtf1{\\fonttbl{\\f1\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}\\f1 x}")).document;
    // The name's bytes are decoded by the entry's charset 128, two to a character apart from the
    // blank.
    QCOMPARE(formatOf(cjk, "x").fontName, QString::fromUtf16(u"\uFF2D\uFF33 \u660E\u671D"));
}

void TestRtfReader::producerStyles_data()
{
    // One whole document in a producer's manner, the texts of its paragraphs, and one bold word
    // with the font it must have.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("boldWord");
    QTest::addColumn<QString>("boldFont");

    // As a word processor of the large-office kind writes it: many tables and
    // ignorable destinations, revision ids, list text, fields with styles.
    QTest::newRow("office word processor") << QByteArray(
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505\\deflang1033\\deflangfe2052"
        "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f1\\fbidi \\fnil\\fcharset128\\fprq2{\\*\\panose 02020609040205080304}\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9{\\*\\falt MS Mincho};}"
        "{\\f3\\fbidi \\froman\\fcharset2\\fprq2 Symbol;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
        "{\\*\\defchp \\f31506\\fs22 }{\\*\\defpap \\ql \\li0\\ri0\\sa160\\sl259\\slmult1 }"
        "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
        "\\rtlch\\fcs1 \\af0\\afs22\\alang1025 \\ltrch\\fcs0 \\f0\\fs22\\lang1033\\langfe2052\\cgrid\\langnp1033\\langfenp2052 \\snext0 \\sqformat \\spriority0 Normal;}"
        "{\\*\\cs10 \\additive \\ssemihidden \\sunhideused \\spriority1 Default Paragraph Font;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f3}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "{\\*\\rsidtbl \\rsid1\\rsid2}{\\mmathPr\\mmathFont34\\mbrkBin0}"
        "{\\info{\\author Someone}{\\operator Someone}{\\creatim\\yr2024\\mo1\\dy2}{\\version1}{\\nofpages1}}"
        "{\\*\\xmlnstbl {\\xmlns1 http://schemas.example/office}}"
        "\\paperw12240\\paperh15840\\margl1440\\margr1440 \\sectd \\ltrsect\\linex0\\sectdefaultcl\\sftnbj "
        "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang {\\pntxta .}}"
        "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
        "\\rtlch\\fcs1 \\af0\\afs22\\alang1025 \\ltrch\\fcs0 \\f0\\fs22\\lang1033\\langfe2052\\cgrid\\langnp1033\\langfenp2052 "
        "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 Hello }{\\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b\\insrsid2 World}"
        "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 , see }"
        "{\\field\\fldedit{\\*\\fldinst {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1  HYPERLINK \"http://example.invalid/\" }}"
        "{\\fldrslt {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\cs15\\ul\\cf2\\insrsid1 the site}}}\\sectd \\ltrsect"
        "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 .\\par }"
        "{\\listtext\\pard\\plain\\ltrpar \\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f3\\insrsid1 \\loch\\af3\\hich\\af3\\dbch\\af0 \\'b7\\tab}"
        "\\ls1\\pnrnot0 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f1\\insrsid1 \\'93\\'fa\\'96\\'7b {\\uc2\\u-3913\\'81\\'40}\\'81\\'40}{\\*\\bkmkstart mark}{\\*\\bkmkend mark}\\par }"
        "{\\*\\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6c}"
        "{\\*\\colorschememapping 3c3f786d6c2076657273696f6e3d22312e30}"
        "{\\*\\latentstyles\\lsdstimax376\\lsdlockeddef0{\\lsdlockedexcept \\lsdqformat1 \\lsdpriority0 Normal;}}"
        "{\\*\\datastore 0105000002000000180000004d73786d6c322e534158584d4c5265616465722e362e3000}}")
        << QStringList{"Hello World, see the site.", QString::fromUtf16(u"\u2022\t\u65E5\u672C \uF0B7\u3000"), QString()}
        << "World" << "Times New Roman";

    // As a small system editor writes it.
    QTest::newRow("small editor") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
        "{\\f1\\fnil\\fcharset204 Calibri;}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Line one \\b bold\\b0  text\\par\r\n"
        "\\f1\\lang1049 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0\\lang9\\par\r\n}\r\n\0")
        << QStringList{"Line one bold text", QString::fromUtf16(u"\u041F\u0440\u0438\u0432\u0435\u0442"), QString()}
        << "bold" << "Calibri";
}

void TestRtfReader::producerStyles()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, boldWord);
    QFETCH(QString, boldFont);
    const RtfDocument doc = RtfReader::read(rtf).document;
    // Compared paragraph by paragraph. The last one is empty in both rows, because the text ends
    // with \par.
    QStringList texts;
    for (const RtfParagraph &p : doc.toParagraphs())
        texts << p.plainText();
    QCOMPARE(texts, paragraphs);
    const RtfCharFormat bold = formatOf(doc, boldWord);
    QVERIFY(bold.bold);
    QCOMPARE(bold.fontName, boldFont);
    // Both documents set \fs22 before the bold word, which is 11 point.
    QCOMPARE(bold.halfPoints, 22);
    // The first four letters of the first paragraph come before the bold word and must not be
    // bold.
    QVERIFY(!formatOf(doc, paragraphs.first().left(4)).bold);
}

void TestRtfReader::damagedInputEndsCleanly_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The end of the data closes whatever is open, and the text so far is kept.
    QTest::newRow("truncated in text") << QByteArray("{\\rtf1 hello wor") << "hello wor";
    // A control word that is cut off is dropped and does not turn into text.
    QTest::newRow("truncated in a word") << QByteArray("{\\rtf1 hello\\pa") << "hello";
    QTest::newRow("truncated after backslash") << QByteArray("{\\rtf1 hello\\") << "hello";
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'e") << "a";
    // Without hex digits the escape itself is dropped, while the two letters are read as text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    // The unfinished entry is still part of the table, so nothing of it is shown.
    QTest::newRow("truncated in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1{\\b{\\i deep text") << "deep text";
    // The first brace closes the document, and what comes behind it is not read as text.
    QTest::newRow("extra closing brace ends the document") << QByteArray("{\\rtf1 a}}} b") << "a";
    // The length is passed explicitly because the literal contains a NUL, where QByteArray would
    // otherwise end: 9 bytes of RTF, 3 of junk and 4 letters make 16.
    QTest::newRow("junk after the document") << QByteArray("{\\rtf1 a}\x00\xFF\xFE" "junk", 16) << "a";
    QTest::newRow("nul and control bytes") << QByteArray("{\\rtf1 a\x00\x01\x02\x1B b}", 15) << "a b";
    QTest::newRow("huge parameters") << QByteArray("{\\rtf1\\fs-9999999999 a\\u9999999999 ?b\\cf2147483647 c{\\uc9999999999 \\u233 xyz}}")
                                     << QString::fromUtf16(u"a\uFFFDbc\u00E9");
    // The announced length is cut to what is there, which takes the rest of the input.
    QTest::newRow("bin longer than the file") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << "a";
    // A negative length skips nothing; the blank is the delimiter and the b is text.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
}

void TestRtfReader::damagedInputEndsCleanly()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    const RtfReader::Result result = RtfReader::read(rtf);
    // Also for input without any text, as in the row cut off in the font table, there is one
    // paragraph.
    QVERIFY(result.document.paragraphCount() > 0);
    QCOMPARE(result.document.plainText(), expected);
}

void TestRtfReader::deepNestingIsLimited()
{
    // Far deeper than any real file: groups beyond the limit keep no state
    // of their own, but their text is read, and what they change ends with
    // them.
    const int depth = 200000;
    QByteArray rtf = "{\\rtf1 before";
    rtf += QByteArray(depth, '{');
    // All of this lies beyond the limit: a format, a destination to skip and hidden text, each in
    // a further group that has no stored state to return to.
    rtf += "deep{\\b bold}{\\*\\unknown gone}{\\v hidden} kept";
    rtf += QByteArray(depth, '}');
    rtf += " after}";
    const RtfDocument doc = RtfReader::read(rtf).document;
    // The skipped and the hidden group are gone and " kept" is back, so both effects ended with
    // their braces. " after" shows that all 200000 groups were counted back correctly.
    QCOMPARE(doc.plainText(), QString("beforedeepbold kept after"));
    QVERIFY(formatOf(doc, "bold").bold);
    QVERIFY(!formatOf(doc, " after").bold);

    // Just inside the limit everything is kept.
    QByteArray within = "{\\rtf1 ";
    // The document's own group is one level, so this reaches exactly MaxGroupDepth and not one
    // more.
    within += QByteArray(RtfReader::MaxGroupDepth - 1, '{');
    within += "kept";
    within += QByteArray(RtfReader::MaxGroupDepth - 1, '}');
    within += "}";
    QCOMPARE(plainOf(within), QString("kept"));

    // Unclosed deep groups at the end of a file.
    QCOMPARE(plainOf("{\\rtf1 x" + QByteArray(depth, '{') + "y"), QString("xy"));
}

void TestRtfReader::binSkipsItsBytes()
{
    // The data of \bin may hold braces and backslashes; none of them count.
    QByteArray rtf("{\\rtf1 a{\\*\\blob\\bin6 }}\\{{x}b\\bin1 }c}");
    // The six bytes after the delimiter are two closing braces, a backslash, two opening braces
    // and an x. The brace behind them is the real one that closes the group. Later, \bin1 takes a
    // single brace as data.
    QCOMPARE(plainOf(rtf), QString("abc"));
    QByteArray inText("{\\rtf1 a\\bin3 {{{b}");
    // The braces are skipped in ordinary text too. Had one of them counted, the final brace would
    // not close the document.
    QCOMPARE(plainOf(inText), QString("ab"));
    // As the fallback of \u it counts one.
    QCOMPARE(plainOf("{\\rtf1 \\u233\\bin2 ??c}"), QString::fromUtf16(u"\u00E9c"));
}

void TestRtfReader::notRtfIsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The line ends \r\n, \n and \r each make one paragraph break, and the pair does not make two.
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\r\nline 2\nline 3\rend") << QString::fromUtf16(u"caf\u00E9\r\nline 2\r\nline 3\r\nend");
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBFok") << "ok";
    // These bytes are not valid UTF-8, so the text is read as Windows-1252, where 80 is the euro
    // sign.
    QTest::newRow("latin bytes as 1252") << QByteArray("caf\xE9 \x80") << QString::fromUtf16(u"caf\u00E9 \u20AC");
    // After the byte order mark comes D83D, a high half, and then an ordinary a. The half is
    // replaced and the a is kept.
    QTest::newRow("utf-16be with half a pair") << QByteArray("\xFE\xFF\xD8\x3D\x00\x61", 6) << QString::fromUtf16(u"\uFFFDa");
    // The low byte comes first: 61 00 is a and 14 04 is U+0414. The length is given because of the
    // NUL.
    QTest::newRow("utf-16le with bom") << QByteArray("\xFF\xFE" "a\0\x14\x04", 6) << QString::fromUtf16(u"a\u0414");
    // The signature has to match; something similar stays as text, braces and backslash included.
    QTest::newRow("rtf-like but not") << QByteArray("{\\rtx1 a}") << "{\\rtx1 a}";
    QTest::newRow("empty") << QByteArray() << QString();
    // Control bytes are dropped, the rest read as Windows-1252.
    QTest::newRow("binary junk") << QByteArray("\x00\x01\xFF{}\\", 6) << QString::fromUtf16(u"\u00FF{}\\");
}

void TestRtfReader::notRtfIsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const RtfReader::Result result = RtfReader::read(bytes);
    // The flag tells callers which way the bytes were read, so it is checked with the text.
    QVERIFY(!result.wasRtf);
    QCOMPARE(result.document.plainText(), expected);
    // A leading BOM or blanks before the signature still make RTF.
    QVERIFY(RtfReader::read(QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}")).wasRtf);
}

void TestRtfReader::streamsFromDevice()
{
    // Text that spans many read pieces, with a hex pair cut across a piece
    // boundary, reads the same from a device as from memory.
    QByteArray rtf = "{\\rtf1\\ansicpg1251 ";
    QString expected;
    for (int i = 0; i < 300000; ++i) {
        // Each round adds 11 bytes. Unless a read piece is a multiple of 11 bytes long, the cut
        // falls on another place of the pattern from piece to piece.
        rtf += "ab\\'e4\\par ";
        expected += QString::fromUtf16(u"ab\u0434\r\n");
    }
    rtf += "}";
    // The buffer works on rtf itself and does not copy it, so the array must stay unchanged while
    // it is read.
    QBuffer buffer(&rtf);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const RtfReader::Result result = RtfReader::read(&buffer);
    QVERIFY(result.wasRtf);
    // One paragraph for each of the 300000 \par words and the empty one after the last.
    QCOMPARE(result.document.paragraphCount(), 300001);
    QCOMPARE(result.document.plainText(), expected);
}

// Checks the bytes the writer produces, without our reader, so that a change in the output format
// shows up here even if the reader would accept it.
void TestRtfReader::writerOutput()
{
    RtfDocument doc;
    RtfCharFormat bold;
    bold.bold = true;
    bold.fontName = "Courier New";
    bold.halfPoints = 17;
    RtfCharFormat red;
    red.color = 0xFF0000;
    red.italic = red.underline = red.strikethrough = true;
    doc.append("Bold", bold);
    doc.append(" red", red);
    doc.newParagraph();
    doc.append("second", {});

    const QByteArray out = RtfWriter::write(doc, "Arial");
    QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    // The default font is always number 0, and the fonts that runs name follow it. The red run has
    // no font name and uses \f0 below.
    QVERIFY(out.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Courier New;}}"));
    // The empty first entry is the automatic colour, which makes red number 1.
    QVERIFY(out.contains("{\\colortbl;\\red255\\green0\\blue0;}"));
    QVERIFY(out.contains("{\\f1\\fs17\\b Bold}"));
    // Two blanks follow \cf1: the first is its delimiter, the second belongs to the text " red". A
    // size that was not set is written as 24.
    QVERIFY(out.contains("{\\f0\\fs24\\i\\ul\\strike\\cf1  red}"));
    QCOMPARE(out.count("\\par\n"), 1); // between the two paragraphs only
    QVERIFY(out.trimmed().endsWith('}'));
    // The texts hold no braces, so counting all of them shows that each group is closed.
    QCOMPARE(out.count('{'), out.count('}'));
}

void TestRtfReader::writerEscapes_data()
{
    // expected is a fragment that must occur in the output, not the whole output.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("specials") << QString("a\\b{c}d") << QByteArray("a\\\\b\\{c\\}d");
    QTest::newRow("latin") << QString::fromUtf16(u"caf\u00E9") << QByteArray("caf\\u233?");
    QTest::newRow("signed 16-bit") << QString::fromUtf16(u"\uF061") << QByteArray("\\u-3999?");
    QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("tab then letter") << QString("a\tb") << QByteArray("a\\tab b");
    // The first blank ends the control word and would be swallowed by a reader. The second is the
    // one from the text.
    QTest::newRow("tab then space") << QString("a\t b") << QByteArray("a\\tab  b");
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\line b");
    // Control characters (a pasted file may hold them) are not written.
    QTest::newRow("control character") << QString::fromUtf16(u"a\u0001b\u001F")  << QByteArray(" ab}");
}

void TestRtfReader::writerEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const QByteArray out = RtfWriter::write(RtfDocument::fromPlainText(text));
    QVERIFY2(out.contains(expected), out.constData());
    for (char c : out)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    // Turns the input into what should come back: a line separator is written as \line and appears
    // in plain text as "\r\n", and the control characters that the writer omits are taken out.
    text.replace(QChar(0x2028), "\r\n");
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; });
    QCOMPARE(plainOf(out), text);
}

void TestRtfReader::roundTrip_data()
{
    // Breaks are written as "\r\n", the form plainText() gives, so that the text can be compared
    // directly.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("file list") << QString("a.txt\r\nc.txt\r\n");
    QTest::newRow("empty paragraphs") << QString("\r\n\r\nx\r\n\r\n");
    QTest::newRow("non-ascii") << QString::fromUtf16(u"\u00E9 \u00DF \u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600 \u65E5\u672C");
    // Text that looks like RTF has to be escaped on the way out, or it would be read as control
    // words.
    QTest::newRow("rtf syntax as text") << QString("{\\rtf1 \\par}\\'e9;");
    // A leading blank stands right after the run's control words and must not be taken for their
    // delimiter.
    QTest::newRow("leading and double spaces") << QString("  two  spaces \t tab");
}

void TestRtfReader::roundTrip()
{
    QFETCH(QString, text);
    // Each field has a value other than the default, so that a format lost on the way is noticed.
    RtfCharFormat format;
    format.fontName = "DejaVu Sans";
    format.bold = true;
    format.color = 0x123456;
    const RtfDocument doc = RtfDocument::fromPlainText(text, format);
    const RtfDocument back = RtfReader::read(RtfWriter::write(doc)).document;
    QCOMPARE(back.plainText(), text);
    // Compares formats and breaks as well, which the line above cannot see.
    QCOMPARE(back, doc);
}

namespace {

// As the fuzzer compares: runs without a font name are written with the
// default font, and equal neighbours merge.
RtfDocument normalized(const RtfDocument &doc)
{
    // Built anew through append(), which joins neighbours of equal format. A run "a" without a
    // font next to a run "b" in Arial becomes one run "ab", as it does after writing and reading.
    RtfDocument out;
    const QList<RtfParagraph> paragraphs = doc.toParagraphs();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // A new document already has its first paragraph, so n paragraphs need n - 1 breaks.
        if (i > 0)
            out.newParagraph();
        for (const RtfRun &run : paragraphs.at(i).runs) {
            RtfCharFormat f = run.format;
            // This has to be the font that RtfWriter::write uses when it is given none, or
            // documents with unnamed fonts would never compare equal.
            if (f.fontName.isEmpty())
                f.fontName = QStringLiteral("Arial");
            out.append(run.text, f);
        }
    }
    return out;
}

QString fontOfFirstRun(const RtfDocument &doc)
{
    // value(0) gives a default run when the paragraph has none, so the result is then an empty
    // name.
    return doc.paragraph(0).runs.value(0).format.fontName;
}

} // namespace

void TestRtfReader::fontNamesReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // One character, but two UTF-16 units. The lengths below count units.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("beyond the BMP") << "Noto " + emoji + " Sans" << "Noto " + emoji + " Sans";
    QTest::newRow("at the cap") << QString(1000, 'n') << QString(1000, 'n');
    QTest::newRow("over the cap") << QString(1200, 'n') << QString(1000, 'n');
    // 999 letters and the pair make 1001 units, one too many. Keeping half of the pair would leave
    // a broken character, so both halves go and 999 remain.
    QTest::newRow("pair across the cap") << QString(999, 'n') + emoji << QString(999, 'n');
    // 998 and 2 fill the cap of 1000 exactly; the pair stays whole and the x behind it is cut.
    QTest::newRow("pair within the cap") << QString(998, 'n') + emoji + "x" << QString(998, 'n') + emoji;
    // Semicolon, braces and backslash have a meaning inside a font table, so the writer must
    // escape them there too.
    QTest::newRow("semicolon and braces") << QString("A;B{C}\\D") << QString("A;B{C}\\D");
}

void TestRtfReader::fontNamesReadBack()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    RtfCharFormat format;
    format.fontName = name;
    const RtfDocument doc = RtfDocument::fromPlainText("text", format);
    const RtfDocument back = RtfReader::read(RtfWriter::write(doc)).document;
    QCOMPARE(fontOfFirstRun(back), expected);
    // And once more: what was read comes back unchanged.
    QCOMPARE(fontOfFirstRun(RtfReader::read(RtfWriter::write(back)).document), expected);
}

void TestRtfReader::whatIsReadReadsBackTheSame_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // head and tail put the tested text in the place of a font name, in a document whose only text
    // uses that font.
    const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0 ";
    const QByteArray tail = ";}}\\f0 text}";
    QTest::newRow("surrogate pair in a name") << head + "A\\u-10179?\\u-8704?B" + tail;
    // A letter stands between the halves, so they form no pair. Whatever the reader makes of them
    // must be something the writer can express.
    QTest::newRow("lone halves in a name") << head + "A\\u-10179?B\\u-8704?" + tail;
    // The accented letter is the thousandth unit, and the long piece behind it is cut off
    // completely.
    QTest::newRow("a long piece past the cap") << head + QByteArray(999, 'a') + "\\u233?" + QByteArray(1500, 'b') + tail;
    // The letters alone exceed the cap, so the escaped byte arrives when the name is already full.
    QTest::newRow("escaped bytes past the cap") << head + QByteArray(600, 'a') + QByteArray(600, 'b') + "\\'e9" + tail;
    QTest::newRow("pair cut by the cap") << head + QByteArray(999, 'a') + "\\u-10179?\\u-8704?" + tail;
    // The cut falls right after a blank. A name that ends in a blank could lose it at the next
    // reading, so both readings have to agree on the outcome.
    QTest::newRow("blank at the cap") << head + QByteArray(999, 'a') + "  z" + tail;
    // The fuzzer's own seeds.
    const QString corpus = QFINDTESTDATA("fuzz_corpus");
    // A corpus that is not found fails here; without the check its rows would just not exist.
    QVERIFY(!corpus.isEmpty());
    // Sorted by name, so the rows come in the same order wherever the test runs.
    for (const QFileInfo &file : QDir(corpus).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable("corpus " + file.fileName())) << f.readAll();
    }
}

void TestRtfReader::whatIsReadReadsBackTheSame()
{
    QFETCH(QByteArray, rtf);
    const RtfDocument first = RtfReader::read(rtf).document;
    const QByteArray written = RtfWriter::write(first);
    const RtfReader::Result second = RtfReader::read(written);
    QVERIFY(second.wasRtf);
    // The documents are compared after normalizing, not the bytes: a run without a font comes back
    // with the default font's name.
    QCOMPARE(normalized(second.document), normalized(first));
    // The limit is checked on the first reading, where the names still come from foreign input and
    // not from our writer.
    for (const RtfParagraph &p : first.toParagraphs())
        for (const RtfRun &run : p.runs)
            QVERIFY(run.format.fontName.size() <= RtfReader::MaxFontNameLength);
}

void TestRtfReader::colourTableIsCapped()
{
    // A table of a million entries keeps the first ones only; a colour number
    // beyond them is the automatic colour.
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red1\\green2\\blue3;";
    // These entries follow the automatic one and the first colour, so they are numbers 2 and up,
    // all 0x090000.
    for (int i = 0; i < 1000000; ++i)
        rtf += "\\red9;";
    rtf += "}{\\cf1 a}{\\cf99999 b}{\\cf100000 c}{\\cf500000 d}}";
    const RtfDocument doc = RtfReader::read(rtf).document;
    const QList<RtfRun> runs = doc.paragraph(0).runs;
    // Colours 100000 and 500000 are both beyond what is kept and turn into the same automatic
    // colour. c and d then have equal formats and merge, which leaves three runs for four groups.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs.at(0).format.color, std::optional<std::uint32_t>(0x010203));
    QCOMPARE(runs.at(1).text, QString("b"));
    // 99999 is the last number that still has its entry, which fixes the cap at 100000 entries
    // with the automatic one included.
    QCOMPARE(runs.at(1).format.color, std::optional<std::uint32_t>(0x090000));
    QCOMPARE(runs.at(2).text, QString("cd"));
    QVERIFY(!runs.at(2).format.color.has_value());
}

void TestRtfReader::offsetsBeyondFourGigabytes()
{
    // The list keeps four bytes an entry and the high bits apart: offsets of
    // a text past 4 GiB (not allocated here) come back whole.
    const qsizetype giga = qsizetype(1) << 32;
    // In ascending order, with a duplicate at the start, values on both sides of the 4 GiB line,
    // and a step from 2 to 5 times 4 GiB that leaves some high parts without an entry.
    const QList<qsizetype> offsets{0, 0, 7, giga - 1, giga, giga + 5, 2 * giga + 3, 5 * giga};
    RtfOffsetList list;
    for (qsizetype offset : offsets)
        list.append(offset);
    QCOMPARE(list.size(), offsets.size());
    for (qsizetype i = 0; i < offsets.size(); ++i)
        QCOMPARE(list.at(i), offsets.at(i));
    // The result is an index, not an offset, and -1 says that no entry is small enough.
    QCOMPARE(list.lastAtOrBefore(-1), qsizetype(-1));
    // Offset 0 is there twice, and the later of the equal entries is the answer.
    QCOMPARE(list.lastAtOrBefore(0), qsizetype(1));
    QCOMPARE(list.lastAtOrBefore(giga - 1), qsizetype(3));
    // giga + 4 lies between entry 4, giga, and entry 5, giga + 5. The low four bytes alone would
    // not do: those of entry 5 are 5, less than the 7 of entry 2.
    QCOMPARE(list.lastAtOrBefore(giga + 4), qsizetype(4));
    QCOMPARE(list.lastAtOrBefore(3 * giga), qsizetype(6));
    // Beyond the last offset the last index is returned.
    QCOMPARE(list.lastAtOrBefore(9 * giga), qsizetype(7));
}

void TestRtfReader::runsMergeAcrossParagraphs()
{
    RtfCharFormat bold;
    bold.bold = true;
    RtfDocument doc;
    doc.append("a", bold);
    doc.newParagraph();
    doc.newParagraph();
    doc.append("b", bold);
    // An empty text adds no run, even with another format. The two runs counted below depend on
    // it.
    doc.append("", {});
    doc.append("c", {});
    doc.append(QString::fromUtf16(u"d\u2028e"), {});
    // Breaks are kept apart from the runs: the two bold pieces have only paragraph breaks between
    // them and count as one. The second run is everything unformatted.
    QCOMPARE(doc.runCount(), qsizetype(2)); // "a" to "b" is one run
    QCOMPARE(doc.formats().size(), qsizetype(2));
    QCOMPARE(doc.paragraphCount(), qsizetype(3));
    // paragraph() cuts the shared run at the breaks, so "a" and "b" come back separately, each
    // with the bold format.
    QCOMPARE(doc.paragraph(0).runs, (QList<RtfRun>{{"a", bold}}));
    QVERIFY(doc.paragraph(1).runs.isEmpty());
    QCOMPARE(doc.paragraph(2).runs, (QList<RtfRun>{{"b", bold}, {QString::fromUtf16(u"cd\u2028e"), {}}}));
    // There are paragraphs 0 to 2. An index past them gives an empty paragraph.
    QVERIFY(doc.paragraph(3).runs.isEmpty());
    QCOMPARE(doc.toParagraphs(), (QList<RtfParagraph>{doc.paragraph(0), doc.paragraph(1), doc.paragraph(2)}));
    // The line separator is part of the run's text but shows as "\r\n" here, so plain text does
    // not tell it from a paragraph break.
    QCOMPARE(doc.plainText(), QString("a\r\n\r\nbcd\r\ne"));

    // The writer opens each paragraph's piece of a run on its own.
    const QByteArray out = RtfWriter::write(doc);
    // The bold run is one in the document but two groups in the output, with the breaks between
    // them outside any group.
    QVERIFY2(out.contains("{\\f0\\fs24\\b a}\\par\n\\par\n{\\f0\\fs24\\b b}{\\f0\\fs24 cd\\line e}"), out.constData());
    QCOMPARE(RtfReader::read(out).document.plainText(), doc.plainText());
}

void TestRtfReader::changedFormatsMerge()
{
    RtfCharFormat bold;
    bold.bold = true;
    RtfCharFormat italic;
    italic.italic = true;
    RtfDocument doc;
    doc.append("one", bold);
    doc.append("two", italic);
    doc.newParagraph();
    doc.append("three", bold);
    // Bold and italic are cleared and the size is set, so both formats turn into the same one.
    doc.transformFormats([](RtfCharFormat f) {
        f.bold = f.italic = false;
        f.halfPoints = 17;
        return f;
    });
    RtfCharFormat small;
    small.halfPoints = 17;
    // After the change the three runs are equal and must be joined as if they had been appended
    // that way, across the paragraph break too.
    QCOMPARE(doc.runCount(), qsizetype(1));
    // The list of formats shrinks as well, with no unused or repeated entry left behind.
    QCOMPARE(doc.formats(), (QList<RtfCharFormat>{small}));
    QCOMPARE(doc, RtfDocument::fromPlainText("onetwo\nthree", small));
}

void TestRtfReader::equalityComparesContent()
{
    RtfCharFormat bold;
    bold.bold = true;
    RtfDocument first;
    first.append("x", bold);
    first.append("y", {});
    RtfDocument same; // built in other pieces
    same.append("", bold);
    same.append("x", bold);
    same.append("y", {});
    same.append("", bold);
    // The empty pieces leave no trace, so the way a document was put together does not matter.
    QCOMPARE(first, same);
    RtfDocument otherFormats;
    otherFormats.append("x", bold);
    otherFormats.append("y", bold);
    // The text is the same, and the format of its second letter alone makes the difference.
    QVERIFY(!(first == otherFormats));
    RtfDocument otherBreaks;
    otherBreaks.append("x", bold);
    otherBreaks.newParagraph();
    otherBreaks.append("y", {});
    // Runs and formats are the same here; the documents differ in the break between x and y.
    QVERIFY(!(first == otherBreaks));
    QVERIFY(!(RtfDocument() == otherBreaks));
}

// No application object is created. The tests use core classes that work without one and need no
// event loop.
QTEST_APPLESS_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
