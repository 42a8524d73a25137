/*
 * Turns bytes of a numbered code page into UTF-16, and font character sets into code page numbers.
 * Building a page settles its route: a 256-entry table where one byte is one character, or a
 * stateless ICU decoder where characters may take several bytes. Decoding then only asks whether a
 * decoder is there. A number without an ICU name, or a name no decoder can be made for, still ends
 * in a usable table based on Windows-1252, so building a page reports no failure. CodePages keeps
 * the pages built so far, so each number is set up once per collection.
 */
#include "CodePages.h"

#include <algorithm>

namespace rtf {
namespace {

struct Name {
    int number;
    const char* name;
};

// ICU names of the Windows, Mac and OEM code pages RTF files declare. Mac pages for scripts that
// ICU lacks fall back to the nearest Windows page with the same repertoire.
constexpr Name codePageNames[] = {
    {437, "IBM437"},
    {708, "ISO-8859-6"},
    {737, "ibm-737"},
    {775, "IBM775"},
    {850, "IBM850"},
    {852, "IBM852"},
    {855, "IBM855"},
    {857, "IBM857"},
    {860, "IBM860"},
    {861, "IBM861"},
    {862, "IBM862"},
    {863, "IBM863"},
    {864, "IBM864"},
    {865, "IBM865"},
    {866, "IBM866"},
    {869, "IBM869"},
    {874, "windows-874"},
    {932, "windows-31j"},
    {936, "GBK"},
    {949, "windows-949"},
    {950, "windows-950"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {1361, "windows-949"},
    {10000, "macintosh"},
    {10001, "windows-31j"},
    {10002, "windows-950"},
    {10003, "windows-949"},
    {10004, "windows-1256"},
    {10005, "windows-1255"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "GB2312"},
    {10021, "windows-874"},
    {10029, "x-mac-centraleurroman"},
    {10081, "x-mac-turkish"},
    {20127, "US-ASCII"},
    {20866, "KOI8-R"},
    {20932, "EUC-JP"},
    {20936, "GB2312"},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28605, "ISO-8859-15"},
    {51932, "EUC-JP"},
    {51936, "GB2312"},
    {51949, "EUC-KR"},
    {54936, "GB18030"},
    {65001, "UTF-8"},
};

// Null for a number the table lacks, which makes the CodePage constructor use the Windows-1252
// table. The linear search is run once for each page built, not for each decode.
const char* icuName(int number)
{
    for (const Name& n : codePageNames)
        if (n.number == number)
            return n.name;
    return nullptr;
}

// The characters the Symbol font shows for bytes 0x20..0xFF (0 where it shows none).
constexpr char16_t symbolTable[224] = {
    // 0x20
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    // 0x30
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    // 0x50
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    // 0x70
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0,
    // 0x80
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0x90
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0,
};

// Sets entries and clears none, so the array must come in all false. A page not listed leaves it
// that way, and the constructor reads that as single-byte, UTF-8 excepted.
void fillLeadBytes(int number, std::array<bool, 256>& lead)
{
    auto mark = [&](int from, int to) {
        for (int b = from; b <= to; ++b)
            lead[static_cast<size_t>(b)] = true;
    };
    switch (number) {
    case 932:
    case 10001:
        // The gap 0xA0..0xDF matters: Shift-JIS keeps its half-width katakana at 0xA1..0xDF as
        // single bytes, and marking them as lead bytes would swallow the byte after them.
        mark(0x81, 0x9F);
        mark(0xE0, 0xFC);
        break;
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10002:
    case 10003:
    case 10008:
    case 20936:
    case 51936:
    case 51949:
    case 54936:
        mark(0x81, 0xFE);
        break;
    default:
        break;
    }
}

} // namespace

// The result is a number for CodePages::get, which picks the decoder in a second step: charset 80
// gives 10008 here, and that page is then decoded as GB2312. Sets not listed, such as 0 and 1,
// give 0.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
    // These four sets share the one Arabic page.
    case 179:
    case 180:
    case 181:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

CodePage::CodePage(int number) : m_number(number)
{
    // The symbol page has no ICU name, so it must be dealt with before the lookup, which would
    // send it to Windows-1252. Byte 0x61 reads entry 0x41 of the table and gives 0x03B1, the Greek
    // alpha. Byte 0x80 has a zero entry and becomes 0xF080 in the private use area, so it stays
    // distinct. Bytes below 0x20 keep their value.
    if (number == SymbolCodePage) {
        for (int b = 0; b < 256; ++b)
            m_table[static_cast<size_t>(b)] =
                b < 0x20 ? char16_t(b) : (symbolTable[b - 0x20] ? symbolTable[b - 0x20] : char16_t(0xF000 + b));
        return;
    }
    const char* name = icuName(number);
    // An unknown page keeps the number it was asked for, although it decodes as Windows-1252;
    // number() therefore does not tell which table is in use.
    if (!name || number == 1252) {
        // Windows-1252 is the common case and the fallback for pages nobody can decode.
        m_number = number == 1252 ? 1252 : number;
        for (int b = 0; b < 256; ++b)
            m_table[static_cast<size_t>(b)] = cp1252CharFor(static_cast<unsigned char>(b));
        return;
    }
    fillLeadBytes(number, m_lead);
    // UTF-8 is named here because fillLeadBytes marks nothing for it. Its leadBytes() is then a
    // table of all false, not null. That suffices for finding RTF syntax, as the bytes of a longer
    // UTF-8 sequence are all 0x80 or above and cannot be a brace or backslash.
    m_multiByte = number == 65001 || std::any_of(m_lead.begin(), m_lead.end(), [](bool b) { return b; });
    if (m_multiByte) {
        m_decoder = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
        if (!m_decoder->isValid()) {
            // Without a decoder the page has to become single-byte in every respect: leadBytes()
            // must turn null and decode must find no decoder. The code below then fills the table,
            // which is still all zeros.
            m_multiByte = false;
            m_decoder.reset();
            m_lead = {};
        } else {
            return;
        }
    }
    QStringDecoder single(name);
    QByteArray all(256, '\0');
    // Decoding each byte value once, in order, makes position b of the result the character for
    // byte b.
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    QString decoded = single.isValid() ? single.decode(all) : QString();
    for (int b = 0; b < 256; ++b) {
        char16_t c = char16_t(b);
        // Positions match bytes only if exactly 256 UTF-16 units came out. Otherwise the whole
        // result is set aside and the table follows Windows-1252: 0x80..0x9F from Cp1252High, the
        // rest as the byte's own value.
        if (decoded.size() == 256)
            c = decoded.at(b).unicode();
        else if (b >= 0x80 && b < 0xA0)
            c = Cp1252High[b - 0x80];
        m_table[static_cast<size_t>(b)] = c;
    }
}

void CodePage::decode(const char* bytes, qsizetype length, QString& out)
{
    if (length <= 0)
        return;
    // Here one byte gives exactly one UTF-16 unit, so the string grows once and is filled in
    // place.
    if (!m_decoder) {
        const qsizetype start = out.size();
        out.resize(start + length);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + start;
        // The bytes are read as unsigned because a signed char of 0x80 or more would index the
        // table with a negative number.
        const unsigned char* src = reinterpret_cast<const unsigned char*>(bytes);
        for (qsizetype i = 0; i < length; ++i)
            dst[i] = m_table[src[i]];
        return;
    }
    // Stateless: a sequence cut off by the end of the bytes must not join whatever the next call
    // brings, which may come from another font or group.
    out += m_decoder->decode(QByteArrayView(bytes, length));
}

CodePages::CodePages() = default;
CodePages::~CodePages() = default;

// Finds or builds the page. A document uses few pages, so a linear search will do. The pages are
// held by pointer, so a reference returned earlier stays valid when the vector grows and moves its
// entries.
CodePage& CodePages::get(int number)
{
    for (Entry& e : m_pages)
        if (e.number == number)
            return *e.page;
    m_pages.push_back({number, std::make_unique<CodePage>(number)});
    return *m_pages.back().page;
}

unsigned char cp1252ByteFor(char16_t c)
{
    // These characters equal their bytes, as in Latin-1.
    if ((c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // 0x20AC is found at i = 0 and gives 0x80; 0x2122 is found at i = 25 and gives 0x99. The C1
    // controls that fill the undefined places of the table are turned down and give 0. Characters
    // below 0x80 give 0 as well, so a caller has to deal with ASCII itself.
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c && !(c >= 0x80 && c < 0xA0))
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

} // namespace rtf
