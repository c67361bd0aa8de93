#pragma once
// Decoding of 8-bit text in Windows code pages, as RTF files carry it.
// Single-byte pages decode through a 256-entry table; double-byte pages need
// their bytes together and go through a cached converter.

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <memory>

class QStringDecoder;

namespace qm {

// Windows' number for the symbol character set (\fcharset2): its bytes mean
// what the font draws there, not letters.
inline constexpr int kSymbolCodePage = 42;

// The code page that an RTF \fcharset value stands for; 0 means "the
// document's own code page".
int codePageForCharset(int charset);

// Windows-1252 as a table, needed even where the system has no converters.
const std::array<char16_t, 256> &windows1252Table();

class CodePageDecoder
{
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    // Unknown or unavailable code pages decode as 1252.
    QString decode(int codePage, const QByteArray &bytes);
    static bool isMultiByte(int codePage);

private:
    struct Page
    {
        std::array<char16_t, 256> table{};
        std::unique_ptr<QStringDecoder> converter; // multi-byte pages only
    };
    Page &page(int codePage);

    std::map<int, std::unique_ptr<Page>> m_pages;
};

} // namespace qm
