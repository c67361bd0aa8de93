#include "rtf_reader.h"

#include "code_page.h"
#include "rtf_fields.h"
#include "symbol_fonts.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace qm {

namespace {

// Reads the device in pieces so that a large file never sits in memory whole.
class ByteSource
{
public:
    explicit ByteSource(QIODevice *device) : m_device(device) {}

    int get()
    {
        if (m_pushed != -1) {
            const int c = m_pushed;
            m_pushed = -1;
            return c;
        }
        if (m_pos == m_buffer.size() && !fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }
    int peek()
    {
        if (m_pushed != -1)
            return m_pushed;
        if (m_pos == m_buffer.size() && !fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    // Gives back the byte that get() returned last.
    void unget(int c) { m_pushed = c; }

    void skip(qint64 count)
    {
        if (count > 0 && m_pushed != -1) {
            m_pushed = -1;
            --count;
        }
        while (count > 0) {
            if (m_pos == m_buffer.size() && !fill())
                return;
            const qint64 step = std::min<qint64>(count, m_buffer.size() - m_pos);
            m_pos += step;
            count -= step;
        }
    }

private:
    bool fill()
    {
        if (m_eof)
            return false;
        // Pieces of at most 1 MiB, no larger than what is left of a file.
        const qint64 available = m_device->bytesAvailable();
        m_buffer = m_device->read(available > 0 ? std::min<qint64>(available, 1 << 20) : (1 << 16));
        m_pos = 0;
        if (m_buffer.isEmpty()) {
            m_eof = true;
            return false;
        }
        return true;
    }

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    int m_pushed = -1;
};

enum class Dest : std::uint8_t {
    Text,        // visible document text
    Skip,        // ignored with everything inside
    FontTable,
    ColorTable,
    Object,      // ignored, except its \result
    UnicodeUpr,  // ignored, except its \ud
    FieldInst,   // a field's instruction: kept aside, shown only when the field has no result
    ListTable,   // list definitions: the labels of paragraphs without list text
    LevelText,   // a list level's label text
    ListOverrides,
    Pn,          // old-style paragraph numbering
    PnText,      // its text before or after the number
};

enum class Kw : std::uint8_t {
    // formatting
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, Font, FontSize,
    Color, Hidden, Uc, Unicode,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FontCharset, FontCpg,
    Red, Green, Blue,
    // text
    Par, Line, Tab, Cell, Char, Bin,
    // destinations
    FontTbl, ColorTbl, SkipDest, FieldResult, Object, ObjectResult, Upr, Ud,
    ShownDest, Field, FieldInst,
    // footnotes and endnotes: the reference, the note, its kind, sections,
    // and how the references are numbered
    FootnoteNumber, Footnote, FootnoteAlt, Sect, SectDefaults, NoteFormat, NoteStart, NoteRestart,
    // content the document does not keep; only reported
    Lost,
    // words that mean nothing for the text but must not start a skip
    Ignored,
    // list labels: the list tables, a paragraph's list, old-style numbering
    ListTable, List, ListLevel, LevelNfc, LevelStartAt, LevelText, ListId,
    ListOverrides, ListOverride, Ls, Ilvl, Pard, LabelDest,
    Pn, PnBullet, PnBody, PnCont, PnLevel, PnFormat, PnStart, PnFont, PnTextBefore, PnTextAfter,
};

// Whether a word stands for content the document cannot keep (a picture, a
// table, an alignment), so that saving over the file would lose it.
enum class Loss : std::uint8_t {
    None,
    Always,
    IfOn, // unless its parameter is 0
};

struct KeywordEntry
{
    std::string_view name;
    Kw kw;
    char16_t ch = 0; // for Kw::Char
    Loss loss = Loss::None;
};

// The notes' numbering words: whose numbering (footnotes or endnotes of
// the document, or of the section) and what (a number format as \levelnfc
// names them, or for the restart words 1 at each section, 0 continuous).
enum NoteTarget : char16_t { DocumentFootnotes, DocumentEndnotes, SectionFootnotes, SectionEndnotes };

constexpr char16_t NoteWord(int target, int value)
{
    return char16_t(target << 8 | value);
}

// Sorted by name for binary search.
constexpr KeywordEntry kKeywords[] = {
    {"aftncn", Kw::SkipDest},
    {"aftnnalc", Kw::NoteFormat, NoteWord(1, 4)},
    {"aftnnar", Kw::NoteFormat, NoteWord(1, 0)},
    {"aftnnauc", Kw::NoteFormat, NoteWord(1, 3)},
    {"aftnnchi", Kw::NoteFormat, NoteWord(1, 9)},
    {"aftnnchosung", Kw::NoteFormat, NoteWord(1, 25)},
    {"aftnncnum", Kw::NoteFormat, NoteWord(1, 18)},
    {"aftnndbar", Kw::NoteFormat, NoteWord(1, 14)},
    {"aftnndbnum", Kw::NoteFormat, NoteWord(1, 10)},
    {"aftnndbnumd", Kw::NoteFormat, NoteWord(1, 11)},
    {"aftnndbnumk", Kw::NoteFormat, NoteWord(1, 17)},
    {"aftnndbnumt", Kw::NoteFormat, NoteWord(1, 16)},
    {"aftnnganada", Kw::NoteFormat, NoteWord(1, 24)},
    {"aftnngbnum", Kw::NoteFormat, NoteWord(1, 26)},
    {"aftnngbnumd", Kw::NoteFormat, NoteWord(1, 27)},
    {"aftnngbnumk", Kw::NoteFormat, NoteWord(1, 29)},
    {"aftnngbnuml", Kw::NoteFormat, NoteWord(1, 28)},
    {"aftnnrlc", Kw::NoteFormat, NoteWord(1, 2)},
    {"aftnnruc", Kw::NoteFormat, NoteWord(1, 1)},
    {"aftnnzodiac", Kw::NoteFormat, NoteWord(1, 30)},
    {"aftnnzodiacd", Kw::NoteFormat, NoteWord(1, 31)},
    {"aftnnzodiacl", Kw::NoteFormat, NoteWord(1, 32)},
    {"aftnrestart", Kw::NoteRestart, NoteWord(1, 1)},
    {"aftnrstcont", Kw::NoteRestart, NoteWord(1, 0)},
    {"aftnsep", Kw::SkipDest},
    {"aftnsepc", Kw::SkipDest},
    {"aftnstart", Kw::NoteStart, NoteWord(1, 0)},
    {"annotation", Kw::SkipDest, 0, Loss::Always},
    {"ansi", Kw::Ansi},
    {"ansicpg", Kw::AnsiCpg},
    {"atnauthor", Kw::SkipDest},
    {"atndate", Kw::SkipDest},
    {"atnid", Kw::SkipDest},
    {"author", Kw::SkipDest},
    {"b", Kw::Bold},
    {"bin", Kw::Bin},
    {"bkmkend", Kw::SkipDest},
    {"bkmkstart", Kw::SkipDest},
    {"blue", Kw::Blue},
    {"bullet", Kw::Char, 0x2022},
    {"buptim", Kw::SkipDest},
    {"cb", Kw::Lost, 0, Loss::IfOn},
    {"cell", Kw::Cell, 0, Loss::Always},
    {"cf", Kw::Color},
    {"chftn", Kw::FootnoteNumber},
    {"colorschememapping", Kw::SkipDest},
    {"colortbl", Kw::ColorTbl},
    {"comment", Kw::SkipDest},
    {"cpg", Kw::FontCpg},
    {"creatim", Kw::SkipDest},
    {"cs", Kw::Ignored},
    {"datastore", Kw::SkipDest},
    {"defchp", Kw::SkipDest},
    {"deff", Kw::Deff},
    {"defpap", Kw::SkipDest},
    {"dn", Kw::Lost, 0, Loss::IfOn},
    {"doccomm", Kw::SkipDest},
    {"docvar", Kw::SkipDest},
    {"ds", Kw::Ignored},
    {"emdash", Kw::Char, 0x2014},
    {"emspace", Kw::Char, 0x2003},
    {"endash", Kw::Char, 0x2013},
    {"enspace", Kw::Char, 0x2002},
    {"f", Kw::Font},
    {"falt", Kw::SkipDest},
    {"fchars", Kw::SkipDest},
    {"fcharset", Kw::FontCharset},
    {"fi", Kw::Lost, 0, Loss::IfOn},
    {"field", Kw::Field},
    {"fldinst", Kw::FieldInst},
    {"fldrslt", Kw::FieldResult},
    {"fonttbl", Kw::FontTbl},
    {"footer", Kw::SkipDest, 0, Loss::Always},
    {"footerf", Kw::SkipDest, 0, Loss::Always},
    {"footerl", Kw::SkipDest, 0, Loss::Always},
    {"footerr", Kw::SkipDest, 0, Loss::Always},
    {"footnote", Kw::Footnote, 0, Loss::Always},
    {"formfield", Kw::SkipDest},
    {"fs", Kw::FontSize},
    {"ftnalt", Kw::FootnoteAlt},
    {"ftncn", Kw::SkipDest},
    {"ftnnalc", Kw::NoteFormat, NoteWord(0, 4)},
    {"ftnnar", Kw::NoteFormat, NoteWord(0, 0)},
    {"ftnnauc", Kw::NoteFormat, NoteWord(0, 3)},
    {"ftnnchi", Kw::NoteFormat, NoteWord(0, 9)},
    {"ftnnchosung", Kw::NoteFormat, NoteWord(0, 25)},
    {"ftnncnum", Kw::NoteFormat, NoteWord(0, 18)},
    {"ftnndbar", Kw::NoteFormat, NoteWord(0, 14)},
    {"ftnndbnum", Kw::NoteFormat, NoteWord(0, 10)},
    {"ftnndbnumd", Kw::NoteFormat, NoteWord(0, 11)},
    {"ftnndbnumk", Kw::NoteFormat, NoteWord(0, 17)},
    {"ftnndbnumt", Kw::NoteFormat, NoteWord(0, 16)},
    {"ftnnganada", Kw::NoteFormat, NoteWord(0, 24)},
    {"ftnngbnum", Kw::NoteFormat, NoteWord(0, 26)},
    {"ftnngbnumd", Kw::NoteFormat, NoteWord(0, 27)},
    {"ftnngbnumk", Kw::NoteFormat, NoteWord(0, 29)},
    {"ftnngbnuml", Kw::NoteFormat, NoteWord(0, 28)},
    {"ftnnrlc", Kw::NoteFormat, NoteWord(0, 2)},
    {"ftnnruc", Kw::NoteFormat, NoteWord(0, 1)},
    {"ftnnzodiac", Kw::NoteFormat, NoteWord(0, 30)},
    {"ftnnzodiacd", Kw::NoteFormat, NoteWord(0, 31)},
    {"ftnnzodiacl", Kw::NoteFormat, NoteWord(0, 32)},
    {"ftnrestart", Kw::NoteRestart, NoteWord(0, 1)},
    {"ftnrstcont", Kw::NoteRestart, NoteWord(0, 0)},
    {"ftnrstpg", Kw::NoteRestart, NoteWord(0, 0)},
    {"ftnsep", Kw::SkipDest},
    {"ftnsepc", Kw::SkipDest},
    {"ftnstart", Kw::NoteStart, NoteWord(0, 0)},
    {"generator", Kw::SkipDest},
    {"green", Kw::Green},
    {"header", Kw::SkipDest, 0, Loss::Always},
    {"headerf", Kw::SkipDest, 0, Loss::Always},
    {"headerl", Kw::SkipDest, 0, Loss::Always},
    {"headerr", Kw::SkipDest, 0, Loss::Always},
    {"highlight", Kw::Lost, 0, Loss::IfOn},
    {"i", Kw::Italic},
    {"ilvl", Kw::Ilvl},
    {"info", Kw::SkipDest},
    {"intbl", Kw::Lost, 0, Loss::Always},
    {"keywords", Kw::SkipDest},
    {"latentstyles", Kw::SkipDest},
    {"lchars", Kw::SkipDest},
    {"ldblquote", Kw::Char, 0x201C},
    {"levelnfc", Kw::LevelNfc},
    {"levelnumbers", Kw::SkipDest},
    {"levelstartat", Kw::LevelStartAt},
    {"leveltext", Kw::LevelText},
    {"li", Kw::Lost, 0, Loss::IfOn},
    {"line", Kw::Line},
    {"list", Kw::List},
    {"listid", Kw::ListId},
    {"listlevel", Kw::ListLevel},
    {"listname", Kw::SkipDest},
    {"listoverride", Kw::ListOverride},
    {"listoverridetable", Kw::ListOverrides},
    {"listpicture", Kw::SkipDest},
    {"listtable", Kw::ListTable},
    {"listtext", Kw::LabelDest},
    {"lquote", Kw::Char, 0x2018},
    {"ls", Kw::Ls},
    {"ltrmark", Kw::Char, 0x200E},
    {"mac", Kw::Mac},
    {"mmathPr", Kw::SkipDest},
    {"nestcell", Kw::Cell, 0, Loss::Always},
    {"nestrow", Kw::Par, 0, Loss::Always},
    {"nesttableprops", Kw::ShownDest},
    // What a nested table's cells say again, flattened, for readers that
    // know no nested tables; \nestcell and \nestrow already showed them.
    {"nonesttables", Kw::SkipDest},
    {"nonshppict", Kw::SkipDest},
    {"objdata", Kw::SkipDest},
    {"object", Kw::Object, 0, Loss::Always},
    {"operator", Kw::SkipDest},
    {"page", Kw::Par},
    {"panose", Kw::SkipDest},
    {"par", Kw::Par},
    {"pard", Kw::Pard},
    {"pc", Kw::Pc},
    {"pca", Kw::Pca},
    {"pgdsctbl", Kw::SkipDest},
    {"pict", Kw::SkipDest, 0, Loss::Always},
    {"plain", Kw::Plain},
    {"pn", Kw::Pn},
    {"pndec", Kw::PnFormat, 0},
    {"pnf", Kw::PnFont},
    {"pnlcltr", Kw::PnFormat, 4},
    {"pnlcrm", Kw::PnFormat, 2},
    {"pnlvl", Kw::PnLevel},
    {"pnlvlblt", Kw::PnBullet},
    {"pnlvlbody", Kw::PnBody},
    {"pnlvlcont", Kw::PnCont},
    {"pnseclvl", Kw::SkipDest},
    {"pnstart", Kw::PnStart},
    {"pntext", Kw::LabelDest},
    {"pntxta", Kw::PnTextAfter},
    {"pntxtb", Kw::PnTextBefore},
    {"pnucltr", Kw::PnFormat, 3},
    {"pnucrm", Kw::PnFormat, 1},
    {"printim", Kw::SkipDest},
    {"private", Kw::SkipDest},
    {"qc", Kw::Lost, 0, Loss::Always},
    {"qd", Kw::Lost, 0, Loss::Always},
    {"qj", Kw::Lost, 0, Loss::Always},
    {"qmspace", Kw::Char, 0x2005},
    {"qr", Kw::Lost, 0, Loss::Always},
    {"rdblquote", Kw::Char, 0x201D},
    {"red", Kw::Red},
    {"result", Kw::ObjectResult},
    {"revtbl", Kw::SkipDest},
    {"revtim", Kw::SkipDest},
    {"ri", Kw::Lost, 0, Loss::IfOn},
    {"row", Kw::Par, 0, Loss::Always},
    {"rquote", Kw::Char, 0x2019},
    {"rsidtbl", Kw::SkipDest},
    {"rtlmark", Kw::Char, 0x200F},
    {"rxe", Kw::SkipDest},
    {"saftnnalc", Kw::NoteFormat, NoteWord(3, 4)},
    {"saftnnar", Kw::NoteFormat, NoteWord(3, 0)},
    {"saftnnauc", Kw::NoteFormat, NoteWord(3, 3)},
    {"saftnnchi", Kw::NoteFormat, NoteWord(3, 9)},
    {"saftnnchosung", Kw::NoteFormat, NoteWord(3, 25)},
    {"saftnncnum", Kw::NoteFormat, NoteWord(3, 18)},
    {"saftnndbar", Kw::NoteFormat, NoteWord(3, 14)},
    {"saftnndbnum", Kw::NoteFormat, NoteWord(3, 10)},
    {"saftnndbnumd", Kw::NoteFormat, NoteWord(3, 11)},
    {"saftnndbnumk", Kw::NoteFormat, NoteWord(3, 17)},
    {"saftnndbnumt", Kw::NoteFormat, NoteWord(3, 16)},
    {"saftnnganada", Kw::NoteFormat, NoteWord(3, 24)},
    {"saftnngbnum", Kw::NoteFormat, NoteWord(3, 26)},
    {"saftnngbnumd", Kw::NoteFormat, NoteWord(3, 27)},
    {"saftnngbnumk", Kw::NoteFormat, NoteWord(3, 29)},
    {"saftnngbnuml", Kw::NoteFormat, NoteWord(3, 28)},
    {"saftnnrlc", Kw::NoteFormat, NoteWord(3, 2)},
    {"saftnnruc", Kw::NoteFormat, NoteWord(3, 1)},
    {"saftnnzodiac", Kw::NoteFormat, NoteWord(3, 30)},
    {"saftnnzodiacd", Kw::NoteFormat, NoteWord(3, 31)},
    {"saftnnzodiacl", Kw::NoteFormat, NoteWord(3, 32)},
    {"saftnrestart", Kw::NoteRestart, NoteWord(3, 1)},
    {"saftnrstcont", Kw::NoteRestart, NoteWord(3, 0)},
    {"saftnstart", Kw::NoteStart, NoteWord(3, 0)},
    {"sect", Kw::Sect},
    {"sectd", Kw::SectDefaults},
    {"sftnnalc", Kw::NoteFormat, NoteWord(2, 4)},
    {"sftnnar", Kw::NoteFormat, NoteWord(2, 0)},
    {"sftnnauc", Kw::NoteFormat, NoteWord(2, 3)},
    {"sftnnchi", Kw::NoteFormat, NoteWord(2, 9)},
    {"sftnnchosung", Kw::NoteFormat, NoteWord(2, 25)},
    {"sftnncnum", Kw::NoteFormat, NoteWord(2, 18)},
    {"sftnndbar", Kw::NoteFormat, NoteWord(2, 14)},
    {"sftnndbnum", Kw::NoteFormat, NoteWord(2, 10)},
    {"sftnndbnumd", Kw::NoteFormat, NoteWord(2, 11)},
    {"sftnndbnumk", Kw::NoteFormat, NoteWord(2, 17)},
    {"sftnndbnumt", Kw::NoteFormat, NoteWord(2, 16)},
    {"sftnnganada", Kw::NoteFormat, NoteWord(2, 24)},
    {"sftnngbnum", Kw::NoteFormat, NoteWord(2, 26)},
    {"sftnngbnumd", Kw::NoteFormat, NoteWord(2, 27)},
    {"sftnngbnumk", Kw::NoteFormat, NoteWord(2, 29)},
    {"sftnngbnuml", Kw::NoteFormat, NoteWord(2, 28)},
    {"sftnnrlc", Kw::NoteFormat, NoteWord(2, 2)},
    {"sftnnruc", Kw::NoteFormat, NoteWord(2, 1)},
    {"sftnnzodiac", Kw::NoteFormat, NoteWord(2, 30)},
    {"sftnnzodiacd", Kw::NoteFormat, NoteWord(2, 31)},
    {"sftnnzodiacl", Kw::NoteFormat, NoteWord(2, 32)},
    {"sftnrestart", Kw::NoteRestart, NoteWord(2, 1)},
    {"sftnrstcont", Kw::NoteRestart, NoteWord(2, 0)},
    {"sftnrstpg", Kw::NoteRestart, NoteWord(2, 0)},
    {"sftnstart", Kw::NoteStart, NoteWord(2, 0)},
    {"shp", Kw::SkipDest, 0, Loss::Always},
    {"shppict", Kw::SkipDest, 0, Loss::Always},
    {"strike", Kw::Strike},
    {"striked", Kw::Strike},
    {"stylesheet", Kw::SkipDest},
    {"sub", Kw::Lost, 0, Loss::IfOn},
    {"subject", Kw::SkipDest},
    {"super", Kw::Lost, 0, Loss::IfOn},
    {"tab", Kw::Tab},
    {"tc", Kw::SkipDest},
    {"template", Kw::SkipDest},
    {"themedata", Kw::SkipDest},
    {"title", Kw::SkipDest},
    {"trowd", Kw::Lost, 0, Loss::Always},
    {"ts", Kw::Ignored},
    {"txe", Kw::SkipDest},
    {"u", Kw::Unicode},
    {"uc", Kw::Uc},
    {"ud", Kw::Ud},
    {"ul", Kw::Underline},
    {"uld", Kw::Underline},
    {"uldash", Kw::Underline},
    {"uldashd", Kw::Underline},
    {"uldashdd", Kw::Underline},
    {"uldb", Kw::Underline},
    {"ulhwave", Kw::Underline},
    {"ulldash", Kw::Underline},
    {"ulnone", Kw::UnderlineNone},
    {"ulth", Kw::Underline},
    {"ulthd", Kw::Underline},
    {"ulthdash", Kw::Underline},
    {"ulthdashd", Kw::Underline},
    {"ulthdashdd", Kw::Underline},
    {"ulthldash", Kw::Underline},
    {"ululdbwave", Kw::Underline},
    {"ulw", Kw::Underline},
    {"ulwave", Kw::Underline},
    {"up", Kw::Lost, 0, Loss::IfOn},
    {"upr", Kw::Upr},
    {"userprops", Kw::SkipDest},
    {"v", Kw::Hidden, 0, Loss::IfOn},
    {"wgrffmtfilter", Kw::SkipDest},
    {"xe", Kw::SkipDest},
    {"xmlattrname", Kw::SkipDest},
    {"xmlattrvalue", Kw::SkipDest},
    {"xmlclose", Kw::SkipDest},
    {"xmlnstbl", Kw::SkipDest},
    {"xmlopen", Kw::SkipDest},
    {"zwbo", Kw::Char, 0x200B},
    {"zwj", Kw::Char, 0x200D},
    {"zwnj", Kw::Char, 0x200C},
};

// A misplaced entry would make the binary search miss words silently.
static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords),
                             [](const KeywordEntry &a, const KeywordEntry &b) { return a.name < b.name; }),
              "kKeywords must stay sorted by name");

const KeywordEntry *findKeyword(std::string_view name)
{
    auto it = std::lower_bound(std::begin(kKeywords), std::end(kKeywords), name,
        [](const KeywordEntry &e, std::string_view n) { return e.name < n; });
    if (it != std::end(kKeywords) && it->name == name)
        return it;
    return nullptr;
}

struct FontEntry
{
    int number = 0;
    bool numbered = false; // a \f word gave the number
    QString name;
    int codePage = 0; // 0: the document's
    SymbolFont symbol = SymbolFont::None;
};

// A field being read: its instruction, and where its result began in the
// document, so that a field whose result is empty can show its own text.
struct OpenField
{
    size_t depth = 0;          // the depth of the field's own group
    QString instruction;
    qsizetype resultMark = -1; // document position at \fldrslt; -1: no result yet
};

// A list level's label: its number format (23 bullet, 255 none), first
// number and text, whose characters below 9 stand for the numbers of levels.
struct ListLevel
{
    int format = 0;
    int startAt = 1;
    int font = -1;
    QString text; // bytes as U+F000 + byte, decoded in the level's font when used
};

struct ListDefinition
{
    int id = 0;
    std::vector<ListLevel> levels;
};

// How the references of footnotes or endnotes are numbered, as the document
// or a section sets it; -1: not set there.
struct NoteNumbering
{
    int format = -1; // a number format, as \levelnfc names them
    int start = -1;
    int restart = -1; // 1: at each section; 0: continuous
};

// A note's reference (\chftn) in the text: its number depends on whether
// the note after it is a footnote or an endnote (\ftnalt inside the note),
// so it is shown when the note has been read, or when text comes first.
struct NoteReference
{
    bool pending = false;
    bool claimed = false; // the note's group is being read
    bool endnote = false;
    size_t depth = 0; // of the note's group
    RtfCharFormat format;
};

// Old-style paragraph numbering (\pn).
struct ParagraphNumbering
{
    bool active = false;
    bool bullet = false;
    bool none = false; // \pnlvlcont: a paragraph that continues without a label
    int level = 0;
    int format = 0;
    int start = 1;
    int font = -1; // \pnf
    QString before, after;
};

// A piece of a paragraph's list text, held until the paragraph says which
// list it is in: characters that a symbol font stands for are the level's
// font's, where the list text names no symbol font of its own.
struct LabelPiece
{
    QString text;
    RtfCharFormat format;
    bool inSymbolFont = false;
};

constexpr size_t kMaxLists = 1000;
constexpr size_t kMaxListLevels = 9;
constexpr qsizetype kMaxLabelText = 64;
constexpr size_t kMaxLabelPieces = 64;

// No producer nests fields this deep; deeper fields still show their results.
constexpr size_t kMaxOpenFields = 64;
// Field instructions are short; a damaged one must not grow without end.
constexpr qsizetype kMaxInstructionLength = 4096;

struct Color
{
    std::optional<std::uint32_t> rgb;
};

struct GroupState
{
    RtfCharFormat format; // its font name is taken from fontNumber
    int fontNumber = -1;  // -1: the default font (\deff)
    Dest dest = Dest::Text;
    int uc = 1;
    bool hidden = false;
    bool labelText = false; // a paragraph's \listtext or \pntext
};

constexpr int kMaxWordLetters = 32;
constexpr int kMaxParamDigits = 10;

class Parser
{
public:
    explicit Parser(QIODevice *device) : m_in(device) {}

