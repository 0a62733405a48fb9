#pragma once

#include <QString>
#include <QTextEdit>

#include <cstdint>

// The commentary log: it never keeps the focus and lets no typed character through.
class LogBox : public QTextEdit {
    Q_OBJECT
public:
    explicit LogBox(QWidget* parent);

    // The log's text as the engine writes it, CR LF line ends included. The box shows each line
    // shortened (ShownLines); Log() keeps the text exactly as written.
    void SetLog(const QString& text);
    void AppendLog(const QString& piece);
    QString Log() const;
    // The alignment (0 left, 1 right, 2 centred) and the text colour, applied to the current text too.
    void SetLook(int alignment, std::uint32_t rgb);

signals:
    void gotFocus();
    void keyPressed(QKeyEvent* event); // a typed character; the handler decides whether it passes

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString log;
};
