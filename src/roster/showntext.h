#pragma once

#include <QString>
#include <QStringView>

// Roster texts (names, abbreviations, finishers, managers) may be of any length; the game shows at most
// this many characters of one, then "…", so that a hostile roster cannot stall the drawing. The full
// text stays with the control's data wherever the game reads it back.
constexpr qsizetype ShownTextLimit = 500;

// The text as a control shows it: unchanged up to the limit, else its first characters and "…".
QString ShownText(const QString& text);
// Each line of the text as ShownText shows it; the line breaks (LF, CR, paragraph separator) are kept.
QString ShownLines(QStringView text);