    RtfDocument run();
    bool lostContent() const { return m_lostContent; }

private:
    // tokens
    void controlWord();
    // The letters of a word (up to kMaxWordLetters) into letters.
    std::string_view readWordName(char (&letters)[kMaxWordLetters]);
    void skipBinary(bool hasParam, int param);
    // A word after \*: whether that is all it does.
    bool ignorableWord(const KeywordEntry *entry);
    void controlSymbol(int c);
    void openGroup();
    void closeGroup();
    void byteChar(int c);

    // A known word, by the destination it appears in.
    void keyword(const KeywordEntry *entry, bool hasParam, int param);
    void ignoredKeyword(Kw kw, bool hasParam, int param);
    void fontTableKeyword(Kw kw, int param);
    void colorTableKeyword(Kw kw, int param);
    void textKeyword(const KeywordEntry *entry, bool hasParam, int param);
    // The steps of textKeyword, each for the words of one kind: whether the
    // word was one of them.
    bool characterFormatKeyword(Kw kw, bool hasParam, int param);
    bool textOutputKeyword(const KeywordEntry &entry, bool hasParam, int param);
    bool documentKeyword(Kw kw, int param);
    bool destinationKeyword(Kw kw);
    bool fieldKeyword(Kw kw);
    bool paragraphLabelKeyword(Kw kw, int param);
    void fieldInstKeyword(const KeywordEntry *entry, bool hasParam, int param);
    // The list table, the overrides and old-style numbering: the words they
    // read alike, then those of each.
    void listKeyword(const KeywordEntry *entry, bool hasParam, int param);
    bool labelTextKeyword(const KeywordEntry &entry, bool hasParam, int param);
    void listTableKeyword(Kw kw, int param);
    void listOverrideKeyword(Kw kw, int param);
    void numberingKeyword(const KeywordEntry &entry, int param);
    // The last level of the last list, while the list table is read.
    ListLevel *levelBeingRead();
    void emitListLabel();
    // The level of the list the paragraph is in, or null.
    const ListLevel *paragraphListLevel(const ListDefinition **list = nullptr) const;
    void showLabelText();
    QString listLabel();
    QString numberingLabel();
    void finishField();
    bool noteKeyword(const KeywordEntry &entry, int param);
    void startNoteReference();
    void showNoteReference();
    QString nextNoteNumber(bool endnote);
    qsizetype documentMark() const;
    size_t depth() const { return m_stack.size() + size_t(m_overflowDepth); }
    void setFallbackCount(bool hasParam, int param);
    static char16_t unicodeUnit(int param);
    void startDestination(Dest dest);

