/*
 * Builds the RTF text in one buffer: a fixed header, then paragraphs of words drawn by a small
 * pseudo-random generator until the requested size is reached, then the closing brace. The
 * generator starts from a constant seed, so equal sizes give identical scripts and runs stay
 * comparable.
 */
#include "ScriptGenerator.h"

#include <array>

namespace rtfbench {

QByteArray generateScript(qsizetype bytes)
{
    QByteArray out;
    out.reserve(bytes + 4096);
    out +=
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Tahoma;}"
        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset204 Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green255\\blue255;\\red0\\green128\\blue0;\\red0\\green0\\blue128;\\red255\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\cf1\\f1\\fs96 ";
    const std::array<const char*, 10> words = {"the",       "presenter", "reads",     "caf\\'e9", "while",
                                               "scrolling", "moves",     "na\\'efve", "a",        "line"};
    const std::array<const char*, 7> marked = {
        "{\\b text}",          "{\\cf2 past}", "{\\ul line}",          " {\\f2 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
        " \\u26085?\\u26412?", " \\emdash ",   " {\\cf4\\b\\ul Note:}"};
    unsigned seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps by definition, so the sequence is the same wherever unsigned
        // is 32 bits wide.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int paragraph = 0;
    // Size is checked only between paragraphs, so the result runs somewhat past `bytes`.
    while (out.size() < bytes) {
        int length = 0;
        // Gives 200 to 599, counted in RTF source characters, markup included.
        const int target = 200 + int(next() % 400);
        while (length < target) {
            // About one word in thirty is formatted or from another script, as in a marked-up script.
            const char* w = next() % 30 == 0 ? marked[next() % marked.size()] : words[next() % words.size()];
            out += w;
            out += ' ';
            length += int(qstrlen(w)) + 1;
        }
        out += "\\par\r\n";
        if (++paragraph % 5 == 0)
            out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace rtfbench
