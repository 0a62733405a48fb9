#include "roster/showntext.h"

#include <algorithm>

namespace {

// The first characters of a text longer than the limit, then "…". A cut between the halves of a
// surrogate pair would show a broken character.
QString Cut(QStringView text) {
    const qsizetype kept = text[ShownTextLimit - 1].isHighSurrogate() ? ShownTextLimit - 1 : ShownTextLimit;
    return text.first(kept).toString() + QChar(0x2026);
}

} // namespace

QString ShownText(const QString& text) {
    return text.size() <= ShownTextLimit ? text : Cut(text);
}

QString ShownLines(QStringView text) {
    const auto isBreak = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; };
    QString shown;
    shown.reserve(std::min<qsizetype>(text.size(), 64 * ShownTextLimit));
    for (qsizetype start = 0; start <= text.size();) {
        const qsizetype end = std::find_if(text.begin() + start, text.end(), isBreak) - text.begin();
        const QStringView line = text.sliced(start, end - start);
        if (line.size() > ShownTextLimit) {
            shown += Cut(line);
        } else {
            shown += line;
        }
        if (end < text.size()) {
            shown += text[end];
        }
        start = end + 1;
    }
    return shown;
}