    // text output
    void addByte(char byte);
    void flushBytes();
    void emitText(const QString &text);
    // Text of the document in the given format, after the labels and note
    // references still to be shown before it.
    void appendText(const QString &text, const RtfCharFormat &format);
    void emitUnit(char16_t unit);
    void emitCodePoint(char32_t code);
    void resolveHighSurrogate();
    void paragraph();
    int currentCodePage() const;
    SymbolFont currentSymbolFont() const;

    // tables
    void openFontEntry();
    void flushFontNameBytes();
    void appendFontNameByte(char byte);
    void appendToFontName(const QString &piece);
    void finishFontEntry();
    RtfCharFormat outputFormat() const;
    const FontEntry *font(int number) const;

    GroupState &state() { return m_stack.back(); }

    ByteSource m_in;
    RtfDocument m_doc;
    std::vector<GroupState> m_stack;
    // Groups beyond MaxGroupDepth share the deepest group's state: their
    // text is read, and the state they found comes back when they end.
    // Each such group keeps one byte: the destination and hidden state it
    // found, which decide whether the text after it is shown.
    int m_overflowDepth = 0;
    GroupState m_overflowSaved;
    std::vector<std::uint8_t> m_overflowStates;
    bool m_ignorableNext = false; // after \*
    bool m_ignorableAtGroupStart = false; // the \* opened its group
    bool m_atGroupStart = false;
    bool m_lostContent = false;
    // Footnotes [0] and endnotes [1]: their numbering, as the document and
    // the section set it, the next number and the section it was counted in.
    NoteNumbering m_documentNotes[2];
    NoteNumbering m_sectionNotes[2];
    int m_nextNote[2] = {-1, -1};
    int m_noteSection[2] = {-1, -1};
    int m_section = 0;
    NoteReference m_noteReference;

