#include "roster/showntext.h"

#include <gtest/gtest.h>

namespace {

const QChar Ellipsis(0x2026);

QString Repeated(char c, qsizetype count) {
    return QString(count, QChar::fromLatin1(c));
}

} // namespace

// A shown text is the text itself up to the limit; a longer one is cut to the limit and "…", never
// between the halves of a surrogate pair. Markup stays as its characters.
TEST(ShownText, CutsOnlyTextsLongerThanTheLimit) {
    const QString pair = QString::fromUcs4(U"\U0001F525");
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("<b>Rex</b>"), QStringLiteral("<b>Rex</b>")},
        {Repeated('a', ShownTextLimit), Repeated('a', ShownTextLimit)},
        {Repeated('a', ShownTextLimit + 1), Repeated('a', ShownTextLimit) + Ellipsis},
        {Repeated('a', 100'000), Repeated('a', ShownTextLimit) + Ellipsis},
        {Repeated('a', ShownTextLimit - 2) + pair, Repeated('a', ShownTextLimit - 2) + pair},
        {Repeated('a', ShownTextLimit - 1) + pair, Repeated('a', ShownTextLimit - 1) + Ellipsis},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(ShownText(text), shown);
    }
}

// Each line is cut on its own, whatever ends it (LF, CR, CR LF, paragraph separator); the line
// breaks and short lines stay as they are.
TEST(ShownText, LinesAreCutOneByOne) {
    const QString longLine = Repeated('n', ShownTextLimit + 7);
    const QString cut = Repeated('n', ShownTextLimit) + Ellipsis;
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("Title:\r\n<b>Rex</b> vs Bull\n\n"),
         QStringLiteral("Title:\r\n<b>Rex</b> vs Bull\n\n")},
        {longLine, cut},
        {QStringLiteral("a\n") + longLine + QStringLiteral(" vs Bull\nb"),
         QStringLiteral("a\n") + cut + QStringLiteral("\nb")},
        {longLine + QStringLiteral("\r") + longLine + QStringLiteral("\r\n") + longLine +
             QChar::ParagraphSeparator + longLine + QStringLiteral("\n"),
         cut + QStringLiteral("\r") + cut + QStringLiteral("\r\n") + cut + QChar::ParagraphSeparator + cut +
             QStringLiteral("\n")},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(ShownLines(text), shown);
    }
}
