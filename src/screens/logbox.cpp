#include "screens/logbox.h"

#include "roster/showntext.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace {

// The log's text as the box shows it: each line shortened first, so that a huge line is never copied whole.
QString ShownLog(QStringView text) {
    return ShownLines(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Where the block's text is drawn, in the document: the union of its lines' boxes, each as wide as its
// text and where its alignment puts it. An empty block draws nothing.
QRectF Inked(QAbstractTextDocumentLayout* layout, const QTextBlock& block) {
    QRectF inked;
    const QTextLayout* lines = block.layout();
    if (!lines || block.length() <= 1) {
        return inked;
    }
    const QPointF at = layout->blockBoundingRect(block).topLeft();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QRectF line = lines->lineAt(i).naturalTextRect().translated(at);
        if (line.width() > 0) {
            inked |= line;
        }
    }
    return inked;
}

} // namespace

LogBox::LogBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false); // text added at the end must not pile up as undo steps
    setFocusPolicy(Qt::StrongFocus);
    setAcceptRichText(false);
}

void LogBox::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit gotFocus();
}

void LogBox::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty()) {
        emit keyPressed(event);
        if (event->isAccepted()) {
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void LogBox::SetLook(int alignment, std::uint32_t rgb) {
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, QColor::fromRgb(rgb));
    setPalette(colours);
    setPlainText(toPlainText()); // lays the current text out with the new look
}

void LogBox::SetLog(const QString& text) {
    if (!log.isEmpty() && !log.endsWith(u'\r') && text.startsWith(log)) {
        AppendLog(text.sliced(log.size()));
        return;
    }
    log = text;
    setPlainText(ShownLog(log));
}

void LogBox::AppendLog(const QString& piece) {
    // A piece starting with the LF of a CR LF split across two writes is set whole.
    if (log.isEmpty() || log.endsWith(u'\r')) {
        log += piece;
        setPlainText(ShownLog(log));
        return;
    }
    // Only the log's last, unfinished line and the new piece are laid out, not the whole log again,
    // and the whole text is neither copied nor compared.
    const auto lastBreak = std::find_if(log.crbegin(), log.crend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
    });
    const qsizetype from = log.crend() - lastBreak;
    const QString shown = ShownLog(QStringView(log).sliced(from).toString() + piece);
    log += piece;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    // The layout would have the whole box repainted (it reports the frame it laid out again, down to
    // its end); what changes is the edited line and the ones after it. Its news of the document's
    // size goes on as it would, so that the scroll bars follow, and a box that scrolled or changed
    // its size for it repaints itself whole all the same.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QTextBlock edited = end.block();
    const QRectF before = Inked(layout, edited);
    const QSizeF sizeBefore = layout->documentSize();
    {
        const QSignalBlocker quiet(layout);
        end.insertText(shown);
    }
    const QSizeF sizeAfter = layout->documentSize();
    if (sizeAfter != sizeBefore) {
        emit layout->documentSizeChanged(sizeAfter);
    }
    QRectF changed = before;
    for (QTextBlock block = edited; block.isValid(); block = block.next()) {
        changed |= Inked(layout, block);
    }
    if (!changed.isEmpty()) {
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        // A glyph may reach a little past its line's box.
        viewport()->update(changed.translated(-scrolled).toAlignedRect().adjusted(-3, -2, 3, 2));
    }
}

QString LogBox::Log() const {
    return log;
}