    // List labels, for paragraphs whose producer wrote no list text.
    std::vector<ListDefinition> m_lists;
    std::map<int, int> m_listOfOverride; // \ls number -> \listid
    int m_overrideListId = 0;
    std::map<int, std::array<int, kMaxListLevels>> m_listCounters; // by \ls
    int m_paraLs = 0;
    int m_paraLevel = 0;
    bool m_paraLabelled = false; // list text seen, or a label given
    ParagraphNumbering m_pnBuild;
    bool m_pnTextAfter = false;
    ParagraphNumbering m_paraPn;
    ParagraphNumbering m_lastPn; // of the previous paragraph, for counting
    std::vector<LabelPiece> m_labelPieces; // list text read, not yet shown
    int m_pnCounter = 0;
    std::vector<OpenField> m_fields;
    int m_skipUnits = 0;         // fallback characters still to skip after \u
    bool m_done = false;

    int m_docCodePage = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    FontEntry m_fontEntry;
    bool m_fontEntryOpen = false;
    QString m_fontName;          // the entry's name so far
    QByteArray m_fontNameBytes;  // and its bytes not yet decoded
    std::vector<Color> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;          // pending 8-bit text in m_bytesCodePage
    int m_bytesCodePage = 0;
    char16_t m_highSurrogate = 0;
    CodePageDecoder m_decoder;
};

RtfDocument Parser::run()
{
    // The caller has checked the signature; everything up to the first brace
    // (a byte order mark, white space) is not content.
    for (int c = m_in.get(); c != -1; c = m_in.get()) {
        if (c == '{') {
            m_stack.push_back(GroupState());
            break;
        }
    }
    while (!m_done && !m_stack.empty()) {
        const int c = m_in.get();
        if (c == -1)
            break; // truncated: keep what was read
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\': {
            const int n = m_in.peek();
            if (n == -1) {
                m_done = true;
            } else if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                controlWord();
            } else {
                m_in.get();
                controlSymbol(n);
            }
            break;
        }
        case '\r':
        case '\n':
            break; // line ends in the file are not content
        default:
            byteChar(c);
            break;
        }
    }
    if (!m_stack.empty()) {
        flushBytes();
        resolveHighSurrogate();
    }
    if (!m_stack.empty() && !m_labelPieces.empty())
        showLabelText();
    if (m_noteReference.pending && !m_stack.empty())
        showNoteReference();
    return std::move(m_doc);
}

void Parser::openGroup()
{
    flushBytes();
    m_skipUnits = 0;
    m_ignorableNext = false;
    m_atGroupStart = true;
    if (int(m_stack.size()) >= RtfReader::MaxGroupDepth) {
        if (m_overflowDepth == 0)
            m_overflowSaved = state();
        ++m_overflowDepth;
        m_overflowStates.push_back(std::uint8_t(std::uint8_t(state().dest) << 1 | (state().hidden ? 1 : 0)));
        return;
    }
    m_stack.push_back(state());
}

void Parser::closeGroup()
{
    flushBytes();
    resolveHighSurrogate(); // in the group's own format, while it exists
    m_skipUnits = 0;
    m_ignorableNext = false;
    m_atGroupStart = false;
    if (!m_fields.empty() && m_fields.back().depth == depth())
        finishField();
    // The note's group ends, or the document does.
    if (depth() == 1 && !m_labelPieces.empty())
        showLabelText();
    if (m_noteReference.pending && ((m_noteReference.claimed && m_noteReference.depth == depth()) || depth() == 1))
        showNoteReference();
    const Dest closing = state().dest;
    if (closing == Dest::FontTable && m_fontEntryOpen)
        finishFontEntry();
    if (closing == Dest::Pn && m_stack.size() > 1 && m_stack[m_stack.size() - 2].dest == Dest::Text
        && m_overflowDepth == 0)
        m_paraPn = m_pnBuild;
    if (m_overflowDepth > 0) {
        const std::uint8_t found = m_overflowStates.back();
        m_overflowStates.pop_back();
        state().dest = Dest(found >> 1);
        state().hidden = found & 1;
        if (--m_overflowDepth == 0)
            state() = m_overflowSaved;
        return;
    }
    m_stack.pop_back();
    if (m_stack.empty())
        m_done = true; // the document's outer group has ended
}

void Parser::byteChar(int c)
{
    if (c != ' ')
        m_atGroupStart = false;
    if (m_skipUnits > 0) {
        --m_skipUnits;
        return;
    }
    const Dest dest = state().dest;
    if (dest == Dest::FontTable) {
        if (c == ';') {
            finishFontEntry();
        } else if (c == ' ' && !m_fontEntryOpen) {
            // blanks between entries
        } else if (c >= 0x20) {
            openFontEntry();
            appendFontNameByte(char(c));
        }
        return;
    }
    if (dest == Dest::ColorTable) {
        if (c == ';') {
            Color color;
            if (m_red >= 0 || m_green >= 0 || m_blue >= 0)
                color.rgb = (std::uint32_t(std::max(0, m_red)) << 16)
                          | (std::uint32_t(std::max(0, m_green)) << 8)
                          | std::uint32_t(std::max(0, m_blue));
            // Like the font table, capped: a damaged table must not grow without end.
            if (m_colors.size() < RtfReader::MaxTableEntries)
                m_colors.push_back(color);
            m_red = m_green = m_blue = -1;
        }
        return;
    }
    if (c == '\t') {
        flushBytes();
        emitUnit(u'\t');
        return;
    }
    if (c < 0x20 || c == 0x7F)
        return; // control bytes are never text
    addByte(char(c));
}

void Parser::controlSymbol(int c)
{
    if (c == '\'') {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const int h = m_in.peek();
            int digit;
            if (h >= '0' && h <= '9')
                digit = h - '0';
            else if (h >= 'a' && h <= 'f')
                digit = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                digit = h - 'A' + 10;
            else
                return; // malformed: drop it
            m_in.get();
            value = value * 16 + digit;
        }
        m_atGroupStart = false;
        if (m_skipUnits > 0) {
            --m_skipUnits;
            return;
        }
        const Dest dest = state().dest;
        if (dest == Dest::FontTable) {
            openFontEntry();
            appendFontNameByte(char(value)); // an escaped ';' stays in the name
        } else if (dest == Dest::LevelText) {
            addByte(char(value)); // below 9: the number of a level
        } else if (dest == Dest::Text || dest == Dest::FieldInst || dest == Dest::PnText) {
            // Control bytes are no text, whatever the code page; a tab is.
            if (value >= 0x20 || value == '\t')
                addByte(char(value));
        }
        return;
    }

    flushBytes();
    if (m_skipUnits > 0) {
        --m_skipUnits;
        return;
    }
    if (c == '*') {
        m_ignorableNext = true;
        m_ignorableAtGroupStart = m_atGroupStart;
        return;
    }
    m_ignorableNext = false;
    m_atGroupStart = false;
    char16_t ch = 0;
    switch (c) {
    case '\\': ch = u'\\'; break;
    case '{': ch = u'{'; break;
    case '}': ch = u'}'; break;
    case '~': ch = 0x00A0; break;
    case '-': ch = 0x00AD; break;
    case '_': ch = 0x2011; break;
    case '\r':
    case '\n':
        if (state().dest == Dest::Text)
            paragraph();
        return;
    case '\t': ch = u'\t'; break;
    default:
        return; // \| \: and unknown symbols carry no text
    }
    if (state().dest == Dest::FontTable) {
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            openFontEntry();
            appendFontNameByte(char(ch));
        }
        return;
    }
    const Dest dest = state().dest;
    if (dest == Dest::Text || dest == Dest::FieldInst || dest == Dest::PnText || dest == Dest::LevelText)
        emitUnit(ch);
}

void Parser::controlWord()
{
    char letters[kMaxWordLetters];
    const std::string_view name = readWordName(letters);
    // The parameter, and the blank that ends the word, read in place: as a
    // function of its own it made the reader's busiest path slower.
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    int c = m_in.peek();
    if (c == '-') {
        m_in.get();
        const int d = m_in.peek();
        if (d >= '0' && d <= '9') {
            negative = true;
            c = d;
        } else {
            m_in.unget('-'); // not a parameter: the hyphen is text
            c = '-';
        }
    }
    int digits = 0;
    while (digits < kMaxParamDigits && c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        m_in.get();
        ++digits;
        c = m_in.peek();
    }
    if (digits > 0)
        hasParam = true;
    if (c == ' ')
        m_in.get();
    if (negative)
        value = -value;
    const int param = int(std::clamp<qint64>(value, INT32_MIN, INT32_MAX));
    const KeywordEntry *entry = findKeyword(name);
    if (entry && entry->kw == Kw::Bin) {
        skipBinary(hasParam, param);
        return;
    }

    flushBytes();
    m_atGroupStart = false;
    if (m_skipUnits > 0) {
        --m_skipUnits;
        return;
    }
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    if (ignorable && ignorableWord(entry))
        return;
    if (!entry)
        return;
    if (entry->loss != Loss::None && state().dest == Dest::Text
        && (entry->loss == Loss::Always || !hasParam || param != 0))
        m_lostContent = true;
    keyword(entry, hasParam, param);
}

