#include "app/rtf_reader.h"

#include "platform/text_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace app {

namespace {

struct RtfState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;
    bool skip = false;
    int unicodeSkip = 1;
    bool operator==(const RtfState& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && halfPoints == o.halfPoints;
    }
};

bool isSkippedDestination(const QByteArray& word)
{
    static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info",     "pict",    "object",
                                           "header",  "footer",   "headerl",    "headerr",  "footerl", "footerr",
                                           "footnote", "listtable", "listoverridetable", "rsidtbl", "generator",
                                           "xmlnstbl", "themedata", "latentstyles", "datastore", "fldinst",
                                           "filetbl", "revtbl", "bkmkstart", "bkmkend", "colorschememapping"};
    for (const char* s : kSkipped)
        if (word == s)
            return true;
    return false;
}

class RtfWriter {
public:
    void put(const QString& text, const RtfState& s)
    {
        if (!m_open || !(s == m_current)) {
            closeSpan();
            m_html += QStringLiteral("<span style=\"");
            if (s.bold)
                m_html += QStringLiteral("font-weight:bold;");
            if (s.italic)
                m_html += QStringLiteral("font-style:italic;");
            if (s.underline)
                m_html += QStringLiteral("text-decoration:underline;");
            m_html += QStringLiteral("font-size:%1pt;\">").arg(s.halfPoints / 2.0);
            m_current = s;
            m_open = true;
        }
        m_html += text.toHtmlEscaped();
    }
    void raw(const QString& html)
    {
        closeSpan();
        m_html += html;
    }
    QString finish()
    {
        closeSpan();
        return QStringLiteral("<html><body><div style=\"white-space:pre-wrap\">") + m_html +
               QStringLiteral("</div></body></html>");
    }

private:
    void closeSpan()
    {
        if (m_open)
            m_html += QStringLiteral("</span>");
        m_open = false;
    }
    QString m_html;
    RtfState m_current;
    bool m_open = false;
};

} // namespace

QString RtfToHtml(const QByteArray& rtf)
{
    RtfWriter out;
    std::vector<RtfState> stack;
    RtfState s;
    int pendingSkip = 0; // characters still to drop after a \u escape
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n;) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(s);
            ++i;
            continue;
        }
        if (c == '}') {
            if (!stack.empty()) {
                s = stack.back();
                stack.pop_back();
            }
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            qsizetype j = i;
            while (j < n && rtf[j] != '\\' && rtf[j] != '{' && rtf[j] != '}' && rtf[j] != '\r' && rtf[j] != '\n')
                ++j;
            QByteArray run = rtf.mid(i, j - i);
            i = j;
            if (pendingSkip > 0) {
                const qsizetype drop = std::min<qsizetype>(pendingSkip, run.size());
                run.remove(0, drop);
                pendingSkip -= static_cast<int>(drop);
            }
            if (!s.skip && !run.isEmpty())
                out.put(platform::decodeText(run), s);
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const char d = rtf[i];
        if (d == '\\' || d == '{' || d == '}') {
            if (pendingSkip > 0)
                --pendingSkip;
            else if (!s.skip)
                out.put(QString(QLatin1Char(d)), s);
            ++i;
            continue;
        }
        if (d == '\'') {
            const bool ok = i + 2 < n;
            const QByteArray hex = ok ? rtf.mid(i + 1, 2) : QByteArray();
            i += 3;
            bool parsed = false;
            const int byte = hex.toInt(&parsed, 16);
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (parsed && !s.skip)
                out.put(platform::decodeText(QByteArray(1, static_cast<char>(byte))), s);
            continue;
        }
        if (d == '*') {
            s.skip = true; // an ignorable destination this reader does not know
            ++i;
            continue;
        }
        if (d == '~') {
            if (!s.skip)
                out.put(QString(QChar(0x00A0)), s);
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            ++i; // \- \_ \| and the like
            continue;
        }
        qsizetype j = i;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray word = rtf.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        qsizetype k = j;
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k])) && k - j < 10)
                ++k;
            param = rtf.mid(j, k - j).toInt(&hasParam);
        }
        if (k < n && rtf[k] == ' ')
            ++k;
        i = k;

        if (isSkippedDestination(word)) {
            s.skip = true;
        } else if (word == "par" || word == "line") {
            if (!s.skip)
                out.raw(QStringLiteral("<br>"));
        } else if (word == "tab") {
            if (!s.skip)
                out.put(QStringLiteral("\t"), s);
        } else if (word == "b") {
            s.bold = !hasParam || param != 0;
        } else if (word == "i") {
            s.italic = !hasParam || param != 0;
        } else if (word == "ul") {
            s.underline = !hasParam || param != 0;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "plain") {
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 24;
        } else if (word == "fs" && hasParam && param > 0 && param < 400) {
            s.halfPoints = param;
        } else if (word == "uc" && hasParam && param >= 0 && param < 10) {
            s.unicodeSkip = param;
        } else if (word == "u" && hasParam) {
            const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
            if (!s.skip)
                out.put(QString(QChar(unit)), s);
            pendingSkip = s.unicodeSkip;
        }
    }
    return out.finish();
}

} // namespace app
