#include "code_page.h"

#include <QList>
#include <QMutex>
#include <QStringDecoder>

#include <algorithm>

namespace qm {

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI is Western, whatever the document's page
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 78: return 10001;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;      // 1 (default) and unknown values
    }
}

const std::array<char16_t, 256> &windows1252Table()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = char16_t(i);
        // 0x80..0x9F differ from Latin-1; the five unassigned bytes keep
        // their C1 values, as the system converters do.
        static const char16_t high[32] = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        for (int i = 0; i < 32; ++i)
            t[0x80 + i] = high[i];
        return t;
    }();
    return table;
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

bool CodePageDecoder::isMultiByte(int codePage)
{
    switch (codePage) {
    case 932: case 936: case 949: case 950: case 1361: case 10001:
    case 20932: case 51932: case 51936: case 51949: case 54936:
    case 65001:
        return true;
    default:
        return false;
    }
}

// Code pages that Windows documents can name. Anything else decodes as 1252
// at once, so that a file naming many bogus pages costs no converter lookups.
static bool isKnownCodePage(int codePage)
{
    static const int known[] = {
        437, 708, 720, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869,
        874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361,
        10000, 10001, 10004, 10005, 10006, 10007, 10029, 10079, 10081, 10082, 20127, 20866, 20932,
        21866, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605,
        51932, 51936, 51949, 54936, 65001};
    return std::find(std::begin(known), std::end(known), codePage) != std::end(known);
}

static std::unique_ptr<QStringDecoder> openConverter(int codePage)
{
    if (!isKnownCodePage(codePage))
        return nullptr;
    if (codePage == 65001)
        return std::make_unique<QStringDecoder>(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray number = QByteArray::number(codePage);
    QList<QByteArray> names;
    if (codePage == 10000)
        names << "macintosh";
    // Mac Japanese has no converter of its own; it is Shift-JIS but for a
    // few rarely used bytes.
    if (codePage == 10001)
        names << "Shift_JIS";
    if (codePage >= 28591 && codePage <= 28605)
        names << "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage == 20866)
        names << "KOI8-R";
    if (codePage == 21866)
        names << "KOI8-U";
    if (codePage == 20127)
        names << "US-ASCII";
    if (codePage == 936)
        names << "GBK";
    if (codePage == 54936)
        names << "GB18030";
    names << "windows-" + number << "cp" + number << "ibm-" + number;
    for (const QByteArray &name : names) {
        // Stateless: a lead byte cut off at the end of one piece of text must not
        // combine with the first byte of an unrelated later piece.
        auto decoder = std::make_unique<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
        if (decoder->isValid())
            return decoder;
    }
    return nullptr;
}

// Single-byte tables are built once per process from the system converter;
// every file read after that decodes by table lookup alone.
static std::array<char16_t, 256> singleByteTable(int codePage)
{
    static QMutex mutex;
    static std::map<int, std::array<char16_t, 256>> tables;
    QMutexLocker lock(&mutex);
    auto it = tables.find(codePage);
    if (it != tables.end())
        return it->second;
    std::array<char16_t, 256> table = windows1252Table();
    if (codePage != 1252 && isKnownCodePage(codePage)) {
        if (std::unique_ptr<QStringDecoder> converter = openConverter(codePage)) {
            for (int i = 0; i < 256; ++i) {
                const char byte = char(i);
                const QString one = converter->decode(QByteArrayView(&byte, 1));
                table[i] = one.size() == 1 ? one.at(0).unicode() : char16_t(0xFFFD);
            }
        }
        tables.emplace(codePage, table);
    }
    return table;
}

CodePageDecoder::Page &CodePageDecoder::page(int codePage)
{
    if (!isKnownCodePage(codePage))
        codePage = 1252;
    auto it = m_pages.find(codePage);
    if (it != m_pages.end())
        return *it->second;

    auto page = std::make_unique<Page>();
    if (isMultiByte(codePage))
        page->converter = openConverter(codePage);
    if (!page->converter)
        page->table = singleByteTable(codePage);
    return *m_pages.emplace(codePage, std::move(page)).first->second;
}

QString CodePageDecoder::decode(int codePage, const QByteArray &bytes)
{
    Page &p = page(codePage);
    if (p.converter)
        return p.converter->decode(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = p.table[static_cast<unsigned char>(bytes[i])];
    return out;
}

} // namespace qm