std::string_view Parser::readWordName(char (&letters)[kMaxWordLetters])
{
    int length = 0;
    while (length < kMaxWordLetters) {
        const int c = m_in.peek();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
        letters[length++] = char(m_in.get());
    }
    return std::string_view(letters, size_t(length));
}

void Parser::skipBinary(bool hasParam, int param)
{
    // Binary data is never text; it also counts as one skipped unit.
    flushBytes();
    if (m_skipUnits > 0)
        --m_skipUnits;
    m_ignorableNext = false;
    if (hasParam && param > 0)
        m_in.skip(param);
}

bool Parser::ignorableWord(const KeywordEntry *entry)
{
    if (entry && entry->kw == Kw::Ud && state().dest == Dest::UnicodeUpr) {
        state().dest = Dest::Text;
        return true;
    }
    // \* asks a reader to skip a destination it does not know. A word
    // we know keeps its meaning, and one written in the middle of a
    // group ({\b\*\cs7 text}) is no destination: only it is ignored.
    if (!entry) {
        if (m_ignorableAtGroupStart)
            startDestination(Dest::Skip);
        return true;
    }
    return false;
}

void Parser::startDestination(Dest dest)
{
    GroupState &s = state();
    if (s.dest == Dest::Skip)
        return;
    if (m_stack.size() == 1 && dest == Dest::Skip)
        return; // never skip the whole document for a stray word
    s.dest = dest;
}

const FontEntry *Parser::font(int number) const
{
    auto it = m_fonts.find(number);
    return it == m_fonts.end() ? nullptr : &it->second;
}

void Parser::openFontEntry()
{
    if (m_fontEntryOpen)
        return;
    m_fontEntry = FontEntry();
    m_fontName.clear();
    m_fontNameBytes.clear();
    m_fontEntryOpen = true;
}

void Parser::appendFontNameByte(char byte)
{
    // No real font name is longer; a damaged table must not grow without end.
    if (m_fontNameBytes.size() < RtfReader::MaxFontNameLength)
        m_fontNameBytes.append(byte);
}

void Parser::appendToFontName(const QString &piece)
{
    // The cap holds for the whole name, whatever the size of the piece, so
    // that a name read once reads back at the same length.
    const qsizetype room = RtfReader::MaxFontNameLength - m_fontName.size();
    if (room <= 0)
        return;
    m_fontName += piece.left(room);
}

void Parser::flushFontNameBytes()
{
    if (m_fontNameBytes.isEmpty())
        return;
    const int cp = m_fontEntry.codePage ? m_fontEntry.codePage : m_docCodePage;
    appendToFontName(m_decoder.decode(cp, m_fontNameBytes));
    m_fontNameBytes.clear();
}

void Parser::finishFontEntry()
{
    if (!m_fontEntryOpen)
        return;
    flushFontNameBytes();
    // Control characters are no part of a name (the writer leaves them out).
    m_fontName.removeIf([](QChar c) { return c.unicode() < 0x20; });
    // Characters beyond the BMP come as two \u halves: a pair is kept, a lone
    // half is no character, and a pair the cap cut in two goes whole.
    if (m_fontName.size() == RtfReader::MaxFontNameLength && m_fontName.back().isHighSurrogate())
        m_fontName.chop(1);
    for (qsizetype i = 0; i < m_fontName.size(); ++i) {
        if (m_fontName.at(i).isHighSurrogate() && i + 1 < m_fontName.size() && m_fontName.at(i + 1).isLowSurrogate())
            ++i;
        else if (m_fontName.at(i).isSurrogate())
            m_fontName[i] = QChar(0xFFFD);
    }
    m_fontEntry.name = m_fontName.trimmed();
    m_fontEntry.symbol = symbolFontForName(m_fontEntry.name);
    m_fontName.clear();
    m_fontEntryOpen = false;
    if (!m_fontEntry.numbered)
        return; // text without a font number names no font
    if (m_fonts.size() < RtfReader::MaxTableEntries || m_fonts.count(m_fontEntry.number))
        m_fonts[m_fontEntry.number] = m_fontEntry;
}

void Parser::keyword(const KeywordEntry *entry, bool hasParam, int param)
{
    switch (state().dest) {
    case Dest::Skip:
    case Dest::Object:
    case Dest::UnicodeUpr:
        ignoredKeyword(entry->kw, hasParam, param);
        return;
    case Dest::FontTable:
        fontTableKeyword(entry->kw, param);
        return;
    case Dest::ColorTable:
        colorTableKeyword(entry->kw, param);
        return;
    case Dest::Text:
        textKeyword(entry, hasParam, param);
        return;
    case Dest::FieldInst:
        fieldInstKeyword(entry, hasParam, param);
        return;
    case Dest::ListTable:
    case Dest::LevelText:
    case Dest::ListOverrides:
    case Dest::Pn:
    case Dest::PnText:
        listKeyword(entry, hasParam, param);
        return;
    }
}

void Parser::setFallbackCount(bool hasParam, int param)
{
    state().uc = std::clamp(hasParam ? param : 1, 0, RtfReader::MaxFallbackUnits);
}

char16_t Parser::unicodeUnit(int param)
{
    // Negative values stand for the upper half of the 16-bit range.
    return (param < -32768 || param > 65535) ? char16_t(0xFFFD) : char16_t(param < 0 ? param + 65536 : param);
}

void Parser::ignoredKeyword(Kw kw, bool hasParam, int param)
{
    // Nothing inside an ignored destination may change the document's
    // tables; only what ends the ignoring and the \u fallback count matter.
    GroupState &s = state();
    switch (kw) {
    case Kw::Uc:
        setFallbackCount(hasParam, param);
        return;
    case Kw::Unicode:
        m_skipUnits = s.uc;
        return;
    case Kw::ObjectResult:
        if (s.dest == Dest::Object)
            s.dest = Dest::Text;
        return;
    case Kw::Ud:
        if (s.dest == Dest::UnicodeUpr)
            s.dest = Dest::Text;
        return;
    case Kw::FootnoteAlt:
        // In the note's own group: the note is an endnote.
        if (m_noteReference.claimed && m_noteReference.depth == depth())
            m_noteReference.endnote = true;
        return;
    default:
        return;
    }
}

void Parser::fontTableKeyword(Kw kw, int param)
{
    switch (kw) {
    case Kw::Font:
        if (m_fontEntryOpen && (!m_fontNameBytes.isEmpty() || !m_fontName.isEmpty()))
            finishFontEntry();
        openFontEntry();
        m_fontEntry.number = param;
        m_fontEntry.numbered = true;
        return;
    case Kw::FontCharset:
        openFontEntry();
        m_fontEntry.codePage = codePageForCharset(param);
        return;
    case Kw::FontCpg:
        openFontEntry();
        if (param > 0)
            m_fontEntry.codePage = param;
        return;
    case Kw::Unicode:
        openFontEntry();
        flushFontNameBytes();
        appendToFontName(QString(QChar(unicodeUnit(param))));
        m_skipUnits = state().uc;
        return;
    case Kw::SkipDest:
    case Kw::Footnote: // a note is no part of these either
        startDestination(Dest::Skip);
        return;
    default:
        return; // \uc included: the table keeps the count it started with
    }
}

void Parser::colorTableKeyword(Kw kw, int param)
{
    const int component = std::clamp(param, 0, 255);
    switch (kw) {
    case Kw::Red: m_red = component; return;
    case Kw::Green: m_green = component; return;
    case Kw::Blue: m_blue = component; return;
    default: return;
    }
}

void Parser::textKeyword(const KeywordEntry *entry, bool hasParam, int param)
{
    // Each step takes the words of its kind; \result and \ud outside their
    // destinations, and words of other destinations, mean nothing here.
    const Kw kw = entry->kw;
    characterFormatKeyword(kw, hasParam, param)
        || textOutputKeyword(*entry, hasParam, param)
        || paragraphLabelKeyword(kw, param)
        || destinationKeyword(kw)
        || fieldKeyword(kw)
        || documentKeyword(kw, param)
        || noteKeyword(*entry, param);
}

bool Parser::characterFormatKeyword(Kw kw, bool hasParam, int param)
{
    GroupState &s = state();
    const bool on = !hasParam || param != 0;
    switch (kw) {
    case Kw::Plain:
        s.format = RtfCharFormat();
        s.fontNumber = -1;
        s.hidden = false;
        return true;
    case Kw::Bold: s.format.bold = on; return true;
    case Kw::Italic: s.format.italic = on; return true;
    case Kw::Underline: s.format.underline = on; return true;
    case Kw::UnderlineNone: s.format.underline = false; return true;
    case Kw::Strike: s.format.strikethrough = on; return true;
    case Kw::Hidden: s.hidden = on; return true;
    case Kw::Font:
        s.fontNumber = param;
        return true;
    case Kw::FontSize:
        s.format.halfPoints = (hasParam && param > 0) ? std::min(param, RtfReader::MaxHalfPoints) : 24;
        return true;
    case Kw::Color:
        if (param > 0 && size_t(param) < m_colors.size())
            s.format.color = m_colors[size_t(param)].rgb;
        else
            s.format.color.reset();
        return true;
    default:
        return false;
    }
}

bool Parser::textOutputKeyword(const KeywordEntry &entry, bool hasParam, int param)
{
    switch (entry.kw) {
    case Kw::Uc:
        setFallbackCount(hasParam, param);
        return true;
    case Kw::Unicode: {
        const char16_t unit = unicodeUnit(param);
        const SymbolFont symbol = currentSymbolFont();
        if (symbol != SymbolFont::None)
            emitCodePoint(symbolFontCharacter(symbol, unit));
        else
            emitUnit(unit);
        m_skipUnits = state().uc;
        return true;
    }
    case Kw::Par:
        paragraph();
        return true;
    case Kw::Line:
        emitUnit(0x2028);
        return true;
    case Kw::Tab:
    case Kw::Cell:
        emitUnit(u'\t');
        return true;
    case Kw::Char:
        emitUnit(entry.ch);
        return true;
    case Kw::FootnoteNumber:
        // The note's own text (where \chftn repeats the number) is not part
        // of the document; its reference in the text is.
        startNoteReference();
        return true;
    case Kw::Sect:
        paragraph();
        ++m_section;
        return true;
    default:
        return false;
    }
}

bool Parser::documentKeyword(Kw kw, int param)
{
    switch (kw) {
    case Kw::Ansi: m_docCodePage = 1252; return true;
    case Kw::Mac: m_docCodePage = 10000; return true;
    case Kw::Pc: m_docCodePage = 437; return true;
    case Kw::Pca: m_docCodePage = 850; return true;
    case Kw::AnsiCpg:
        if (param > 0)
            m_docCodePage = param;
        return true;
    case Kw::Deff:
        m_defaultFont = param;
        return true;
    default:
        return false;
    }
}

bool Parser::destinationKeyword(Kw kw)
{
    switch (kw) {
    case Kw::FontTbl:
        startDestination(Dest::FontTable);
        return true;
    case Kw::ColorTbl:
        startDestination(Dest::ColorTable);
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return true;
    case Kw::SkipDest:
        startDestination(Dest::Skip);
        return true;
    case Kw::ShownDest:
        return true; // shown like the text around it
    case Kw::ListTable:
        startDestination(Dest::ListTable);
        return true;
    case Kw::ListOverrides:
        startDestination(Dest::ListOverrides);
        return true;
    case Kw::Object:
        startDestination(Dest::Object);
        return true;
    case Kw::Upr:
        startDestination(Dest::UnicodeUpr);
        return true;
    default:
        return false;
    }
}

bool Parser::fieldKeyword(Kw kw)
{
    switch (kw) {
    case Kw::Field:
        if (m_fields.size() < kMaxOpenFields) {
            OpenField field;
            field.depth = depth();
            m_fields.push_back(std::move(field));
        }
        return true;
    case Kw::FieldInst:
        // Only the instruction of the field whose group holds it is read.
        if (!m_fields.empty() && m_fields.back().depth + 1 == depth() && m_fields.back().resultMark < 0)
            startDestination(Dest::FieldInst);
        else
            startDestination(Dest::Skip);
        return true;
    case Kw::FieldResult:
        if (!m_fields.empty() && m_fields.back().depth + 1 == depth())
            m_fields.back().resultMark = documentMark();
        return true; // shown like the text around it
    default:
        return false;
    }
}

bool Parser::paragraphLabelKeyword(Kw kw, int param)
{
    switch (kw) {
    case Kw::Ls:
        m_paraLs = param;
        return true;
    case Kw::Ilvl:
        m_paraLevel = std::clamp(param, 0, int(kMaxListLevels) - 1);
        return true;
    case Kw::Pard:
        m_paraLs = 0;
        m_paraLevel = 0;
        m_paraPn = ParagraphNumbering();
        return true;
    case Kw::LabelDest:
        m_paraLabelled = true;
        state().labelText = true;
        return true; // shown like the text around it, once its list is known
    case Kw::Pn:
        m_pnBuild = ParagraphNumbering();
        m_pnBuild.active = true;
        startDestination(Dest::Pn);
        return true;
    default:
        return false;
    }
}

void Parser::fieldInstKeyword(const KeywordEntry *entry, bool hasParam, int param)
{
    // The instruction is text in fonts of its own; only what spells it counts.
    GroupState &s = state();
    switch (entry->kw) {
    case Kw::Plain:
        s.fontNumber = -1;
        return;
    case Kw::Font:
        s.fontNumber = param;
        return;
    case Kw::Uc:
        setFallbackCount(hasParam, param);
        return;
    case Kw::Unicode:
        emitUnit(unicodeUnit(param));
        m_skipUnits = s.uc;
        return;
    case Kw::Tab:
        emitUnit(u' ');
        return;
    case Kw::Char:
        emitUnit(entry->ch);
        return;
    case Kw::SkipDest:
    case Kw::Footnote: // a note is no part of these either
    case Kw::Object:
        startDestination(Dest::Skip);
        return;
    default:
        return;
    }
}

void Parser::listKeyword(const KeywordEntry *entry, bool hasParam, int param)
{
    if (labelTextKeyword(*entry, hasParam, param))
        return;
    switch (state().dest) {
    case Dest::ListTable:
        listTableKeyword(entry->kw, param);
        return;
    case Dest::ListOverrides:
        listOverrideKeyword(entry->kw, param);
        return;
    case Dest::Pn:
        numberingKeyword(*entry, param);
        return;
    default:
        return;
    }
}

ListLevel *Parser::levelBeingRead()
{
    const Dest dest = state().dest;
    if ((dest == Dest::ListTable || dest == Dest::LevelText) && !m_lists.empty() && !m_lists.back().levels.empty())
        return &m_lists.back().levels.back();
    return nullptr;
}

bool Parser::labelTextKeyword(const KeywordEntry &entry, bool hasParam, int param)
{
    GroupState &s = state();
    switch (entry.kw) {
    case Kw::SkipDest:
    case Kw::Footnote: // a note is no part of these either
    case Kw::Object:
        startDestination(Dest::Skip);
        return true;
    case Kw::Uc:
        setFallbackCount(hasParam, param);
        return true;
    case Kw::Unicode:
        if (s.dest == Dest::LevelText || s.dest == Dest::PnText)
            emitUnit(unicodeUnit(param));
        m_skipUnits = s.uc;
        return true;
    case Kw::Char:
        if (s.dest == Dest::LevelText || s.dest == Dest::PnText)
            emitUnit(entry.ch);
        return true;
    case Kw::Font:
        if (ListLevel *level = levelBeingRead(); s.dest == Dest::ListTable && level)
            level->font = param;
        else if (s.dest == Dest::PnText)
            s.fontNumber = param;
        return true;
    default:
        return false;
    }
}

void Parser::listTableKeyword(Kw kw, int param)
{
    ListLevel *level = levelBeingRead();
    switch (kw) {
    case Kw::List:
        if (m_lists.size() < kMaxLists)
            m_lists.emplace_back();
        return;
    case Kw::ListLevel:
        if (!m_lists.empty() && m_lists.back().levels.size() < kMaxListLevels)
            m_lists.back().levels.emplace_back();
        return;
    case Kw::LevelNfc:
        if (level)
            level->format = param;
        return;
    case Kw::LevelStartAt:
        if (level)
            level->startAt = param;
        return;
    case Kw::LevelText:
        startDestination(Dest::LevelText);
        if (level)
            level->text.clear();
        return;
    case Kw::ListId:
        if (!m_lists.empty())
            m_lists.back().id = param;
        return;
    default:
        return;
    }
}

void Parser::listOverrideKeyword(Kw kw, int param)
{
    switch (kw) {
    case Kw::ListOverride:
        m_overrideListId = 0;
        return;
    case Kw::ListId:
        m_overrideListId = param;
        return;
    case Kw::Ls:
        if (m_listOfOverride.size() < kMaxLists || m_listOfOverride.count(param))
            m_listOfOverride[param] = m_overrideListId;
        return;
    default:
        return;
    }
}

void Parser::numberingKeyword(const KeywordEntry &entry, int param)
{
    switch (entry.kw) {
    case Kw::PnBullet: m_pnBuild.bullet = true; return;
    case Kw::PnBody: m_pnBuild.level = 10; return;
    case Kw::PnCont: m_pnBuild.none = true; return;
    case Kw::PnLevel: m_pnBuild.level = param; return;
    case Kw::PnFormat: m_pnBuild.format = entry.ch; return;
    case Kw::PnStart: m_pnBuild.start = param; return;
    case Kw::PnFont:
        state().fontNumber = param;
        m_pnBuild.font = param;
        return;
    case Kw::PnTextBefore:
    case Kw::PnTextAfter:
        m_pnTextAfter = entry.kw == Kw::PnTextAfter;
        (m_pnTextAfter ? m_pnBuild.after : m_pnBuild.before).clear();
        startDestination(Dest::PnText);
        return;
    default:
        return;
    }
}

// Ideographic numbers: digit by digit (一〇), or counted with the signs of
// their places (十一, 二百三, 一万), where a one before ten, a hundred or a
// thousand is left out unless the style writes it (legal figures: 壱拾).
QString ideographicDigits(int n, int width = 0)
{
    static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
    QString out;
    for (const QChar c : QString::number(n).rightJustified(width, u'0'))
        out += c.isDigit() ? QChar(kDigits[c.unicode() - u'0']) : c;
    return out;
}

QString ideographicCounting(int n, bool legal)
{
    const char16_t *digits = legal ? u"〇壱弐参四伍六七八九" : u"〇一二三四五六七八九";
    const char16_t *places = legal ? u"拾百阡" : u"十百千";
    const char16_t *groups = legal ? u"萬億" : u"万億";
    const auto four = [&](int g) {
        QString out;
        for (int place = 2, scale = 1000; place >= 0; --place, scale /= 10) {
            const int d = g / scale % 10;
            if (d == 0)
                continue;
            if (d > 1 || legal)
                out += QChar(digits[d]);
            out += QChar(places[place]);
        }
        if (g % 10)
            out += QChar(digits[g % 10]);
        return out;
    };
    QString out;
    if (n / 100000000)
        out += four(n / 100000000) + QChar(groups[1]);
    if (n / 10000 % 10000)
        out += four(n / 10000 % 10000) + QChar(groups[0]);
    return out + four(n % 10000);
}

// A number as a list label or a note reference shows it, in the number
// formats of word processors (\levelnfc's numbers, which the notes' own
// words name too). Formats with a fixed set of signs go on in figures past
// their end (circled numbers after 20) or begin again (the Korean and
// zodiac series); formats that need a language (1st, One) are in figures.
QString formatNumber(int n, int format)
{
    auto roman = [](int v) {
        static const std::pair<int, const char *> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
            {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
        QString out;
        v = std::clamp(v, 1, 3999);
        for (const auto &[value, digits] : parts)
            for (; v >= value; v -= value)
                out += QLatin1String(digits);
        return out;
    };
    auto letters = [](int v) {
        QString out;
        v = std::clamp(v, 1, 780);
        const QChar letter(u'a' + (v - 1) % 26);
        return out.fill(letter, (v - 1) / 26 + 1);
    };
    // The n-th of a series of signs, beginning again after the last.
    auto cycle = [n](std::u16string_view signs) { return QString(QChar(signs[size_t(n - 1) % signs.size()])); };
    // The n-th of a run of code points, figures after it.
    auto enclosed = [n](char32_t first, int count) {
        const char32_t c = first + char32_t(n - 1);
        return n <= count ? QString::fromUcs4(&c, 1) : QString::number(n);
    };
    static constexpr std::u16string_view kStems = u"甲乙丙丁戊己庚辛壬癸";
    static constexpr std::u16string_view kBranches = u"子丑寅卯辰巳午未申酉戌亥";
    if (format == 255)
        return QString();
    if (format == 23)
        return QString(QChar(0x2022));
    if (n < 1 && format != 0 && format != 22 && format != 14 && format != 19)
        return QString::number(n); // no sign but a figure for nought or less
    switch (format) {
    case 1: return roman(n).toUpper();
    case 2: return roman(n);
    case 3: return letters(n).toUpper();
    case 4: return letters(n);
    case 9: { // *, †, ‡, §, then each twice, three times...
        static constexpr char16_t kMarks[] = u"*\u2020\u2021\u00A7";
        return QString((n - 1) / 4 + 1, QChar(kMarks[(n - 1) % 4]));
    }
    case 10: return ideographicDigits(n);
    case 11: return ideographicCounting(n, false);
    case 14:
    case 19: { // full-width figures
        QString out = QString::number(n);
        for (QChar &c : out)
            if (c.isDigit())
                c = QChar(0xFF10 + (c.unicode() - u'0'));
        return out;
    }
    case 16: return ideographicCounting(n, true);
    case 17: // digit by digit, with the sign of ten thousands
        return n < 10000 || n >= 100000000 ? ideographicDigits(n)
                                           : ideographicDigits(n / 10000) + u'万' + ideographicDigits(n % 10000, 4);
    case 18:
    case 28: return enclosed(0x2460, 20); // ①
    case 22: return QString::number(n).rightJustified(2, u'0');
    case 24: return cycle(u"가나다라마바사아자차카타파하");
    case 25: return cycle(u"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ");
    case 26: return enclosed(0x2488, 20); // ⒈
    case 27: return enclosed(0x2474, 20); // ⑴
    case 29: return enclosed(0x3220, 10); // ㈠
    case 30: return cycle(kStems);
    case 31: return cycle(kBranches);
    case 32: return QString(QChar(kStems[size_t(n - 1) % 10])) + QChar(kBranches[size_t(n - 1) % 12]);
    default: return QString::number(n);
    }
}

const ListLevel *Parser::paragraphListLevel(const ListDefinition **listOut) const
{
    const auto over = m_listOfOverride.find(m_paraLs);
    if (over == m_listOfOverride.end())
        return nullptr;
    const ListDefinition *list = nullptr;
    for (const ListDefinition &l : m_lists)
        if (l.id == over->second)
            list = &l;
    if (!list || size_t(m_paraLevel) >= list->levels.size())
        return nullptr;
    if (listOut)
        *listOut = list;
    return &list->levels[size_t(m_paraLevel)];
}

// The list text as its producer wrote it, where it names no symbol font of
// its own: a character of a symbol font's private range (U+F0B7 for
// Symbol's bullet) is the one the level's (or \pnf's) symbol font shows.
void Parser::showLabelText()
{
    const FontEntry *f = nullptr;
    if (m_paraLs > 0) {
        if (const ListLevel *level = paragraphListLevel())
            f = font(level->font);
    } else if (m_paraPn.active) {
        f = font(m_paraPn.font);
    }
    const SymbolFont symbol = f ? f->symbol : SymbolFont::None;
    for (LabelPiece &piece : m_labelPieces) {
        if (symbol != SymbolFont::None && !piece.inSymbolFont) {
            QString shown;
            for (const char32_t c : piece.text.toUcs4()) {
                const char32_t mapped = c >= 0xF020 && c <= 0xF0FF ? symbolFontCharacter(symbol, c) : c;
                shown += QString::fromUcs4(&mapped, 1);
            }
            piece.text = shown;
        }
        m_doc.append(piece.text, piece.format);
    }
    m_labelPieces.clear();
}

QString Parser::listLabel()
{
    const ListDefinition *list = nullptr;
    const ListLevel *paragraphLevel = paragraphListLevel(&list);
    if (!paragraphLevel)
        return QString();
    if (!m_listCounters.count(m_paraLs) && m_listCounters.size() >= kMaxLists)
        return QString();
    std::array<int, kMaxListLevels> &counters = m_listCounters.try_emplace(m_paraLs).first->second;
    ++counters[size_t(m_paraLevel)];
    for (size_t j = size_t(m_paraLevel) + 1; j < kMaxListLevels; ++j)
        counters[j] = 0;

    const ListLevel &level = *paragraphLevel;
    if (level.text.isEmpty())
        return QString();
    const int length = level.text.at(0).unicode() & 0xFF;
    const QStringView content = QStringView(level.text).sliced(1).left(length);
    const FontEntry *f = font(level.font);
    const SymbolFont symbol = f ? f->symbol : SymbolFont::None;
    QString label;
    bool placeholders = false;
    for (const QChar c : content) {
        const char16_t u = c.unicode();
        const bool byte = (u & 0xFF00) == 0xF000;
        const int code = byte ? (u & 0xFF) : u;
        if (code < 9) {
            placeholders = true;
            if (size_t(code) < list->levels.size()) {
                const ListLevel &numbered = list->levels[size_t(code)];
                const int count = std::max(counters[size_t(code)], 1);
                label += formatNumber(numbered.startAt + count - 1, numbered.format);
            }
        } else if (code < 0x20 && code != u'\t') {
            // control bytes are no text, in a label as in the text
        } else if (symbol != SymbolFont::None) {
            const char32_t shown = symbolFontCharacter(symbol, char32_t(code));
            label += QString::fromUcs4(&shown, 1);
        } else if (byte) {
            const int cp = f && f->codePage ? f->codePage : m_docCodePage;
            label += m_decoder.decode(cp == kSymbolCodePage || CodePageDecoder::isMultiByte(cp) ? 1252 : cp,
                                      QByteArray(1, char(code)));
        } else {
            label += c;
        }
    }
    // A bullet level whose text holds numbers is a producer's slip: a bullet.
    if (level.format == 23 && placeholders)
        return QString(QChar(0x2022));
    return label;
}

QString Parser::numberingLabel()
{
    const ParagraphNumbering &pn = m_paraPn;
    if (pn.none)
        return QString();
    if (pn.bullet)
        return pn.before + pn.after;
    if (m_lastPn.active && !m_lastPn.bullet && m_lastPn.level == pn.level)
        ++m_pnCounter;
    else
        m_pnCounter = pn.start;
    return pn.before + formatNumber(m_pnCounter, pn.format) + pn.after;
}

// A paragraph of a list whose producer wrote no list text gets the label the
// list's definition gives it, as word processors show it.
void Parser::emitListLabel()
{
    m_paraLabelled = true;
    const QString label = m_paraLs > 0 ? listLabel() : numberingLabel();
    if (!label.isEmpty())
        m_doc.append(label + QLatin1Char('\t'), outputFormat());
}

qsizetype Parser::documentMark() const
{
    return m_doc.text().size() + m_doc.paragraphCount();
}

bool Parser::noteKeyword(const KeywordEntry &entry, int param)
{
    const int target = entry.ch >> 8;
    const int value = entry.ch & 0xFF;
    NoteNumbering *numbering = target < SectionFootnotes ? &m_documentNotes[target & 1] : &m_sectionNotes[target & 1];
    switch (entry.kw) {
    case Kw::Footnote:
        // A reference just before it is this note's.
        if (m_noteReference.pending && !m_noteReference.claimed) {
            m_noteReference.claimed = true;
            m_noteReference.depth = depth();
        }
        startDestination(Dest::Skip);
        return true;
    case Kw::SectDefaults: m_sectionNotes[0] = m_sectionNotes[1] = NoteNumbering(); return true;
    case Kw::NoteFormat: numbering->format = value; return true;
    case Kw::NoteStart:
        // Word processors number notes from 1 up at the least.
        numbering->start = std::clamp(param, 1, 32767);
        return true;
    case Kw::NoteRestart:
        // Numbers that restart on each page cannot be known without pages:
        // they go on as continuous numbers do.
        numbering->restart = value;
        return true;
    default: return false;
    }
}

void Parser::startNoteReference()
{
    if (m_noteReference.pending)
        showNoteReference();
    if (state().hidden)
        return;
    m_noteReference = NoteReference();
    m_noteReference.pending = true;
    m_noteReference.format = outputFormat();
}

void Parser::showNoteReference()
{
    const NoteReference reference = m_noteReference;
    m_noteReference = NoteReference();
    appendText(nextNoteNumber(reference.endnote), reference.format);
}

// The number of the next footnote or endnote in the format the section, or
// else the document, asks for: footnotes in arabic figures and endnotes in
// lower-case roman ones unless they say otherwise, as word processors have it.
QString Parser::nextNoteNumber(bool endnote)
{
    const int kind = endnote ? 1 : 0;
    const auto setting = [&](int NoteNumbering::*field, int fallback) {
        const int section = m_sectionNotes[kind].*field;
        const int document = m_documentNotes[kind].*field;
        return section >= 0 ? section : document >= 0 ? document : fallback;
    };
    const int format = setting(&NoteNumbering::format, endnote ? 2 : 0);
    const int start = setting(&NoteNumbering::start, 1);
    const bool restart = setting(&NoteNumbering::restart, 0) == 1;
    int &next = m_nextNote[kind];
    if (next < 0 || (restart && m_noteSection[kind] != m_section))
        next = start;
    m_noteSection[kind] = m_section;
    return formatNumber(next < INT_MAX ? next++ : next, format);
}

void Parser::finishField()
{
    OpenField field = std::move(m_fields.back());
    m_fields.pop_back();
    if (field.resultMark >= 0 && documentMark() != field.resultMark)
        return; // the stored result is what the field shows
    if (state().dest != Dest::Text || state().hidden)
        return;
    const FieldText shown = fieldTextWithoutResult(field.instruction);
    if (shown.text.isEmpty())
        return;
    if (!shown.symbol) {
        emitText(shown.text);
        return;
    }
    // A SYMBOL field names a character code in a font: the font's picture,
    // or the code's letter in the font's code page.
    const FontEntry *f = font(state().fontNumber >= 0 ? state().fontNumber : m_defaultFont);
    const QString fontName = shown.fontName.isEmpty() && f ? f->name : shown.fontName;
    const SymbolFont symbol = symbolFontForName(fontName);
    const char32_t code = shown.text.toUcs4().value(0);
    if (symbol != SymbolFont::None) {
        emitCodePoint(symbolFontCharacter(symbol, code));
    } else if (shown.unicode || code > 0xFF) {
        emitCodePoint(code);
    } else {
        const int cp = shown.fontName.isEmpty() ? currentCodePage() : 1252;
        emitText(m_decoder.decode(cp == kSymbolCodePage ? 1252 : cp, QByteArray(1, char(code))));
    }
}

int Parser::currentCodePage() const
{
    const GroupState &s = m_stack.back();
    const FontEntry *f = font(s.fontNumber >= 0 ? s.fontNumber : m_defaultFont);
    return f && f->codePage ? f->codePage : m_docCodePage;
}

SymbolFont Parser::currentSymbolFont() const
{
    const GroupState &s = m_stack.back();
    const FontEntry *f = font(s.fontNumber >= 0 ? s.fontNumber : m_defaultFont);
    return f ? f->symbol : SymbolFont::None;
}

RtfCharFormat Parser::outputFormat() const
{
    const GroupState &s = m_stack.back();
    RtfCharFormat format = s.format;
    // Text in a symbol font is read as the Unicode characters the font
    // shows; kept in that font, a writer or reader would recode it again.
    if (const FontEntry *f = font(s.fontNumber >= 0 ? s.fontNumber : m_defaultFont); f && f->symbol == SymbolFont::None)
        format.fontName = f->name;
    return format;
}

void Parser::addByte(char byte)
{
    const GroupState &s = state();
    if (s.dest == Dest::LevelText) {
        // Kept as bytes: the level's font, named after its text, decodes them.
        flushBytes();
        emitText(QString(QChar(0xF000 | static_cast<unsigned char>(byte))));
        return;
    }
    if (s.dest != Dest::FieldInst && s.dest != Dest::PnText && (s.dest != Dest::Text || s.hidden))
        return;
    // Symbol fonts decode by their own tables, named by negative numbers.
    const FontEntry *f = font(s.fontNumber >= 0 ? s.fontNumber : m_defaultFont);
    const int cp = f && f->symbol != SymbolFont::None ? -int(f->symbol)
                 : f && f->codePage ? f->codePage : m_docCodePage;
    if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = cp;
    m_bytes.append(byte);
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString text;
    if (m_bytesCodePage < 0) {
        const auto symbol = SymbolFont(-m_bytesCodePage);
        for (const char byte : std::as_const(m_bytes)) {
            const char32_t code = symbolFontCharacter(symbol, static_cast<unsigned char>(byte));
            text += QString::fromUcs4(&code, 1);
        }
    } else {
        // A symbol character set without a symbol font we know: the bytes'
        // Latin meaning, as before.
        text = m_decoder.decode(m_bytesCodePage == kSymbolCodePage ? 1252 : m_bytesCodePage, m_bytes);
        // Converters put U+001A for a byte sequence they cannot decode.
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; })) {
            text.replace(QChar(0x1A), QChar(0xFFFD));
            text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
        }
    }
    m_bytes.clear();
    resolveHighSurrogate();
    emitText(text);
}

void Parser::emitText(const QString &text)
{
    if (text.isEmpty())
        return;
    auto appendCapped = [&](QString &to, qsizetype cap) {
        to += QStringView(text).left(std::max<qsizetype>(0, cap - to.size()));
    };
    switch (state().dest) {
    case Dest::FieldInst:
        if (!m_fields.empty())
            appendCapped(m_fields.back().instruction, kMaxInstructionLength);
        return;
    case Dest::PnText:
        appendCapped(m_pnTextAfter ? m_pnBuild.after : m_pnBuild.before, kMaxLabelText);
        return;
    case Dest::LevelText:
        if (!m_lists.empty() && !m_lists.back().levels.empty())
            appendCapped(m_lists.back().levels.back().text, kMaxLabelText);
        return;
    case Dest::Text: appendText(text, outputFormat()); return;
    default:
        return; // tables and skipped destinations hold no document text
    }
}

void Parser::appendText(const QString &text, const RtfCharFormat &format)
{
    if (state().labelText) {
        const bool inSymbolFont = currentSymbolFont() != SymbolFont::None;
        if (!m_labelPieces.empty() && m_labelPieces.back().format == format
            && m_labelPieces.back().inSymbolFont == inSymbolFont) {
            m_labelPieces.back().text += text;
            return;
        }
        // A label is a few characters; list text that goes on (a group
        // left open) is shown as it comes rather than held.
        if (m_labelPieces.size() >= kMaxLabelPieces)
            showLabelText();
        m_labelPieces.push_back({text, format, inSymbolFont});
        return;
    }
    if (!m_labelPieces.empty())
        showLabelText();
    if (m_noteReference.pending && !m_noteReference.claimed)
        showNoteReference(); // a reference without a note after it
    // Blanks before a paragraph's list text do not yet need a label.
    if (!m_paraLabelled && (m_paraLs > 0 || m_paraPn.active)
        && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' ' && c != u'\t'; }))
        emitListLabel();
    m_doc.append(text, format);
}

void Parser::resolveHighSurrogate()
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        emitText(QString(QChar(0xFFFD)));
    }
}

void Parser::emitCodePoint(char32_t code)
{
    if (code < 0x10000) {
        emitUnit(char16_t(code));
        return;
    }
    if (state().hidden && state().dest == Dest::Text)
        return;
    resolveHighSurrogate();
    emitText(QString::fromUcs4(&code, 1));
}

void Parser::emitUnit(char16_t unit)
{
    if (state().hidden && state().dest == Dest::Text)
        return;
    if (unit < 0x20 && unit != u'\t')
        return; // control characters are no text
    if (QChar::isHighSurrogate(unit)) {
        resolveHighSurrogate();
        m_highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (m_highSurrogate) {
            const QChar pair[2] = {QChar(m_highSurrogate), QChar(unit)};
            m_highSurrogate = 0;
            emitText(QString(pair, 2));
        } else {
            emitText(QString(QChar(0xFFFD)));
        }
        return;
    }
    resolveHighSurrogate();
    emitText(QString(QChar(unit)));
}

void Parser::paragraph()
{
    flushBytes();
    resolveHighSurrogate();
    if (!m_labelPieces.empty())
        showLabelText();
    if (m_noteReference.pending && !m_noteReference.claimed)
        showNoteReference();
    m_lastPn = m_paraLabelled && m_paraLs == 0 ? m_paraPn : ParagraphNumbering();
    m_paraLabelled = false;
    m_doc.newParagraph();
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray &start)
{
    qsizetype i = 0;
    if (start.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < start.size() && (start[i] == ' ' || start[i] == '\t' || start[i] == '\r' || start[i] == '\n'))
        ++i;
    return QByteArrayView(start).sliced(i).startsWith("{\\rtf");
}

QString RtfReader::decodePlainText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        // A damaged file may hold halves of surrogate pairs; they are no text.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar(0xFFFD);
        }
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    CodePageDecoder decoder;
    return decoder.decode(1252, bytes);
}

RtfReader::Result RtfReader::read(QIODevice *device)
{
    Result result;
    if (!device || !device->isReadable())
        return result;
    const QByteArray start = device->peek(64);
    if (!looksLikeRtf(start)) {
        // The bytes go before the text is split, so that they and the
        // document are never in memory together.
        QString text = decodePlainText(device->readAll());
        // Control characters are no text here either (tab and line ends are).
        text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; });
        result.document = RtfDocument::fromPlainText(std::move(text));
        return result;
    }
    result.wasRtf = true;
    Parser parser(device);
    result.document = parser.run();
    result.droppedContent = parser.lostContent();
    return result;
}

RtfReader::Result RtfReader::read(const QByteArray &data)
{
    QByteArray copy = data; // shares the data; QBuffer needs a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer);
}

} // namespace qm
